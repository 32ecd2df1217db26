/*
 * Paints a vertical colour key with labelled decades; the setters only store a scale or title and
 * request a repaint, and each paint recomputes the layout from them.
 */
#include "LvColorBar.h"

#include "LvAxis.h"

#include <QPainter>

#include <cmath>

LvColorBar::LvColorBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void LvColorBar::setScale(const LvColorScale& scale) {
  m_scale = scale;
  update();
}

void LvColorBar::setTitle(const QString& title) {
  m_title = title;
  update();
}

QSize LvColorBar::sizeHint() const {
  const QFontMetrics fm(font());
  return QSize(fm.horizontalAdvance(QStringLiteral("10000000")) + 30, 200);
}

void LvColorBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics fm(font());
  const int top = fm.height() + 6, bottom = height() - fm.height() / 2 - 4;
  const int left = 4, barWidth = 14;
  // Also keeps the divisor bottom - top in the row loop above zero.
  if (bottom <= top) return;
  p.drawText(QRect(0, 0, width(), fm.height() + 2), Qt::AlignCenter, m_title);
  for (int y = top; y <= bottom; ++y)
    p.fillRect(left, y, barWidth, 1,
               QColor(LvColorScale::colorAt(double(bottom - y) / double(bottom - top))));
  p.setPen(palette().color(QPalette::WindowText));
  p.drawRect(left, top, barWidth, bottom - top);
  // A maximum of 1 or less leaves span at 0, so the only decade, 1, is marked at the bottom
  // without dividing by zero.
  const double span = m_scale.maximum() > 1.0 ? std::log10(m_scale.maximum()) : 0.0;
  for (double d : m_scale.decades()) {
    const double pos = span > 0.0 ? std::log10(d) / span : 0.0;
    // Pixel y grows downward: with maximum 1000 and a 150 pixel bar, 100 lies 100 pixels above
    // bottom.
    const int y = bottom - static_cast<int>(std::lround(pos * (bottom - top)));
    p.drawLine(left + barWidth, y, left + barWidth + 4, y);
    p.drawText(left + barWidth + 7, y + fm.ascent() / 2,
               LvAxis::readableNumber(LvAxis::labelText(d, 4)));
  }
}
