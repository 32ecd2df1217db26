// Helpers of the shell's Qt tests: a scratch folder made the current
// directory, example experiments copied from the shared data, small files.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"

// Runs go() to its end, processing events meanwhile as the application does:
// false when the run was not started, did not end in time or failed.
inline bool runToEnd(OmbrelWindow& w, int timeoutMs = 120000) {
  QSignalSpy done(&w, &OmbrelWindow::runFinished);
  if (!w.go()) return false;
  if (done.isEmpty() && !done.wait(timeoutMs)) return false;
  return done.first().first().toBool();
}

// A temporary folder that is the current directory while it lives.
class ScratchDir {
 public:
  ScratchDir() : old_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
  ~ScratchDir() { QDir::setCurrent(old_); }
  QString path() const { return dir_.path(); }
  QString file(const QString& rel) const { return QDir(dir_.path()).filePath(rel); }

 private:
  QTemporaryDir dir_;
  QString old_;
};

inline bool writeTextFile(const QString& name, const QByteArray& bytes) {
  QFileInfo(name).dir().mkpath(QStringLiteral("."));
  QFile f(name);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

inline QByteArray readTextFile(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool copyWritable(const QString& from, const QString& to) {
  QFile::remove(to);
  if (!QFile::copy(from, to)) return false;
  return QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
}

// The shared data folder: SCOEF tables and golden engine runs.
inline QString sharedData(const QString& rel) {
  return QDir(QStringLiteral(OMBREL_SHARED_DATA)).filePath(rel);
}

// Puts a golden run's experiment into folder: its deck as Ombrel.exp, its
// spectra under wd/, and the two stopping-coefficient tables.
inline bool copyGoldenExperiment(const QString& run, const QString& folder) {
  const QDir g(sharedData(QStringLiteral("golden/") + run));
  const QDir f(folder);
  if (!f.mkpath(QStringLiteral("wd"))) return false;
  if (!copyWritable(g.filePath(QStringLiteral("deck")), f.filePath(QStringLiteral("Ombrel.exp"))))
    return false;
  for (const QString& s : QDir(g.filePath(QStringLiteral("wd"))).entryList(QDir::Files))
    if (!copyWritable(g.filePath(QStringLiteral("wd/") + s), f.filePath(QStringLiteral("wd/") + s)))
      return false;
  for (const char* t : {"SCOEF.95A", "SCOEF.95B"})
    if (!copyWritable(sharedData(QString::fromLatin1(t)), f.filePath(QString::fromLatin1(t))))
      return false;
  return true;
}

// The two numbers of every line of a channel file (spectrum or profile),
// read here independently of the plot library.
struct Columns {
  QVector<double> x, y;
};
inline Columns readTwoColumns(const QString& name) {
  Columns c;
  QFile f(name);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return c;
  QTextStream in(&f);
  QString line;
  while (in.readLineInto(&line)) {
    const QStringList items = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (items.size() < 2) continue;
    c.x.append(items.at(0).toDouble());
    c.y.append(items.at(1).toDouble());
  }
  return c;
}

// The data sets of a plot in plot order.
inline QList<LvDataSet*> dataSetsOf(const LvGraph* g) {
  QList<LvDataSet*> list;
  for (int i = 0; i < g->dataSetCount(); ++i) list.append(g->dataSet(i));
  return list;
}

inline QStringList namesOf(const LvGraph* g) {
  QStringList names;
  for (const LvDataSet* d : dataSetsOf(g)) names << d->name();
  return names;
}
