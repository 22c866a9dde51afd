// CFieldNode: one node of the document's 101 x 101 field grid. It holds the superposition of the
// fixed charges' contributions at the node: summed field and potential, the field's unit
// direction (drawn as the field arrow) and the colour of the node's potential cell.
// The nodes belong to CQuorvaneDoc; their values are written under the document's grid lock (by
// the interface thread and by the grid rebuild worker), so read them under that lock or while
// the workers are idle.
#pragma once

#include "geometry/CFloatPoint.h"
#include "platform/core/Types.h"

struct CFieldNode {
    double m_magnitude = 0.0; // kept at 0; nothing reads or changes it
    double m_potential = 0.0; // sum of the signed potentials of the charges in the grid, volts
    CFloatPoint m_position;   // world position (100 i, 100 j, 0); never changes
    CFloatPoint m_direction;  // m_field made a unit vector; (0, 0, 0) where the field is zero
    CFloatPoint m_field;      // sum of the field vectors of the charges in the grid, N/C
    COLORREF m_color = 0;     // PotentialColor(m_potential)
};
