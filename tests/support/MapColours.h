// The potential map's colours as the tests know them, written from the colour rules' definitions
// rather than taken from the program: white up to 1 V either way; beyond, red for a positive
// potential and blue for a negative one, whose other two channels are the shade a. The normal
// rule: a = 255 * 1.1^(3 - 3 |V|), truncated, at most 255 (full colour a little above 20 V). The
// logarithmic rule: a = 255 (1 - log10 |V| / 3), truncated, between 0 and 255 (full colour from
// 1000 V).
#pragma once

#include "model/PotentialColor.h"
#include "platform/core/Types.h"

#include <algorithm>
#include <cmath>

inline COLORREF ExpectedMapColour(ColorScale scale, double volts) {
    const double x = std::fabs(volts);
    if (!(x > 1.0))
        return RGB(255, 255, 255);
    const double level = scale == ColorScale::Normal ? 255.0 * std::pow(1.1, 3.0 - 3.0 * x)
                                                     : 255.0 * (1.0 - std::log10(x) / 3.0);
    const int a = static_cast<int>(std::clamp(level, 0.0, 255.0));
    return volts > 0 ? RGB(255, a, a) : RGB(a, a, 255);
}

// How deep a map colour is: 255 - a for red, -(255 - a) for blue, 0 for white; false for a colour
// that is not the map's (a line, an arrow, a charge).
inline bool MapColourDepth(COLORREF c, int* depth) {
    if (GetRValue(c) == 255 && GetGValue(c) == GetBValue(c)) {
        *depth = 255 - GetGValue(c);
        return true;
    }
    if (GetBValue(c) == 255 && GetRValue(c) == GetGValue(c)) {
        *depth = -(255 - GetRValue(c));
        return true;
    }
    return false;
}
