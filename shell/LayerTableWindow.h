// The layer table of the last run: the layers proposed from its final
// profiles (or read from a sample description) drawn as boundaries on the
// profile plot, where they are dragged, added (double click) and removed
// (double click on one); per layer its depths, thickness and density (typed
// per layer) and per element its areal density and mean concentration with
// their uncertainty; the uncertainty budget with its settings typed here,
// computed off the GUI thread with a progress bar and Cancel. The numbers
// are the layer library's, the same as the erdlayers command's.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "LayerStack.h"
#include "LayerTableText.h"
#include "PhysicsChoice.h"
#include "ProfileResults.h"
#include "runlayers.h"

class BudgetJob;
class LvGraph;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

class LayerTableWindow : public QWidget {
  Q_OBJECT
 public:
  // depthScale: the depths of the profile plot's records, in the deck's unit
  // and on the plot's x axis.
  LayerTableWindow(LvGraph* profilePlot, std::function<ProfileDepths()> depthScale,
                   QWidget* parent = nullptr);
  ~LayerTableWindow() override;

  // Reads the finished run of deckFile (its results tables, as the engine's
  // current folder sees them) and proposes its layers, each with
  // defaultDensity (g/cm3, 0: none); the physics is the run's, for the
  // budget's reruns. False with the reason in error.
  bool setRun(const QString& deckFile, double defaultDensity, const PhysicsChoice& physics,
              QString* error = nullptr);
  bool hasRun() const { return m_haveRun; }
  void propose();
  bool loadSample(const QString& file, QString* error = nullptr);
  // The boundaries put on the plot's x axis again (after a change of the view).
  void showBoundaries();

  const LayerStack& stack() const { return m_stack; }
  LayerStack& stack() { return m_stack; }
  // After an edit of the stack from outside the window.
  void refresh();
  LayerState state() const;
  bool restore(const LayerState& s);
  // The run's monitor element's atomic fraction in its window (1: a pure substrate).
  void setMonitorFraction(double f);

  const std::vector<erd::layers::LayerRow>& rows() const { return m_rows; }
  LayerTableText tableText(int digits) const;
  // The CSV (layerTableCsv) with the export's provenance in front.
  QString csv() const;
  QString copyText() const { return tableText(6).tabSeparated(); }
  const erd::layers::Budget* budget() const { return m_budget.get(); }
  // Paints the table into rect (a picture of the analysis).
  void paintTable(QPainter* painter, const QRect& rect) const;

 public slots:
  void copy();
  void exportCsv();
  // The profile plot with this table beside it, as PNG or PDF.
  void exportPicture();
  bool exportPicture(const QString& file);
  // False when the settings do not read (then said) or a budget is going.
  bool runBudget();
  void cancelBudget();

 signals:
  void budgetFinished(bool ok);
  void layersChanged();

 private:
  void recompute();
  void fillTable();
  void budgetEnded();
  void boundariesEdited();
  bool readSettings(erd::layers::BudgetSettings& out);

  QPointer<LvGraph> m_plot;  // the main window's, which may go first
  std::function<ProfileDepths()> m_depthScale;
  erd::layers::FinishedRun m_run;
  bool m_haveRun = false;
  QString m_sampleFile;
  PhysicsChoice m_physics;
  double m_defaultDensity = 0;
  LayerStack m_stack;
  std::vector<erd::layers::LayerRow> m_rows;
  std::unique_ptr<erd::layers::Budget> m_budget;
  QPointer<BudgetJob> m_job;
  bool m_filling = false;

  QTableWidget* m_table = nullptr;
  QTableWidget* m_budgetTable = nullptr;
  QPlainTextEdit* m_settings = nullptr;
  QLineEdit* m_monitorFraction = nullptr;
  QProgressBar* m_progress = nullptr;
  QPushButton* m_runButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QLabel* m_status = nullptr;
};
