// Start-up and shutdown of the main window, its menus, tool bar and plots.
#include "OmbrelWindow.h"
#include "TofeWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>

#include "AnalysisModel.h"
#include "DeckScan.h"
#include "DefaultFiles.h"
#include "EngineRun.h"
#include "ExperimentalSetupImpl.h"
#include "FileLookup.h"
#include "Icons.h"
#include "LayerTableWindow.h"
#include "LvAxis.h"
#include "LvGraph.h"
#include "NumberFieldCheck.h"
#include "NumberText.h"
#include "PlotPrint.h"
#include "PlotTitles.h"
#include "Prompt.h"
#include "RunCheck.h"
#include "RunSession.h"
#include "WindowSettings.h"

OmbrelWindow::OmbrelWindow(QWidget* parent) : QMainWindow(parent) {
  // The setup dialog reads the atoms file and the parameter table from the
  // current directory: a first start gets the installed copies.
  installDefaultFiles(QCoreApplication::applicationDirPath(), QDir::currentPath());

  setWindowTitle(QStringLiteral("Ombrel"));
  setWindowIcon(QIcon(mainWindowIcon()));
  logViewer = nullptr;

  iniPath = QDir::current().absoluteFilePath(QStringLiteral("ombrel.ini"));
  WindowSettings settings;
  const bool iniRead = readWindowSettings(iniPath, settings);
  if (iniRead)
    iniDir = settings.dir;
  else
    iniDir = QDir::currentPath();
  if (!iniRead || !settings.geometryRead || settings.width < 1 || settings.height < 1) {
    // First start, or an unreadable geometry line: the whole desktop.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->virtualGeometry().size() : QSize(1024, 768);
    settings.width = desktop.width();
    settings.height = desktop.height();
    settings.x = 0;
    settings.y = 0;
  }

  viewPath = QDir::current().absoluteFilePath(QStringLiteral("ombrel.view"));
  view = readProfileView(viewPath);
  mdi = new QMdiArea(this);
  buildMenus();
  buildToolBar();
  // Counts span decades: a first start (no settings file of the spectra yet)
  // shows them on a logarithmic axis; the choice is then kept in the file.
  const bool firstSpectra = !QFile::exists(QStringLiteral("ener_spec.agr"));
  spectrumGraph =
      addPlot(QStringLiteral("ener_spec.agr"), QStringLiteral("Mass separated energy spectra"));
  if (firstSpectra) spectrumGraph->yAxis()->setLogarithmic(true);
  profileGraph = addPlot(QStringLiteral("depth_profiles.agr"), QStringLiteral("Depth profiles"));
  // Titles with units; the depth unit is the one of the deck in the current directory.
  const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
  applyDefaultTitles(spectrumGraph, profileGraph, deck.unitRead && deck.atomUnits);

  setCentralWidget(mdi);
  // Saved on a larger screen, the window would open partly off this one.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect fitted = fitIntoScreen(QRect(settings.x, settings.y, settings.width, settings.height),
                                     screen ? screen->availableGeometry() : QRect());
  resize(fitted.size());
  move(fitted.topLeft());
  // The plots are tiled when the window is shown (showEvent), once the
  // workspace has its size.
  // The stale marks of a reopened analysis last until the next run.
  connect(this, &OmbrelWindow::runFinished, this, &OmbrelWindow::dropStaleMarks);
  savedDigest = analysisContentDigest(captureAnalysis(QString()));
}

void OmbrelWindow::tilePlots() {
  const QList<QMdiSubWindow*> subs = mdi->subWindowList(QMdiArea::CreationOrder);
  if (subs.size() == 3) {
    // Spectra on the left with the residuals of the check below them, the
    // profiles on the right.
    const QRect area = mdi->viewport()->rect();
    const int half = area.width() / 2;
    const int top = area.height() * 2 / 3;
    subs[0]->setGeometry(0, 0, half, top);
    subs[2]->setGeometry(0, top, half, area.height() - top);
    subs[1]->setGeometry(half, 0, area.width() - half, area.height());
    return;
  }
  mdi->tileSubWindows();
  // The spectra, the first step of a run, go left (or on top).
  if (subs.size() == 2 && (subs[0]->x() > subs[1]->x() || subs[0]->y() > subs[1]->y())) {
    const QRect first = subs[0]->geometry();
    subs[0]->setGeometry(subs[1]->geometry());
    subs[1]->setGeometry(first);
  }
}

OmbrelWindow::~OmbrelWindow() {
  stopRun();
  WindowSettings s;
  s.dir = iniDir;
  s.width = width();
  s.height = height();
  s.x = pos().x();
  s.y = pos().y();
  writeWindowSettings(iniPath, s);
  // The log viewers are windows of their own; they end with the program.
  for (const QPointer<QTextBrowser>& v : logViewers) delete v.data();
  // The layer table asks this window for the profiles' depths: it goes
  // while they are still here.
  delete layers.data();
  // The base class then destroys the workspace and the plots, which write
  // their settings files.
}

LvGraph* OmbrelWindow::addPlot(const QString& settingsFile, const QString& title) {
  // The axes keep the titles of the settings file, or the plot's own defaults.
  const bool firstStart = !QFile::exists(settingsFile);
  auto* graph = new LvGraph(settingsFile, mdi, nullptr);
  // Many spectra or profiles fill a plot: a first start puts the legend
  // where it hides the least of them (the choice is then kept in the file).
  if (firstStart) graph->legend().setPosition(LvLegend::InsideBest);
  // Unzoomed, the plots show where the spectra have counts and the profiles are non-zero.
  graph->setAutoscaleToSignal(true);
  QMdiSubWindow* sub =
      mdi->addSubWindow(graph, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  // The two plots live as long as the window: closing one would lose its data
  // sets and leave a run nowhere to show its results.
  sub->setAttribute(Qt::WA_DeleteOnClose, false);
  sub->installEventFilter(this);
  graph->setTitle(title);
  sub->setWindowTitle(title);
  // Printed to PDF: a file in the working folder, named like the heading
  // after the plot and the experiment's sample (the deck as it is now).
  graph->setPrintDefaults([graph]() {
    const DeckScan deck = scanDeckFile(resolveFileCase(QStringLiteral("Ombrel.exp")));
    QString folder = deck.workingDir.isEmpty() ? QDir::currentPath() : deck.workingDir;
    if (!QFileInfo(folder).isDir()) folder = QDir::currentPath();
    const PlotPrint p =
        plotPrint(graph->title(), deck.sampleDescription, QFileInfo(folder).absoluteFilePath());
    return LvGraph::PrintDefaults{p.pdfFile, p.heading};
  });
  graph->show();
  return graph;
}

bool OmbrelWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && qobject_cast<QMdiSubWindow*>(watched)) {
    event->ignore();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void OmbrelWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!tiledOnFirstShow) {
    // The layout has given the workspace its size by now; a window manager
    // may still change it as the window goes on the screen, so the plots
    // are tiled again once it is there.
    tiledOnFirstShow = true;
    tilePlots();
    QTimer::singleShot(0, this, &OmbrelWindow::tilePlots);
  }
}

void OmbrelWindow::buildMenus() {
  auto* file = new QMenu(QStringLiteral("&File"), this);
  file->addAction(QStringLiteral("Open &list-mode events..."), this,
                  [this]() { openTofeWindow(this); });
  file->addSeparator();
  file->addAction(QStringLiteral("Save selected &energy spectrum as integer"), this,
                  &OmbrelWindow::saveEnergySpectrumAsInt);
  file->addAction(QStringLiteral("Write energy &spectra in a single file"), this,
                  &OmbrelWindow::writeEnergySpectraMultiColumn);
  file->addAction(QStringLiteral("&Read ERD depth profile"), this,
                  [this]() { readDepthProfiles(); });
  file->addAction(QStringLiteral("&Write depth profiles in a single file"), this,
                  &OmbrelWindow::writeDepthProfilesMultiColumn);
  file->addAction(QStringLiteral("Write energy spectra as &CSV"), this,
                  &OmbrelWindow::writeEnergySpectraCsv);
  file->addAction(QStringLiteral("Write &depth profiles as CSV"), this,
                  &OmbrelWindow::writeDepthProfilesCsv);
  file->addSeparator();
  file->addAction(QStringLiteral("Export spectra plo&t..."), this,
                  [this]() { spectrumGraph->exportImageAs(); });
  file->addAction(QStringLiteral("Export pro&files plot..."), this,
                  [this]() { profileGraph->exportImageAs(); });
  file->addAction(QStringLiteral("&Print spectra plot..."), this,
                  [this]() { spectrumGraph->print(); });
  file->addAction(QStringLiteral("Pri&nt profiles plot..."), this,
                  [this]() { profileGraph->print(); });
  file->addSeparator();
  buildAnalysisMenu(file);
  file->addSeparator();
  // Through close(), which asks about plot edits that are not saved.
  QAction* exitAction = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
  exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  file->addAction(QStringLiteral("Abo&ut"), this, &OmbrelWindow::about);

  auto* edit = new QMenu(QStringLiteral("&Edit"), this);
  undoAction = edit->addAction(QStringLiteral("&Undo"), this, [this]() {
    if (LvGraph* g = editedPlot(true)) g->undo();
  });
  undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction = edit->addAction(QStringLiteral("&Redo"), this, [this]() {
    if (LvGraph* g = editedPlot(false)) g->redo();
  });
  redoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  connect(edit, &QMenu::aboutToShow, this, &OmbrelWindow::updateEditActions);

  auto* conversion = new QMenu(QStringLiteral("&Conversion"), this);
  QAction* setupAction = conversion->addAction(QStringLiteral("&Experimental parameters"), this,
                                               &OmbrelWindow::experimentalSetup);
  setupAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  goAction = conversion->addAction(QStringLiteral("&Go"), this, [this]() { go(); });
  goAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  conversion->addAction(QStringLiteral("&Show ERD output"), this, &OmbrelWindow::showERDoutput);
  conversion->addAction(QStringLiteral("Sur&face energies"), this, &OmbrelWindow::calibView);
  conversion->addAction(QStringLiteral("&Layers"), this, &OmbrelWindow::showLayers);

  // The profile plot's view of a run's results, remembered in ombrel.view.
  auto* viewMenu = new QMenu(QStringLiteral("&View"), this);
  auto* units = new QActionGroup(this);
  const std::pair<const char*, DepthUnit> unitItems[] = {
      {"Depth in the deck's &unit", DepthUnit::Deck},
      {"Depth in 1E15 &at/cm2", DepthUnit::E15AtCm2},
      {"Depth in u&g/cm2", DepthUnit::UgCm2},
      {"Depth in &nm (with the sample's density)", DepthUnit::Nm}};
  for (const auto& [text, unit] : unitItems) {
    QAction* a = viewMenu->addAction(QString::fromUtf8(text));
    a->setCheckable(true);
    units->addAction(a);
    const DepthUnit u = unit;
    connect(a, &QAction::triggered, this, [this, u]() { setDepthUnit(u); });
    unitActions << a;
  }
  // The sample's density, for depths in nm (optional; 0 or empty: none).
  auto* densityBox = new QWidget(viewMenu);
  auto* densityRow = new QHBoxLayout(densityBox);
  densityRow->setContentsMargins(24, 2, 8, 2);
  densityRow->addWidget(new QLabel(QStringLiteral("Sample density (g/cm3):"), densityBox));
  densityEdit = new QLineEdit(densityBox);
  densityEdit->setObjectName(QStringLiteral("SampleDensityEdit"));
  densityEdit->setValidator(new NumberFieldValidator(densityEdit));
  densityEdit->setToolTip(QStringLiteral("The density of the sample in g/cm3, for depths in nm"));
  densityRow->addWidget(densityEdit);
  auto* densityAction = new QWidgetAction(viewMenu);
  densityAction->setText(QStringLiteral("Sample &density (g/cm3)"));
  densityAction->setDefaultWidget(densityBox);
  viewMenu->addAction(densityAction);
  connect(densityEdit, &QLineEdit::editingFinished, this, &OmbrelWindow::takeSampleDensity);
  viewMenu->addSeparator();
  atomicPercentAction =
      viewMenu->addAction(QStringLiteral("Concentrations in a&t.% of the detected elements"));
  atomicPercentAction->setCheckable(true);
  connect(atomicPercentAction, &QAction::toggled, this, &OmbrelWindow::setAtomicPercent);
  uncertaintyAction = viewMenu->addAction(QStringLiteral("Uncertainty &band"));
  uncertaintyAction->setCheckable(true);
  connect(uncertaintyAction, &QAction::toggled, this, &OmbrelWindow::setUncertaintyShown);
  syncViewActions();
  viewMenu->addSeparator();
  logCountsAction =
      viewMenu->addAction(QStringLiteral("&Logarithmic counts"), this, [this](bool on) {
        // Kept in the spectra's settings file with the rest of the axis.
        if (spectrumGraph->yAxis()->isLogarithmic() != on) spectrumGraph->toggleYAxis();
      });
  logCountsAction->setCheckable(true);
  logCountsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  // The spectra over the detector energy of each element's calibration.
  energyAction = viewMenu->addAction(QStringLiteral("&Energy (keV)"));
  energyAction->setCheckable(true);
  energyAction->setChecked(view.spectraInEnergy);
  connect(energyAction, &QAction::toggled, this, &OmbrelWindow::setSpectraInEnergy);
  viewMenu->addAction(QStringLiteral("Un&zoom both plots"), this, [this]() {
    spectrumGraph->unZoom();
    profileGraph->unZoom();
  });
  // The key Y in the plot toggles the same scale.
  connect(viewMenu, &QMenu::aboutToShow, this,
          [this]() { logCountsAction->setChecked(spectrumGraph->yAxis()->isLogarithmic()); });

  auto* window = new QMenu(QStringLiteral("&Window"), this);
  QAction* tile = window->addAction(QStringLiteral("&Tile"), mdi, &QMdiArea::tileSubWindows);
  tile->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T));
  QAction* cascade =
      window->addAction(QStringLiteral("&Cascade"), mdi, &QMdiArea::cascadeSubWindows);
  cascade->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

  menu = menuBar();
  menu->addMenu(file);
  menu->addMenu(edit);
  menu->addMenu(conversion);
  menu->addMenu(viewMenu);
  menu->addMenu(window);
}

void OmbrelWindow::buildToolBar() {
  auto* bar = new QToolBar(QStringLiteral("toolbar"), this);
  bar->setObjectName(QStringLiteral("toolbar"));
  addToolBar(Qt::TopToolBarArea, bar);
  statusBar();  // the buttons' texts also show there

  struct Button {
    QPixmap icon;
    const char* text;
    void (OmbrelWindow::*slot)();
  };
  const Button buttons[] = {
      {floppyIcon(), "Write depth profiles in single file",
       &OmbrelWindow::writeDepthProfilesMultiColumn},
      {setupIcon(), "Experimental parameters", &OmbrelWindow::experimentalSetup},
      {goIcon(), "Start conversion", nullptr},
  };
  for (const Button& b : buttons) {
    const QString text = QString::fromLatin1(b.text);
    auto* action = new QAction(QIcon(b.icon), text, this);
    action->setToolTip(text);
    action->setStatusTip(text);
    if (b.slot) {
      connect(action, &QAction::triggered, this, b.slot);
    } else {
      connect(action, &QAction::triggered, this, [this]() { go(); });
      goButton = action;
    }
    bar->addAction(action);
  }
}

LvGraph* OmbrelWindow::editedPlot(bool forUndo) const {
  auto able = [forUndo](LvGraph* g) { return g && (forUndo ? g->canUndo() : g->canRedo()); };
  // The plot the user works in, else the other one when only it can.
  LvGraph* active = nullptr;
  if (QMdiSubWindow* sub = mdi->activeSubWindow()) active = qobject_cast<LvGraph*>(sub->widget());
  if (able(active)) return active;
  for (LvGraph* g : {spectrumGraph, profileGraph})
    if (able(g)) return g;
  return nullptr;
}

void OmbrelWindow::updateEditActions() {
  LvGraph* u = editedPlot(true);
  LvGraph* r = editedPlot(false);
  undoAction->setEnabled(u != nullptr);
  redoAction->setEnabled(r != nullptr);
  undoAction->setText(u ? QStringLiteral("&Undo %1").arg(u->undoText()) : QStringLiteral("&Undo"));
  redoAction->setText(r ? QStringLiteral("&Redo %1").arg(r->redoText()) : QStringLiteral("&Redo"));
}

bool OmbrelWindow::runInProgress() const { return !session.isNull(); }

void OmbrelWindow::stopRun() {
  // Nothing of the run may reach a window that goes.
  delete session.data();  // its engine: SIGTERM, then SIGKILL after the grace period
}

void OmbrelWindow::closeEvent(QCloseEvent* event) {
  if (runInProgress() &&
      !prompt().question(this, QStringLiteral("Ombrel"),
                         QStringLiteral("A run is in progress.\nStop it and quit?"))) {
    event->ignore();
    return;
  }
  // The analysis holds the plots' edits too: one question for both. A run
  // stopped to quit leaves no analysis worth saving: that question was asked.
  if (!runInProgress() && !keepOrDiscardAnalysis()) {
    event->ignore();
    return;
  }
  event->accept();
  // Quitting: the run ends now, not only when the window is destroyed, and
  // no log viewer keeps the program going without its window.
  if (runInProgress()) {
    stopRun();
    setRunning(false);
  }
  for (const QPointer<QTextBrowser>& v : logViewers)
    if (v) v->close();
}

void OmbrelWindow::experimentalSetup() {
  // Created for one modal use; it loads Ombrel.exp and ombrel.par itself and
  // saves them on OK. The sample's density is no item of the deck: it is kept
  // with the profile view (ombrel.view) and edited there as in the View menu.
  ExperimentalSetupImpl dialog(this, nullptr);
  dialog.setSampleDensity(view.density);
  if (dialog.exec() == QDialog::Accepted && dialog.sampleDensity() != view.density)
    setSampleDensity(dialog.sampleDensity());
}

void OmbrelWindow::about() {
  QMessageBox::about(
      this, QStringLiteral("About Ombrel 2004"),
      QStringLiteral(
          "Ombrel 2004\n"
          "Elemental depth profiles from ERD time-of-flight spectra.\n\n"
          "This program is provided as it is, without any warranty; you use it and its\n"
          "results at your own risk, and you may pass it on only unchanged and free of charge.\n\n"
          "If you publish results obtained with Ombrel, please cite the publication\n"
          "that describes the program.\n\n"
          "The conversion engine Tarvex uses the published electronic stopping powers\n"
          "of the SRIM-95 tables (J. F. Ziegler, J. P. Biersack, U. Littmark); please\n"
          "cite that work too."));
}

void OmbrelWindow::takeSampleDensity() {
  const QString text = densityEdit->text();
  if (text.trimmed().isEmpty()) {
    setSampleDensity(0);
    return;
  }
  NumberFieldCheck check;
  double d = 0;
  if (!check.notNegative(QStringLiteral("Sample density (g/cm3)"), text, d)) {
    syncViewActions();
    prompt().warning(this, QStringLiteral("Ombrel"), check.message());
    return;
  }
  setSampleDensity(d);
}
