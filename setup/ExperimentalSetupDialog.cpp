/*
 * Builds the fixed-size setup window: a tab widget with sample, beam/conversion and element pages
 * above a row of buttons. Small helpers create named labels, line edits and push buttons; the
 * constructor places them by pixel coordinates inside each page, while layouts arrange the tab
 * widget and the button row. Each widget is kept in a protected member and carries that member's
 * name as its object name, by which the derived class finds fields. No signal is connected here.
 * Tooltips and tab order come last because they need the widgets to exist.
 */
#include "ExperimentalSetupDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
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

// One limit serves both the spin box range and its tooltip, so the two cannot drift apart.
constexpr int kMaxIterations = ExperimentSettings::kMaxIterations;

// Coordinates are relative to the parent, not to the dialog. The default height of 16 is for
// one-line captions; callers give 25 to line up with a button and 30 for two-line texts.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
              int h = 16) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setGeometry(x, y, w, h);
  return l;
}

// Fields share a height of 22. Below a one-line caption the field starts 18 pixels further down,
// as with 8 and 26 at the top of the sample page. Validators are left to the derived class.
QLineEdit* lineEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(x, y, w, 22);
  return e;
}

// Sets no geometry, because a layout places the buttons of the bottom row; a button inside a page
// needs a setGeometry from the caller.
QPushButton* pushButton(QWidget* parent, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

}  // namespace

// The member pointers have no initial values, so each must be assigned here; the derived
// constructor uses them from its first line.
ExperimentalSetupDialog::ExperimentalSetupDialog(QWidget* parent, const char* name, bool modal,
                                                 Qt::WindowFlags fl)
    : QDialog(parent, fl) {
  // The null test comes first, so the characters are read only from a real string; null and ""
  // both give the class name.
  setObjectName(name && *name ? QString::fromLatin1(name)
                              : QStringLiteral("ExperimentalSetupDialog"));
  setModal(modal);
  setWindowTitle(QStringLiteral("Experimental Setup"));
  setSizeGripEnabled(false);
  // The pages use absolute coordinates and would not follow a resize, so the window is locked. The
  // main box ends at x = 10 + 368 = 378 and y = 10 + 281 = 291, inside the 390 by 300 window.
  setFixedSize(390, 300);

  mainBox = new QWidget(this);
  mainBox->setObjectName("mainBox");
  mainBox->setGeometry(10, 10, 368, 281);
  mainLayout = new QVBoxLayout(mainBox);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  mainLayout->setSpacing(6);

  tabWidget = new QTabWidget(mainBox);
  tabWidget->setObjectName("tabWidget");
  // Of the box's 281 pixels, 245 go to the tabs and 6 to the spacing, which leaves 30 for the
  // button row. A taller tab widget takes its extra height from the buttons.
  tabWidget->setFixedHeight(245);
  mainLayout->addWidget(tabWidget);

  // ---- Sample ------------------------------------------------------------
  tabSample = new QWidget(tabWidget);
  tabSample->setObjectName("tabSample");
  TextLabel2 = label(tabSample, "TextLabel2", QStringLiteral("working dir"), 10, 8, 250);
  WorkingDirEdit = lineEdit(tabSample, "WorkingDirEdit", 10, 26, 250);
  // Same value as ExperimentSettings::kMaxTextLength, written out here and for the two text fields
  // below. QLineEdit also cuts longer text that the program sets.
  WorkingDirEdit->setMaxLength(1000);
  WorkingDirPushButton =
      pushButton(tabSample, "WorkingDirPushButton", QStringLiteral("Select Dir"));
  WorkingDirPushButton->setGeometry(266, 25, 84, 24);
  TextLabel1 = label(tabSample, "TextLabel1", QStringLiteral("log file name"), 10, 56, 320);
  LogFileNameEdit = lineEdit(tabSample, "LogFileNameEdit", 10, 74, 320);
  LogFileNameEdit->setMaxLength(1000);
  TextLabel5 = label(tabSample, "TextLabel5", QStringLiteral("sample description"), 10, 104, 320);
  SampleDescEdit = lineEdit(tabSample, "SampleDescEdit", 10, 122, 320);
  SampleDescEdit->setMaxLength(1000);

  ButtonGroup1 = new QGroupBox(QStringLiteral("depth units"), tabSample);
  ButtonGroup1->setObjectName("ButtonGroup1");
  ButtonGroup1->setGeometry(10, 154, 220, 52);
  atRadioButton = new QRadioButton(QStringLiteral("x1E16 at/cm\u00B2"), ButtonGroup1);
  atRadioButton->setObjectName("atRadioButton");
  atRadioButton->setGeometry(8, 22, 116, 22);
  ugRadioButton = new QRadioButton(QStringLiteral("\u00B5g/cm\u00B2"), ButtonGroup1);
  ugRadioButton->setObjectName("ugRadioButton");
  ugRadioButton->setGeometry(128, 22, 86, 22);
  // A QButtonGroup draws nothing; the visible box is ButtonGroup1, its parent and owner.
  depthUnitsGroup = new QButtonGroup(ButtonGroup1);
  depthUnitsGroup->setObjectName("depthUnitsGroup");
  depthUnitsGroup->setExclusive(true);
  // The ids match the deck's unit codes: 1 for x1E16 at/cm², 0 for µg/cm².
  depthUnitsGroup->addButton(atRadioButton, 1);
  depthUnitsGroup->addButton(ugRadioButton, 0);
  // Same start state as ExperimentSettings::atomUnits, which is false.
  ugRadioButton->setChecked(true);
  DensityLabel =
      label(tabSample, "DensityLabel", QStringLiteral("density (g/cm\u00B3)"), 240, 158, 110);
  SampleDensityEdit = lineEdit(tabSample, "SampleDensityEdit", 240, 176, 90);
  DensityLabel->setBuddy(SampleDensityEdit);
  tabWidget->addTab(tabSample, QStringLiteral("&Sample"));

  // ---- Beam/Conversion -----------------------------------------------------
  tabBeam = new QWidget(tabWidget);
  tabBeam->setObjectName("tabBeam");

  GroupBox8 = new QGroupBox(QStringLiteral("Beam"), tabBeam);
  GroupBox8->setObjectName("GroupBox8");
  GroupBox8->setGeometry(4, 4, 130, 196);
  TextLabel11 = label(GroupBox8, "TextLabel11", QStringLiteral("element"), 8, 20, 58, 25);
  BeamPushButton = pushButton(GroupBox8, "BeamPushButton", QString());
  BeamPushButton->setGeometry(70, 20, 25, 25);
  // With autoDefault, Enter clicks this button while it has the focus, instead of the default
  // button OK.
  BeamPushButton->setAutoDefault(true);
  TextLabel12 = label(GroupBox8, "TextLabel12", QStringLiteral("mass (u)"), 8, 50, 114);
  BeamMassComboBox = new QComboBox(GroupBox8);
  BeamMassComboBox->setObjectName("BeamMassComboBox");
  // The derived class makes the box editable later; the "type it" in its tooltip depends on that.
  BeamMassComboBox->setEditable(false);
  BeamMassComboBox->setGeometry(8, 68, 114, 22);
  TextLabel13 = label(GroupBox8, "TextLabel13", QStringLiteral("energy (MeV)"), 8, 96, 114);
  BeamEnergyEdit = lineEdit(GroupBox8, "BeamEnergyEdit", 8, 114, 114);
  TextLabel14 = label(GroupBox8, "TextLabel14", QStringLiteral("beam angle (deg)"), 8, 142, 114);
  BeamAngleEdit = lineEdit(GroupBox8, "BeamAngleEdit", 8, 160, 114);

  GroupBox7 = new QGroupBox(QStringLiteral("Conversion parameters"), tabBeam);
  GroupBox7->setObjectName("GroupBox7");
  GroupBox7->setGeometry(138, 4, 222, 196);
  TextLabel18 = label(GroupBox7, "TextLabel18", QStringLiteral("monitor"), 8, 20, 58, 25);
  MonitorPushButton = pushButton(GroupBox7, "MonitorPushButton", QString());
  MonitorPushButton->setGeometry(70, 20, 25, 25);
  MonitorPushButton->setAutoDefault(true);
  TextLabel19 = label(GroupBox7, "TextLabel19",
                      QStringLiteral("lower && upper normalization chan."), 8, 48, 212);
  LowerChannelEdit = lineEdit(GroupBox7, "LowerChannelEdit", 8, 66, 122);
  // Second column: the left field ends at 8 + 122 = 130 and this one starts at 136, a grid the
  // rows below repeat.
  UpperChannelEdit = lineEdit(GroupBox7, "UpperChannelEdit", 136, 66, 78);
  // The label shows "&&" as one ampersand only while mnemonics are processed,
  // which a buddy switches on.
  TextLabel19->setBuddy(LowerChannelEdit);
  TextLabel15 = label(GroupBox7, "TextLabel15", QStringLiteral("alpha slope (keV/ch)"), 8, 94, 126);
  TextLabel15_2 = label(GroupBox7, "TextLabel15_2", QStringLiteral("iterations"), 136, 94, 80);
  AlphaSlopeEdit = lineEdit(GroupBox7, "AlphaSlopeEdit", 8, 112, 122);
  IterationSpinBox = new QSpinBox(GroupBox7);
  IterationSpinBox->setObjectName("IterationSpinBox");
  IterationSpinBox->setGeometry(136, 112, 78, 22);
  IterationSpinBox->setRange(0, kMaxIterations);
  // Matches the default of ExperimentSettings::iterations. It must lie inside the range, as
  // setValue clamps to it.
  IterationSpinBox->setValue(3);
  // Left empty because its text names the depth unit; setTextUnits fills it at start-up and after
  // each change of unit.
  TextLabel16 = label(GroupBox7, "TextLabel16", QString(), 8, 138, 126, 30);
  TextLabel17 =
      label(GroupBox7, "TextLabel17", QStringLiteral("minimum \nenergy (MeV)"), 136, 138, 84, 30);
  StepSizeEdit = lineEdit(GroupBox7, "StepSizeEdit", 8, 168, 122);
  MinEnergyEdit = lineEdit(GroupBox7, "MinEnergyEdit", 136, 168, 78);
  tabWidget->addTab(tabBeam, QStringLiteral("&Beam/Conversion"));

  // ---- Elements ------------------------------------------------------------
  tabElements = new QWidget(tabWidget);
  tabElements->setObjectName("tabElements");
  tabElementList = new QTabWidget(tabElements);
  tabElementList->setObjectName("tabElementList");
  tabElementList->setGeometry(2, 2, 358, 180);
  // A plain QWidget, which is how the derived class tells this placeholder from an element page
  // and leaves it out of its page counts.
  tab = new QWidget(tabElementList);
  tab->setObjectName("tab");
  FrameElem = new QFrame(tab);
  FrameElem->setObjectName("FrameElem");
  FrameElem->setFrameShape(QFrame::NoFrame);
  FrameElem->setFrameShadow(QFrame::Plain);
  // The derived class copies this size, 354 by 152, for its element pages, so a change here
  // resizes them too.
  FrameElem->setGeometry(0, 0, 354, 152);
  tabElementList->addTab(tab, QStringLiteral("Tab 1"));
  AddElemPushButton = pushButton(tabElements, "AddElemPushButton", QStringLiteral("Add element"));
  AddElemPushButton->setGeometry(2, 186, 110, 26);
  RemoveElemPushButton =
      pushButton(tabElements, "RemoveElemPushButton", QStringLiteral("Remove element"));
  RemoveElemPushButton->setGeometry(118, 186, 120, 26);
  tabWidget->addTab(tabElements, QStringLiteral("&Elements"));
  tabWidget->setCurrentIndex(0);

  // ---- Button row ----------------------------------------------------------
  buttonLayout = new QHBoxLayout();
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->setSpacing(6);
  buttonSave = pushButton(mainBox, "buttonSave", QStringLiteral("&Save"));
  buttonSave->setAutoDefault(true);
  buttonLayout->addWidget(buttonSave);
  // The expanding spacer takes the spare width, so Save stays at the left and the other buttons
  // sit at the right edge. The layout owns the spacer.
  buttonLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  buttonReadFromFile = pushButton(mainBox, "buttonReadFromFile", QStringLiteral("&Read from file"));
  buttonReadFromFile->setAutoDefault(true);
  buttonLayout->addWidget(buttonReadFromFile);
  buttonOk = pushButton(mainBox, "buttonOk", QStringLiteral("&OK"));
  buttonOk->setAutoDefault(true);
  // Enter in a text field triggers OK, because a QDialog clicks its default button when no
  // autoDefault button has the focus.
  buttonOk->setDefault(true);
  buttonLayout->addWidget(buttonOk);
  buttonCancel = pushButton(mainBox, "buttonCancel", QStringLiteral("&Cancel"));
  buttonCancel->setAutoDefault(true);
  buttonLayout->addWidget(buttonCancel);
  // The row was created without a parent; adding it hands its ownership to mainLayout.
  mainLayout->addLayout(buttonLayout);

  WorkingDirEdit->setToolTip(
      QStringLiteral("Folder of the spectrum files; the engine writes its profiles and log there"));
  LogFileNameEdit->setToolTip(
      QStringLiteral("Name of the engine's log file in the working directory"));
  SampleDescEdit->setToolTip(QStringLiteral("A line describing the sample, copied into the log"));
  ButtonGroup1->setToolTip(QStringLiteral("Unit of depths, step size and absorber thicknesses"));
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
  IterationSpinBox->setToolTip(
      QStringLiteral("Refinement iterations after the first conversion (0 to %1)")
          .arg(kMaxIterations));
  StepSizeEdit->setToolTip(
      QStringLiteral("Depth step of the profiles in the depth unit (more than 0)"));
  MinEnergyEdit->setToolTip(
      QStringLiteral("Lowest energy in MeV down to which spectra are converted"));

  // Each call puts its second widget directly after its first, so the chain must be built from
  // front to back; a call moved out of order would break a link made before. Fields on pages that
  // are not in front are hidden, and Tab skips them.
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

ExperimentalSetupDialog::~ExperimentalSetupDialog() = default;
