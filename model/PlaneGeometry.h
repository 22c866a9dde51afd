// The plane's geometry, fixed for the whole program: the world square, the grid of field nodes
// laid over it, the nodes' potential cells and the table of direction angles the tracer steps
// along. Compile-time constants, the same for every document and every thread. Which part of the
// grid a document keeps up to date and draws is its own: its visible block (model/CVisibleBlock.h,
// CQuorvaneDoc::VisibleBlock).
#pragma once

#include <array>

// Side of the square world, world units (one unit is a millimetre: the plane is 10 m across).
inline constexpr int kWorldSize = 10000;
// Distance between neighbouring grid nodes along either axis, world units.
inline constexpr int kNodeSpacing = 100;
// Cells per axis between the grid's nodes (a count, not a length): the nodes have indices 0 to
// kGridCells on each axis, node (i, j) lying at (kNodeSpacing i, kNodeSpacing j).
inline constexpr int kGridCells = kWorldSize / kNodeSpacing;
// Nodes per axis.
inline constexpr int kGridNodes = kGridCells + 1;
// Half the side of a node's potential cell, world units: the cells (108 units square, centred on
// their nodes) overlap their neighbours by 8 units.
inline constexpr int kCellHalfSide = 54;

// Direction angles in radians: entry k is k eighths of the program's pi, 3.14159 (not the exact
// constant), k = 0..16.
inline constexpr std::array<double, 17> kDirectionAngles = [] {
    std::array<double, 17> angles{};
    for (int k = 0; k <= 16; ++k)
        angles[k] = k * (3.14159 / 8);
    return angles;
}();
