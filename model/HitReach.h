// HitReach: how far the document's hit tests reach around an object. Interface thread, like the
// hit tests.
#pragma once

#include "model/Truncate.h"

#include <algorithm>

// An object's own half-side times `scale`, and never less than `least` world units. A plane drawn
// smaller than at the fixed scale widens the reach, so that an object is as easy to hit on the
// screen as it is there. The default is the object's own half-side.
struct HitReach {
    double scale = 1.0;
    int least = 0;
    int HalfSide(int own) const {
        if (scale == 1.0 && least == 0)
            return own;
        return std::max(TruncateToInt(own * scale), least);
    }
};
