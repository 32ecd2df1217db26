#include "MultiColumnExport.h"

SameX checkSameXValues(const QList<ExportColumn>& columns) {
  if (columns.isEmpty()) return SameX::NoData;
  const QVector<double>& first = columns.first().x;
  for (const ExportColumn& c : columns) {
    if (c.x.size() != first.size() || c.y.size() != c.x.size()) return SameX::Different;
    for (int i = 0; i < first.size(); ++i)
      if (c.x.at(i) != first.at(i)) return SameX::Different;
  }
  return SameX::Yes;
}

QString exportNumber(double v) {
  return QString::asprintf("%g", v);
}

QString formatMultiColumn(const QString& headerWord, const QList<ExportColumn>& columns) {
  QString out = headerWord;
  for (const ExportColumn& c : columns) out += QLatin1Char(' ') + c.name;
  out += QLatin1Char('\n');
  if (columns.isEmpty()) return out;
  const int n = columns.first().x.size();
  for (int j = 0; j < n; ++j) {
    out += exportNumber(columns.first().x.at(j));
    for (const ExportColumn& c : columns) {
      out += QLatin1Char(' ');
      out += j < c.y.size() ? exportNumber(c.y.at(j)) : QString();
    }
    out += QLatin1Char('\n');
  }
  return out;
}
