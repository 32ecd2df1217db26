// The physics' tables put into the run's records: the stopping table's
// first entries and its dump in the log, the stop an evaluation met, and
// each element's calibration and energy-depth tables with their log records
// and evaluation counts.
#pragma once

#include "calibration.h"
#include "energydepth.h"
#include "runinput.h"
#include "runsetup.h"
#include "state.h"
#include "stoptable.h"

namespace erd {

// The stopping table's first form: the beam (type 1) and the monitor's
// detected particle (type 2) in every entry, the particle also as type 5 (its
// absorber), and the monitor atom as the target of types 1 and 2.
void monitorTableEntries(State& s, const RunInput& in, const RunSetup& setup);

// Writes the table to the log.
void logStoppingTable(State& s);

// Ends the run on a stop met on a thread: the stop's log record, then a
// negative energy halts the run, an entry outside the table stops it; a
// damaged stopping power aborts it with its diagnostic, as a damaged
// coefficient file does.
void reportStopFault(State& s, const StopFault& f);

// The table put into the run: its count, its log records, its stop, the
// column and its surface-edge channel.
void commitCalibration(State& s, const CalibrationTable& t, CalColumn ecal, int& ichan);

// Puts a computation's report into the run: its count, its log records,
// then its stop, which ends the run.
void commitReport(State& s, const Report& r);

// A table's report put into the run, and its entries into erd, eod (when it
// met no stop).
void commitTable(State& s, const TableResult& r, EdTable& erd, EdTable& eod);

}  // namespace erd
