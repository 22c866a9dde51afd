// The simulation view's picture drawn afresh off screen through the view's own paint (PaintPlane,
// as the view's OnDraw calls it): a client-sized bitmap with the whole plane, the document's scene
// and the grid lines, and white where the plane does not reach (the legend's strip). For
// comparing what two scenes look like, and what the screen shows with what a paint draws.
// Interface thread only, with the document's workers idle.
#pragma once

#include <memory>

class CBitmap;
class CQuorvaneView;

// Null when the view has no size or no document.
std::unique_ptr<CBitmap> DrawViewPicture(CQuorvaneView& view);
