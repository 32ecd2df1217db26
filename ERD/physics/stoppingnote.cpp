// The words naming the stopping a run uses.
#include "stoppingnote.h"

namespace erd {

// Always gives two lines, electronic before nuclear. The path alone decides whether a table is
// named, so source is ignored when the path is empty.
std::vector<std::string> stoppingNote(const std::string& tablePath, const std::string& source,
                                      bool nuclear) {
  std::vector<std::string> d;
  if (!tablePath.empty())
    d.push_back("electronic stopping: table " + tablePath + ", source=" + source);
  else
    d.push_back("electronic stopping: SRIM-95 coefficients");
  d.push_back(nuclear ? "nuclear stopping: on (universal potential)" : "nuclear stopping: off");
  return d;
}

}  // namespace erd
