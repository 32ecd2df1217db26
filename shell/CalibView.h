// The calibration view: for every detected element of the last engine run its
// surface energy (from SURFENER.ERD), a channel entry for the surface edge of
// its spectrum, and the calibration factor in keV per channel computed as the
// channel is typed.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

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

 private slots:
  // Recomputes every row's calibration factor (on every change of a channel entry).
  void recomputeCalibrations();

 private:
  int nAtoms = 0;
  double surfaceEnergy[100] = {};
  QLineEdit* channelEdit[100] = {};
  QLabel* calibLabel[100] = {};
  bool valid = false;
};
