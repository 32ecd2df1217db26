// Rejection of decks whose values describe no physical experiment.
#include "deckvalues.h"

#include <cmath>
#include <string>

#include "state.h"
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
  void fraction(double v, const char* label) {
    if (!(std::isfinite(v) && v >= 0 && v <= 1)) fail(label, freeReal(v), "IS OUTSIDE 0 TO 1");
  }
  // Strictly between 0 and max degrees.
  void angle(double v, double max, const char* label) {
    if (!(std::isfinite(v) && v > 0 && v < max))
      fail(label, freeReal(v),
           max == 90 ? "IS NOT BETWEEN 0 AND 90 DEGREES" : "IS NOT BETWEEN 0 AND 180 DEGREES");
  }
  void notNegative(int v, const char* label) {
    if (v < 0) fail(label, integerText(v), "IS NEGATIVE");
  }
  void channel(int v, const char* label) {
    if (v < 1 || v > kChannels) fail(label, integerText(v), "IS OUTSIDE 1 TO 1024");
  }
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
  v.positive(b.mp, "PROJECTILE MASS MP=");
  v.angle(b.tetain, 90, "INCIDENT ANGLE TETAIN=");
  v.positive(b.ein, "BEAM ENERGY EIN=");
  v.positive(b.pasn, "STEP PASN=");
  v.positive(b.alpha_slope, "ALPHA SLOPE=");
  return v.outcome();
}

DeckOutcome checkMonitorValues(const MonitorRecord& m) {
  ValueCheck v("5 (monitor)");
  v.positive(m.mcmon, "MONITOR MASS MCMON=");
  v.angle(m.retam, maxExitAngle(m.extp), "MONITOR EXIT ANGLE RETAM=");
  v.positive(m.romegam, "MONITOR RATIO ROMEGAM=");
  v.notNegative(m.dxabsm, "ABSORBER THICKNESS DXABSM=");
  v.positive(m.slopem, "MONITOR SLOPE SLOPEM=");
  v.channel(m.binf, "MONITOR WINDOW BINF=");
  v.channel(m.bsup, "MONITOR WINDOW BSUP=");
  v.notAbove(m.binf, "MONITOR WINDOW BINF=", m.bsup, "BSUP=");
  return v.outcome();
}

DeckOutcome checkElementValues(const ElementRecord& e, int ik) {
  ValueCheck v("7 (detected element " + std::to_string(ik) + ")");
  v.positive(e.amass, "MASS AMASS=");
  v.angle(e.reta2, maxExitAngle(e.type), "EXIT ANGLE RETA2=");
  v.positive(e.ratio, "RATIO=");
  v.notNegative(e.dxabs, "ABSORBER THICKNESS DXABS=");
  v.positive(e.slope, "SLOPE=");
  return v.outcome();
}

DeckOutcome checkMatrixValues(const RunInput& in, int jj) {
  const int m = jj - in.nele;
  if (jj < 1 || jj > kMaxDetectedElements || m < 1) return DeckOutcome();
  const MatrixRecord& r = in.matrix[static_cast<std::size_t>(jj)];
  ValueCheck v(std::to_string(9 + m - 1) + " (matrix element " + std::to_string(m) + ")");
  if (in.mode.nit == -2) v.fraction(r.part, "ATOMIC FRACTION=");
  v.positive(r.amass, "MASS=");
  if (in.mode.nit == -1) v.notNegative(r.cedge, "PLATEAU CEDGE=");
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
