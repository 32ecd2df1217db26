#ifndef LVSPOT_H
#define LVSPOT_H

// A marked rectangle of a graph in data units (x1 <= x2, y1 <= y2); spots limit
// which points fits and arithmetic work on. The graph owns its spots.
struct LvSpot {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

#endif
