#include "model/PotentialColor.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The shade a of a potential of magnitude x volts: 255 * 1.1^(3 - 3x), capped at 255 and
// truncated toward zero.
int ComputeShade(double x) {
    double level = 255.0 * std::pow(1.1, 3.0 - 3.0 * x);
    return level > 255.0 ? 255 : static_cast<int>(level);
}

// The shade falls from 255 at 1 V to 0 a little above 20 V and stays there. Between 1 V and
// kTableEnd it is looked up in buckets of 1/kBucketsPerVolt V: a bucket holds its shade when the
// shade is the same a little beyond both of its ends, so no step of the shade falls inside it,
// and -1 when a step does; only values in such a bucket are computed with pow. The margin is far
// wider than pow's rounding error, so every lookup gives the shade that pow gives.
constexpr double kTableEnd = 25.0;
constexpr int kBucketsPerVolt = 512;
constexpr int kBuckets = int((kTableEnd - 1.0) * kBucketsPerVolt);
constexpr double kMargin = 1e-9;

std::vector<std::int16_t> BuildShadeTable() {
    std::vector<std::int16_t> table(kBuckets);
    for (int b = 0; b < kBuckets; ++b) {
        const double lo = 1.0 + double(b) / kBucketsPerVolt;
        const double hi = 1.0 + double(b + 1) / kBucketsPerVolt;
        const int high = ComputeShade(lo - kMargin);
        const int low = ComputeShade(hi + kMargin);
        table[b] = std::int16_t(high == low ? high : -1);
    }
    return table;
}

int Shade(double x) {
    // At or below 1 V the exponent is not negative and the level is at least 255; from
    // kTableEnd on the level is below 1.
    if (x <= 1.0)
        return 255;
    if (!(x < kTableEnd))
        return 0;
    static const std::vector<std::int16_t> table = BuildShadeTable();
    int b = static_cast<int>((x - 1.0) * kBucketsPerVolt);
    if (b >= kBuckets)
        b = kBuckets - 1;
    const int a = table[b];
    return a >= 0 ? a : ComputeShade(x);
}

} // namespace

COLORREF PotentialColor(ColorScale scale, double potential) {
    if (scale == ColorScale::Normal)
        return PotentialColor(potential);
    if (!(potential > 0.0) && !(potential < 0.0))
        return RGB(255, 255, 255);
    // 255 at 1 V and below, 0 at 1000 V and above, linear in log10 |V| between.
    const double decades = std::log10(std::fabs(potential));
    const double level = 255.0 * (1.0 - decades / 3.0);
    const int a = level >= 255.0 ? 255 : level <= 0.0 ? 0 : static_cast<int>(level);
    return potential > 0.0 ? RGB(255, a, a) : RGB(a, a, 255);
}

COLORREF PotentialColor(double potential) {
    // Only a value strictly above or below zero is coloured, so NaN falls through to white.
    if (!(potential > 0.0) && !(potential < 0.0))
        return RGB(255, 255, 255);
    const int a = Shade(std::fabs(potential));
    return potential > 0.0 ? RGB(255, a, a) : RGB(a, a, 255);
}
