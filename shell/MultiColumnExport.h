// The multi-column text file that holds all data sets of one plot: a header
// line with a word and the data sets' display names, then one line per point
// with the common x value and every data set's y value. Data sets on other x
// values (a fit over part of a spectrum) get a column pair of their own.
// Also the same table as CSV for spreadsheets, with units and provenance.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

struct ExportColumn {
  QString name;  // the data set's display name ("*" prefix when modified)
  QVector<double> x;
  QVector<double> y;
  QVector<double> sigma;  // the standard deviation of each y; empty: none
  // The detector energy of each point, keV (a spectrum with a calibration);
  // the CSV writes it in a column before y. Empty: none.
  QVector<double> energyKeV;
};

// Whether all columns can share one x column.
enum class SameX {
  Yes,
  NoData,    // no data set at all
  Different  // a different number of points, or an x value differs
};

// Compares every column, the first included, with the first one: the same
// number of points and exactly the same x values.
SameX checkSameXValues(const QList<ExportColumn>& columns);

// The columns in groups of the same x values, in the order of their first
// columns; members are indices into columns.
struct ExportGroup {
  QVector<double> x;
  QList<int> members;
};
QList<ExportGroup> groupBySameX(const QList<ExportColumn>& columns);

// The file's text: for each group of the same x the header word, then " "
// and each name; then line by line for every group its x value and " " and
// each column's y value, groups separated by " ". A group shorter than the
// longest writes "nan" for its x and y. Numbers print like %g with six
// significant digits; every line ends with a line feed. With all columns on
// the same x this is one x column and the y columns.
QString formatMultiColumn(const QString& headerWord, const QList<ExportColumn>& columns);

// The same table as CSV: first the comment lines, each as "# " and the line;
// then the header, for every group xHeader and a column per member named
// csvColumnName(name, yUnit), preceded by "<name> energy (keV)" for a column
// with energies and followed by its sigma column when it has one
// (csvSigmaName); then the rows, fields separated by commas, numbers in the
// shortest form that reads back to the same double, missing values empty.
// Fields holding a comma or a quote are quoted (a quote doubled).
QString formatCsv(const QString& xHeader, const QString& yUnit, const QList<ExportColumn>& columns,
                  const QStringList& comments);
// A column's header with its unit once: "<name> (<unit>)", the name as it
// stands when it ends in that unit already ("HX (at.%)" stays "HX (at.%)").
QString csvColumnName(const QString& name, const QString& unit);
// The header of a column's uncertainty: "HX sigma (at.%)" for "HX (at.%)"
// or "HX" in at.%.
QString csvSigmaName(const QString& name, const QString& unit);

// A double in the shortest text that reads back to the same value ("0.1", "1e-05", "1234567").
QString exactNumber(double v);

// A number as the exports and the data set files print it (%g, 6 digits).
QString exportNumber(double v);
