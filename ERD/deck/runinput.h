// The input deck as read: every item of every record, in the deck's own
// units, filled once by the deck's readers (deck.h) and only read afterwards
// (the run driver holds it as const RunInput&). What the run derives from
// these items (angles in radians, paths per depth step, ratios relative to
// the monitor's) is made once from them (runsetup.h), never converted in
// place: every field means the same thing for the whole run.
// Arrays are 1-based by element index (detected elements 1..nele, matrix
// elements nele+1..nele+tofele) or stratum number, as in the engine's records.
#pragma once

#include <array>
#include <string>

#include "deckrules.h"

namespace erd {

// Records 1 to 3 (text records, cut at 1000 characters, blanks kept).
struct HeaderRecords {
  std::string wdir;      // working directory, prefixed to every file name of the deck
  std::string logname;   // log file name
  std::string sampdesc;  // sample description, echoed only
};

// Record 4, beam and conversion.
struct BeamRecord {
  std::string proj;        // projectile symbol, 2 characters
  double mp = 0;           // projectile mass, amu
  int iz1 = 0;             // projectile atomic number
  double tetain = 0;       // incident angle, degrees from the surface
  double ein = 0;          // projectile energy, MeV
  double efin = 0;         // conversion energy limit, MeV
  double pasn = 0;         // depth step (depth unit)
  double alpha_slope = 0;  // alpha calibration gain, keV/channel
  int iunit = 0;           // depth unit: 0 ug/cm2, 1 E16 at/cm2
};

// Record 5, monitor.
struct MonitorRecord {
  std::string recmon;   // monitor element symbol, 2 characters
  double mcmon = 0;     // monitor atom mass, amu
  int izmon = 0;        // monitor atomic number
  double retam = 0;     // monitor detector exit angle, degrees from the surface
  double romegam = 0;   // monitor detection ratio (dimensionless)
  std::string abselem;  // absorber symbol in front of the monitor's detector
  double dxabsm = 0;    // absorber thickness (depth unit); 0 = none
  double slopem = 0;    // linear calibration slope, keV/channel
  double zerom = 0;     // linear calibration zero offset, keV
  double arhom = 0;     // pulse-height-defect parameter (0: linear calibration)
  std::string extp;     // "ERD" or anything else (taken as "RBS"), 3 characters
  int binf = 0;         // first channel of the monitor window
  int bsup = 0;         // last channel of the monitor window
  std::string specm;    // monitor spectrum file name
};

// Record 7, one detected element.
struct ElementRecord {
  std::string recdet;   // element symbol, 2 characters
  double amass = 0;     // atom mass, amu
  int izdet = 0;        // atomic number
  double reta2 = 0;     // detector exit angle, degrees from the surface
  double ratio = 0;     // detection ratio as read (relative to the monitor's: ratio / romegam)
  std::string abselem;  // absorber symbol in front of its detector
  double dxabs = 0;     // absorber thickness (depth unit); 0 = none
  double slope = 0;     // linear calibration slope, keV/channel
  double zero = 0;      // linear calibration zero offset, keV
  double arho = 0;      // pulse-height-defect parameter (0: linear calibration)
  std::string type;     // "ERD" or "RBS", 3 characters
  std::string ider;     // spectrum file name
};

// Record 8, analysis mode.
struct ModeRecord {
  int nit = 0;         // 0, 1..9 iterations, -1 profiles, -2 uniform, -3 strata
  std::string tarpro;  // matrix name, 6 characters
  int tofele = 0;      // matrix elements listed after record 8 (modes -1..-3)
  int nstrata = 0;     // strata (mode -3)
};

// Records 9 onwards, one matrix element (modes -1..-3).
struct MatrixRecord {
  std::string specp;   // mode -1: its profile file name
  double amass = 0;    // atom mass, amu
  int ledge = 0;       // mode -1: plateau start, depth channel (1024 in modes -2, -3)
  int cedge = 0;       // mode -1: plateau concentration, atomic fraction x 10000 (0 otherwise)
  int lcut = 0;        // mode -1: depth channel from which it is absent (1024 otherwise)
  double part = 0;     // mode -2: atomic fraction (0 to 1)
  std::string recdet;  // modes -2, -3: symbol, 2 characters
};

// A stratum of mode -3.
struct StratumRecord {
  int inf = 0;                                          // first depth channel
  int sup = 0;                                          // last depth channel
  std::array<double, kMaxDetectedElements + 1> comp{};  // atomic fraction (0 to 1)
                                                        // by matrix element index
};

struct RunInput {
  HeaderRecords header;
  BeamRecord beam;
  MonitorRecord monitor;
  int nele = 0;                                                   // detected elements
  std::array<ElementRecord, kMaxDetectedElements + 1> element{};  // [1..nele]
  ModeRecord mode;
  std::array<MatrixRecord, kMaxDetectedElements + 1> matrix{};  // [nele+1..nele+tofele]
  std::array<StratumRecord, kMaxStrata + 1> stratum{};          // [1..nstrata]
};

// The particle detected for element iele: the recoil itself (type "ERD")
// or the scattered projectile ("RBS"); none for any other type.
struct DetectedParticle {
  bool known = false;
  int z = 0;           // atomic number
  double mass = 0;     // amu
  std::string symbol;  // 2 characters
};
DetectedParticle detectedParticle(const RunInput& in, int iele);

// The element symbol of a mode -1 matrix profile: characters 4 and 5 of its
// file name, blank-padded.
std::string matrixProfileSymbol(const std::string& profile);

}  // namespace erd
