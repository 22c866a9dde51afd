// CBitmap::Impl: the picture behind a CBitmap, a 32-bit RGB image, and the memory context that
// currently draws into it (a bitmap is selected into at most one). Interface thread only.
#pragma once

#include "platform/gdi/CBitmap.h"

#include <QImage>

class CMemoryDC;

struct CBitmap::Impl {
    QImage image;
    CMemoryDC* selectedInto = nullptr;
    // The picture for reading, with whatever the context that draws into it has held back
    // written first.
    const QImage& Pixels() const;
};
