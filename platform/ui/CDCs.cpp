#include "platform/ui/CDCs.h"

#include "platform/gdi/CQtPainter.h"
#include "platform/ui/CWndImpl.h"

#include <QPainter>

struct CPaintDC::Impl {
    QPainter painter;
};

CPaintDC::CPaintDC(CWnd* wnd) : m_impl(std::make_unique<Impl>()) {
    CWnd::Impl* window = wnd ? wnd->GetImpl() : nullptr;
    // Drawing is possible only while the window's paint handler runs; otherwise this context
    // keeps its mapping and draws nothing.
    if (window && window->painting && window->widget) {
        m_impl->painter.begin(window->widget.data());
        m_impl->painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

CPaintDC::~CPaintDC() {
    if (m_impl->painter.isActive())
        m_impl->painter.end();
}

void CPaintDC::DoLine(CPoint from, CPoint to) {
    CQtPainter(m_impl->painter).Line(*this, from, to);
}

void CPaintDC::DoRectangle(const CRect& r) {
    CQtPainter(m_impl->painter).Rectangle(*this, r);
}

void CPaintDC::DoEllipse(const CRect& r) {
    CQtPainter(m_impl->painter).Ellipse(*this, r);
}

void CPaintDC::DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) {
    CQtPainter(m_impl->painter).PatBlt(*this, x, y, width, height, rop);
}

bool CPaintDC::DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                        std::uint32_t rop) {
    return CQtPainter(m_impl->painter).BitBlt(*this, x, y, width, height, source, xSrc, ySrc, rop);
}

CClientDC::CClientDC(CWnd*) {}

CClientDC::~CClientDC() = default;
