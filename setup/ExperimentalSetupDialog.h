// Layout of the "Experimental Setup" dialog: the widgets, named after what
// they hold, in Qt layouts, with their texts, initial states and tab order
// only. The experiment it edits and every
// behaviour live in ExperimentalSetupImpl.
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

class ExperimentalSetupDialog : public QDialog {
  Q_OBJECT
 public:
  // name: object name ("ExperimentalSetupDialog" when null or empty).
  explicit ExperimentalSetupDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                   bool modal = false, Qt::WindowFlags fl = Qt::WindowFlags());
  ~ExperimentalSetupDialog() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildSamplePage();
  void buildBeamPage();
  void buildElementsPage();
  void buildButtonRow();
  void setToolTips();

 protected:
  // The dialog's widgets, for the class that gives them behaviour; others find
  // them by object name (the member's name).
  QTabWidget* tabWidget;

  // Sample page.
  QWidget* tabSample;
  QLabel* workingDirLabel;
  QLineEdit* WorkingDirEdit;
  QPushButton* WorkingDirPushButton;
  QLabel* logFileLabel;
  QLineEdit* LogFileNameEdit;
  QLabel* sampleDescLabel;
  QLineEdit* SampleDescEdit;
  QGroupBox* depthUnitsBox;
  QButtonGroup* depthUnitsGroup;  // keeps the two unit buttons exclusive
  QRadioButton* atRadioButton;
  QRadioButton* ugRadioButton;
  QLabel* densityLabel;
  QLineEdit* SampleDensityEdit;  // g/cm3 of the whole sample, optional

  // Beam/Conversion page: the beam's group beside the conversion's, notes
  // below them (beamPageLayout).
  QWidget* tabBeam;
  QVBoxLayout* beamPageLayout;
  QGroupBox* beamBox;
  QLabel* beamElementLabel;
  QPushButton* BeamPushButton;
  QLabel* beamMassLabel;
  QComboBox* BeamMassComboBox;
  QLabel* beamEnergyLabel;
  QLineEdit* BeamEnergyEdit;
  QLabel* beamAngleLabel;
  QLineEdit* BeamAngleEdit;
  QGroupBox* conversionBox;
  QLabel* monitorLabel;
  QPushButton* MonitorPushButton;
  QLabel* normalizationLabel;
  QLineEdit* LowerChannelEdit;
  QLineEdit* UpperChannelEdit;
  QLabel* alphaSlopeLabel;
  QLabel* iterationsLabel;
  QLineEdit* AlphaSlopeEdit;
  QSpinBox* IterationSpinBox;
  QLabel* stepSizeLabel;  // names the depth unit of the step
  QLabel* minEnergyLabel;
  QLineEdit* StepSizeEdit;
  QLineEdit* MinEnergyEdit;

  // Elements page: the element pages over a row of their buttons (which
  // has room for a note on the right).
  QWidget* tabElements;
  QTabWidget* tabElementList;
  // Placeholder page "Tab 1" and its frame, whose size every element page
  // takes. Both are destroyed (and set to nullptr) when a deck is read.
  QWidget* placeholderPage;
  QFrame* placeholderFrame;
  QPushButton* AddElemPushButton;
  QPushButton* RemoveElemPushButton;
  QHBoxLayout* elementButtonRow;

  // Button row.
  QPushButton* buttonSave;
  QPushButton* buttonReadFromFile;
  QPushButton* buttonOk;
  QPushButton* buttonCancel;

  QVBoxLayout* mainLayout;  // the tab widget over the button row
  QHBoxLayout* buttonLayout;
};
