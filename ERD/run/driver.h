// The run driver: one analysis from the deck on `deck` to the status file.
#pragma once

#include <istream>

#include "state.h"

namespace erd {

// The banner line of the log and the screen.
extern const char* const kBanner;

// Runs phases 1 to 17 of one analysis. The screen is *s.io.screen (must be
// set); the log file is opened under the working directory named by the
// deck and closed on return. Returns how the run ended (RunEnd::None for
// success); finishRun (runio.h) then writes the final PROGRESS.ERD, "RUN
// STOPPED" and the diagnostic, and gives the exit status.
RunOutcome tarvex(State& s, std::istream& deck);

// Progress value written after element iele of iteration itt (percent,
// truncated): the passes are nit in modes 1 to 9 and one otherwise.
int progressValue(int itt, int iele, int nele, int nit);

}  // namespace erd
