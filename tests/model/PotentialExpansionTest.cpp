// The sums behind the tracer's estimate: both variants (the processor's widest and the portable
// one) against sums taken in long double, the charges left out, and the expansion's remainder
// bound against the exact potential around the point.
#include "model/PotentialExpansion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Charges {
    std::vector<double> x, y, strength, absolute;
    std::vector<std::int64_t> flags;

    void Add(double px, double py, double k) {
        x.push_back(px);
        y.push_back(py);
        strength.push_back(k);
        absolute.push_back(std::fabs(k));
    }
    // Padded as the tracer pads them: far charges of no strength up to a multiple of four.
    PotentialExpansionInput Input(double px, double py, double nearSquared) {
        const std::size_t real = x.size();
        while (x.size() % 4 != 0)
            Add(1e10, 1e10, 0.0);
        flags.assign(x.size(), -7);
        PotentialExpansionInput in{x.data(), y.data(), strength.data(), absolute.data(), x.size(),
                                   px,       py,       nearSquared,     flags.data()};
        x.resize(real); // the padding stays in the storage the input points at
        y.resize(real);
        strength.resize(real);
        absolute.resize(real);
        return in;
    }
};

// The sums in long double over the charges that are not left out, and the magnitudes each
// order's sums may be wrong by a few roundings of.
struct Reference {
    long double s[15] = {};
    long double scale[15] = {};
};

Reference ReferenceSums(const PotentialExpansionInput& in, const std::vector<bool>& left) {
    Reference r;
    for (std::size_t c = 0; c < in.count; ++c) {
        if (left[c])
            continue;
        const long double rx = (long double)in.pointX - in.x[c];
        const long double ry = (long double)in.pointY - in.y[c];
        const long double a = 1.0L / std::sqrt(rx * rx + ry * ry);
        const long double ux = rx * a, uy = ry * a, k = in.strength[c];
        const long double ak = std::fabs(k);
        const long double p[5] = {a, a * a, a * a * a, a * a * a * a, a * a * a * a * a};
        const long double terms[15] = {k * p[0],
                                       k * p[1] * ux,
                                       k * p[1] * uy,
                                       k * p[2],
                                       k * p[2] * ux * ux,
                                       k * p[2] * ux * uy,
                                       k * p[2] * uy * uy,
                                       k * p[3] * ux,
                                       k * p[3] * uy,
                                       k * p[3] * ux * ux * ux,
                                       k * p[3] * ux * ux * uy,
                                       k * p[3] * ux * uy * uy,
                                       k * p[3] * uy * uy * uy,
                                       ak * p[0],
                                       ak * p[4]};
        const int order[15] = {0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 0, 4};
        for (int i = 0; i < 15; ++i) {
            r.s[i] += terms[i];
            r.scale[i] += ak * p[order[i]];
        }
    }
    return r;
}

const double* Fields(const PotentialExpansionSums& s) {
    return &s.s0;
}

using SumFunction = int (*)(const PotentialExpansionInput&, PotentialExpansionSums&);

TEST(PotentialExpansionTest, BothVariantsMatchLongDoubleSumsAndLeaveOutNearAndFarCharges) {
    static_assert(sizeof(PotentialExpansionSums) == 15 * sizeof(double));
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const SumFunction sum : {&SumPotentialExpansion, &SumPotentialExpansionPortable}) {
        for (int count : {1, 3, 4, 9, 33}) {
            Charges charges;
            const double px = 5000.25, py = -1234.5;
            for (int k = 0; k < count; ++k) {
                // Distances from a tenth of a unit to a million, both signs.
                const double r = std::pow(10.0, -1.0 + 7.0 * unit(rng));
                const double angle = 6.283185307179586 * unit(rng);
                charges.Add(px + r * std::cos(angle), py + r * std::sin(angle),
                            (k % 2 ? -1.0 : 1.0) * 9000.0 * (0.1 + 5.0 * unit(rng)));
            }
            if (count == 9) {
                charges.Add(px, py, 9000.0);         // on the point
                charges.Add(1e16, 1e16, -9000.0);    // beyond the float range of R^2
                charges.Add(px + 80.0, py, 18000.0); // just outside the near distance below
            }
            const double nearSquared = 79.0 * 79.0;
            const PotentialExpansionInput in = charges.Input(px, py, nearSquared);
            std::vector<bool> left(in.count);
            int leftCount = 0;
            for (std::size_t c = 0; c < in.count; ++c) {
                const double dx = px - in.x[c], dy = py - in.y[c];
                const double r2 = dx * dx + dy * dy;
                left[c] = r2 < nearSquared || r2 > 1e30;
                leftCount += left[c] ? 1 : 0;
            }
            PotentialExpansionSums got;
            EXPECT_EQ(sum(in, got), leftCount) << count;
            for (std::size_t c = 0; c < in.count; ++c)
                EXPECT_EQ(charges.flags[c] != 0, bool(left[c])) << count << " charge " << c;
            const Reference want = ReferenceSums(in, left);
            for (int i = 0; i < 15; ++i)
                EXPECT_NEAR(Fields(got)[i], double(want.s[i]), 1e-12 * double(want.scale[i]))
                    << count << " charges, sum " << i;
        }
    }
}

// The third-order polynomial from the sums stays within the stated remainder, |K| a h^4 / (1 - h)
// summed over the charges, of the exact potential at every offset up to an eighth of the nearest
// distance, in every direction; and the bound is not loose by orders of magnitude.
TEST(PotentialExpansionTest, RemainderBoundHoldsAroundThePoint) {
    Charges charges;
    charges.Add(0.0, 0.0, 9000.0);
    charges.Add(700.0, 300.0, -27000.0);
    charges.Add(-2500.0, 4000.0, 4500.0);
    const double px = 160.0, py = -120.0; // 200 from the first charge
    const PotentialExpansionInput in = charges.Input(px, py, 0.0);
    PotentialExpansionSums s;
    ASSERT_EQ(SumPotentialExpansion(in, s), 0);
    double loosest = 0.0;
    for (double reach : {1.0, 5.0, 20.0, 25.0}) { // the nearest charge is 200 away
        for (int step = 0; step < 16; ++step) {
            const double angle = 6.283185307179586 * step / 16.0;
            const double ex = reach * std::cos(angle), ey = reach * std::sin(angle);
            const double dd = ex * ex + ey * ey;
            const double w1 = -(s.s1x * ex + s.s1y * ey);
            const double w2 = 1.5 * (s.s2xx * ex * ex + 2.0 * s.s2xy * ex * ey + s.s2yy * ey * ey) -
                              0.5 * dd * s.s2;
            const double w3 = -2.5 * (s.s3xxx * ex * ex * ex + 3.0 * s.s3xxy * ex * ex * ey +
                                      3.0 * s.s3xyy * ex * ey * ey + s.s3yyy * ey * ey * ey) +
                              1.5 * dd * (s.s3x * ex + s.s3y * ey);
            const double estimate = s.s0 + w1 + w2 + w3;
            long double exact = 0.0L;
            for (std::size_t c = 0; c < 3; ++c) {
                const long double dx = (long double)px + ex - in.x[c];
                const long double dy = (long double)py + ey - in.y[c];
                exact += in.strength[c] / std::sqrt(dx * dx + dy * dy);
            }
            const double bound = s.remainder * dd * dd * 8.0 / 7.0;
            const double error = std::fabs(estimate - double(exact));
            EXPECT_LE(error, bound + 1e-12 * s.magnitude) << reach << " at " << step;
            loosest = std::max(loosest, error / bound);
        }
    }
    EXPECT_GT(loosest, 0.01) << "the bound is far looser than the remainder it bounds";
}

} // namespace
