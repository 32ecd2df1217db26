#ifndef LVLEGENDPLACE_H
#define LVLEGENDPLACE_H

#include <QPoint>
#include <QRect>

#include <vector>

// Where an inside legend hides the least of the data: of the candidate
// boxes, the index of the one that holds the fewest of the points (the data
// sets' points in pixels), the first of them on a tie; 0 without candidates.
int leastCoveredBox(const std::vector<QRect>& candidates, const std::vector<QPoint>& points);

#endif
