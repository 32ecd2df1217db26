// The calibration view: for every detected element of the last engine run its
// surface energy (from SURFENER.ERD), a channel entry for the surface edge of
// its spectrum, and the calibration factor in keV per channel computed as the
// channel is typed, in two readings: energy / channel, and with the
// detector's zero offset from the deck, (energy - zero) / channel. A button
// per element writes the chosen reading into the element's page of the
// experiment (Ombrel.exp and ombrel.par).
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CalibView : public QDialog {
  Q_OBJECT
 public:
  // Reads SURFENER.ERD from the current directory and builds the dialog. When
  // the file cannot be opened or holds too many rows, the user is told, the
  // dialog is rejected and isValid() is false: it is then not to be shown.
  explicit CalibView(QWidget* parent = nullptr, const char* name = nullptr);

  bool isValid() const { return valid; }
  int rowCount() const { return nAtoms; }
  QLineEdit* channelEntry(int row) const;
  QLabel* calibrationLabel(int row) const;
  QLabel* zeroCalibrationLabel(int row) const;
  QPushButton* writeButton(int row) const;
  // The reading the buttons write: (E - zero) / channel unless E / channel is chosen.
  QRadioButton* withZeroButton() const { return withZero; }
  QRadioButton* withoutZeroButton() const { return withoutZero; }

 public slots:
  // Writes the chosen reading of the row into its element's page; tells the
  // user what was written or why not.
  void writeSlope(int row);

 private slots:
  // Recomputes every row's calibration factor (on every change of a channel entry).
  void recomputeCalibrations();

 private:
  int nAtoms = 0;
  double surfaceEnergy[100] = {};
  double zeroOffset[100] = {};
  int atomicNumber[100] = {};
  QString label[100];
  QLineEdit* channelEdit[100] = {};
  QLabel* calibLabel[100] = {};
  QLabel* zeroCalibLabel[100] = {};
  QPushButton* writeSlopeButton[100] = {};
  QRadioButton* withZero = nullptr;
  QRadioButton* withoutZero = nullptr;
  bool valid = false;
};
