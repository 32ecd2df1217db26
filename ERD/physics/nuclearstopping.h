// Nuclear stopping: the energy an ion loses to the recoil of whole target
// atoms, from the universal screened interatomic potential (reduced energy
// and reduced nuclear stopping after Ziegler, Biersack and Littmark).
#pragma once

namespace erd {

// Reduced energy of ion (z1, m1 amu) at energy_keV (laboratory) on a target
// atom (z2, m2 amu).
double reducedEnergy(int z1, double m1, int z2, double m2, double energy_keV);

// Reduced nuclear stopping at reduced energy eps.
double reducedNuclearStopping(double eps);

// Nuclear stopping cross section of ion (z1, m1) at energy_keV in an atom
// (z2, m2), in eV per 1E15 atoms/cm2.
double nuclearStopping(int z1, double m1, int z2, double m2, double energy_keV);

}  // namespace erd
