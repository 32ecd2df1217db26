// The energy-depth tables of a pass's elements built ahead on the run's threads.
#include "elementpass.h"

#include <cmath>
#include <memory>

#include "kinematics.h"

namespace erd {

namespace {

std::size_t ix(int i) { return static_cast<std::size_t>(i); }

// Fills in the result of each table whose inputs are already set. Slot 0 is unused, so with 3
// elements the vector holds 4 entries and jobs 0 to 2 build tables 1 to 3. A job writes only its
// own table and only reads `previous`.
void buildAll(const StoppingCoefficients& stopping, WorkPool& pool, std::vector<ReadyTable>& tables,
              const std::vector<ReadyTable>* previous) {
  // One work area per pool thread; computeTable gets them all along with the pool and the index of
  // the calling thread.
  std::vector<StopWork> works(ix(pool.threads()));
  const int n = static_cast<int>(tables.size()) - 1;
  pool.runJobs(n, [&](int q, int thread) {
    const int k = q + 1;
    ReadyTable& t = tables[ix(k)];
    // Entries left unbuilt by the caller keep an empty result; tableFor then computes the table
    // when it is asked for.
    if (!t.built) return;
    const TableResult* before = nullptr;
    int keep = 0;
    if (previous && ix(k) < previous->size()) {
      const ReadyTable& p = (*previous)[ix(k)];
      // An earlier table is a usable starting point only if it was built without a fault, both
      // passes carry matrix weights and the walks agree. Otherwise keep stays 0 and nothing is
      // reused.
      if (p.built && !p.result.fault && p.inputs.weights && t.inputs.weights &&
          p.inputs.sameWalks(t.inputs)) {
        before = &p.result;
        keep = keptEntries(p.result, *p.inputs.weights, *t.inputs.weights);
      }
    }
    t.result = computeTable(stopping, t.inputs, works, &pool, thread, before, keep);
  });
}

}  // namespace

std::vector<ReadyTable> initialTables(const RunInput& in, const RunSetup& setup,
                                      const StoppingTable& table,
                                      const StoppingCoefficients& stopping, WorkPool& pool) {
  const int nele = in.nele < kMaxElements ? in.nele : kMaxElements;
  std::vector<ReadyTable> tables(ix(nele + 1));
  for (int k = 1; k <= nele; ++k) {
    const DetectedParticle p = detectedParticle(in, k);
    if (!p.known) continue;
    const int z = p.z;
    const double mass = p.mass;
    ReadyTable& t = tables[ix(k)];
    const ElementRecord& e = in.element[ix(k)];
    const double fkd = kinematicFactor(in.beam.mp, e.amass, mass, setup.reta1, setup.reta2[ix(k)]);
    // The inputs must equal those convertInitial passes to tableFor, or the table built here goes
    // unused.
    t.inputs = pureInputs(table, walkSetup(in, setup, fkd, k), k);
    t.inputs.absorber.z1 = z;
    t.inputs.absorber.m1 = mass;
    t.inputs.out.z1 = z;
    t.inputs.out.m1 = mass;
    t.inputs.out.z2 = in.monitor.izmon;
    t.built = true;
  }
  buildAll(stopping, pool, tables, nullptr);
  return tables;
}

std::vector<ReadyTable> iterationTables(const RunInput& in, const RunSetup& setup,
                                        const StoppingTable& table,
                                        std::shared_ptr<const MatrixWeights> weights,
                                        const Arr1<double, kMaxElements>& fkd,
                                        const StoppingCoefficients& stopping, WorkPool& pool,
                                        std::vector<ReadyTable>& previous) {
  const int nele = in.nele < kMaxElements ? in.nele : kMaxElements;
  std::vector<ReadyTable> tables(ix(nele + 1));
  for (int k = 1; k <= nele; ++k) {
    ReadyTable& t = tables[ix(k)];
    t.inputs = matrixInputs(table, walkSetup(in, setup, fkd[ix(k)], k), k, weights);
    // The ion of every component's entry (3, j), as tableIons sets it.
    const DetectedParticle p = detectedParticle(in, k);
    if (p.known) {
      // Both ends are included, and `weights` must not be null here.
      for (int j = weights->first; j <= weights->last; ++j) {
        t.inputs.outIn[ix(j)].z1 = p.z;
        t.inputs.outIn[ix(j)].m1 = p.mass;
      }
    }
    t.built = true;
  }
  buildAll(stopping, pool, tables, &previous);
  // Replaced only after buildAll, which still reads the earlier pass's tables.
  previous = tables;
  return tables;
}

TableResult tableFor(const StoppingCoefficients& stopping, const ReadyTable* ready,
                     const TableInputs& now) {
  // Any difference in the inputs rejects the ready table, so a stale one costs time but does not
  // alter the result.
  if (ready && ready->built && ready->inputs == now) return ready->result;
  // The fallback runs on the calling thread alone: one work area, no pool, thread 0.
  std::vector<StopWork> works(1);
  return computeTable(stopping, now, works, nullptr, 0);
}

}  // namespace erd
