/*
 * Converts between the two-line settings text and WindowSettings, and fits a saved window
 * rectangle to the present screen. The file functions add only opening, local 8-bit encoding and a
 * check of the byte count to the text functions.
 */
#include "WindowSettings.h"

#include <QFile>
#include <QStringList>

WindowSettings parseWindowSettings(const QString& text) {
  WindowSettings s;
  const int nl = text.indexOf(QLatin1Char('\n'));
  QString first = nl < 0 ? text : text.left(nl);
  if (first.endsWith(QLatin1Char('\r'))) first.chop(1);
  s.dir = first.left(999);
  if (nl < 0) return s;
  int end = text.indexOf(QLatin1Char('\n'), nl + 1);
  if (end < 0) end = text.size();
  const QStringList items =
      text.mid(nl + 1, end - nl - 1).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (items.size() < 4) return s;
  // The numbers are collected here first, so an unreadable third one leaves width and height at 0
  // as well.
  int v[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    v[i] = items.at(i).toInt(&ok);
    if (!ok) return s;
  }
  s.width = v[0];
  s.height = v[1];
  s.x = v[2];
  s.y = v[3];
  s.geometryRead = true;
  return s;
}

QString formatWindowSettings(const WindowSettings& s) {
  return s.dir + QLatin1Char('\n') +
         QStringLiteral("%1 %2 %3 %4\n").arg(s.width).arg(s.height).arg(s.x).arg(s.y);
}

bool readWindowSettings(const QString& fileName, WindowSettings& s) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  s = parseWindowSettings(QString::fromLocal8Bit(f.readAll()));
  return true;
}

bool writeWindowSettings(const QString& fileName, const WindowSettings& s) {
  QFile f(fileName);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = formatWindowSettings(s).toLocal8Bit();
  return f.write(bytes) == bytes.size();
}

QRect fitIntoScreen(const QRect& wanted, const QRect& available) {
  if (available.isEmpty()) return wanted;
  // The size is cut first; otherwise the moves below could not bring both edges inside. On a 1280
  // wide area at 0, a window at x 1000 and 800 wide has its right edge at 1799; moving that to
  // 1279 puts x at 480.
  QRect r(wanted.topLeft(), wanted.size().boundedTo(available.size()));
  if (r.right() > available.right()) r.moveRight(available.right());
  if (r.bottom() > available.bottom()) r.moveBottom(available.bottom());
  if (r.left() < available.left()) r.moveLeft(available.left());
  if (r.top() < available.top()) r.moveTop(available.top());
  return r;
}
