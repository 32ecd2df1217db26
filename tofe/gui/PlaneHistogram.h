// The histogram the window shows: events of non-negative channels in cells
// of whole channels (so that no cell holds one channel more than its
// neighbour, which would stripe the picture), as fine as the channels allow
// within the given numbers of cells.
#pragma once

#include <vector>

#include "histogram2d.h"

namespace tofe {

Histogram2D planeHistogram(const std::vector<Event>& events, int maxCellsX, int maxCellsY);

}  // namespace tofe
