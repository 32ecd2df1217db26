// The erdtofe command: spectra from a list-mode event file, the telescope's
// calibrations and a selections file, made as the time-of-flight–energy
// window makes them (spectrumset.h).
#pragma once

#include <iosfwd>

namespace tofe {

int erdtofeMain(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace tofe
