// The simulation view's picture drawn afresh off screen: a white client-sized bitmap with the
// view's mapping, on which the view draws its contents (the document's scene and the grid lines)
// exactly as its full paint does. For comparing what two scenes look like. Interface thread only,
// with the document's workers idle.
#pragma once

#include <memory>

class CBitmap;
class CQuorvaneView;

// Null when the view has no size.
std::unique_ptr<CBitmap> DrawViewPicture(CQuorvaneView& view);
