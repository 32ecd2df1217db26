/*
 * Builds the widgets of the setup dialog, places them in layouts and gives them texts, limits and
 * tab order; it connects no signals and holds no experiment data. The constructor makes the main
 * layout and the tab widget first, because the page builders add their tabs to the one and the
 * button row goes into the other. Tool tips and tab order follow, since they need widgets the
 * builders have created. ExperimentalSetupImpl derives from this class and fills, connects and
 * extends the widgets once this constructor has returned. Object names equal the member names, and
 * lookups by name depend on that.
 */
#include "ExperimentalSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ExperimentModel.h"

namespace {

// Shared by the spin box's range and its tool tip, so the two cannot disagree.
constexpr int kMaxIterations = ExperimentSettings::kMaxIterations;

// The parent owns the label; a layout that takes it later only places it. The same holds for the
// two helpers below.
QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

// The height of 22 pixels is also that of the combo box and the spin box, which keeps fields in
// one row level.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setFixedSize(width, 22);
  return e;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

// A field with its label above it, two pixels apart, as every field of the
// dialog shows.
QVBoxLayout* labelled(QLabel* label, QWidget* field) {
  // The column starts without a parent and gets its owner when the caller passes it to
  // addLayout(), so a result that is not added to a layout would leak.
  auto* column = new QVBoxLayout();
  column->setSpacing(2);
  column->addWidget(label);
  column->addWidget(field);
  return column;
}

// The element picker of a group: its label left of a small square button.
QHBoxLayout* pickerRow(QLabel* label, QPushButton* button) {
  // The row takes 58 + 4 + 25 = 87 pixels, and the stretch keeps it at the left. An auto-default
  // button acts as the dialog's default while it has the focus, so Enter then opens the picker
  // instead of pressing OK.
  label->setFixedSize(58, 25);
  button->setFixedSize(25, 25);
  button->setAutoDefault(true);
  auto* row = new QHBoxLayout();
  row->setSpacing(4);
  row->addWidget(label);
  row->addWidget(button);
  row->addStretch();
  return row;
}

}  // namespace

// The builders run in the order of the tabs: Sample gets index 0, Beam/Conversion 1 and Elements
// 2. ExperimentalSetupImpl appends its Physics page behind them.
ExperimentalSetupDialog::ExperimentalSetupDialog(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags fl)
    : QDialog(parent, fl) {
  setObjectName(name && *name ? QString::fromLatin1(name)
                              : QStringLiteral("ExperimentalSetupDialog"));
  setModal(modal);
  setWindowTitle(QStringLiteral("Experimental Setup"));
  setSizeGripEnabled(false);
  // The sizes depend on each other. Of the 300 pixels of height, the margins take 10 + 9, the tabs
  // 245 and the spacing 6, which leaves 30 for the button row. Of the 390 pixels of width, 368
  // remain for the tabs.
  setFixedSize(390, 300);

  mainLayout = new QVBoxLayout(this);
  mainLayout->setContentsMargins(10, 10, 12, 9);
  mainLayout->setSpacing(6);

  tabWidget = new QTabWidget(this);
  tabWidget->setObjectName("tabWidget");
  tabWidget->setFixedHeight(245);
  mainLayout->addWidget(tabWidget);

  buildSamplePage();
  buildBeamPage();
  buildElementsPage();
  tabWidget->setCurrentIndex(0);
  buildButtonRow();
  setToolTips();

  // Each call puts its second widget directly behind its first in the focus chain, so the pairs
  // must run from front to back. To insert a field, split one pair into two: A to B becomes A to
  // new, then new to B.
  setTabOrder(tabWidget, WorkingDirEdit);
  setTabOrder(WorkingDirEdit, LogFileNameEdit);
  setTabOrder(LogFileNameEdit, SampleDescEdit);
  setTabOrder(SampleDescEdit, SampleDensityEdit);
  setTabOrder(SampleDensityEdit, BeamPushButton);
  setTabOrder(BeamPushButton, BeamMassComboBox);
  setTabOrder(BeamMassComboBox, BeamEnergyEdit);
  setTabOrder(BeamEnergyEdit, BeamAngleEdit);
  setTabOrder(BeamAngleEdit, AlphaSlopeEdit);
  setTabOrder(AlphaSlopeEdit, StepSizeEdit);
  setTabOrder(StepSizeEdit, MinEnergyEdit);
  setTabOrder(MinEnergyEdit, buttonSave);
  setTabOrder(buttonSave, buttonReadFromFile);
  setTabOrder(buttonReadFromFile, buttonOk);
  setTabOrder(buttonOk, buttonCancel);
}

// The working directory, log and sample texts, the depth unit and the density.
void ExperimentalSetupDialog::buildSamplePage() {
  tabSample = new QWidget(tabWidget);
  tabSample->setObjectName("tabSample");
  workingDirLabel = label(tabSample, "workingDirLabel", QStringLiteral("working dir"));
  WorkingDirEdit = lineEdit(tabSample, "WorkingDirEdit", 250);
  // The limit of 1000 here and on the two texts below equals ExperimentSettings::kMaxTextLength
  // but is written as a number, so a change there has to be repeated here.
  WorkingDirEdit->setMaxLength(1000);
  WorkingDirPushButton =
      pushButton(tabSample, "WorkingDirPushButton", QStringLiteral("Select Dir"));
  // Field, gap and button take 250 + 6 + 84 = 340 pixels. The page has at most 368 - 2 * 10 = 348
  // between its margins, so there is little room to widen either.
  WorkingDirPushButton->setFixedSize(84, 24);
  logFileLabel = label(tabSample, "logFileLabel", QStringLiteral("log file name"));
  LogFileNameEdit = lineEdit(tabSample, "LogFileNameEdit", 320);
  LogFileNameEdit->setMaxLength(1000);
  sampleDescLabel = label(tabSample, "sampleDescLabel", QStringLiteral("sample description"));
  SampleDescEdit = lineEdit(tabSample, "SampleDescEdit", 320);
  SampleDescEdit->setMaxLength(1000);

  depthUnitsBox = new QGroupBox(QStringLiteral("depth units"), tabSample);
  depthUnitsBox->setObjectName("depthUnitsBox");
  depthUnitsBox->setFixedSize(220, 52);
  atRadioButton = new QRadioButton(QStringLiteral("x1E16 at/cm\u00B2"), depthUnitsBox);
  atRadioButton->setObjectName("atRadioButton");
  atRadioButton->setFixedWidth(116);
  ugRadioButton = new QRadioButton(QStringLiteral("\u00B5g/cm\u00B2"), depthUnitsBox);
  ugRadioButton->setObjectName("ugRadioButton");
  auto* unitRow = new QHBoxLayout(depthUnitsBox);
  unitRow->setContentsMargins(8, 0, 6, 4);
  unitRow->setSpacing(4);
  unitRow->addWidget(atRadioButton);
  unitRow->addWidget(ugRadioButton);
  unitRow->addStretch();
  // The ids match the deck's unit codes given in ExperimentSettings: 1 for x1E16 at/cm², 0 for
  // µg/cm².
  depthUnitsGroup = new QButtonGroup(depthUnitsBox);
  depthUnitsGroup->setObjectName("depthUnitsGroup");
  depthUnitsGroup->setExclusive(true);
  depthUnitsGroup->addButton(atRadioButton, 1);
  depthUnitsGroup->addButton(ugRadioButton, 0);
  // Agrees with the default of ExperimentSettings::atomUnits (false), so widgets and a fresh model
  // name the same unit before a deck is read.
  ugRadioButton->setChecked(true);
  densityLabel = label(tabSample, "densityLabel", QStringLiteral("density (g/cm\u00B3)"));
  SampleDensityEdit = lineEdit(tabSample, "SampleDensityEdit", 90);
  densityLabel->setBuddy(SampleDensityEdit);

  auto* samplePage = new QVBoxLayout(tabSample);
  samplePage->setContentsMargins(10, 8, 10, 4);
  samplePage->setSpacing(8);
  auto* dirRow = new QHBoxLayout();
  dirRow->setSpacing(6);
  dirRow->addWidget(WorkingDirEdit);
  dirRow->addWidget(WorkingDirPushButton);
  dirRow->addStretch();
  auto* dirColumn = new QVBoxLayout();
  dirColumn->setSpacing(2);
  dirColumn->addWidget(workingDirLabel);
  dirColumn->addLayout(dirRow);
  samplePage->addLayout(dirColumn);
  samplePage->addLayout(labelled(logFileLabel, LogFileNameEdit));
  samplePage->addLayout(labelled(sampleDescLabel, SampleDescEdit));
  samplePage->addSpacing(2);
  auto* unitsRow = new QHBoxLayout();
  unitsRow->setSpacing(10);
  unitsRow->addWidget(depthUnitsBox, 0, Qt::AlignTop);
  auto* density = labelled(densityLabel, SampleDensityEdit);
  density->setContentsMargins(0, 4, 0, 0);
  unitsRow->addLayout(density);
  unitsRow->addStretch();
  samplePage->addLayout(unitsRow);
  // Takes the spare height, so the rows stay packed at the top instead of spreading over the page.
  samplePage->addStretch();
  tabWidget->addTab(tabSample, QStringLiteral("&Sample"));
}

// The beam group beside the conversion group.
void ExperimentalSetupDialog::buildBeamPage() {
  tabBeam = new QWidget(tabWidget);
  tabBeam->setObjectName("tabBeam");

  beamBox = new QGroupBox(QStringLiteral("Beam"), tabBeam);
  beamBox->setObjectName("beamBox");
  // Leaves 130 - 2 * 5 = 120 pixels inside the margins for fields 114 wide.
  beamBox->setFixedWidth(130);
  beamElementLabel = label(beamBox, "beamElementLabel", QStringLiteral("element"));
  // The button starts without text; ExperimentalSetupImpl hands it to showAtom() when a deck is
  // shown or an element is picked.
  BeamPushButton = pushButton(beamBox, "BeamPushButton", QString());
  beamMassLabel = label(beamBox, "beamMassLabel", QStringLiteral("mass (u)"));
  BeamMassComboBox = new QComboBox(beamBox);
  BeamMassComboBox->setObjectName("BeamMassComboBox");
  // Only the starting state: ExperimentalSetupImpl makes the box editable and gives its line edit
  // a validator, so the fixed size has to suit the editable form too.
  BeamMassComboBox->setEditable(false);
  BeamMassComboBox->setFixedSize(114, 22);
  beamEnergyLabel = label(beamBox, "beamEnergyLabel", QStringLiteral("energy (MeV)"));
  BeamEnergyEdit = lineEdit(beamBox, "BeamEnergyEdit", 114);
  beamAngleLabel = label(beamBox, "beamAngleLabel", QStringLiteral("beam angle (deg)"));
  BeamAngleEdit = lineEdit(beamBox, "BeamAngleEdit", 114);
  auto* beamFields = new QVBoxLayout(beamBox);
  beamFields->setContentsMargins(5, 2, 5, 8);
  beamFields->setSpacing(6);
  beamFields->addLayout(pickerRow(beamElementLabel, BeamPushButton));
  beamFields->addLayout(labelled(beamMassLabel, BeamMassComboBox));
  beamFields->addLayout(labelled(beamEnergyLabel, BeamEnergyEdit));
  beamFields->addLayout(labelled(beamAngleLabel, BeamAngleEdit));
  beamFields->addStretch();

  conversionBox = new QGroupBox(QStringLiteral("Conversion parameters"), tabBeam);
  conversionBox->setObjectName("conversionBox");
  monitorLabel = label(conversionBox, "monitorLabel", QStringLiteral("monitor"));
  MonitorPushButton = pushButton(conversionBox, "MonitorPushButton", QString());
  normalizationLabel = label(conversionBox, "normalizationLabel",
                             QStringLiteral("lower && upper normalization chan."));
  // The two columns need 122 + 6 + 78 = 206 pixels, or 213 with the margins of the box. With the
  // beam box (130), the gap (4) and the page margins (4 + 2) that makes 353 of the 368 available.
  LowerChannelEdit = lineEdit(conversionBox, "LowerChannelEdit", 122);
  UpperChannelEdit = lineEdit(conversionBox, "UpperChannelEdit", 78);
  // The label shows "&&" as one ampersand only while mnemonics are processed,
  // which a buddy switches on.
  normalizationLabel->setBuddy(LowerChannelEdit);
  alphaSlopeLabel = label(conversionBox, "alphaSlopeLabel", QStringLiteral("alpha slope (keV/ch)"));
  iterationsLabel = label(conversionBox, "iterationsLabel", QStringLiteral("iterations"));
  AlphaSlopeEdit = lineEdit(conversionBox, "AlphaSlopeEdit", 122);
  IterationSpinBox = new QSpinBox(conversionBox);
  IterationSpinBox->setObjectName("IterationSpinBox");
  IterationSpinBox->setFixedSize(78, 22);
  // A spin box clamps what it is given, so a later setValue() beyond this range shows the nearest
  // limit and value() stays within 0 to kMaxIterations.
  IterationSpinBox->setRange(0, kMaxIterations);
  // The same start value as ExperimentSettings::iterations.
  IterationSpinBox->setValue(3);
  // The text names the depth unit, so setTextUnits() writes it. The fixed height of 30 holds two
  // lines, as for the label beside it, and keeps the grid still when the unit changes.
  stepSizeLabel = label(conversionBox, "stepSizeLabel", QString());
  stepSizeLabel->setFixedHeight(30);
  minEnergyLabel = label(conversionBox, "minEnergyLabel", QStringLiteral("minimum \nenergy (MeV)"));
  minEnergyLabel->setFixedHeight(30);
  StepSizeEdit = lineEdit(conversionBox, "StepSizeEdit", 122);
  MinEnergyEdit = lineEdit(conversionBox, "MinEnergyEdit", 78);
  // Two columns: the window's channels, slope and iterations, step and
  // lowest energy, each label over its field.
  auto* conversionFields = new QGridLayout(conversionBox);
  conversionFields->setContentsMargins(5, 2, 2, 4);
  conversionFields->setColumnStretch(0, 1);
  conversionFields->setHorizontalSpacing(6);
  conversionFields->setVerticalSpacing(2);
  // The last four numbers are row, column, row span and column span: the picker and the
  // normalization label stretch over both columns, while the fields below share them.
  conversionFields->addLayout(pickerRow(monitorLabel, MonitorPushButton), 0, 0, 1, 2);
  conversionFields->addWidget(normalizationLabel, 1, 0, 1, 2);
  conversionFields->addWidget(LowerChannelEdit, 2, 0);
  conversionFields->addWidget(UpperChannelEdit, 2, 1);
  conversionFields->addWidget(alphaSlopeLabel, 3, 0);
  conversionFields->addWidget(iterationsLabel, 3, 1);
  conversionFields->addWidget(AlphaSlopeEdit, 4, 0);
  conversionFields->addWidget(IterationSpinBox, 4, 1);
  conversionFields->addWidget(stepSizeLabel, 5, 0);
  conversionFields->addWidget(minEnergyLabel, 5, 1);
  conversionFields->addWidget(StepSizeEdit, 6, 0);
  conversionFields->addWidget(MinEnergyEdit, 6, 1);
  // Row 7 holds no widget; it takes the spare height so that the rows above keep theirs.
  conversionFields->setRowStretch(7, 1);

  beamPageLayout = new QVBoxLayout(tabBeam);
  beamPageLayout->setContentsMargins(4, 2, 2, 2);
  beamPageLayout->setSpacing(2);
  auto* groups = new QHBoxLayout();
  groups->setSpacing(4);
  groups->addWidget(beamBox);
  groups->addWidget(conversionBox);
  // The groups are item 0 of this layout and the stretch below is item 1. ExperimentalSetupImpl
  // inserts its note at index 1, between the two, so another item added here would move that
  // note's place.
  beamPageLayout->addLayout(groups);
  beamPageLayout->addStretch();
  tabWidget->addTab(tabBeam, QStringLiteral("&Beam/Conversion"));
}

// The element pages over their buttons.
void ExperimentalSetupDialog::buildElementsPage() {
  tabElements = new QWidget(tabWidget);
  tabElements->setObjectName("tabElements");
  tabElementList = new QTabWidget(tabElements);
  tabElementList->setObjectName("tabElementList");
  tabElementList->setFixedSize(358, 180);
  placeholderPage = new QWidget(tabElementList);
  placeholderPage->setObjectName("placeholderPage");
  placeholderFrame = new QFrame(placeholderPage);
  placeholderFrame->setObjectName("placeholderFrame");
  placeholderFrame->setFrameShape(QFrame::NoFrame);
  placeholderFrame->setFrameShadow(QFrame::Plain);
  // This size decides how large the element pages are: ExperimentalSetupImpl reads it from the
  // frame before the placeholder is destroyed and fixes each page to it.
  placeholderFrame->setFixedSize(354, 152);
  // The placeholder is a plain QWidget, not an ElementParamWidget, so the page functions of
  // ExperimentalSetupImpl do not count it as an element page.
  tabElementList->addTab(placeholderPage, QStringLiteral("Tab 1"));
  AddElemPushButton = pushButton(tabElements, "AddElemPushButton", QStringLiteral("Add element"));
  AddElemPushButton->setFixedSize(110, 26);
  RemoveElemPushButton =
      pushButton(tabElements, "RemoveElemPushButton", QStringLiteral("Remove element"));
  RemoveElemPushButton->setFixedSize(120, 26);
  auto* elementsPage = new QVBoxLayout(tabElements);
  elementsPage->setContentsMargins(2, 2, 2, 0);
  elementsPage->setSpacing(0);
  elementsPage->addWidget(tabElementList);
  elementButtonRow = new QHBoxLayout();
  elementButtonRow->setSpacing(6);
  elementButtonRow->addWidget(AddElemPushButton);
  elementButtonRow->addWidget(RemoveElemPushButton);
  // The buttons use 110 + 6 + 120 = 236 of the 358 pixels above them. The stretch pushes whatever
  // is added later, such as the thickness note, to the right edge.
  elementButtonRow->addStretch();
  elementsPage->addLayout(elementButtonRow);
  elementsPage->addStretch();
  tabWidget->addTab(tabElements, QStringLiteral("&Elements"));
}

// Save, Read from file, OK and Cancel under the tabs.
void ExperimentalSetupDialog::buildButtonRow() {
  buttonLayout = new QHBoxLayout();
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->setSpacing(6);
  buttonSave = pushButton(this, "buttonSave", QStringLiteral("&Save"));
  buttonSave->setAutoDefault(true);
  buttonLayout->addWidget(buttonSave);
  // The expanding spacer leaves Save at the left and pushes the other three buttons to the right.
  buttonLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttonReadFromFile = pushButton(this, "buttonReadFromFile", QStringLiteral("&Read from file"));
  buttonReadFromFile->setAutoDefault(true);
  buttonLayout->addWidget(buttonReadFromFile);
  buttonOk = pushButton(this, "buttonOk", QStringLiteral("&OK"));
  buttonOk->setAutoDefault(true);
  // Enter presses OK while the focus is on a widget that is not an auto-default button, such as a
  // line edit.
  buttonOk->setDefault(true);
  buttonLayout->addWidget(buttonOk);
  buttonCancel = pushButton(this, "buttonCancel", QStringLiteral("&Cancel"));
  buttonCancel->setAutoDefault(true);
  buttonLayout->addWidget(buttonCancel);
  mainLayout->addLayout(buttonLayout);
}

// What each field holds, in its unit and range.
void ExperimentalSetupDialog::setToolTips() {
  // Most of these texts restate limits that are enforced elsewhere, so a changed limit needs its
  // text changed as well; only the iteration limit is filled in from its constant.
  WorkingDirEdit->setToolTip(
      QStringLiteral("Folder of the spectrum files; the engine writes its profiles and log there"));
  LogFileNameEdit->setToolTip(
      QStringLiteral("Name of the engine's log file in the working directory"));
  SampleDescEdit->setToolTip(QStringLiteral("A line describing the sample, copied into the log"));
  depthUnitsBox->setToolTip(QStringLiteral("Unit of depths, step size and absorber thicknesses"));
  SampleDensityEdit->setToolTip(QStringLiteral(
      "Density of the whole sample in g/cm\u00B3 (more than 0), for profile depths in nm; "
      "empty: none"));
  BeamPushButton->setToolTip(
      QStringLiteral("Beam element; click to choose it in the periodic table"));
  BeamMassComboBox->setToolTip(
      QStringLiteral("Mass of the beam ions in atomic mass units (u): choose one or type it"));
  BeamEnergyEdit->setToolTip(QStringLiteral("Beam energy in MeV (more than 0)"));
  BeamAngleEdit->setToolTip(QStringLiteral(
      "Angle of the beam in degrees from the sample surface (more than 0, less than 90)"));
  MonitorPushButton->setToolTip(
      QStringLiteral("Monitor element of known concentration; one element page must hold it"));
  LowerChannelEdit->setToolTip(
      QStringLiteral("First channel of the monitor spectrum's normalization window (1 to 1024)"));
  UpperChannelEdit->setToolTip(
      QStringLiteral("Last channel of the monitor spectrum's normalization window (1 to 1024, not "
                     "below the first)"));
  AlphaSlopeEdit->setToolTip(
      QStringLiteral("Calibration slope of the alpha source in keV per channel (more than 0)"));
  // showModel() keeps this text the first time it runs and puts it back after a deck with a matrix
  // analysis has replaced it.
  IterationSpinBox->setToolTip(
      QStringLiteral("Refinement iterations after the first conversion (0 to %1)")
          .arg(kMaxIterations));
  StepSizeEdit->setToolTip(
      QStringLiteral("Depth step of the profiles in the depth unit (more than 0)"));
  MinEnergyEdit->setToolTip(
      QStringLiteral("Lowest energy in MeV down to which spectra are converted"));
}

// The member pointers own nothing; QWidget's destructor deletes the children.
ExperimentalSetupDialog::~ExperimentalSetupDialog() = default;

void ExperimentalSetupDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The tab widget lays out the page it shows; the others get the same
  // place now, so that every page's widgets stand where they will be seen.
  const QWidget* shown = tabWidget->currentWidget();
  // There is no current page while the tab widget is empty, and then no geometry to copy.
  if (!shown) return;
  for (int i = 0; i < tabWidget->count(); ++i) {
    QWidget* page = tabWidget->widget(i);
    if (page == shown) continue;
    // A hidden page would otherwise keep its unset size until its tab is first opened. With Sample
    // shown, the Beam/Conversion, Elements and Physics pages take over its rectangle, and
    // activate() places their children at once instead of at the next layout event. Showing the
    // dialog again repeats this without harm.
    page->setGeometry(shown->geometry());
    if (page->layout()) page->layout()->activate();
  }
}
