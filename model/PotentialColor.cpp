#include "model/PotentialColor.h"

#include <cmath>

COLORREF PotentialColor(double potential) {
    // Only a value strictly above or below zero is coloured, so NaN falls through to white.
    if (!(potential > 0.0) && !(potential < 0.0))
        return RGB(255, 255, 255);
    double level = 255.0 * std::pow(1.1, 3.0 - 3.0 * std::fabs(potential));
    int a = level > 255.0 ? 255 : static_cast<int>(level);
    return potential > 0.0 ? RGB(255, a, a) : RGB(a, a, 255);
}
