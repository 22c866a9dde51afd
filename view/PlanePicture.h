// The picture of the work plane, shared by the view's paint and the picture export: the fixed
// world-to-device mapping (10000 world units to 1400 pixels, y up), the plane drawn on a context
// (white, the document's scene, the grid lines), and the export of a scene file to a PNG file of
// the whole plane without any window. Interface thread, or a program that shows no window.
#pragma once

#include "platform/core/CRect.h"
#include "view/PlaneMapping.h"

#include <string>

class CDC;
class CQuorvaneDoc;

// Draws the document's scene and, when gridLines, the grid lines over it, on a context that
// carries the mapping. client is the area to cover in world units (top holding the larger y);
// invalid is the area being repainted (left and right both 0: everything).
void DrawPlane(CDC* dc, CQuorvaneDoc& doc, const CRect& client, CRect* invalid, bool gridLines);

// Opens the scene file scenePath as the program opens a file, waits until its grid and lines are
// settled and writes the whole plane, kFixedPlanePixels square, to pngPath as a PNG, atomically (a
// failed write leaves whatever was at pngPath as it was). A refused scene or a failed write is
// told through AfxMessageBox with the program's own message (on standard error when no window
// has installed a message box) and returns false.
bool ExportScenePicture(const std::string& scenePath, const std::string& pngPath);
