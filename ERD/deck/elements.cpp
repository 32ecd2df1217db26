// Symbol to atomic number.
#include "elements.h"

#include "textio.h"

namespace erd {

// The position is the atomic number, so an entry added or dropped in the middle shifts every
// element after it.
const std::array<const char*, 93> atom = {
    "",   "HX", "HE", "LI", "BE", "BX", "CX", "NX", "OX", "FX", "NE", "NA", "MG", "AL", "SI", "PX",
    "SX", "CL", "AR", "KX", "CA", "SC", "TI", "VX", "CR", "MN", "FE", "CO", "NI", "CU", "ZN", "GA",
    "GE", "AS", "SE", "BR", "KR", "RB", "SR", "YX", "ZR", "NB", "MO", "TC", "RU", "RH", "PD", "AG",
    "CD", "IN", "SN", "SB", "TE", "IX", "XE", "CS", "BA", "LA", "CE", "PR", "ND", "PM", "SM", "EU",
    "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU", "HF", "TA", "WX", "RE", "OS", "IR", "PT", "AU",
    "HG", "TL", "PB", "BI", "PO", "AT", "RN", "FR", "RA", "AC", "TH", "PA", "UX"};

int atomicNumber(const std::string& symbol) {
  // Starts at 1 to keep the empty placeholder out of the search. "SI" gives 14, "Si" gives 0,
  // which lies below kMinZ, so checkMatrixValues rejects such a symbol in modes -2 and -3.
  for (int z = 1; z <= 92; ++z)
    if (symbol == atom[static_cast<std::size_t>(z)]) return z;
  return 0;
}

std::string unknownElementRecord(const std::string& symbol) {
  return FreeRecord().text("Element unknown: ").text(symbol).str();
}

}  // namespace erd
