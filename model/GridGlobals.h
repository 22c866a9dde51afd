// The process-wide grid constants, the visible block of grid nodes and the direction-angle table.
// The document writes the constants when it is built; the view writes the visible counts. The
// counts are atomic because the background workers read them while the interface may set them.
#pragma once

#include <atomic>

extern int g_worldSize;   // side of the square world, world units (10000)
extern int g_nodeSpacing; // world units between neighbouring grid nodes (100)
extern int g_gridCellsX;  // cells along x: node indices 0..100
extern int g_gridCellsY;  // cells along y: node indices 0..100

// Grid columns (x indices 0..g_visibleColumns-1) and rows (y indices 100 downwards) that the model
// updates and draws. Never above kGridNodes.
extern std::atomic<int> g_visibleColumns;
extern std::atomic<int> g_visibleRows;

inline constexpr int kGridNodes = 101; // nodes per axis
// Half the side of a node's potential cell, world units: the cells (108 units square, centred on
// their nodes) overlap their neighbours by 8 units.
inline constexpr int kCellHalfSide = 54;

// Entry k is k * (3.14159 / 8), k = 0..16.
extern double g_directionAngles[17];

// Fills the constants and the angle table (the document does it when it is built).
void InitGridGlobals();

// Sets the visible counts for a view whose client area spans worldWidth by worldHeight world
// units: one column per 100 units of width and four more, and every row whose potential cell
// (108 units high, centred on its node) reaches into the area below the top edge, each within
// 0..kGridNodes (a wider or higher view shows no potential cells beyond the world's edge).
void SetVisibleBlockForArea(int worldWidth, int worldHeight);
