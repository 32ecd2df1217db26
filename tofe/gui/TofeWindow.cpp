#include "TofeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <set>

#include "BackgroundJob.h"
#include "DeckFile.h"
#include "ExperimentSpectra.h"
#include "LvColorBar.h"
#include "LvGraph.h"
#include "ParameterFiles.h"
#include "PlaneHistogram.h"
#include "PlaneReadout.h"
#include "Prompt.h"
#include "SelectionCanvas.h"
#include "SurfaceEdges.h"
#include "deckrules.h"
#include "histogram2d.h"
#include "listmodeevents.h"
#include "tofcalibration.h"

namespace {

const QString kCaption = QStringLiteral("Time of flight - energy");
// Histogram cells at most, along the time of flight and the energy.
constexpr int kCellsX = 2048, kCellsY = 1024;

QString number(double v) { return QString::number(v, 'g', 10); }

bool readNumber(const QLineEdit* edit, double& v) {
  bool ok = false;
  v = edit->text().trimmed().toDouble(&ok);
  return ok && std::isfinite(v);
}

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
  static const QColor colors[] = {QColor(0, 160, 60),  QColor(230, 0, 120),  QColor(0, 110, 230),
                                  QColor(240, 120, 0), QColor(0, 170, 170), QColor(130, 70, 20)};
  return colors[static_cast<std::size_t>(k) % std::size(colors)];
}

QTableWidgetItem* cell(const QString& text, bool editable = false) {
  auto* item = new QTableWidgetItem(text);
  if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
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
  readSettings();
  redrawOverlays();
}

namespace {
const QString kSettingsFile = QStringLiteral("ombrel.tofe");
}

void TofeWindow::readSettings() {
  QFile f(kSettingsFile);
  if (!f.open(QIODevice::ReadOnly)) return;
  std::string error;
  if (!tofe::parseTelescopeSettings(f.readAll().toStdString(), m_remembered, error)) {
    m_status->setText(QStringLiteral("Not read: %1").arg(QString::fromStdString(error)));
    return;
  }
  setTelescope(m_remembered.telescope);
}

tofe::TelescopeSettings TofeWindow::settings() const {
  tofe::TelescopeSettings s = m_remembered;
  s.telescope = telescope();
  for (int r = 0; r < m_elementTable->rowCount(); ++r) {
    const std::string el = m_elementTable->item(r, 0)->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(m_elementTable->cellWidget(r, 1)))
      s.source[el] = combo->currentIndex() == 1 ? tofe::EnergySource::EnergyDetector
                                                : tofe::EnergySource::TimeOfFlight;
    const QTableWidgetItem* file = m_elementTable->item(r, 2);
    s.efficiencyFile[el] = file ? file->text().trimmed().toStdString() : std::string();
  }
  return s;
}

void TofeWindow::writeSettings() {
  m_remembered = settings();
  QFile f(kSettingsFile);
  const QByteArray text = QByteArray::fromStdString(tofe::formatTelescopeSettings(m_remembered));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
    m_status->setText(QStringLiteral("Can't write %1.").arg(kSettingsFile));
}

void TofeWindow::closeEvent(QCloseEvent* event) {
  writeSettings();
  QWidget::closeEvent(event);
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
  m_plane->setLegendVisible(false);
  m_plane->readOnly = true;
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
  m_elementTable->setHorizontalHeaderLabels(
      {QStringLiteral("Element"), QStringLiteral("Energy from"), QStringLiteral("Efficiency file")});
  m_elementTable->horizontalHeader()->setStretchLastSection(true);
  m_elementTable->verticalHeader()->hide();
  selLayout->addWidget(m_elementTable);
  m_preview = new LvGraph(selTab);
  m_preview->setTitle(QStringLiteral("Spectrum of the selection's element"));
  m_preview->xAxis()->setTitle(QStringLiteral("Energy (keV)"));
  m_preview->yAxis()->setTitle(QStringLiteral("Counts"));
  m_preview->setLegendVisible(false);
  m_preview->readOnly = true;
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
  const QString foils[] = {QStringLiteral("First timing foil"), QStringLiteral("Second timing foil"),
                           QStringLiteral("Detector window")};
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
  form->addRow(new QLabel(
      QStringLiteral("t = a x channel + b; E = slope x channel + zero. A recoil of mass m crossing "
                     "L in t has E = m (L/t)^2 / 2 (relativity left out: below 0.1 % of E).\n"
                     "Energies from the time of flight are taken behind the first foil, those "
                     "from the energy detector behind both foils and the window."),
      telTab));
  tabs->addTab(telTab, QStringLiteral("Telescope"));

  // The helper that fits a and b to picked surface edges.
  auto* calTab = new QWidget(tabs);
  auto* calLayout = new QVBoxLayout(calTab);
  calLayout->addWidget(new QLabel(
      QStringLiteral("Surface edges of the experiment's elements: K x beam energy less the first "
                     "foil. Select a row, pick its edge on the histogram, then fit."),
      calTab));
  auto* edgeButtons = new QHBoxLayout;
  auto* edgesButton = new QPushButton(QStringLiteral("Edge energies"), calTab);
  auto* pickButton = new QPushButton(QStringLiteral("Pick edge"), calTab);
  auto* fitButton = new QPushButton(QStringLiteral("Fit a and b"), calTab);
  edgeButtons->addWidget(edgesButton);
  edgeButtons->addWidget(pickButton);
  edgeButtons->addWidget(fitButton);
  calLayout->addLayout(edgeButtons);
  m_edgeTable = new QTableWidget(0, 5, calTab);
  m_edgeTable->setHorizontalHeaderLabels({QStringLiteral("Element"), QStringLiteral("Mass (u)"),
                                          QStringLiteral("Energy (keV)"), QStringLiteral("Edge channel"),
                                          QStringLiteral("Residual (ns)")});
  m_edgeTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_edgeTable->verticalHeader()->hide();
  calLayout->addWidget(m_edgeTable, 1);
  m_fitResult = new QLabel(calTab);
  calLayout->addWidget(m_fitResult);
  tabs->addTab(calTab, QStringLiteral("ToF calibration"));

  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 2);
  splitter->setSizes({720, 480});
  resize(1200, 760);

  connect(openEventsButton, &QPushButton::clicked, this, &TofeWindow::chooseEvents);
  connect(loadButton, &QPushButton::clicked, this, &TofeWindow::chooseSelections);
  connect(saveButton, &QPushButton::clicked, this, &TofeWindow::chooseSaveSelections);
  connect(drawButton, &QPushButton::clicked, this, [this]() {
    std::string element;
    double mass = 0;
    if (!parseName(m_newName->currentText(), element, mass)) {
      prompt().warning(this, kCaption,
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
    QString text = QString::fromStdString(tofe::readoutText(tofe::planePoint(telescope(), tof, energy)));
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
  const QString f = prompt().openFileName(this, QStringLiteral("Open list-mode events"), QString(),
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
          m_status->setText(QStringLiteral("Not read: %1").arg(QString::fromStdString(l.file.error)));
          prompt().warning(this, kCaption, QString::fromStdString(l.file.error));
          emit eventsLoaded(false);
          return;
        }
        m_eventFile = path;
        showEvents(l);
        emit eventsLoaded(true);
      });
  return true;
}

void TofeWindow::showEvents(Loaded& l) {
  const tofe::Histogram2D& h = l.histogram;
  std::vector<double> counts(h.counts.begin(), h.counts.end());
  m_plane->setImage(std::make_unique<LvImage>(h.nx, h.ny, h.x0, h.x1, h.y0, h.y1, std::move(counts)));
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
  const QString f = prompt().saveFileName(this, QStringLiteral("Save selections"),
                                          QStringLiteral("cuts.sel"),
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
    m_selectionTable->setItem(k, 1, cell(counted ? QString::number(m_assignment.counts[i]) : QString()));
    m_selectionTable->setItem(k, 2, cell(counted ? QString::number(m_assignment.overlapped[i]) : QString()));
  }
  if (current >= 0 && current < m_selectionTable->rowCount()) m_selectionTable->setCurrentCell(current, 0);
}

void TofeWindow::refreshElements() {
  // One row per element symbol, keeping what a row held.
  std::vector<QString> symbols;
  for (const tofe::Selection& s : m_selections) {
    const QString el = QString::fromStdString(s.element);
    if (std::find(symbols.begin(), symbols.end(), el) == symbols.end()) symbols.push_back(el);
  }
  std::map<QString, std::pair<int, QString>> kept;
  for (int r = 0; r < m_elementTable->rowCount(); ++r) {
    auto* combo = qobject_cast<QComboBox*>(m_elementTable->cellWidget(r, 1));
    const QTableWidgetItem* file = m_elementTable->item(r, 2);
    kept[m_elementTable->item(r, 0)->text()] = {combo ? combo->currentIndex() : 0,
                                                file ? file->text() : QString()};
  }
  m_elementTable->setRowCount(static_cast<int>(symbols.size()));
  for (int r = 0; r < static_cast<int>(symbols.size()); ++r) {
    const QString& el = symbols[static_cast<std::size_t>(r)];
    m_elementTable->setItem(r, 0, cell(el));
    auto* combo = new QComboBox(m_elementTable);
    combo->addItems({QStringLiteral("time of flight"), QStringLiteral("energy detector")});
    const auto k = kept.find(el);
    // A row new to the list as the settings remember its element.
    const auto source = m_remembered.source.find(el.toStdString());
    const auto file = m_remembered.efficiencyFile.find(el.toStdString());
    if (k != kept.end())
      combo->setCurrentIndex(k->second.first);
    else if (source != m_remembered.source.end())
      combo->setCurrentIndex(source->second == tofe::EnergySource::EnergyDetector ? 1 : 0);
    connect(combo, &QComboBox::currentIndexChanged, this, [this]() { showPreview(); });
    m_elementTable->setCellWidget(r, 1, combo);
    const QString efficiency = k != kept.end() ? k->second.second
                               : file != m_remembered.efficiencyFile.end()
                                   ? QString::fromStdString(file->second)
                                   : QString();
    m_elementTable->setItem(r, 2, cell(efficiency, true));
  }
}

void TofeWindow::setEnergySource(const QString& element, tofe::EnergySource source) {
  const QString el = QString::fromStdString(erd::deckSymbol(element.toStdString()));
  for (int r = 0; r < m_elementTable->rowCount(); ++r)
    if (m_elementTable->item(r, 0)->text() == el)
      if (auto* combo = qobject_cast<QComboBox*>(m_elementTable->cellWidget(r, 1)))
        combo->setCurrentIndex(source == tofe::EnergySource::EnergyDetector ? 1 : 0);
}

void TofeWindow::setEfficiencyFile(const QString& element, const QString& file) {
  const QString el = QString::fromStdString(erd::deckSymbol(element.toStdString()));
  for (int r = 0; r < m_elementTable->rowCount(); ++r)
    if (m_elementTable->item(r, 0)->text() == el) m_elementTable->setItem(r, 2, cell(file, true));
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

tofe::SpectrumOptions TofeWindow::spectrumOptions(
    std::vector<std::unique_ptr<tofe::Efficiency>>& kept, QString& error) const {
  tofe::SpectrumOptions o;
  o.telescope = telescope();
  for (int r = 0; r < m_elementTable->rowCount(); ++r) {
    const std::string el = m_elementTable->item(r, 0)->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(m_elementTable->cellWidget(r, 1)))
      o.source[el] = combo->currentIndex() == 1 ? tofe::EnergySource::EnergyDetector
                                                : tofe::EnergySource::TimeOfFlight;
    const QTableWidgetItem* file = m_elementTable->item(r, 2);
    if (!file || file->text().trimmed().isEmpty()) continue;
    const tofe::EfficiencyRead e = tofe::readEfficiency(QFile::encodeName(file->text().trimmed()).toStdString());
    if (!e.ok()) {
      error = QString::fromStdString(e.error);
      return o;
    }
    kept.push_back(std::make_unique<tofe::Efficiency>(e.efficiency));
    o.efficiency[el] = kept.back().get();
  }
  return o;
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
      auto d = std::make_unique<LvDataSet>(QStringLiteral("%1 %2").arg(symbol).arg(mass),
                                           QPen(QColor(110, 110, 110), 1, Qt::DashLine), 0, 3.0,
                                           QPen(Qt::gray));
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
    auto d = std::make_unique<LvDataSet>(QString::fromStdString(s.name()), QPen(c, k == current ? 3 : 1.5),
                                         LvDataSet::FilledSquare, 2.0, QPen(c, 1));
    for (const tofe::Vertex& v : s.vertices) d->append(v.tof, v.energy);
    if (!s.vertices.empty()) d->append(s.vertices.front().tof, s.vertices.front().energy);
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

void TofeWindow::showPreview() {
  m_preview->clear();
  const int row = m_selectionTable->currentRow();
  if (!m_events || row < 0 || row >= static_cast<int>(m_selections.size()) ||
      m_assignment.owner.size() != m_events->size()) {
    m_preview->redraw();
    return;
  }
  // The selections of the row's element and mass, as its spectrum merges them.
  const tofe::Selection& s = m_selections[static_cast<std::size_t>(row)];
  std::vector<int> same;
  for (int k = 0; k < static_cast<int>(m_selections.size()); ++k)
    if (m_selections[static_cast<std::size_t>(k)].element == s.element &&
        m_selections[static_cast<std::size_t>(k)].mass == s.mass)
      same.push_back(k);
  std::vector<std::unique_ptr<tofe::Efficiency>> kept;
  QString error;
  const tofe::SpectrumOptions o = spectrumOptions(kept, error);
  if (!error.isEmpty()) {
    m_preview->setTitle(error);
    m_preview->redraw();
    return;
  }
  std::string why;
  const tofe::SpectrumRequest r = tofe::spectrumRequest(o, s.element, s.mass, why);
  if (!why.empty()) {
    m_preview->setTitle(QString::fromStdString(why));
    m_preview->redraw();
    return;
  }
  const tofe::MadeSpectrum m = tofe::makeSpectrum(*m_events, m_assignment.owner, same, r);
  if (!m.ok()) {
    m_preview->setTitle(QString::fromStdString(m.error));
    m_preview->redraw();
    return;
  }
  auto d = std::make_unique<LvDataSet>(QString::fromStdString(s.name()), QPen(QColor(33, 150, 243), 1),
                                       0, 3.0, QPen(QColor(33, 150, 243)));
  for (int k = 1; k <= tofe::kSpectrumChannels; ++k)
    d->append(m.zero + (k - 1) * m.slope, static_cast<double>(m.counts[static_cast<std::size_t>(k - 1)]));
  m_preview->setTitle(QStringLiteral("%1: %2 events, %3 keV/channel")
                          .arg(QString::fromStdString(s.name()))
                          .arg(m.events)
                          .arg(m.slope));
  m_preview->addDataSet(std::move(d));
  m_preview->unZoom();
}

bool TofeWindow::makeSpectra() {
  if (m_busy > 0) return false;
  if (!m_events) {
    prompt().warning(this, kCaption, QStringLiteral("Open an event file first."));
    return false;
  }
  if (m_selections.empty()) {
    prompt().warning(this, kCaption, QStringLiteral("Draw or load the selections first."));
    return false;
  }
  auto kept = std::make_shared<std::vector<std::unique_ptr<tofe::Efficiency>>>();
  QString error;
  const tofe::SpectrumOptions options = spectrumOptions(*kept, error);
  if (!error.isEmpty()) {
    prompt().warning(this, kCaption, error);
    return false;
  }
  setBusy(true, QStringLiteral("Making the spectra ..."));
  auto events = m_events;
  auto selections = m_selections;
  runInBackground<tofe::SpectrumSet>(
      this, [events, selections, options, kept]() { return tofe::makeSpectra(*events, selections, options); },
      [this, options](tofe::SpectrumSet& set) {
        setBusy(false, QString());
        saveSpectra(set, options.telescope);
      });
  return true;
}

void TofeWindow::saveSpectra(const tofe::SpectrumSet& set, const tofe::Telescope& telescope) {
  auto fail = [this](const QString& why) {
    m_status->setText(QStringLiteral("No spectra written."));
    if (!why.isEmpty()) prompt().warning(this, kCaption, why);
    emit spectraMade(false);
  };
  if (!set.ok()) return fail(QString::fromStdString(set.error));
  ExperimentModel model;
  QString error;
  if (!loadExperiment(model, error)) return fail(error);
  QString dir = model.settings.workingDir;
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  std::string why;
  if (!tofe::writeSpectra(set, QFile::encodeName(dir).toStdString(), why))
    return fail(QString::fromStdString(why));
  QStringList notes;
  if (!fillExperiment(model, set, telescope, notes, error)) return fail(error);
  if (!saveExperiment(model, QStringLiteral("Ombrel.exp"), QStringLiteral("ombrel.par"), this))
    return fail(QString());  // the user was told
  m_experiment = model;
  writeSettings();
  QStringList lines;
  for (const tofe::ElementSpectrum& e : set.spectra)
    lines << QStringLiteral("%1%2: %3 events, %4 keV/channel%5")
                 .arg(dir, QString::fromStdString(e.file))
                 .arg(e.spectrum.events)
                 .arg(e.spectrum.slope)
                 .arg(e.weighted ? QStringLiteral(", weighted (unweighted beside it)") : QString());
  for (const QString& n : notes) lines << QStringLiteral("Ombrel.exp: ") + n;
  m_report->setPlainText(lines.join(QLatin1Char('\n')));
  m_status->setText(QStringLiteral("Spectra written; the experiment reads them."));
  emit spectraMade(true);
}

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
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = tofe::surfaceEdges(deckInput(model, model.monitorPage()), t.firstFoil, "", edges, why);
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

TofeWindow* openTofeWindow(QWidget* parent) {
  auto* w = new TofeWindow(parent);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->chooseEvents();
  return w;
}
