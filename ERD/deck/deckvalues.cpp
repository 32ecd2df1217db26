// Rejection of decks whose values describe no physical experiment.
#include "deckvalues.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "elements.h"
#include "textio.h"

namespace erd {

namespace {

// The first value out of its range in one record: the record text and the
// reason, then "DECK REJECTED".
class ValueCheck {
 public:
  explicit ValueCheck(std::string record) : record_(std::move(record)) {}

  void positive(double v, const char* label) {
    if (!(std::isfinite(v) && v > 0)) fail(label, freeReal(v), "IS NOT POSITIVE");
  }
  void notNegative(double v, const char* label) {
    if (!(std::isfinite(v) && v >= 0)) fail(label, freeReal(v), "IS NEGATIVE");
  }
  void fraction(double v, const char* label) { inside(v, 0.0, 1.0, label); }
  // lo <= v <= hi.
  void inside(double v, double lo, double hi, const char* label) {
    if (!(std::isfinite(v) && v >= lo && v <= hi))
      fail(label, freeReal(v), "IS OUTSIDE " + bound(lo) + " TO " + bound(hi));
  }
  // lo <= v < hi: the upper bound itself is out.
  void insideBelow(double v, double lo, double hi, const char* label) {
    if (!(std::isfinite(v) && v >= lo && v < hi))
      fail(label, freeReal(v), "IS OUTSIDE " + bound(lo) + " TO " + bound(hi) + " (EXCLUDED)");
  }
  // lo < v < hi: both bounds are out.
  void between(double v, double lo, double hi, const char* label) {
    if (!(std::isfinite(v) && v > lo && v < hi))
      fail(label, freeReal(v),
           "IS OUTSIDE " + bound(lo) + " (EXCLUDED) TO " + bound(hi) + " (EXCLUDED)");
  }
  void insideInteger(int v, int lo, int hi, const char* label) {
    if (v < lo || v > hi)
      fail(label, integerText(v), "IS OUTSIDE " + std::to_string(lo) + " TO " + std::to_string(hi));
  }
  void mass(double v, const char* label) {
    positive(v, label);
    inside(v, kMinMass, kMaxMass, label);
  }
  void ratio(double v, const char* label) {
    positive(v, label);
    inside(v, kMinRatio, kMaxRatio, label);
  }
  void absorber(double v, const char* label) {
    notNegative(v, label);
    inside(v, 0.0, kMaxAbsorber, label);
  }
  void elementZ(int z, const char* label) { insideInteger(z, kMinZ, kMaxZ, label); }
  // Strictly between 0 and max degrees.
  void betweenDegrees(double v, double max, const char* label) {
    if (!(std::isfinite(v) && v > 0 && v < max))
      fail(label, freeReal(v),
           max == 90 ? "IS NOT BETWEEN 0 AND 90 DEGREES" : "IS NOT BETWEEN 0 AND 180 DEGREES");
  }
  // An exit or incident angle, degrees from the surface: above the surface
  // and below max, and not so grazing that the paths become endless.
  void angle(double v, double max, const char* label) {
    betweenDegrees(v, max, label);
    insideBelow(v, kMinAngle, max, label);
  }
  // The calibration's zero offset (keV) no larger than the beam energy (MeV).
  void zeroOffset(double v, double beamEnergy, const char* label) {
    const double most = kMaxZeroPerBeamEnergy * beamEnergy;
    inside(v, -most, most, label);
  }
  void notNegative(int v, const char* label) {
    if (v < 0) fail(label, integerText(v), "IS NEGATIVE");
  }
  void channel(int v, const char* label) { insideInteger(v, 1, kChannels, label); }
  // lower <= upper (both channels already inside 1-1024).
  void notAbove(int lower, const char* lowerLabel, int upper, const char* upperLabel) {
    if (lower > upper)
      fail(lowerLabel, integerText(lower),
           std::string("IS ABOVE ") + upperLabel + integerText(upper));
  }
  // lower > upper.
  void above(int lower, const char* lowerLabel, int upper, const char* upperLabel) {
    if (lower <= upper)
      fail(lowerLabel, integerText(lower),
           std::string("IS NOT ABOVE ") + upperLabel + integerText(upper));
  }

  DeckOutcome outcome() const { return out_; }

 private:
  std::string record_;
  DeckOutcome out_;

  static std::string integerText(int v) { return " " + std::to_string(v); }
  // A bound as the records write numbers of a range ("0 TO 1", "0.5 TO 300",
  // "1E-06 TO 1000000"): nine significant digits, no trailing point.
  static std::string bound(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9G", v);
    return buf;
  }

  void fail(const char* label, const std::string& value, const std::string& reason) {
    if (!out_.ok()) return;
    out_.status = DeckStatus::Rejected;
    // One text item: the line is not broken however long the record name is.
    out_.message =
        FreeRecord()
            .text(std::string(label) + value + " IN DECK RECORD " + record_ + " " + reason)
            .str() +
        FreeRecord().text("DECK REJECTED").str();
  }
};

// The detected particle decides the geometry: a recoil leaves the sample
// forwards, below 90 degrees from the surface; a backscattered projectile may
// leave at any angle above the surface.
double maxExitAngle(const std::string& type) { return type == "ERD" ? 90 : 180; }

}  // namespace

DeckOutcome checkBeamValues(const BeamRecord& b) {
  ValueCheck v("4 (beam and conversion)");
  v.mass(b.mp, "PROJECTILE MASS MP=");
  v.elementZ(b.iz1, "PROJECTILE Z IZ1=");
  v.angle(b.tetain, 90, "INCIDENT ANGLE TETAIN=");
  v.positive(b.ein, "BEAM ENERGY EIN=");
  v.between(b.efin, 0, b.ein, "LOWEST ENERGY EFIN=");
  v.positive(b.pasn, "STEP PASN=");
  v.positive(b.alpha_slope, "ALPHA SLOPE=");
  v.insideInteger(b.iunit, 0, 1, "DEPTH UNIT IUNIT=");
  return v.outcome();
}

DeckOutcome checkMonitorValues(const MonitorRecord& m, double beamEnergy) {
  ValueCheck v("5 (monitor)");
  v.mass(m.mcmon, "MONITOR MASS MCMON=");
  v.elementZ(m.izmon, "MONITOR Z IZMON=");
  v.angle(m.retam, maxExitAngle(m.extp), "MONITOR EXIT ANGLE RETAM=");
  v.ratio(m.romegam, "MONITOR RATIO ROMEGAM=");
  v.absorber(m.dxabsm, "ABSORBER THICKNESS DXABSM=");
  v.positive(m.slopem, "MONITOR SLOPE SLOPEM=");
  v.zeroOffset(m.zerom, beamEnergy, "MONITOR ZERO ZEROM=");
  v.notNegative(m.arhom, "MONITOR ARHO ARHOM=");
  v.channel(m.binf, "MONITOR WINDOW BINF=");
  v.channel(m.bsup, "MONITOR WINDOW BSUP=");
  v.notAbove(m.binf, "MONITOR WINDOW BINF=", m.bsup, "BSUP=");
  return v.outcome();
}

DeckOutcome checkElementValues(const ElementRecord& e, int ik, double beamEnergy) {
  ValueCheck v("7 (detected element " + std::to_string(ik) + ")");
  v.mass(e.amass, "MASS AMASS=");
  v.elementZ(e.izdet, "Z IZDET=");
  v.angle(e.reta2, maxExitAngle(e.type), "EXIT ANGLE RETA2=");
  v.ratio(e.ratio, "RATIO=");
  v.absorber(e.dxabs, "ABSORBER THICKNESS DXABS=");
  v.positive(e.slope, "SLOPE=");
  v.zeroOffset(e.zero, beamEnergy, "ZERO=");
  v.notNegative(e.arho, "ARHO=");
  return v.outcome();
}

DeckOutcome checkMatrixValues(const RunInput& in, int jj) {
  const int m = jj - in.nele;
  if (jj < 1 || jj > kMaxDetectedElements || m < 1) return DeckOutcome();
  const MatrixRecord& r = in.matrix[static_cast<std::size_t>(jj)];
  ValueCheck v(std::to_string(9 + m - 1) + " (matrix element " + std::to_string(m) + ")");
  if (in.mode.nit == -2) v.fraction(r.part, "ATOMIC FRACTION=");
  v.mass(r.amass, "MASS=");
  if (in.mode.nit == -1) v.notNegative(r.cedge, "PLATEAU CEDGE=");
  // Modes -2 and -3 name the element whose stopping the matrix adds by its
  // symbol. Mode -1 takes it from the profile file's name as the pass reads
  // it; a name that gives no element leaves that element's stopping out, as
  // it always has.
  if (in.mode.nit == -2 || in.mode.nit == -3) {
    const std::string label = "Z OF SYMBOL " + rtrim(r.recdet) + "=";
    v.elementZ(erd::atomicNumber(r.recdet), label.c_str());
  }
  return v.outcome();
}

DeckOutcome checkStratumValues(const RunInput& in, int st) {
  if (st < 1 || st > kMaxStrata) return DeckOutcome();
  const auto k = static_cast<std::size_t>(st);
  const std::string label = "STRATUM " + std::to_string(st);
  const std::string inf = label + " INF=", sup = label + " SUP=";
  const std::string before = "SUP OF STRATUM " + std::to_string(st - 1) + "=";
  // The record number as the mode reader counts it: the strata follow the
  // matrix records, two records each with more than 18 matrix elements.
  const int tofele = in.mode.tofele, nele = in.nele;
  const StratumRecord& r = in.stratum[k];
  const int perStratum = tofele > 18 ? 2 : 1;
  ValueCheck v(std::to_string(9 + tofele + (st - 1) * perStratum) + " (stratum " +
               std::to_string(st) + ")");
  v.channel(r.inf, inf.c_str());
  v.channel(r.sup, sup.c_str());
  v.notAbove(r.inf, inf.c_str(), r.sup, "SUP=");
  if (st > 1) v.above(r.inf, inf.c_str(), in.stratum[k - 1].sup, before.c_str());
  for (int m = 1; m <= tofele && nele + m <= kMaxDetectedElements; ++m) {
    const std::string label =
        "STRATUM " + std::to_string(st) + " FRACTION " + std::to_string(m) + "=";
    v.fraction(r.comp[static_cast<std::size_t>(nele + m)], label.c_str());
  }
  return v.outcome();
}

}  // namespace erd
