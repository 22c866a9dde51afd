// CVisibleBlock: a block of grid nodes, the part of the grid a document keeps up to date and draws
// (CQuorvaneDoc::VisibleBlock). Columns are x indices 0 .. columns - 1; rows are y indices 100
// down to LowestRow(). A document holds its block clamped to the grid's 0..101 nodes per axis, so
// that a count asked too large (a very wide window) or negative never indexes outside the grid.
// Plain value; any thread may read one.
#pragma once

#include "model/PlaneGeometry.h"

#include <algorithm>

struct CVisibleBlock {
    int columns = 0;
    int rows = 0;

    // The whole grid: what a view showing the whole plane, and the picture export, need.
    static constexpr CVisibleBlock Whole() { return {kGridNodes, kGridNodes}; }
    // The block that a view showing worldWidth by worldHeight world units from the world's
    // top-left corner needs: one column per node spacing of width and four more, and every row
    // whose potential cell (kCellHalfSide units above and below its node) reaches into the area
    // below the top edge, each within 0..kGridNodes (a wider or higher view shows no potential
    // cells beyond the world's edge).
    static CVisibleBlock ForArea(int worldWidth, int worldHeight) {
        // Row k below the top (node y = kWorldSize - kNodeSpacing k) has its cell's top edge
        // kCellHalfSide units above the node: it reaches into the area when
        // kNodeSpacing k - kCellHalfSide is less than worldHeight.
        const int reach = worldHeight + kCellHalfSide - 1;
        return {std::clamp(worldWidth / kNodeSpacing + 4, 0, kGridNodes),
                reach < 0 ? 0 : std::clamp(reach / kNodeSpacing + 1, 0, kGridNodes)};
    }
    // This block within the grid: each count within 0..kGridNodes.
    CVisibleBlock Clamped() const {
        return {std::clamp(columns, 0, kGridNodes), std::clamp(rows, 0, kGridNodes)};
    }
    // The lowest y index of the block (one above it when the block has no rows).
    int LowestRow() const { return kGridNodes - rows; }
    bool IsEmpty() const { return columns == 0 || rows == 0; }
    bool operator==(const CVisibleBlock&) const = default;
};
