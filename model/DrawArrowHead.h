// DrawArrowHead: an open V whose point is the tip (tipX, tipY), barbs of size s at 45 degrees on
// either side of the direction given by angle (radians, counter-clockwise from +x), drawn with
// the pen currently selected. Interface thread (it draws).
#pragma once

class CDC;

void DrawArrowHead(CDC* dc, int size, double angle, double tipX, double tipY);
