// Reading the results tables back, row by row.
#include "resultsrows.h"

#include <charconv>
#include <cmath>
#include <fstream>

#include "filecase.h"
#include "textio.h"

namespace erd {

// The result starts out as Missing, so every early return before the read loop reports that
// without setting it. Any other outcome is set explicitly.
ResultsTableRows readResultsTableRows(const std::string& path) {
  ResultsTableRows r;
  const std::string found = resolveFileCase(path);
  std::ifstream in;
  if (!isOtherThanRegularFile(found)) in.open(found, std::ios::in | std::ios::binary);
  if (!in.is_open()) return r;
  std::string line;
  for (FreeReader::Status st; (st = readBoundedLine(in, line)) != FreeReader::Status::Eof;) {
    if (st == FreeReader::Status::TooLong) {
      r.status = ResultsTableRows::Status::TooLong;
      return r;
    }
    // readBoundedLine leaves the CR in place. It has to go before the empty test, or a line
    // holding just a CR would count as header or row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (r.haveHeader) {
      r.lines.push_back(line);
      ++r.rows;
    } else {
      r.header = line;
      r.haveHeader = true;
    }
  }
  r.status = ResultsTableRows::Status::Read;
  return r;
}

namespace {

// A cell as a finite number (blanks around it allowed, in the C notation
// whatever the locale); NaN otherwise.
double cellValue(const std::string& s, std::size_t a, std::size_t b) {
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  // from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
  if (a < b && s[a] == '+') ++a;
  double v = NAN;
  const auto res = std::from_chars(s.data() + a, s.data() + b, v);
  // The whole cell must be used up, so "12x" gives NaN. from_chars also reads "inf" and "nan",
  // hence the finite test.
  if (a == b || res.ec != std::errc() || res.ptr != s.data() + b || !std::isfinite(v)) return NAN;
  return v;
}

}  // namespace

ResultsRowCells resultsRowCells(const std::string& line) {
  double cell[6] = {NAN, NAN, NAN, NAN, NAN, NAN};
  std::size_t start = 0;
  // "5,,7" gives 5, NaN, 7; start is then 5, past the size of 4, and the remaining cells keep
  // their NaN. Cells after the sixth are ignored.
  for (int i = 0; i < 6 && start <= line.size(); ++i) {
    std::size_t end = line.find(',', start);
    if (end == std::string::npos) end = line.size();
    cell[i] = cellValue(line, start, end);
    start = end + 1;
  }
  return {cell[0], cell[1], cell[2], cell[3], cell[4], cell[5]};
}

std::string resultsDepthUnit(const std::string& header) {
  // Cutting at the first comma keeps brackets in later cells from being taken for the depth unit.
  const std::string first = header.substr(0, header.find(','));
  const std::size_t a = first.find('[');
  if (a == std::string::npos) return std::string();
  const std::size_t b = first.find(']', a + 1);
  return b == std::string::npos ? std::string() : first.substr(a + 1, b - a - 1);
}

}  // namespace erd
