// PotentialColor: the colour of a potential cell. White up to 1 V either way, then deeper red for
// positive and deeper blue for negative potentials, saturating around 20 V; white for 0 and for a
// value that is not a number. Pure function; any thread.
#pragma once

#include "platform/core/Types.h"

COLORREF PotentialColor(double potential);
