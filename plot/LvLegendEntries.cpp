#include "LvLegendEntries.h"

#include <cstddef>

namespace {

// Index of the other data set with the given serial, -1 when there is none.
int indexOfSerial(const std::vector<LvLegendMember>& members, quint64 serial, std::size_t self) {
  if (serial == 0) return -1;
  for (std::size_t j = 0; j < members.size(); ++j)
    if (j != self && members[j].serial == serial) return static_cast<int>(j);
  return -1;
}

}  // namespace

std::vector<std::vector<int>> legendEntries(const std::vector<LvLegendMember>& members) {
  const std::size_t n = members.size();
  // The entry a data set is drawn in: its own unless it shares one with a
  // data set that has its own.
  std::vector<int> host(n);
  for (std::size_t i = 0; i < n; ++i)
    host[i] = indexOfSerial(members, members[i].sharesWith, i) < 0 ? static_cast<int>(i) : -1;
  for (std::size_t i = 0; i < n; ++i) {
    if (host[i] >= 0) continue;
    const int j = indexOfSerial(members, members[i].sharesWith, i);
    host[i] = host[static_cast<std::size_t>(j)] == j ? j : static_cast<int>(i);
  }
  std::vector<std::vector<int>> entries;
  std::vector<int> entryOf(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t h = static_cast<std::size_t>(host[i]);
    if (entryOf[h] < 0) {
      entryOf[h] = static_cast<int>(entries.size());
      entries.push_back({host[i]});
    }
    if (h != i) entries[static_cast<std::size_t>(entryOf[h])].push_back(static_cast<int>(i));
  }
  return entries;
}
