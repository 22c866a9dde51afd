// CPainterDC: the base of the device contexts that draw with Qt's painter, the memory context
// (into a bitmap) and the paint context of a window. It holds the painter and hands it every
// primitive (see CQtPainter for what each draws); the context that derives from it only says
// what the painter draws on. Interface thread only.
#pragma once

#include "platform/core/CDC.h"

#include <memory>

class QPaintDevice;

class CPainterDC : public CDC {
public:
    ~CPainterDC() override;
    CPainterDC(const CPainterDC&) = delete;
    CPainterDC& operator=(const CPainterDC&) = delete;

protected:
    CPainterDC();

    // Starts drawing on a device, with anti-aliasing off, after ending any drawing before;
    // false (and nothing drawn) when the painter cannot draw on it.
    bool BeginPainting(QPaintDevice* device);
    // Writes whatever the painter holds back and ends drawing: until the next BeginPainting the
    // primitives draw nothing.
    void EndPainting();
    // Limits later drawing to a block of device pixels (right and bottom exclusive), or lifts
    // the limit (null); inside the block every pixel is what it would be without it.
    void LimitToPixels(const CRect* pixels);

    void DoLine(CPoint from, CPoint to) final;
    void DoRectangle(const CRect& r) final;
    void DoEllipse(const CRect& r) final;
    void DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) final;
    bool DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                  std::uint32_t rop) final;
    void DoPolyline(const CPoint* points, int count) final;
    bool DoGetClipPixels(CRect* pixels) final;
    void DoLabel(CPoint centre, const std::string& text) final;
    CSize DoLabelExtent(const std::string& text) final;

private:
    // Reading a bitmap's picture first writes what its context holds back.
    friend struct CBitmapPixels;
    void FinishHeld();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
