// Choosing an element in the periodic table and showing an element on the
// setup dialog's buttons and mass lists; shared by the dialog (beam, monitor)
// and its element pages (element, absorber).
#pragma once

#include "AtomEntry.h"
#include "AtomTable.h"

class QComboBox;
class QPushButton;
class QWidget;

// A fresh atoms table read from ombrel.ion: every lookup sees the file as it
// is now and reports a missing or damaged one.
AtomTable loadAtoms();

// The periodic-table picker ("periodicTableDialog"), modal to parent. True and
// chosen set when an element was clicked; false, chosen unchanged, when the
// picker was closed without a choice (Escape, Cancel, its close button).
bool pickAtom(QWidget* parent, AtomEntry& chosen);

// Shows e: the button gets its symbol; the mass list (when given) is refilled
// with e's masses and shows mass (keepMass: a mass of no entry is added as an
// entry of its own; 0 shows the natural mass).
void showAtom(const AtomEntry& e, QPushButton* button, QComboBox* massList, double mass);
