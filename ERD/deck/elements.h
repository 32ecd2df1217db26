// The element table: two-character symbols by atomic number.
#pragma once

#include <array>
#include <string>

namespace erd {

// atom[z] is the symbol of atomic number z (1..92); atom[0] is unused ("").
// One-letter symbols are followed by "X".
extern const std::array<const char*, 93> atom;

// Atomic number of a two-character symbol, compared exactly (case and blanks
// count); 0 when it names no element.
int atomicNumber(const std::string& symbol);

// The log record of a symbol that names no element (the run writes it where
// it looks the symbol up, and goes on with atomic number 0).
std::string unknownElementRecord(const std::string& symbol);

}  // namespace erd
