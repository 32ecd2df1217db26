#ifndef LVAXIS_H
#define LVAXIS_H

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>

class QPainter;

// One axis of a graph, horizontal (X) or vertical (Y): the range shown, the
// tick values, the value <-> pixel map (linear or logarithmic) and the painting
// of frame, ticks, grid, labels and title around the plot rectangle.
//
// Side 1 is the bottom edge (X) or the left edge (Y), side 2 the top (X) or the
// right edge (Y). Frame, title and labels each take a set of sides.
class LvAxis {
 public:
  // Pixel coordinates stay far inside the range of int and of the rasteriser.
  static constexpr double kPixelLimit = double(1 << 22);

  // Sides of the plot rectangle, as a bit set (Side1 | Side2 = BothSides).
  enum Sides : int { NoSide = 0, Side1 = 1, Side2 = 2, BothSides = 3 };
  // Where the tick marks point from the frame, as a bit set.
  enum TickDirection : int {
    NoTicks = 0,
    TicksInside = 1,
    TicksOutside = 2,
    TicksInsideAndOutside = 3
  };

  LvAxis(bool horizontal, const QString& title = QString());

  // Tick values from min, max, tickCount and logarithmic. With exact limits
  // the axis spans min .. max as they stand and the major ticks are the
  // multiples of the step inside them; otherwise the span is rounded
  // outward to whole steps.
  void computeTicks();
  bool exactLimits() const { return m_exactLimits; }
  void setExactLimits(bool exact) { m_exactLimits = exact; }
  // The first major tick (tickStart() unless the limits are exact).
  double firstTick() const { return m_firstTick; }
  static double niceNumber(double x, bool rounded);
  static double powerOfTen(int n);

  // Pixel map for the plot rectangle; false (map kept) when tickStart = tickEnd.
  bool setPixelRange(const QRect& plotRect);
  // (Inline: a repaint maps every point of every data set.)
  int toPixel(double v, bool allowLog = true) const {
    // On a logarithmic axis zero and below lie on the axis' lower end
    // (an empty channel reads as none, not as the smallest value shown).
    if (allowLog && m_logarithmic)
      v = v > 0.0 ? std::log10(v) : std::min(m_tickStart, std::log10(m_minPositive));
    const double p = v * m_scale + m_offset;
    if (std::isnan(p)) return 0;
    return int(std::trunc(std::clamp(p, -kPixelLimit, kPixelLimit)));
  }
  double fromPixel(int p, bool allowLog = true) const;

  // Room needed outside side 1 (width) and side 2 (height).
  QSize margins(QPainter* painter, double scale) const;
  void draw(QPainter* painter, double scale, const QRect& plotRect);
  // How far the first and the last major tick labels reach beyond the axis
  // start (width) and end (height), in pixels along an axis of the given
  // length in pixels.
  QSize labelOverhang(QPainter* painter, double scale, int length) const;

  void toggleLog() { m_logarithmic = !m_logarithmic; }

  // Label text of a tick value: printf %g with the given significant digits,
  // a trailing "." removed when asked.
  static QString labelText(double value, int precision, bool removeTrailingPoint = true);
  // A %g text made readable: "1.5e+04" becomes "1.5×10⁴", "1e-05" "10⁻⁵";
  // texts without an exponent are returned as they are.
  static QString readableNumber(const QString& gText);
  // Label of the major tick at v (an exponent on a logarithmic axis): 10^v on
  // a logarithmic axis with 4 digits, else v with digits() digits (all its
  // integer digits below a million), a rounding error next to zero printed
  // as 0; exponents shown as powers of ten (readableNumber).
  QString tickLabel(double v, bool removeTrailingPoint = true) const;
  // Font scaled by the graph's size factor: point size = trunc(size * scale / 20)
  // when that is positive, where size is the pixel size when the font has one,
  // else its point size; never smaller than what reads (readableFont).
  static QFont scaledFont(const QFont& font, double scale);

  // Setters that check their range (false and unchanged when out of range).
  bool setTickCount(int n);
  bool setTickDirection(TickDirection d);
  bool setFrameSides(Sides s);
  bool setTitleSides(Sides s);
  bool setLabelSides(Sides s);

  bool isHorizontal() const { return m_horizontal; }
  QString title() const { return m_title; }
  void setTitle(const QString& t) { m_title = t; }
  QFont titleFont() const { return m_titleFont; }
  void setTitleFont(const QFont& f) { m_titleFont = f; }
  QColor titleColor() const { return m_titleColor; }
  void setTitleColor(const QColor& c) { m_titleColor = c; }
  QFont labelFont() const { return m_labelFont; }
  void setLabelFont(const QFont& f) { m_labelFont = f; }
  QColor labelColor() const { return m_labelColor; }
  void setLabelColor(const QColor& c) { m_labelColor = c; }
  QPen framePen() const { return m_framePen; }
  void setFramePen(const QPen& p) { m_framePen = p; }
  QPen tickPen() const { return m_tickPen; }
  void setTickPen(const QPen& p) { m_tickPen = p; }
  QPen gridPen() const { return m_gridPen; }
  void setGridPen(const QPen& p) { m_gridPen = p; }
  bool grid() const { return m_grid; }
  void setGrid(bool g) { m_grid = g; }
  bool isLogarithmic() const { return m_logarithmic; }
  void setLogarithmic(bool l) { m_logarithmic = l; }
  double min() const { return m_min; }
  void setMin(double v) { m_min = v; }
  double max() const { return m_max; }
  void setMax(double v) { m_max = v; }
  double minPositive() const { return m_minPositive; }
  void setMinPositive(double v) { m_minPositive = v; }
  double tickStart() const { return m_tickStart; }
  double tickEnd() const { return m_tickEnd; }
  double step() const { return m_step; }
  double minorStep() const { return m_minorStep; }
  int digits() const { return m_digits; }
  int tickCount() const { return m_tickCount; }
  TickDirection tickDirection() const { return m_tickDirection; }
  Sides frameSides() const { return m_frameSides; }
  Sides titleSides() const { return m_titleSides; }
  Sides labelSides() const { return m_labelSides; }
  void setTickStart(double v) { m_tickStart = v; }
  void setTickEnd(double v) { m_tickEnd = v; }
  void setStep(double v) { m_step = v; }
  void setMinorStep(double v) { m_minorStep = v; }
  void setDigits(int d) { m_digits = d; }
  // The pixel map: pixel = trunc(value * scale + offset).
  double pixelOffset() const { return m_offset; }
  double pixelScale() const { return m_scale; }

 private:
  QString m_title;
  QFont m_titleFont;
  QColor m_titleColor;
  QFont m_labelFont;
  QColor m_labelColor;
  QPen m_framePen;
  QPen m_tickPen;
  QPen m_gridPen;
  bool m_horizontal;
  bool m_grid = true;
  bool m_logarithmic = false;
  double m_min = 0.0;
  double m_max = 1.0;
  double m_minPositive = 0.1;
  double m_tickStart = 0.0;
  double m_tickEnd = 1.0;
  double m_firstTick = 0.0;
  bool m_exactLimits = false;
  double m_step = 0.2;
  double m_minorStep = 0.1;
  int m_digits = 4;
  int m_tickCount = 5;
  double m_offset = 0.0;
  double m_scale = 0.0;
  bool m_mapFromRange = false;  // the map was last set from a real tick range
  TickDirection m_tickDirection = TicksInside;
  Sides m_frameSides = BothSides;
  Sides m_titleSides = Side1;
  Sides m_labelSides = Side1;
};

#endif
