// The window's spectra: the per-element choices, the preview, Make spectra
// and the settings it remembers.
#include "TofeWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

#include "BackgroundJob.h"
#include "ExperimentSpectra.h"
#include "LvGraph.h"
#include "ParameterFiles.h"
#include "Prompt.h"
#include "TofeWindowFields.h"
#include "deckrules.h"

using namespace tofewindow;

// Builds energy spectra from the loaded events and the selections, for the preview and for the
// experiment, and keeps the choices they depend on. The telescope fields and the element table
// hold the current choices, while m_remembered holds the last ones read or written, including
// elements without a row. spectrumOptions gathers the current choices for both uses. The preview
// computes at once on the GUI thread, whereas makeSpectra computes in the background and hands its
// result to saveSpectra, which writes the files, then the experiment, then the settings.
bool TofeWindow::readSettings(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  std::string error;
  if (!tofe::parseTelescopeSettings(f.readAll().toStdString(), m_remembered, error)) {
    m_status->setText(QStringLiteral("Not read: %1").arg(QString::fromStdString(error)));
    return false;
  }
  setTelescope(m_remembered.telescope);
  // Set only after a successful parse, so a missing or unreadable file in the current folder still
  // lets the one beside the events be tried.
  m_settingsRead = true;
  return true;
}

void TofeWindow::readSettingsBeside(const QString& eventFile) {
  if (m_settingsRead) return;  // the current folder's telescope comes first
  // The result is not needed: a missing file leaves the fields as they are, without a message.
  readSettings(QFileInfo(eventFile).dir().filePath(kSettingsFile));
}

tofe::TelescopeSettings TofeWindow::settings() const {
  // Starting from the remembered settings keeps the choices of elements that have no row now. With
  // SI remembered and only HX listed, both are returned, HX as its row shows it.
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
  // Refreshed first, so that a row added later starts from the choices just written.
  m_remembered = settings();
  QFile f(kSettingsFile);
  const QByteArray text = QByteArray::fromStdString(tofe::formatTelescopeSettings(m_remembered));
  // A short write counts as a failure too, not only a file that does not open.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
    m_status->setText(QStringLiteral("Can't write %1.").arg(kSettingsFile));
}

void TofeWindow::closeEvent(QCloseEvent* event) {
  writeSettings();
  QWidget::closeEvent(event);
}

void TofeWindow::refreshElements() {
  // One row per element symbol, keeping what a row held.
  std::vector<QString> symbols;
  for (const tofe::Selection& s : m_selections) {
    const QString el = QString::fromStdString(s.element);
    if (std::find(symbols.begin(), symbols.end(), el) == symbols.end()) symbols.push_back(el);
  }
  // Saved by symbol before the rows are rebuilt, because an element's row can move. When HX goes
  // from the list HX, SI, the SI row moves from 1 to 0 and must not take over HX's choices.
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
    // What the row held wins over the settings, as it may have been changed since they were read.
    // An element in neither place starts with the time of flight.
    if (k != kept.end())
      combo->setCurrentIndex(k->second.first);
    else if (source != m_remembered.source.end())
      combo->setCurrentIndex(source->second == tofe::EnergySource::EnergyDetector ? 1 : 0);
    // Connected after the index is set. Otherwise restoring a choice would run showPreview, and so
    // spectrumOptions, while later rows may still have no symbol item to read.
    connect(combo, &QComboBox::currentIndexChanged, this, [this]() { showPreview(); });
    // The table takes ownership of the combo box and deletes the one it replaces.
    m_elementTable->setCellWidget(r, 1, combo);
    const QString efficiency = k != kept.end() ? k->second.second
                               : file != m_remembered.efficiencyFile.end()
                                   ? QString::fromStdString(file->second)
                                   : QString();
    m_elementTable->setItem(r, 2, cell(efficiency, true));
  }
}

// The symbol is brought to the deck's form before it is compared with the rows. An element without
// a row is ignored, so its selection has to exist first. A changed index also renews the preview,
// through the combo box's signal.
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

// Reads the choices of each row into options. The options point to the efficiencies but do not own
// them: kept does, and must live as long as the options are used. On an unreadable efficiency file
// error is set and the options are incomplete, so callers check error before using them.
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
    const tofe::EfficiencyRead e =
        tofe::readEfficiency(QFile::encodeName(file->text().trimmed()).toStdString());
    if (!e.ok()) {
      error = QString::fromStdString(e.error);
      return o;
    }
    // Each efficiency has its own allocation, so the pointer stored in the options stays valid
    // when the vector grows.
    kept.push_back(std::make_unique<tofe::Efficiency>(e.efficiency));
    o.efficiency[el] = kept.back().get();
  }
  return o;
}

void TofeWindow::showPreview() {
  m_preview->clear();
  const int row = m_selectionTable->currentRow();
  // The assignment holds one owner per event. A different size means that it belongs to other
  // events or has not been counted yet, so the preview stays empty.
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
  // Errors go into the graph's title instead of a prompt, since the preview is renewed on many
  // small changes and a dialog each time would interrupt the user.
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
  auto d =
      std::make_unique<LvDataSet>(QString::fromStdString(s.name()), QPen(QColor(33, 150, 243), 1),
                                  0, 3.0, QPen(QColor(33, 150, 243)));
  // Channels count from 1 and channel 1 lies at m.zero. With zero 0 and 20 keV/channel, channel 3
  // is drawn at 40 keV.
  for (int k = 1; k <= tofe::kSpectrumChannels; ++k)
    d->append(m.zero + (k - 1) * m.slope,
              static_cast<double>(m.counts[static_cast<std::size_t>(k - 1)]));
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
  // Shared with the background job, because the options point into it and this function returns
  // before the job ends.
  auto kept = std::make_shared<std::vector<std::unique_ptr<tofe::Efficiency>>>();
  QString error;
  const tofe::SpectrumOptions options = spectrumOptions(*kept, error);
  if (!error.isEmpty()) {
    prompt().warning(this, kCaption, error);
    return false;
  }
  setBusy(true, QStringLiteral("Making the spectra ..."));
  // The job holds its own reference to the events and a copy of the selections, so opening another
  // file or editing a selection meanwhile does not affect it.
  auto events = m_events;
  auto selections = m_selections;
  runInBackground<tofe::SpectrumSet>(
      this,
      [events, selections, options, kept]() {
        return tofe::makeSpectra(*events, selections, options);
      },
      [this, options](tofe::SpectrumSet& set) {
        setBusy(false, QString());
        // The telescope the spectra were made with, not the fields, which may have been edited
        // while the job ran.
        saveSpectra(set, options.telescope);
      });
  return true;
}

void TofeWindow::saveSpectra(const tofe::SpectrumSet& set, const tofe::Telescope& telescope) {
  // Every failure ends here, so spectraMade is emitted once on each path. An empty reason means
  // that the user has already been told.
  auto fail = [this](const QString& why) {
    m_status->setText(QStringLiteral("No spectra written."));
    if (!why.isEmpty()) prompt().warning(this, kCaption, why);
    emit spectraMade(false);
  };
  if (!set.ok()) return fail(QString::fromStdString(set.error));
  // The experiment is loaded again and changed in a local copy; m_experiment takes it over only
  // once it has been saved.
  ExperimentModel model;
  QString error;
  if (!loadExperiment(model, error)) return fail(error);
  QString dir = model.settings.workingDir;
  // dir is used as a plain prefix to the file names: "run" becomes "run/", while an empty one
  // stays empty and means the current directory.
  if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  std::string why;
  // Written before the experiment is saved, so that a saved Ombrel.exp does not name spectra that
  // could not be written.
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
