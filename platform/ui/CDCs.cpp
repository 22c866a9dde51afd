#include "platform/ui/CDCs.h"

#include "platform/ui/CWndImpl.h"

CPaintDC::CPaintDC(CWnd* wnd) {
    CWnd::Impl* window = wnd ? wnd->GetImpl() : nullptr;
    // Drawing is possible only while the window's paint handler runs; otherwise this context
    // keeps its mapping and draws nothing.
    if (window && window->painting && window->widget)
        BeginPainting(window->widget.data());
}

CClientDC::CClientDC(CWnd*) {}

CClientDC::~CClientDC() = default;
