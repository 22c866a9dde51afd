// CMemoryDC::Impl: the painter that stays open on the selected bitmap's image while it is
// selected, so that a scene of thousands of primitives does not reopen it for each one.
// Interface thread only.
#pragma once

#include "platform/gdi/CMemoryDC.h"
#include "platform/gdi/CQtPainter.h"

#include <QPainter>

struct CMemoryDC::Impl {
    QPainter painter;
    // Kept for the context's life so that it remembers which pen and brush the painter holds.
    CQtPainter drawer{painter};
};
