/*
 * Turns the results of a run's elements into the curves of the profile plot, in the depth unit and
 * concentration scale of a ProfileView, and keeps that view in a small text file. profileCurves()
 * takes one depth scale for all elements from profileDepths(), scales values and uncertainties
 * record by record, and adds the band. Profile points and table rows are matched by index alone,
 * so both must keep their places. convertDeckDepths() carries other depths over the same scale.
 */
#include "ProfileResults.h"

#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "resultsrows.h"

namespace {

bool number(const QString& cell, double& v) {
  bool ok = false;
  v = cell.trimmed().toDouble(&ok);
  return ok && std::isfinite(v);
}

// The same words are written and read back: changing one makes view files already saved lose their
// unit.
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

// out is emptied first, so a failed read never leaves rows of an earlier table behind.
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
    // A missing cell arrives as NaN. The flags keep a missing depth apart from a depth of 0, and a
    // missing sigma becomes 0, a band of no width. The cells copied above stay as they are, so
    // code using them must expect NaN.
    r.haveAt = !std::isnan(c.atcm2);
    r.haveUg = !std::isnan(c.ugcm2);
    r.atcm2 = r.haveAt ? c.atcm2 : 0;
    r.ugcm2 = r.haveUg ? c.ugcm2 : 0;
    r.sigma = std::isnan(c.sigma) ? 0 : c.sigma;
    out.rows.push_back(r);
  }
  return true;
}

// An absent file or key leaves the field's default, as do an unknown depth unit and a density that
// is not positive. The three switches differ: any value but the expected word turns them off. If a
// key is repeated, the last usable line wins.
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
    } else if (key == QLatin1String("spectra")) {
      v.spectraInEnergy = value == QLatin1String("keV");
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
      << "density " << QString::number(view.density, 'g', 6) << "\n"
      << "spectra " << (view.spectraInEnergy ? "keV" : "channel") << "\n";
  // The text may still sit in the stream's buffer, so a write error would not show in error()
  // before this flush.
  out.flush();
  return f.error() == QFileDevice::NoError;
}

// A record counts as shown if its depth is not negative and, once any element has a table, the
// counts summed over the elements reach kAtomicPercentMinCounts. Without tables there are no
// counts to judge by, and the depth alone decides.
std::vector<bool> atomicPercentShown(const std::vector<ElementResults>& elements,
                                     std::size_t records) {
  std::vector<bool> shown(records, false);
  bool anyTable = false;
  for (const ElementResults& e : elements) anyTable = anyTable || e.haveTable;
  for (std::size_t k = 0; k < records; ++k) {
    // The depth of the record's top in the deck's unit, from the profile file
    // or the table of an element that has the record.
    double depth = std::nan("");
    double counts = 0;
    for (const ElementResults& e : elements) {
      if (std::isnan(depth) && k < e.depth.size()) depth = e.depth[k];
      if (e.haveTable && k < e.table.rows.size()) {
        const ResultsTableRow& r = e.table.rows[k];
        if (std::isnan(depth)) depth = r.depth;
        if (std::isfinite(r.counts)) counts += r.counts;
      }
    }
    // A record for which no depth was found still has NaN here; the comparison is then false and
    // the record stays hidden.
    shown[k] = depth >= 0 && (!anyTable || counts >= kAtomicPercentMinCounts);
  }
  return shown;
}

QString curveName(const QString& label, const ProfileView& view) {
  return view.atomicPercent ? label + QStringLiteral(" (at.%)") : label;
}

// shown begins as a copy of the deck's depths and keeps them if error is set, so callers must look
// at error before using it.
ProfileDepths profileDepths(const std::vector<ElementResults>& elements, const ProfileView& view) {
  ProfileDepths out;
  if (elements.empty()) return out;
  std::size_t n = 0;
  for (const ElementResults& e : elements) n = std::max(n, e.depth.size());
  out.deck.assign(n, 0.0);
  for (const ElementResults& e : elements)
    if (e.depth.size() == n) {
      out.deck = e.depth;
      break;
    }
  out.shown = out.deck;
  // One table, the longest, supplies both the deck's unit and the converted depths for all
  // elements.
  const ElementResults* deepest = nullptr;
  for (const ElementResults& e : elements)
    if (e.haveTable && (!deepest || e.table.rows.size() > deepest->table.rows.size())) deepest = &e;
  out.deckUnit = deepest ? deepest->table.depthUnit : QString();
  if (view.unit == DepthUnit::Deck) {
    out.xTitle =
        out.deckUnit.isEmpty() ? QString() : QStringLiteral("Depth (%1)").arg(out.deckUnit);
    return out;
  }
  if (view.unit == DepthUnit::Nm && !(view.density > 0)) {
    out.error = QStringLiteral("A depth in nm needs the density of the sample.");
    return out;
  }
  const bool atoms = view.unit == DepthUnit::E15AtCm2;
  std::vector<double> known;
  if (deepest) {
    for (const ResultsTableRow& r : deepest->table.rows) {
      // Stops at the first gap instead of skipping it: known[k] must belong to record k, and a
      // skipped row would shift every later depth by one record.
      if (atoms ? !r.haveAt : !r.haveUg) break;
      known.push_back(atoms ? r.atcm2 / 1e15 : r.ugcm2);
    }
  }
  // This minimum also guarantees the two last entries from which the step below is taken.
  if (known.size() < 7) {
    out.error = QStringLiteral(
        "The depth in this unit comes from the results tables of a run (Tarvex with --csv), "
        "which are not there.");
    return out;
  }
  // Records beyond the table continue with its last step. If 10 known depths end in 40, 50, record
  // 10 gets 60 and record 11 gets 70.
  const double last = known.back() - known[known.size() - 2];
  for (std::size_t k = 0; k < n; ++k)
    out.shown[k] = k < known.size()
                       ? known[k]
                       : known.back() + last * static_cast<double>(k + 1 - known.size());
  // The depths are in ug/cm2 at this point, as atoms is false for Nm; 100 ug/cm2 at a density of 2
  // become 500 nm.
  if (view.unit == DepthUnit::Nm)
    for (double& v : out.shown) v = v * 10 / view.density;  // 1 ug/cm2 at 1 g/cm3 is 10 nm
  out.xTitle = atoms                        ? QStringLiteral("Depth (1E15 at/cm2)")
               : view.unit == DepthUnit::Nm ? QStringLiteral("Depth (nm)")
                                            : QStringLiteral("Depth (ug/cm2)");
  return out;
}

// All checks come before the loop that writes, so depths is untouched when this returns false.
bool convertDeckDepths(const ProfileDepths& scale, std::vector<double>& depths) {
  if (!scale.error.isEmpty() || scale.deck.size() < 2 || scale.deck.size() != scale.shown.size())
    return false;
  const std::vector<double>& d = scale.deck;
  for (std::size_t k = 1; k < d.size(); ++k)
    if (!(d[k] > d[k - 1])) return false;  // no scale to read a depth on
  for (double& v : depths) {
    if (!std::isfinite(v)) continue;
    // The segment of the run's records that holds v; beyond either end, the
    // end segment continued.
    const auto hi = std::upper_bound(d.begin() + 1, d.end() - 1, v);
    // The search leaves out the first and last depth, so k runs from 1 to the last index and both
    // d[k - 1] and d[k] exist.
    const std::size_t k = static_cast<std::size_t>(hi - d.begin());
    // With deck depths 0, 10, 20 shown as 0, 50, 150, v = 15 gives k = 2, t = 0.5 and 100; v = 25
    // lies beyond the end, gives t = 1.5 and 200.
    const double t = (v - d[k - 1]) / (d[k] - d[k - 1]);
    v = scale.shown[k - 1] + t * (scale.shown[k] - scale.shown[k - 1]);
  }
  return true;
}

ProfileCurves profileCurves(const std::vector<ElementResults>& elements, const ProfileView& view) {
  ProfileCurves out;
  if (elements.empty()) return out;

  // The depth of every record in the unit of the view, shared by all.
  ProfileDepths depths = profileDepths(elements, view);
  out.xTitle = depths.xTitle;
  if (!depths.error.isEmpty()) {
    out.xTitle.clear();
    out.error = depths.error;
    return out;
  }
  const std::vector<double>& x = depths.shown;
  const std::size_t n = x.size();

  // Concentrations and uncertainties, record by record.
  std::vector<std::vector<double>> y(elements.size()), s(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ElementResults& e = elements[i];
    // Zeros stand in for records an element lacks, so all curves have n points and a short profile
    // adds nothing to the sum below.
    y[i].assign(n, 0.0);
    s[i].assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      if (k < e.value.size()) y[i][k] = e.value[k] / 10000.0;
      if (e.haveTable && k < e.table.rows.size()) s[i][k] = e.table.rows[k].sigma;
    }
  }
  if (view.atomicPercent) {
    const std::vector<bool> shown = atomicPercentShown(elements, n);
    for (std::size_t k = 0; k < n; ++k) {
      double sum = 0;
      for (std::size_t i = 0; i < elements.size(); ++i) sum += y[i][k];
      // Values 0.3 and 0.1 sum to 0.4, so f is 250 and they become 75 and 25. A hidden record, or
      // one without a positive sum, gets NaN for every element, in value and uncertainty alike.
      const double f = shown[k] && sum > 0 ? 100 / sum : std::nan("");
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
      // An atomic percentage lies between 0 and 100, and so does its band.
      if (view.atomicPercent) {
        // The computed bound must stay the first argument: std::max and std::min then return a NaN
        // unchanged. Swapped, they would give hidden records a band from 0 to 100.
        c.lower[k] = std::max(c.lower[k], 0.0);
        c.upper[k] = std::min(c.upper[k], 100.0);
      }
    }
    out.curves.push_back(std::move(c));
  }
  return out;
}
