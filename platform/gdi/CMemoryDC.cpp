#include "platform/gdi/CMemoryDC.h"

#include "platform/gdi/CBitmapImpl.h"
#include "platform/gdi/CMemoryDCImpl.h"
#include "platform/gdi/CQtPainter.h"

CMemoryDC::CMemoryDC() : m_impl(std::make_unique<Impl>()) {}

CMemoryDC::~CMemoryDC() {
    SelectObject(static_cast<CBitmap*>(nullptr));
}

BOOL CMemoryDC::CreateCompatibleDC(CDC*) {
    return TRUE;
}

CBitmap* CMemoryDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = m_bitmap;
    if (previous == bitmap)
        return previous;
    if (m_impl->painter.isActive()) {
        m_impl->drawer.FinishHeld();
        m_impl->painter.end();
        m_impl->drawer.ForgetTools();
    }
    if (previous)
        previous->GetImpl()->selectedInto = nullptr;
    m_bitmap = bitmap;
    if (bitmap) {
        CBitmap::Impl* picture = bitmap->GetImpl();
        // A bitmap can be selected into one context only: it leaves the other one.
        if (picture->selectedInto && picture->selectedInto != this)
            picture->selectedInto->SelectObject(static_cast<CBitmap*>(nullptr));
        picture->selectedInto = this;
        if (!picture->image.isNull()) {
            m_impl->painter.begin(&picture->image);
            m_impl->painter.setRenderHint(QPainter::Antialiasing, false);
        }
        m_impl->drawer.ForgetTools();
    }
    return previous;
}

void CMemoryDC::SetClipPixels(const CRect* pixels) {
    if (pixels == nullptr) {
        m_impl->drawer.SetClip(nullptr);
        return;
    }
    const QRect block(QPoint(pixels->left, pixels->top),
                      QPoint(pixels->right - 1, pixels->bottom - 1));
    m_impl->drawer.SetClip(&block);
}

void CMemoryDC::DoLine(CPoint from, CPoint to) {
    m_impl->drawer.Line(*this, from, to);
}

void CMemoryDC::DoRectangle(const CRect& r) {
    m_impl->drawer.Rectangle(*this, r);
}

void CMemoryDC::DoEllipse(const CRect& r) {
    m_impl->drawer.Ellipse(*this, r);
}

void CMemoryDC::DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) {
    m_impl->drawer.PatBlt(*this, x, y, width, height, rop);
}

bool CMemoryDC::DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                         std::uint32_t rop) {
    return m_impl->drawer.BitBlt(*this, x, y, width, height, source, xSrc, ySrc, rop);
}
