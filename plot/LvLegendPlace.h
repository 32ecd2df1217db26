#ifndef LVLEGENDPLACE_H
#define LVLEGENDPLACE_H

#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <vector>

// Where an inside legend hides the least of the data: of the candidate
// boxes, the index of the one that covers the least, the first of them on a
// tie; 0 without candidates. A box covers each of the points (the data
// sets' points in pixels) inside it, edges included, and the length in
// pixels of the lines (the data sets' polylines between their points, the
// graph's vertical markers) that run through it: a steep edge drawn between
// two distant points is data too.
int leastCoveredBox(const std::vector<QRect>& candidates, const std::vector<QPoint>& points,
                    const std::vector<QPolygon>& lines = {});

#endif
