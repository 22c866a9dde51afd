// CFieldContribution: what one fixed charge contributes at one grid node. Its fields mirror the
// first five of CFieldNode. A charge owns 101 x 101 of them, one heap object per node, built once
// and recomputed in place when the charge moves or is edited. Written by the interface thread
// under the document's grid lock once the charge belongs to a document; read by the grid rebuild
// worker under the same lock.
#pragma once

#include "geometry/CFloatPoint.h"

struct CFieldContribution {
    double m_magnitude = 0.0; // field strength 9q / r^2, N/C (0 when the charge sits on the node)
    double m_potential = 0.0; // potential 9q / r without sign, volts (0 on the node itself)
    CFloatPoint m_position;   // the node's world position; set once
    CFloatPoint m_direction;  // stays (0, 0, 0): only the grid node fills it
    CFloatPoint m_field;      // field vector of length m_magnitude, away from a positive charge
                              // and towards a negative one
};
