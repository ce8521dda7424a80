#pragma once
// Whether something placed in the world can put a pixel into the window. GL fills a pixel only
// when a shape covers its centre, so a shape reaching less than half a pixel into the window (a
// neighbour parked against its edge) draws nothing.
#include "math/CCGeometry.h"
#include "math/Mat4.h"

NS_CC_BEGIN

// The window in world points, shrunk by half a pixel on every side: the pixel centres.
Rect windowPixelCentres();

// Whether the box around four corners, placed by `transform` (node to world), reaches into `area`.
bool cornersReach(const Mat4& transform, const Vec3 (&corners)[4], const Rect& area);

NS_CC_END
