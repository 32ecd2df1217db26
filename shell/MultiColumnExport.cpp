/*
 * Turns a plot's data sets into the text of a space-separated table or a CSV table; the text is
 * returned and no file is written here. Both formatters first collect the columns with
 * groupBySameX, then walk the groups and their members twice, once for the header and once per
 * row. The two walks must keep the same order and the same optional columns, or values end up
 * under the wrong heading. Nothing is kept between calls.
 */
#include "MultiColumnExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

SameX checkSameXValues(const QList<ExportColumn>& columns) {
  if (columns.isEmpty()) return SameX::NoData;
  const QVector<double>& first = columns.first().x;
  // Starting with the first column itself catches a y of another length there, and a NaN in its x,
  // which is unequal even to itself. Columns without any points give Yes.
  for (const ExportColumn& c : columns) {
    if (c.x.size() != first.size() || c.y.size() != c.x.size()) return SameX::Different;
    for (int i = 0; i < first.size(); ++i)
      if (c.x.at(i) != first.at(i)) return SameX::Different;
  }
  return SameX::Yes;
}

// Distinct values can print alike: 1234567 and 1234568 both become 1.23457e+06.
QString exportNumber(double v) { return QString::asprintf("%g", v); }

QList<ExportGroup> groupBySameX(const QList<ExportColumn>& columns) {
  QList<ExportGroup> groups;
  for (int i = 0; i < columns.size(); ++i) {
    const ExportColumn& c = columns.at(i);
    bool placed = false;
    for (ExportGroup& g : groups) {
      // A column whose y and x differ in length never joins an existing group but founds its own,
      // so the formatters check y's length too. Columns on x values A, B, A give the members {0,
      // 2} and {1}, so the output order can differ from the input order.
      if (g.x == c.x && c.y.size() == c.x.size()) {
        g.members.append(i);
        placed = true;
        break;
      }
    }
    if (!placed) groups.append(ExportGroup{c.x, {i}});
  }
  return groups;
}

namespace {

int longestGroup(const QList<ExportGroup>& groups) {
  int n = 0;
  for (const ExportGroup& g : groups) n = std::max(n, int(g.x.size()));
  return n;
}

// A data set's name as one header word, so that the header has exactly one
// word per column ("OX poly 5" -> "OX_poly_5").
QString headerName(const QString& name) {
  // Tabs, line breaks and runs of blanks become single blanks first, so none of them can split the
  // word.
  QString word = name.simplified();
  word.replace(QLatin1Char(' '), QLatin1Char('_'));
  return word;
}

// For example, 5" wafer becomes "5"" wafer".
QString csvField(const QString& text) {
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))) return text;
  QString quoted = text;
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

QString formatMultiColumn(const QString& headerWord, const QList<ExportColumn>& columns) {
  const QList<ExportGroup> groups = groupBySameX(columns);
  QString out;
  for (int k = 0; k < groups.size(); ++k) {
    if (k > 0) out += QLatin1Char(' ');
    out += headerWord;
    for (int m : groups.at(k).members) out += QLatin1Char(' ') + headerName(columns.at(m).name);
  }
  if (groups.isEmpty()) out += headerWord;
  out += QLatin1Char('\n');
  const int n = longestGroup(groups);
  for (int j = 0; j < n; ++j) {
    for (int k = 0; k < groups.size(); ++k) {
      const ExportGroup& g = groups.at(k);
      if (k > 0) out += QLatin1Char(' ');
      // With groups of 3 and 2 points, the third line still has all its fields, the second group's
      // being nan.
      const bool has = j < g.x.size();
      out += has ? exportNumber(g.x.at(j)) : QStringLiteral("nan");
      for (int m : g.members) {
        out += QLatin1Char(' ');
        const QVector<double>& y = columns.at(m).y;
        out += has && j < y.size() ? exportNumber(y.at(j)) : QStringLiteral("nan");
      }
    }
    out += QLatin1Char('\n');
  }
  return out;
}

QString exactNumber(double v) {
  char buf[64];
  // to_chars ignores the locale, so the decimal sign is a point and cannot clash with the comma
  // separator. It writes no terminating zero, hence the length taken from r.ptr.
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, int(r.ptr - buf));
}

namespace {

// The name without a trailing " (<unit>)".
QString withoutUnit(const QString& name, const QString& unit) {
  const QString suffix = QStringLiteral(" (%1)").arg(unit);
  return !unit.isEmpty() && name.endsWith(suffix) ? name.left(name.size() - suffix.size()) : name;
}

// Header and rows both ask this, so a sigma of the wrong length drops the whole column from both.
bool hasSigma(const ExportColumn& c) { return !c.sigma.isEmpty() && c.sigma.size() == c.y.size(); }

}  // namespace

QString csvColumnName(const QString& name, const QString& unit) {
  return QStringLiteral("%1 (%2)").arg(withoutUnit(name, unit), unit);
}

QString csvSigmaName(const QString& name, const QString& unit) {
  return QStringLiteral("%1 sigma (%2)").arg(withoutUnit(name, unit), unit);
}

QString formatCsv(const QString& xHeader, const QString& yUnit, const QList<ExportColumn>& columns,
                  const QStringList& comments) {
  QString out;
  for (const QString& c : comments) out += QStringLiteral("# ") + c + QLatin1Char('\n');
  const QList<ExportGroup> groups = groupBySameX(columns);
  QStringList header;
  for (const ExportGroup& g : groups) {
    header << csvField(xHeader);
    for (int m : g.members) {
      if (!columns.at(m).energyKeV.isEmpty())
        header << csvField(QStringLiteral("%1 energy (keV)").arg(columns.at(m).name));
      header << csvField(csvColumnName(columns.at(m).name, yUnit));
      if (hasSigma(columns.at(m))) header << csvField(csvSigmaName(columns.at(m).name, yUnit));
    }
  }
  out += header.join(QLatin1Char(',')) + QLatin1Char('\n');
  const int n = longestGroup(groups);
  for (int j = 0; j < n; ++j) {
    QStringList row;
    for (const ExportGroup& g : groups) {
      const bool has = j < g.x.size();
      row << (has ? exactNumber(g.x.at(j)) : QString());
      for (int m : g.members) {
        const ExportColumn& c = columns.at(m);
        // The test is on the whole column, as in the header; a missing or non-finite energy leaves
        // an empty field and the later ones stay in place.
        if (!c.energyKeV.isEmpty())
          row << (has && j < c.energyKeV.size() && std::isfinite(c.energyKeV.at(j))
                      ? exactNumber(c.energyKeV.at(j))
                      : QString());
        row << (has && j < c.y.size() ? exactNumber(c.y.at(j)) : QString());
        if (hasSigma(c))
          row << (has && j < c.sigma.size() ? exactNumber(c.sigma.at(j)) : QString());
      }
    }
    out += row.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  return out;
}
