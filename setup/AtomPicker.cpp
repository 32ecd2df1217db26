/*
 * Lets the user pick an element from a modal periodic table, and puts an element's symbol and
 * masses on a button and a mass list.
 */
#include "AtomPicker.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "MassList.h"
#include "PeriodicTable.h"

AtomTable loadAtoms() {
  AtomTable atoms;
  atoms.readAtoms();
  return atoms;
}

bool pickAtom(QWidget* parent, AtomEntry& chosen) {
  QDialog picker(parent);
  picker.setObjectName("periodicTableDialog");
  picker.setModal(true);
  picker.setFixedSize(500, 255);
  auto* table = new PeriodicTable(500, 255, true, false, &picker, QStringLiteral("periodicTable"));
  QObject::connect(table, &PeriodicTable::elementSelected, &picker, &QDialog::accept);
  // A dialog accepted with Z 0 counts as no choice, since that entry stands for no element.
  if (picker.exec() != QDialog::Accepted || table->selectedAtom.Z <= 0) return false;
  chosen = table->selectedAtom;
  return true;
}

void showAtom(const AtomEntry& e, QPushButton* button, QComboBox* massList, double mass) {
  if (button) button->setText(e.symbol);
  if (!massList) return;
  MassList list = massListFor(e);
  // keepMass() may add an entry to list, so it must run before the items are copied.
  const int index = keepMass(list, mass);
  massList->clear();
  massList->addItems(list.items);
  massList->setCurrentIndex(index);
}
