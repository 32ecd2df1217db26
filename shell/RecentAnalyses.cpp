/*
 * The text functions hold the format and the file functions only carry its UTF-8 bytes to and from
 * disk. A file that cannot be opened reads as an empty list with reopening off.
 */
#include "RecentAnalyses.h"

#include <QFile>
#include <QSaveFile>

void RecentAnalyses::add(const QString& path) {
  paths.removeAll(path);
  paths.prepend(path);
  while (paths.size() > kRecentAnalyses) paths.removeLast();
}

RecentAnalyses parseRecentAnalyses(const QString& text) {
  RecentAnalyses r;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    // Any other "reopen-last " line is dropped rather than taken for a path, and so are repeats
    // and paths after the eighth; the first of two equal lines keeps its place.
    if (line.isEmpty()) continue;
    if (line == QLatin1String("reopen-last on")) {
      r.reopenLast = true;
    } else if (!line.startsWith(QLatin1String("reopen-last ")) &&
               r.paths.size() < kRecentAnalyses && !r.paths.contains(line)) {
      r.paths << line;
    }
  }
  return r;
}

QString formatRecentAnalyses(const RecentAnalyses& r) {
  QString s = r.reopenLast ? QStringLiteral("reopen-last on\n") : QString();
  for (const QString& p : r.paths) s += p + QLatin1Char('\n');
  return s;
}

RecentAnalyses readRecentAnalyses(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return parseRecentAnalyses(QString::fromUtf8(f.readAll()));
}

// QSaveFile replaces the old file only in commit(), so a failed write leaves the earlier list.
bool writeRecentAnalyses(const QString& file, const RecentAnalyses& r) {
  QSaveFile f(file);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(formatRecentAnalyses(r).toUtf8());
  return f.commit();
}
