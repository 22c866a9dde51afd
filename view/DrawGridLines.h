// DrawGridLines: the grid lines that the view draws over the scene, on every multiple of 100
// world units across the part of the client rectangle (in world units, top holding the larger y)
// that lies on the plane's square (0..planeSide): light grey, and black on every multiple of 1000.
// The client's edges need not fall on a line (with the plane fitted to the window they lie
// outside the world); a margin beside the plane gets no lines. Header-only so that the drawing
// benchmarks can use it without the window layer. Interface thread (it draws into a device
// context).
#pragma once

#include "platform/core/CDC.h"
#include "platform/core/CGdiObjects.h"
#include "platform/core/CRect.h"

#include <algorithm>

// The smallest multiple of 100 at or above v, and the largest at or below it.
inline int GridLineAtOrAbove(int v) {
    return v >= 0 ? (v + 99) / 100 * 100 : -(-v / 100 * 100);
}
inline int GridLineAtOrBelow(int v) {
    return v >= 0 ? v / 100 * 100 : -((-v + 99) / 100 * 100);
}

inline void DrawGridLines(CDC* dc, const CRect& client, int planeSide) {
    const CPen grey(PS_SOLID, 0, RGB(192, 192, 192));
    const CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    // The part of the client area that lies on the plane.
    const int left = std::max(client.left, 0);
    const int right = std::min(client.right, planeSide + 1); // the plane's right edge included
    const int top = std::min(client.top, planeSide);
    const int bottom = std::max(client.bottom, -1); // the plane's bottom edge included
    if (left >= right || top <= bottom)
        return;
    for (int x = GridLineAtOrAbove(left); x < right; x += 100) {
        dc->SelectObject(x % 1000 == 0 ? black : grey);
        dc->MoveTo(x, top);
        dc->LineTo(x, std::max(bottom, 0));
    }
    for (int y = GridLineAtOrBelow(top); y > bottom; y -= 100) {
        dc->SelectObject(y % 1000 == 0 ? black : grey);
        dc->MoveTo(left, y);
        dc->LineTo(std::min(right, planeSide), y);
    }
}
