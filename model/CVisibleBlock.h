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
    // The block that a view showing worldWidth by worldHeight world units from the world's
    // top-left corner needs (see SetVisibleBlockForArea), within 0..kGridNodes per axis.
    static CVisibleBlock ForArea(int worldWidth, int worldHeight) {
        // Row k below the top (node y = 10000 - 100 k) has its cell's top edge kCellHalfSide
        // units above the node: it reaches into the area when 100 k - kCellHalfSide is less
        // than worldHeight.
        const int reach = worldHeight + kCellHalfSide - 1;
        return {std::clamp(worldWidth / g_gridCellsX + 4, 0, kGridNodes),
                reach < 0 ? 0 : std::clamp(reach / g_gridCellsY + 1, 0, kGridNodes)};
    }
    // The lowest y index of the block (one above it when the block has no rows).
    int LowestRow() const { return kGridNodes - rows; }
    bool IsEmpty() const { return columns == 0 || rows == 0; }
};
