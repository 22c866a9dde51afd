// CVisibleBlock: the block of grid nodes that the model updates and draws, read once from
// g_visibleColumns and g_visibleRows and clamped to the grid's 0..101 nodes per axis, so that a
// count set too large (a very wide window) or negative never indexes outside the grid.
// Columns are x indices 0 .. columns - 1; rows are y indices 100 down to LowestRow().
// Plain value; any thread may read the counts.
#pragma once

#include "model/GridGlobals.h"

#include <algorithm>

struct CVisibleBlock {
    int columns = 0;
    int rows = 0;

    static CVisibleBlock Current() {
        return {std::clamp(g_visibleColumns.load(), 0, kGridNodes),
                std::clamp(g_visibleRows.load(), 0, kGridNodes)};
    }
    // The lowest y index of the block (one above it when the block has no rows).
    int LowestRow() const { return kGridNodes - rows; }
    bool IsEmpty() const { return columns == 0 || rows == 0; }
};
