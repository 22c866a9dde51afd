// The picture of the work plane, shared by the view's paint and the picture export: the
// world-to-device mapping (10000 world units to 1400 pixels, y up; or, with the plane fitted, the
// whole plane on the largest square the client area holds, centred: see PlaneMapping.h), the
// plane drawn on a context (white, the document's scene, the grid lines, the values), and the
// export of a scene file to a PNG file of the whole plane at the fixed scale without any window.
// Interface thread, or a program that shows no window.
#pragma once

#include "model/RepaintArea.h"
#include "platform/core/CRect.h"
#include "view/PlaneMapping.h"

#include <string>
#include <string_view>

class CBitmap;
class CDC;
class CQuorvaneDoc;

// Draws the document's scene, when gridLines the grid lines over it, and the potential's values
// as numbers when the document shows them, on a context that carries the mapping. client is the
// area to cover in world units (top holding the larger y); area is what is being repainted
// (model/RepaintArea.h).
void DrawPlane(CDC* dc, CQuorvaneDoc& doc, const CRect& client, const RepaintArea& area,
               bool gridLines);

// Device pixels that a partial paint copies around the dirty area.
inline constexpr int kPartialCopyMargin = 4;

// What one paint of the view did.
enum class PlanePaint {
    Skipped, // no back buffer could be made: the screen keeps what it shows
    Partial, // the dirty area alone was redrawn and copied
    Whole,   // the whole client area was redrawn and copied
};

// The view's paint, shared with the paint benchmark: puts the mapping of a client area of
// clientWidth x clientHeight pixels (fitted: the plane fitted to it) on dc, draws the plane into
// backBuffer (made again at the client's size when it has another size or none) on white, and
// copies it to dc. area is what to repaint: a world area (copied with kPartialCopyMargin pixels
// around it) or the whole client area. A partial paint redraws only a block a few pixels wider
// than what it copies, so that inside it every pixel is what a whole repaint would give, and the
// rest of the buffer is never copied before a later paint redraws it. asked, when given, is the
// device-pixel area that the window system asks to have painted: when a partial paint's copy
// would not cover it, the whole client area is painted instead (and area becomes the whole
// scene), so that no pixel it asks for is left unpainted.
PlanePaint PaintPlane(CDC* dc, CBitmap& backBuffer, CQuorvaneDoc& doc, int clientWidth,
                      int clientHeight, bool fitted, RepaintArea& area, bool gridLines,
                      const CRect* asked = nullptr);

// Opens the scene file scenePath as the program opens a file, waits until its grid and lines are
// settled and writes the whole plane, kFixedPlanePixels square, to pngPath as a PNG, atomically (a
// failed write leaves whatever was at pngPath as it was). A refused scene or a failed write is
// told through AfxMessageBox with the program's own message (on standard error when no window
// has installed a message box) and returns false.
bool ExportScenePicture(const std::string& scenePath, const std::string& pngPath);

// The picture ExportScenePicture writes, for the scene file text sceneText, drawn into picture
// (kFixedPlanePixels square) inside a running program, from a document of its own over the whole
// grid; the document on screen is not touched. False when the text is refused (told through
// AfxMessageBox) or the picture cannot be made.
bool DrawScenePicture(std::string_view sceneText, CBitmap& picture);
