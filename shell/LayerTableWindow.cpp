/*
 * Shows a run's layers as a table and as markers on the profile plot, and runs an uncertainty
 * budget over them. m_stack holds the boundaries in the deck's depth unit; m_rows is worked out
 * from it, and m_budget, when there is one, replaces m_rows in the table and the exports. New
 * boundaries or a new monitor fraction go through refresh, which drops the budget, while a new
 * density goes through recompute and keeps it. setRun comes first, because it proposes layers anew
 * and would overwrite a restored state. The budget runs in a BudgetJob, whose finished signal
 * leads to budgetEnded.
 */
#include "LayerTableWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <sstream>

#include "BudgetJob.h"
#include "ExportProvenance.h"
#include "LvGraph.h"
#include "LvVerticalMarkers.h"
#include "OverwriteCheck.h"
#include "Prompt.h"
#include "RunRerunner.h"
#include "textio.h"

namespace {

const QString kCaption = QStringLiteral("Ombrel");

// The budget's settings with every element's own lines shown at the defaults.
QString defaultSettingsText(const erd::layers::FinishedRun& run) {
  const erd::layers::BudgetSettings s;
  QString text = QString::fromStdString(erd::layers::formatBudgetSettings(s));
  for (const erd::layers::ElementProfile& e : run.profiles.elements) {
    const QString el = QString::fromStdString(e.symbol).trimmed();
    // The first arg call fills %1 in all three lines, so for C they begin ratio-percent.C,
    // slope-percent.C and zero-kev.C; %2 to %4 then take the numbers in turn.
    text += QStringLiteral("ratio-percent.%1=%2\nslope-percent.%1=%3\nzero-kev.%1=%4\n")
                .arg(el)
                .arg(s.ratioPercent)
                .arg(s.slopePercent)
                .arg(s.zeroKeV);
  }
  return text;
}

// Cells are read-only except in editableColumn; -1 matches no column. The widget owns the items
// set here, and clear deletes the earlier ones, so no pointer to an item outlives a refill.
void fillWidget(QTableWidget* w, const LayerTableText& t, int editableColumn = -1) {
  w->clear();
  w->setColumnCount(int(t.header.size()));
  w->setRowCount(int(t.rows.size()));
  w->setHorizontalHeaderLabels(t.header);
  for (int r = 0; r < int(t.rows.size()); ++r)
    for (int c = 0; c < int(t.rows[std::size_t(r)].size()); ++c) {
      auto* item = new QTableWidgetItem(t.rows[std::size_t(r)].at(c));
      if (c != editableColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      w->setItem(r, c, item);
    }
  w->resizeColumnsToContents();
}

// The depths put from one scale onto the other: deck to shown, or back.
bool mapDepths(const ProfileDepths& scale, bool toShown, std::vector<double>& depths) {
  if (toShown) return convertDeckDepths(scale, depths);
  // convertDeckDepths goes from deck to shown only, so the way back runs it with the two scales
  // exchanged.
  ProfileDepths back = scale;
  std::swap(back.deck, back.shown);
  return convertDeckDepths(back, depths);
}

}  // namespace

LayerTableWindow::LayerTableWindow(LvGraph* profilePlot, std::function<ProfileDepths()> depthScale,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_plot(profilePlot), m_depthScale(std::move(depthScale)) {
  setWindowTitle(QStringLiteral("Layers"));
  setObjectName(QStringLiteral("layerTable"));
  auto* top = new QHBoxLayout;
  auto* propose = new QPushButton(QStringLiteral("Propose from profiles"), this);
  auto* sample = new QPushButton(QStringLiteral("Load sample..."), this);
  auto* copyButton = new QPushButton(QStringLiteral("Copy"), this);
  auto* csvButton = new QPushButton(QStringLiteral("Export CSV..."), this);
  auto* pictureButton = new QPushButton(QStringLiteral("Export picture..."), this);
  m_monitorFraction = new QLineEdit(QStringLiteral("1"), this);
  m_monitorFraction->setObjectName(QStringLiteral("monitorFraction"));
  top->addWidget(propose);
  top->addWidget(sample);
  top->addWidget(new QLabel(QStringLiteral("Monitor element's atomic fraction:"), this));
  top->addWidget(m_monitorFraction);
  top->addStretch();
  top->addWidget(copyButton);
  top->addWidget(csvButton);
  top->addWidget(pictureButton);

  m_table = new QTableWidget(this);
  m_table->setObjectName(QStringLiteral("layers"));
  m_settings = new QPlainTextEdit(this);
  m_settings->setObjectName(QStringLiteral("budgetSettings"));
  m_budgetTable = new QTableWidget(this);
  m_budgetTable->setObjectName(QStringLiteral("budget"));
  m_runButton = new QPushButton(QStringLiteral("Run budget"), this);
  m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancelButton->setEnabled(false);
  m_progress = new QProgressBar(this);
  m_status = new QLabel(this);
  auto* budgetRow = new QHBoxLayout;
  budgetRow->addWidget(m_runButton);
  budgetRow->addWidget(m_progress, 1);
  budgetRow->addWidget(m_cancelButton);
  auto* budgetBox = new QWidget(this);
  auto* budgetLeft = new QVBoxLayout;
  budgetLeft->addWidget(new QLabel(QStringLiteral("Uncertainties (key=value):"), this));
  budgetLeft->addWidget(m_settings);
  auto* budgetLayout = new QHBoxLayout(budgetBox);
  budgetLayout->addLayout(budgetLeft, 1);
  budgetLayout->addWidget(m_budgetTable, 3);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(m_table);
  split->addWidget(budgetBox);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addLayout(budgetRow);
  layout->addWidget(m_status);
  resize(900, 600);

  connect(propose, &QPushButton::clicked, this, &LayerTableWindow::propose);
  connect(sample, &QPushButton::clicked, this, [this]() {
    const QString f = prompt().openFileName(this, QString(), QString(), QString());
    QString error;
    if (!f.isEmpty() && !loadSample(f, &error)) prompt().warning(this, kCaption, error);
  });
  connect(copyButton, &QPushButton::clicked, this, &LayerTableWindow::copy);
  connect(csvButton, &QPushButton::clicked, this, &LayerTableWindow::exportCsv);
  connect(pictureButton, &QPushButton::clicked, this,
          qOverload<>(&LayerTableWindow::exportPicture));
  connect(m_runButton, &QPushButton::clicked, this, &LayerTableWindow::runBudget);
  connect(m_cancelButton, &QPushButton::clicked, this, &LayerTableWindow::cancelBudget);
  // Accepts a fraction above 0 and up to 1. Other text is replaced by the fraction in use, so that
  // the field and the table agree.
  connect(m_monitorFraction, &QLineEdit::editingFinished, this, [this]() {
    bool ok = false;
    const double f = m_monitorFraction->text().toDouble(&ok);
    if (ok && f > 0 && f <= 1)
      setMonitorFraction(f);
    else
      m_monitorFraction->setText(QString::number(m_run.profiles.monitorFraction));
  });
  connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (m_filling) return;
    // The column is looked up by its header because a budget's total columns shift it.
    const int densityColumn = int(tableText(4).header.indexOf(QStringLiteral("density [g/cm3]")));
    if (item->column() != densityColumn) return;
    bool ok = false;
    const QString text = item->text().trimmed();
    // An empty cell means no density and is stored as 0. ok stays false for it, hence the separate
    // test of isEmpty below.
    const double d = text.isEmpty() ? 0 : text.toDouble(&ok);
    // recompute refills the table and so deletes item: its row and text are read before, and it
    // must not be touched afterwards. The last fillTable puts the stored value back in place of
    // refused text.
    if ((text.isEmpty() || ok) && m_stack.setDensity(item->row(), d)) recompute();
    fillTable();
  });
  LvVerticalMarkers* markers = m_plot->verticalMarkers();
  connect(markers, &LvVerticalMarkers::edited, this, &LayerTableWindow::boundariesEdited);
}

LayerTableWindow::~LayerTableWindow() {
  // A cell still being edited commits as the window closes: nothing may
  // reach the table's handler then.
  m_table->disconnect(this);
  // The job is a child and would otherwise be deleted only by the base class, after this window's
  // members are gone.
  delete m_job.data();  // cancels and waits for its thread
  if (m_plot) m_plot->verticalMarkers()->setPositions({});
}

// Reads into a local run, so a deck that cannot be read leaves the earlier run and its layers as
// they were, though a running budget has already been told to stop. On success the settings text
// goes back to the defaults for the new elements and the layers are proposed again; a saved state
// must therefore be restored afterwards.
bool LayerTableWindow::setRun(const QString& deckFile, double defaultDensity,
                              const PhysicsChoice& physics, QString* error) {
  cancelBudget();
  std::string why;
  erd::layers::FinishedRun run;
  if (!erd::layers::readFinishedRun(QFile::encodeName(deckFile).toStdString(), run, why)) {
    if (error) *error = QString::fromStdString(why);
    return false;
  }
  // The monitor fraction typed for the earlier run carries over; the first run starts at 1, as the
  // field shows.
  const double fraction = m_haveRun ? m_run.profiles.monitorFraction : 1.0;
  m_run = std::move(run);
  m_run.profiles.monitorFraction = fraction;
  m_haveRun = true;
  m_physics = physics;
  m_defaultDensity = defaultDensity;
  m_settings->setPlainText(defaultSettingsText(m_run));
  propose();
  return true;
}

void LayerTableWindow::propose() {
  if (!m_haveRun) return;
  // These layers come from the profiles, so the sample's name must go: csv and state report it as
  // the origin.
  m_sampleFile.clear();
  m_stack.reset(erd::layers::proposeBoundaries(m_run.profiles), m_defaultDensity, true);
  refresh();
}

bool LayerTableWindow::loadSample(const QString& file, QString* error) {
  if (!m_haveRun) return false;
  std::vector<erd::layers::Layer> layers;
  std::string why;
  const std::vector<double> proposed = erd::layers::proposeBoundaries(m_run.profiles);
  if (!erd::layers::sampleLayers(QFile::encodeName(file).toStdString(), proposed.back(),
                                 m_defaultDensity, layers, why)) {
    if (error) *error = QString::fromStdString(why);
    return false;
  }
  // The list of boundaries is every top and the last bottom: layers 0 to 10 and 10 to 25 give 0,
  // 10, 25. This relies on each layer beginning where the one above ends.
  std::vector<double> b;
  for (const erd::layers::Layer& l : layers) b.push_back(l.top);
  if (!layers.empty()) b.push_back(layers.back().bottom);
  m_stack.reset(b, m_defaultDensity, false);
  m_sampleFile = file;
  refresh();
  return true;
}

// For new boundaries or a new monitor fraction. The budget was worked out for the earlier ones, so
// it goes before recompute fills the table; otherwise tableText would still show the budget's
// rows.
void LayerTableWindow::refresh() {
  m_budget.reset();
  m_budgetTable->clear();
  m_budgetTable->setRowCount(0);
  recompute();
  showBoundaries();
}

void LayerTableWindow::recompute() {
  m_rows = m_haveRun ? erd::layers::layerTable(m_run.profiles, m_stack.layers())
                     : std::vector<erd::layers::LayerRow>();
  // Densities change no budget: its rows follow them.
  if (m_budget) {
    // The budget can hold another number of rows than the stack, so the loop stops at the shorter
    // of the two.
    for (std::size_t i = 0; i < m_budget->rows.size() && i < m_rows.size(); ++i) {
      m_budget->rows[i].layer.density = m_rows[i].layer.density;
      m_budget->rows[i].nanometres = m_rows[i].nanometres;
    }
  }
  fillTable();
  emit layersChanged();
}

// m_filling keeps the itemChanged handler out. Without it, writing the density cell would count as
// an edit, which refills the table, which writes the cell again, without end.
void LayerTableWindow::fillTable() {
  m_filling = true;
  const LayerTableText t = tableText(4);
  fillWidget(m_table, t, int(t.header.indexOf(QStringLiteral("density [g/cm3]"))));
  m_filling = false;
}

void LayerTableWindow::showBoundaries() {
  std::vector<double> x = m_stack.boundaries();
  const ProfileDepths scale = m_depthScale();
  // The stack is in the deck's unit and the markers in the plot's. With an empty or identical
  // scale the depths go over unchanged; when they cannot be converted no markers are shown, rather
  // than markers at wrong depths.
  if (!scale.deck.empty() && scale.deck != scale.shown && !mapDepths(scale, true, x)) x.clear();
  m_plot->verticalMarkers()->setPositions(x);
}

// The way back from the plot: the markers' positions are put in the deck's unit and given to the
// stack. If that conversion fails the stack stays as it is.
void LayerTableWindow::boundariesEdited() {
  std::vector<double> b = m_plot->verticalMarkers()->positions();
  const ProfileDepths scale = m_depthScale();
  if (!scale.deck.empty() && scale.deck != scale.shown && !mapDepths(scale, false, b)) return;
  if (m_stack.setBoundaries(b)) {
    // Boundaries set on the plot are no longer the sample's; csv reports layers that are neither
    // proposed nor from a sample as edited.
    m_sampleFile.clear();
    refresh();
  } else {
    // Fewer than two usable boundaries are refused, and the markers go back to the stack's.
    showBoundaries();
  }
}

void LayerTableWindow::setMonitorFraction(double f) {
  m_run.profiles.monitorFraction = f;
  m_monitorFraction->setText(QString::number(f));
  refresh();
}

LayerState LayerTableWindow::state() const {
  LayerState s = m_stack.state();
  s.sampleFile = QFile::encodeName(m_sampleFile).toStdString();
  s.monitorFraction = m_run.profiles.monitorFraction;
  erd::layers::BudgetSettings settings;
  std::string error;
  // The settings are stored in formatBudgetSettings' form. If the text cannot be parsed,
  // budgetSettings stays empty, which LayerState takes as the defaults.
  if (erd::layers::parseBudgetSettings(m_settings->toPlainText().toStdString(), "settings",
                                       settings, error))
    s.budgetSettings = erd::layers::formatBudgetSettings(settings);
  return s;
}

// Each test comes before the window's first change, and m_stack.restore, itself all or nothing, is
// the last of them. A refused state so leaves layers, settings and fraction alone.
bool LayerTableWindow::restore(const LayerState& s) {
  erd::layers::BudgetSettings settings;
  std::string error;
  if (!erd::layers::parseBudgetSettings(s.budgetSettings, "settings", settings, error))
    return false;
  if (!(s.monitorFraction > 0 && s.monitorFraction <= 1)) return false;
  if (!m_stack.restore(s)) return false;
  m_sampleFile = QFile::decodeName(s.sampleFile.c_str());
  if (!s.budgetSettings.empty()) m_settings->setPlainText(QString::fromStdString(s.budgetSettings));
  m_run.profiles.monitorFraction = s.monitorFraction;
  m_monitorFraction->setText(QString::number(s.monitorFraction));
  refresh();
  return true;
}

// Rows and budget are handed over as a pair, because the budget's totals are indexed by its own
// rows.
LayerTableText LayerTableWindow::tableText(int digits) const {
  return layerTableText(m_run, m_budget && m_budget->ok() ? m_budget->rows : m_rows,
                        m_budget && m_budget->ok() ? m_budget.get() : nullptr, digits);
}

QString LayerTableWindow::csv() const {
  std::vector<std::string> provenance;
  for (const QString& l :
       exportProvenance(QStringLiteral("layer table"), QStringLiteral("Ombrel.exp"),
                        QDateTime::currentDateTime()))
    provenance.push_back(l.toStdString());
  const bool budget = m_budget && m_budget->ok();
  // Table and provenance take the layers from the same rows, so the boundaries in the comment
  // block are those in the table even when the budget found others.
  const std::vector<erd::layers::LayerRow>& rows = budget ? m_budget->rows : m_rows;
  std::vector<erd::layers::Layer> layers;
  for (const erd::layers::LayerRow& r : rows) layers.push_back(r.layer);
  const bool edited = !m_stack.proposed() && m_sampleFile.isEmpty();
  for (const std::string& l :
       erd::layers::layerProvenance(QFile::encodeName(m_sampleFile).toStdString(), layers,
                                    m_run.profiles.monitorFraction, edited))
    provenance.push_back(l);
  if (budget) {
    erd::layers::BudgetSettings settings;
    std::string error;
    erd::layers::parseBudgetSettings(m_settings->toPlainText().toStdString(), "settings", settings,
                                     error);
    std::istringstream lines(erd::layers::formatBudgetSettings(settings));
    for (std::string l; std::getline(lines, l);) provenance.push_back("budget " + l);
  }
  return QString::fromStdString(
      erd::layers::layerTableCsv(m_run, rows, provenance, budget ? m_budget.get() : nullptr));
}

void LayerTableWindow::copy() { QApplication::clipboard()->setText(copyText()); }

void LayerTableWindow::exportCsv() {
  if (!m_haveRun) return;
  const QString file = prompt().saveFileName(this, QString(), QString(),
                                             QStringLiteral("CSV files (*.csv);;All files (*)"));
  if (file.isEmpty() || !confirmOverwrite(this, kCaption, file)) return;
  QFile f(file);
  // The text is built before the file is opened, since opening truncates it. A write shorter than
  // the text counts as a failure.
  const QByteArray bytes = csv().toUtf8();
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
}

void LayerTableWindow::paintTable(QPainter* painter, const QRect& rect) const {
  // Layer, depths, thickness, and per element the areal density and the
  // at.% with their uncertainty (the total with a budget).
  const bool totals = m_budget && m_budget->ok();
  const std::vector<erd::layers::LayerRow>& rows = totals ? m_budget->rows : m_rows;
  const QString unit =
      m_run.profiles.perMass ? QStringLiteral("ug/cm2") : QStringLiteral("E16 at/cm2");
  QStringList header{QStringLiteral("layer"), QStringLiteral("depth [%1]").arg(unit),
                     QStringLiteral("nm")};
  for (const erd::layers::ElementProfile& e : m_run.profiles.elements) {
    const QString s = QString::fromStdString(e.symbol).trimmed();
    header << s + QStringLiteral(" [at/cm2]") << s + QStringLiteral(" [at.%]");
  }
  std::vector<QStringList> cells;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const erd::layers::LayerRow& r = rows[i];
    QStringList c{
        QString::number(i + 1),
        QStringLiteral("%1-%2").arg(r.layer.top, 0, 'g', 4).arg(r.layer.bottom, 0, 'g', 4),
        r.layer.density > 0 ? QString::number(r.nanometres, 'g', 4) : QStringLiteral("-")};
    for (std::size_t e = 0; e < r.elements.size(); ++e) {
      const auto& x = r.elements[e];
      const double sa =
          totals && i < m_budget->arealTotal.size() ? m_budget->arealTotal[i][e] : x.areal.sigma;
      const double sp = totals && i < m_budget->atPercentTotal.size()
                            ? m_budget->atPercentTotal[i][e]
                            : x.atPercent.sigma;
      c << QStringLiteral("%1 ± %2").arg(x.areal.value, 0, 'e', 3).arg(sa, 0, 'e', 1)
        << QStringLiteral("%1 ± %2").arg(x.atPercent.value, 0, 'f', 2).arg(sp, 0, 'f', 2);
    }
    cells.push_back(c);
  }
  painter->save();
  QFont font = painter->font();
  // The font follows the picture's height, 15 pixels for 600, with a floor of 8.
  font.setPixelSize(std::max(8, rect.height() / 40));
  painter->setFont(font);
  // Measured for the painter's device, so the widths hold for a PDF as well as an image.
  const QFontMetrics fm(font, painter->device());
  const int lineHeight = fm.height() + fm.height() / 3;
  std::vector<int> widths(std::size_t(header.size()), 0);
  for (int c = 0; c < header.size(); ++c) {
    widths[std::size_t(c)] = fm.horizontalAdvance(header.at(c));
    for (const QStringList& r : cells)
      if (c < r.size())
        widths[std::size_t(c)] = std::max(widths[std::size_t(c)], fm.horizontalAdvance(r.at(c)));
  }
  // drawText takes the baseline, so the first line sits one line height below the top edge.
  int y = rect.top() + lineHeight;
  painter->drawText(rect.left(), y,
                    totals ? QStringLiteral("Layers (uncertainty: total of the budget)")
                           : QStringLiteral("Layers (uncertainty: counting statistics)"));
  y += lineHeight;
  auto row = [&](const QStringList& r) {
    int x = rect.left();
    for (int c = 0; c < r.size() && c < int(widths.size()); ++c) {
      painter->drawText(x, y, r.at(c));
      x += widths[std::size_t(c)] + fm.horizontalAdvance(QStringLiteral("  "));
    }
    y += lineHeight;
  };
  row(header);
  for (const QStringList& r : cells) row(r);
  painter->restore();
}

void LayerTableWindow::exportPicture() {
  if (!m_haveRun) return;
  const QString file = prompt().saveFileName(
      this, QString(), QString(), QStringLiteral("PNG (*.png);;PDF (*.pdf);;All files (*)"));
  if (file.isEmpty() || !confirmOverwrite(this, kCaption, file)) return;
  if (!exportPicture(file))
    prompt().warning(this, kCaption, QStringLiteral("Can't write file ") + file);
}

bool LayerTableWindow::exportPicture(const QString& file) {
  // The plot at its size on the screen (its layout stays the screen's), the
  // table beside it as wide as the plot.
  const QSize plotSize = m_plot->size();
  if (plotSize.isEmpty()) return false;
  // An 800 x 600 plot gives a picture of 1600 x 600, with the table starting at x = 800.
  const QSize whole(plotSize.width() * 2, plotSize.height());
  const QRect tableRect(plotSize.width(), 0, plotSize.width(), plotSize.height());
  if (QFileInfo(file).suffix().toLower() == QLatin1String("pdf")) {
    QPdfWriter pdf(file);
    const int dpi = std::max(1, m_plot->logicalDpiY());
    pdf.setResolution(dpi);
    // Page sizes are in points, 72 to the inch. At 96 dpi 1600 pixels become 1200 points, and with
    // the writer's resolution also 96 one painter unit is one screen pixel; the zero margins keep
    // the origin at the page corner.
    pdf.setPageSize(QPageSize(QSizeF(whole.width() * 72.0 / dpi, whole.height() * 72.0 / dpi),
                              QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    m_plot->drawGraph(&p, plotSize);
    paintTable(&p, tableRect);
    return p.end();
  }
  // Any suffix other than pdf is drawn into an image; QImage takes the format from the suffix, and
  // save returns false for one it cannot write.
  QImage image(whole, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  m_plot->drawGraph(&p, plotSize);
  paintTable(&p, tableRect);
  p.end();
  m_plot->redraw();
  return image.save(file);
}

bool LayerTableWindow::readSettings(erd::layers::BudgetSettings& out) {
  std::string error;
  if (erd::layers::parseBudgetSettings(m_settings->toPlainText().toStdString(),
                                       "the budget's uncertainties", out, error))
    return true;
  prompt().warning(this, kCaption, QString::fromStdString(error));
  return false;
}

// Refuses without a run, while a budget is running, for a mode below 0 and for settings that do
// not parse, all before the earlier job is deleted. A true result only means the job has started;
// budgetFinished brings the outcome.
bool LayerTableWindow::runBudget() {
  if (!m_haveRun || (m_job && m_job->running())) return false;
  if (m_run.deck.mode.nit < 0) {
    prompt().warning(this, kCaption,
                     QStringLiteral("The budget re-runs decks of modes 0 to 9 only."));
    return false;
  }
  erd::layers::BudgetRequest request;
  if (!readSettings(request.settings)) return false;
  request.profiles = m_run.profiles;
  request.deck = m_run.deck;
  request.layers = m_stack.layers();
  // With proposed set the budget finds the boundaries again on each rerun, so its rows can differ
  // from the stack's layers.
  request.proposed = m_stack.proposed();
  // The run's physics, and the coefficients where the engine ran (here).
  delete m_job.data();
  m_job = new BudgetJob(
      std::move(request),
      runRerunner(erd::rtrim(m_run.deck.header.wdir),
                  QFile::encodeName(m_physics.stoppingTable).toStdString(), m_physics.nuclear),
      this);
  connect(m_job, &BudgetJob::progress, this, [this](int done, int total) {
    m_progress->setMaximum(total);
    m_progress->setValue(done);
  });
  connect(m_job, &BudgetJob::finished, this, &LayerTableWindow::budgetEnded);
  m_progress->setValue(0);
  m_runButton->setEnabled(false);
  m_cancelButton->setEnabled(true);
  m_status->setText(QStringLiteral("Running the budget..."));
  m_job->start();
  return true;
}

// Only asks the job to stop. Buttons and status change when budgetEnded runs.
void LayerTableWindow::cancelBudget() {
  if (m_job && m_job->running()) m_job->cancel();
}

// Runs on the job's finished signal and sorts out success, error and cancel. After an error or a
// cancel an earlier budget stays in m_budget and in the table.
void LayerTableWindow::budgetEnded() {
  m_runButton->setEnabled(true);
  m_cancelButton->setEnabled(false);
  auto budget = std::make_unique<erd::layers::Budget>(m_job->budget());
  // Kept in a variable because budget is empty once it has been moved into m_budget, and the
  // signal at the end still needs the result.
  const bool ok = budget->ok();
  if (budget->cancelled) {
    m_status->setText(QStringLiteral("The budget was cancelled."));
  } else if (!ok) {
    m_status->setText(QString::fromStdString(budget->error));
  } else {
    m_status->setText(
        QStringLiteral("Budget: %1 contributions.").arg(budget->contributions.size()));
    // The layers the budget found (its rows), with the densities typed here.
    for (std::size_t i = 0; i < budget->rows.size() && i < m_rows.size(); ++i) {
      budget->rows[i].layer.density = m_rows[i].layer.density;
      budget->rows[i].nanometres = m_rows[i].nanometres;
    }
    // m_budget must be set before fillTable, which then picks the budget's rows and total columns.
    m_budget = std::move(budget);
    fillWidget(m_budgetTable, budgetTableText(m_run, *m_budget));
    fillTable();
  }
  emit budgetFinished(ok);
}
