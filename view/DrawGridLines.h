// DrawGridLines: the grid lines that the view draws over the scene, one every 100 world units
// across the client rectangle (in world units, top holding the larger y): light grey, and black
// on every multiple of 1000. Header-only so that the drawing benchmarks can use it without the
// window layer. Interface thread (it draws into a device context).
#pragma once

#include "platform/core/CDC.h"
#include "platform/core/CGdiObjects.h"
#include "platform/core/CRect.h"

inline void DrawGridLines(CDC* dc, const CRect& client) {
    const CPen grey(PS_SOLID, 0, RGB(192, 192, 192));
    const CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    for (int x = client.left; x < client.right; x += 100) {
        dc->SelectObject(x % 1000 == 0 ? black : grey);
        dc->MoveTo(x, client.top);
        dc->LineTo(x, client.bottom);
    }
    for (int y = client.top; y > client.bottom; y -= 100) {
        dc->SelectObject(y % 1000 == 0 ? black : grey);
        dc->MoveTo(client.left, y);
        dc->LineTo(client.right, y);
    }
}
