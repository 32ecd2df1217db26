// The analyses opened or saved last ("ombrel.recent" beside ombrel.ini):
// one path a line, the latest first, at most kRecentAnalyses of them, and a
// line "reopen-last on" when the user asked for the last one to be reopened
// at every start. Plain logic.
#pragma once

#include <QString>
#include <QStringList>

constexpr int kRecentAnalyses = 8;

struct RecentAnalyses {
  QStringList paths;
  bool reopenLast = false;

  // path first, once.
  void add(const QString& path);
};

RecentAnalyses parseRecentAnalyses(const QString& text);
QString formatRecentAnalyses(const RecentAnalyses& r);
RecentAnalyses readRecentAnalyses(const QString& file);
bool writeRecentAnalyses(const QString& file, const RecentAnalyses& r);
