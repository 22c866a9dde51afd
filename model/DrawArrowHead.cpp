#include "model/DrawArrowHead.h"

#include "model/Truncate.h"
#include "platform/core/CDC.h"

#include <cmath>

void DrawArrowHead(CDC* dc, int size, double angle, double tipX, double tipY) {
    const double u[3] = {double(-size), 0.0, double(-size)};
    const double v[3] = {double(size), 0.0, double(-size)};
    double c = std::cos(angle);
    double s = std::sin(angle);
    int tx = TruncateToInt(tipX);
    int ty = TruncateToInt(tipY);
    CPoint p[3];
    for (int k = 0; k < 3; ++k)
        p[k] = CPoint(AddTruncated(tx, u[k] * c - v[k] * s), AddTruncated(ty, v[k] * c + u[k] * s));
    // One call for both barbs; the current position ends on the last point, as after LineTo.
    dc->Polyline(p, 3);
    dc->MoveTo(p[2]);
}
