#include "ExperimentalSetupImpl.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "AtomTable.h"
#include "DeckFile.h"
#include "DeckText.h"
#include "ElementParamWidget.h"
#include "MassList.h"
#include "ParFile.h"
#include "ParameterFiles.h"
#include "PeriodicTable.h"
#include "OverwriteCheck.h"
#include "Prompt.h"

const QString ExperimentalSetupImpl::kTooManyPages =
    QStringLiteral("At most 30 elements can be listed.\nRemove an element before adding another.");

namespace {

const QString kDeckName = QStringLiteral("Ombrel.exp");
const QString kParName = QStringLiteral("ombrel.par");

// A fresh atoms table read from ombrel.ion: every lookup sees the file as it
// is now and reports a missing or damaged one.
AtomTable loadAtoms() {
  AtomTable atoms;
  atoms.readAtoms();
  return atoms;
}

void fillMassList(QComboBox* box, const MassList& list) {
  box->clear();
  box->addItems(list.items);
}

}  // namespace

ExperimentalSetupImpl::ExperimentalSetupImpl(QWidget* parent, const char* name)
    : ExperimentalSetupDialog(parent, name, true, Qt::WindowFlags()) {
  frameSize_ = FrameElem->frameRect().size();
  pageCount_ = 0;

  readParFile();
  readDeck(kDeckName);

  connect(buttonOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttonOk, &QPushButton::clicked, this,
          qOverload<>(&ExperimentalSetupImpl::saveParameterFiles));
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buttonSave, &QPushButton::clicked, this, &ExperimentalSetupImpl::saveParameterFilesAs);
  connect(buttonReadFromFile, &QPushButton::clicked, this, &ExperimentalSetupImpl::readFromFile);
  connect(BeamPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::setBeam);
  connect(MonitorPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::setMonitor);
  connect(AddElemPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::addElement);
  connect(RemoveElemPushButton, &QPushButton::clicked, this,
          &ExperimentalSetupImpl::removeElement);
  connect(WorkingDirPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::selectDir);
  connect(atRadioButton, &QRadioButton::toggled, this, &ExperimentalSetupImpl::setTextUnits);

  numberValidator = new QDoubleValidator(this);
  numberValidator->setObjectName("numberValidator");
  numberValidator->setLocale(numberLocale());
  for (QLineEdit* e : {BeamEnergyEdit, BeamAngleEdit, LowerChannelEdit, UpperChannelEdit,
                       AlphaSlopeEdit, StepSizeEdit, MinEnergyEdit})
    e->setValidator(numberValidator);

  setTextUnits(atRadioButton->isChecked());
}

ExperimentalSetupImpl::~ExperimentalSetupImpl() = default;

// ---- Parameter files --------------------------------------------------------

bool ExperimentalSetupImpl::readParFile() {
  return ::readParFile(loadAtoms(), model, kParName);
}

bool ExperimentalSetupImpl::readDeck(const QString& fileName) {
  // Items the deck does not supply keep what the dialog shows.
  refreshModel();
  if (!::readDeck(fileName, loadAtoms(), model)) return false;
  showModel();
  return true;
}

bool ExperimentalSetupImpl::saveParameterFiles(const QString& fileName) {
  refreshModel();
  return ::saveParameterFiles(model, fileName.isNull() ? kDeckName : fileName, kParName, this);
}

void ExperimentalSetupImpl::saveParameterFiles() { saveParameterFiles(kDeckName); }

bool ExperimentalSetupImpl::saveParameterFilesInto(const QString& folder) {
  QString prefix = folder;
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/'))) prefix += QLatin1Char('/');
  refreshModel();
  return ::saveParameterFiles(model, prefix + kDeckName, prefix + kParName, this);
}

void ExperimentalSetupImpl::saveParameterFilesAs() {
  // The deck suggested in the working directory (the current one when none is set).
  const QString dir = WorkingDirEdit->text();
  QString suggested = kDeckName;
  if (!dir.isEmpty()) suggested = dir + (dir.endsWith(QLatin1Char('/')) ? "" : "/") + kDeckName;
  const QString chosen = prompt().saveFileName(nullptr, QString(), suggested, QString());
  if (chosen.isEmpty() || !confirmOverwrite(this, QStringLiteral("Ombrel"), chosen)) return;
  saveParameterFiles(chosen);
}

void ExperimentalSetupImpl::readFromFile() {
  const QString chosen = prompt().openFileName(nullptr, QString(), QString(), QString());
  if (chosen.isEmpty()) return;
  readDeck(chosen);
}

void ExperimentalSetupImpl::updateParams() {
  refreshModel();
  model.updateParams();
}

// ---- Model and widgets ------------------------------------------------------

void ExperimentalSetupImpl::refreshModel(ExperimentModel& m) const {
  ExperimentSettings& s = m.settings;
  s.workingDir = WorkingDirEdit->text();
  s.logFileName = LogFileNameEdit->text();
  s.sampleDescription = SampleDescEdit->text();
  s.atomUnits = atRadioButton->isChecked();
  s.beamMass = BeamMassComboBox->currentText();
  s.beamEnergy = BeamEnergyEdit->text();
  s.beamAngle = BeamAngleEdit->text();
  s.minEnergy = MinEnergyEdit->text();
  s.stepSize = StepSizeEdit->text();
  s.alphaSlope = AlphaSlopeEdit->text();
  s.lowerChannel = LowerChannelEdit->text();
  s.upperChannel = UpperChannelEdit->text();
  s.iterations = IterationSpinBox->value();
  m.pages.clear();
  for (int i = 0; i < pageCount_; ++i) m.pages.append(pages[i]->param());
}

void ExperimentalSetupImpl::refreshModel() { refreshModel(model); }

ExperimentModel ExperimentalSetupImpl::experiment() const {
  ExperimentModel m = model;
  refreshModel(m);
  return m;
}

void ExperimentalSetupImpl::showModel() {
  const ExperimentSettings& s = model.settings;
  WorkingDirEdit->setText(s.workingDir);
  LogFileNameEdit->setText(s.logFileName);
  SampleDescEdit->setText(s.sampleDescription);
  setBeamByZ(model.beam.Z, textToDouble(s.beamMass));
  BeamAngleEdit->setText(s.beamAngle);
  BeamEnergyEdit->setText(s.beamEnergy);
  MinEnergyEdit->setText(s.minEnergy);
  StepSizeEdit->setText(s.stepSize);
  AlphaSlopeEdit->setText(s.alphaSlope);
  if (s.atomUnits)
    atRadioButton->setChecked(true);
  else
    ugRadioButton->setChecked(true);
  setMonitorByZ(model.monitor.Z);
  LowerChannelEdit->setText(s.lowerChannel);
  UpperChannelEdit->setText(s.upperChannel);

  // The deck's records replace every page, the placeholder included.
  const QList<ElementParam> records = model.pages;
  removeAllPages();
  for (const ElementParam& p : records) appendPage(p);
  if (pageCount_ > 0) tabElementList->setCurrentIndex(0);

  IterationSpinBox->setValue(s.iterations);
}

void ExperimentalSetupImpl::appendPage(const ElementParam& p) {
  if (pageCount_ >= kMaxPages) return;
  auto* page = new ElementParamWidget(p, this, nullptr);
  page->setFixedSize(frameSize_);
  pages[pageCount_] = page;
  tabElementList->addTab(page, p.element.symbol);
  ++pageCount_;
}

void ExperimentalSetupImpl::removeAllPages() {
  while (tabElementList->count() > 0) {
    QWidget* w = tabElementList->widget(0);
    tabElementList->removeTab(0);
    delete w;
  }
  tab = nullptr;
  FrameElem = nullptr;
  pages.fill(nullptr);
  pageCount_ = 0;
}

ElementParamWidget* ExperimentalSetupImpl::page(int i) const {
  return (i >= 0 && i < pageCount_) ? pages[i] : nullptr;
}

ElementParam ExperimentalSetupImpl::switchMethod(const ElementParam& cur, bool wasErd) {
  return model.switchMethod(cur, wasErd);
}

// ---- Pickers and lookups ------------------------------------------------------

AtomEntry ExperimentalSetupImpl::pickAtom() {
  auto* picker = new QDialog(this);
  picker->setObjectName("periodicTableDialog");
  picker->setModal(true);
  picker->setFixedSize(500, 255);
  auto* table = new PeriodicTable(500, 255, true, false, picker, QStringLiteral("periodicTable"));
  connect(table, &PeriodicTable::elementSelected, picker, &QDialog::accept);
  picker->exec();
  const AtomEntry chosen = table->selectedAtom;
  delete picker;
  return chosen;
}

AtomEntry ExperimentalSetupImpl::chooseAtom(QPushButton* button, QComboBox* massList) {
  const AtomEntry e = pickAtom();
  if (button) button->setText(e.symbol);
  if (massList) {
    const MassList list = massListFor(e);
    fillMassList(massList, list);
    massList->setCurrentIndex(list.naturalIndex);
  }
  return e;
}

AtomEntry ExperimentalSetupImpl::atomByZ(int z, QPushButton* button, double mass,
                                         QComboBox* massList) {
  const AtomEntry e = loadAtoms().entryByZ(z);
  if (button) button->setText(e.symbol);
  if (massList) {
    const MassList list = massListFor(e);
    fillMassList(massList, list);
    massList->setCurrentIndex(nearestMassIndex(list.items, mass));
  }
  return e;
}

AtomEntry ExperimentalSetupImpl::atomBySymbol(const QString& symbol, QPushButton* button) {
  const AtomEntry e = loadAtoms().entryBySymbol(symbol);
  if (button) button->setText(e.symbol);
  return e;
}

void ExperimentalSetupImpl::setBeamByZ(int z, double mass) {
  model.beam = atomByZ(z, BeamPushButton, mass, BeamMassComboBox);
}

void ExperimentalSetupImpl::setMonitorByZ(int z) {
  model.monitor = atomByZ(z, MonitorPushButton, 0, nullptr);
}

// ---- Slots ------------------------------------------------------------------

void ExperimentalSetupImpl::setBeam() { model.beam = chooseAtom(BeamPushButton, BeamMassComboBox); }

void ExperimentalSetupImpl::setMonitor() { model.monitor = chooseAtom(MonitorPushButton, nullptr); }

void ExperimentalSetupImpl::addElement() {
  if (pageCount_ >= kMaxPages) {
    prompt().warning(this, QStringLiteral("Ombrel"), kTooManyPages);
    return;
  }
  appendPage(model.newPageRecord());
  tabElementList->setCurrentWidget(pages[pageCount_ - 1]);
}

void ExperimentalSetupImpl::removeElement() {
  QWidget* current = tabElementList->currentWidget();
  int index = -1;
  for (int i = 0; i < pageCount_; ++i)
    if (pages[i] == current) index = i;
  if (index < 0) return;  // the placeholder stays
  tabElementList->removeTab(tabElementList->indexOf(current));
  delete pages[index];
  for (int i = index; i + 1 < pageCount_; ++i) pages[i] = pages[i + 1];
  --pageCount_;
  pages[pageCount_] = nullptr;
}

void ExperimentalSetupImpl::selectDir() {
  QString dir = prompt().directory(this, QStringLiteral("Select a working directory"),
                                   WorkingDirEdit->text(), QStringLiteral("savedir"));
  if (dir.isEmpty()) return;
  // The engine prefixes the directory to file names without a separator.
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  WorkingDirEdit->setText(dir);
}

void ExperimentalSetupImpl::setTextUnits(bool on) {
  TextLabel16->setText(on ? QStringLiteral("step size\nx1E16 at/cm\u00B2")
                          : QStringLiteral("step size\n  \u00B5g/cm\u00B2"));
}
