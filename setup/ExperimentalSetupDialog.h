// Layout of the "Experimental Setup" dialog: the widgets, their places, texts,
// initial states and tab order only. The experiment it edits and every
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
  // The dialog's widgets, for the class that gives them behaviour; others find
  // them by object name (the member's name).
  QTabWidget* tabWidget;

  // Sample page.
  QWidget* tabSample;
  QLabel* TextLabel2;
  QLineEdit* WorkingDirEdit;
  QPushButton* WorkingDirPushButton;
  QLabel* TextLabel1;
  QLineEdit* LogFileNameEdit;
  QLabel* TextLabel5;
  QLineEdit* SampleDescEdit;
  QGroupBox* ButtonGroup1;
  QButtonGroup* depthUnitsGroup;  // keeps the two unit buttons exclusive
  QRadioButton* atRadioButton;
  QRadioButton* ugRadioButton;
  QLabel* DensityLabel;
  QLineEdit* SampleDensityEdit;  // g/cm3 of the whole sample, optional

  // Beam/Conversion page.
  QWidget* tabBeam;
  QGroupBox* GroupBox8;
  QLabel* TextLabel11;
  QPushButton* BeamPushButton;
  QLabel* TextLabel12;
  QComboBox* BeamMassComboBox;
  QLabel* TextLabel13;
  QLineEdit* BeamEnergyEdit;
  QLabel* TextLabel14;
  QLineEdit* BeamAngleEdit;
  QGroupBox* GroupBox7;
  QLabel* TextLabel18;
  QPushButton* MonitorPushButton;
  QLabel* TextLabel19;
  QLineEdit* LowerChannelEdit;
  QLineEdit* UpperChannelEdit;
  QLabel* TextLabel15;
  QLabel* TextLabel15_2;
  QLineEdit* AlphaSlopeEdit;
  QSpinBox* IterationSpinBox;
  QLabel* TextLabel16;
  QLabel* TextLabel17;
  QLineEdit* StepSizeEdit;
  QLineEdit* MinEnergyEdit;

  // Elements page.
  QWidget* tabElements;
  QTabWidget* tabElementList;
  // Placeholder page "Tab 1" and its frame, whose size every element page
  // takes. Both are destroyed (and set to nullptr) when a deck is read.
  QWidget* tab;
  QFrame* FrameElem;
  QPushButton* AddElemPushButton;
  QPushButton* RemoveElemPushButton;

  // Button row.
  QPushButton* buttonSave;
  QPushButton* buttonReadFromFile;
  QPushButton* buttonOk;
  QPushButton* buttonCancel;

  QWidget* mainBox;  // holds the vertical box of tab widget and button row
  QVBoxLayout* mainLayout;
  QHBoxLayout* buttonLayout;
};
