// The sentence in which a screen reader hears what the view shows: how many positive and
// negative charges and equipotential lines there are, and whether a mobile charge exists and is
// moving, e.g. "2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil
// detenida". Counts of one take the singular; none reads "ninguna".
#pragma once

#include <string>

struct SceneCounts {
    int positiveCharges = 0;
    int negativeCharges = 0;
    int equipotentialLines = 0;
    bool mobileCharge = false;
    bool animating = false; // the animation runs (only told with a mobile charge)
};

std::string DescribeScene(const SceneCounts& counts);
