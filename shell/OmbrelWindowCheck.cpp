// The views of a run's results in the main window: the profile plot in the
// chosen depth unit and concentration scale with its uncertainty band, and
// the check of the run (the spectra its final profiles predict, dashed over
// the measured ones, and the residuals in a plot below them).
#include <QActionGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "DataSetColor.h"
#include "LayerTableWindow.h"
#include "LvAxis.h"
#include "LvDataSet.h"
#include "LvGraph.h"
#include "OmbrelWindow.h"
#include "PlotTitles.h"
#include "Prompt.h"
#include "RunCheck.h"
#include "RunSession.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

std::unique_ptr<LvDataSet> curveSet(const QString& name, const QColor& colour, Qt::PenStyle style,
                                    std::vector<double> x, std::vector<double> y) {
  auto d = std::make_unique<LvDataSet>(name, QPen(colour, 1, style), 0, 5, QPen());
  d->assign(std::move(x), std::move(y));
  return d;
}

}  // namespace

void OmbrelWindow::showProfiles() {
  if (runResults.empty()) return;
  std::vector<ElementResults> elements;
  for (const ResultElement& r : runResults) elements.push_back(r.results);
  const ProfileCurves curves = profileCurves(elements, view);
  if (!curves.error.isEmpty()) {
    prompt().warning(this, kCaption, curves.error);
    return;
  }
  // The curves of the previous view of this run make room for the new ones
  // (those the user has deleted meanwhile are gone already).
  for (int i = profileGraph->dataSetCount() - 1; i >= 0; --i) {
    const LvDataSet* d = profileGraph->dataSet(i);
    if (std::find(viewSets.begin(), viewSets.end(), d->serial()) != viewSets.end())
      profileGraph->takeDataSet(d);
  }
  viewSets.clear();
  bandSets.clear();
  for (std::size_t i = 0; i < curves.curves.size(); ++i) {
    const ProfileCurve& c = curves.curves[i];
    const QColor colour = dataSetColor(runResults[i].colour);
    auto curve = curveSet(c.name, colour, Qt::SolidLine, c.x, c.y);
    // Fits weigh the points by it, the CSV export writes it (a run without
    // results tables has none).
    if (std::any_of(c.sigma.begin(), c.sigma.end(), [](double v) { return v > 0; }))
      curve->setYSigma(c.sigma);
    viewSets.push_back(profileGraph->addDataSet(std::move(curve))->serial());
  }
  if (view.uncertainty) {
    // The band of one standard deviation, dotted in the element's colour,
    // drawn in its profile's legend entry (it has none of its own).
    for (std::size_t i = 0; i < curves.curves.size(); ++i) {
      const ProfileCurve& c = curves.curves[i];
      const QColor colour = dataSetColor(runResults[i].colour);
      const quint64 profile = viewSets[i];
      for (const auto& [suffix, y] : {std::pair{QStringLiteral("-sigma"), &c.lower},
                                      std::pair{QStringLiteral("+sigma"), &c.upper}}) {
        auto band = curveSet(c.name + suffix, colour, Qt::DotLine, c.x, *y);
        band->setLegendSharedWith(profile);
        viewSets.push_back(profileGraph->addDataSet(std::move(band))->serial());
        bandSets.push_back(viewSets.back());
      }
    }
  }
  // The axes say which unit and which scale they show (a title of the user's
  // own stays).
  if (!curves.xTitle.isEmpty() && isDefaultTitle(profileGraph->xAxis()->title()))
    profileGraph->xAxis()->setTitle(curves.xTitle);
  if (isDefaultTitle(profileGraph->yAxis()->title()))
    profileGraph->yAxis()->setTitle(profileConcentrationTitle(view.atomicPercent));
  // Percentages reach 100 (a layer of one element): the axis goes on above
  // it, so that the plateau does not lie on the frame.
  profileGraph->setYHeadroom(view.atomicPercent ? 0.05 : 0.0);
  showImportedProfiles();  // on this run's depth scale
  if (layers) layers->showBoundaries();
  profileGraph->redraw();
}

bool OmbrelWindow::startCheck(const QString& deckFile) {
  // Only a run that wrote its results tables can be checked (an engine that
  // is not tarvex leaves none).
  bool tables = false;
  for (const ResultElement& r : runResults) tables = tables || r.results.haveTable;
  if (!tables) return false;
  const QString simulator = findSimulator(QCoreApplication::applicationDirPath());
  if (simulator.isEmpty()) return false;  // the check is an addition; without erdsim there is none
  // A FIFO (or a folder) where a simulated spectrum goes would keep the
  // check, and Go with it, waiting.
  for (const ResultElement& r : runResults) {
    const QString sim = r.spectrumFile + QStringLiteral(".sim");
    const QFileInfo info(sim);
    if (info.exists() && !info.isFile()) {
      prompt().warning(this, kCaption,
                       QStringLiteral("The run is not checked: %1, where erdsim writes the "
                                      "simulated spectrum, is not a regular file.")
                           .arg(sim));
      return false;
    }
  }
  const QString text = QStringLiteral("Checking the run: erdsim simulates the final profiles...");
  statusBar()->showMessage(text);
  session->startCheck(simulator, deckFile, QDir::currentPath(), text);
  return true;
}

void OmbrelWindow::finishCheck(bool ok, const QString& error) {
  statusBar()->clearMessage();
  if (!ok && error.isEmpty()) {
    statusBar()->showMessage(QStringLiteral("The check of the run was cancelled."), 5000);
  } else if (!ok) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The check of the run with erdsim failed: %1").arg(error));
  } else {
    showCheck();
    if (view.spectraInEnergy) showSpectraAxis();  // the simulated spectra too
  }
  endSession(true);
}

void OmbrelWindow::showCheck() {
  if (!residualGraph) {
    residualGraph = addPlot(QStringLiteral("residuals.agr"),
                            QStringLiteral("Residuals (measured - simulated)/sqrt(simulated)"));
    // Titles with units, as the other plots have, unless the settings file
    // gave others: the channels of the spectra above, the residual in
    // standard deviations of the simulated counts.
    if (residualGraph->xAxis()->title() == QLatin1String("X"))
      residualGraph->xAxis()->setTitle(spectrumEnergyTitle());
    if (residualGraph->yAxis()->title() == QLatin1String("Y"))
      residualGraph->yAxis()->setTitle(QStringLiteral("Residual (\u03c3)"));
    // The channels of the spectra above, zoomed with them.
    residualGraph->followXRange(spectrumGraph);
    tilePlots();
  }
  residualGraph->clear();  // the residuals of one run at a time
  residualChannels.clear();
  for (const ResultElement& r : runResults) {
    LvDataSet measured(r.results.label, QPen(), 0, 1, QPen());
    ElementCheck check;
    if (!measured.readColumns(r.spectrumFile, 1, 2) ||
        !checkElement(r.spectrumFile + QStringLiteral(".sim"), measured.yValues(), check))
      continue;
    const QColor colour = dataSetColor(r.colour);
    SimulatedCurve curve = simulatedCurve(check);
    const QString label = r.results.label + QStringLiteral(" simulated, ") + check.summary;
    // Drawn in the legend entry of the measured spectrum (solid and dashed
    // under the element's name): twenty elements make twenty entries, not
    // forty; the name with chi2/N stays the data set's, the residuals' legend
    // shows chi2/N.
    auto simulated =
        curveSet(label, colour, Qt::DashLine, std::move(curve.channels), std::move(curve.counts));
    simulated->setLegendSharedWith(r.spectrumSet);
    spectrumGraph->addDataSet(std::move(simulated));
    // Residuals of the compared channels only.
    std::vector<double> x, y;
    for (std::size_t k = 0; k < check.residuals.size(); ++k)
      if (std::isfinite(check.residuals[k])) {
        x.push_back(static_cast<double>(k + 1));
        y.push_back(check.residuals[k]);
      }
    auto residuals = curveSet(r.results.label + QStringLiteral(" ") + check.summary, colour,
                              Qt::SolidLine, x, std::move(y));
    residualChannels[residuals->serial()] = {r.spectrumSet, std::move(x)};
    residualGraph->addDataSet(std::move(residuals));
  }
  residualGraph->redraw();
}

void OmbrelWindow::setDepthUnit(DepthUnit unit) {
  const ProfileView before = view;
  view.unit = unit;
  if (!runResults.empty()) {
    std::vector<ElementResults> elements;
    for (const ResultElement& r : runResults) elements.push_back(r.results);
    const ProfileCurves test = profileCurves(elements, view);
    if (!test.error.isEmpty()) {
      prompt().warning(this, kCaption, test.error);
      view = before;
      syncViewActions();
      return;
    }
  } else if (unit == DepthUnit::Nm && !(view.density > 0)) {
    prompt().warning(this, kCaption,
                     QStringLiteral("A depth in nm needs the density of the sample."));
    view = before;
    syncViewActions();
    return;
  }
  // Profiles read from files go with the view, or the view stays.
  if (!showImportedProfiles()) {
    prompt().warning(
        this, kCaption,
        QStringLiteral("The profiles read from files hold depths in the deck's unit; ") +
            importedProfileRefusal());
    view = before;
    syncViewActions();
    return;
  }
  writeProfileView(viewPath, view);
  syncViewActions();
  showProfiles();
}

void OmbrelWindow::setAtomicPercent(bool on) {
  view.atomicPercent = on;
  writeProfileView(viewPath, view);
  syncViewActions();
  showProfiles();
}

void OmbrelWindow::setUncertaintyShown(bool on) {
  view.uncertainty = on;
  writeProfileView(viewPath, view);
  syncViewActions();
  showProfiles();
}

void OmbrelWindow::setSampleDensity(double gPerCm3) {
  view.density = gPerCm3 > 0 && std::isfinite(gPerCm3) ? gPerCm3 : 0;
  if (view.unit == DepthUnit::Nm && view.density == 0) view.unit = DepthUnit::Deck;
  showImportedProfiles();
  writeProfileView(viewPath, view);
  syncViewActions();
  showProfiles();
}

void OmbrelWindow::syncViewActions() {
  if (densityEdit) {
    const QSignalBlocker block(densityEdit);
    densityEdit->setText(view.density > 0 ? QLocale::c().toString(view.density, 'g', 6)
                                          : QString());
  }
  const DepthUnit units[] = {DepthUnit::Deck, DepthUnit::E15AtCm2, DepthUnit::UgCm2, DepthUnit::Nm};
  for (int i = 0; i < unitActions.size() && i < 4; ++i) {
    const QSignalBlocker block(unitActions[i]);
    unitActions[i]->setChecked(view.unit == units[i]);
  }
  if (atomicPercentAction) {
    const QSignalBlocker block(atomicPercentAction);
    atomicPercentAction->setChecked(view.atomicPercent);
  }
  if (uncertaintyAction) {
    const QSignalBlocker block(uncertaintyAction);
    uncertaintyAction->setChecked(view.uncertainty);
  }
  if (energyAction) {
    const QSignalBlocker block(energyAction);
    energyAction->setChecked(view.spectraInEnergy);
  }
}
