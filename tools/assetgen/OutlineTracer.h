#pragma once
// The outer outline of a picture: the boundary of its largest solid shape
// (small gaps closed, holes filled), traced clockwise on screen from its
// topmost point and smoothed. The dots stage walks along it.
#include <vector>

#include "Image.h"
#include "JigsawCutter.h"

namespace assetgen {

struct Outline {
    std::vector<PointD> points;  // closed, picture pixels, y down, clockwise on screen
    std::vector<double> arc;     // arc length at each point (arc[0] = 0)
    double length = 0;

    PointD pointAt(double s) const;                             // wraps around
    std::vector<PointD> between(double from, double to) const;  // from < to, may pass the end
};

Outline traceOutline(const Image& picture);
// Arc positions of `count` evenly spaced marks, the first at the start.
std::vector<double> evenMarks(const Outline& outline, int count);

}  // namespace assetgen
