// The legend's layout, placement, drawing and drag, and its settings.
#include "LvLegend.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "LvDataSet.h"
#include "LvLegendEntries.h"
#include "LvLegendPlace.h"
#include "LvReadableText.h"

namespace {

int truncToInt(double v) { return int(std::trunc(v)); }

}  // namespace

LvLegend::LvLegend(std::function<void()> changed)
    : m_changed(std::move(changed)),
      m_font(QStringLiteral("helvetica"), 12, QFont::Normal, false),
      m_framePen(Qt::black, 1, Qt::SolidLine) {}

void LvLegend::changed() const {
  if (m_changed) m_changed();
}

bool LvLegend::setPosition(Position position) {
  if (position < None || position > InsideBest) return false;
  m_position = position;
  changed();
  return true;
}

void LvLegend::setVisible(bool visible) {
  if (visible == this->visible()) return;
  if (visible) {
    m_position = m_hiddenPosition != None ? m_hiddenPosition : InsideRight;
  } else {
    m_hiddenPosition = m_position;
    m_position = None;
  }
  changed();
}

bool LvLegend::inside() const {
  return m_position == InsideLeft || m_position == InsideRight || m_position == InsideBest;
}

void LvLegend::setShift(const QPointF& shift) {
  m_shift = shift;
  changed();
}

void LvLegend::setFont(const QFont& font) {
  m_font = font;
  changed();
}

void LvLegend::setFramePen(const QPen& pen) {
  m_framePen = pen;
  changed();
}

QFont LvLegend::scaledFont() const {
  QFont f = m_font;
  const double base = f.pixelSize() > 0 ? double(f.pixelSize()) : f.pointSizeF();
  const int s = truncToInt(base * m_layout.scale / 20.0);
  if (s > 0) f.setPixelSize(s);
  return f;
}

int LvLegend::sampleOffset(int k) const {
  const double scale = m_layout.scale;
  return k * (truncToInt(1.2 * scale) + truncToInt(0.3 * scale));
}

QRect LvLegend::box() const {
  const Layout& l = m_layout;
  if (m_position == None || l.columns == 0) return QRect();
  return QRect(truncToInt(l.x - l.scale / 2.0), l.y, l.width + truncToInt(l.scale),
               l.height + truncToInt(l.scale));
}

bool LvLegend::arrange(QPainter* painter, const QRect& plotRect, const DataSets& sets,
                       double scale) {
  Layout& l = m_layout;
  l.scale = scale;
  l.width = 0;
  l.height = 0;
  l.columns = 0;
  l.rows = 0;
  l.entryHeight = 0;
  l.entries.clear();
  // An empty plot shows no legend box.
  if (m_position == None || sets.empty()) return false;
  std::vector<LvLegendMember> members;
  for (const auto& d : sets) members.push_back({d->serial(), d->legendSharedWith()});
  l.entries = legendEntries(members);
  // The text of every entry begins after the widest sample of lines.
  std::size_t mostLines = 1;
  for (const auto& e : l.entries) mostLines = std::max(mostLines, e.size());
  l.textOffset = truncToInt(2.0 * scale);
  if (mostLines > 1)
    l.textOffset = sampleOffset(int(mostLines)) - truncToInt(0.3 * scale) + truncToInt(0.5 * scale);
  const int roomHeight = plotRect.height() - truncToInt(scale);
  const int roomWidth = m_position == OutsideRight
                            ? std::max(1, plotRect.width() / 2)
                            : std::max(1, plotRect.width() - truncToInt(3.0 * scale));
  const int gap = std::max(1, truncToInt(scale));
  QFont font = scaledFont();
  // Scaled with a small plot (the residuals under the spectra) the font
  // would get smaller than what still reads.
  font = readableFont(font);
  bool squeezed = false;
  int columnWidth = 0;
  // Entries wrap into columns; when the columns are too wide for the plot
  // the font shrinks, down to a size that still reads.
  for (;;) {
    const QFontMetrics fm(font, painter->device());
    l.entryHeight = fm.height() + truncToInt(scale / 2.0);
    int nameWidth = 0;
    for (const auto& e : l.entries)
      nameWidth =
          std::max(nameWidth, fm.horizontalAdvance(sets[std::size_t(e.front())]->displayName()));
    columnWidth = nameWidth + l.textOffset;
    const int count = int(l.entries.size());
    const int most = std::min(count, std::max(1, (roomHeight - 1) / std::max(1, l.entryHeight)));
    auto widthOf = [&](int columns) { return columns * columnWidth + (columns - 1) * gap; };
    // As few columns as fit the height; more, while they fit the width,
    // until the legend covers at most half the plot's height.
    l.columns = (count + most - 1) / most;
    while (l.columns < count &&
           ((count + l.columns - 1) / l.columns) * l.entryHeight > roomHeight / 2 &&
           widthOf(l.columns + 1) <= roomWidth)
      ++l.columns;
    l.rows = (count + l.columns - 1) / l.columns;
    l.columns = (count + l.rows - 1) / l.rows;
    const int width = widthOf(l.columns);
    const int pixels = QFontInfo(font).pixelSize();
    // Done when the columns fit the width and cover at most half the
    // height, or the font is as small as it gets.
    const bool fits =
        width <= roomWidth && (l.columns == 1 || l.rows * l.entryHeight <= roomHeight / 2);
    if (fits || pixels <= kSmallestTextPixels) break;
    font.setPixelSize(std::max(kSmallestTextPixels, pixels * 9 / 10));
    squeezed = true;
  }
  painter->setFont(font);
  l.font = font;
  // Still too wide: as many columns as fit, the entries squeezed in height.
  if (l.columns > 1 && l.columns * columnWidth + (l.columns - 1) * gap > roomWidth) {
    l.columns = std::max(1, (roomWidth + gap) / (columnWidth + gap));
    l.rows = (int(l.entries.size()) + l.columns - 1) / l.columns;
  }
  int shrink = truncToInt(scale / 10.0);
  if (shrink <= 0) shrink = 1;
  l.height = l.rows * l.entryHeight;
  // Entries never shrink below one pixel, however small the plot.
  while (l.height >= roomHeight && l.entryHeight > 1) {
    l.entryHeight = std::max(1, l.entryHeight - shrink);
    l.height = l.rows * l.entryHeight;
    squeezed = true;
  }
  l.columnWidth = columnWidth + gap;
  l.width = l.columns * columnWidth + (l.columns - 1) * gap;
  return squeezed;
}

void LvLegend::place(const Anchors& a, const QRect& plotRect, const DataPixels& data) {
  Layout& l = m_layout;
  const double scale = l.scale;
  switch (m_position) {
    case InsideLeft:
      l.x = a.left + truncToInt(1.5 * scale);
      l.y = a.top + truncToInt(scale);
      break;
    case InsideRight:
      l.x = a.right - l.width - truncToInt(1.5 * scale);
      l.y = a.top + truncToInt(scale);
      break;
    case OutsideRight:
      l.x = a.outsideLeft + truncToInt(1.5 * scale);
      l.y = a.top;
      break;
    case InsideBest: {
      // The corners first, upper right as for an inside right legend, then
      // the middles of the sides and the centre.
      const int right = a.right - l.width - truncToInt(1.5 * scale);
      const int left = a.left + truncToInt(1.5 * scale);
      const int upper = a.top + truncToInt(scale);
      const int lower = a.bottom - l.height - 2 * truncToInt(scale);
      const int midX = (left + right) / 2, midY = (upper + lower) / 2;
      const QPoint origins[] = {{right, upper}, {left, upper}, {left, lower},
                                {right, lower}, {right, midY}, {left, midY},
                                {midX, lower},  {midX, upper}, {midX, midY}};
      std::vector<QRect> boxes;
      for (const QPoint& o : origins)
        boxes.push_back(QRect(truncToInt(o.x() - scale / 2.0), o.y(), l.width + truncToInt(scale),
                              l.height + truncToInt(scale)));
      const QPoint best = origins[leastCoveredBox(boxes, data.points, data.lines)];
      l.x = best.x();
      l.y = best.y();
      break;
    }
    default:
      break;
  }
  if (l.columns == 0 || !inside()) return;
  // Moved by the user, and never outside the plot frame.
  const int baseX = l.x, baseY = l.y;
  l.x += truncToInt(m_shift.x() * plotRect.width());
  l.y += truncToInt(m_shift.y() * plotRect.height());
  const int wantedX = l.x, wantedY = l.y;
  const int half = truncToInt(scale / 2.0);
  const int boxWidth = l.width + truncToInt(scale);
  const int boxHeight = l.height + truncToInt(scale);
  l.x = std::min(l.x, plotRect.right() - boxWidth + half - 1);
  l.x = std::max(l.x, plotRect.left() + half + 1);
  l.y = std::min(l.y, plotRect.bottom() - boxHeight - 1);
  l.y = std::max(l.y, plotRect.top() + 1);
  // A shift that pushed the box against the frame is kept where the box stopped.
  if (l.x != wantedX) m_shift.setX(double(l.x - baseX) / std::max(1, plotRect.width()));
  if (l.y != wantedY) m_shift.setY(double(l.y - baseY) / std::max(1, plotRect.height()));
}

void LvLegend::draw(QPainter* painter, const DataSets& sets) const {
  const Layout& l = m_layout;
  if (m_position == None || l.columns == 0) return;
  const double scale = l.scale;
  painter->save();
  painter->setFont(l.font);
  painter->setPen(m_framePen);
  painter->setBrush(Qt::white);
  const QRect frame = box();
  const QPoint corners[4] = {frame.topLeft(), frame.topRight(), frame.bottomRight(),
                             frame.bottomLeft()};
  painter->drawPolygon(corners, 4);

  const int h = QFontMetrics(l.font, painter->device()).height();
  const int entryWidth = l.columns > 1 ? l.columnWidth - std::max(1, truncToInt(scale)) : l.width;
  QPolygon sample(1);
  for (const auto& d : sets) d->setLegendRect(QRect());
  int index = 0;
  for (const auto& members : l.entries) {
    const int entry = index++;
    const int column = entry / l.rows;
    const int row = entry % l.rows;
    if (column >= l.columns) continue;
    const int x = l.x + column * l.columnWidth;
    const int y = l.y + truncToInt(scale / 2.0) + row * l.entryHeight;
    const int mid = y + h / 2;
    const int top = y - (l.entryHeight - h) / 2;
    // One line: the sample spans the entry's lead; lines that share the
    // entry: a shorter sample of each, side by side.
    const bool shared = members.size() > 1;
    const int length = shared ? truncToInt(1.2 * scale) : truncToInt(1.8 * scale);
    for (std::size_t k = 0; k < members.size(); ++k) {
      LvDataSet* d = sets[std::size_t(members[k])].get();
      const int x0 = shared ? x + sampleOffset(int(k)) : x;
      if (d->linePen().width() > 0) {
        painter->setPen(d->linePen());
        painter->drawLine(x0, mid, x0 + length, mid);
      } else {
        painter->setPen(d->symbolPen());
      }
      sample.setPoint(0, x0 + (shared ? length / 2 : truncToInt(0.9 * scale)), mid);
      d->drawSymbols(painter, sample, 1, scale);
      // Each line that shares an entry is a place of its own to click.
      if (k > 0) d->setLegendRect(QRect(x0 - 1, top, length + 3, l.entryHeight));
    }
    LvDataSet* named = sets[std::size_t(members.front())].get();
    painter->setPen(named->linePen().width() > 0 ? named->linePen() : named->symbolPen());
    painter->drawText(QRect(x + l.textOffset, y, entryWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                      named->displayName());
    named->setLegendRect(QRect(x, top, entryWidth, l.entryHeight));
  }
  painter->restore();
}

void LvLegend::beginDrag(const QPoint& pos) {
  if (!inside()) return;
  m_dragging = true;
  m_moved = false;
  m_dragStart = pos;
  m_shiftAtStart = m_shift;
}

void LvLegend::dragTo(const QPoint& pos, const QSize& plotSize) {
  const QPoint moved = pos - m_dragStart;
  if (!m_moved && moved.manhattanLength() <= 3) return;
  m_moved = true;
  const double w = std::max(1, plotSize.width());
  const double h = std::max(1, plotSize.height());
  setShift(m_shiftAtStart + QPointF(moved.x() / w, moved.y() / h));
}
