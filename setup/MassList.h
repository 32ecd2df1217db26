// The mass list of an element, as its combo box shows it: the isotope masses in
// file order with the natural mass inserted before the first isotope mass that
// is strictly greater than it (so an ascending isotope list gets the natural
// mass in its place by value). When no isotope mass is greater (an empty list
// included) the natural mass is not listed. Values are shown like %g.
#pragma once

#include <QList>
#include <QStringList>

#include "AtomEntry.h"

struct MassList {
  QList<double> masses;    // the values in list order
  QStringList items;       // their texts, formatG of each
  int naturalIndex = 0;    // position of the natural mass; 0 when it is not listed
};

MassList massListFor(const AtomEntry& e);

// Index of the item whose text, read as a number, is nearest to mass; the first
// one on ties; 0 for an empty list (items that are not numbers are skipped).
int nearestMassIndex(const QStringList& items, double mass);
