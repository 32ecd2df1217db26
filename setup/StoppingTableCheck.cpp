/*
 * Reads the header of a chosen stopping table through the engine's own reader and turns the
 * outcome into texts for the user. physicsRefusal() and physicsNote() both go through
 * readStoppingTableHeader(), which reads the file anew on each call.
 */
#include "StoppingTableCheck.h"

#include <QFile>
#include <string>

#include "gstotable.h"
#include "stoppingnote.h"

StoppingTableHeader readStoppingTableHeader(const QString& path) {
  StoppingTableHeader h;
  erd::GstoTable table;
  std::string diagnostic;
  // No pair asked for: the reader checks the header and stops after it.
  h.ok = erd::readGstoTable(QFile::encodeName(path).toStdString(), {}, table, diagnostic);
  if (h.ok)
    h.source = QString::fromStdString(table.source);
  else
    h.error = QString::fromLocal8Bit(diagnostic.c_str());
  return h;
}

// An empty result means the choice can be used; without a table no file is opened.
QString physicsRefusal(const PhysicsChoice& choice) {
  if (!choice.usesTable()) return QString();
  const StoppingTableHeader h = readStoppingTableHeader(choice.stoppingTable);
  if (h.ok) return QString();
  return QStringLiteral("The stopping table cannot be used: %1.").arg(h.error);
}

QStringList physicsNote(const PhysicsChoice& choice) {
  std::string source;
  if (choice.usesTable()) {
    const StoppingTableHeader h = readStoppingTableHeader(choice.stoppingTable);
    // The reader's error takes the place of the source, so an unreadable table still yields a
    // note.
    source = h.ok ? h.source.toStdString() : "(not readable: " + h.error.toStdString() + ")";
  }
  QStringList lines;
  for (const std::string& l :
       erd::stoppingNote(choice.stoppingTable.toStdString(), source, choice.nuclear))
    lines << QString::fromStdString(l);
  return lines;
}
