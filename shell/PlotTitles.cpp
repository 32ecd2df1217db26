#include "PlotTitles.h"

#include "DeckScan.h"
#include "LvAxis.h"
#include "LvGraph.h"

QString spectrumEnergyTitle() { return QStringLiteral("Energy (channel)"); }
QString spectrumCountsTitle() { return QStringLiteral("Counts"); }
QString profileDepthTitle(bool atomUnits) { return QStringLiteral("Depth (%1)").arg(depthUnitTitle(atomUnits)); }
QString profileConcentrationTitle() { return QStringLiteral("Concentration (at. fraction)"); }

bool isDefaultTitle(const QString& title) {
  return title.isEmpty() || title == QLatin1String("X") || title == QLatin1String("Y") ||
         title == spectrumEnergyTitle() || title == spectrumCountsTitle() || title == profileDepthTitle(false) ||
         title == profileDepthTitle(true) || title == profileConcentrationTitle();
}

namespace {

void setIfDefault(LvAxis* axis, const QString& title) {
  if (axis && isDefaultTitle(axis->title()) && axis->title() != title) axis->setTitle(title);
}

}  // namespace

void applyDefaultTitles(LvGraph* spectra, LvGraph* profiles, bool atomUnits) {
  if (spectra) {
    setIfDefault(spectra->xAxis(), spectrumEnergyTitle());
    setIfDefault(spectra->yAxis(), spectrumCountsTitle());
    spectra->redraw();
  }
  if (profiles) {
    setIfDefault(profiles->xAxis(), profileDepthTitle(atomUnits));
    setIfDefault(profiles->yAxis(), profileConcentrationTitle());
    profiles->redraw();
  }
}
