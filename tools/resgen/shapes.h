// Shape builders over paths: rectangles, rounded rectangles, ellipses, arcs, thick strokes.
// Coordinates are pixel edges: the pixel (i, j) covers [i, i+1) x [j, j+1).
#pragma once
#include "tools/resgen/painter.h"

namespace art {

Contour Rect(double x0, double y0, double x1, double y1);
Contour RoundRect(double x0, double y0, double x1, double y1, double r);
Contour Ellipse(double cx, double cy, double rx, double ry);
Contour Polygon(std::initializer_list<Pt> pts);
Contour Reversed(Contour c);
Contour Translated(Contour c, double dx, double dy);
// A band between an outer and an inner contour (the inner one is reversed to cut the hole).
Path Ring(const Contour& outer, const Contour& inner);
// A straight stroke of the given width with round ends.
Contour Capsule(Pt a, Pt b, double width);
// A stroke of straight pieces with round ends and joins.
Path Polyline(const std::vector<Pt>& pts, double width);
// Points along an elliptical arc; angles in degrees, 0 pointing right, 90 pointing down.
std::vector<Pt> ArcPoints(double cx, double cy, double rx, double ry, double a0, double a1);

// Shortcuts for the common solid fills.
void FillRect(Painter& p, double x0, double y0, double x1, double y1, Rgb c);
void FillContour(Painter& p, Contour c, Rgb c2);

} // namespace art
