// Writing the input deck: the records of a run input as the engine reads
// them (deck.h), one line each, items separated by single blanks, lines
// ended by a line feed. The one writer of decks; the setup files convert the
// experiment model into a RunInput and take this text. No Qt here.
//
//   records 1-3  working directory, log file name, sample description (a line
//                break inside becomes a blank)
//   record 4     proj mp iz1 tetain ein efin pasn alpha_slope iunit
//   record 5     recmon mcmon izmon retam romegam abselem dxabsm slopem zerom
//                arhom extp binf bsup specm
//   record 6     nele
//   record 7     per element: recdet amass izdet reta2 ratio abselem dxabs
//                slope zero arho type ider
//   record 8     nit tarpro tofele nstrata, three blanks before each number
//                after the name (modes 0 to 9; mode data are not written)
// Reals like printf's %g (deckReal), texts as deckTextItem; symbols, types
// and file names are written as they stand in the input (the callers
// upper-case them).
#pragma once

#include <string>

#include "runinput.h"

namespace erd {

// A real like printf's %g: six significant digits, the shorter of fixed and
// exponent form, trailing zeros dropped (12 -> "12", 0.125 -> "0.125"); a
// value that is not finite is written as "0" (the engine cannot read "inf").
std::string deckReal(double v);

// A text item: plain when it is not empty and holds no blank, tab, comma,
// slash, quote or line break; otherwise quoted, a quote inside doubled and
// line breaks as blanks ("" -> "''", "A B" -> "'A B'"). The engine reads both
// forms back as the same text. Works on UTF-8 bytes.
std::string deckTextItem(const std::string& text);

// Records 1 to 8 of the input (elements 1 to in.nele, at most 30).
std::string deckText(const RunInput& in);

}  // namespace erd
