// The stopping chosen besides the default: a table, nuclear stopping.
#include "stoppingmodel.h"

#include <algorithm>

#include "elements.h"
#include "nuclearstopping.h"
#include "runsetup.h"
#include "stopping.h"
#include "stoppingnote.h"
#include "textio.h"

namespace erd {

// Targets keep the order in which they were first added, each once. A number outside 1..92 is
// dropped here, so callers need not check theirs.
void StoppingNeeds::addTarget(int z) {
  if (z >= 1 && z <= 92 && std::find(targets.begin(), targets.end(), z) == targets.end())
    targets.push_back(z);
}

// An ion is identified by atomic number and exact mass: two masses of one element stay separate
// entries, because the same energy gives them different energies per mass. A repeated ion only
// raises its highest energy.
void StoppingNeeds::addIon(int z, double mass, double maxEnergy) {
  if (z < 1 || z > 92) return;
  for (StoppingIon& i : ions)
    if (i.z == z && i.mass == mass) {
      i.maxEnergy = std::max(i.maxEnergy, maxEnergy);
      return;
    }
  ions.push_back({z, mass, maxEnergy});
}

StoppingNeeds runStoppingNeeds(const RunInput& in) {
  StoppingNeeds n;
  const double e0 = in.beam.ein, m1 = in.beam.mp;
  // The highest energy a detected particle of mass m can carry away: a
  // head-on recoil (the scattered projectile, m = m1, keeps at most e0).
  auto highest = [&](double m) {
    // For m1 = 4 and m = 1 the factor is 4 * 4 * 1 / 25 = 0.64; for m = m1 it is 1. The test on
    // the sum avoids dividing by zero when both masses are 0.
    return m1 + m > 0 ? e0 * 4 * m1 * m / ((m1 + m) * (m1 + m)) : e0;
  };
  n.addIon(in.beam.iz1, m1, e0);
  const DetectedParticle monitor = runSetup(in).monitorDetected;
  if (monitor.known) n.addIon(monitor.z, monitor.mass, highest(monitor.mass));
  n.addTarget(in.monitor.izmon);
  n.addTarget(atomicNumber(in.monitor.abselem));
  for (int i = 1; i <= in.nele && i <= kMaxDetectedElements; ++i) {
    const ElementRecord& e = in.element[static_cast<std::size_t>(i)];
    const DetectedParticle d = detectedParticle(in, i);
    if (d.known) n.addIon(d.z, d.mass, highest(d.mass));
    n.addTarget(e.izdet);
    n.addTarget(atomicNumber(e.abselem));
  }
  // With a negative nit, the tofele elements that follow the detected ones are targets too, named
  // by the matrix records instead of the element records.
  if (in.mode.nit < 0)
    for (int jj = in.nele + 1; jj <= in.nele + in.mode.tofele && jj <= kMaxDetectedElements; ++jj) {
      const MatrixRecord& m = in.matrix[static_cast<std::size_t>(jj)];
      n.addTarget(atomicNumber(in.mode.nit == -1 ? matrixProfileSymbol(m.specp) : m.recdet));
    }
  return n;
}

bool makeStoppingModel(const StoppingOptions& options, const StoppingNeeds& needs,
                       std::shared_ptr<const StoppingModel>& model, std::string& diagnostic) {
  auto m = std::make_shared<StoppingModel>();
  m->nuclear = options.nuclear;
  if (!options.tablePath.empty()) {
    std::vector<std::pair<int, int>> pairs;
    for (const StoppingIon& i : needs.ions)
      for (int z2 : needs.targets) pairs.emplace_back(i.z, z2);
    auto table = std::make_shared<GstoTable>();
    if (!readGstoTable(options.tablePath, pairs, *table, diagnostic)) return false;
    for (const StoppingIon& i : needs.ions) {
      // Without a positive mass there is no energy per mass to compare; modelStop substitutes the
      // default mass for a zero one and checks the energy at each evaluation.
      if (!(i.mass > 0)) continue;
      // MeV to keV/u: 2 MeV at mass 4 gives 500.
      const double x = 1000 * i.maxEnergy / i.mass;
      if (x > table->xMax) {
        diagnostic = "stopping table " + options.tablePath + " ends at " +
                     freeReal(table->xMax).substr(1) + " keV/u: ion Z1=" + std::to_string(i.z) +
                     " (" + freeReal(i.mass).substr(1) + " u) reaches " +
                     freeReal(i.maxEnergy).substr(1) + " MeV (" + freeReal(x).substr(1) +
                     " keV/u) in this run";
        return false;
      }
    }
    m->table = std::move(table);
  }
  // Assigned only on success, so a failed call leaves the caller's model as it was.
  model = std::move(m);
  return true;
}

std::vector<std::string> stoppingDescription(const StoppingModel* model) {
  const GstoTable* table = model ? model->table.get() : nullptr;
  return stoppingNote(table ? table->path : std::string(), table ? table->source : std::string(),
                      model && model->nuclear);
}

double modelStop(const StoppingModel& model, const StoppingCoefficients& sc, StopWork& w,
                 const StopEntry& en, double e) {
  const int z1 = en.z1, z2 = en.z2;
  const double keV = 1000 * e;
  // The table's energy per mass and the nuclear stopping both need an actual mass, so the default
  // is resolved here; stopPower takes en.m1 unresolved.
  const double mass = en.m1 == 0 ? sc.coef[z1][3] : en.m1;
  double s;  // keV per depth unit
  if (model.table) {
    const GstoCurve* c = model.table->curve(z1, z2);
    const double x = keV / mass;
    // Written as a negated comparison so that a NaN energy also counts as beyond the table. The
    // limit is this curve's own, whereas makeStoppingModel compares with the table's.
    if (!c || !(x <= c->xMax)) {
      w.fault.kind = StopFault::Kind::BeyondTable;
      w.fault.e = e;
      w.fault.t = en.t;
      w.fault.j = en.j;
      w.fault.z1 = z1;
      w.fault.z2 = z2;
      // entryStop sees this 0 as not positive, but damagedStop keeps a fault already set, so the
      // record above survives.
      return 0;
    }
    // The curve's value is converted to the depth unit here; stopPower returns it already
    // converted.
    s = perDepthUnit(sc, z2, c->at(x));
  } else {
    s = stopPower(sc, w.memo, z1, en.m1, z2, keV);
  }
  if (model.nuclear) s += perDepthUnit(sc, z2, nuclearStopping(z1, mass, z2, sc.coef[z2][4], keV));
  return s / 1000;
}

std::string beyondTableRecord(const StoppingModel* model, int z1, int z2, double e) {
  const GstoTable* t = model ? model->table.get() : nullptr;
  const bool held = t && t->curve(z1, z2);
  return " NO STOPPING OF Z1=" + std::to_string(z1) + " IN Z2=" + std::to_string(z2) + " AT " +
         freeReal(e).substr(1) +
         (held ? " MEV: ABOVE THE HIGHEST ENERGY OF THE STOPPING TABLE "
               : " MEV: THE PAIR WAS NOT READ FROM THE STOPPING TABLE ") +
         (t ? t->path : std::string()) + "\n";
}

}  // namespace erd
