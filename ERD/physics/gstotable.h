// A stopping table in the GSTO ASCII format: a header of key=value lines up
// to the first empty line ("#" lines are comments anywhere), then one
// stopping cross section a line, for each ion Z1 (outer) and target Z2
// (inner) of the header's ranges, at x-points energies per ion mass spaced
// evenly in log10 from x-min to x-max. Only the pairs a run asks for are
// read: the file is read as a stream up to the last of them, and the lines
// of the others are only counted.
//
// Supported: type=electronic, format=ascii, x-scale=log10, x-unit keV/u or
// MeV/u, sto-unit eV/(1e15 atoms/cm2); the ranges as z1-min/z1-max and
// z2-min/z2-max or as a single pair z1=/z2=. Anything else in those keys is
// refused, naming the key; other keys are read past.
//
// Between the table's energies the stopping is a cubic in ln(x)-ln(S)
// through the four nearest points (the first and last three intervals take
// the four end points); below x-min it falls with the ion's velocity,
// S(x-min) sqrt(x/x-min); above x-max there is none.
#pragma once

#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace erd {

// The stopping of one ion in one target element on the table's grid.
struct GstoCurve {
  int z1 = 0, z2 = 0;
  double xMin = 0, xMax = 0;  // keV/u
  double lnXMin = 0;          // ln(xMin)
  double perLnStep = 0;       // 1 / ln(x[k+1] / x[k])
  double sFirst = 0;          // stopping at xMin, eV/(1e15 atoms/cm2)
  std::vector<double> lnS;    // ln of the stopping at each point
  // Stopping at x keV/u (x <= xMax), eV/(1e15 atoms/cm2).
  double at(double x) const;
};

struct GstoTable {
  std::string path;               // the file as named
  std::string source;             // the header's source= ("" without one)
  double xMin = 0, xMax = 0;      // keV/u
  std::vector<GstoCurve> curves;  // the pairs read, in the order of the file
  // The curve of ion z1 in target z2, or null when it was not read.
  const GstoCurve* curve(int z1, int z2) const;
  std::vector<int> index;  // (z1 * 93 + z2) -> position in curves + 1, 0 = none
};

// Reads the pairs (z1, z2) of `pairs` (any order, repeats allowed) from the
// GSTO table at `path` into `table`. Returns false with a diagnostic naming
// the file and the key, the line or the pair: a file that cannot be read or
// is not a table, an unsupported key value, a pair outside the table's
// ranges, a malformed, not positive or missing number of a pair read.
bool readGstoTable(const std::string& path, const std::vector<std::pair<int, int>>& pairs,
                   GstoTable& table, std::string& diagnostic);
// The same from a stream; `path` names it in the diagnostics.
bool readGstoStream(std::istream& in, const std::string& path,
                    const std::vector<std::pair<int, int>>& pairs, GstoTable& table,
                    std::string& diagnostic);

}  // namespace erd
