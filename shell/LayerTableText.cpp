/*
 * Turns a run's layer rows, or a budget's contributions, into text cells under matching headers.
 * layerTableText writes the header and the rows in two separate passes, so a column added, moved
 * or made conditional in one needs the same change in the other. A budget that is present and ok
 * adds total sigma columns: one for the thickness and two per element.
 */
#include "LayerTableText.h"

#include <QLatin1Char>

namespace {

// Counts significant digits, not decimals: with 4, 12346 becomes 1.235e+04.
QString num(double v, int digits) { return QString::number(v, 'g', digits); }

}  // namespace

QString LayerTableText::tabSeparated() const {
  QString out = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const QStringList& r : rows) out += r.join(QLatin1Char('\t')) + QLatin1Char('\n');
  return out;
}

LayerTableText layerTableText(const erd::layers::FinishedRun& run,
                              const std::vector<erd::layers::LayerRow>& rows,
                              const erd::layers::Budget* budget, int digits) {
  const QString unit =
      run.profiles.perMass ? QStringLiteral("ug/cm2") : QStringLiteral("E16 at/cm2");
  // With two elements the table has 8 + 2 x 6 = 20 columns, and 9 + 2 x 8 = 25 with totals. The
  // density column moves from index 6 to 7, so it has to be found by its header text.
  const bool totals = budget && budget->ok();
  LayerTableText t;
  t.header << QStringLiteral("layer") << QStringLiteral("top [%1]").arg(unit)
           << QStringLiteral("bottom [%1]").arg(unit) << QStringLiteral("thickness [%1]").arg(unit);
  if (totals) t.header << QStringLiteral("thickness total sigma [%1]").arg(unit);
  t.header << QStringLiteral("thickness [1e15 at/cm2]") << QStringLiteral("thickness [ug/cm2]")
           << QStringLiteral("density [g/cm3]") << QStringLiteral("thickness [nm]");
  for (const erd::layers::ElementProfile& e : run.profiles.elements) {
    const QString s = QString::fromStdString(e.symbol).trimmed();
    t.header << s + QStringLiteral(" areal [at/cm2]")
             << s + QStringLiteral(" areal sigma [at/cm2]");
    if (totals) t.header << s + QStringLiteral(" areal total sigma [at/cm2]");
    t.header << s + QStringLiteral(" concentration [fraction of monitor]")
             << s + QStringLiteral(" concentration sigma [fraction of monitor]")
             << s + QStringLiteral(" [at.%]") << s + QStringLiteral(" sigma [at.%]");
    if (totals) t.header << s + QStringLiteral(" total sigma [at.%]");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const erd::layers::LayerRow& r = rows[i];
    // A row the budget does not reach gets empty total cells, so that the cells after them stay
    // under their headers.
    const bool haveTotals = totals && i < budget->thicknessTotal.size();
    QStringList c;
    c << QString::number(i + 1) << num(r.layer.top, digits) << num(r.layer.bottom, digits)
      << num(r.thickness, digits);
    if (totals) c << (haveTotals ? num(budget->thicknessTotal[i], digits) : QString());
    // Without a density there is no thickness in nm to state, so both cells stay empty; the window
    // reads an empty density back as 0.
    c << num(r.atoms, digits) << num(r.mass, digits)
      << (r.layer.density > 0 ? num(r.layer.density, digits) : QString())
      << (r.layer.density > 0 ? num(r.nanometres, digits) : QString());
    for (std::size_t e = 0; e < r.elements.size(); ++e) {
      const erd::layers::ElementInLayer& x = r.elements[e];
      c << num(x.areal.value, digits) << num(x.areal.sigma, digits);
      if (totals) c << (haveTotals ? num(budget->arealTotal[i][e], digits) : QString());
      c << num(x.relative.value, digits) << num(x.relative.sigma, digits)
        << num(x.atPercent.value, digits) << num(x.atPercent.sigma, digits);
      if (totals) c << (haveTotals ? num(budget->atPercentTotal[i][e], digits) : QString());
    }
    t.rows.push_back(c);
  }
  return t;
}

LayerTableText budgetTableText(const erd::layers::FinishedRun& run,
                               const erd::layers::Budget& budget) {
  LayerTableText t;
  // Lines and cells are split without regard to quotes, so a cell must hold no comma.
  const QStringList lines = QString::fromStdString(erd::layers::budgetCsv(run, budget))
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (const QString& l : lines) {
    if (l.startsWith(QLatin1Char('#'))) continue;
    const QStringList cells = l.split(QLatin1Char(','));
    // The first line that is no comment gives the column names.
    if (t.header.isEmpty())
      t.header = cells;
    else
      t.rows.push_back(cells);
  }
  return t;
}
