/*
 * Holds stateless helpers that find the engine program and read the files it leaves, reporting
 * failure through a false or empty result rather than a message.
 */
#include "EngineFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

// Takes an optional sign and the digits after it and ignores the rest: "57 done" gives 57, "-1"
// gives -1. A sign without digits or a number too large for int returns false and leaves value as
// it was.
bool parseProgressText(const QString& text, int& value) {
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+'))) ++end;
  const int digits = end;
  while (end < t.size() && t.at(end).isDigit()) ++end;
  if (end == digits) return false;
  bool ok = false;
  const int v = t.left(end).toInt(&ok);
  if (!ok) return false;
  value = v;
  return true;
}

bool readProgressFile(const QString& fileName, int& value) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return parseProgressText(QString::fromLatin1(f.read(256)), value);
}

EngineLookup findEngine(const QString& applicationDir) {
  EngineLookup r;
  const QString beside = QDir(applicationDir).filePath(QStringLiteral("tarvex"));
  r.looked << beside;
  const QFileInfo fi(beside);
  if (fi.isFile() && fi.isExecutable()) {
    r.program = fi.absoluteFilePath();
    return r;
  }
  r.looked << QStringLiteral("tarvex on the search path (PATH)");
  // findExecutable returns an empty string when nothing is found, which leaves program empty for
  // the caller to test.
  r.program = QStandardPaths::findExecutable(QStringLiteral("tarvex"));
  return r;
}

QString readLogText(const QString& fileName) {
  QString text;
  // Only a regular file: a pipe named as the log would block the window.
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return text;
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return text;
  QTextStream in(&f);
  QString line;
  while (in.readLineInto(&line)) {
    text += line;
    text += QLatin1Char('\n');
  }
  return text;
}
