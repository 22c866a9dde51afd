// ColorLegend: the colour bar that the view shows in a strip at its right edge, beside the plane
// (Ver → "Leyenda de colores"), so that every shade of the potential map can be read in volts. A
// vertical bar, positive potentials at the top, negative at the bottom, 0 V in the middle, each
// pixel row painted with the colour that the rule in use gives its potential, with a tick and a
// label at each mark. The marks are evenly spaced along the bar; between two marks the potential
// grows geometrically (linearly between 0 and the first mark), so that each step of the rule's
// shades gets room; half a step more beyond the last mark shows the full colour. Everything is
// in device pixels. No toolkit; interface thread.
#pragma once

#include "model/PotentialColor.h"
#include "platform/core/CRect.h"

#include <string>
#include <vector>

class CDC;

// Device pixels that the legend's strip takes at the right edge of the view while it is shown.
inline constexpr int kLegendStripWidth = 112;

// The marks on the positive side of the bar, 0 first: 0, 1, 2, 5, 10, 20 V for the normal rule
// (full colour a little above 20 V), 0, 1, 10, 100, 1000 V for the logarithmic one (full colour
// from 1000 V); the negative side mirrors them.
std::vector<double> LegendMarkVolts(ColorScale scale);

// One mark: its potential, the pixel row where the bar shows exactly that potential, and its
// label ("+20 V", "0 V", "-1000 V"); the label is empty for a mark left unlabelled because the
// bar is too short for all of them.
struct LegendMark {
    double volts = 0.0;
    int y = 0;
    std::string text;
};

struct LegendLayout {
    CRect bar; // the bar's pixels, right and bottom exclusive
    int zeroRow = 0;
    int step = 0;                  // pixel rows between two marks
    std::vector<double> markVolts; // the positive side, 0 first
    std::vector<LegendMark> marks; // top to bottom
};

// The legend's layout in a strip of the view (device pixels, right and bottom exclusive), given
// the height of a label's box: marks as far apart as the strip's height allows, at most 40 rows;
// labels on every mark that has room for one, and always on 0 V.
LegendLayout LayoutColorLegend(const CRect& strip, ColorScale scale, int labelHeight);

// The potential the bar shows at pixel row y (rows outside the bar give the nearest end's).
double LegendPotentialAt(const LegendLayout& layout, int y);

// Paints the strip: white, the bar with its outline, the ticks and the labels. The context is
// put in MM_TEXT (device pixels); the caller restores its mapping if it needs it.
void DrawColorLegend(CDC* dc, const CRect& strip, ColorScale scale);
