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
  QList<double> masses;  // the values in list order
  QStringList items;     // their texts, formatG of each
  int naturalIndex = 0;  // position of the natural mass; 0 when it is not listed
};

MassList massListFor(const AtomEntry& e);

// The position of a mass chosen or typed for the element: the item whose text
// is the mass's own (formatG(mass)); when no item is, the mass becomes an item
// of its own, placed before the first greater value (at the end when none is),
// so a mass is never replaced by a neighbouring one. A mass of 0 or less (none
// chosen yet) gives the natural mass's position and adds nothing. naturalIndex
// is left as it was.
int keepMass(MassList& list, double mass);
