// The setup dialog's Physics page: the electronic stopping, "SRIM-95
// coefficients (default)" or "Stopping table…" (a chooser; the table's path
// and its source= header shown below), and "Nuclear stopping (universal
// potential)". It binds a PhysicsChoice (PhysicsChoice.h); the table is read
// by the engine's reader (StoppingTableCheck.h), and the chooser and the
// messages go through prompt().
//
// Choosing "Stopping table…" opens the chooser each time it is clicked; a
// chooser cancelled, or a table whose header the reader refuses (a warning
// in its words), leaves the choice as it was.
#pragma once

#include <QWidget>

#include "PhysicsChoice.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class PhysicsGroup : public QWidget {
  Q_OBJECT
 public:
  explicit PhysicsGroup(QWidget* parent = nullptr);

  void setChoice(const PhysicsChoice& choice);
  PhysicsChoice choice() const;

  // Why the choice cannot be run ("" when it can): the table is read again,
  // so a table removed or damaged since it was chosen is refused.
  QString refusal() const;

 public slots:
  // Opens the chooser for a table; true when one was chosen and reads.
  bool chooseTable();

 private:
  void showTable();

  QGroupBox* electronicGroup_;
  QButtonGroup* electronicButtons_;
  QRadioButton* coefficients_;
  QRadioButton* table_;
  QLabel* tablePath_;
  QLabel* tableSource_;
  QCheckBox* nuclear_;
  QString tableFile_;        // the table chosen last ("" = none yet)
  bool tableInUse_ = false;  // the table, not the coefficients, gives the stopping
};
