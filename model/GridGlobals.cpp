/*
 * Holds the shared grid state: InitGridGlobals resets the dimensions and builds the angles, while
 * SetVisibleBlockForArea publishes counts worked out by CVisibleBlock.
 */
#include "model/GridGlobals.h"

#include "model/CVisibleBlock.h"

#include <algorithm>

int g_worldSize = 10000;
int g_nodeSpacing = 100;
int g_gridCellsX = 100;
int g_gridCellsY = 100;
std::atomic<int> g_visibleColumns{0};
std::atomic<int> g_visibleRows{0};
// All zero until InitGridGlobals runs, unlike the dimensions above.
double g_directionAngles[17] = {};

void InitGridGlobals() {
    g_gridCellsX = 100;
    g_gridCellsY = 100;
    g_worldSize = 10000;
    g_nodeSpacing = 100;
    // The program's value of pi here is 3.14159, not the exact constant.
    for (int k = 0; k <= 16; ++k)
        g_directionAngles[k] = k * (3.14159 / 8);
}

void SetVisibleBlockForArea(int worldWidth, int worldHeight) {
    const CVisibleBlock block = CVisibleBlock::ForArea(worldWidth, worldHeight);
    // These are two separate atomic stores, so a reader between them sees new columns with old
    // rows.
    g_visibleColumns = block.columns;
    g_visibleRows = block.rows;
}
