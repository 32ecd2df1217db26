#ifndef LVCOLORSCALE_H
#define LVCOLORSCALE_H

#include <QColor>

#include <vector>

// The colours of an image's cells: a logarithmic scale from 1 to the largest
// value, through a sequence from dark blue to yellow. Zero (or below) is no
// colour at all, so the graph's background shows through an empty cell; a
// value between 0 and 1 takes the lowest colour.
class LvColorScale {
 public:
  LvColorScale() = default;
  explicit LvColorScale(double maximum) : m_max(maximum) {}

  double maximum() const { return m_max; }
  // Position of a value along the scale, 0 (at 1 and below) to 1 (at the
  // maximum and above); -1 for a value that is not above 0.
  double position(double value) const;
  // The colour at a position 0 ... 1 (clamped).
  static QRgb colorAt(double position);
  // The colour of a value; fully transparent for one not above 0.
  QRgb color(double value) const;
  // The labelled values of a colour bar: the powers of ten from 1 up to the maximum.
  std::vector<double> decades() const;

 private:
  double m_max = 1.0;
};

#endif
