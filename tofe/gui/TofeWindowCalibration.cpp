// The window's helper for the time-of-flight calibration: the surface
// edges' energies, the edges picked on the histogram, the fit.
#include "TofeWindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "DeckFile.h"
#include "ExperimentSpectra.h"
#include "Prompt.h"
#include "SurfaceEdges.h"
#include "TofeWindowFields.h"
#include "tofcalibration.h"

using namespace tofewindow;

// Turns surface edges of the experiment into a time-of-flight calibration. computeEdges fills the
// edge table with one row per edge behind the first foil; the channels are then entered there, and
// fitCalibration reads the rows back as text. The table is the only thing passed between the two,
// so an edited energy is the one fitted. The fit's a and b end in the telescope fields, from which
// the rest of the window takes them.
bool TofeWindow::computeEdges() {
  ExperimentModel model;
  QString error;
  if (!loadExperiment(model, error)) {
    prompt().warning(this, kCaption, error);
    return false;
  }
  const tofe::Telescope t = telescope();
  std::vector<tofe::SurfaceEdge> edges;
  std::string why;
  // The edges are computed on the GUI thread. The cursor is restored before any warning opens, and
  // each override needs its own restore because Qt stacks them.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok =
      tofe::surfaceEdges(deckInput(model, model.monitorPage()), t.firstFoil, "", edges, why);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    prompt().warning(this, kCaption, QString::fromStdString(why));
    return false;
  }
  m_edgeTable->setRowCount(static_cast<int>(edges.size()));
  for (int r = 0; r < static_cast<int>(edges.size()); ++r) {
    const tofe::SurfaceEdge& e = edges[static_cast<std::size_t>(r)];
    m_edgeTable->setItem(r, 0, cell(QString::fromStdString(e.element)));
    m_edgeTable->setItem(r, 1, cell(number(e.mass)));
    m_edgeTable->setItem(r, 2, cell(QString::number(e.energy, 'f', 1), true));
    m_edgeTable->setItem(r, 3, cell(QString(), true));
    m_edgeTable->setItem(r, 4, cell(QString()));
  }
  return true;
}

bool TofeWindow::fitCalibration() {
  std::vector<tofe::EdgePick> picks;
  std::vector<int> rows;
  for (int r = 0; r < m_edgeTable->rowCount(); ++r) {
    bool okC = false, okE = false, okM = false;
    tofe::EdgePick p;
    p.channel = m_edgeTable->item(r, 3) ? m_edgeTable->item(r, 3)->text().toDouble(&okC) : 0;
    p.energy = m_edgeTable->item(r, 2) ? m_edgeTable->item(r, 2)->text().toDouble(&okE) : 0;
    p.mass = m_edgeTable->item(r, 1) ? m_edgeTable->item(r, 1)->text().toDouble(&okM) : 0;
    // An empty channel cell does not parse, so edges not picked stay out of the fit. rows
    // remembers where each pick came from, for its residual.
    if (okC && okE && okM) {
      picks.push_back(p);
      rows.push_back(r);
    }
  }
  double length = 0;
  if (!readNumber(m_length, length) || !(length > 0)) {
    prompt().warning(this, kCaption, QStringLiteral("Give the flight length L first."));
    return false;
  }
  const tofe::TofFit fit = tofe::fitTofCalibration(picks, length);
  if (!fit.ok()) {
    prompt().warning(this, kCaption, QString::fromStdString(fit.error));
    return false;
  }
  for (std::size_t k = 0; k < rows.size() && k < fit.residuals.size(); ++k)
    m_edgeTable->setItem(rows[k], 4, cell(QString::number(fit.residuals[k], 'f', 3)));
  // The fields are set before the redraws, since the preview reads its calibration back from them.
  m_tofA->setText(number(fit.calibration.a));
  m_tofB->setText(number(fit.calibration.b));
  m_fitResult->setText(QStringLiteral("a = %1 ns/channel, b = %2 ns from %3 edges")
                           .arg(fit.calibration.a, 0, 'g', 6)
                           .arg(fit.calibration.b, 0, 'g', 6)
                           .arg(picks.size()));
  redrawOverlays();
  showPreview();
  return true;
}
