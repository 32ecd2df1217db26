// The element table: two-character symbols by atomic number.
#pragma once

#include <array>
#include <string>

#include "state.h"

namespace erd {

// atom[z] is the symbol of atomic number z (1..92); atom[0] is unused ("").
// One-letter symbols are followed by "X".
extern const std::array<const char*, 93> atom;

// Atomic number of a two-character symbol, compared exactly (case and blanks
// count). On a miss logs "Element unknown: " + symbol and returns 0.
int izelem(State& s, const std::string& symbol);
// The same lookup away from the run (0 on a miss), and the record izelem
// logs on a miss.
int atomicNumber(const std::string& symbol);
std::string unknownElementRecord(const std::string& symbol);

}  // namespace erd
