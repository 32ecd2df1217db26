/*
 * Turns a physics choice into engine options and into key=value text, and reads that text back
 * under strict rules. readPhysicsFile() checks the file itself, then hands its bytes to
 * parsePhysicsText(), whose refusals become the Refused status. A refusal leaves the caller's out
 * as it was; a missing file resets it to the default.
 */
#include "PhysicsChoice.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString kPhysicsFileName = QStringLiteral("ombrel.physics");

namespace {

const QString kTableKey = QStringLiteral("stopping-table");
const QString kNuclearKey = QStringLiteral("nuclear-stopping");
// A choice of two keys: anything longer is no such file.
constexpr qint64 kMaxFileSize = 64 * 1024;

}  // namespace

QStringList PhysicsChoice::engineArguments() const {
  QStringList a;
  if (usesTable()) a << QStringLiteral("--stopping") << stoppingTable;
  if (nuclear) a << QStringLiteral("--nuclear");
  return a;
}

QByteArray physicsFileText(const PhysicsChoice& choice) {
  QString t = QStringLiteral("# Ombrel physics of the experiment\n");
  t += kTableKey + QLatin1Char('=') + choice.stoppingTable + QLatin1Char('\n');
  t += kNuclearKey + QLatin1Char('=') +
       (choice.nuclear ? QStringLiteral("on") : QStringLiteral("off")) + QLatin1Char('\n');
  return t.toUtf8();
}

bool parsePhysicsText(const QByteArray& text, const QString& fileName, PhysicsChoice& out,
                      QString* error) {
  // Values gather in a local copy, so a bad line after good ones leaves out untouched. A key left
  // out keeps its default, and of a repeated key the last value counts.
  PhysicsChoice c;
  const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    auto refuse = [&](const QString& why) {
      // Blank and comment lines count too, so the number is the one an editor shows. The
      // two-argument arg() fills both places in one pass, so a "%3" inside the file name is not
      // replaced.
      if (error) *error = QStringLiteral("line %1 of %2 %3").arg(i + 1).arg(fileName, why);
      return false;
    };
    // Splits at the first "=", so the path in stopping-table=/data/a=b.gsto comes out as
    // /data/a=b.gsto.
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return refuse(QStringLiteral("is no key=value line"));
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    if (key == kTableKey) {
      c.stoppingTable = value;
    } else if (key == kNuclearKey) {
      if (value == QLatin1String("on"))
        c.nuclear = true;
      else if (value == QLatin1String("off"))
        c.nuclear = false;
      else
        return refuse(QStringLiteral("gives %1=%2: it may be on or off").arg(key, value));
    } else {
      return refuse(QStringLiteral("has the unknown key \"%1\"").arg(key));
    }
  }
  out = c;
  return true;
}

PhysicsFileStatus readPhysicsFile(const QString& fileName, PhysicsChoice& out, QString* error) {
  const QFileInfo info(fileName);
  if (!info.exists()) {
    out = PhysicsChoice{};
    return PhysicsFileStatus::Absent;
  }
  auto refuse = [&](const QString& why) {
    if (error) *error = why;
    return PhysicsFileStatus::Refused;
  };
  if (!info.isFile()) return refuse(QStringLiteral("%1 is not a regular file").arg(fileName));
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("cannot read %1").arg(fileName));
  // One byte past the limit is enough to tell a longer file, 65537 against 65536, without loading
  // the whole of it.
  const QByteArray text = f.read(kMaxFileSize + 1);
  if (text.size() > kMaxFileSize)
    return refuse(QStringLiteral("%1 is longer than %2 bytes").arg(fileName).arg(kMaxFileSize));
  return parsePhysicsText(text, fileName, out, error) ? PhysicsFileStatus::Read
                                                      : PhysicsFileStatus::Refused;
}

bool writePhysicsFile(const QString& fileName, const PhysicsChoice& choice) {
  QSaveFile f(fileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray text = physicsFileText(choice);
  // Leaving before commit() discards the temporary file, and a file already under the name stays
  // as it was.
  if (f.write(text) != text.size()) return false;
  return f.commit();
}
