#include "LvDataSet.h"

#include "LvClip.h"

#include "LvAxis.h"

#include <QFile>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>
#include <vector>

namespace {

int truncToInt(double v) { return int(std::trunc(v)); }

std::string localPath(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

}  // namespace

quint64 LvDataSet::nextSerial() {
  static std::atomic<quint64> last{0};
  return ++last;
}

LvDataSet::LvDataSet(const QString& name, const QPen& linePen, int symbolKind, double symbolSize,
                     const QPen& symbolPen)
    : m_name(name),
      m_linePen(linePen),
      m_symbolPen(symbolPen),
      m_symbolKind(symbolKind),
      m_symbolSize(symbolSize) {}

LvDataSet::LvDataSet(const LvDataSet& other)
    : m_name(other.m_name),
      m_origin(other.m_origin),
      m_linePen(other.m_linePen),
      m_symbolPen(other.m_symbolPen),
      m_x(other.m_x),
      m_y(other.m_y),
      m_sigma(other.m_sigma),
      m_scalesAxes(other.m_scalesAxes),
      m_symbolKind(other.m_symbolKind),
      m_symbolSize(other.m_symbolSize) {
  updateRange();
}

void LvDataSet::addOriginStep(const QString& step) {
  m_origin = m_origin.isEmpty() ? step : m_origin + QStringLiteral("; then ") + step;
}

bool LvDataSet::setYSigma(std::vector<double> sigma) {
  if (sigma.size() != m_y.size()) return false;
  m_sigma = std::move(sigma);
  return true;
}

void LvDataSet::append(double x, double y) {
  m_x.push_back(x);
  m_y.push_back(y);
  m_sigma.clear();
}

void LvDataSet::assign(std::vector<double> x, std::vector<double> y) {
  const size_t n = std::min(x.size(), y.size());
  x.resize(n);
  y.resize(n);
  m_x = std::move(x);
  m_y = std::move(y);
  m_sigma.clear();
}

void LvDataSet::reserve(int n) {
  if (n <= 0) return;
  m_x.reserve(static_cast<size_t>(n));
  m_y.reserve(static_cast<size_t>(n));
}

void LvDataSet::clearPoints() {
  m_x.clear();
  m_y.clear();
  m_sigma.clear();
}

bool LvDataSet::updateRange() {
  if (count() == 0) {
    m_xMin = m_yMin = 0.1;
    m_xMax = m_yMax = 10.0;
    m_xMinPositive = m_yMinPositive = 0.1;
    return true;
  }
  bool sorted = true;
  m_xMin = m_xMax = m_x[0];
  m_yMin = m_yMax = m_y[0];
  for (int i = 1; i < count(); ++i) {
    const double x = m_x[i], y = m_y[i];
    if (x < m_xMin) m_xMin = x;
    if (x > m_xMax) m_xMax = x;
    if (y < m_yMin) m_yMin = y;
    if (y > m_yMax) m_yMax = y;
    if (x < m_x[i - 1]) sorted = false;
  }
  m_xMinPositive = m_xMax > 0.0 ? m_xMax : 0.1;
  m_yMinPositive = m_yMax > 0.0 ? m_yMax : 0.1;
  for (int i = 0; i < count(); ++i) {
    if (m_x[i] > 0.0 && m_x[i] < m_xMinPositive) m_xMinPositive = m_x[i];
    if (m_y[i] > 0.0 && m_y[i] < m_yMinPositive) m_yMinPositive = m_y[i];
  }
  return sorted;
}

void LvDataSet::sortByX() {
  const int n = count();
  int h;
  if (n < 14) {
    h = 1;
  } else if (n > 29524) {
    h = 3280;
  } else {
    h = 1;
    while (h < n) h = 3 * h + 1;
    h /= 3;
    h /= 3;
  }
  double* s = hasYSigma() ? m_sigma.data() : nullptr;
  for (; h > 0; h /= 3) {
    for (int i = h; i < n; ++i) {
      const double vx = m_x[i], vy = m_y[i], vs = s ? s[i] : 0.0;
      int j = i;
      while (j >= h && m_x[j - h] > vx) {
        m_x[j] = m_x[j - h];
        m_y[j] = m_y[j - h];
        if (s) s[j] = s[j - h];
        j -= h;
      }
      m_x[j] = vx;
      m_y[j] = vy;
      if (s) s[j] = vs;
    }
  }
}

void LvDataSet::swapXY() {
  for (int i = 0; i < count(); ++i) std::swap(m_x[i], m_y[i]);
  m_sigma.clear();
}

int LvDataSet::interpolateAt(int n, const double* xs, double* out, double outside) {
  int flags = 0;
  if (n < 0 || (n > 0 && (!xs || !out))) flags |= BadParameters;
  if (n == 0) flags |= NoAbscissae;
  if (count() == 0) flags |= NoPoints;
  if (!updateRange()) flags |= InterpolatedSortedCopy;
  if (flags & (BadParameters | NoAbscissae)) return flags;
  if (flags & NoPoints) {
    for (int i = 0; i < n; ++i) out[i] = 0.0;
    return flags;
  }
  if (m_xMin == m_xMax) {
    double sum = 0.0;
    for (int i = 0; i < count(); ++i) sum += m_y[i];
    const double mean = sum / count();
    for (int i = 0; i < n; ++i) {
      if (xs[i] == m_x[0]) {
        out[i] = mean;
      } else {
        out[i] = outside;
        flags |= OutsideRange;
      }
    }
    return flags;
  }
  LvDataSet copy(*this);
  if (flags & InterpolatedSortedCopy) copy.sortByX();
  const double* cx = copy.m_x.data();
  const double* cy = copy.m_y.data();
  const int cn = copy.count();
  for (int i = 0; i < n; ++i) {
    const double v = xs[i];
    if (v < m_xMin || v > m_xMax || std::isnan(v)) {
      out[i] = outside;
      flags |= OutsideRange;
      continue;
    }
    // First j >= 1 with x[j] >= v; exists because v <= xMax (the bound
    // only matters for x values that do not compare, NaN).
    int j = int(std::lower_bound(cx + 1, cx + cn, v) - cx);
    if (j >= cn) j = cn - 1;
    double sumHigh = cy[j];
    int nHigh = 1;
    for (int k = j + 1; k < cn && cx[k] == cx[j]; ++k, ++nHigh) sumHigh += cy[k];
    double sumLow = cy[j - 1];
    int nLow = 1;
    for (int k = j - 2; k >= 0 && cx[k] == cx[j - 1]; --k, ++nLow) sumLow += cy[k];
    if (cx[j] == cx[j - 1]) {
      // Only at the smallest x when several points share it (then v is
      // that x): the value is the mean of all of them, not 0 / 0.
      out[i] = (sumLow + sumHigh) / (nLow + nHigh);
      continue;
    }
    const double yh = sumHigh / nHigh;
    const double yl = sumLow / nLow;
    out[i] = yl + (v - cx[j - 1]) * (yh - yl) / (cx[j] - cx[j - 1]);
  }
  return flags;
}

bool LvDataSet::readColumns(const QString& fileName, int xColumn, int yColumn) {
  std::ifstream in(localPath(fileName));
  if (!in.is_open()) return false;
  const int n = std::max(xColumn, yColumn);
  double x = 0.0, y = 0.0;
  bool notNumber = false;
  while (!in.eof()) {
    for (int c = 1; c <= n; ++c) {
      double v = 0.0;
      in >> v;
      if (in.fail() && !in.eof()) {
        notNumber = true;
        break;
      }
      if (c == xColumn) x = v;
      if (c == yColumn) y = v;
    }
    if (notNumber) break;
    in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    append(x, y);
    if (xColumn < 1) x += 1.0;
    if (yColumn < 1) y += 1.0;
  }
  // The pass that meets the end of the file appended one point too many.
  // A field that is not a number ends the data before that pass.
  if (!notNumber && !m_x.empty()) {
    m_x.pop_back();
    m_y.pop_back();
  }
  m_sigma.clear();
  return true;
}

bool LvDataSet::readValues(const QString& fileName) {
  std::ifstream in(localPath(fileName));
  if (!in.is_open()) return false;
  double x = 0.0, y = 0.0;
  while (in >> y) {
    append(x, y);
    x += 1.0;
  }
  return true;
}

bool LvDataSet::writeFile(const QString& fileName, bool roundToIntegers) {
  const int slash =
      std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
  const QString baseName = fileName.mid(slash + 1);
  std::ofstream out(localPath(fileName), std::ios::out | std::ios::trunc);
  if (!out.is_open()) return false;
  if (roundToIntegers) {
    for (int i = 0; i < count(); ++i) {
      m_x[i] = std::floor(m_x[i] + 0.5);
      m_y[i] = std::floor(m_y[i] + 0.5);
    }
  }
  for (int i = 0; i < count(); ++i) out << m_x[i] << ' ' << m_y[i] << '\n';
  out.close();
  m_name = baseName;
  m_modified = false;
  return true;
}

void LvDataSet::draw(QPainter* painter, const LvAxis* xAxis, const LvAxis* yAxis, double scale,
                     const QRect& frame) const {
  if (!painter || !xAxis || !yAxis || count() == 0) return;
  // A point whose x or y is not a number (a missing cell of an imported
  // table) is a gap: the line stops before it and goes on after it, and it
  // has no symbol.
  QPolygon points;
  points.reserve(count());
  std::vector<int> runEnds;  // end of each run of drawable points in `points`
  bool inRun = false;
  for (int i = 0; i < count(); ++i) {
    if (!std::isfinite(m_x[i]) || !std::isfinite(m_y[i])) {
      if (inRun) runEnds.push_back(static_cast<int>(points.size()));
      inRun = false;
      continue;
    }
    points.append(QPoint(xAxis->toPixel(m_x[i], true), yAxis->toPixel(m_y[i], true)));
    inRun = true;
  }
  if (inRun) runEnds.push_back(static_cast<int>(points.size()));
  if (m_linePen.width() > 0) {
    painter->save();
    painter->setPen(m_linePen);
    int start = 0;
    for (const int end : runEnds) {
      if (end - start > 1) {
        if (!frame.isValid()) {
          painter->drawPolyline(points.constData() + start, end - start);
        } else {
          for (const QPolygonF& part :
               lvClipPolyline(points.constData() + start, end - start, frame))
            painter->drawPolyline(part);
        }
      }
      start = end;
    }
    painter->restore();
  }
  if (m_symbolKind != NoSymbol && !points.isEmpty()) {
    if (frame.isValid()) {
      QPolygon inside;
      for (const QPoint& p : points)
        if (frame.contains(p)) inside.append(p);
      drawSymbols(painter, inside, static_cast<int>(inside.size()), scale);
    } else {
      drawSymbols(painter, points, static_cast<int>(points.size()), scale);
    }
  }
}

namespace {

// Geometry of one symbol of half-width l (pixels) around a position.
struct SymbolGeometry {
  int tl, box;       // circle and square: top-left offset and size
  int apex, base;    // triangles
  int plus;          // plus arm
  int diagX, diagY;  // asterisk diagonals
};

SymbolGeometry symbolGeometry(double l) {
  SymbolGeometry g;
  g.tl = truncToInt(l);
  g.box = truncToInt(2.0 * l + 1.5);
  g.apex = truncToInt(1.15 * l);
  g.base = truncToInt(0.577 * l);
  g.plus = truncToInt(l + 0.5);
  g.diagX = truncToInt(0.866 * l + 0.5);
  g.diagY = truncToInt(0.5 * l + 0.5);
  return g;
}

// Draws the symbols of one kind at n positions with the painter's pen and brush.
void drawSymbolShapes(QPainter* painter, int kind, const SymbolGeometry& g, const QPoint* pt,
                      int n) {
  switch (kind) {
    case LvDataSet::HollowCircle:
    case LvDataSet::FilledCircle:
      for (int i = 0; i < n; ++i)
        painter->drawEllipse(pt[i].x() - g.tl, pt[i].y() - g.tl, g.box, g.box);
      break;
    case LvDataSet::HollowSquare:
    case LvDataSet::FilledSquare: {
      QVector<QRect> rects(n);
      for (int i = 0; i < n; ++i)
        rects[i] = QRect(pt[i].x() - g.tl, pt[i].y() - g.tl, g.box, g.box);
      painter->drawRects(rects.constData(), n);
      break;
    }
    case LvDataSet::HollowTriangleUp:
    case LvDataSet::FilledTriangleUp:
    case LvDataSet::HollowTriangleDown:
    case LvDataSet::FilledTriangleDown: {
      const int sign = kind <= LvDataSet::FilledTriangleUp ? 1 : -1;
      QPoint tri[3];
      for (int i = 0; i < n; ++i) {
        const int px = pt[i].x(), py = pt[i].y();
        tri[0] = QPoint(px, py - sign * g.apex);
        tri[1] = QPoint(px - g.tl, py + sign * g.base);
        tri[2] = QPoint(px + g.tl, py + sign * g.base);
        painter->drawPolygon(tri, 3);
      }
      break;
    }
    case LvDataSet::Plus: {
      QVector<QLine> lines(2 * n);
      for (int i = 0; i < n; ++i) {
        const int px = pt[i].x(), py = pt[i].y();
        lines[2 * i] = QLine(px, py - g.plus, px, py + g.plus);
        lines[2 * i + 1] = QLine(px - g.plus, py, px + g.plus, py);
      }
      painter->drawLines(lines.constData(), 2 * n);
      break;
    }
    case LvDataSet::Asterisk: {
      QVector<QLine> lines(3 * n);
      for (int i = 0; i < n; ++i) {
        const int px = pt[i].x(), py = pt[i].y();
        lines[3 * i] = QLine(px, py + g.tl, px, py - g.tl);
        lines[3 * i + 1] = QLine(px + g.diagX, py - g.diagY, px - g.diagX, py + g.diagY);
        lines[3 * i + 2] = QLine(px - g.diagX, py - g.diagY, px + g.diagX, py + g.diagY);
      }
      painter->drawLines(lines.constData(), 3 * n);
      break;
    }
    default:
      painter->drawPoints(pt, n);
      break;
  }
}

// True when the painter maps logical to device pixels by a whole-pixel shift.
bool shiftsByWholePixels(const QPainter* painter) {
  const QTransform& t = painter->deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == std::trunc(t.dx()) &&
         t.dy() == std::trunc(t.dy());
}

// Many symbols on a pixel image are stamped from one pre-drawn copy: the same
// pixels (opaque pen, no antialiasing, whole-pixel positions) at a fraction of
// the cost of rasterising every shape.
bool canStamp(const QPainter* painter, const QPen& pen, int n) {
  if (n < 32) return false;
  const QPaintEngine* engine = painter->paintEngine();
  return engine && engine->type() == QPaintEngine::Raster && shiftsByWholePixels(painter) &&
         !(painter->renderHints() & QPainter::Antialiasing) &&
         painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->opacity() == 1.0 && pen.color().alpha() == 255 &&
         pen.brush().style() == Qt::SolidPattern;
}

// The pixels of one symbol, relative to the position it is drawn at: the
// drawn part of the stamp image, and the same pixels as runs per row when
// all of them are opaque and of one value (then drawing a stamp only sets
// those pixels to that value, whatever lies beneath).
struct Stamp {
  QImage image;
  QPoint offset;  // of the image's top-left pixel from the position
  struct Run {
    int dy, x0, x1;  // row, and columns x0 .. x1 - 1, from the position
  };
  std::vector<Run> runs;
  QRgb value = 0;
  bool uniform = false;
};

Stamp makeStamp(const QImage& drawn, int r) {
  Stamp s;
  int top = drawn.height(), bottom = -1, left = drawn.width(), right = -1;
  bool uniform = true;
  bool first = true;
  for (int yy = 0; yy < drawn.height(); ++yy) {
    const QRgb* row = reinterpret_cast<const QRgb*>(drawn.constScanLine(yy));
    for (int xx = 0; xx < drawn.width(); ++xx) {
      const QRgb v = row[xx];
      if (qAlpha(v) == 0) continue;
      top = std::min(top, yy);
      bottom = std::max(bottom, yy);
      left = std::min(left, xx);
      right = std::max(right, xx);
      if (first) s.value = v;
      first = false;
      uniform = uniform && qAlpha(v) == 255 && v == s.value;
      if (xx == 0 || row[xx - 1] != v)
        s.runs.push_back({yy - r, xx - r, xx - r + 1});
      else
        s.runs.back().x1 = xx - r + 1;
    }
  }
  if (bottom < 0) return s;
  s.image = drawn.copy(left, top, right - left + 1, bottom - top + 1);
  s.offset = QPoint(left - r, top - r);
  s.uniform = uniform;
  return s;
}

// The image under the painter when stamps may be written into its pixels:
// a 32-bit image held by nobody else, a clip of one rectangle (or none) and no
// system clip. offset: logical to device pixels; clip: the pixels that may
// change, in device pixels.
QImage* writableTarget(QPainter* painter, QPoint* offset, QRect* clip) {
  QPaintDevice* device = painter->device();
  const QPaintEngine* engine = painter->paintEngine();
  if (!device || device->devType() != QInternal::Image || !engine ||
      !engine->systemClip().isEmpty())
    return nullptr;
  QImage* image = static_cast<QImage*>(device);
  if ((image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied) ||
      !image->isDetached() || !shiftsByWholePixels(painter))
    return nullptr;
  *offset = QPoint(int(painter->deviceTransform().dx()), int(painter->deviceTransform().dy()));
  *clip = image->rect();
  if (painter->hasClipping()) {
    // A clip of whole pixels only: one rectangle, the same as a region.
    const QRegion region = painter->clipRegion();
    if (region.rectCount() != 1 || QRectF(region.boundingRect()) != painter->clipBoundingRect())
      return nullptr;
    *clip &= region.boundingRect().translated(*offset);
  }
  return image;
}

// Sets the stamp's pixels at each position, inside the clip only.
void writeStamps(QImage* image, const QPoint& offset, const QRect& clip, const Stamp& s,
                 const QPoint* pt, int n) {
  if (clip.isEmpty()) return;
  uchar* bits = image->bits();
  const qsizetype stride = image->bytesPerLine();
  // The runs as pixel offsets from the position, for stamps inside the clip.
  struct Span {
    qsizetype start;
    int length;
  };
  std::vector<Span> spans;
  spans.reserve(s.runs.size());
  for (const Stamp::Run& run : s.runs)
    spans.push_back({run.dy * (stride / qsizetype(sizeof(QRgb))) + run.x0, run.x1 - run.x0});
  const QRect extent(s.offset, s.image.size());
  for (int i = 0; i < n; ++i) {
    const QPoint at = pt[i] + offset;
    const QRect placed = extent.translated(at);
    if (clip.contains(placed)) {
      QRgb* origin = reinterpret_cast<QRgb*>(bits + at.y() * stride) + at.x();
      for (const Span& span : spans) std::fill_n(origin + span.start, span.length, s.value);
      continue;
    }
    if (!clip.intersects(placed)) continue;
    for (const Stamp::Run& run : s.runs) {
      const int y = at.y() + run.dy;
      if (y < clip.top() || y > clip.bottom()) continue;
      const int x0 = std::max(at.x() + run.x0, clip.left());
      const int x1 = std::min(at.x() + run.x1, clip.right() + 1);
      if (x0 < x1) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + x0, row + x1, s.value);
      }
    }
  }
}

}  // namespace

void LvDataSet::drawSymbols(QPainter* painter, const QPolygon& points, int n, double scale) const {
  if (!painter || m_symbolSize == 0.0) return;
  n = std::min(n, int(points.size()));
  if (n <= 0) return;
  const double l = m_symbolSize / 20.0 * scale;
  if (!std::isfinite(l) || l > 1e5) return;
  const SymbolGeometry g = symbolGeometry(l);
  painter->save();
  painter->setPen(m_symbolPen);
  const bool filled =
      m_symbolKind % 2 == 0 && m_symbolKind >= FilledCircle && m_symbolKind <= FilledTriangleDown;
  painter->setBrush(filled ? QBrush(m_symbolPen.color()) : QBrush(Qt::NoBrush));
  const QPoint* pt = points.constData();
  if (canStamp(painter, m_symbolPen, n) && m_symbolKind != Dot && m_symbolKind >= HollowCircle &&
      m_symbolKind <= Asterisk && g.box < 200) {
    const int r = g.box + int(std::ceil(m_symbolPen.widthF())) + 2;
    QImage stamp(2 * r + 1, 2 * r + 1, QImage::Format_ARGB32_Premultiplied);
    stamp.fill(Qt::transparent);
    {
      QPainter sp(&stamp);
      sp.setPen(painter->pen());
      sp.setBrush(painter->brush());
      const QPoint centre(r, r);
      drawSymbolShapes(&sp, m_symbolKind, g, &centre, 1);
    }
    // Only the drawn part of the stamp is blended at each position; an
    // opaque stamp of one colour is written straight into the pixels of
    // an image, which gives the same pixels without a call per symbol.
    const Stamp s = makeStamp(stamp, r);
    QPoint offset;
    QRect clip;
    QImage* target = s.uniform ? writableTarget(painter, &offset, &clip) : nullptr;
    if (target) {
      writeStamps(target, offset, clip, s, pt, n);
    } else if (!s.image.isNull()) {
      for (int i = 0; i < n; ++i) painter->drawImage(pt[i] + s.offset, s.image);
    }
  } else {
    drawSymbolShapes(painter, m_symbolKind, g, pt, n);
  }
  painter->restore();
}

bool LvDataSet::setSymbolKind(int kind) {
  if (kind < 0 || kind > 11) return false;
  m_symbolKind = kind;
  return true;
}

bool LvDataSet::setSymbolSize(double size) {
  if (!(size >= 0.0)) return false;
  m_symbolSize = size;
  return true;
}

std::unique_ptr<LvDataSet> LvDataSet::keptState(const LvDataSet& d) {
  auto copy = std::make_unique<LvDataSet>(d);
  copy->m_serial = d.m_serial;
  copy->m_modified = d.m_modified;
  copy->m_legendSharedWith = d.m_legendSharedWith;
  return copy;
}
