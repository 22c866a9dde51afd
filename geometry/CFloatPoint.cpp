#include "geometry/CFloatPoint.h"

#include <cmath>
#include <numbers>

CFloatPoint CFloatPoint::Scale(double f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
}

double CFloatPoint::Length() const {
    return std::sqrt(x * x + y * y);
}

CFloatPoint CFloatPoint::ScaleUnit(double len) {
    double current = Length();
    if (current == 0.0 || !std::isfinite(current)) {
        // No direction to keep: the vector stays (or becomes) zero.
        x = y = z = 0.0;
        return *this;
    }
    double f = len / current;
    // A zero component stays zero even when the requested length is infinite.
    x = x == 0.0 ? 0.0 : x * f;
    y = y == 0.0 ? 0.0 : y * f;
    z = 0.0;
    return *this;
}

void CFloatPoint::UnitVector() {
    ScaleUnit(1.0);
}

double CFloatPoint::CalcRadians() const {
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    if (a < 0.0)
        a += 2.0 * std::numbers::pi;
    // atan2 of a tiny negative y can round up to exactly 2*pi; keep the range half-open.
    if (a >= 2.0 * std::numbers::pi)
        a = 0.0;
    return a;
}
