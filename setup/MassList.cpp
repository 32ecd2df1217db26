#include "MassList.h"

#include <cmath>

#include "DeckText.h"

MassList massListFor(const AtomEntry& e) {
  MassList list;
  bool naturalPlaced = false;
  for (double isotope : e.isotopes) {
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

int nearestMassIndex(const QStringList& items, double mass) {
  int best = 0;
  double bestDistance = 0;
  bool found = false;
  for (int i = 0; i < items.size(); ++i) {
    double value = 0;
    if (!parseDouble(QStringView(items[i]).trimmed(), value)) continue;
    const double distance = std::fabs(value - mass);
    if (!found || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      found = true;
    }
  }
  return best;
}
