// The spectrum plot over channels or over energy (View > Energy (keV)): each
// run spectrum, and the simulated spectrum drawn in its legend entry, put on
// the detector energies of its element's calibration, and back.
#include <QAction>
#include <QFile>
#include <cmath>

#include "DeckScan.h"
#include "FileLookup.h"
#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "PlotTitles.h"
#include "Prompt.h"
#include "RunSession.h"
#include "SpectrumEnergy.h"
#include "SurfaceEnergies.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

SurfaceEnergies surfaceEnergies() {
  QFile f(resolveFileCase(QStringLiteral("SURFENER.ERD")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return parseSurfaceEnergies(QString::fromLatin1(f.readAll()));
}

}  // namespace

void OmbrelWindow::trackRunSpectra(const QList<ScannedElement>& elements, double alphaSlope) {
  for (ChannelSet& c : channelSets) c.run = false;  // an earlier run's: its numbers stay
  const QList<RunElement>& runElements = session->setup().elements;
  for (int i = 0; i < runElements.size() && i < elements.size(); ++i)
    for (int k = 0; k < spectrumGraph->dataSetCount(); ++k)
      if (spectrumGraph->dataSet(k)->serial() == runElements.at(i).spectrumSet) {
        ChannelSet c;
        c.serial = runElements.at(i).spectrumSet;
        c.index = i;
        c.element = elements.at(i);
        c.alphaSlope = alphaSlope;
        c.channels = lineChannels(std::size_t(spectrumGraph->dataSet(k)->count()));
        c.run = true;
        channelSets.push_back(std::move(c));
      }
}

QList<ExportColumn> OmbrelWindow::spectrumColumns() const {
  QList<ExportColumn> cols;
  for (int k = 0; k < spectrumGraph->dataSetCount(); ++k) {
    const LvDataSet* d = spectrumGraph->dataSet(k);
    ExportColumn c;
    c.name = d->displayName();
    const ChannelSet* known = nullptr;
    for (const ChannelSet& s : channelSets)
      if (s.serial == d->serial() || (s.serial == d->legendSharedWith() && d->legendSharedWith()))
        known = &s;
    const bool mine = known && known->serial == d->serial();
    for (int i = 0; i < d->count(); ++i) {
      // The channel of the point: the spectrum's line, the simulated
      // spectrum's channel as kept, else the x of the plot.
      double x = d->x(i);
      if (mine && i < int(known->channels.size())) x = known->channels[std::size_t(i)];
      const auto sim = simulatedChannels.find(d->serial());
      if (sim != simulatedChannels.end() && i < int(sim->second.size()))
        x = sim->second[std::size_t(i)];
      c.x.append(x);
      c.y.append(d->y(i));
    }
    if (known) {
      const ChannelEnergies e =
          channelEnergies(known->element, known->alphaSlope, known->surfaceKeV,
                          std::vector<double>(c.x.begin(), c.x.end()));
      if (e.error.isEmpty()) c.energyKeV = QVector<double>(e.keV.begin(), e.keV.end());
    }
    cols.append(c);
  }
  return cols;
}

bool OmbrelWindow::showSpectraAxis(bool quiet) {
  // Forget the sets that are gone; the simulated spectra drawn in a run
  // spectrum's entry keep their channels the first time they are seen.
  for (auto it = channelSets.begin(); it != channelSets.end();) {
    bool there = false;
    for (int k = 0; k < spectrumGraph->dataSetCount() && !there; ++k)
      there = spectrumGraph->dataSet(k)->serial() == it->serial;
    it = there ? it + 1 : channelSets.erase(it);
  }
  for (int k = 0; k < spectrumGraph->dataSetCount(); ++k) {
    const LvDataSet* d = spectrumGraph->dataSet(k);
    if (d->legendSharedWith() && !simulatedChannels.count(d->serial()))
      simulatedChannels[d->serial()] = d->xValues();
  }
  // The calibrations as the calibration view has them now: the deck's
  // numbers (a slope set there included) and the last run's surface
  // energies; a spectrum of an earlier run keeps the numbers it had.
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  const SurfaceEnergies surface = surfaceEnergies();
  std::vector<std::pair<LvDataSet*, std::vector<double>>> moved;
  for (ChannelSet& c : channelSets) {
    if (c.run && deck.elementsRead && c.index < deck.elements.size() &&
        deck.elements.at(c.index).label == c.element.label &&
        deck.elements.at(c.index).spectrumFile == c.element.spectrumFile) {
      c.element = deck.elements.at(c.index);
      c.alphaSlope = deck.alphaSlope;
    }
    if (c.run) {
      const double s = surfaceEnergyOf(surface, c.index, c.element.label);
      if (std::isfinite(s)) c.surfaceKeV = s;
    }
    const ChannelEnergies e = channelEnergies(c.element, c.alphaSlope, c.surfaceKeV, c.channels);
    if (view.spectraInEnergy && !e.error.isEmpty()) {
      if (quiet) return false;
      prompt().warning(this, kCaption,
                       e.error + QStringLiteral(" The spectra stay over channels."));
      return false;
    }
    for (int k = 0; k < spectrumGraph->dataSetCount(); ++k) {
      LvDataSet* d = spectrumGraph->dataSet(k);
      if (d->serial() == c.serial) {
        moved.emplace_back(d, view.spectraInEnergy ? e.keV : c.channels);
      } else if (d->legendSharedWith() == c.serial) {
        const std::vector<double>& ch = simulatedChannels[d->serial()];
        moved.emplace_back(d, view.spectraInEnergy
                                  ? channelEnergies(c.element, c.alphaSlope, c.surfaceKeV, ch).keV
                                  : ch);
      }
    }
    // The residuals below, on the same axis as their spectrum.
    for (int k = 0; residualGraph && k < residualGraph->dataSetCount(); ++k) {
      LvDataSet* d = residualGraph->dataSet(k);
      const auto r = residualChannels.find(d->serial());
      if (r == residualChannels.end() || r->second.spectrumSet != c.serial) continue;
      moved.emplace_back(
          d, view.spectraInEnergy
                 ? channelEnergies(c.element, c.alphaSlope, c.surfaceKeV, r->second.channels).keV
                 : r->second.channels);
    }
  }
  for (auto& [d, x] : moved)
    if (int(x.size()) == d->count()) d->assign(std::move(x), d->yValues());
  const QString title =
      view.spectraInEnergy ? QStringLiteral("Energy (keV)") : spectrumEnergyTitle();
  if (isDefaultTitle(spectrumGraph->xAxis()->title())) spectrumGraph->xAxis()->setTitle(title);
  if (residualGraph && isDefaultTitle(residualGraph->xAxis()->title()))
    residualGraph->xAxis()->setTitle(title);
  spectrumGraph->unZoom();
  if (residualGraph) residualGraph->redraw();
  return true;
}

void OmbrelWindow::setSpectraInEnergy(bool on) {
  if (view.spectraInEnergy == on) return;
  view.spectraInEnergy = on;
  if (!showSpectraAxis()) {
    view.spectraInEnergy = !on;
    showSpectraAxis();
  }
  writeProfileView(viewPath, view);
  syncViewActions();
}
