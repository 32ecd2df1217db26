/*
 * Keeps values and their texts as parallel lists, so an index found among the texts is also valid
 * for the values.
 */
#include "MassList.h"

#include "DeckText.h"

MassList massListFor(const AtomEntry& e) {
  MassList list;
  bool naturalPlaced = false;
  for (double isotope : e.isotopes) {
    // Isotopes 10 and 11 with a natural mass of 10.8 give 10, 10.8, 11 and naturalIndex 1.
    if (!naturalPlaced && isotope > e.mass) {
      list.naturalIndex = list.masses.size();
      list.masses.append(e.mass);
      naturalPlaced = true;
    }
    list.masses.append(isotope);
  }
  list.items.reserve(list.masses.size());
  for (double m : list.masses) list.items.append(formatG(m));
  return list;
}

int keepMass(MassList& list, double mass) {
  // Written as a negation so that NaN also ends here.
  if (!(mass > 0)) return list.naturalIndex;
  const QString text = formatG(mass);
  const int found = list.items.indexOf(text);
  if (found >= 0) return found;
  int at = 0;
  while (at < list.masses.size() && list.masses[at] <= mass) ++at;
  list.masses.insert(at, mass);
  list.items.insert(at, text);
  return at;
}
