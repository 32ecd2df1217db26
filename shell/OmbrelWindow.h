// The main window of Ombrel: the workspace with the two plots (mass separated
// energy spectra and depth profiles), the menus and tool bar that reach every
// function, its geometry in ombrel.ini, and one complete analysis run (go()).
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cmath>
#include <map>
#include <vector>

#include "DeckScan.h"
#include "MultiColumnExport.h"
#include "PhysicsChoice.h"
#include "ProfileResults.h"

class CalibView;
class LayerTableWindow;
class EngineRun;
class RunSession;
struct RunPlan;
class LvDataSet;
class QLineEdit;
class LvGraph;
class QAction;
class QMdiArea;
class QMenuBar;
class QMenu;
struct Analysis;
#include <QTextBrowser>

class OmbrelWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Start-up: default files, ombrel.ini, menus, tool bar, the two plots.
  explicit OmbrelWindow(QWidget* parent = nullptr);
  // Writes ombrel.ini; the plots then write their settings files.
  ~OmbrelWindow() override;

  LvGraph* spectrumPlot() const { return spectrumGraph; }
  LvGraph* profilePlot() const { return profileGraph; }
  // The residuals of the last run's check; null before the first check.
  LvGraph* residualPlot() const { return residualGraph; }
  ProfileView profileView() const { return view; }
  QMdiArea* workspace() const { return mdi; }
  QString lastLogFile() const { return logFile; }
  QString settingsDir() const { return iniDir; }
  QTextBrowser* lastLogViewer() const { return logViewer; }
  bool runInProgress() const;
  // The layer table of the last run (made by its end); null before.
  LayerTableWindow* layerWindow() const;

  // The engine program to start instead of looking for "tarvex" beside this
  // program and on the search path; empty restores the lookup.
  void setEngineProgram(const QString& program) { engineProgram = program; }

  // The analysis file open (empty before one is saved or opened).
  QString analysisFile() const { return analysisPath; }
  // Changes worth a question since the analysis was opened or saved (a run,
  // curves, the experiment, the view; not zoom, legend places or geometry).
  bool analysisChanged() const;
  // The start's offer of the last analysis (OmbrelWindowAnalysis.cpp).
  void offerLastAnalysis();

 public slots:
  // Starts one complete run: deck scan, spectra, parameter files copied into
  // the working directory, then the engine. True when the engine was started;
  // runFinished() then tells the end (its status checked, the final profiles
  // loaded). False, after telling the user why, when the run was not started
  // (also while another run is going).
  bool go();
  void experimentalSetup();
  bool readDepthProfiles();
  bool readDepthProfiles(const QString& fileName, const QPen& pen, double depthFactor);
  void writeDepthProfilesMultiColumn();
  void writeEnergySpectraMultiColumn();
  void writeDepthProfilesCsv();
  void writeEnergySpectraCsv();
  void saveEnergySpectrumAsInt();
  void showERDoutput();
  void calibView();
  // Shows the layer table of the last run.
  void showLayers();
  void about();
  // The analysis file (OmbrelWindowAnalysis.cpp). Each returns false when
  // nothing was done (cancelled or refused, the user told why).
  bool saveAnalysis();
  bool saveAnalysisAs();
  // An analysis file or a bundle; empty: the chooser first.
  bool openAnalysis(const QString& file = QString());
  bool exportAnalysisBundle(const QString& archive = QString());
  // Empties the plots (after the question about unsaved changes).
  bool clearAnalysis();
  // The profile plot's view of the last run (remembered in ombrel.view).
  void setDepthUnit(DepthUnit unit);
  void setAtomicPercent(bool on);
  void setUncertaintyShown(bool on);
  // g/cm3; 0 = none (no depth in nm).
  void setSampleDensity(double gPerCm3);
  // The spectra over channels or over the detector energy of each element's
  // calibration, keV (remembered in ombrel.view).
  void setSpectraInEnergy(bool on);
  // Reads the View menu's density field as typed numbers are read: empty is
  // no density; a text that is not a number of 0 or more is refused with a
  // message and the field shows the density in use again.
  void takeSampleDensity();

 signals:
  // The end of a run that go() started: true when the engine succeeded and
  // the profile step was reached.
  void runFinished(bool succeeded);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Asks before the window closes while a plot holds edits not saved.
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // True when the plot holds a data set; tells the user otherwise.
  bool checkHasData(LvGraph* graph);
  // The save chooser, then the question before an existing file is replaced;
  // empty when cancelled or not to be replaced.
  QString chooseExportFile(const QString& filter);
  void writeMultiColumn(LvGraph* graph, const QString& headerWord);
  // view: the profile view's lines for the provenance block (empty for
  // spectra); columns: the columns to write instead of the plot's.
  void writeCsv(LvGraph* graph, const QString& what, const QString& xHeader, const QString& yUnit,
                const QStringList& view = {}, const QList<ExportColumn>* columns = nullptr);
  void buildMenus();
  // The analysis file's part of the File menu and its state.
  void buildAnalysisMenu(QMenu* file);
  void refreshRecentMenu();
  // Save / Discard / Cancel when the analysis has unsaved changes; true
  // unless cancelled (or the save failed).
  bool keepOrDiscardAnalysis();
  struct Analysis captureAnalysis(const QString& forFile) const;
  bool writeAnalysis(const QString& file);
  bool restoreAnalysis(struct Analysis& a, const QString& file);
  bool openBundle(const QString& archive);
  bool openAnalysisFile(const QString& file);
  // The engine's stopping options of the experiment as a bundle runs them.
  QString runPhysicsOptions() const;
  void rememberAnalysis(const QString& file);
  void dropStaleMarks();
  QString analysisPath;
  QJsonObject analysisKept;        // the document last read: its unknown keys are written back
  QByteArray savedDigest;          // analysisContentDigest when last saved or opened
  std::vector<quint64> staleSets;  // curves of spectra changed since, until the next Go
  QMenu* recentMenu = nullptr;
  // The plot Undo (Redo) works on: the active one when it can, else the other.
  LvGraph* editedPlot(bool forUndo) const;
  void updateEditActions();
  void buildToolBar();
  LvGraph* addPlot(const QString& settingsFile, const QString& title);
  // Tiles the two plots, the spectra first.
  void tilePlots();
  void setRunning(bool on);
  // The plan's spectra into the plot, the parameter files into the working
  // directory, then the session that runs the engine.
  void startSession(RunPlan plan);
  // The engine of the run has ended: its outcome shown, the results loaded.
  void finishRun();
  // The run's end: the session goes, runFinished() tells it.
  void endSession(bool succeeded);
  bool loadRunResults(EngineRun* run);

  // The last run's profiles drawn in the chosen view; replaces the curves
  // an earlier view of the same run drew.
  void showProfiles();
  // Starts erdsim on the final profiles (false when there is nothing to
  // check or no erdsim); finishCheck() then shows the simulated spectra over
  // the measured ones and the residuals below them, and ends the run.
  bool startCheck(const QString& deckFile);
  void finishCheck(bool ok, const QString& error);
  void showCheck();
  void syncViewActions();
  // Profiles read from files: their depths, in the deck's unit, put on the
  // view's scale (false when it cannot be made: the curves stay as they are).
  bool showImportedProfiles();
  bool convertImported(std::vector<double>& depths) const;
  QString importedProfileRefusal() const;
  // The deck's depth unit as the results tables name it; empty when unknown.
  QString deckDepthUnit() const;
  // The spectrum plot's x in channels or keV (view.spectraInEnergy); false,
  // after saying why unless quiet, when a spectrum has no energies (then all
  // stay as they were: a run's surface energies may yet come).
  bool showSpectraAxis(bool quiet = false);
  // The run's spectra, with their deck records, for showSpectraAxis().
  void trackRunSpectra(const QList<ScannedElement>& elements, double alphaSlope);
  // The spectrum plot's columns over channels, with each run spectrum's
  // energies (the CSV's keV column).
  QList<ExportColumn> spectrumColumns() const;
  struct ChannelSet {
    quint64 serial = 0;
    int index = 0;  // the element's index in its deck
    ScannedElement element;
    double alphaSlope = 0;
    double surfaceKeV = std::nan("");
    std::vector<double> channels;  // the channel of each point
    bool run = true;
  };
  std::vector<ChannelSet> channelSets;
  std::map<quint64, std::vector<double>> simulatedChannels;
  // Each residual curve of the last check: its run spectrum's serial and the
  // channel of each point, so that it moves to keV with the spectra above.
  struct ResidualChannels {
    quint64 spectrumSet = 0;
    std::vector<double> channels;
  };
  std::map<quint64, ResidualChannels> residualChannels;
  QAction* energyAction = nullptr;
  struct ImportedProfile {
    quint64 serial = 0;
    std::vector<double> deckDepth;
  };
  std::vector<ImportedProfile> importedProfiles;

  struct ResultElement {
    int colour = 0;
    QString spectrumFile;
    quint64 spectrumSet = 0;  // serial of the measured spectrum in the spectrum plot
    ElementResults results;
  };
  std::vector<ResultElement> runResults;
  std::vector<quint64> viewSets;  // serials of the curves the view put into the profile plot
  std::vector<quint64> bandSets;  // those of them that draw the uncertainty band
  ProfileView view;
  QString viewPath;  // ombrel.view beside ombrel.ini
  LvGraph* residualGraph = nullptr;
  QList<QAction*> unitActions;
  QAction* atomicPercentAction = nullptr;
  QAction* uncertaintyAction = nullptr;
  QLineEdit* densityEdit = nullptr;

  QMenuBar* menu = nullptr;
  QPointer<QTextBrowser> logViewer;
  QString iniDir;
  QString logFile;
  LvGraph* profileGraph = nullptr;
  LvGraph* spectrumGraph = nullptr;

  QMdiArea* mdi = nullptr;
  QString iniPath;  // ombrel.ini in the directory the program started in
  QString engineProgram;
  QAction* goAction = nullptr;  // the menu item
  QAction* goButton = nullptr;  // the tool bar button
  QAction* logCountsAction = nullptr;
  QAction* undoAction = nullptr;
  QAction* redoAction = nullptr;
  // The run in progress, from go() to its end (runFinished()).
  QPointer<RunSession> session;
  // Stops the run's engine and check, nothing of them reaching the window again.
  void stopRun();
  bool tiledOnFirstShow = false;
  QList<QPointer<QTextBrowser>> logViewers;
  // The run's layers proposed from its final profiles (OmbrelWindowLayers.cpp).
  QPointer<LayerTableWindow> layers;
  // The layer table set to the run just loaded, with the run's stopping.
  void updateLayers(const PhysicsChoice& physics);
};
