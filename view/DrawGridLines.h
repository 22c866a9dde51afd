// DrawGridLines: the grid lines that the view draws over the scene, on every multiple of 100
// world units across the client rectangle (in world units, top holding the larger y): light grey,
// and black on every multiple of 1000. The client's edges need not fall on a line (with the plane
// fitted to the window they lie outside the world). Header-only so that the drawing benchmarks
// can use it without the window layer. Interface thread (it draws into a device context).
#pragma once

#include "platform/core/CDC.h"
#include "platform/core/CGdiObjects.h"
#include "platform/core/CRect.h"

// The smallest multiple of 100 at or above v, and the largest at or below it.
inline int GridLineAtOrAbove(int v) {
    return v >= 0 ? (v + 99) / 100 * 100 : -(-v / 100 * 100);
}
inline int GridLineAtOrBelow(int v) {
    return v >= 0 ? v / 100 * 100 : -((-v + 99) / 100 * 100);
}

inline void DrawGridLines(CDC* dc, const CRect& client) {
    const CPen grey(PS_SOLID, 0, RGB(192, 192, 192));
    const CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    for (int x = GridLineAtOrAbove(client.left); x < client.right; x += 100) {
        dc->SelectObject(x % 1000 == 0 ? black : grey);
        dc->MoveTo(x, client.top);
        dc->LineTo(x, client.bottom);
    }
    for (int y = GridLineAtOrBelow(client.top); y > client.bottom; y -= 100) {
        dc->SelectObject(y % 1000 == 0 ? black : grey);
        dc->MoveTo(client.left, y);
        dc->LineTo(client.right, y);
    }
}
