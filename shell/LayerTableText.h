// The layer table as text cells: what the layer window shows, what Copy puts
// on the clipboard (tab-separated, one line per layer, for a spreadsheet)
// and what a picture of the analysis prints beside the plot. Each quantity is
// followed by its uncertainty: the counting statistics, and with a budget
// also the total (contributions and counting statistics in quadrature).
// Plain logic, tested without a display.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "runlayers.h"

struct LayerTableText {
  QStringList header;
  std::vector<QStringList> rows;
  // Header and rows, cells separated by tabs, lines ended by "\n".
  QString tabSeparated() const;
};

// digits: significant digits of every number (the window shows 4, Copy 6).
LayerTableText layerTableText(const erd::layers::FinishedRun& run,
                              const std::vector<erd::layers::LayerRow>& rows,
                              const erd::layers::Budget* budget, int digits);

// The budget's contributions as cells (budgetCsv's columns and rows, its
// comment lines left out).
LayerTableText budgetTableText(const erd::layers::FinishedRun& run,
                               const erd::layers::Budget& budget);
