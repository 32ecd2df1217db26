/*
 * Builds a grid of checkable buttons from the atom table and reports clicks through
 * elementSelected(). Atoms are read before buttons are created, and buttons created before they
 * are laid out, because both loops run over the entries read. Button i and entry i share an index,
 * which lets lastSelected and selectedAtom follow the button that is down.
 */
#include "PeriodicTable.h"

#include <QPushButton>
#include <QResizeEvent>

PeriodicTable::PeriodicTable(int width, int height, bool single, bool showExtraRow_,
                             QWidget* parent, const QString& name)
    : QWidget(parent), showExtraRow(showExtraRow_) {
  setObjectName(name);
  setWindowTitle(QStringLiteral("Periodic Table"));
  lastSelected = 0;

  readAtoms();  // on failure the table keeps what was read

  for (int i = 1; i < atoms.entryCount() && i < AtomTable::kSlots; ++i) {
    auto* b = new QPushButton(atoms.entry(i).symbol, this);
    b->setCheckable(true);
    b->setObjectName(atoms.entry(i).symbol);
    if (single)
      connect(b, &QPushButton::clicked, this, &PeriodicTable::singleElementSelect);
    else
      connect(b, &QPushButton::clicked, this, &PeriodicTable::multiElementSelect);
    buttons[i] = b;
  }
  layoutButtons(width, height);
  selectedAtom = atoms.entry(0);
}

PeriodicTable::~PeriodicTable() = default;

bool PeriodicTable::readAtoms() { return atoms.readAtoms(); }

// The range 57 to 71 is tested before z < 87, which would otherwise put it in row 5. There z = 56
// gets column 1 and z = 72 gets 72 - 69 = 3, leaving column 2 free.
void PeriodicTable::cellOf(int z, int* row, int* column) {
  int r = 0;
  int c = 0;
  if (z < 3) {
    r = 0;
    c = (z - 1) * 17;
  } else if (z < 11) {
    r = 1;
    c = z <= 4 ? z - 3 : z + 7;
  } else if (z < 19) {
    r = 2;
    c = z <= 12 ? z - 11 : z - 1;
  } else if (z < 37) {
    r = 3;
    c = z - 19;
  } else if (z < 55) {
    r = 4;
    c = z - 37;
  } else if (z >= 57 && z <= 71) {
    r = 7;
    c = z - 55;
  } else if (z < 87) {
    r = 5;
    c = z <= 71 ? z - 55 : z - 69;
  } else if (z >= 89 && z <= 92) {
    r = 8;
    c = z - 87;
  } else if (z >= 93) {
    r = 9;
    c = z - 93;
  } else {  // 87, 88
    r = 6;
    c = z - 87;
  }
  *row = r;
  *column = c;
}

void PeriodicTable::layoutButtons(int width, int height) {
  const int cw = width / 18;
  // Rows 0 to 8 and their 0.2 row gap need 9.2 row heights; with row 9 the last button ends at
  // 10.6, inside 11.
  const int rh = static_cast<int>(height / (showExtraRow ? 11.0 : 9.2));
  for (int i = 1; i < atoms.entryCount() && i < AtomTable::kSlots; ++i) {
    QPushButton* b = buttons[i];
    if (!b) continue;
    int row = 0;
    int column = 0;
    cellOf(atoms.entry(i).Z, &row, &column);
    const int x = column * cw;
    int y = row * rh;
    // Lanthanides and actinides a fifth of a row below the main block, the
    // tenth row another 0.4 row lower.
    if (y > 6 * rh) y += static_cast<int>(0.2 * rh);
    // Tests the y already shifted above: with rh = 50, row 9 moves from 450 to 460, exceeds 450
    // and ends at 480.
    if (y > 9 * rh) y += static_cast<int>(0.4 * rh);
    b->move(x, y);
    b->setFixedSize(cw, rh);
  }
  // Skipped when resizeEvent() calls, as the widget already has this size.
  if (size() != QSize(width, height)) resize(width, height);
}

AtomEntry PeriodicTable::entryByZ(int z) const { return atoms.entryByZ(z); }

AtomEntry PeriodicTable::entryBySymbol(const QString& symbol) const {
  return atoms.entryBySymbol(symbol);
}

QPushButton* PeriodicTable::button(int i) const {
  if (i < 1 || i >= atoms.entryCount() || i >= AtomTable::kSlots) return nullptr;
  return buttons[i];
}

void PeriodicTable::singleElementSelect() {
  // The old button goes up first, so the scan finds the newly clicked one. setChecked() emits no
  // clicked(), so this slot is not re-entered.
  if (lastSelected > 0 && buttons[lastSelected]) buttons[lastSelected]->setChecked(false);
  lastSelected = 0;
  int down = 0;
  for (int i = 1; i < atoms.entryCount() && i < AtomTable::kSlots; ++i) {
    if (buttons[i] && buttons[i]->isChecked()) {
      down = i;
      break;
    }
  }
  if (down == 0) {
    selectedAtom = atoms.entry(0);
    return;
  }
  selectedAtom = atoms.entry(down);
  emit elementSelected();
  lastSelected = down;
}

void PeriodicTable::multiElementSelect() { emit elementSelected(); }

void PeriodicTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutButtons(event->size().width(), event->size().height());
}
