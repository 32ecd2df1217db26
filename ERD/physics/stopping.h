// Electronic stopping of ions in pure elements, after the semi-empirical
// scheme of the SRIM stopping tables: separate formulas for hydrogen, helium
// and heavier ions, driven by the coefficient table loaded from SCOEF.95A and
// SCOEF.95B. Stopping cross sections are in eV per 1E15 atoms/cm2, energies
// per mass in keV/amu.
#pragma once

#include <array>
#include <cstddef>
#include <istream>
#include <memory>
#include <string>

#include "channeltables.h"
#include "stoppingdata.h"

namespace erd {

// Loads sc.coef[1..93][1..54] from SCOEF.95A (columns 1..16) and SCOEF.95B
// (columns 17..54) in coefDir ("" = the current directory), with the terms
// of every pair (sc.pairs), and checks the table (coefcheck.h); sc.iunit is
// left as it is. Returns false with a diagnostic when a file is missing,
// holds too few numbers or the table is damaged.
bool loadStoppingCoefficients(const std::string& coefDir, StoppingCoefficients& sc,
                              std::string& diagnostic);
// The rows of one coefficient file from `in` (two header lines, then 93 rows)
// into columns first..first+count-1 of sc.coef; `path` names it in the
// diagnostic.
bool readCoefStream(StoppingCoefficients& sc, std::istream& in, const std::string& path, int first,
                    int count, std::string& diagnostic);

// Whether the coefficient table holds ion z1 and target z2 (1..92 both).
inline bool stopTableCovers(int z1, int z2) { return z1 >= 1 && z1 <= 92 && z2 >= 1 && z2 <= 92; }
// The log record of a stopping power asked outside the table.
std::string stopRangeRecord(int z1, int z2);

// A stopping cross section se (eV per 1E15 atoms/cm2) of target z2 in the
// depth unit sc.iunit: keV per microgram/cm2 (0) or per 1E16 atoms/cm2.
inline double perDepthUnit(const StoppingCoefficients& sc, int z2, double se) {
  if (sc.iunit == 0) return se * sc.coef[z2][6] / sc.coef[z2][5] * 1.0E-24;
  return se * 0.01;
}

// Stopping power of ion (z1, m1) at energy_keV in element z2 (both within
// the table), in keV per microgram/cm2 (sc.iunit 0) or keV per 1E16
// atoms/cm2 (any other iunit). m1 = 0 takes the element's default ion mass.
// memo is the caller's (one per thread); nothing is counted or written.
double stopPower(const StoppingCoefficients& sc, StopMemo& memo, int z1, double m1, int z2,
                 double energy_keV);

// The terms of ion z1 in target z2 that do not depend on the energy, each the
// same expression of the same numbers as in the formulas, so that taking it
// from here gives the very value the formula would compute.
struct StopPair {
  double vfermi = 0;        // Fermi velocity of the target (heavy ions)
  double vrLow = 0;         // 3 vfermi / 4: the relative velocity below v = 1
  double yrFloor = 0;       // vrmin / z1^0.6667, the lowest reduced velocity
  double fastAbove = 0;     // max(vrmin / z1^0.6667, yrmin): a faster ion is fast
  double zetaScale = 0;     // 1 / (2 vfermi^2)
  double zetaTarget = 0;    // 0.08 + 0.0015 z2
  double z1Squared = 0;     // z1^2 in real arithmetic
  double eee = 0;           // slow ion: energy per mass of its minimum velocity
  double spSlow = 0;        // slow ion: protonStopping at eee times its Fermi-velocity correction
  double power = 0;         // slow ion: exponent of e / eee
  double heliumTarget = 0;  // helium: 0.007 + 0.00005 z2
};
// The pair's terms with the given Fermi velocity of the target.
StopPair stopPair(const StoppingCoefficients& sc, int z1, int z2, double vfermi);

// The terms of every pair z1, z2 in 1..92, as loadStoppingCoefficients keeps them with the
// coefficients (StoppingCoefficients::pairs).
struct StopPairs {
  std::array<StopPair, 93 * 93> pair{};
  const StopPair& at(int z1, int z2) const { return pair[static_cast<std::size_t>(z1 * 93 + z2)]; }
};
std::shared_ptr<const StopPairs> makeStopPairs(const StoppingCoefficients& sc);

// Stopping cross sections at e keV/amu in element z2.
double protonStopping(const StoppingCoefficients& sc, int z2, double e);
double heliumStopping(const StoppingCoefficients& sc, int z2, double e);
double heavyIonStopping(const StoppingCoefficients& sc, StopMemo& memo, double vfermi, double e,
                        int z1, int z2);

}  // namespace erd
