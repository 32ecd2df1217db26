#include "ProfileResults.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cmath>

#include "resultsrows.h"

namespace {

bool number(const QString& cell, double& v) {
  bool ok = false;
  v = cell.trimmed().toDouble(&ok);
  return ok && std::isfinite(v);
}

QString unitKey(DepthUnit u) {
  switch (u) {
    case DepthUnit::E15AtCm2:
      return QStringLiteral("1e15");
    case DepthUnit::UgCm2:
      return QStringLiteral("ug");
    case DepthUnit::Nm:
      return QStringLiteral("nm");
    case DepthUnit::Deck:
      break;
  }
  return QStringLiteral("deck");
}

}  // namespace

bool readResultsTable(const QString& path, ResultsTable& out) {
  out = ResultsTable{};
  const erd::ResultsTableRows t = erd::readResultsTableRows(QFile::encodeName(path).toStdString());
  if (t.status != erd::ResultsTableRows::Status::Read || !t.haveHeader) return false;
  out.depthUnit = QString::fromStdString(erd::resultsDepthUnit(t.header));
  // Row i is depth channel i + 1: a row whose cells do not read keeps its
  // place, without depths and without a band.
  out.rows.reserve(t.lines.size());
  for (const std::string& line : t.lines) {
    const erd::ResultsRowCells c = erd::resultsRowCells(line);
    ResultsTableRow r;
    r.depth = c.depth;
    r.conc = c.conc;
    r.counts = c.counts;
    r.haveAt = !std::isnan(c.atcm2);
    r.haveUg = !std::isnan(c.ugcm2);
    r.atcm2 = r.haveAt ? c.atcm2 : 0;
    r.ugcm2 = r.haveUg ? c.ugcm2 : 0;
    r.sigma = std::isnan(c.sigma) ? 0 : c.sigma;
    out.rows.push_back(r);
  }
  return true;
}

ProfileView readProfileView(const QString& path) {
  ProfileView v;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return v;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList item = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (item.size() != 2) continue;
    const QString& key = item.at(0);
    const QString& value = item.at(1);
    if (key == QLatin1String("depth")) {
      for (DepthUnit u : {DepthUnit::Deck, DepthUnit::E15AtCm2, DepthUnit::UgCm2, DepthUnit::Nm})
        if (value == unitKey(u)) v.unit = u;
    } else if (key == QLatin1String("at-percent")) {
      v.atomicPercent = value == QLatin1String("1");
    } else if (key == QLatin1String("uncertainty")) {
      v.uncertainty = value == QLatin1String("1");
    } else if (key == QLatin1String("density")) {
      double d = 0;
      if (number(value, d) && d > 0) v.density = d;
    }
  }
  return v;
}

bool writeProfileView(const QString& path, const ProfileView& view) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
  QTextStream out(&f);
  out << "depth " << unitKey(view.unit) << "\n"
      << "at-percent " << (view.atomicPercent ? 1 : 0) << "\n"
      << "uncertainty " << (view.uncertainty ? 1 : 0) << "\n"
      << "density " << QString::number(view.density, 'g', 6) << "\n";
  out.flush();
  return f.error() == QFileDevice::NoError;
}

QString curveName(const QString& label, const ProfileView& view) {
  return view.atomicPercent ? label + QStringLiteral(" (at.%)") : label;
}

ProfileCurves profileCurves(const std::vector<ElementResults>& elements, const ProfileView& view) {
  ProfileCurves out;
  if (elements.empty()) return out;

  // The depth of every record in the unit of the view, shared by all.
  std::size_t n = 0;
  for (const ElementResults& e : elements) n = std::max(n, e.depth.size());
  std::vector<double> x(n, 0.0);
  const ElementResults* deepest = nullptr;
  for (const ElementResults& e : elements)
    if (e.haveTable && (!deepest || e.table.rows.size() > deepest->table.rows.size())) deepest = &e;
  QString deckUnit = deepest ? deepest->table.depthUnit : QString();
  if (view.unit == DepthUnit::Deck) {
    for (const ElementResults& e : elements)
      if (e.depth.size() == n) {
        x = e.depth;
        break;
      }
    out.xTitle = deckUnit.isEmpty() ? QString() : QStringLiteral("Depth (%1)").arg(deckUnit);
  } else {
    if (view.unit == DepthUnit::Nm && !(view.density > 0)) {
      out.error = QStringLiteral("A depth in nm needs the density of the sample.");
      return out;
    }
    const bool atoms = view.unit == DepthUnit::E15AtCm2;
    std::vector<double> known;
    if (deepest) {
      for (const ResultsTableRow& r : deepest->table.rows) {
        if (atoms ? !r.haveAt : !r.haveUg) break;
        known.push_back(atoms ? r.atcm2 / 1e15 : r.ugcm2);
      }
    }
    if (known.size() < 7) {
      out.error = QStringLiteral(
          "The depth in this unit comes from the results tables of a run (Tarvex with --csv), "
          "which are not there.");
      return out;
    }
    const double last = known.back() - known[known.size() - 2];
    for (std::size_t k = 0; k < n; ++k)
      x[k] = k < known.size() ? known[k]
                              : known.back() + last * static_cast<double>(k + 1 - known.size());
    if (view.unit == DepthUnit::Nm)
      for (double& v : x) v = v * 10 / view.density;  // 1 ug/cm2 at 1 g/cm3 is 10 nm
    out.xTitle = atoms                        ? QStringLiteral("Depth (1E15 at/cm2)")
                 : view.unit == DepthUnit::Nm ? QStringLiteral("Depth (nm)")
                                              : QStringLiteral("Depth (ug/cm2)");
  }

  // Concentrations and uncertainties, record by record.
  std::vector<std::vector<double>> y(elements.size()), s(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ElementResults& e = elements[i];
    y[i].assign(n, 0.0);
    s[i].assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      if (k < e.value.size()) y[i][k] = e.value[k] / 10000.0;
      if (e.haveTable && k < e.table.rows.size()) s[i][k] = e.table.rows[k].sigma;
    }
  }
  if (view.atomicPercent) {
    for (std::size_t k = 0; k < n; ++k) {
      double sum = 0;
      for (std::size_t i = 0; i < elements.size(); ++i) sum += y[i][k];
      const double f = sum > 0 ? 100 / sum : 0;
      for (std::size_t i = 0; i < elements.size(); ++i) {
        y[i][k] *= f;
        s[i][k] *= f;
      }
    }
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    ProfileCurve c;
    c.name = curveName(elements[i].label, view);
    c.x = x;
    c.y = y[i];
    c.sigma = s[i];
    c.lower.resize(n);
    c.upper.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      c.lower[k] = y[i][k] - s[i][k];
      c.upper[k] = y[i][k] + s[i][k];
    }
    out.curves.push_back(std::move(c));
  }
  return out;
}
