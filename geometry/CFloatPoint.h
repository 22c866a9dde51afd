// CFloatPoint: a vector of three doubles used for world positions (world units), field vectors
// and forces. z is 0 at every use; lengths and angles are taken in the (x, y) plane.
//
// A zero vector has no direction. For it, UnitVector and ScaleUnit leave the vector (0, 0, 0)
// and CalcRadians gives 0, so no NaN ever comes out of this class. Plain value; any thread.
#pragma once

#include "platform/core/CPoint.h"

class CFloatPoint {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr CFloatPoint() = default;
    constexpr CFloatPoint(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}
    constexpr explicit CFloatPoint(const CPoint& p) : x(p.x), y(p.y), z(0.0) {}

    constexpr CFloatPoint operator+(const CFloatPoint& o) const {
        return {x + o.x, y + o.y, z + o.z};
    }
    constexpr CFloatPoint operator-(const CFloatPoint& o) const {
        return {x - o.x, y - o.y, z - o.z};
    }
    constexpr CFloatPoint& operator+=(const CFloatPoint& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr CFloatPoint& operator-=(const CFloatPoint& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Nonzero when every component is exactly equal (respectively when any differs).
    constexpr int operator==(const CFloatPoint& o) const {
        return x == o.x && y == o.y && z == o.z;
    }
    constexpr int operator!=(const CFloatPoint& o) const { return !(*this == o); }

    // Multiplies every component by f in place; returns the scaled copy.
    CFloatPoint Scale(double f);
    // Keeps the direction and makes the length len, in place; returns the result.
    CFloatPoint ScaleUnit(double len);
    // Keeps the direction and makes the length 1, in place.
    void UnitVector();
    // Angle of (x, y) counter-clockwise from +x, in [0, 2*pi).
    double CalcRadians() const;
    // Length in the (x, y) plane.
    double Length() const;
};
