// PlaneMapping: the view's world-to-device mapping. Isotropic, y up, the world's top-left corner
// (0, 10000) as the window origin. At the fixed scale the side of the world spans 1400 pixels from
// the client's top-left corner; with the plane fitted to the window it spans the client's smaller
// side, centred on the other axis, so that the whole plane is always in view. Header-only so that
// the drawing benchmarks can use it without the window layer. Any thread (it only sets a
// context's mapping).
#pragma once

#include "platform/core/CDC.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <algorithm>

// Device pixels that the side of the world spans at the fixed scale.
inline constexpr int kFixedPlanePixels = 1400;

// Where the world square lies in the client area: its top-left corner and its side, in pixels.
struct PlaneViewport {
    CPoint origin;
    int side = kFixedPlanePixels;
};

inline PlaneViewport PlaneViewportFor(int clientWidth, int clientHeight, bool fitted) {
    if (!fitted)
        return {CPoint(0, 0), kFixedPlanePixels};
    // A client area with no pixels (a minimized window) still gets a valid mapping.
    const int side = std::max(1, std::min(clientWidth, clientHeight));
    return {CPoint(std::max(0, clientWidth - side) / 2, std::max(0, clientHeight - side) / 2),
            side};
}

// World coordinates of an area are kept within this range before they are mapped to pixels, so
// that a force of a charge almost on top of another cannot overflow the conversion.
inline constexpr int kWorldClamp = 1000000;

inline CRect ClampWorld(CRect r) {
    r.left = std::clamp(r.left, -kWorldClamp, kWorldClamp);
    r.right = std::clamp(r.right, -kWorldClamp, kWorldClamp);
    r.top = std::clamp(r.top, -kWorldClamp, kWorldClamp);
    r.bottom = std::clamp(r.bottom, -kWorldClamp, kWorldClamp);
    return r;
}

// Puts the mapping on a context: world (0, worldSide)-(worldSide, 0) onto the viewport square.
inline void SetPlaneMapping(CDC* dc, int worldSide, int clientWidth, int clientHeight,
                            bool fitted) {
    const PlaneViewport viewport = PlaneViewportFor(clientWidth, clientHeight, fitted);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(0, worldSide);
    dc->SetWindowExt(worldSide, -worldSide);
    dc->SetViewportOrg(viewport.origin.x, viewport.origin.y);
    dc->SetViewportExt(viewport.side, viewport.side);
}
