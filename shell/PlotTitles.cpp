/*
 * Supplies the default axis titles and tells them from titles a user chose, by comparing text
 * alone. applyDefaultTitles() replaces a title only if isDefaultTitle() knows it. Each title
 * handed out here must therefore be known there, or it would stay on the axis when the depth unit
 * changes.
 */
#include "PlotTitles.h"

#include "LvAxis.h"
#include "LvGraph.h"

QString spectrumEnergyTitle() { return QStringLiteral("Energy (channel)"); }
QString spectrumCountsTitle() { return QStringLiteral("Counts"); }
QString profileDepthTitle(bool atomUnits) {
  return atomUnits ? QStringLiteral("Depth (E16 at/cm2)") : QStringLiteral("Depth (ug/cm2)");
}
QString profileConcentrationTitle(bool atomicPercent) {
  return atomicPercent ? QStringLiteral("Concentration (at.%)")
                       : QStringLiteral("Concentration (at. fraction)");
}

// A user's own title that happens to equal one of these texts counts as a default and can be
// replaced.
bool isDefaultTitle(const QString& title) {
  // The depth titles of the profile plot's views too (ProfileResults).
  static const char* const depths[] = {"Depth (E16 at/cm2)", "Depth (ug/cm2)",
                                       "Depth (1E15 at/cm2)", "Depth (nm)"};
  for (const char* d : depths)
    if (title == QLatin1String(d)) return true;
  return title.isEmpty() || title == QLatin1String("X") || title == QLatin1String("Y") ||
         title == spectrumEnergyTitle() || title == QLatin1String("Energy (keV)") ||
         title == spectrumCountsTitle() || title == profileConcentrationTitle(false) ||
         title == profileConcentrationTitle(true);
}

namespace {

// A null axis is skipped, and setTitle() is called only when the text really changes.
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
