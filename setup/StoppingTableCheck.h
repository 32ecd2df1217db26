// A chosen stopping table read as the engine reads it (erd::readGstoTable,
// its header only): whether the engine can use it, in the reader's words,
// and its source= header. Also the lines that name the physics of an
// experiment in the engine's words (erd::stoppingNote), for the provenance
// of exports.
#pragma once

#include <QString>
#include <QStringList>

#include "PhysicsChoice.h"

struct StoppingTableHeader {
  bool ok = false;
  QString source;  // the header's source= ("" without one)
  QString error;   // the reader's words when !ok
};
StoppingTableHeader readStoppingTableHeader(const QString& path);

// Why the choice cannot be run, or "" when it can (the coefficients, or a
// table whose header reads):
//   "The stopping table cannot be used: <the reader's words>."
QString physicsRefusal(const PhysicsChoice& choice);

// "electronic stopping: ..." and "nuclear stopping: ..." as the engine's log
// says them; a table whose header does not read says so after its path.
QStringList physicsNote(const PhysicsChoice& choice);
