/*
 * Builds the message about a failed run from its reason and the engine's output. lastLines() picks
 * from the two streams and lastBlock() from the log; the picked lines go indented into the message
 * and unindented into one list, from which EngineWords::note() makes the closing note.
 */
#include "RunFailure.h"

#include "EngineWords.h"

namespace {

QString cleaned(const QString& line) {
  QString l = line;
  while (!l.isEmpty() && l.back().isSpace()) l.chop(1);
  // The dots come on top of the limit, so a cut line has 163 characters.
  if (l.size() > kMaxLineLength) l = l.left(kMaxLineLength) + QStringLiteral("...");
  return l;
}

QStringList splitText(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return t.split(QLatin1Char('\n'));
}

QString indented(const QStringList& lines) {
  QString out;
  for (const QString& l : lines) out += QStringLiteral("  ") + l + QLatin1Char('\n');
  return out;
}

}  // namespace

QStringList lastLines(const QString& text, int n) {
  QStringList out;
  const QStringList lines = splitText(text);
  // Walking back from the end and prepending keeps the text's order; blank lines do not count
  // towards n.
  for (int i = lines.size() - 1; i >= 0 && out.size() < n; --i) {
    const QString l = cleaned(lines[i]);
    if (!l.trimmed().isEmpty()) out.prepend(l);
  }
  return out;
}

QStringList lastBlock(const QString& text, int maxLines) {
  const QStringList lines = splitText(text);
  int end = lines.size();
  while (end > 0 && lines[end - 1].trimmed().isEmpty()) --end;
  // The engine ends a stop with short records of their own ("EXITING"): the
  // blocks before are taken in until kMinBlockLines lines of text are shown,
  // so the reason of the stop stays in view.
  int begin = end;
  int filled = 0;
  // Example: "A", "B", "C", "", "EXITING". The first pass takes "EXITING" (filled 1), the second
  // steps over the blank line and takes the block before it whole (filled 4), so all five lines
  // are shown. With only blank lines left before begin, the loop stops short of the minimum.
  while (filled < kMinBlockLines) {
    int b = begin;
    while (b > 0 && lines[b - 1].trimmed().isEmpty()) --b;
    if (b == 0) break;
    begin = b;
    while (begin > 0 && !lines[begin - 1].trimmed().isEmpty()) {
      --begin;
      ++filled;
    }
  }
  QStringList out;
  // Blank lines between the blocks count towards maxLines.
  for (int i = qMax(begin, end - maxLines); i < end; ++i) out << cleaned(lines[i]);
  return out;
}

QString runFailureMessage(const RunFailure& f) {
  QString m = QStringLiteral("An error occurred in Tarvex: ") + f.reason + QStringLiteral(".\n");
  const QStringList err = lastLines(QString::fromLocal8Bit(f.errorTail), kTailLines);
  QStringList quoted = err;
  if (!err.isEmpty()) m += QStringLiteral("\nError output:\n") + indented(err);
  const QStringList screen = lastLines(QString::fromLocal8Bit(f.screenTail), kTailLines);
  if (!screen.isEmpty()) m += QStringLiteral("\nScreen output:\n") + indented(screen);
  quoted += screen;
  // The text of a stale log stays out of quoted as well, so the note does not draw on another
  // run's words.
  if (!f.logFile.isEmpty() && f.logStale) {
    m += QStringLiteral("\nThe log ") + f.logFile +
         QStringLiteral(" is not from this run: Tarvex did not write it.\n");
  } else if (!f.logFile.isEmpty()) {
    const QStringList block = lastBlock(f.logText, kBlockLines);
    if (block.isEmpty())
      m += QStringLiteral("\nThe log ") + f.logFile + QStringLiteral(" cannot be read.\n");
    else
      m +=
          QStringLiteral("\nEnd of the log ") + f.logFile + QStringLiteral(":\n") + indented(block);
    quoted += block;
  }
  m += EngineWords::note(quoted.join(QLatin1Char('\n')));
  if (m.endsWith(QLatin1Char('\n'))) m.chop(1);
  return m;
}
