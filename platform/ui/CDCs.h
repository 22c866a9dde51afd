// Device contexts of a window: CPaintDC draws into the window during its paint handler;
// CClientDC is a context of the window used outside painting (the program uses it to convert
// between device and logical coordinates; what it draws is not kept). Interface thread only.
#pragma once

#include "platform/core/CDC.h"
#include "platform/gdi/CPainterDC.h"

class CWnd;

class CPaintDC : public CPainterDC {
public:
    // Valid only while the platform is delivering OnPaint to wnd.
    explicit CPaintDC(CWnd* wnd);
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    void DoLine(CPoint, CPoint) override {}
    void DoRectangle(const CRect&) override {}
    void DoEllipse(const CRect&) override {}
    void DoPatBlt(int, int, int, int, std::uint32_t) override {}
    bool DoBitBlt(int, int, int, int, CDC*, int, int, std::uint32_t) override { return false; }
};
