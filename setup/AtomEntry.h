// One element of the atoms table (read from ombrel.ion): symbol, atomic number,
// natural mass and isotope masses. Copied by value, isotope list included.
#pragma once

#include <QList>
#include <QString>

struct AtomEntry {
  QString symbol;          // as written in the atoms file ("H", "Si"), or "Qa" ... "Qp"
  int Z = 0;               // atomic number; equals the entry's index in the table
  double mass = 0;         // natural atomic mass, u (on a page: the mass chosen there)
  QList<double> isotopes;  // isotope masses in file order; may be empty

  bool operator==(const AtomEntry& o) const {
    return symbol == o.symbol && Z == o.Z && mass == o.mass && isotopes == o.isotopes;
  }
  bool operator!=(const AtomEntry& o) const { return !(*this == o); }
};
