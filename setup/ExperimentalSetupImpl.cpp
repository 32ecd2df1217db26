/*
 * Gives the setup dialog its behaviour by moving an experiment between the parameter files, the
 * ExperimentModel and the widgets. Reading goes from file to model to widgets, through readDeck()
 * and showModel(); saving goes through checkFields(), refreshModel() and saveExperiment(), so a
 * refused value stops it before anything is written. Typed values live in the widgets and reach
 * the model only through refreshModel(), whereas the beam and monitor elements and the per-element
 * table live in the model itself. Element pages are tabs that report choices by signal and are
 * answered with setParams().
 */
#include "ExperimentalSetupImpl.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cmath>

#include "AtomPicker.h"
#include "DeckFile.h"
#include "DeckText.h"
#include "ElementParamWidget.h"
#include "NumberText.h"
#include "OverwriteCheck.h"
#include "PageBefore.h"
#include "ParFile.h"
#include "ParameterFiles.h"
#include "PhysicsGroup.h"
#include "Prompt.h"
#include "SetupCheck.h"

// The number is part of the text while addElement() tests kMaxPages, so a changed limit needs this
// message changed too.
const QString ExperimentalSetupImpl::kTooManyPages =
    QStringLiteral("At most 30 elements can be listed.\nRemove an element before adding another.");

namespace {

// Names without a folder, so they refer to the current directory of the process and not to the
// folder in WorkingDirEdit. The second one is used on each save, wherever the deck itself goes.
const QString kDeckName = QStringLiteral("Ombrel.exp");
const QString kParName = QStringLiteral("ombrel.par");

// The working directory as the engine needs it: a plain prefix of file names,
// so it ends with a separator (the current directory when empty). The engine
// drops the line's trailing blanks, so the separator goes before them.
QString withTrailingSeparator(QString dir) {
  while (!dir.isEmpty() && dir.back().isSpace()) dir.chop(1);
  // "/data/run  " becomes "/data/run/", "/data/run/" stays as it is, and a text of blanks ends up
  // empty, which must not turn into "/", the root directory.
  if (dir.isEmpty()) return dir;
  if (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator())) return dir;
  return dir + QLatin1Char('/');
}

}  // namespace

// The order here matters: take the frame's size, prepare the fields, read the files, and connect
// the signals last, so that filling the widgets does not run the slots.
ExperimentalSetupImpl::ExperimentalSetupImpl(QWidget* parent, const char* name)
    : ExperimentalSetupDialog(parent, name, true, Qt::WindowFlags()) {
  // Has to be read now: once a deck is shown, removeAllPages() destroys the frame, and
  // appendPage() still needs its size.
  frameSize_ = placeholderFrame->frameRect().size();

  // One validator, owned by the dialog, serves all the number fields.
  auto* numbers = new NumberFieldValidator(this);
  numbers->setObjectName("numberValidator");
  for (QLineEdit* e : {BeamEnergyEdit, BeamAngleEdit, LowerChannelEdit, UpperChannelEdit,
                       AlphaSlopeEdit, StepSizeEdit, MinEnergyEdit, SampleDensityEdit})
    e->setValidator(numbers);
  // Comes before the three calls below, because a combo box has a line edit only while it is
  // editable. NoInsert keeps a typed mass from joining the element's mass list on Enter.
  BeamMassComboBox->setEditable(true);
  BeamMassComboBox->setInsertPolicy(QComboBox::NoInsert);
  BeamMassComboBox->setCompleter(nullptr);  // a typed mass stays as typed
  BeamMassComboBox->lineEdit()->setValidator(numbers);

  stepUnitNote_ = new QLabel(tabBeam);
  stepUnitNote_->setObjectName(QStringLiteral("StepUnitNote"));
  stepUnitNote_->setFixedSize(352, 16);
  // Below the two groups; its place is kept while it is hidden.
  QSizePolicy keepPlace = stepUnitNote_->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  stepUnitNote_->setSizePolicy(keepPlace);
  // Index 1 lies between the row of groups and the stretch that the base class added.
  beamPageLayout->insertWidget(1, stepUnitNote_, 0, Qt::AlignLeft);
  stepUnitNote_->hide();
  // Right of the page buttons, under the pages and their thickness fields.
  thicknessUnitNote_ = new QLabel(tabElements);
  thicknessUnitNote_->setObjectName(QStringLiteral("ThicknessUnitNote"));
  thicknessUnitNote_->setFixedSize(116, 34);
  thicknessUnitNote_->setWordWrap(true);
  thicknessUnitNote_->setSizePolicy(keepPlace);
  // Lands behind the row's stretch, at the right edge; its 116 pixels fit in the 358 - 236 = 122
  // left by the buttons.
  elementButtonRow->addWidget(thicknessUnitNote_);
  thicknessUnitNote_->hide();
  physics_ = new PhysicsGroup(tabWidget);
  tabWidget->addTab(physics_, QStringLiteral("&Physics"));

  const AtomTable::OneMessageEach oneAtomsMessage;  // every page reads the atoms file
  // Read before the deck, because the pages readDeck() creates for RBS records take their
  // calibration from the per-element table that this file fills.
  readParFile();
  readDeck(kDeckName);
  readPhysicsFile();

  // OK is not connected to accept() directly: saveAndAccept() closes the dialog only after a
  // successful save.
  connect(buttonOk, &QPushButton::clicked, this, &ExperimentalSetupImpl::saveAndAccept);
  connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(buttonSave, &QPushButton::clicked, this, &ExperimentalSetupImpl::saveParameterFilesAs);
  connect(buttonReadFromFile, &QPushButton::clicked, this, &ExperimentalSetupImpl::readFromFile);
  connect(BeamPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::setBeam);
  connect(MonitorPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::setMonitor);
  connect(AddElemPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::addElement);
  connect(RemoveElemPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::removeElement);
  connect(WorkingDirPushButton, &QPushButton::clicked, this, &ExperimentalSetupImpl::selectDir);
  // One connection covers both units: the buttons exclude each other, so choosing either one
  // toggles this one, and the slot's argument is true for at/cm².
  connect(atRadioButton, &QRadioButton::toggled, this, &ExperimentalSetupImpl::setTextUnits);
  // Passes each edit on to the pages that exist; a page added later gets the folder in
  // appendPage().
  connect(WorkingDirEdit, &QLineEdit::textChanged, this, [this](const QString& dir) {
    for (int i = 0; i < pageCount(); ++i) page(i)->setWorkingDir(dir);
  });

  // Needed even when no deck could be read: the base class leaves the step size label empty, and
  // the signal was not yet connected while the files were read.
  setTextUnits(atRadioButton->isChecked());
}

ExperimentalSetupImpl::~ExperimentalSetupImpl() = default;

// ---- Parameter files --------------------------------------------------------

bool ExperimentalSetupImpl::readParFile() { return ::readParFile(loadAtoms(), model, kParName); }

void ExperimentalSetupImpl::readPhysicsFile() {
  QString error;
  // Only a refused file resets the choice and warns; after other results the page shows what
  // model.physics holds. The leading :: selects the free function, as the plain name would find
  // this method.
  if (::readPhysicsFile(kPhysicsFileName, model.physics, &error) == PhysicsFileStatus::Refused) {
    model.physics = PhysicsChoice{};
    prompt().warning(this, QStringLiteral("Ombrel"),
                     QStringLiteral("The physics choice cannot be read: %1.\nThe Physics page "
                                    "shows the SRIM-95 coefficients without nuclear stopping; OK "
                                    "writes them.")
                         .arg(error));
  }
  physics_->setChoice(model.physics);
}

bool ExperimentalSetupImpl::readDeck(const QString& fileName) {
  // Items the deck does not supply keep what the dialog shows.
  refreshModel();
  DeckReadInfo info;
  // Leaving here keeps the widgets untouched, since only showModel() writes to them.
  if (!::readDeck(fileName, loadAtoms(), model, &info)) return false;
  // Runs before the warnings, so the dialog already shows the new values behind each message, and
  // the last message can quote the spin box as it now stands.
  showModel();
  for (const QString& warning : info.warnings)
    prompt().warning(this, QStringLiteral("Ombrel"), warning);
  // A deck the dialog cannot read whole is not one the engine can run: say
  // so, rather than show part of it as if it were all.
  if (!info.complete)
    prompt().warning(
        this, QStringLiteral("Ombrel"),
        QStringLiteral("The input deck %1 cannot be read whole: an item is missing or "
                       "does not fit its place.\nThe fields from there on show what they "
                       "showed before.")
            .arg(QFileInfo(fileName).fileName()));
  // A mode the dialog cannot hold is not written back silently changed.
  if (info.modeClamped)
    prompt().warning(this, QStringLiteral("Ombrel"),
                     QStringLiteral("The input deck %1 asks for analysis mode %2, beyond what the "
                                    "engine analyses (0 to %3 iterations, or a matrix mode -1 "
                                    "to -3).\nThe dialog shows %4 iterations; OK writes them.")
                         .arg(QFileInfo(fileName).fileName())
                         .arg(info.modeAsRead)
                         .arg(ExperimentSettings::kMaxIterations)
                         .arg(IterationSpinBox->value()));
  return true;
}

bool ExperimentalSetupImpl::saveParameterFiles(const QString& fileName) {
  // Comes first for two reasons: it stops refused values, and it rewrites decimal commas and the
  // folder's ending in the widgets that refreshModel() reads next.
  if (!checkFields()) return false;
  refreshModel();
  if (!saveExperiment(model, fileName.isEmpty() ? kDeckName : fileName, kParName, this))
    return false;
  // Only a notice: the files are already written, so a missing folder does not make the save fail,
  // and OK still closes the dialog.
  reportMissingWorkingDir();
  return true;
}

bool ExperimentalSetupImpl::saveParameterFiles() { return saveParameterFiles(kDeckName); }

void ExperimentalSetupImpl::saveAndAccept() {
  // After a refused check or a failed save the dialog stays open with the values as shown.
  if (saveParameterFiles()) accept();
}

void ExperimentalSetupImpl::saveParameterFilesAs() {
  // Checked before the chooser opens: a refused value is never written.
  if (!checkFields()) return;
  // The deck suggested in the working directory (the current one when none is set).
  const QString dir = WorkingDirEdit->text();
  // The plain concatenation works because checkFields() has just made a non-empty folder end with
  // a separator: "/data/run" gives "/data/run/Ombrel.exp".
  const QString suggested = dir.isEmpty() ? kDeckName : dir + kDeckName;
  const QString chosen = prompt().saveFileName(nullptr, QString(), suggested, QString());
  // A cancelled chooser returns an empty name, which is tested first so that no overwrite question
  // appears for it.
  if (chosen.isEmpty() || !confirmOverwrite(this, QStringLiteral("Ombrel"), chosen)) return;
  saveParameterFiles(chosen);
}

void ExperimentalSetupImpl::readFromFile() {
  const QString chosen = prompt().openFileName(nullptr, QString(), QString(), QString());
  if (chosen.isEmpty()) return;
  readDeck(chosen);
}

void ExperimentalSetupImpl::updateParams() {
  // Required first, because the model's rule walks model.pages and these are only as recent as the
  // last refresh. When two pages hold the same element, the later one's record remains in the
  // table.
  refreshModel();
  model.updateParams();
}

// ---- Checks -----------------------------------------------------------------

void ExperimentalSetupImpl::check(SetupCheck& c) const {
  // Collects every problem instead of stopping at the first and changes no widget. The calls
  // follow the order of the pages, and checkFields() puts the cursor in the field of the first
  // problem recorded.
  const QString sample = QStringLiteral("Sample");
  const QString beam = QStringLiteral("Beam");
  const QString conversion = QStringLiteral("Conversion parameters");
  // Page -1 marks a field of the dialog itself; focusField() then searches the whole dialog
  // instead of one element page. The name must match the widget's object name.
  auto field = [](const QString& place, const char* name, const QString& label) {
    return SetupField{-1, QString::fromLatin1(name), place, label};
  };
  c.name(field(sample, "LogFileNameEdit", QStringLiteral("log file name")),
         LogFileNameEdit->text());
  // The density is optional, so a blank field is skipped and only a typed value is tested.
  if (!SampleDensityEdit->text().trimmed().isEmpty())
    c.positive(field(sample, "SampleDensityEdit", QStringLiteral("density (g/cm\u00B3)")),
               SampleDensityEdit->text());
  // An atomic number of 0 or less means that no element is set.
  if (model.beam.Z <= 0)
    c.refuse(field(beam, "BeamPushButton", QStringLiteral("element")), BeamPushButton->text(),
             QStringLiteral("an element of the table"));
  c.mass(field(beam, "BeamMassComboBox", QStringLiteral("mass (u)")),
         BeamMassComboBox->currentText(), model.beam);
  c.positive(field(beam, "BeamEnergyEdit", QStringLiteral("energy (MeV)")), BeamEnergyEdit->text());
  c.angle(field(beam, "BeamAngleEdit", QStringLiteral("beam angle (deg)")), BeamAngleEdit->text());
  if (model.monitor.Z <= 0)
    c.refuse(field(conversion, "MonitorPushButton", QStringLiteral("monitor")),
             MonitorPushButton->text(), QStringLiteral("an element of the table"));
  c.channels(field(conversion, "LowerChannelEdit", QStringLiteral("lower normalization channel")),
             LowerChannelEdit->text(),
             field(conversion, "UpperChannelEdit", QStringLiteral("upper normalization channel")),
             UpperChannelEdit->text());
  c.positive(field(conversion, "AlphaSlopeEdit", QStringLiteral("alpha slope (keV/ch)")),
             AlphaSlopeEdit->text());
  c.iterations(field(conversion, "IterationSpinBox", QStringLiteral("iterations")),
               IterationSpinBox->value());
  c.positive(field(conversion, "StepSizeEdit", QStringLiteral("step size (") + depthUnit() + ")"),
             StepSizeEdit->text());
  const SetupField minEnergy =
      field(conversion, "MinEnergyEdit", QStringLiteral("minimum energy (MeV)"));
  // The conversion limit lies above 0 and below the beam energy.
  double beamEnergy = 0, lowest = 0;
  // The upper bound applies only when the beam energy is itself usable; otherwise that field has
  // been refused above and this one merely has to be positive. With a beam of 2 MeV, 0.5 passes
  // while 0 and 2 are refused. The negated condition also refuses a value that is not a number.
  if (readNumberText(BeamEnergyEdit->text(), beamEnergy) && beamEnergy > 0) {
    if (!readNumberText(MinEnergyEdit->text(), lowest) || !(lowest > 0 && lowest < beamEnergy))
      c.refuse(minEnergy, MinEnergyEdit->text(),
               QStringLiteral("a number greater than 0, below the beam energy (%1)")
                   .arg(BeamEnergyEdit->text().trimmed()));
  } else {
    c.positive(minEnergy, MinEnergyEdit->text());
  }
  for (int i = 0; i < pageCount(); ++i) page(i)->check(c, i, BeamEnergyEdit->text());
}

bool ExperimentalSetupImpl::checkFields() {
  SetupCheck c;
  check(c);
  // One message names all the problems, and closing it leaves the cursor in the first field
  // concerned.
  if (!c.ok()) {
    prompt().warning(this, QStringLiteral("Ombrel"), c.message());
    const SetupField& first = c.problems().first().field;
    focusField(first.page, first.objectName);
    return false;
  }
  // Reached only when the checks above found nothing, so a refused text stays exactly as typed.
  // Here "1,5" becomes "1.5".
  for (QLineEdit* e : {BeamEnergyEdit, BeamAngleEdit, LowerChannelEdit, UpperChannelEdit,
                       AlphaSlopeEdit, StepSizeEdit, MinEnergyEdit, SampleDensityEdit})
    e->setText(normalizedNumberText(e->text()));
  BeamMassComboBox->setEditText(normalizedNumberText(BeamMassComboBox->currentText()));
  for (int i = 0; i < pageCount(); ++i) page(i)->normalizeNumbers();
  WorkingDirEdit->setText(withTrailingSeparator(WorkingDirEdit->text()));
  // The physics page has its own test, made after the fields were rewritten. Its tab is brought to
  // the front first, so the page is visible behind the message.
  const QString physicsRefused = physics_->refusal();
  if (!physicsRefused.isEmpty()) {
    tabWidget->setCurrentWidget(physics_);
    prompt().warning(this, QStringLiteral("Ombrel"), physicsRefused);
    return false;
  }
  return true;
}

void ExperimentalSetupImpl::focusField(int pageIndex, const QString& objectName) {
  QWidget* owner = this;
  // page() returns null for -1, which leaves the dialog as the place to search. The element pages
  // share one form and so repeat their object names, hence the search inside the one page
  // concerned.
  if (ElementParamWidget* p = page(pageIndex)) {
    tabWidget->setCurrentWidget(tabElements);
    tabElementList->setCurrentWidget(p);
    owner = p;
  }
  auto* w = owner->findChild<QWidget*>(objectName);
  if (!w) return;
  // Brings the tab holding the field to the front before the focus is set, as a widget on a hidden
  // tab cannot take it yet.
  if (owner == this) {
    for (int i = 0; i < tabWidget->count(); ++i)
      if (tabWidget->widget(i)->isAncestorOf(w)) tabWidget->setCurrentIndex(i);
  }
  w->setFocus(Qt::OtherFocusReason);
  // Selects the whole text, so typing replaces the refused value.
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
}

void ExperimentalSetupImpl::setSampleDensity(double gPerCm3) {
  // Writes a decimal point whatever the system's locale, with six significant digits: 2.3212345
  // shows as 2.32123. Zero, negative, infinite and not-a-number values clear the field, which
  // means no density.
  SampleDensityEdit->setText(
      gPerCm3 > 0 && std::isfinite(gPerCm3) ? QLocale::c().toString(gPerCm3, 'g', 6) : QString());
}

double ExperimentalSetupImpl::sampleDensity() const {
  // 0 stands for no density, whether the field is empty, unreadable or not positive.
  // refreshModel() does not copy the density, so callers get it here.
  double v = 0;
  return readNumberText(SampleDensityEdit->text(), v) && v > 0 && std::isfinite(v) ? v : 0;
}

// ---- Model and widgets ------------------------------------------------------

void ExperimentalSetupImpl::refreshModel(ExperimentModel& m) const {
  // Overwrites only what the widgets hold. The beam and monitor elements, the per-element table
  // and the deck's matrix records stay as they are in m.
  ExperimentSettings& s = m.settings;
  s.workingDir = WorkingDirEdit->text();
  s.logFileName = LogFileNameEdit->text();
  s.sampleDescription = SampleDescEdit->text();
  s.atomUnits = atRadioButton->isChecked();
  // Normalized here as well, because experiment() and readDeck() come this way without
  // checkFields().
  s.beamMass = normalizedNumberText(BeamMassComboBox->currentText());
  s.beamEnergy = normalizedNumberText(BeamEnergyEdit->text());
  s.beamAngle = normalizedNumberText(BeamAngleEdit->text());
  s.minEnergy = normalizedNumberText(MinEnergyEdit->text());
  s.stepSize = normalizedNumberText(StepSizeEdit->text());
  s.alphaSlope = normalizedNumberText(AlphaSlopeEdit->text());
  s.lowerChannel = LowerChannelEdit->text().trimmed();
  s.upperChannel = UpperChannelEdit->text().trimmed();
  s.iterations = IterationSpinBox->value();
  m.physics = physics_->choice();
  // The list is rebuilt from the pages in tab order, so pages added or removed since the last
  // refresh need no separate bookkeeping.
  m.pages.clear();
  for (int i = 0; i < pageCount(); ++i) m.pages.append(page(i)->param());
}

void ExperimentalSetupImpl::refreshModel() { refreshModel(model); }

ExperimentModel ExperimentalSetupImpl::experiment() const {
  // Starts from a copy, which supplies what refreshModel() leaves alone and keeps the dialog's own
  // model unchanged.
  ExperimentModel m = model;
  refreshModel(m);
  return m;
}

void ExperimentalSetupImpl::showModel() {
  const ExperimentSettings& s = model.settings;
  WorkingDirEdit->setText(s.workingDir);
  LogFileNameEdit->setText(s.logFileName);
  SampleDescEdit->setText(s.sampleDescription);
  // Only the atomic number is taken from model.beam; the rest of the entry comes from the atoms
  // table, and the deck's mass is passed to showAtom() separately.
  model.beam = loadAtoms().entryByZ(model.beam.Z);
  showAtom(model.beam, BeamPushButton, BeamMassComboBox, numberTextValue(s.beamMass));
  BeamAngleEdit->setText(s.beamAngle);
  BeamEnergyEdit->setText(s.beamEnergy);
  MinEnergyEdit->setText(s.minEnergy);
  StepSizeEdit->setText(s.stepSize);
  AlphaSlopeEdit->setText(s.alphaSlope);
  // Set before the buttons: a changed button runs setTextUnits() at once, which compares with this
  // value and would otherwise announce a switched unit for numbers that came in the deck's own.
  valuesInAtomUnits_ = s.atomUnits;
  // The button to be chosen is checked in both cases, because an exclusive group does not let its
  // checked button be unchecked.
  if (s.atomUnits)
    atRadioButton->setChecked(true);
  else
    ugRadioButton->setChecked(true);
  showAtom(model.monitor, MonitorPushButton, nullptr, 0);
  LowerChannelEdit->setText(s.lowerChannel);
  UpperChannelEdit->setText(s.upperChannel);

  // The deck's records replace every page, the placeholder included.
  const QList<ElementParam> records = model.pages;
  removeAllPages();
  for (const ElementParam& p : records) appendPage(p);
  // A deck without element records leaves the list empty, with no placeholder and no page to
  // select.
  if (pageCount() > 0) tabElementList->setCurrentIndex(0);

  // Called directly because toggled() is not sent when the unit stays the same. The values now
  // match their unit, so both notes are hidden.
  setTextUnits(atRadioButton->isChecked());
  IterationSpinBox->setValue(s.iterations);
  // A matrix analysis is written back as the deck has it: the iterations are
  // not its to set.
  if (iterationsTip_.isNull()) iterationsTip_ = IterationSpinBox->toolTip();
  IterationSpinBox->setEnabled(s.matrixRecords.isEmpty());
  // The first word of the records is the mode, with leading blanks skipped: a text starting " -2 "
  // gives -2. The usual tip returns with the next deck that has no matrix records.
  IterationSpinBox->setToolTip(
      s.matrixRecords.isEmpty()
          ? iterationsTip_
          : QStringLiteral(
                "The deck runs a one-pass matrix analysis (mode %1), which OK writes back as "
                "the deck has it; edit the deck to change it.")
                .arg(s.matrixRecords.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)));
}

void ExperimentalSetupImpl::appendPage(const ElementParam& p) {
  // A silent limit, which also holds for the records of a deck; addElement() tests it beforehand
  // to tell the user.
  if (pageCount() >= kMaxPages) return;
  // An RBS record is shown with the beam's stored calibration.
  auto* page = new ElementParamWidget(model.calibrated(p), this, nullptr);
  page->setFixedSize(frameSize_);
  // A new page gets the folder and the unit once here; later changes reach it through the
  // WorkingDirEdit connection and setTextUnits().
  page->setWorkingDir(WorkingDirEdit->text());
  page->setDepthUnit(depthUnit());
  connect(page, &ElementParamWidget::elementChosen, this, &ExperimentalSetupImpl::showStoredRecord);
  connect(page, &ElementParamWidget::methodChosen, this, &ExperimentalSetupImpl::switchMethod);
  connect(page, &ElementParamWidget::symbolChanged, this, &ExperimentalSetupImpl::setPageSymbol);
  tabElementList->addTab(page, p.element.symbol);
}

void ExperimentalSetupImpl::removeAllPages() {
  while (tabElementList->count() > 0) {
    QWidget* w = tabElementList->widget(0);
    // removeTab() only takes the page out of the tab widget, so the page is deleted separately.
    tabElementList->removeTab(0);
    delete w;
  }
  // The placeholder goes in the first call, and these pointers must not outlive it.
  placeholderPage = nullptr;
  placeholderFrame = nullptr;
}

int ExperimentalSetupImpl::pageCount() const {
  int n = 0;
  // Tabs of another type, such as the placeholder, are not counted, so the result can be less than
  // the number of tabs.
  for (int i = 0; i < tabElementList->count(); ++i)
    if (qobject_cast<ElementParamWidget*>(tabElementList->widget(i))) ++n;
  return n;
}

ElementParamWidget* ExperimentalSetupImpl::page(int i) const {
  if (i < 0) return nullptr;
  for (int k = 0; k < tabElementList->count(); ++k) {
    auto* p = qobject_cast<ElementParamWidget*>(tabElementList->widget(k));
    // i counts element pages, not tabs, and goes down only when p is one. With the placeholder at
    // tab 0 and pages at tabs 1 and 2, page(1) passes tab 1 (i becomes 0) and returns tab 2.
    if (p && i-- == 0) return p;
  }
  return nullptr;
}

QList<ElementParam> ExperimentalSetupImpl::pagesBefore(const ElementParamWidget* p) const {
  QList<ElementParam> before;
  // Stops in front of p. A null p matches no page, so addElement() gets the records of all pages
  // that way.
  for (int i = 0; i < pageCount() && page(i) != p; ++i) before.append(page(i)->param());
  return before;
}

void ExperimentalSetupImpl::showStoredRecord(ElementParamWidget* p, int z) {
  ElementParam stored = withDetectorOfPageBefore(model.paramsByZ(z), pagesBefore(p));
  // Read before setParams() replaces what the page shows.
  const double typedMass = p->param().element.mass;
  // The entry comes from the atoms table, since the stored record may be empty for an element that
  // has not been used yet.
  stored.element = loadAtoms().entryByZ(z);
  stored.element.mass = typedMass;  // the natural mass the page now shows
  p->setParams(model.calibrated(stored));
}

void ExperimentalSetupImpl::switchMethod(ElementParamWidget* p, bool wasErd) {
  // The page's record already carries the new method. The model may store the old ERD calibration
  // in its table before it returns the record to show.
  p->setParams(model.switchMethod(p->param(), wasErd));
}

void ExperimentalSetupImpl::setPageSymbol(ElementParamWidget* p, const QString& symbol) {
  // Gives -1 for a page that is not among the tabs, and its signal is then ignored.
  const int index = tabElementList->indexOf(p);
  if (index >= 0) tabElementList->setTabText(index, symbol);
}

QString ExperimentalSetupImpl::depthUnit() const {
  // Taken from the button rather than the model, whose unit is only as recent as the last refresh.
  return atRadioButton->isChecked() ? QStringLiteral("x1E16 at/cm\u00B2")
                                    : QStringLiteral("\u00B5g/cm\u00B2");
}

// ---- Slots ------------------------------------------------------------------

void ExperimentalSetupImpl::setBeam() {
  AtomEntry picked;
  // Closing the picker without a choice leaves model and widgets as they were.
  if (!pickAtom(this, picked)) return;
  // Stored in the model at once, because refreshModel() does not read the element back from the
  // button.
  model.beam = picked;
  showAtom(model.beam, BeamPushButton, BeamMassComboBox, 0);
}

void ExperimentalSetupImpl::setMonitor() {
  AtomEntry picked;
  if (!pickAtom(this, picked)) return;
  model.monitor = picked;
  showAtom(model.monitor, MonitorPushButton, nullptr, 0);
}

void ExperimentalSetupImpl::addElement() {
  if (pageCount() >= kMaxPages) {
    prompt().warning(this, QStringLiteral("Ombrel"), kTooManyPages);
    return;
  }
  // Starts from the model's record for new pages, and withDetectorOfPageBefore() gets the records
  // of all existing pages to work from.
  appendPage(withDetectorOfPageBefore(model.newPageRecord(), pagesBefore(nullptr)));
  // The new page is the last tab even while the placeholder stands in front, so the tab count is
  // used here and not pageCount().
  tabElementList->setCurrentIndex(tabElementList->count() - 1);
}

void ExperimentalSetupImpl::removeElement() {
  auto* current = qobject_cast<ElementParamWidget*>(tabElementList->currentWidget());
  if (!current) return;  // the placeholder stays
  // Taking the tab out does not delete the page, so that follows. Later pages move up by one, and
  // nothing here keeps a page number that would need adjusting.
  tabElementList->removeTab(tabElementList->indexOf(current));
  delete current;
}

void ExperimentalSetupImpl::selectDir() {
  const QString dir = prompt().directory(this, QStringLiteral("Select a working directory"),
                                         WorkingDirEdit->text(), QStringLiteral("savedir"));
  if (dir.isEmpty()) return;
  // The engine prefixes the directory to file names without a separator.
  WorkingDirEdit->setText(withTrailingSeparator(dir));
}

void ExperimentalSetupImpl::setTextUnits(bool on) {
  stepSizeLabel->setText(on ? QStringLiteral("step size\nx1E16 at/cm\u00B2")
                            : QStringLiteral("step size\n  \u00B5g/cm\u00B2"));
  // The step and the thicknesses are kept as typed: converting them would
  // need the sample's composition. Beside them the dialog says in which unit
  // they are now read, while that is not the one they were typed in.
  const bool switched = on != valuesInAtomUnits_;
  // After a deck in µg/cm² is read, choosing at/cm² makes switched true and the note can appear;
  // choosing µg/cm² again hides it, as the numbers then have their own unit back.
  stepUnitNote_->setText(
      QStringLiteral("Step size kept as typed: now read in %1").arg(depthUnit()));
  stepUnitNote_->setToolTip(
      QStringLiteral("The step size and the absorber thicknesses are not converted when the "
                     "depth unit changes (that would need the sample's composition): they are "
                     "now read in %1.")
          .arg(depthUnit()));
  // Without a typed step size there is nothing that could be misread, so the note stays hidden.
  stepUnitNote_->setVisible(switched && !StepSizeEdit->text().trimmed().isEmpty());
  bool absorber = false;
  for (int i = 0; i < pageCount(); ++i) {
    // Each page gets the unit, switched or not. The test after it asks whether at least one page
    // has an absorber thickness; an empty field reads as 0 and does not count.
    page(i)->setDepthUnit(depthUnit());
    absorber = absorber || page(i)->param().thickness != 0;
  }
  // A shorter wording and unit than in the step size note, as this one has only 116 by 34 pixels.
  thicknessUnitNote_->setText(
      QStringLiteral("dx kept as typed: now in %1")
          .arg(on ? QStringLiteral("E16 at/cm\u00B2") : QStringLiteral("\u00B5g/cm\u00B2")));
  thicknessUnitNote_->setToolTip(stepUnitNote_->toolTip());
  thicknessUnitNote_->setVisible(switched && absorber);
}

void ExperimentalSetupImpl::reportMissingWorkingDir() {
  const QString dir = WorkingDirEdit->text().trimmed();
  // An empty text means the current directory, so there is nothing to report. A path that exists
  // but is a file is reported like a missing folder.
  if (dir.isEmpty() || QFileInfo(dir).isDir()) return;
  prompt().warning(this, QStringLiteral("Ombrel"),
                   QStringLiteral("The working directory %1 does not exist.\n"
                                  "The parameters are saved; the conversion cannot start until "
                                  "the folder exists.")
                       .arg(dir));
}
