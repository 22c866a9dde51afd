// CMemoryDC: a device context that draws into a selected CBitmap with anti-aliasing off, so that
// pixel results match the logical geometry. Pens of width 0 are one pixel wide; other widths are in
// logical units (converted through the mapping); PS_DOT draws dots; PS_GEOMETRIC |
// PS_ENDCAP_SQUARE draws square ends; the NULL pen draws no outline; TRANSPARENT background mode
// leaves the gaps of dotted lines untouched. Rectangle and Ellipse fill with the brush and outline
// with the pen; PatBlt WHITENESS fills white; BitBlt copies from another CMemoryDC.
// Interface thread only.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CPainterDC.h"

class CMemoryDC : public CPainterDC {
public:
    CMemoryDC() = default;
    ~CMemoryDC() override;

    // Prepares a memory context; the reference context is accepted for symmetry and may be null.
    BOOL CreateCompatibleDC(CDC* reference);
    // Selects a bitmap to draw into and returns the previously selected one (or null).
    CBitmap* SelectObject(CBitmap* bitmap);
    using CDC::SelectObject;
    CBitmap* GetSelectedBitmap() const { return m_bitmap; }
    // Limits later drawing to a block of device pixels of the selected bitmap, or lifts the
    // limit (null); inside the block every pixel is what it would be without it. Selecting a
    // bitmap lifts it.
    void SetClipPixels(const CRect* pixels) { LimitToPixels(pixels); }

private:
    CBitmap* m_bitmap = nullptr;
};
