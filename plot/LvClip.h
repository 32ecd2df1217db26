#ifndef LVCLIP_H
#define LVCLIP_H

// Lines cut to a rectangle in pixel coordinates, without a painter: what a
// curve draws inside the plot frame whatever the paint device does with a
// clip (an SVG file must hold no line outside the frame), and how much of a
// curve a box covers.

#include <QPoint>
#include <QPointF>
#include <QPolygonF>
#include <QRect>

#include <vector>

// The part of the segment a-b inside r (edges included: left .. right,
// top .. bottom of the QRect), written back into a and b; false when no part
// of it is inside.
bool lvClipSegment(QPointF* a, QPointF* b, const QRect& r);

// The parts of the polyline points[0 .. n-1] inside r, each a polyline of at
// least two points, in the order they are drawn.
std::vector<QPolygonF> lvClipPolyline(const QPoint* points, int n, const QRect& r);

// The length in pixels of the polyline's parts inside r.
double lvLengthInside(const QPoint* points, int n, const QRect& r);

#endif
