#include "view/PointWords.h"

#include "model/GridGlobals.h"

std::string DescribePoint(const CQuorvaneDoc&, CPoint world) {
    const auto percent = [](long v) { return std::to_string(v * 100 / g_worldSize); };
    return percent(world.x) + " % desde la izquierda, " + percent(g_worldSize - world.y) +
           " % desde arriba";
}
