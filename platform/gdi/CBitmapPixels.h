// CBitmapPixels: the pixels of a CBitmap as a Qt picture, for the Qt-based code beside the
// drawing that works on whole pictures (a copy between contexts, the test driver's screen grabs
// and comparisons). It is the one way to a bitmap's picture from outside the context that draws
// into it: reading first writes whatever that context holds back, so that no pixel read is
// older than what was drawn. Interface thread only.
#pragma once

#include "platform/gdi/CBitmap.h"

#include <QImage>

struct CBitmapPixels {
    // The picture as drawn so far (a null image for an empty bitmap).
    static const QImage& Read(const CBitmap& bitmap);
    // Makes the picture a copy of image in 32-bit RGB, after taking the bitmap out of the
    // context it is selected into; FALSE (and an empty bitmap) for a null image.
    static BOOL Assign(CBitmap& bitmap, const QImage& image);
};
