// CPen and CBrush: drawing-tool descriptions selected into a CDC by value. A pen of width 0 is
// one device pixel wide; a geometric pen (PS_GEOMETRIC) has its width in logical units and the end
// caps its style names. Plain values; any thread may build them.
#pragma once

#include "platform/core/Types.h"

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    UINT_PTR lbHatch = 0;
};

class CPen {
public:
    // The default pen is the stock black one-pixel pen.
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    CPen(int style, int width, const LOGBRUSH* brush) { CreatePen(style, width, brush); }

    BOOL CreatePen(int style, int width, COLORREF color) {
        m_style = style;
        m_width = width < 0 ? 0 : width;
        m_color = color;
        return TRUE;
    }
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush) {
        return CreatePen(style, width, brush ? brush->lbColor : 0);
    }

    int Style() const { return m_style; }
    int DashStyle() const { return m_style & PS_STYLE_MASK; }
    int EndCap() const { return m_style & PS_ENDCAP_MASK; }
    bool IsGeometric() const { return (m_style & PS_GEOMETRIC) != 0; }
    bool IsNull() const { return DashStyle() == PS_NULL; }
    int Width() const { return m_width; }
    COLORREF Color() const { return m_color; }
    friend bool operator==(const CPen&, const CPen&) = default;

private:
    int m_style = PS_SOLID;
    int m_width = 0;
    COLORREF m_color = RGB(0, 0, 0);
};

class CBrush {
public:
    // The default brush is the stock white brush.
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

    BOOL CreateSolidBrush(COLORREF color) {
        m_null = false;
        m_color = color;
        return TRUE;
    }
    static CBrush Null() {
        CBrush b;
        b.m_null = true;
        return b;
    }

    bool IsNull() const { return m_null; }
    COLORREF Color() const { return m_color; }
    friend bool operator==(const CBrush&, const CBrush&) = default;

private:
    bool m_null = false;
    COLORREF m_color = RGB(255, 255, 255);
};
