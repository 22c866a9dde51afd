// The simulation's world on the screen, typed once for the tests: the reference that they check
// the view's own mapping (view/PlaneMapping.h) against and compute the pixels they click or read
// with. The world square is kTestWorldSide units each way, y up. At the view's fixed scale its
// side spans kTestPlanePixels pixels from the client's top-left corner: world (0, 10000) is pixel
// (0, 0) and one pixel is 50/7 units. With the plane fitted to the window it spans `side` pixels
// from `origin` instead.
#pragma once

#include "platform/core/CDC.h"
#include "platform/core/CPoint.h"

#include <cmath>

inline constexpr int kTestWorldSide = 10000;
inline constexpr int kTestPlanePixels = 1400;

// Puts the world mapping at the fixed scale on a context, its world origin at viewport pixel
// `origin`.
inline void SetTestWorldMapping(CDC& dc, CPoint origin = CPoint(0, 0)) {
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowOrg(0, kTestWorldSide);
    dc.SetWindowExt(kTestWorldSide, -kTestWorldSide);
    dc.SetViewportOrg(origin.x, origin.y);
    dc.SetViewportExt(kTestPlanePixels, kTestPlanePixels);
}

// The pixel of world point (x, y), rounded to the nearest (points on multiples of 50 are whole
// pixels at the fixed scale).
inline CPoint WorldPixel(double x, double y, CPoint origin = CPoint(0, 0),
                         int side = kTestPlanePixels) {
    const double scale = side / double(kTestWorldSide);
    return CPoint(origin.x + static_cast<int>(std::lround(x * scale)),
                  origin.y + static_cast<int>(std::lround((kTestWorldSide - y) * scale)));
}

// World x of a pixel column and world y of a pixel row at the fixed scale, in whole units.
constexpr int PixelWorldX(int px) {
    return px * kTestWorldSide / kTestPlanePixels;
}
constexpr int PixelWorldY(int py) {
    return kTestWorldSide - py * kTestWorldSide / kTestPlanePixels;
}

// The same, rounded to the nearest unit, as the view's mapping takes a pixel back to the world.
inline int NearestWorldX(int px) {
    return static_cast<int>(std::lround(px * double(kTestWorldSide) / kTestPlanePixels));
}
inline int NearestWorldY(int py) {
    return kTestWorldSide - NearestWorldX(py);
}
