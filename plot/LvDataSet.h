#ifndef LVDATASET_H
#define LVDATASET_H

#include <QPen>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class LvAxis;
class QPainter;

// A named series of (x, y) points with the way it is drawn: a line joining
// consecutive points (linePen; width 0 draws no line) and a symbol at each
// point (symbolKind 0..11, symbolSize, symbolPen). The points live in two
// vectors of equal length; a graph owns the data sets it shows.
class LvDataSet {
 public:
  // Bits returned by interpolateAt.
  enum InterpolationFlag {
    InterpolatedSortedCopy = 1,  // this data set was unsorted; a sorted copy was used
    OutsideRange = 2,            // some abscissa lay outside [xMin, xMax]
    NoPoints = 4,                // this data set has no points
    NoAbscissae = 8,             // n = 0
    BadParameters = 16           // n < 0, or a null array with n > 0
  };

  // Symbol kinds (drawSymbols).
  enum SymbolKind {
    NoSymbol = 0,
    HollowCircle,
    FilledCircle,
    HollowSquare,
    FilledSquare,
    HollowTriangleUp,
    FilledTriangleUp,
    HollowTriangleDown,
    FilledTriangleDown,
    Plus,
    Asterisk,
    Dot
  };

  LvDataSet(const QString& name, const QPen& linePen, int symbolKind, double symbolSize,
            const QPen& symbolPen);
  // Same name, pens and symbol; the points in order.
  LvDataSet(const LvDataSet& other);
  LvDataSet& operator=(const LvDataSet&) = delete;

  int count() const { return static_cast<int>(m_x.size()); }
  // Coordinates of point i; 0 for an index outside 0 .. count() - 1.
  double x(int i) const { return i >= 0 && i < count() ? m_x[static_cast<size_t>(i)] : 0.0; }
  double y(int i) const { return i >= 0 && i < count() ? m_y[static_cast<size_t>(i)] : 0.0; }
  // All abscissae and ordinates, count() each.
  const std::vector<double>& xValues() const { return m_x; }
  const std::vector<double>& yValues() const { return m_y; }

  QString displayName() const { return m_modified ? QStringLiteral("*") + m_name : m_name; }

  // The standard deviation of each y (count() of them), empty when the data
  // set has none. The fits weigh the points by them. Set after the points:
  // any other change of the points (assign, append, swapXY, clearPoints,
  // reading a file) drops them; sortByX keeps each point's own.
  const std::vector<double>& ySigma() const { return m_sigma; }
  bool hasYSigma() const { return !m_sigma.empty() && m_sigma.size() == m_y.size(); }
  // False and unchanged unless sigma holds count() values.
  bool setYSigma(std::vector<double> sigma);
  // False: the graph's autoscale leaves this data set out (a fit's
  // extrapolation must not rescale the plot); a copy keeps it.
  bool scalesAxes() const { return m_scalesAxes; }
  void setScalesAxes(bool on) { m_scalesAxes = on; }

  void append(double x, double y);
  // Replaces the points by (x[i], y[i]); a longer vector is cut to the length of the shorter.
  void assign(std::vector<double> x, std::vector<double> y);
  // Room for n points in all without reallocation.
  void reserve(int n);
  void clearPoints();
  // Recomputes the cached extremes; true when x is non-decreasing.
  bool updateRange();
  void sortByX();
  void swapXY();
  // y interpolated at xs[0..n-1] into out; returns InterpolationFlag bits.
  int interpolateAt(int n, const double* xs, double* out, double outside);

  // Appends points read from a column file (columns counted from 1; a column
  // below 1 makes that coordinate a running index from 0).
  bool readColumns(const QString& fileName, int xColumn, int yColumn);
  // Appends one point per number of the file, x = 0, 1, 2, ...
  bool readValues(const QString& fileName);
  // Writes "x y" lines (%g); takes the file's base name as name; clears modified.
  bool writeFile(const QString& fileName, bool roundToIntegers);

  // With a valid frame (the plot rectangle) the lines are cut at it and only
  // the symbols of points inside it are drawn, on any paint device.
  void draw(QPainter* painter, const LvAxis* xAxis, const LvAxis* yAxis, double scale,
            const QRect& frame = QRect()) const;
  // Draws this data set's symbol at the first n positions (kind 0 gives a dot).
  void drawSymbols(QPainter* painter, const QPolygon& points, int n, double scale) const;

  bool setSymbolKind(int kind);
  bool setSymbolSize(double size);
  int symbolKind() const { return m_symbolKind; }
  double symbolSize() const { return m_symbolSize; }

  // A number no other data set of this process has had, copies included: it
  // names a data set safely even after the data set has been deleted.
  quint64 serial() const { return m_serial; }
  // A copy that keeps the serial and the modified mark: the same data set as
  // it was, for undo (the graph never holds it beside the original).
  static std::unique_ptr<LvDataSet> keptState(const LvDataSet& d);

  QString name() const { return m_name; }
  void setName(const QString& name) { m_name = name; }
  // How the points were made, in words ("poly 5 fit of OX over 120 points");
  // empty when nobody said. Fits, copies, arithmetic and reading a file
  // write it; copies keep it after their own words.
  QString origin() const { return m_origin; }
  void setOrigin(const QString& origin) { m_origin = origin; }
  // Appends one step ("; then ...") to the origin.
  void addOriginStep(const QString& step);
  QPen linePen() const { return m_linePen; }
  void setLinePen(const QPen& pen) { m_linePen = pen; }
  QPen symbolPen() const { return m_symbolPen; }
  void setSymbolPen(const QPen& pen) { m_symbolPen = pen; }
  bool isModified() const { return m_modified; }
  void setModified(bool modified) { m_modified = modified; }
  // The data set whose legend entry this one shares (by its serial; 0: an
  // entry of its own), see LvLegendEntries.h. Kept by keptState, not by copies.
  quint64 legendSharedWith() const { return m_legendSharedWith; }
  void setLegendSharedWith(quint64 serial) { m_legendSharedWith = serial; }
  // Where the legend shows this data set (its entry, or its line in an
  // entry it shares), null when it does not.
  QRect legendRect() const { return m_legendRect; }
  void setLegendRect(const QRect& r) { m_legendRect = r; }

  double xMin() const { return m_xMin; }
  double xMax() const { return m_xMax; }
  double yMin() const { return m_yMin; }
  double yMax() const { return m_yMax; }
  double xMinPositive() const { return m_xMinPositive; }
  double yMinPositive() const { return m_yMinPositive; }
  void setXMin(double v) { m_xMin = v; }
  void setXMax(double v) { m_xMax = v; }
  void setYMin(double v) { m_yMin = v; }
  void setYMax(double v) { m_yMax = v; }
  void setXMinPositive(double v) { m_xMinPositive = v; }
  void setYMinPositive(double v) { m_yMinPositive = v; }

 private:
  static quint64 nextSerial();

  quint64 m_serial = nextSerial();
  QString m_name;
  QString m_origin;
  QPen m_linePen;
  QPen m_symbolPen;
  std::vector<double> m_x;
  std::vector<double> m_y;
  std::vector<double> m_sigma;
  bool m_scalesAxes = true;
  QRect m_legendRect;
  quint64 m_legendSharedWith = 0;
  bool m_modified = false;
  double m_xMin = 0.1, m_xMax = 10.0, m_yMin = 0.1, m_yMax = 10.0;
  double m_xMinPositive = 0.1, m_yMinPositive = 0.1;
  int m_symbolKind = 0;
  double m_symbolSize = 0.0;
};

#endif
