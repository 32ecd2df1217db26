// The multi-column text file that holds all data sets of one plot: a header
// line with a word and the data sets' display names, then one line per point
// with the common x value and every data set's y value.
#pragma once

#include <QList>
#include <QString>
#include <QVector>

struct ExportColumn {
  QString name;        // the data set's display name ("*" prefix when modified)
  QVector<double> x;
  QVector<double> y;
};

// Whether all columns can share one x column.
enum class SameX {
  Yes,
  NoData,      // no data set at all
  Different    // a different number of points, or an x value differs
};

// Compares every column, the first included, with the first one: the same
// number of points and exactly the same x values.
SameX checkSameXValues(const QList<ExportColumn>& columns);

// The file's text for columns that passed checkSameXValues: the header word,
// then " " and each name; then for every point of the first column its x
// value and " " and each column's y value. Numbers print like %g with six
// significant digits; every line ends with a line feed.
QString formatMultiColumn(const QString& headerWord, const QList<ExportColumn>& columns);

// A number as the exports and the data set files print it (%g, 6 digits).
QString exportNumber(double v);
