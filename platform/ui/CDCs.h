// Device contexts of a window: CPaintDC draws into the window during its paint handler;
// CClientDC is a context of the window used outside painting (the program uses it to convert
// between device and logical coordinates; what it draws is not kept). Interface thread only.
#pragma once

#include "platform/core/CDC.h"

#include <memory>

class CWnd;

class CPaintDC : public CDC {
public:
    // Valid only while the platform is delivering OnPaint to wnd.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    struct Impl;

protected:
    void DoLine(CPoint from, CPoint to) override;
    void DoRectangle(const CRect& r) override;
    void DoEllipse(const CRect& r) override;
    void DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) override;
    bool DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                  std::uint32_t rop) override;

private:
    std::unique_ptr<Impl> m_impl;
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
