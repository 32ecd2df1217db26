// The physics an experiment chooses for its conversion, besides what the deck
// holds: the electronic stopping (the SRIM-95 coefficients, or a stopping
// table in the GSTO format) and whether nuclear stopping is added. It is
// kept beside the deck and the parameter table in a small file of the
// application's own, "ombrel.physics", of key=value lines:
//
//   # Ombrel physics of the experiment
//   stopping-table=/data/SRIM2013.gsto
//   nuclear-stopping=on
//
// stopping-table: the table's path as chosen (absent or empty: the SRIM-95
// coefficients); nuclear-stopping: on or off (absent: off). Lines starting
// with "#" and empty lines are read past; blanks around keys and values are
// dropped. Any other line, key or value is refused, naming the file and the
// line: a choice that cannot be read is never replaced by the default in
// silence. No file at all is the default (an experiment of before the
// choice existed).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct PhysicsChoice {
  QString stoppingTable;  // GSTO table of the electronic stopping ("" = SRIM-95 coefficients)
  bool nuclear = false;   // nuclear stopping (universal potential) added

  bool usesTable() const { return !stoppingTable.isEmpty(); }
  // The engine's and the run check's options for it: "--stopping" FILE,
  // "--nuclear"; none for the default.
  QStringList engineArguments() const;
  bool operator==(const PhysicsChoice& o) const {
    return stoppingTable == o.stoppingTable && nuclear == o.nuclear;
  }
};

extern const QString kPhysicsFileName;  // "ombrel.physics"

// The file's text for the choice (UTF-8).
QByteArray physicsFileText(const PhysicsChoice& choice);
// Reads text as the file fileName; false with a message naming fileName and
// the line when a line is no key=value line, a key is unknown or a value is
// not one of the key's.
bool parsePhysicsText(const QByteArray& text, const QString& fileName, PhysicsChoice& out,
                      QString* error);

enum class PhysicsFileStatus {
  Absent,   // no such file: the default choice
  Read,     // read
  Refused,  // not a regular file, not readable, too long or malformed (*error says why)
};
PhysicsFileStatus readPhysicsFile(const QString& fileName, PhysicsChoice& out, QString* error);
// Writes the file whole under a temporary name and renames it into place;
// false when it cannot be written.
bool writePhysicsFile(const QString& fileName, const PhysicsChoice& choice);
