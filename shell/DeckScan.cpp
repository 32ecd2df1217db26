#include "DeckScan.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "deckrules.h"

namespace {

// Free-format record reader over the lines of a deck.
class RecordReader {
 public:
  explicit RecordReader(const QString& text) {
    lines_ = text.split(QLatin1Char('\n'));
    // A final line feed leaves an empty last element that is no line.
    if (!lines_.isEmpty() && lines_.last().isEmpty()) lines_.removeLast();
    for (QString& l : lines_)
      if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  }

  // A text record: the whole next line, at most 1000 characters, trailing
  // blanks dropped. False at the end of the text.
  bool textRecord(QString& out) {
    if (next_ >= lines_.size()) return false;
    out = lines_.at(next_++).left(1000);
    int n = out.size();
    while (n > 0 && (out.at(n - 1) == QLatin1Char(' ') || out.at(n - 1) == QLatin1Char('\t'))) --n;
    out.truncate(n);
    return true;
  }

  // A free-format record of up to `count` items. Returns false when the text
  // ends before the record is complete; `slash` tells that a "/" ended it
  // early (items then holds fewer than count items).
  bool freeRecord(int count, QStringList& items, bool& slash) {
    items.clear();
    slash = false;
    while (items.size() < count) {
      if (next_ >= lines_.size()) return false;
      const QString& line = lines_.at(next_++);
      int pos = 0;
      while (items.size() < count) {
        QString item;
        const int r = nextItem(line, pos, item);
        if (r == 0) break;  // end of line: the record goes on below
        if (r == 2) {
          slash = true;
          return true;
        }
        items.append(item);
      }
    }
    return true;
  }

 private:
  QStringList lines_;
  int next_ = 0;

  static bool isSeparator(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char(',');
  }

  // 1: an item was read; 0: the line holds no further item; 2: a slash.
  static int nextItem(const QString& line, int& pos, QString& item) {
    const int n = line.size();
    // Blanks around a comma make one separator.
    while (pos < n && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t')))
      ++pos;
    if (pos < n && line.at(pos) == QLatin1Char(',')) {
      ++pos;
      while (pos < n && (line.at(pos) == QLatin1Char(' ') || line.at(pos) == QLatin1Char('\t')))
        ++pos;
    }
    if (pos >= n) return 0;
    const QChar c = line.at(pos);
    if (c == QLatin1Char('/')) return 2;
    item.clear();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      ++pos;
      while (pos < n) {
        if (line.at(pos) == c) {
          if (pos + 1 < n && line.at(pos + 1) == c) {
            item.append(c);
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item.append(line.at(pos++));
      }
      return 1;
    }
    while (pos < n && !isSeparator(line.at(pos)) && line.at(pos) != QLatin1Char('/'))
      item.append(line.at(pos++));
    return 1;
  }
};

bool parseInteger(const QString& s, int& v) {
  bool ok = false;
  const int x = s.toInt(&ok, 10);
  if (!ok) return false;
  v = x;
  return true;
}

DeckScan malformed(DeckScan d, const QString& what) {
  d.status = DeckScan::Status::Malformed;
  d.error = what;
  return d;
}

}  // namespace

DeckScan scanDeckText(const QString& text) {
  DeckScan d;
  RecordReader r(text);
  QStringList items;
  bool slash = false;

  if (!r.textRecord(d.workingDir))
    return malformed(d, QStringLiteral("the working directory (line 1)"));
  // An empty line means the current directory, as for the engine.
  if (!d.workingDir.isEmpty() && !d.workingDir.endsWith(QLatin1Char('/')))
    d.workingDir += QLatin1Char('/');
  if (!r.textRecord(d.logName)) return malformed(d, QStringLiteral("the log file name (line 2)"));
  d.logNameRead = true;
  QString sample;
  if (!r.textRecord(sample)) return malformed(d, QStringLiteral("the sample description (line 3)"));
  if (!r.freeRecord(9, items, slash)) return malformed(d, QStringLiteral("the beam record"));
  int units = 0;
  if (items.size() == 9 && parseInteger(items.at(8), units)) d.atomUnits = units != 0;
  if (!r.freeRecord(14, items, slash)) return malformed(d, QStringLiteral("the monitor record"));
  if (!r.freeRecord(1, items, slash) || items.size() != 1 ||
      !parseInteger(items.at(0), d.elementCount) || d.elementCount < 0)
    return malformed(d, QStringLiteral("the number of detected elements"));
  for (int i = 0; i < d.elementCount; ++i) {
    if (!r.freeRecord(12, items, slash) || items.size() != 12)
      return malformed(d, QStringLiteral("the record of detected element %1").arg(i + 1));
    ScannedElement e{items.at(0), items.at(11)};
    // Calibration items in the engine's notation (a D exponent is an E).
    QString slope = items.at(7), zero = items.at(8);
    e.slope = slope.replace(QLatin1Char('D'), QLatin1Char('E'), Qt::CaseInsensitive).toDouble();
    e.zero = zero.replace(QLatin1Char('D'), QLatin1Char('E'), Qt::CaseInsensitive).toDouble();
    d.elements.append(e);
  }
  if (!r.freeRecord(1, items, slash) || items.size() != 1 || !parseInteger(items.at(0), d.mode))
    return malformed(d, QStringLiteral("the analysis mode (number of iterations)"));
  d.status = DeckScan::Status::Ok;
  return d;
}

DeckScan scanDeckFile(const QString& fileName) {
  // Only regular files: reading a pipe or a device would block.
  if (!QFileInfo(fileName).isFile()) return DeckScan();
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return DeckScan();
  return scanDeckText(QString::fromLocal8Bit(f.readAll()));
}

QString finalProfilePrefix(int mode) {
  if (mode < -3 || mode > erd::kMaxIterations) return QString();
  return QString(QLatin1Char(erd::passMark(mode, mode)));
}

QString profileFileName(const QString& prefix, const QString& spectrumFile) {
  return QString::fromStdString(
      erd::profileFileName(prefix.toStdString(), spectrumFile.toStdString()));
}
