/*
 * Pins down the arithmetic, scaling and angle results of CFloatPoint, including the zero vector,
 * an infinite length and angles next to a full turn.
 */
#include "geometry/CFloatPoint.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(CFloatPointTest, ArithmeticLeavesOperandsAndCompareIsExact) {
    CFloatPoint a(1, 2), b(3, 5);
    CFloatPoint s = a + b, d = b - a;
    EXPECT_TRUE(s == CFloatPoint(4, 7));
    EXPECT_TRUE(d == CFloatPoint(2, 3));
    EXPECT_TRUE(a == CFloatPoint(1, 2));
    a += b;
    a -= CFloatPoint(0, 1);
    EXPECT_TRUE(a == CFloatPoint(4, 6));
    // A difference of a millionth must count, so a comparison with a tolerance would fail here.
    EXPECT_TRUE(a != CFloatPoint(4, 6.000001));
}

TEST(CFloatPointTest, ScaleUnitKeepsDirection) {
    CFloatPoint v(3, 4);
    v.ScaleUnit(10);
    EXPECT_DOUBLE_EQ(v.x, 6);
    EXPECT_DOUBLE_EQ(v.y, 8);
    // From (6, 8) this gives (0.6, 0.8), hence x = -1.2 after scaling by -2.
    v.UnitVector();
    EXPECT_DOUBLE_EQ(v.Length(), 1.0);
    v.Scale(-2);
    EXPECT_DOUBLE_EQ(v.x, -1.2);
}

TEST(CFloatPointTest, ZeroVectorGivesNoNaN) {
    CFloatPoint z;
    z.UnitVector();
    EXPECT_TRUE(z == CFloatPoint());
    z.ScaleUnit(60.0);
    EXPECT_TRUE(z == CFloatPoint());
    EXPECT_EQ(z.CalcRadians(), 0.0);
    CFloatPoint axis(0, 2);
    // Multiplying the zero x by an infinite factor would give NaN, so it has to stay zero.
    axis.ScaleUnit(std::numeric_limits<double>::infinity());
    EXPECT_EQ(axis.x, 0.0);
    EXPECT_FALSE(std::isnan(axis.y));
}

TEST(CFloatPointTest, CalcRadiansCoversTheFullTurn) {
    const double pi = 3.14159265358979323846;
    // In the last case, adding 2 * pi to the tiny negative angle rounds to 2 * pi itself, which
    // the range excludes; 0 is expected.
    struct Case {
        double x, y, angle;
    } cases[] = {{1, 0, 0},         {1, 1, pi / 4},     {0, 1, pi / 2}, {-1, 0, pi},
                 {0, -1, 1.5 * pi}, {1, -1, 1.75 * pi}, {1, -1e-300, 0}};
    for (const Case& c : cases) {
        double a = CFloatPoint(c.x, c.y).CalcRadians();
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * pi);
        EXPECT_NEAR(a, c.angle, 1e-12) << c.x << "," << c.y;
    }
}

} // namespace
