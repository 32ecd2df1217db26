#ifndef LVLEGENDENTRIES_H
#define LVLEGENDENTRIES_H

#include <QtGlobal>

#include <vector>

// The entries of a graph's legend. Every data set has an entry of its own,
// except one that is drawn with another (a fit or a model over the data it
// belongs to): it names that data set by its serial and shares its entry,
// which then shows both lines side by side under the other's name. It
// shares only with a data set of the same graph that has an entry of its
// own; otherwise (the other deleted, or itself sharing) it keeps its own.
struct LvLegendMember {
  quint64 serial = 0;
  quint64 sharesWith = 0;  // serial of the data set whose entry it shares; 0 for none
};

// The entries in legend order (that of their first data set), each the
// indices of its data sets in the graph's order, the one that names the
// entry first.
std::vector<std::vector<int>> legendEntries(const std::vector<LvLegendMember>& members);

#endif
