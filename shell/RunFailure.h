// What a failed engine run tells the user: why the run counts as failed, and
// the engine's own words about it (the last lines of its error stream and of
// its screen output, the last block of its log).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct RunFailure {
  QString reason;         // "its status file PROGRESS.ERD holds -1, not 101", ...
  QByteArray errorTail;   // the end of its error stream
  QByteArray screenTail;  // the end of its screen output
  QString logFile;        // the log's path ("" when the deck named none)
  QString logText;        // the log's text ("" when it cannot be read)
  bool logStale = false;  // the log is an earlier run's: this run did not write it
};

// The last n non-empty lines of a text, trailing blanks of each line dropped,
// each line cut at kMaxLineLength characters.
QStringList lastLines(const QString& text, int n);
// The last block of a text: the lines after the last empty line that is
// followed by text, trailing empty lines dropped, together with the blocks
// before it while fewer than kMinBlockLines lines of text are taken; at most
// maxLines of them (the last ones), trailing blanks dropped, each cut at
// kMaxLineLength characters.
QStringList lastBlock(const QString& text, int maxLines);

constexpr int kMaxLineLength = 160;
constexpr int kTailLines = 8;      // lines of each stream shown
constexpr int kBlockLines = 12;    // lines of the log's last block shown
constexpr int kMinBlockLines = 3;  // lines of text the end of the log shows at least

// The message:
//   "An error occurred in Tarvex: <reason>.\n"
//   "\nError output:\n<lines>"            (when there are any)
//   "\nScreen output:\n<lines>"           (when there are any)
//   "\nEnd of the log <logFile>:\n<lines>" or "\nThe log <logFile> cannot be read."
//   or "\nThe log <logFile> is not from this run: Tarvex did not write it."
//   then, where the lines name deck items by their internal names, the
//   setup dialog's fields for them (EngineWords::note)
// each block of lines indented by two blanks.
QString runFailureMessage(const RunFailure& f);
