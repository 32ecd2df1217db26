// The periodic table: one toggle button per element of the atoms table
// (ombrel.ion), placed in the familiar arrangement. Shown in a small modal
// dialog it is the element picker of the setup dialog; in single-selection mode
// at most one button is down and elementSelected() tells that one was chosen.
//
// The table reads ombrel.ion once, in its constructor; a failure to read is
// shown through prompt() (caption "OmbrelToF") and leaves what was read.
#pragma once

#include <QString>
#include <QWidget>
#include <array>

#include "AtomEntry.h"
#include "AtomTable.h"

class QPushButton;
class QResizeEvent;

class PeriodicTable : public QWidget {
  Q_OBJECT
 public:
  // width x height: the table's size. single: single-selection mode (clicks go
  // to singleElementSelect()) rather than multi-selection. showExtraRow: leave
  // room for the tenth row (entries 93 and above, among them Qa ... Qp); without
  // it that row lies below the lower edge. name: the object name.
  PeriodicTable(int width, int height, bool single, bool showExtraRow, QWidget* parent = nullptr,
                const QString& name = QString());
  ~PeriodicTable() override;

  // Reads ombrel.ion of the current directory into the table (run by the
  // constructor). False when it cannot be opened or a record is malformed.
  bool readAtoms();
  // Places every button for a table of width x height and resizes the widget
  // to that size (run by the constructor and on resizing).
  void layoutButtons(int width, int height);

  // Entry z when 1 <= z < entryCount(), otherwise entry 0.
  AtomEntry entryByZ(int z) const;
  // The entry of that symbol, case-blind; a padded one-letter deck symbol
  // ("HX", "CX") finds its element; entry 0 when none matches.
  AtomEntry entryBySymbol(const QString& symbol) const;
  int entryCount() const { return atoms.entryCount(); }
  bool showsExtraRow() const { return showExtraRow; }

  // The button of entry i (1 <= i < entryCount()), else nullptr.
  QPushButton* button(int i) const;
  // The entry chosen last in single-selection mode; entry 0 when none is.
  AtomEntry selectedAtom;

  // Row and column of atomic number z in the arrangement (row 7 lanthanides,
  // row 8 actinides, row 9 the tenth row of entries 93 and above).
  static void cellOf(int z, int* row, int* column);

 public slots:
  // Keeps at most one button down: raises the previous one; selects the lowest
  // button that is down and emits elementSelected(), or selects entry 0 without
  // a signal when none is down (the down button was clicked again).
  void singleElementSelect();
  // Multi-selection: buttons toggle independently; emits elementSelected().
  void multiElementSelect();

 signals:
  void elementSelected();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  AtomTable atoms;
  bool showExtraRow = false;
  std::array<QPushButton*, AtomTable::kSlots> buttons{};
  int lastSelected = 0;
};
