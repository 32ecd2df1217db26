// The layers of the last run: its layer table window, made by the run's end
// from the final profiles, the boundaries on the profile plot.
#include <vector>

#include "FileLookup.h"
#include "LayerTableWindow.h"
#include "OmbrelWindow.h"
#include "Prompt.h"

void OmbrelWindow::updateLayers(const PhysicsChoice& physics) {
  if (!layers) {
    layers = new LayerTableWindow(
        profileGraph,
        [this]() {
          std::vector<ElementResults> elements;
          for (const ResultElement& r : runResults) elements.push_back(r.results);
          return profileDepths(elements, view);
        },
        this);
  }
  QString error;
  // The sample density of the view is every layer's at first.
  if (!layers->setRun(resolveFileCase(QStringLiteral("Ombrel.exp")), view.density, physics, &error))
    layers->stack().reset({}, 0, true), layers->refresh();
}

void OmbrelWindow::showLayers() {
  if (!layers || !layers->hasRun()) {
    prompt().warning(
        this, QStringLiteral("Ombrel"),
        QStringLiteral("There are no layers: run the conversion (Tarvex with --csv) first."));
    return;
  }
  layers->show();
  layers->raise();
}

LayerTableWindow* OmbrelWindow::layerWindow() const { return layers; }
