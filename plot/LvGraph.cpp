/*
 * Paints a plot into an off-screen picture, scales its axes to the data and stores its look in a
 * binary settings stream. A change of content goes through redraw, which marks the picture dirty;
 * paintEvent then runs drawGraph, copies the picture to the screen and puts the selection mark on
 * top. drawGraph fixes ranges, ticks, margins, legend size, plot rectangle and pixel mapping in
 * that order before it paints, since the later stages use the earlier results. The graph owns its
 * data sets, while m_selected just points at one. A graph that follows another is told of a new x
 * range by xRangeDrawn.
 */
#include "LvGraph.h"
#include "LvVerticalMarkers.h"

#include <QDataStream>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Drops the fraction toward zero: 59.1 gives 59 and -1.5 gives -1.
int truncToInt(double v) { return int(std::trunc(v)); }

// Version of the data stream of graph settings files; fixed so that files stay
// readable whatever Qt the program is built with.
const QDataStream::Version kSettingsStreamVersion = QDataStream::Qt_6_0;

const QColor kSelectionGrey(128, 128, 128);
const QColor kSpotGrey(223, 223, 223);

// Shared by drawGraph and paintEvent, so that the mark in the picture and the one painted over it
// look the same.
QPen selectionPen() { return QPen(kSelectionGrey, 1, Qt::DotLine); }

// Margin added on both sides of the span that carries a signal, as a fraction of it.
const double kSignalMargin = 0.05;
// Smallest positive value shown on a logarithmic axis, relative to the largest.
const double kSignalDecades = 1e-5;

// The twelve fields of one axis in the settings file.
struct AxisBlock {
  QString title;
  QFont titleFont;
  QColor titleColor;
  // The fixed-width integers set how many bytes each field takes in the file; another type here
  // would shift every field after it.
  qint8 titleSides = 0;
  QFont labelFont;
  QColor labelColor;
  qint8 labelSides = 0;
  qint8 logarithmic = 0;
  qint8 frameSides = 0;
  qint32 tickCount = 0;
  qint8 tickDirection = 0;
  qint8 grid = 0;
};

// The order is the file format and must match writeAxisBlock field by field. Errors are not
// reported here; they stay in the stream's status, which readSettings tests after both axes.
void readAxisBlock(QDataStream& in, AxisBlock& b) {
  in >> b.title >> b.titleFont >> b.titleColor >> b.titleSides >> b.labelFont >> b.labelColor >>
      b.labelSides >> b.logarithmic >> b.frameSides >> b.tickCount >> b.tickDirection >> b.grid;
}

// Called once the whole block has been read, so an axis never gets half of its values. The small
// integers become enums, flags and booleans again here.
void applyAxisBlock(const AxisBlock& b, LvAxis* axis) {
  axis->setTitle(b.title);
  axis->setTitleFont(b.titleFont);
  axis->setTitleColor(b.titleColor);
  axis->setTitleSides(LvAxis::Sides(b.titleSides));
  axis->setLabelFont(b.labelFont);
  axis->setLabelColor(b.labelColor);
  axis->setLabelSides(LvAxis::Sides(b.labelSides));
  axis->setLogarithmic(b.logarithmic != 0);
  axis->setFrameSides(LvAxis::Sides(b.frameSides));
  axis->setTickCount(b.tickCount);
  axis->setTickDirection(LvAxis::TickDirection(b.tickDirection));
  axis->setGrid(b.grid != 0);
}

// Mirror of readAxisBlock: the casts must give the widths of the AxisBlock fields, because the
// stream stores no type information that could reveal a mismatch.
void writeAxisBlock(QDataStream& out, const LvAxis* a) {
  out << a->title() << a->titleFont() << a->titleColor() << qint8(a->titleSides()) << a->labelFont()
      << a->labelColor() << qint8(a->labelSides()) << qint8(a->isLogarithmic() ? 1 : 0)
      << qint8(a->frameSides()) << qint32(a->tickCount()) << qint8(a->tickDirection())
      << qint8(a->grid() ? 1 : 0);
}

}  // namespace

LvGraph::LvGraph(QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setUp();
}

LvGraph::LvGraph(const QString& settingsFile, QWidget* parent, const char* name) : QWidget(parent) {
  if (name) setObjectName(QString::fromLatin1(name));
  setUp();
  // Kept even when the file does not exist yet: the destructor then creates it, and the next graph
  // with this name starts with the same look.
  m_settingsFile = settingsFile;
  if (!settingsFile.isEmpty() && QFile::exists(settingsFile)) readSettings(settingsFile);
}

// Must run before readSettings, which writes into the axes created here.
void LvGraph::setUp() {
  m_verticalMarkers = new LvVerticalMarkers(this);
  setWindowTitle(QStringLiteral("Linvue"));
  QPalette pal = palette();
  // paintEvent takes the fill of the off-screen picture from the palette.
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(false);
  // paintEvent covers the whole widget with the picture, so Qt need not erase it first; this
  // avoids flicker.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  resize(1024, 768);
  m_xAxis = std::make_unique<LvAxis>(true, QStringLiteral("X"));
  m_yAxis = std::make_unique<LvAxis>(false, QStringLiteral("Y"));
  // The markers have no connecting line (line pen of width 0).
  m_markers =
      std::make_unique<LvDataSet>(QString(), QPen(Qt::black, 0), LvDataSet::Plus, 10.0, QPen());
  // The marker set lives outside m_dataSets, so it takes no part in autoscale, the legend or the
  // search for free names.
  m_markers->setSymbolPen(QPen(QColor(0, 230, 0), 1, Qt::SolidLine));
  m_dirty = true;
}

LvGraph::~LvGraph() {
  // The members are still alive in the destructor body, so the axes and the legend can be written
  // out here.
  if (!m_settingsFile.isEmpty()) writeSettings(m_settingsFile);
}

void LvGraph::setTitle(const QString& text) {
  m_title = text;
  setWindowTitle(text);
}

LvDataSet* LvGraph::dataSet(int i) const {
  return i >= 0 && i < dataSetCount() ? m_dataSets[static_cast<size_t>(i)].get() : nullptr;
}

int LvGraph::indexOf(const LvDataSet* d) const {
  for (size_t i = 0; i < m_dataSets.size(); ++i)
    if (m_dataSets[i].get() == d) return static_cast<int>(i);
  return -1;
}

LvDataSet* LvGraph::addDataSet(std::unique_ptr<LvDataSet> dataSet) {
  return insertDataSet(dataSetCount(), std::move(dataSet));
}

LvDataSet* LvGraph::insertDataSet(int index, std::unique_ptr<LvDataSet> dataSet) {
  if (!dataSet || indexOf(dataSet.get()) >= 0) return nullptr;
  // Any index is accepted: with three data sets, -4 inserts at the front and 10 appends.
  index = std::clamp(index, 0, dataSetCount());
  // The plain pointer is taken before the move, which leaves dataSet empty.
  LvDataSet* d = dataSet.get();
  m_dataSets.insert(m_dataSets.begin() + index, std::move(dataSet));
  if (!m_selected) m_selected = d;
  redraw();
  return d;
}

std::unique_ptr<LvDataSet> LvGraph::takeDataSet(const LvDataSet* d) {
  const int i = indexOf(d);
  if (i < 0) return nullptr;
  std::unique_ptr<LvDataSet> taken = std::move(m_dataSets[static_cast<size_t>(i)]);
  m_dataSets.erase(m_dataSets.begin() + i);
  // After the erase, index i already names the next data set. Taking the last of three (i = 2)
  // leaves two, so the selection goes to index 1; taking the only one asks for index -1, for which
  // dataSet returns null.
  if (m_selected == d) m_selected = i < dataSetCount() ? dataSet(i) : dataSet(i - 1);
  redraw();
  return taken;
}

void LvGraph::clear() {
  const bool hadDataSets = !m_dataSets.empty();
  // Reset before the data sets are deleted, so that the selection does not point at a deleted one.
  m_selected = nullptr;
  m_dataSets.clear();
  if (m_undo.canUndo() || m_undo.canRedo()) clearHistory();
  m_unsavedEdits = false;
  if (hadDataSets) redraw();
}

// Only asks for a paint. Qt merges several requests made before the next paint event, so a series
// of changes costs one drawing.
void LvGraph::redraw() {
  m_dirty = true;
  update();
}

// The corners are in data units and may come in any order; drawGraph maps and sorts them at each
// paint, so a spot stays on its data through a zoom.
void LvGraph::addSpot(double x1, double y1, double x2, double y2) {
  LvSpot spot;
  spot.x1 = x1;
  spot.y1 = y1;
  spot.x2 = x2;
  spot.y2 = y2;
  m_spots.push_back(spot);
  redraw();
}

void LvGraph::setImage(std::unique_ptr<LvImage> image) {
  m_image = std::move(image);
  redraw();
}

void LvGraph::followXRange(LvGraph* leader) {
  // Dropping the old connection first also keeps a repeated call with the same leader from
  // connecting twice.
  if (m_xLeader) disconnect(m_xLeader, &LvGraph::xRangeDrawn, this, &LvGraph::redraw);
  m_xLeader = leader;
  if (leader)
    connect(leader, &LvGraph::xRangeDrawn, this, &LvGraph::redraw);
  else
    m_xAxis->setExactLimits(false);
  redraw();
}

// Runs after autoscale and overrides its x range, and its y range where points qualify. m_xLeader
// must not be null here.
void LvGraph::takeLeaderXRange() {
  const LvAxis* a = m_xLeader->xAxis();
  const double lo = a->tickStart(), hi = a->tickEnd();
  // Written as a negation so that NaN limits are refused too. The ranges from autoscale then stay.
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  m_xAxis->setLogarithmic(a->isLogarithmic());
  // A linear axis takes the ends of the leader's ticks, which is what the leader shows; a
  // logarithmic one takes the raw limits together with the smallest positive value.
  m_xAxis->setMin(a->isLogarithmic() ? a->min() : lo);
  m_xAxis->setMax(a->isLogarithmic() ? a->max() : hi);
  m_xAxis->setMinPositive(a->minPositive());
  m_xAxis->setExactLimits(true);
  bool any = false;
  double yl = 0.0, yh = 0.0, yp = 0.0;
  for (const auto& d : m_dataSets)
    for (int i = 0; i < d->count(); ++i) {
      const double x = d->x(i), y = d->y(i);
      if (!(x >= m_xAxis->min() && x <= m_xAxis->max()) || !std::isfinite(y)) continue;
      yl = any ? std::min(yl, y) : y;
      yh = any ? std::max(yh, y) : y;
      any = true;
      // Zero in yp means that no positive value has been found yet.
      if (y > 0.0 && (yp == 0.0 || y < yp)) yp = y;
    }
  // With no point inside the leader's range, the y axis keeps what autoscale gave it.
  if (!any) return;
  m_yAxis->setMin(yl);
  m_yAxis->setMax(yh);
  if (yp > 0.0) m_yAxis->setMinPositive(yp);
}

void LvGraph::autoscale() {
  // An image takes precedence over the data sets, and neither the signal range nor the headroom
  // applies to it.
  if (m_image) {
    m_xAxis->setMin(m_image->x0());
    m_xAxis->setMax(m_image->x1());
    m_yAxis->setMin(m_image->y0());
    m_yAxis->setMax(m_image->y1());
    return;
  }
  if (m_dataSets.empty()) {
    for (LvAxis* a : {m_xAxis.get(), m_yAxis.get()}) {
      // A range above zero, so that an empty graph can be drawn on linear and logarithmic axes
      // alike.
      a->setMin(0.1);
      a->setMax(10.0);
      a->setMinPositive(0.1);
    }
    return;
  }
  const std::vector<const LvDataSet*> scaled = scalingDataSets();
  // Every range is refreshed before one is read below. The pointers in scaled refer to these same
  // objects, and the list cannot be empty because m_dataSets is not.
  for (const auto& each : m_dataSets) each->updateRange();
  const LvDataSet* d = scaled.front();
  double xMin = d->xMin(), xMax = d->xMax(), yMin = d->yMin(), yMax = d->yMax();
  double xPos = d->xMinPositive(), yPos = d->yMinPositive();
  for (size_t i = 1; i < scaled.size(); ++i) {
    d = scaled[i];
    xMin = std::min(xMin, d->xMin());
    xMax = std::max(xMax, d->xMax());
    yMin = std::min(yMin, d->yMin());
    yMax = std::max(yMax, d->yMax());
    xPos = std::min(xPos, d->xMinPositive());
    yPos = std::min(yPos, d->yMinPositive());
  }
  if (m_autoscaleToSignal) {
    const Range r = signalRange({xMin, xMax, yMin, yMax, yPos});
    xMin = r.xMin;
    xMax = r.xMax;
    yMin = r.yMin;
    yMax = r.yMax;
    yPos = r.yMinPositive;
  }
  // Applied after the signal range, so the room is a fraction of what is shown. With a headroom of
  // 0.05, y from 20 to 100 ends at 104 on a linear axis and at 105 on a logarithmic one. A flat
  // linear range is left as it is.
  if (m_yHeadroom > 0.0 && std::isfinite(yMax)) {
    if (m_yAxis->isLogarithmic())
      yMax = yMax > 0.0 ? yMax * (1.0 + m_yHeadroom) : yMax;
    else if (yMax > yMin)
      yMax += m_yHeadroom * (yMax - yMin);
  }
  m_xAxis->setMin(xMin);
  m_xAxis->setMax(xMax);
  m_yAxis->setMin(yMin);
  m_yAxis->setMax(yMax);
  // Without a positive value the axis keeps the one it had, as a logarithmic scale cannot start at
  // zero.
  if (xPos > 0.0) m_xAxis->setMinPositive(xPos);
  if (yPos > 0.0) m_yAxis->setMinPositive(yPos);
}

// The pointers do not own anything and hold only until m_dataSets changes.
std::vector<const LvDataSet*> LvGraph::scalingDataSets() const {
  std::vector<const LvDataSet*> scaled;
  for (const auto& d : m_dataSets)
    if (d->scalesAxes()) scaled.push_back(d.get());
  // Only curves that do not scale (a fit whose data set was deleted): those.
  if (scaled.empty())
    for (const auto& d : m_dataSets) scaled.push_back(d.get());
  return scaled;
}

// Works in two passes: the first finds the x span of the non-zero points, the second takes y over
// everything inside the widened span, zeros included.
LvGraph::Range LvGraph::signalRange(const Range& data) const {
  Range out = data;
  const std::vector<const LvDataSet*> scaled = scalingDataSets();
  // The x span of the points with a non-zero y in any data set.
  bool any = false;
  double lo = 0.0, hi = 0.0;
  for (const LvDataSet* d : scaled) {
    for (int i = 0; i < d->count(); ++i) {
      const double x = d->x(i), y = d->y(i);
      if (y == 0.0 || !std::isfinite(y) || !std::isfinite(x)) continue;
      if (!any) {
        lo = hi = x;
        any = true;
      } else {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  }
  if (!any) return out;  // nothing but zeros: the whole range
  // Signal from 100 to 300 gets a margin of 10 on each side. A single point has no span, so its
  // margin comes from its position: 20 at x = 400, but at least 1, as at x = 3. The result is then
  // cut to the data's own range.
  const double margin =
      hi > lo ? kSignalMargin * (hi - lo) : std::max(1.0, std::fabs(lo) * kSignalMargin);
  lo = std::max(data.xMin, lo - margin);
  hi = std::min(data.xMax, hi + margin);
  // y over the points inside that span.
  bool first = true;
  double yl = 0.0, yh = 0.0, yp = 0.0;
  for (const LvDataSet* d : scaled) {
    for (int i = 0; i < d->count(); ++i) {
      const double x = d->x(i), y = d->y(i);
      if (!(x >= lo && x <= hi) || !std::isfinite(y)) continue;
      if (first) {
        yl = yh = y;
        first = false;
      } else {
        yl = std::min(yl, y);
        yh = std::max(yh, y);
      }
      if (y > 0.0 && (yp == 0.0 || y < yp)) yp = y;
    }
  }
  out.xMin = lo;
  out.xMax = hi;
  if (!first) {
    out.yMin = yl;
    out.yMax = yh;
    // On a logarithmic scale at most five decades below the largest value:
    // the far tails of a simulated spectrum carry no information.
    if (yp > 0.0) out.yMinPositive = yh > 0.0 ? std::max(yp, yh * kSignalDecades) : yp;
  }
  return out;
}

QString LvGraph::uniqueName(const QString& name) const {
  auto taken = [this](const QString& n) {
    for (const auto& d : m_dataSets)
      if (d->name() == n) return true;
    return false;
  };
  if (!taken(name)) return name;
  // Ends because the data sets are finite in number: with n of them, at most n candidates can be
  // taken.
  for (int k = 2;; ++k) {
    const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(k);
    if (!taken(candidate)) return candidate;
  }
}

QString LvGraph::copyName(const QString& sourceName) {
  const int p = sourceName.lastIndexOf(QLatin1Char('_'));
  if (p >= 0) {
    const QString t = sourceName.mid(p + 1);
    bool digitsOnly = !t.isEmpty();
    // Just the digits 0 to 9 count, so a suffix such as "+3" is treated as text and gets "_0"
    // appended.
    for (QChar c : t) digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool ok = false;
    const qulonglong n = digitsOnly ? t.toULongLong(&ok, 10) : 0;
    // The number is rebuilt from its value, so leading zeros go: "run_007" becomes "run_8". A
    // number too long for 64 bits leaves ok false and gets "_0" appended instead.
    if (ok) return sourceName.left(p + 1) + QString::number(n + 1);
  }
  return sourceName + QStringLiteral("_0");
}

bool LvGraph::readSettings(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QDataStream in(&file);
  in.setVersion(kSettingsStreamVersion);
  QString title;
  qint8 position = 0;
  QPen framePen;
  QFont font;
  // Everything is read into locals first, so that a failure partway leaves the graph untouched.
  AxisBlock xb, yb;
  in >> title >> position >> framePen >> font;
  readAxisBlock(in, xb);
  readAxisBlock(in, yb);
  if (in.status() != QDataStream::Ok) return false;  // a short or damaged file leaves the defaults
  setTitle(title);
  m_legend.setPosition(LvLegend::Position(position));
  m_legend.setFramePen(framePen);
  m_legend.setFont(font);
  applyAxisBlock(xb, m_xAxis.get());
  applyAxisBlock(yb, m_yAxis.get());
  // The legend's shift by the user came later: a file without it is read
  // as before, with the legend where its position puts it.
  QPointF shift;
  in >> shift;
  // A file that ends after the axis blocks puts the stream past its end, which is no error here
  // and gives no shift. The finite test is needed because clamping does not remove NaN; a shift of
  // 1.7 becomes 1.
  if (in.status() == QDataStream::Ok && std::isfinite(shift.x()) && std::isfinite(shift.y()))
    m_legend.setShift(QPointF(std::clamp(shift.x(), -1.0, 1.0), std::clamp(shift.y(), -1.0, 1.0)));
  else
    m_legend.setShift(QPointF());
  redraw();
  return true;
}

bool LvGraph::writeSettings(const QString& fileName) const {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&file);
  out.setVersion(kSettingsStreamVersion);
  // The order must be the one readSettings expects, with the shift last because it is the optional
  // part.
  out << m_title << qint8(m_legend.position()) << m_legend.framePen() << m_legend.font();
  writeAxisBlock(out, m_xAxis.get());
  writeAxisBlock(out, m_yAxis.get());
  out << m_legend.shift();
  return out.status() == QDataStream::Ok;
}

void LvGraph::drawGraph(QPainter* painter) { drawGraph(painter, size()); }

void LvGraph::drawGraph(QPainter* painter, const QSize& size) {
  const int W = size.width();
  const int H = size.height();
  // For 1024 x 768 this is about 29.6.
  m_scale = std::sqrt(double(W) * double(H)) / 30.0;
  if (!m_zoomed) autoscale();
  if (!m_zoomed && m_xLeader) takeLeaderXRange();
  m_xAxis->computeTicks();
  m_yAxis->computeTicks();
  const QSize xm = m_xAxis->margins(painter, m_scale);
  const QSize ym = m_yAxis->margins(painter, m_scale);
  // The margin sizes are pairs, not areas: width is the space at the left or bottom, height the
  // space at the right or top. In a picture 600 wide with y margins of 50 and 5, the rectangle
  // starts at 60 and is 525 wide, which leaves 15 on the right.
  QRect plotRect(ym.width() + 10, xm.height() + 10, W - ym.width() - ym.height() - 20,
                 H - xm.width() - xm.height() - 20);
  m_legend.arrange(painter, plotRect, m_dataSets, m_scale);
  int rightEdge = W - 2;
  // An outside legend takes its width plus a gap of two scale units from the plot, 40 pixels at
  // scale 20. The right limit moves in with it, so that tick labels do not run into the legend.
  if (m_legend.position() == LvLegend::OutsideRight && m_legend.width() != 0) {
    plotRect.setWidth(plotRect.width() - (m_legend.width() + truncToInt(2.0 * m_scale)));
    rightEdge = plotRect.right() + ym.height() + 2;
  }
  // Tick labels at the ends of the axes stay inside the picture.
  const QSize xo = m_xAxis->labelOverhang(painter, m_scale, plotRect.width());
  const QSize yo = m_yAxis->labelOverhang(painter, m_scale, plotRect.height());
  // The pairs are overhangs at the start and the end of an axis. With a limit of 598, a right edge
  // at 584 and an overhang of 20, the edge moves to 578.
  if (plotRect.right() + xo.height() > rightEdge) plotRect.setRight(rightEdge - xo.height());
  if (plotRect.left() - xo.width() < 1) plotRect.setLeft(1 + xo.width());
  if (plotRect.top() - yo.height() < 1) plotRect.setTop(1 + yo.height());
  if (plotRect.bottom() + yo.width() > H - 2) plotRect.setBottom(H - 2 - yo.width());
  m_plotRect = plotRect;
  // The rectangle is final from here on. Every toPixel call below, also those in dataPixels,
  // depends on this mapping.
  m_xAxis->setPixelRange(plotRect);
  m_yAxis->setPixelRange(plotRect);

  if (!m_spots.empty()) {
    painter->save();
    painter->setClipRect(plotRect);
    painter->setPen(kSpotGrey);
    painter->setBrush(kSpotGrey);
    for (const LvSpot& s : m_spots) {
      const QPoint a(m_xAxis->toPixel(s.x1, true), m_yAxis->toPixel(s.y1, true));
      const QPoint b(m_xAxis->toPixel(s.x2, true), m_yAxis->toPixel(s.y2, true));
      // Sorting the corners is needed because they come in any order and pixel y grows downward.
      // Intersecting with the frame also limits the spot on devices that do not clip.
      const QRect spot = QRect(a, b).normalized() & plotRect;
      if (!spot.isEmpty()) painter->drawRect(spot);
    }
    painter->restore();
  }

  if (m_image) m_image->draw(painter, m_xAxis.get(), m_yAxis.get(), plotRect);
  m_xAxis->draw(painter, m_scale, plotRect);
  m_yAxis->draw(painter, m_scale, plotRect);

  // Clears the places from the last paint, so that a data set without a legend entry has a null
  // rectangle, which paintEvent skips.
  for (const auto& d : m_dataSets) d->setLegendRect(QRect());
  LvLegend::Anchors anchors;
  anchors.left = m_xAxis->toPixel(m_xAxis->tickStart(), false);
  anchors.right = m_xAxis->toPixel(m_xAxis->tickEnd(), false);
  anchors.top = m_yAxis->toPixel(m_yAxis->tickEnd(), false);
  anchors.bottom = m_yAxis->toPixel(m_yAxis->tickStart(), false);
  anchors.outsideLeft = anchors.right + ym.height();
  // Collecting the data pixels visits every point, so it is done just for the position that weighs
  // them.
  m_legend.place(
      anchors, plotRect,
      m_legend.position() == LvLegend::InsideBest ? dataPixels() : LvLegend::DataPixels());

  painter->save();
  painter->setClipRect(plotRect);
  // Cut at the frame as well as clipped: not every device clips (SVG).
  for (const auto& d : m_dataSets)
    d->draw(painter, m_xAxis.get(), m_yAxis.get(), m_scale, plotRect);
  painter->restore();

  m_verticalMarkers->draw(painter, m_xAxis.get(), plotRect, m_scale);
  if (m_markersEnabled) m_markers->draw(painter, m_xAxis.get(), m_yAxis.get(), m_scale);

  // Comes after the curves so that they do not cover it.
  m_legend.draw(painter, m_dataSets);
  if (m_selected && m_legend.box().isValid()) {
    painter->save();
    painter->setPen(selectionPen());
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(m_selected->legendRect());
    painter->restore();
  }
}

LvLegend::DataPixels LvGraph::dataPixels() const {
  LvLegend::DataPixels out;
  std::vector<QPoint>& points = out.points;
  std::vector<QPolygon>& lines = out.lines;
  // The points inside the frame, and the lines of the data sets drawn with
  // one (broken where a point is not a number, as they are drawn).
  std::size_t total = 0;
  for (const auto& d : m_dataSets) total += static_cast<std::size_t>(d->count());
  points.reserve(total);
  for (const auto& d : m_dataSets) {
    // A pen of width 0 stands for no line; such a data set adds its points alone.
    const bool drawsLine = d->linePen().width() > 0;
    QPolygon line;
    for (int i = 0; i < d->count(); ++i) {
      if (!std::isfinite(d->x(i)) || !std::isfinite(d->y(i))) {
        // A single point makes no line, so a run of one is dropped when a gap ends it.
        if (line.size() > 1) lines.push_back(line);
        line.clear();
        continue;
      }
      const QPoint p(m_xAxis->toPixel(d->x(i), true), m_yAxis->toPixel(d->y(i), true));
      if (m_plotRect.contains(p)) points.push_back(p);
      // Points outside the frame are kept in the line, since a segment between two of them can
      // still cross the plot.
      if (drawsLine) line.append(p);
    }
    if (line.size() > 1) lines.push_back(line);
  }
  // The vertical markers (a sample's layer boundaries) are data lines too.
  for (QPolygon& line : m_verticalMarkers->pixelLines(m_xAxis.get(), m_plotRect))
    lines.push_back(std::move(line));
  return out;
}

void LvGraph::selectDataSet(LvDataSet* d) {
  // d must stay valid while selected, as both painting methods read its legend rectangle.
  m_selected = d;
  update();  // only the selection mark changes; the buffer stays
}

void LvGraph::paintEvent(QPaintEvent*) {
  if (m_dirty || size() != m_bufferSize) {
    const qreal ratio = devicePixelRatioF();
    // The picture is made in device pixels: a widget of 800 x 600 at a ratio of 1.5 gets 1200 x
    // 900. Setting the ratio on the image lets drawGraph go on using widget units.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_buffer.size() != pixels) m_buffer = QImage(pixels, QImage::Format_RGB32);
    m_buffer.setDevicePixelRatio(ratio);
    m_buffer.fill(palette().color(backgroundRole()));
    QPainter bp(&m_buffer);
    drawGraph(&bp);
    bp.end();
    m_dirty = false;
    m_bufferSize = size();
    ++m_bufferPaints;
    // Emitted only for a changed range, after the new one is stored, so that followers are not
    // redrawn at each paint of the leader.
    if (m_xAxis->tickStart() != m_drawnXStart || m_xAxis->tickEnd() != m_drawnXEnd) {
      m_drawnXStart = m_xAxis->tickStart();
      m_drawnXEnd = m_xAxis->tickEnd();
      emit xRangeDrawn();
    }
  }
  QPainter p(this);
  p.drawImage(0, 0, m_buffer);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(palette().color(backgroundRole()), 1));
  // The picture may still hold the mark of an earlier selection, because selectDataSet does not
  // redraw it. Outlining every entry in the background colour removes that mark before the current
  // one is drawn.
  for (const auto& d : m_dataSets) {
    if (!d->legendRect().isNull()) p.drawRect(d->legendRect());
  }
  if (m_selected && !m_selected->legendRect().isNull()) {
    p.setPen(selectionPen());
    p.drawRect(m_selected->legendRect());
  }
  drawRubberBands(&p);  // the zoom or spot rectangle being dragged (LvGraphInteraction.cpp)
}
