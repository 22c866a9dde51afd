// PotentialColor: the colour of a potential cell. White up to 1 V either way, then deeper red for
// positive and deeper blue for negative potentials, saturating around 20 V; white for 0 and for a
// value that is not a number. Pure function; any thread.
#pragma once

#include "platform/core/Types.h"

COLORREF PotentialColor(double potential);

// The colour rules the map may use. Normal is the rule above, kept as the default; Logarithmic
// spreads the potentials that a scene of strong charges reaches over the shades: white up to 1 V
// either way, then a shade that falls with log10 |V| to full red or blue at 1000 V, so that a
// potential that runs from a few volts to hundreds shows as a gradient.
enum class ColorScale {
    Normal,
    Logarithmic,
};

// The colour of a potential under a rule; PotentialColor(ColorScale::Normal, v) is
// PotentialColor(v).
COLORREF PotentialColor(ColorScale scale, double potential);
