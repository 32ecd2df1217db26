// The window's layout, its events and selections, their counts and the
// overlays on the histogram.
#include "TofeWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include "BackgroundJob.h"
#include "ExperimentSpectra.h"
#include "LvColorBar.h"
#include "LvGraph.h"
#include "PlaneHistogram.h"
#include "PlaneReadout.h"
#include "Prompt.h"
#include "SelectionCanvas.h"
#include "TofeWindowFields.h"
#include "deckrules.h"
#include "histogram2d.h"
#include "listmodeevents.h"

using namespace tofewindow;

namespace {

// Histogram cells at most, along the time of flight and the energy.
constexpr int kCellsX = 2048, kCellsY = 1024;

// "HX 1.008" -> element and mass; the element in the deck's form.
bool parseName(const QString& name, std::string& element, double& mass) {
  const QStringList items = name.simplified().split(QLatin1Char(' '));
  if (items.size() != 2) return false;
  bool ok = false;
  mass = items[1].toDouble(&ok);
  if (!ok || !(mass > 0) || items[0].isEmpty() || items[0].size() > 2) return false;
  element = erd::deckSymbol(items[0].toUpper().toStdString());
  return true;
}

QColor selectionColor(int k) {
  // Apart from the colour scale's blue-violet-yellow and from the white background.
  static const QColor colors[] = {QColor(0, 160, 60),  QColor(230, 0, 120), QColor(0, 110, 230),
                                  QColor(240, 120, 0), QColor(0, 170, 170), QColor(130, 70, 20)};
  return colors[static_cast<std::size_t>(k) % std::size(colors)];
}

}  // namespace

struct TofeWindow::Loaded {
  tofe::EventFile file;
  tofe::Histogram2D histogram;
};

TofeWindow::TofeWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(kCaption);
  buildLayout();
  readExperiment();
  readSettings(kSettingsFile);
  redrawOverlays();
}

TofeWindow::~TofeWindow() = default;

void TofeWindow::buildLayout() {
  auto* splitter = new QSplitter(Qt::Horizontal, this);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(splitter);

  // The histogram, its colour bar, the readout and what the window is doing.
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  auto* planeRow = new QHBoxLayout;
  m_plane = new LvGraph(left);
  m_plane->setTitle(QStringLiteral("Events"));
  m_plane->xAxis()->setTitle(QStringLiteral("Time of flight (channel)"));
  m_plane->yAxis()->setTitle(QStringLiteral("Energy (channel)"));
  m_plane->xAxis()->setGrid(false);
  m_plane->yAxis()->setGrid(false);
  m_plane->legend().setVisible(false);
  m_plane->setReadOnly(true);
  m_plane->setMinimumSize(600, 420);
  m_colorBar = new LvColorBar(left);
  planeRow->addWidget(m_plane, 1);
  planeRow->addWidget(m_colorBar);
  leftLayout->addLayout(planeRow, 1);
  m_readout = new QLabel(left);
  m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
  leftLayout->addWidget(m_readout);
  auto* statusRow = new QHBoxLayout;
  m_status = new QLabel(QStringLiteral("No events: File > Open list-mode events."), left);
  m_progress = new QProgressBar(left);
  m_progress->setRange(0, 0);  // busy: the readers report no steps
  m_progress->setMaximumWidth(160);
  m_progress->hide();
  statusRow->addWidget(m_status, 1);
  statusRow->addWidget(m_progress);
  leftLayout->addLayout(statusRow);
  m_canvas = new SelectionCanvas(m_plane, &m_selections, this);

  auto* tabs = new QTabWidget(splitter);

  // Selections, their counts, the spectra and their preview.
  auto* selTab = new QWidget(tabs);
  auto* selLayout = new QVBoxLayout(selTab);
  auto* fileRow = new QHBoxLayout;
  auto* openEventsButton = new QPushButton(QStringLiteral("Open events..."), selTab);
  auto* loadButton = new QPushButton(QStringLiteral("Load selections..."), selTab);
  auto* saveButton = new QPushButton(QStringLiteral("Save selections..."), selTab);
  fileRow->addWidget(openEventsButton);
  fileRow->addWidget(loadButton);
  fileRow->addWidget(saveButton);
  selLayout->addLayout(fileRow);
  auto* drawRow = new QHBoxLayout;
  m_newName = new QComboBox(selTab);
  m_newName->setEditable(true);
  m_newName->setToolTip(QStringLiteral("Element and mass of a new selection, e.g. \"HX 1.008\""));
  auto* drawButton = new QPushButton(QStringLiteral("Draw"), selTab);
  drawButton->setToolTip(QStringLiteral(
      "Click the vertices on the histogram; a double click, Enter or a right click closes the "
      "polygon, Escape gives it up. Drag a vertex to move it; Delete removes the vertex under "
      "the pointer."));
  auto* deleteButton = new QPushButton(QStringLiteral("Delete"), selTab);
  drawRow->addWidget(new QLabel(QStringLiteral("New selection:"), selTab));
  drawRow->addWidget(m_newName, 1);
  drawRow->addWidget(drawButton);
  drawRow->addWidget(deleteButton);
  selLayout->addLayout(drawRow);
  m_selectionTable = new QTableWidget(0, 3, selTab);
  m_selectionTable->setHorizontalHeaderLabels(
      {QStringLiteral("Selection"), QStringLiteral("Events"), QStringLiteral("Taken earlier")});
  m_selectionTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_selectionTable->setSelectionMode(QAbstractItemView::SingleSelection);
  m_selectionTable->horizontalHeader()->setStretchLastSection(true);
  m_selectionTable->verticalHeader()->hide();
  selLayout->addWidget(m_selectionTable, 1);
  m_elementTable = new QTableWidget(0, 3, selTab);
  m_elementTable->setHorizontalHeaderLabels({QStringLiteral("Element"),
                                             QStringLiteral("Energy from"),
                                             QStringLiteral("Efficiency file")});
  m_elementTable->horizontalHeader()->setStretchLastSection(true);
  // As wide as the choice of the energies' source reads ("time of flight").
  m_elementTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_elementTable->verticalHeader()->hide();
  selLayout->addWidget(m_elementTable);
  m_preview = new LvGraph(selTab);
  m_preview->setTitle(QStringLiteral("Spectrum of the selection's element"));
  m_preview->xAxis()->setTitle(QStringLiteral("Energy (keV)"));
  m_preview->yAxis()->setTitle(QStringLiteral("Counts"));
  m_preview->legend().setVisible(false);
  m_preview->setReadOnly(true);
  m_preview->setMinimumHeight(200);
  selLayout->addWidget(m_preview, 1);
  m_makeButton = new QPushButton(QStringLiteral("Make spectra"), selTab);
  selLayout->addWidget(m_makeButton);
  m_report = new QPlainTextEdit(selTab);
  m_report->setReadOnly(true);
  m_report->setMaximumHeight(110);
  selLayout->addWidget(m_report);
  tabs->addTab(selTab, QStringLiteral("Selections"));

  // The telescope: calibrations and what a recoil crosses.
  auto* telTab = new QWidget(tabs);
  auto* form = new QFormLayout(telTab);
  auto edit = [&](const QString& label, const QString& value) {
    auto* e = new QLineEdit(value, telTab);
    form->addRow(label, e);
    connect(e, &QLineEdit::editingFinished, this, [this]() { redrawOverlays(); });
    return e;
  };
  m_tofA = edit(QStringLiteral("Time of flight a (ns/channel)"), QString());
  m_tofB = edit(QStringLiteral("Time of flight b (ns)"), QString());
  m_length = edit(QStringLiteral("Flight length L (m)"), QString());
  m_energySlope = edit(QStringLiteral("Energy slope (keV/channel)"), QString());
  m_energyZero = edit(QStringLiteral("Energy zero (keV)"), QStringLiteral("0"));
  const QString foils[] = {QStringLiteral("First timing foil"),
                           QStringLiteral("Second timing foil"), QStringLiteral("Detector window")};
  for (int k = 0; k < 3; ++k) {
    auto* row = new QHBoxLayout;
    m_foilElement[k] = new QLineEdit(telTab);
    m_foilElement[k]->setPlaceholderText(QStringLiteral("element"));
    m_foilThickness[k] = new QLineEdit(QStringLiteral("0"), telTab);
    m_foilThickness[k]->setToolTip(QStringLiteral("Thickness in the deck's depth unit"));
    row->addWidget(m_foilElement[k]);
    row->addWidget(m_foilThickness[k]);
    form->addRow(foils[k], row);
  }
  // The long texts wrap: unwrapped, each asks a tab wider than a laptop's
  // screen, and the window with it.
  auto* physics = new QLabel(
      QStringLiteral("t = a x channel + b; E = slope x channel + zero. A recoil of mass m crossing "
                     "L in t has E = m (L/t)^2 / 2 (relativity left out: below 0.1 % of E).\n"
                     "Energies from the time of flight are taken behind the first foil, those "
                     "from the energy detector behind both foils and the window."),
      telTab);
  physics->setWordWrap(true);
  form->addRow(physics);
  tabs->addTab(telTab, QStringLiteral("Telescope"));

  // The helper that fits a and b to picked surface edges.
  auto* calTab = new QWidget(tabs);
  auto* calLayout = new QVBoxLayout(calTab);
  auto* edgesHelp = new QLabel(
      QStringLiteral("Surface edges of the experiment's elements: K x beam energy less the first "
                     "foil. Select a row, pick its edge on the histogram, then fit."),
      calTab);
  edgesHelp->setWordWrap(true);
  calLayout->addWidget(edgesHelp);
  auto* edgeButtons = new QHBoxLayout;
  auto* edgesButton = new QPushButton(QStringLiteral("Edge energies"), calTab);
  auto* pickButton = new QPushButton(QStringLiteral("Pick edge"), calTab);
  auto* fitButton = new QPushButton(QStringLiteral("Fit a and b"), calTab);
  edgeButtons->addWidget(edgesButton);
  edgeButtons->addWidget(pickButton);
  edgeButtons->addWidget(fitButton);
  calLayout->addLayout(edgeButtons);
  m_edgeTable = new QTableWidget(0, 5, calTab);
  m_edgeTable->setHorizontalHeaderLabels(
      {QStringLiteral("Element"), QStringLiteral("Mass (u)"), QStringLiteral("Energy (keV)"),
       QStringLiteral("Edge channel"), QStringLiteral("Residual (ns)")});
  m_edgeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_edgeTable->verticalHeader()->hide();
  calLayout->addWidget(m_edgeTable, 1);
  m_fitResult = new QLabel(calTab);
  calLayout->addWidget(m_fitResult);
  tabs->addTab(calTab, QStringLiteral("ToF calibration"));

  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({720, 480});
  // Within the screen it opens on (a laptop's 1280 x 800 too).
  const QSize wanted(1200, 760);
  resize(screen() ? wanted.boundedTo(screen()->availableGeometry().size()) : wanted);

  connect(openEventsButton, &QPushButton::clicked, this, &TofeWindow::chooseEvents);
  connect(loadButton, &QPushButton::clicked, this, &TofeWindow::chooseSelections);
  connect(saveButton, &QPushButton::clicked, this, &TofeWindow::chooseSaveSelections);
  connect(drawButton, &QPushButton::clicked, this, [this]() {
    std::string element;
    double mass = 0;
    if (!parseName(m_newName->currentText(), element, mass)) {
      prompt().warning(
          this, kCaption,
          QStringLiteral("Name the new selection by element and mass, e.g. \"HX 1.008\"."));
      return;
    }
    m_canvas->startDrawing();
  });
  connect(deleteButton, &QPushButton::clicked, this, [this]() {
    const int row = m_selectionTable->currentRow();
    if (row >= 0) removeSelection(row);
  });
  connect(m_makeButton, &QPushButton::clicked, this, [this]() { makeSpectra(); });
  connect(m_canvas, &SelectionCanvas::drawingChanged, this, [this]() { redrawOverlays(); });
  connect(m_canvas, &SelectionCanvas::drawingFinished, this,
          [this](const std::vector<tofe::Vertex>& polygon) {
            addSelection(m_newName->currentText(), polygon);
          });
  connect(m_canvas, &SelectionCanvas::vertexDragged, this, [this](int, bool moving) {
    redrawOverlays();
    if (!moving) recount();
  });
  connect(m_canvas, &SelectionCanvas::pointerMoved, this, [this](double tof, double energy) {
    QString text =
        QString::fromStdString(tofe::readoutText(tofe::planePoint(telescope(), tof, energy)));
    if (const LvImage* image = m_plane->image())
      text += QStringLiteral("   counts %1").arg(image->valueAt(tof, energy));
    m_readout->setText(text);
  });
  connect(m_selectionTable, &QTableWidget::currentCellChanged, this, [this]() {
    redrawOverlays();
    showPreview();
  });
  connect(m_selectionTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    // The name typed over a selection's: element and mass.
    const int row = item->row();
    if (item->column() != 0 || row < 0 || row >= static_cast<int>(m_selections.size())) return;
    tofe::Selection& s = m_selections[static_cast<std::size_t>(row)];
    std::string element;
    double mass = 0;
    if (parseName(item->text(), element, mass) && (element != s.element || mass != s.mass)) {
      s.element = element;
      s.mass = mass;
      refreshElements();
      recount();
    } else if (item->text() != QString::fromStdString(s.name())) {
      QSignalBlocker block(m_selectionTable);
      item->setText(QString::fromStdString(s.name()));
    }
  });
  connect(m_elementTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
    if (column != 2) return;
    const QString f = prompt().openFileName(this, QStringLiteral("Efficiency file"), QString(),
                                            QStringLiteral("Efficiency (*.eff);;All files (*)"));
    if (!f.isEmpty()) m_elementTable->setItem(row, 2, cell(QDir().relativeFilePath(f), true));
    showPreview();
  });
  connect(m_elementTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() == 2) showPreview();
  });
  connect(edgesButton, &QPushButton::clicked, this, &TofeWindow::computeEdges);
  connect(pickButton, &QPushButton::clicked, this, [this]() {
    if (m_edgeTable->currentRow() < 0) {
      prompt().warning(this, kCaption, QStringLiteral("Select the element whose edge you pick."));
      return;
    }
    m_canvas->startPicking();
    m_status->setText(QStringLiteral("Click the surface edge on the histogram."));
  });
  connect(m_canvas, &SelectionCanvas::pointPicked, this, [this](double tof, double) {
    const int row = m_edgeTable->currentRow();
    if (row >= 0) m_edgeTable->setItem(row, 3, cell(QString::number(tof, 'f', 1), true));
    redrawOverlays();
    m_status->setText(QStringLiteral("Edge picked at channel %1.").arg(tof, 0, 'f', 1));
  });
  connect(fitButton, &QPushButton::clicked, this, &TofeWindow::fitCalibration);
}

void TofeWindow::readExperiment() {
  QString error;
  m_haveExperiment = loadExperiment(m_experiment, error);
  m_newName->clear();
  if (!m_haveExperiment) return;
  std::set<QString> seen;
  auto offer = [&](const QString& symbol, double mass) {
    const QString name = QStringLiteral("%1 %2")
                             .arg(QString::fromStdString(erd::deckSymbol(symbol.toStdString())))
                             .arg(mass);
    if (seen.insert(name).second) m_newName->addItem(name);
  };
  for (const ElementParam& p : m_experiment.pages) offer(p.element.symbol, p.element.mass);
  offer(m_experiment.monitor.symbol, m_experiment.monitor.mass);
}

void TofeWindow::setBusy(bool on, const QString& what) {
  m_busy += on ? 1 : -1;
  if (m_busy < 0) m_busy = 0;
  m_progress->setVisible(m_busy > 0);
  m_makeButton->setEnabled(m_busy == 0);
  if (!what.isEmpty()) m_status->setText(what);
}

long TofeWindow::eventCount() const { return m_events ? static_cast<long>(m_events->size()) : 0; }

QString TofeWindow::readout() const { return m_readout->text(); }
QString TofeWindow::report() const { return m_report->toPlainText(); }

void TofeWindow::chooseEvents() {
  const QString f =
      prompt().openFileName(this, QStringLiteral("Open list-mode events"), QString(),
                            QStringLiteral("List-mode events (*.asc *.lst *.txt);;All files (*)"));
  if (!f.isEmpty()) openEvents(f);
}

bool TofeWindow::openEvents(const QString& path) {
  if (m_busy > 0) return false;
  setBusy(true, QStringLiteral("Reading %1 ...").arg(QFileInfo(path).fileName()));
  const std::string file = QFile::encodeName(path).toStdString();
  runInBackground<Loaded>(
      this,
      [file]() {
        Loaded l;
        l.file = tofe::readEvents(file);
        if (l.file.ok()) l.histogram = tofe::planeHistogram(l.file.events, kCellsX, kCellsY);
        return l;
      },
      [this, path](Loaded& l) {
        setBusy(false, QString());
        if (!l.file.ok()) {
          m_status->setText(
              QStringLiteral("Not read: %1").arg(QString::fromStdString(l.file.error)));
          prompt().warning(this, kCaption, QString::fromStdString(l.file.error));
          emit eventsLoaded(false);
          return;
        }
        m_eventFile = path;
        readSettingsBeside(path);
        showEvents(l);
        emit eventsLoaded(true);
      });
  return true;
}

void TofeWindow::showEvents(Loaded& l) {
  const tofe::Histogram2D& h = l.histogram;
  std::vector<double> counts(h.counts.begin(), h.counts.end());
  m_plane->setImage(
      std::make_unique<LvImage>(h.nx, h.ny, h.x0, h.x1, h.y0, h.y1, std::move(counts)));
  m_colorBar->setScale(m_plane->image()->colorScale());
  m_plane->unZoom();
  m_events = std::make_shared<const std::vector<tofe::Event>>(std::move(l.file.events));
  setWindowTitle(kCaption + QStringLiteral(" - ") + QFileInfo(m_eventFile).fileName());
  m_readSummary = QStringLiteral("%1: %2 events in %3 lines")
                      .arg(QFileInfo(m_eventFile).fileName())
                      .arg(m_events->size())
                      .arg(l.file.lines);
  m_status->setText(m_readSummary);
  redrawOverlays();
  recount();
}

void TofeWindow::chooseSelections() {
  const QString f = prompt().openFileName(this, QStringLiteral("Load selections"), QString(),
                                          QStringLiteral("Selections (*.sel);;All files (*)"));
  if (!f.isEmpty()) openSelections(f);
}

void TofeWindow::chooseSaveSelections() {
  const QString f =
      prompt().saveFileName(this, QStringLiteral("Save selections"), QStringLiteral("cuts.sel"),
                            QStringLiteral("Selections (*.sel);;All files (*)"));
  if (!f.isEmpty()) saveSelections(f);
}

bool TofeWindow::openSelections(const QString& path) {
  const tofe::SelectionsRead r = tofe::readSelections(QFile::encodeName(path).toStdString());
  if (!r.ok()) {
    prompt().warning(this, kCaption, QString::fromStdString(r.error));
    return false;
  }
  m_canvas->cancelDrawing();
  m_selections = r.selections;
  refreshElements();
  recount();
  return true;
}

bool TofeWindow::saveSelections(const QString& path) {
  QFile f(path);
  const QByteArray text = QByteArray::fromStdString(tofe::formatSelections(m_selections));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size()) {
    prompt().warning(this, kCaption, QStringLiteral("Can't write %1.").arg(path));
    return false;
  }
  return true;
}

bool TofeWindow::addSelection(const QString& name, const std::vector<tofe::Vertex>& vertices) {
  tofe::Selection s;
  if (vertices.size() < 3 || !parseName(name, s.element, s.mass)) return false;
  s.vertices = vertices;
  m_selections.push_back(s);
  refreshElements();
  recount();
  return true;
}

void TofeWindow::removeSelection(int index) {
  if (index < 0 || index >= static_cast<int>(m_selections.size())) return;
  m_selections.erase(m_selections.begin() + index);
  refreshElements();
  recount();
}

void TofeWindow::recount() {
  const quint64 generation = ++m_generation;
  refreshTable();  // names now, counts when they are made
  redrawOverlays();
  if (!m_events) {
    m_assignment = tofe::Assignment{};
    emit countsUpdated();
    return;
  }
  setBusy(true, QStringLiteral("Counting the selections ..."));
  auto events = m_events;
  auto selections = m_selections;
  runInBackground<tofe::Assignment>(
      this, [events, selections]() { return tofe::assignEvents(*events, selections); },
      [this, generation](tofe::Assignment& a) {
        setBusy(false, QString());
        if (generation != m_generation) return;  // the selections changed meanwhile
        m_assignment = std::move(a);
        m_status->setText(m_readSummary);
        refreshTable();
        showPreview();
        emit countsUpdated();
      });
}

void TofeWindow::refreshTable() {
  QSignalBlocker block(m_selectionTable);
  const int current = m_selectionTable->currentRow();
  m_selectionTable->setRowCount(static_cast<int>(m_selections.size()));
  const bool counted = m_assignment.counts.size() == m_selections.size() && m_events;
  for (int k = 0; k < static_cast<int>(m_selections.size()); ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    auto* name = cell(QString::fromStdString(m_selections[i].name()), true);
    name->setForeground(selectionColor(k));
    m_selectionTable->setItem(k, 0, name);
    m_selectionTable->setItem(k, 1,
                              cell(counted ? QString::number(m_assignment.counts[i]) : QString()));
    m_selectionTable->setItem(
        k, 2, cell(counted ? QString::number(m_assignment.overlapped[i]) : QString()));
  }
  if (current >= 0 && current < m_selectionTable->rowCount())
    m_selectionTable->setCurrentCell(current, 0);
}

tofe::Telescope TofeWindow::telescope() const {
  tofe::Telescope t;
  readNumber(m_tofA, t.tof.a);
  readNumber(m_tofB, t.tof.b);
  readNumber(m_length, t.tof.length);
  readNumber(m_energySlope, t.energy.slope);
  readNumber(m_energyZero, t.energy.zero);
  tofe::Foil* foils[] = {&t.firstFoil, &t.secondFoil, &t.window};
  for (int k = 0; k < 3; ++k) {
    foils[k]->element = m_foilElement[k]->text().trimmed().toUpper().toStdString();
    readNumber(m_foilThickness[k], foils[k]->thickness);
  }
  return t;
}

void TofeWindow::setTelescope(const tofe::Telescope& t) {
  m_tofA->setText(number(t.tof.a));
  m_tofB->setText(number(t.tof.b));
  m_length->setText(number(t.tof.length));
  m_energySlope->setText(number(t.energy.slope));
  m_energyZero->setText(number(t.energy.zero));
  const tofe::Foil* foils[] = {&t.firstFoil, &t.secondFoil, &t.window};
  for (int k = 0; k < 3; ++k) {
    m_foilElement[k]->setText(QString::fromStdString(foils[k]->element));
    m_foilThickness[k]->setText(number(foils[k]->thickness));
  }
  redrawOverlays();
}

void TofeWindow::redrawOverlays() {
  if (!m_plane) return;
  m_plane->clear();
  const tofe::Telescope t = telescope();
  const LvImage* image = m_plane->image();
  // The mass curves of the experiment's elements.
  if (image && m_haveExperiment) {
    std::set<std::pair<QString, double>> drawn;
    auto curve = [&](const QString& symbol, double mass) {
      if (!(mass > 0) || !drawn.insert({symbol, mass}).second) return;
      // See-through: a curve runs along its band, which would hide under it.
      auto d = std::make_unique<LvDataSet>(QStringLiteral("%1 %2").arg(symbol).arg(mass),
                                           QPen(QColor(110, 110, 110, 110), 1, Qt::DashLine), 0,
                                           3.0, QPen(Qt::gray));
      for (const tofe::Vertex& v : tofe::massCurve(t, mass, image->x0(), image->x1(), 400))
        if (v.energy >= image->y0() && v.energy <= image->y1()) d->append(v.tof, v.energy);
      d->setScalesAxes(false);
      if (d->count() > 1) m_plane->addDataSet(std::move(d));
    };
    for (const ElementParam& p : m_experiment.pages) curve(p.element.symbol, p.element.mass);
    curve(m_experiment.monitor.symbol, m_experiment.monitor.mass);
  }
  // The selections, the current one thicker, and the polygon being drawn.
  const int current = m_selectionTable ? m_selectionTable->currentRow() : -1;
  for (int k = 0; k < static_cast<int>(m_selections.size()); ++k) {
    const tofe::Selection& s = m_selections[static_cast<std::size_t>(k)];
    const QColor c = selectionColor(k);
    auto d = std::make_unique<LvDataSet>(QString::fromStdString(s.name()),
                                         QPen(c, k == current ? 3 : 1.5), LvDataSet::FilledSquare,
                                         2.0, QPen(c, 1));
    for (const tofe::Vertex& v : s.vertices) d->append(v.tof, v.energy);
    if (!s.vertices.empty()) d->append(s.vertices.front().tof, s.vertices.front().energy);
    d->setScalesAxes(false);
    m_plane->addDataSet(std::move(d));
  }
  // The surface edges picked for the calibration helper.
  for (int r = 0; image && m_edgeTable && r < m_edgeTable->rowCount(); ++r) {
    bool ok = false;
    const double channel =
        m_edgeTable->item(r, 3) ? m_edgeTable->item(r, 3)->text().toDouble(&ok) : 0;
    if (!ok) continue;
    auto d =
        std::make_unique<LvDataSet>(m_edgeTable->item(r, 0)->text() + QStringLiteral(" edge"),
                                    QPen(Qt::black, 1, Qt::DashDotLine), 0, 2.0, QPen(Qt::black));
    d->append(channel, image->y0());
    d->append(channel, image->y1());
    d->setScalesAxes(false);
    m_plane->addDataSet(std::move(d));
  }
  if (m_canvas && !m_canvas->drawn().empty()) {
    auto d = std::make_unique<LvDataSet>(QStringLiteral("new"), QPen(Qt::black, 1.5, Qt::DotLine),
                                         LvDataSet::HollowSquare, 2.0, QPen(Qt::black, 1));
    for (const tofe::Vertex& v : m_canvas->drawn()) d->append(v.tof, v.energy);
    d->setScalesAxes(false);
    m_plane->addDataSet(std::move(d));
  }
  m_plane->redraw();
}

TofeWindow* openTofeWindow(QWidget* parent) {
  auto* w = new TofeWindow(parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->chooseEvents();
  return w;
}
