// Conversions from double to int that truncate toward zero, as every world coordinate and vector
// end in the model does. Values beyond the int range (a force of a charge almost on top of
// another, for example) saturate at the range's ends instead of overflowing, and NaN gives 0.
#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

inline int TruncateToInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// base + (offset truncated toward zero), saturating at the int range.
inline int AddTruncated(int base, double offset) {
    std::int64_t sum = static_cast<std::int64_t>(base) + TruncateToInt(offset);
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}
