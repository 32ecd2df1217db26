// The words that say which stopping a run uses, one line each: the
// electronic stopping (the SRIM-95 coefficients, or a table with its
// source= header) and the nuclear stopping (on or off). The engine writes
// them into its log and results tables; the application quotes the same
// lines in the provenance of its exports.
#pragma once

#include <string>
#include <vector>

namespace erd {

// tablePath "" = the coefficients' electronic stopping; source the table's
// source= header as read.
//   electronic stopping: SRIM-95 coefficients
//   electronic stopping: table <tablePath>, source=<source>
//   nuclear stopping: off
//   nuclear stopping: on (universal potential)
std::vector<std::string> stoppingNote(const std::string& tablePath, const std::string& source,
                                      bool nuclear);

}  // namespace erd
