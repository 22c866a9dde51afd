// DisplaySettings: what the scene shows and how fast it animates. The document keeps the one
// copy (CQuorvaneDoc::GetDisplay, changed through SetDisplay), the scene file saves it with the
// scene (CSceneData::m_display), and the view reads the document's when it draws, ticks or sets
// its buttons. A plain value, any thread.
#pragma once

#include "model/PotentialColor.h"

struct DisplaySettings {
    // Default-constructed: the display at start.
    bool showVoltage = true;        // potential colour map
    bool showField = false;         // field arrows
    bool showEquipotentials = true; // equipotential lines
    bool showControlPoints = true;  // their seed points; only together with the lines
    bool showForces = true;         // force vectors of the mobile charge
    bool showGridLines = false;     // grid lines; the view draws them
    unsigned animationPeriod = 2;   // milliseconds between animation steps; the view's timer
    bool showValues = false;        // the potential as numbers over the plane; the view draws them
    ColorScale colorScale = ColorScale::Normal; // the potential map's colour rule
    bool operator==(const DisplaySettings&) const = default;

    // These settings with one switch turned over. The seed points are shown only together with
    // their lines: hiding the lines hides the points, showing the points shows the lines, and
    // showing the lines again leaves the points hidden.
    DisplaySettings Toggled(bool DisplaySettings::*setting) const {
        DisplaySettings toggled = *this;
        toggled.*setting = !(toggled.*setting);
        if (setting == &DisplaySettings::showEquipotentials && !toggled.showEquipotentials)
            toggled.showControlPoints = false;
        if (setting == &DisplaySettings::showControlPoints && toggled.showControlPoints)
            toggled.showEquipotentials = true;
        return toggled;
    }
};
