// The results tables "<profile file>.csv" read back, by the one rule the
// engine's run check and the application share: lines beginning with '#' (and
// empty ones) are comments, the first other line is the header, every later
// one a row; a line end may be CR LF. The rows run from depth channel 1 on,
// one per channel the conversion filled, so that their number is the deepest
// channel it filled and row i belongs to channel i + 1 whatever its cells.
// The cells are those resultsTableText writes: depth in the deck's unit, in
// at/cm2, in ug/cm2, concentration, counts, uncertainty.
#pragma once

#include <string>
#include <vector>

namespace erd {

struct ResultsTableRows {
  enum class Status {
    Read,
    Missing,  // no such file, or no regular file (nothing is opened)
    TooLong   // a line beyond kMaxLineLength characters
  };
  Status status = Status::Missing;
  int rows = 0;                    // rows after the header (those read when TooLong)
  bool haveHeader = false;         // a line other than a comment was met
  std::string header;              // the header line, CR removed
  std::vector<std::string> lines;  // the rows' lines, CR removed (rows of them)
};

// Reads the table at path (the case-blind lookup of filecase.h).
ResultsTableRows readResultsTableRows(const std::string& path);

// The cells of one row; NaN where a cell is empty, not a number or absent.
struct ResultsRowCells {
  double depth, atcm2, ugcm2, conc, counts, sigma;
};
ResultsRowCells resultsRowCells(const std::string& line);

// The deck's depth unit as the header names it: the text inside the brackets
// of its first cell, "depth [E16 at/cm2]" -> "E16 at/cm2"; empty without.
std::string resultsDepthUnit(const std::string& header);

}  // namespace erd
