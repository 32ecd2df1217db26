// The time-of-flight–energy window: list-mode events shown as a histogram of
// the two channels (logarithmic colours, colour bar, zoom, panning), the
// pointer's readout, the mass curves of the experiment's elements, the
// selections drawn and edited over it with their event counts, the
// telescope's calibrations, a helper that fits the time-of-flight
// calibration to picked surface edges, a preview of each selection's
// spectrum, and "Make spectra", which writes the element spectra into the
// experiment's working directory and makes the experiment read them.
//
// Spectra are made by the front end's one implementation (spectrumset.h),
// as the erdtofe command makes them. The telescope and the per-element
// choices are remembered in ombrel.tofe in the current directory (read when
// the window opens, written when it closes and when spectra are made); without
// one, those of ombrel.tofe beside the event file are taken when it is opened.
// Reading events and counting the selections run off the GUI thread, the
// window saying what it is doing.
#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "ExperimentModel.h"
#include "TelescopeSettings.h"
#include "selection.h"
#include "spectrumset.h"

class LvColorBar;
class LvGraph;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class SelectionCanvas;

class TofeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit TofeWindow(QWidget* parent = nullptr);
  ~TofeWindow() override;

  // Starts reading an event file (off the GUI thread); eventsLoaded tells
  // the end. False when a reading is already going.
  bool openEvents(const QString& path);
  bool isBusy() const { return m_busy > 0; }
  long eventCount() const;
  // Reads (writes) a selections file; false, after telling the user why, when
  // it cannot be read (written).
  bool openSelections(const QString& path);
  bool saveSelections(const QString& path);
  const std::vector<tofe::Selection>& selections() const { return m_selections; }
  // A selection named by element and mass ("HX 1.008"), appended; false for a
  // name that does not read or fewer than three vertices.
  bool addSelection(const QString& name, const std::vector<tofe::Vertex>& vertices);
  void removeSelection(int index);

  // The calibrations and foils as the fields hold them.
  tofe::Telescope telescope() const;
  void setTelescope(const tofe::Telescope& t);
  // Per element: energies from the energy detector instead of the time of
  // flight; an efficiency file ("" none).
  void setEnergySource(const QString& element, tofe::EnergySource source);
  void setEfficiencyFile(const QString& element, const QString& file);

  // Makes the spectra (off the GUI thread), writes them into the working
  // directory of Ombrel.exp (current directory) and saves the experiment
  // reading them; spectraMade tells the end. False, after telling the user
  // why, when they cannot be made.
  bool makeSpectra();

  LvGraph* plane() const { return m_plane; }
  LvGraph* preview() const { return m_preview; }
  LvColorBar* colorBar() const { return m_colorBar; }
  SelectionCanvas* canvas() const { return m_canvas; }
  QTableWidget* selectionTable() const { return m_selectionTable; }
  QTableWidget* elementTable() const { return m_elementTable; }
  QTableWidget* edgeTable() const { return m_edgeTable; }
  QString readout() const;
  QString report() const;
  // The telescope and the per-element choices as ombrel.tofe keeps them.
  tofe::TelescopeSettings settings() const;

 public slots:
  void chooseEvents();
  void chooseSelections();
  void chooseSaveSelections();
  // The helper: edge energies of the experiment's elements behind the first foil.
  bool computeEdges();
  // a and b from the edges picked; false, after saying why, when they do not fit.
  bool fitCalibration();

 signals:
  void eventsLoaded(bool ok);
  // The counts of the selections are up to date with the selections.
  void countsUpdated();
  // The end of makeSpectra: true when the spectra were written and the
  // experiment saved (the user was told otherwise).
  void spectraMade(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Loaded;
  // The telescope and the choices of a settings file; false when it is
  // missing or does not read (the status says so).
  bool readSettings(const QString& path);
  // Without a telescope of the current folder, the one in ombrel.tofe beside
  // the event file (the bundled example's).
  void readSettingsBeside(const QString& eventFile);
  void writeSettings();
  void buildLayout();
  void showEvents(Loaded& loaded);
  void recount();
  void refreshTable();
  void refreshElements();
  void redrawOverlays();
  void showPreview();
  void setBusy(bool on, const QString& what);
  void readExperiment();
  void saveSpectra(const tofe::SpectrumSet& set, const tofe::Telescope& telescope);
  tofe::SpectrumOptions spectrumOptions(std::vector<std::unique_ptr<tofe::Efficiency>>& kept,
                                        QString& error) const;

  std::shared_ptr<const std::vector<tofe::Event>> m_events;
  QString m_eventFile;
  QString m_readSummary;  // "run.asc: 258524 events in 258524 lines"
  std::vector<tofe::Selection> m_selections;
  tofe::Assignment m_assignment;
  quint64 m_generation = 0;  // of the selections; counts of an older one are dropped
  int m_busy = 0;
  ExperimentModel m_experiment;
  bool m_haveExperiment = false;
  tofe::TelescopeSettings m_remembered;  // as read, for elements not listed yet
  bool m_settingsRead = false;           // from a settings file, not the defaults

  LvGraph* m_plane = nullptr;
  LvColorBar* m_colorBar = nullptr;
  LvGraph* m_preview = nullptr;
  SelectionCanvas* m_canvas = nullptr;
  QLabel* m_readout = nullptr;
  QLabel* m_status = nullptr;
  QProgressBar* m_progress = nullptr;
  QLineEdit* m_tofA = nullptr;
  QLineEdit* m_tofB = nullptr;
  QLineEdit* m_length = nullptr;
  QLineEdit* m_energySlope = nullptr;
  QLineEdit* m_energyZero = nullptr;
  QLineEdit* m_foilElement[3] = {};
  QLineEdit* m_foilThickness[3] = {};
  QComboBox* m_newName = nullptr;
  QTableWidget* m_selectionTable = nullptr;
  QTableWidget* m_elementTable = nullptr;
  QTableWidget* m_edgeTable = nullptr;
  QLabel* m_fitResult = nullptr;
  QPlainTextEdit* m_report = nullptr;
  QPushButton* m_makeButton = nullptr;
};

// The main window's menu item: a new window (closed: deleted) asking for an
// event file.
TofeWindow* openTofeWindow(QWidget* parent);
