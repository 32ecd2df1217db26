// The elements of one pass converted in parallel. Within a pass every
// element is converted in the same matrix (the pure monitor matrix of the
// initial conversion, or the matrix of the previous pass), so the
// energy-depth tables, the bulk of the work, are built ahead on all threads,
// each element with its own stopping-table entries, its own evaluations and
// its own log records. The run then converts the elements one after the
// other as before and takes each element's table where it would have built
// it, provided its inputs are the ones the run has then (otherwise it builds
// it there): log, screen and files come out as from a single thread.
#pragma once

#include <memory>
#include <vector>

#include "energydepth.h"
#include "runinput.h"
#include "runsetup.h"
#include "state.h"
#include "workpool.h"

namespace erd {

// A table built ahead for one element, with the inputs it was built from.
struct ReadyTable {
  bool built = false;
  TableInputs inputs;
  TableResult result;
};

// Tables of the initial conversion, [1..nele]: each element's detected
// particle in the pure monitor matrix, as the run sets it up for convertElement
// (the other entries from `table`), built with the coefficients `stopping`.
std::vector<ReadyTable> initialTables(const RunInput& in, const RunSetup& setup,
                                      const StoppingTable& table,
                                      const StoppingCoefficients& stopping, WorkPool& pool);

// Tables of an iteration in the matrix weighed by `weights`, [1..nele], as
// the run sets them up for refineElement (the element's detected particle in every
// component, the other entries from `table`; the kinematic factors fkd of
// the initial conversion). `previous` holds the tables of the previous pass;
// an element's table keeps the entries whose channels the matrix weighs as
// before. On return it holds this pass's tables.
std::vector<ReadyTable> iterationTables(const RunInput& in, const RunSetup& setup,
                                        const StoppingTable& table,
                                        std::shared_ptr<const MatrixWeights> weights,
                                        const Arr1<double, kMaxElements>& fkd,
                                        const StoppingCoefficients& stopping, WorkPool& pool,
                                        std::vector<ReadyTable>& previous);

// The table of the inputs `now`: the ready one when it was built from these
// inputs, otherwise one built here with the stopping coefficients.
TableResult tableFor(const StoppingCoefficients& stopping, const ReadyTable* ready,
                     const TableInputs& now);

}  // namespace erd
