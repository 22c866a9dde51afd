// Clipping of segments to the plane's square, so that what is drawn in world units (equipotential
// lines, the trajectory, the measuring grid) stays on the plane and never reaches a margin that
// a window wider or taller than the plane shows beside it. Header-only; any thread.
#pragma once

#include "platform/core/CPoint.h"

#include <algorithm>
#include <cmath>

// True when p lies on the square 0..side on both axes, edges included.
inline bool OnPlaneSquare(const CPoint& p, int side) {
    return p.x >= 0 && p.x <= side && p.y >= 0 && p.y <= side;
}

// Cuts the segment a-b to the part that lies on the square 0..side (Liang and Barsky's method).
// An end on the square is kept exactly; an end moved to the square's edge is rounded to the
// nearest unit on it. False, with a and b unchanged, when no part of the segment is on the square.
inline bool ClipSegmentToSquare(CPoint& a, CPoint& b, int side) {
    if (OnPlaneSquare(a, side) && OnPlaneSquare(b, side))
        return true;
    const double x0 = a.x, y0 = a.y;
    const double dx = double(b.x) - x0, dy = double(b.y) - y0;
    double enter = 0.0, leave = 1.0;
    // Each edge as p t <= q: the part of the segment on the inner side of that edge.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, side - x0, y0, side - y0};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false; // parallel to this edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    auto at = [&](double t) {
        const long long x = std::llround(x0 + t * dx), y = std::llround(y0 + t * dy);
        return CPoint(int(std::clamp<long long>(x, 0, side)),
                      int(std::clamp<long long>(y, 0, side)));
    };
    const CPoint from = enter > 0.0 ? at(enter) : a;
    const CPoint to = leave < 1.0 ? at(leave) : b;
    a = from;
    b = to;
    return true;
}
