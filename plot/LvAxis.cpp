/*
 * Computes the ticks of one plot axis and paints the axis with its grid, labels and titles.
 * computeTicks turns the limits into a tick range, a step, a first tick and a label precision;
 * setPixelRange maps that range linearly onto a rectangle, and draw walks the ticks through the
 * map. On a logarithmic axis tick positions are exponents of ten, so the same map and walk serve
 * both kinds. margins, labelOverhang and draw read the results of computeTicks without calling it,
 * so it has to run first after a change of limits.
 */
#include "LvAxis.h"

#include "LvReadableText.h"
#include "LvRichText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

int truncToInt(double v) { return int(std::trunc(v)); }

// Most major ticks one paint draws, whatever the range and tick count.
const int kMaxMajorTicks = 10000;
// Bounds the minor ticks drawn after one major tick of a linear axis.
const int kMaxMinorTicks = 100;

// Drops the markup characters, so "x^{2}" becomes "x2". draw measures the title's width on this
// text, with raised and lowered parts counted at full size.
QString plainTitle(const QString& title) {
  QString plain;
  plain.reserve(title.size());
  for (QChar c : title) {
    if (c != QLatin1Char('^') && c != QLatin1Char('_') && c != QLatin1Char('\\') &&
        c != QLatin1Char('{') && c != QLatin1Char('}'))
      plain.append(c);
  }
  return plain;
}

}  // namespace

LvAxis::LvAxis(bool horizontal, const QString& title)
    : m_title(title.isEmpty() ? QString(horizontal ? QStringLiteral("X") : QStringLiteral("Y"))
                              : title),
      m_titleFont(QStringLiteral("times"), 18, QFont::Normal, false),
      m_titleColor(Qt::black),
      m_labelFont(QStringLiteral("times"), 14, QFont::Normal, false),
      m_labelColor(Qt::black),
      m_framePen(Qt::black, 2, Qt::SolidLine),
      m_tickPen(Qt::black, 1, Qt::SolidLine),
      m_gridPen(Qt::black, 1, Qt::DotLine),
      m_horizontal(horizontal) {}

// Stops as soon as the product is infinite or zero, so an extreme n costs a few hundred rounds at
// most.
double LvAxis::powerOfTen(int n) {
  double p = 1.0;
  if (n > 0) {
    for (int i = 0; i < n && std::isfinite(p); ++i) p *= 10.0;
  } else {
    for (int i = 0; i > n && p != 0.0; --i) p /= 10.0;
  }
  return p;
}

// Brings x to 1, 2, 5 or 10 times a power of ten: upwards when rounded is false (670 gives 1000),
// to a nearby one when it is true (670 gives 500). Zero, negative, NaN and infinite input gives 0,
// which computeTicks treats as having no usable step.
double LvAxis::niceNumber(double x, bool rounded) {
  if (!(x > 0.0) || !std::isfinite(x)) return 0.0;
  const int e = int(std::floor(std::log10(x)));
  const double f = x / powerOfTen(e);
  double nf;
  if (!rounded)
    nf = f <= 1.0 ? 1.0 : f <= 2.0 ? 2.0 : f <= 5.0 ? 5.0 : 10.0;
  else
    nf = f < 1.5 ? 1.0 : f < 3.0 ? 2.0 : f < 7.0 ? 5.0 : 10.0;
  return nf * powerOfTen(e);
}

void LvAxis::computeTicks() {
  // Reversed limits are swapped in the members themselves, so the rest may rely on min <= max.
  if (m_max < m_min) std::swap(m_min, m_max);
  if (!m_logarithmic) {
    if (m_min == 0.0 && m_max == 0.0) {
      m_tickStart = -1.0;
      m_tickEnd = 1.0;
      m_step = 0.2;
      m_minorStep = 0.1;
    } else if (m_min == m_max) {
      // A single value gets a range one s wide around it: 50.5 gives s = 1 and ticks from 50 to 51
      // by 0.1. A value that is itself a multiple of s, such as 50, leaves start and end equal,
      // the case setPixelRange handles apart.
      const double s = powerOfTen(int(std::floor(std::log10(std::fabs(m_max)) - 1.0)));
      m_tickStart = std::floor(m_min / s) * s;
      m_tickEnd = std::ceil(m_max / s) * s;
      m_step = s / 10.0;
      m_minorStep = m_step / 2.0;
    } else {
      // For -30..640 and a tick count of 6, the range 670 goes up to 1000, and 1000 / 5 gives a
      // step of 200. setTickCount refuses counts below 2, which keeps the divisor positive.
      const double range = niceNumber(m_max - m_min, false);
      m_step = niceNumber(range / (m_tickCount - 1), true);
      if (m_step > 0.0) {
        if (m_exactLimits) {
          m_tickStart = m_min;
          m_tickEnd = m_max;
        } else {
          m_tickStart = std::floor(m_min / m_step) * m_step;
          m_tickEnd = std::ceil(m_max / m_step) * m_step;
          // Rounded out to the step, the ends may add most of a step
          // on either side (-30..640 shown as -200..800): the next
          // smaller step of the 1-2-5 series, when it keeps the
          // number of intervals readable, fits the data closer.
          const double e = std::floor(std::log10(m_step));
          // About 1, 2 or 5; the thresholds in the next statement lie between these values, so
          // rounding errors do not change the choice.
          const double f = m_step / powerOfTen(int(e));
          const double finer = (f < 1.5 ? 0.5 : f < 3.0 ? 1.0 : 2.0) * powerOfTen(int(e));
          const double start = std::floor(m_min / finer) * finer;
          const double end = std::ceil(m_max / finer) * finer;
          // The finer step may give at most twice the intervals asked for, and it must shorten the
          // axis. In the example, 100 gives -100..700: 8 intervals against a limit of 10, and a
          // span of 800 instead of 1000, so it is taken.
          if (finer > 0.0 && std::isfinite(start) && std::isfinite(end) &&
              (end - start) / finer <= 2.0 * (m_tickCount - 1) + 1e-9 &&
              end - start < m_tickEnd - m_tickStart - 1e-9 * m_step) {
            m_step = finer;
            m_tickStart = start;
            m_tickEnd = end;
          }
        }
        // A step of 50 is divided into five minor steps of 10, a step of 20 into two of 10.
        if (m_step / powerOfTen(truncToInt(std::log10(m_step))) == 5.0)
          m_minorStep = m_step / 5.0;
        else
          m_minorStep = m_step / 2.0;
      }
    }
    // Limits of -1e308 and 1e308 end here, as their difference overflows and niceNumber returns 0;
    // a NaN limit does too.
    if (!(m_step > 0.0) || !std::isfinite(m_step) || !std::isfinite(m_tickStart) ||
        !std::isfinite(m_tickEnd)) {
      // A range beyond what doubles can step through: show -1..1.
      m_tickStart = -1.0;
      m_tickEnd = 1.0;
      m_step = 0.2;
      m_minorStep = 0.1;
    }
  } else {
    // A limit that is not positive has no logarithm and is replaced by m_minPositive. Limits of 3
    // and 2000 give exponents 0.477 and 3.301, widened to the decades 0 and 4.
    const double lo = std::log10(m_min > 0.0 ? m_min : m_minPositive);
    const double hi = std::log10(m_max > 0.0 ? m_max : m_minPositive);
    m_tickStart = std::isfinite(lo) ? std::floor(lo) : 0.0;
    m_tickEnd = std::isfinite(hi) ? std::ceil(hi) : 0.0;
    m_step = 1.0;
    // The unrounded exponents are kept only when the limits themselves are positive and differ; a
    // replaced limit still goes out to whole decades.
    if (m_exactLimits && m_min > 0.0 && m_max > m_min && std::isfinite(lo) && std::isfinite(hi)) {
      m_tickStart = lo;
      m_tickEnd = hi;
    }
    // A single value on a decade, such as 100, would give 2..2; one more decade makes it 2..3.
    if (m_tickEnd == m_tickStart) m_tickEnd += 1.0;
  }
  // The first multiple of the step at or above the start (a rounding error
  // below a multiple counts as the multiple).
  m_firstTick = m_tickStart;
  // Without exact limits the start normally lies on a tick already. With them, a start of 30 and a
  // step of 50 give k = 1 and a first tick at 50.
  if (m_exactLimits && m_step > 0.0) {
    const double k = std::ceil(m_tickStart / m_step - 1e-9);
    const double first = k * m_step;
    // The tolerance in k may select a multiple just below the start; max keeps the tick on the
    // axis.
    if (std::isfinite(first)) m_firstTick = std::max(first, m_tickStart);
    if (std::fabs(first - m_tickStart) <= m_step * 1e-9) m_firstTick = m_tickStart;
    // ceil of -0.3 is a negative zero; it is stored as plain 0.
    if (std::fabs(first) < m_step * 1e-9 && m_tickStart <= 0.0) m_firstTick = 0.0;
  }
  // Significant digits for the labels, growing as the step gets small against the values:
  // 1000..1001 by 0.2 gives log10(2001 / 0.2), about 4.0, and so 8 digits, while -100..700 by 100
  // gives 4.
  const double d = std::log10((std::fabs(m_tickEnd) + std::fabs(m_tickStart)) / m_step);
  m_digits = std::isfinite(d) ? std::clamp(truncToInt(d) + 4, 1, 17) : 4;
}

bool LvAxis::setPixelRange(const QRect& rect) {
  // p1 belongs to the start of the axis and p2 to its end. A vertical axis starts at the bottom,
  // where pixel numbers are larger, so its scale is negative.
  const double p1 = m_horizontal ? rect.left() : rect.bottom();
  const double p2 = m_horizontal ? rect.right() : rect.top();
  if (m_tickEnd == m_tickStart) {
    // Nothing to paint. Curves keep the last map; before any map exists
    // the value is shown in the middle of one coarse step (10 ticks).
    if (!m_mapFromRange) {
      // For the single value 50 the step is 0.1, so the map covers 49.5 to 50.5.
      double coarse = 10.0 * m_step;
      if (!(coarse > 0.0) || !std::isfinite(coarse)) coarse = 1.0;
      const double lo = m_tickStart - coarse / 2.0;
      m_scale = (p2 - p1) / coarse;
      m_offset = p1 - m_scale * lo;
    }
    return false;
  }
  m_scale = (p2 - p1) / (m_tickEnd - m_tickStart);
  m_offset = p1 - m_scale * m_tickStart;
  // From now on an empty range leaves the map alone instead of making a provisional one.
  m_mapFromRange = true;
  return true;
}

// Inverse of the pixel map. On a logarithmic axis it returns the value itself when allowLog is
// true, otherwise the exponent; HUGE_VAL means that there is no map to invert.
double LvAxis::fromPixel(int p, bool allowLog) const {
  if (m_scale == 0.0) return HUGE_VAL;
  const double v = (p - m_offset) / m_scale;
  if (allowLog && m_logarithmic) return std::pow(10.0, v);
  return v;
}

QString LvAxis::labelText(double value, int precision, bool removeTrailingPoint) {
  // printf's %g in the "C" notation whatever the process's numeric locale
  // (the application object adopts the user's locale for the C library).
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << std::setprecision(std::clamp(precision, 1, 17)) << value;
  QString text = QString::fromStdString(out.str());
  if (removeTrailingPoint && text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

// Rewrites %g output for reading: "1.5e+06" becomes 1.5×10⁶ and "1e-05" becomes 10⁻⁵. Text without
// an exponent, "inf" and "nan" included, is returned as it is.
QString LvAxis::readableNumber(const QString& gText) {
  const int e = gText.indexOf(QLatin1Char('e'));
  if (e < 0) return gText;
  QString mantissa = gText.left(e);
  QString exponent = gText.mid(e + 1);
  bool negative = false;
  if (exponent.startsWith(QLatin1Char('+')) || exponent.startsWith(QLatin1Char('-'))) {
    negative = exponent.at(0) == QLatin1Char('-');
    exponent.remove(0, 1);
  }
  while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0'))) exponent.remove(0, 1);
  // The code points of the superscript digits are not consecutive (1, 2 and 3 lie in Latin-1),
  // hence a table rather than an offset.
  static const QChar superscripts[10] = {QChar(0x2070), QChar(0x00B9), QChar(0x00B2), QChar(0x00B3),
                                         QChar(0x2074), QChar(0x2075), QChar(0x2076), QChar(0x2077),
                                         QChar(0x2078), QChar(0x2079)};
  QString power = QStringLiteral("10");
  if (negative) power += QChar(0x207B);
  for (QChar c : exponent) {
    const int digit = c.unicode() - '0';
    if (digit < 0 || digit > 9) return gText;  // not a %g exponent
    power += superscripts[digit];
  }
  if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
  if (mantissa == QLatin1String("1")) return power;
  if (mantissa == QLatin1String("-1")) return QLatin1Char('-') + power;
  return mantissa + QChar(0x00D7) + power;
}

QString LvAxis::tickLabel(double v, bool removeTrailingPoint) const {
  // v is an exponent here; the 1e-9 keeps 2.9999999999 at 1000 instead of dropping it to 100. With
  // 4 digits, 1000 is written out and 10000 becomes 10⁴.
  if (m_logarithmic)
    return readableNumber(
        labelText(powerOfTen(truncToInt(std::floor(v + 1e-9))), 4, removeTrailingPoint));
  const double lo = m_exactLimits ? m_step : std::fabs(m_tickStart);
  const double hi = m_exactLimits ? m_step : std::fabs(m_tickEnd);
  // Repeated adding of the step can arrive at something like 1e-17 instead of 0, which would be
  // labelled as a power of ten. With exact limits the step sets the threshold, otherwise both ends
  // do.
  const bool nearZero = !(std::fabs(v) > lo / 1e10 || std::fabs(v) > hi / 1e10);
  if (nearZero) return labelText(0.0, m_digits, removeTrailingPoint);
  // Below a million the digits are written out ("15000", not "1.5×10⁴").
  int precision = m_digits;
  const int e = int(std::floor(std::log10(std::fabs(v))));
  if (e >= 0 && e < 6) precision = std::max(precision, e + 1);
  return readableNumber(labelText(v, precision, removeTrailingPoint));
}

// The font keeps its nominal size at scale 20; a size of 18 at scale 10 becomes 9. If the result
// truncates to 0, the original size stays.
QFont LvAxis::scaledFont(const QFont& font, double scale) {
  QFont f = font;
  const double base = font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF();
  const int size = truncToInt(base * scale / 20.0);
  if (size > 0) f.setPointSize(size);
  return readableFont(f);
}

bool LvAxis::setTickCount(int n) {
  // computeTicks divides by the count less one.
  if (n <= 1) return false;
  m_tickCount = n;
  return true;
}

// A value outside the enumeration, such as one cast from an integer, is refused and the old
// setting stays.
bool LvAxis::setTickDirection(TickDirection d) {
  if (d < NoTicks || d > TicksInsideAndOutside) return false;
  m_tickDirection = d;
  return true;
}

// Side1 and Side2 are tested as bits: Side1 is the bottom or left edge of the rectangle, Side2 the
// top or right one.
bool LvAxis::setFrameSides(Sides s) {
  if (s < NoSide || s > BothSides) return false;
  m_frameSides = s;
  return true;
}

bool LvAxis::setTitleSides(Sides s) {
  if (s < NoSide || s > BothSides) return false;
  m_titleSides = s;
  return true;
}

bool LvAxis::setLabelSides(Sides s) {
  if (s < NoSide || s > BothSides) return false;
  m_labelSides = s;
  return true;
}

// Room the axis needs outside the plot rectangle, in pixels. The QSize is just a pair: its width
// is the room on Side1 and its height that on Side2, whatever the orientation.
QSize LvAxis::margins(QPainter* painter, double scale) const {
  int s1 = truncToInt(scale);
  int s2 = truncToInt(scale);
  if (m_tickDirection & TicksOutside) {
    if (m_frameSides & Side1) s1 += truncToInt(scale / 2.0);
    if (m_frameSides & Side2) s2 += truncToInt(scale / 2.0);
  }
  QPaintDevice* device = painter ? painter->device() : nullptr;
  // Without a painter the metrics are not tied to a device.
  auto metrics = [device](const QFont& f) {
    return device ? QFontMetrics(f, device) : QFontMetrics(f);
  };

  const int titleHeight = metrics(scaledFont(m_titleFont, scale)).height();
  if (m_titleSides & Side1) s1 += titleHeight;
  if (m_titleSides & Side2) s2 += titleHeight;

  const QFontMetrics labelMetrics = metrics(scaledFont(m_labelFont, scale));
  int labelRoom = 0;
  if (m_horizontal) {
    labelRoom = labelMetrics.height();
  } else if (m_labelSides != NoSide) {
    int n = 0;
    // A vertical axis needs the width of its widest label, so the major ticks are walked as in
    // draw. The small addition to the end keeps a last tick that rounding has pushed just past it.
    for (double v = m_firstTick; v <= m_tickEnd + m_step / 1e10 && n < kMaxMajorTicks;
         v += m_step, ++n) {
      labelRoom = std::max(labelRoom, labelMetrics.horizontalAdvance(tickLabel(v, false)));
      // With a step too small to change v, the walk would repeat one tick up to the cap.
      if (v + m_step == v) break;
    }
  }
  if (m_labelSides & Side1) s1 += labelRoom;
  if (m_labelSides & Side2) s2 += labelRoom;
  return QSize(s1, s2);
}

// How far the first and last labels reach past the ends of an axis of the given pixel length; the
// width of the result is for the start, the height for the end.
QSize LvAxis::labelOverhang(QPainter* painter, double scale, int length) const {
  if (m_labelSides == 0 || !(m_step > 0.0) || m_tickEnd <= m_tickStart) return QSize(0, 0);
  QPaintDevice* device = painter ? painter->device() : nullptr;
  const QFont font = scaledFont(m_labelFont, scale);
  const QFontMetrics fm = device ? QFontMetrics(font, device) : QFontMetrics(font);
  // Whole steps after the first tick; the tolerance keeps a last tick that division puts slightly
  // short.
  const double steps = std::floor((m_tickEnd - m_firstTick) / m_step + 1e-9);
  const double last = m_firstTick + std::max(0.0, steps) * m_step;
  auto half = [&](double v) {
    return m_horizontal ? (fm.horizontalAdvance(tickLabel(v, true)) + truncToInt(scale / 5.0)) / 2
                        : fm.height() / 2;
  };
  // Only labels that sit at an end reach beyond it.
  const double span = m_tickEnd - m_tickStart;
  // A tick inside the axis uses up part of its label's half width: with a half of 20 pixels and a
  // tick 5% into 200 pixels, 20 - 10 = 10 pixels stick out.
  const double startDistance = (m_firstTick - m_tickStart) / span;
  const double endDistance = (m_tickEnd - last) / span;
  const int a = std::max(0, half(m_firstTick) - truncToInt(startDistance * length));
  const int b = std::max(0, half(last) - truncToInt(endDistance * length));
  return QSize(a, b);
}

void LvAxis::draw(QPainter* painter, double scale, const QRect& rect) {
  // setPixelRange also renews the map that toPixel and fromPixel use, so it runs even when an
  // empty range then leaves nothing to paint.
  if (!painter || !setPixelRange(rect)) return;
  painter->save();
  const int gap = truncToInt(scale / 5.0);
  const QFont labelFont = scaledFont(m_labelFont, scale);
  const QFontMetrics labelMetrics(labelFont, painter->device());

  // One tick mark across the frame line(s) at pixel p.
  auto tickMark = [&](int p, int in, int out) {
    // in points into the rectangle and out away from it. Pixel rows count downwards, so the signs
    // at the bottom edge are the reverse of those at the top.
    if (m_frameSides & Side1) {
      if (m_horizontal)
        painter->drawLine(p, rect.bottom() - in, p, rect.bottom() + out);
      else
        painter->drawLine(rect.left() + in, p, rect.left() - out, p);
    }
    if (m_frameSides & Side2) {
      if (m_horizontal)
        painter->drawLine(p, rect.top() + in, p, rect.top() - out);
      else
        painter->drawLine(rect.right() - in, p, rect.right() + out, p);
    }
  };

  int n = 0;
  // With exact limits the walk starts one step before the first major tick,
  // for the minor ticks between the axis start and that tick.
  const bool before = m_exactLimits && m_firstTick - m_step < m_tickStart;
  // For a start of 30, a step of 50 and a first tick at 50, the walk begins at 0: of its minor
  // ticks 10 to 40, only 40 lies above the start and is drawn.
  const double walkStart =
      m_exactLimits && m_firstTick > m_tickStart ? m_firstTick - m_step : m_firstTick;
  for (double v = walkStart; v <= m_tickEnd + m_step / 1e10 && n < kMaxMajorTicks;
       v += m_step, ++n) {
    int off1 = 0, off2 = 0;
    const int p = toPixel(v, false);
    // False just for that extra step before the axis, which gets no grid line, major tick or
    // label.
    const bool major = !before || v >= m_tickStart - m_step * 1e-9;
    // The ends get no grid line and no major tick mark, but they are labelled.
    const bool inner = major && m_tickStart < v && v < m_tickEnd;

    painter->setPen(m_gridPen);
    if (m_grid && inner) {
      if (m_horizontal)
        painter->drawLine(p, rect.bottom(), p, rect.top());
      else
        painter->drawLine(rect.left(), p, rect.right(), p);
    }

    int in = (m_tickDirection & TicksInside) ? truncToInt(scale / 2.0 + 0.5) : 0;
    int out = (m_tickDirection & TicksOutside) ? truncToInt(scale / 2.0 + 0.5) : 0;
    painter->setPen(m_tickPen);
    if (inner) tickMark(p, in, out);
    // Labels move outwards by the length of the outer major ticks; taken before out is halved for
    // the minor ones.
    if (m_frameSides & Side1) off1 += out;
    if (m_frameSides & Side2) off2 += out;
    in /= 2;
    out /= 2;

    if (m_logarithmic) {
      // Minor ticks stand at 2 to 9 times the decade: 200 to 900 after 100. The factor 9.00001
      // lets the ninth survive summing errors, and firstValue and last cut the series at exact
      // limits inside a decade.
      const double decade = std::pow(10.0, v);
      const double firstValue = std::pow(10.0, m_tickStart);
      const double last = std::pow(10.0, m_tickEnd);
      for (double m = 2.0 * decade; m <= 9.00001 * decade && m <= last; m += decade)
        if (m >= firstValue) tickMark(toPixel(std::log10(m), false), in, out);
    } else if (m_minorStep > 0.0) {
      int k = 0;
      // Ends one minor step before the next major tick, so that the two do not coincide.
      for (double m = v + m_minorStep;
           m <= v + m_step - m_minorStep + m_step / 1e10 &&
           m <= (m_exactLimits ? m_tickEnd : m_tickEnd - m_minorStep) + m_step / 1e10 &&
           k < kMaxMinorTicks;
           m += m_minorStep, ++k)
        if (m > m_tickStart) tickMark(toPixel(m, false), in, out);
    }
    if (!major) {
      // The continue below skips the same test at the end of the loop, so it is needed here too.
      if (v + m_step == v) break;
      continue;
    }

    painter->setFont(labelFont);
    painter->setPen(m_labelColor);
    const QString text = tickLabel(v, true);
    QRect box(0, 0, labelMetrics.horizontalAdvance(text) + gap, labelMetrics.height());
    if (m_labelSides & Side1) {
      if (m_horizontal)
        box.moveCenter(QPoint(p, rect.bottom() + off1 + box.height()));
      else
        box.moveBottomRight(QPoint(rect.left() - off1 - gap, p + box.height() / 2));
      // On a vertical axis this sets the numbers flush against the axis; Side2 aligns left for the
      // same effect.
      painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, text);
    }
    if (m_labelSides & Side2) {
      if (m_horizontal)
        box.moveCenter(QPoint(p, rect.top() - off2 - box.height()));
      else
        box.moveBottomLeft(QPoint(rect.right() + off2 + gap, p + box.height() / 2));
      painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    if (v + m_step == v) break;
  }

  // Drawn after grid and ticks, so the frame line lies on top where they meet it.
  painter->setPen(m_framePen);
  const int a = toPixel(m_tickStart, false);
  const int b = toPixel(m_tickEnd, false);
  if (m_frameSides & Side1) {
    if (m_horizontal)
      painter->drawLine(a, rect.bottom(), b, rect.bottom());
    else
      painter->drawLine(rect.left(), a, rect.left(), b);
  }
  if (m_frameSides & Side2) {
    if (m_horizontal)
      painter->drawLine(a, rect.top(), b, rect.top());
    else
      painter->drawLine(rect.right(), a, rect.right(), b);
  }

  const QFont titleFont = scaledFont(m_titleFont, scale);
  painter->setFont(titleFont);
  painter->setPen(m_titleColor);
  const QFontMetrics titleMetrics(titleFont, painter->device());
  const int w = titleMetrics.horizontalAdvance(plainTitle(m_title)) + gap;
  const int h = titleMetrics.height();
  // The same room the layout gets from margins, so a title lands at the outer edge, beyond the
  // labels.
  const QSize room = margins(painter, scale);
  const QPoint c = rect.center();
  QRect box(0, 0, w, h);
  if (m_horizontal) {
    if (m_titleSides & Side1) {
      box.moveBottomLeft(QPoint(c.x() - w / 2, rect.bottom() + room.width() + h / 2));
      drawRichText(painter, box.topLeft(), m_title);
    }
    if (m_titleSides & Side2) {
      box.moveTopLeft(QPoint(c.x() - w / 2, rect.top() - room.height() + h));
      drawRichText(painter, box.topLeft(), m_title);
    }
  } else {
    if (m_titleSides & Side1) {
      painter->save();
      // After the turn by -90 degrees the text runs upwards, so it begins half its width below the
      // centre; on Side2 it runs downwards from above the centre. The inner save and restore keep
      // one title's rotation from reaching the other.
      painter->translate(rect.left() - room.width() + h, c.y() + w / 2);
      painter->rotate(-90.0);
      drawRichText(painter, QPoint(0, 0), m_title);
      painter->restore();
    }
    if (m_titleSides & Side2) {
      painter->save();
      painter->translate(rect.right() + room.height() - h, c.y() - w / 2);
      painter->rotate(90.0);
      drawRichText(painter, QPoint(0, 0), m_title);
      painter->restore();
    }
  }
  painter->restore();
}
