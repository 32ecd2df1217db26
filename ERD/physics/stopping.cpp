// The electronic stopping formulas over the SRIM-95 coefficients, and their loading.
#include "stopping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "coefcheck.h"
#include "filecase.h"
#include "textio.h"

namespace erd {

namespace {

std::string tooLong(const std::string& path, int line) {
  return "line " + std::to_string(line) + " of " + path + " is longer than " +
         std::to_string(kMaxLineLength) + " characters";
}

// The path of coefficient file `name` in coefDir, as the diagnostics name it.
std::string coefFilePath(const std::string& coefDir, const std::string& name) {
  std::string path = coefDir;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name;
}

// Reads the rows of one coefficient file into columns first..first+count-1.
bool readCoefFile(StoppingCoefficients& sc, const std::string& coefDir, const std::string& name,
                  int first, int count, std::string& diagnostic) {
  const std::string path = coefFilePath(coefDir, name);
  const std::string found = resolveFileCase(path);
  if (isOtherThanRegularFile(found)) {
    diagnostic = "stopping coefficient file " + path + " is not a regular file";
    return false;
  }
  std::ifstream in(found, std::ios::binary);
  if (!in) {
    diagnostic = "cannot open stopping coefficient file " + path;
    return false;
  }
  return readCoefStream(sc, in, path, first, count, diagnostic);
}

}  // namespace

bool readCoefStream(StoppingCoefficients& sc, std::istream& in, const std::string& path, int first,
                    int count, std::string& diagnostic) {
  if (first < 1 || count < 0 || first + count - 1 > 54) {
    diagnostic = "columns outside the coefficient table";
    return false;
  }
  FreeReader rd(in);
  for (int h = 0; h < 2; ++h) {
    rd.beginRecord();
    std::string skip;
    const FreeReader::Status st = rd.readText(skip);
    if (st == FreeReader::Status::Eof || st == FreeReader::Status::TooLong) {
      diagnostic = st == FreeReader::Status::Eof ? "end of file in the header of " + path
                                                 : tooLong(path, rd.lineNumber());
      return false;
    }
  }
  for (int i = 1; i <= 93; ++i) {
    rd.beginRecord();
    for (int k = 0; k < count; ++k) {
      double v = 0;
      const FreeReader::Status st = rd.readReal(v);
      if (st == FreeReader::Status::Slash) break;
      if (st == FreeReader::Status::TooLong) {
        diagnostic = tooLong(path, rd.lineNumber());
        return false;
      }
      if (st != FreeReader::Status::Ok) {
        diagnostic = (st == FreeReader::Status::Eof ? "end of file in " : "malformed number in ") +
                     path + " at line " + std::to_string(rd.lineNumber());
        return false;
      }
      sc.coef[i][first + k] = v;
    }
  }
  return true;
}

namespace {

// Powers of the ion atomic number used by the effective-charge scheme, for
// z = 0..92, computed once.
struct ZPowers {
  std::array<double, 93> p6667{};   // z^0.6667
  std::array<double, 93> p33333{};  // z^0.33333
  ZPowers() {
    for (int z = 1; z <= 92; ++z) {
      p6667[z] = std::pow(static_cast<double>(z), 0.6667);
      p33333[z] = std::pow(static_cast<double>(z), 0.33333);
    }
  }
};

const ZPowers kZPowers;

// Column j (41..53) of the Fermi-velocity correction grid (row 93) for the
// energy eion: the first column with eion below the grid value, less one,
// kept within 41..53.
int vfColumn(const StoppingCoefficients& sc, double eion) {
  const auto& grid = sc.coef[93];
  int j = 54;
  for (int c = 41; c <= 53; ++c) {
    if (eion < grid[c]) {
      j = c;
      break;
    }
  }
  j = j - 1;
  if (j < 41) j = 41;
  if (j > 53) j = 53;
  return j;
}

// Linear interpolation in the Fermi-velocity correction factors of target z2
// (columns 41..54) on the energy grid of row 93, between columns j and j+1.
double vfInterpolate(const StoppingCoefficients& sc, int z2, double eion, int j) {
  const auto& grid = sc.coef[93];
  const auto& row = sc.coef[z2];
  return row[j] + (eion - grid[j]) * (row[j + 1] - row[j]) / (grid[j + 1] - grid[j]);
}

double vfCorrection(const StoppingCoefficients& sc, int z2, double eion) {
  return vfInterpolate(sc, z2, eion, vfColumn(sc, eion));
}

}  // namespace

bool loadStoppingCoefficients(const std::string& coefDir, StoppingCoefficients& sc,
                              std::string& diagnostic) {
  sc.loaded = false;
  sc.pairs = nullptr;
  if (!readCoefFile(sc, coefDir, "SCOEF.95A", 1, 16, diagnostic) ||
      !readCoefFile(sc, coefDir, "SCOEF.95B", 17, 38, diagnostic))
    return false;
  const auto& grid = sc.coef[93];
  bool sorted = true;
  for (int c = 22; c < 39; ++c) sorted = sorted && grid[c] <= grid[c + 1];
  sc.qGridSorted = sorted;
  sc.loaded = true;
  sc.pairs = makeStopPairs(sc);
  return checkStoppingCoefficients(sc, diagnostic) &&
         checkPositiveCoefficients(sc, coefFilePath(coefDir, "SCOEF.95A"), diagnostic);
}

double protonStopping(const StoppingCoefficients& sc, int z2, double e) {
  const auto& a = sc.coef[z2];  // A1..A12 = columns 9..20
  if (e > 10000) {
    const double x = std::log(e) / e;
    return a[17] + a[18] * x + a[19] * x * x + a[20] / x;
  }
  const double pe = e > 10 ? e : 10;
  const double sl = a[9] * std::pow(pe, a[10]) + a[11] * std::pow(pe, a[12]);
  const double sh = a[13] / std::pow(pe, a[14]) * std::log(a[15] / pe + a[16] * pe);
  double sp = sl * sh / (sl + sh);
  if (e <= 10) {
    const double p = z2 <= 6 ? 0.35 : 0.45;
    sp = sp * std::pow(e / 10, p);
  }
  return sp;
}

namespace {

// helium with the pair's target term.
double heliumOf(const StoppingCoefficients& sc, int z2, double e, double heliumTarget) {
  const double he = e >= 1 ? e : 1;
  const double b = std::log(he);
  double a = 0.2865 + 0.1266 * b - 0.001429 * b * b + 0.02402 * b * b * b -
             0.01135 * b * b * b * b + 0.001475 * b * b * b * b * b;
  if (a > 30) a = 30;
  double heh = 1 - std::exp(-a);
  const double t = 7.6 - std::log(he);
  a = 1 + heliumTarget * std::exp(-(t * t));
  heh = heh * a * a;
  const double sp = protonStopping(sc, z2, he);
  double sh = 4 * sp * heh;
  if (e <= 1) sh = sh * std::sqrt(e);
  return sh;
}

// heavy with the pair's terms p (p.vfermi the Fermi velocity).
double heavyOf(const StoppingCoefficients& sc, StopMemo& memo, const StopPair& p, double e, int z1,
               int z2) {
  const double yrmin = 0.13;
  const double vfermi = p.vfermi;
  const double z23 = kZPowers.p6667[z1];
  const double v = std::sqrt(e / 25) / vfermi;
  double vr;
  if (v < 1) {
    vr = p.vrLow * (1 + 2 * v * v / 3 - v * v * v * v / 15);
  } else {
    vr = v * vfermi * (1 + 1 / (5 * v * v));
  }
  double yr = vr / z23;
  if (yr < yrmin) yr = yrmin;
  if (yr < p.yrFloor) yr = p.yrFloor;
  double a =
      1.3167 * std::pow(yr, 0.6) + 0.38157 * yr + 0.008983 * yr * yr - 0.803 * std::pow(yr, 0.3);
  if (a > 50) a = 50;
  double q = 1 - std::exp(-a);
  if (q < 0) q = 0;
  if (q > 1) q = 1;

  // Screening length: interpolation in the ion's lambda values on the
  // effective-charge grid of row 93.
  const auto& grid = sc.coef[93];
  const auto& ion = sc.coef[z1];
  int j = 40;
  if (sc.loaded && sc.qGridSorted && q == q) {  // the same column, by bisection
    j = static_cast<int>(std::lower_bound(&grid[22], &grid[22] + 18, q) - &grid[0]);
  } else {
    for (int c = 22; c <= 39; ++c) {
      if (q <= grid[c]) {
        j = c;
        break;
      }
    }
  }
  j = j - 1;
  if (j < 22) j = 22;
  if (j > 38) j = 38;
  const double lambda = ion[j] + (q - grid[j]) * (ion[j + 1] - ion[j]) / (grid[j + 1] - grid[j]);
  const double l = lambda / kZPowers.p33333[z1];

  const double w = 4 * l * vfermi / 1.919;
  const double zeta0 = q + p.zetaScale * (1 - q) * std::log(1 + w * w);
  // Terms of the energy alone: the same for every component of a matrix.
  double zetaExp;
  int vfj;
  if (sc.loaded && e == memo.e) {
    zetaExp = memo.zetaExp;
    vfj = memo.vfColumn;
  } else {
    a = std::log(e);
    if (a < 0) a = 0;
    const double t = 7.6 - a;
    zetaExp = std::exp(-(t * t));
    vfj = vfColumn(sc, e > 9999 ? 9999 : e);
    if (sc.loaded) {
      memo.e = e;
      memo.zetaExp = zetaExp;
      memo.vfColumn = vfj;
    }
  }
  const double zeta = zeta0 * (1 + p.zetaTarget * zetaExp / p.z1Squared);

  const double zz = z1 * zeta;
  if (yr > p.fastAbove) {  // fast ion
    const double sp = protonStopping(sc, z2, e);
    double sh = sp * (zz * zz);
    const double eion = e > 9999 ? 9999 : e;
    sh = sh * vfInterpolate(sc, z2, eion, vfj);
    return sh;
  }
  // slow ion: the stopping at the minimum velocity, scaled by the energy
  return p.spSlow * (zz * zz) * std::pow(e / p.eee, p.power);
}

// The terms of pair z1, z2 from the table kept with the coefficients, or
// computed into `local` when there is none (or the pair is outside it).
const StopPair& pairOf(const StoppingCoefficients& sc, int z1, int z2, double vfermi,
                       StopPair& local) {
  if (sc.pairs && stopTableCovers(z1, z2)) {
    const StopPair& p = sc.pairs->at(z1, z2);
    if (std::memcmp(&p.vfermi, &vfermi, sizeof vfermi) == 0) return p;
  }
  local = stopPair(sc, z1, z2, vfermi);
  return local;
}

}  // namespace

StopPair stopPair(const StoppingCoefficients& sc, int z1, int z2, double vfermi) {
  const double yrmin = 0.13;
  double vrmin = 1.0;
  const double z23 = kZPowers.p6667[z1];
  StopPair p;
  p.vfermi = vfermi;
  p.vrLow = 3 * vfermi / 4;
  p.yrFloor = vrmin / z23;
  double a = vrmin / z23;
  if (a < yrmin) a = yrmin;
  p.fastAbove = a;
  p.zetaScale = 1 / (2 * vfermi * vfermi);
  p.zetaTarget = 0.08 + 0.0015 * z2;
  p.z1Squared = static_cast<double>(z1) * static_cast<double>(z1);
  // The slow ion's minimum velocity and the stopping there.
  a = yrmin * z23;
  if (vrmin < a) vrmin = a;
  a = vrmin * vrmin - 0.8 * vfermi * vfermi;
  if (a < 0) a = 0;
  const double vmin = 0.5 * (vrmin + std::sqrt(a));
  p.eee = 25 * vmin * vmin;
  double sp = protonStopping(sc, z2, p.eee);
  const double eion = p.eee > 9999 ? 9999 : p.eee;
  sp = sp * vfCorrection(sc, z2, eion);
  p.spSlow = sp;
  double power = 0.47;
  if (z1 == 3) {
    power = 0.55;
  } else if (z2 <= 6) {
    power = 0.375;
  }
  if (z1 <= 17 && (z2 == 14 || z2 == 32)) power = 0.375;
  p.power = power;
  p.heliumTarget = 0.007 + 0.00005 * z2;
  return p;
}

std::shared_ptr<const StopPairs> makeStopPairs(const StoppingCoefficients& sc) {
  auto t = std::make_shared<StopPairs>();
  for (int z1 = 1; z1 <= 92; ++z1)
    for (int z2 = 1; z2 <= 92; ++z2)
      t->pair[static_cast<std::size_t>(z1 * 93 + z2)] = stopPair(sc, z1, z2, sc.coef[z2][7]);
  return t;
}

double heliumStopping(const StoppingCoefficients& sc, int z2, double e) {
  StopPair local;
  const StopPair& p = pairOf(sc, 2, z2, sc.coef[z2][7], local);
  return heliumOf(sc, z2, e, p.heliumTarget);
}

double heavyIonStopping(const StoppingCoefficients& sc, StopMemo& memo, double vfermi, double e,
                        int z1, int z2) {
  StopPair local;
  return heavyOf(sc, memo, pairOf(sc, z1, z2, vfermi, local), e, z1, z2);
}

namespace {

// stopPower with the pair's terms p.
inline double stopPowerOf(const StoppingCoefficients& sc, StopMemo& memo, const StopPair& p, int z1,
                          double m1, int z2, double energy_keV) {
  const auto& coef = sc.coef;
  double m = m1;
  if (m == 0) m = coef[z1][3];
  const double e = energy_keV / m;
  double se;
  if (z1 == 1) {
    se = protonStopping(sc, z2, e);
  } else if (z1 == 2) {
    se = heliumOf(sc, z2, e, p.heliumTarget);
  } else {
    se = heavyOf(sc, memo, p, e, z1, z2);
  }
  return perDepthUnit(sc, z2, se);
}

// stopPower with the pair's terms computed here, for coefficients without
// the table; kept out of line, away from the evaluations with the table.
[[gnu::noinline]] double stopPowerComputed(const StoppingCoefficients& sc, StopMemo& memo, int z1,
                                           double m1, int z2, double energy_keV) {
  return stopPowerOf(sc, memo, stopPair(sc, z1, z2, sc.coef[z2][7]), z1, m1, z2, energy_keV);
}

}  // namespace

double stopPower(const StoppingCoefficients& sc, StopMemo& memo, int z1, double m1, int z2,
                 double energy_keV) {
  // The table was made from these coefficients: its Fermi velocity is coef[z2][7].
  if (sc.pairs && stopTableCovers(z1, z2))
    return stopPowerOf(sc, memo, sc.pairs->at(z1, z2), z1, m1, z2, energy_keV);
  return stopPowerComputed(sc, memo, z1, m1, z2, energy_keV);
}

namespace {

// protonStopping at e keV/amu in the n targets z2[0..n-1], stage by stage.
void protonStoppings(const StoppingCoefficients& sc, const int* z2, int n, double e, double* sp) {
  if (e > 10000) {
    const double x = std::log(e) / e;
    for (int i = 0; i < n; ++i) {
      const auto& a = sc.coef[z2[i]];
      sp[i] = a[17] + a[18] * x + a[19] * x * x + a[20] / x;
    }
    return;
  }
  const double pe = e > 10 ? e : 10;
  double p10[kMaxElements], p12[kMaxElements], p14[kMaxElements], lg[kMaxElements];
  for (int i = 0; i < n; ++i) {
    const auto& a = sc.coef[z2[i]];
    p10[i] = std::pow(pe, a[10]);
    p12[i] = std::pow(pe, a[12]);
    p14[i] = std::pow(pe, a[14]);
    lg[i] = std::log(a[15] / pe + a[16] * pe);
  }
  for (int i = 0; i < n; ++i) {
    const auto& a = sc.coef[z2[i]];
    const double sl = a[9] * p10[i] + a[11] * p12[i];
    const double sh = a[13] / p14[i] * lg[i];
    sp[i] = sl * sh / (sl + sh);
  }
  if (e <= 10) {
    // The two exponents of the low-energy scaling, each computed once.
    const double light = std::pow(e / 10, 0.35), other = std::pow(e / 10, 0.45);
    for (int i = 0; i < n; ++i) sp[i] = sp[i] * (z2[i] <= 6 ? light : other);
  }
}

// heavyOf at e keV/amu of ion z1 in the n targets z2[0..n-1] with their
// pairs' terms p[0..n-1], stage by stage: the same expressions of the same
// numbers, in the same order within each target.
void heavyStoppings(const StoppingCoefficients& sc, StopMemo& memo, const StopPair* const* p,
                    double e, int z1, const int* z2, int n, double* se) {
  const double yrmin = 0.13;
  const double z23 = kZPowers.p6667[z1];
  const double root = std::sqrt(e / 25);
  double yr[kMaxElements], p6[kMaxElements], p3[kMaxElements], q[kMaxElements];
  double w2[kMaxElements], lg[kMaxElements];
  for (int i = 0; i < n; ++i) {
    const double vfermi = p[i]->vfermi;
    const double v = root / vfermi;
    double vr;
    if (v < 1) {
      vr = p[i]->vrLow * (1 + 2 * v * v / 3 - v * v * v * v / 15);
    } else {
      vr = v * vfermi * (1 + 1 / (5 * v * v));
    }
    double y = vr / z23;
    if (y < yrmin) y = yrmin;
    if (y < p[i]->yrFloor) y = p[i]->yrFloor;
    yr[i] = y;
  }
  for (int i = 0; i < n; ++i) {
    p6[i] = std::pow(yr[i], 0.6);
    p3[i] = std::pow(yr[i], 0.3);
  }
  for (int i = 0; i < n; ++i) {
    const double y = yr[i];
    double a = 1.3167 * p6[i] + 0.38157 * y + 0.008983 * y * y - 0.803 * p3[i];
    if (a > 50) a = 50;
    q[i] = -a;
  }
  for (int i = 0; i < n; ++i) q[i] = 1 - std::exp(q[i]);

  // Screening length: interpolation in the ion's lambda values on the
  // effective-charge grid of row 93.
  const auto& grid = sc.coef[93];
  const auto& ion = sc.coef[z1];
  for (int i = 0; i < n; ++i) {
    double qi = q[i];
    if (qi < 0) qi = 0;
    if (qi > 1) qi = 1;
    q[i] = qi;
    int j = 40;
    if (sc.loaded && sc.qGridSorted && qi == qi) {  // the same column, by bisection
      j = static_cast<int>(std::lower_bound(&grid[22], &grid[22] + 18, qi) - &grid[0]);
    } else {
      for (int c = 22; c <= 39; ++c) {
        if (qi <= grid[c]) {
          j = c;
          break;
        }
      }
    }
    j = j - 1;
    if (j < 22) j = 22;
    if (j > 38) j = 38;
    const double lambda = ion[j] + (qi - grid[j]) * (ion[j + 1] - ion[j]) / (grid[j + 1] - grid[j]);
    const double l = lambda / kZPowers.p33333[z1];
    const double w = 4 * l * p[i]->vfermi / 1.919;
    w2[i] = 1 + w * w;
  }
  for (int i = 0; i < n; ++i) lg[i] = std::log(w2[i]);

  // Terms of the energy alone: the same for every target.
  double zetaExp;
  int vfj;
  if (sc.loaded && e == memo.e) {
    zetaExp = memo.zetaExp;
    vfj = memo.vfColumn;
  } else {
    double a = std::log(e);
    if (a < 0) a = 0;
    const double t = 7.6 - a;
    zetaExp = std::exp(-(t * t));
    vfj = vfColumn(sc, e > 9999 ? 9999 : e);
    if (sc.loaded) {
      memo.e = e;
      memo.zetaExp = zetaExp;
      memo.vfColumn = vfj;
    }
  }

  // zz^2 of every target, then the fast ones' proton stopping and the slow
  // ones' power of the energy.
  double zz2[kMaxElements], slow[kMaxElements];
  int fastZ[kMaxElements], fastAt[kMaxElements], nFast = 0;
  for (int i = 0; i < n; ++i) {
    const double zeta0 = q[i] + p[i]->zetaScale * (1 - q[i]) * lg[i];
    const double zeta = zeta0 * (1 + p[i]->zetaTarget * zetaExp / p[i]->z1Squared);
    const double zz = z1 * zeta;
    zz2[i] = zz * zz;
    if (yr[i] > p[i]->fastAbove) {
      fastZ[nFast] = z2[i];
      fastAt[nFast++] = i;
    }
  }
  for (int i = 0; i < n; ++i)
    if (!(yr[i] > p[i]->fastAbove)) slow[i] = std::pow(e / p[i]->eee, p[i]->power);
  double sp[kMaxElements];
  protonStoppings(sc, fastZ, nFast, e, sp);
  const double eion = e > 9999 ? 9999 : e;
  for (int f = 0; f < nFast; ++f) {
    const int i = fastAt[f];
    double sh = sp[f] * zz2[i];
    sh = sh * vfInterpolate(sc, z2[i], eion, vfj);
    se[i] = sh;
  }
  for (int i = 0; i < n; ++i)
    if (!(yr[i] > p[i]->fastAbove)) se[i] = p[i]->spSlow * zz2[i] * slow[i];
}

}  // namespace

void stopPowers(const StoppingCoefficients& sc, StopMemo& memo, int z1, double m1, const int* z2,
                int n, double energy_keV, double* out) {
  double m = m1;
  if (m == 0) m = sc.coef[z1][3];
  const double e = energy_keV / m;
  if (z1 == 1) {
    protonStoppings(sc, z2, n, e, out);
  } else if (z1 == 2) {
    for (int i = 0; i < n; ++i)
      out[i] = heliumOf(sc, z2[i], e, sc.pairs->at(z1, z2[i]).heliumTarget);
  } else {
    const StopPair* p[kMaxElements];
    for (int i = 0; i < n; ++i) p[i] = &sc.pairs->at(z1, z2[i]);
    heavyStoppings(sc, memo, p, e, z1, z2, n, out);
  }
  for (int i = 0; i < n; ++i) out[i] = perDepthUnit(sc, z2[i], out[i]);
}

std::string stopRangeRecord(int z1, int z2) {
  return FreeRecord()
      .text("STOPPING POWER REQUESTED FOR ATOMIC NUMBERS Z1=")
      .integer(z1)
      .text(" Z2=")
      .integer(z2)
      .text(" OUTSIDE 1 TO 92")
      .str();
}

}  // namespace erd
