#include "platform/gdi/CPainterDC.h"

#include "platform/gdi/CQtPainter.h"

#include <QPainter>

// The painter stays open on its device while the context draws there, so that a scene of
// thousands of primitives does not reopen it for each one; the drawer lives as long as the
// context, so that it remembers which pen and brush the painter holds.
struct CPainterDC::Impl {
    QPainter painter;
    CQtPainter drawer{painter};
};

CPainterDC::CPainterDC() : m_impl(std::make_unique<Impl>()) {}

CPainterDC::~CPainterDC() {
    EndPainting();
}

bool CPainterDC::BeginPainting(QPaintDevice* device) {
    return m_impl->drawer.Begin(device);
}

void CPainterDC::EndPainting() {
    m_impl->drawer.End();
}

void CPainterDC::LimitToPixels(const CRect* pixels) {
    if (pixels == nullptr) {
        m_impl->drawer.SetClip(nullptr);
        return;
    }
    const QRect block(QPoint(pixels->left, pixels->top),
                      QPoint(pixels->right - 1, pixels->bottom - 1));
    m_impl->drawer.SetClip(&block);
}

void CPainterDC::FinishHeld() {
    m_impl->drawer.FinishHeld();
}

void CPainterDC::DoLine(CPoint from, CPoint to) {
    m_impl->drawer.Line(*this, from, to);
}

void CPainterDC::DoPolyline(const CPoint* points, int count) {
    m_impl->drawer.Polyline(*this, points, count);
}

bool CPainterDC::DoGetClipPixels(CRect* pixels) {
    QRect block;
    if (!m_impl->drawer.ClipPixels(&block))
        return false;
    *pixels = CRect(block.left(), block.top(), block.right() + 1, block.bottom() + 1);
    return true;
}

void CPainterDC::DoLabel(CPoint centre, const std::string& text) {
    m_impl->drawer.Label(*this, centre, text);
}

CSize CPainterDC::DoLabelExtent(const std::string& text) {
    const QSize size = CQtPainter::LabelExtent(text);
    return CSize(size.width(), size.height());
}

void CPainterDC::DoRectangle(const CRect& r) {
    m_impl->drawer.Rectangle(*this, r);
}

void CPainterDC::DoEllipse(const CRect& r) {
    m_impl->drawer.Ellipse(*this, r);
}

void CPainterDC::DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) {
    m_impl->drawer.PatBlt(*this, x, y, width, height, rop);
}

bool CPainterDC::DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                          std::uint32_t rop) {
    return m_impl->drawer.BitBlt(*this, x, y, width, height, source, xSrc, ySrc, rop);
}
