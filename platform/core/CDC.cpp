/*
 * Keeps the logical-to-device mapping and turns the public drawing calls into calls of the device
 * hooks. Each mapping setter returns the old value and takes a fresh stamp; the mode and extent
 * setters also recompute the cached factors, which all conversions then read. Points reach the
 * hooks still in logical units, so a device converts them with the mapping in force at that
 * moment. Only MoveTo and LineTo change the current position.
 */
#include "platform/core/CDC.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Shared by every context of every thread, so that no two mappings ever share a stamp.
std::uint64_t CDC::NextMappingStamp() {
    // The atomic increment alone makes the numbers unique, and no other data is published through
    // it, so relaxed order is enough. The first stamp is 1.
    static std::atomic<std::uint64_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CDC::SetMapMode(int mode) {
    int old = m_mapMode;
    m_mapMode = mode;
    UpdateScale();
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    CPoint old = m_windowOrg;
    m_windowOrg = {x, y};
    // An origin does not enter the factors, so only the stamp has to change.
    m_mappingStamp = NextMappingStamp();
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    CSize old = m_windowExt;
    // A zero extent is ignored and the previous one stays, because UpdateScale divides by both
    // window extents.
    if (cx != 0 && cy != 0)
        m_windowExt = {cx, cy};
    UpdateScale();
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    CPoint old = m_viewportOrg;
    m_viewportOrg = {x, y};
    m_mappingStamp = NextMappingStamp();
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    CSize old = m_viewportExt;
    // A zero here would make a factor zero, and the device-to-logical conversions divide by the
    // factors.
    if (cx != 0 && cy != 0)
        m_viewportExt = {cx, cy};
    UpdateScale();
    return old;
}

// In MM_TEXT one logical unit is one pixel. In MM_ISOTROPIC both axes use the smaller of the two
// magnitudes so that units are equal, each keeping the sign that its extents give it.
void CDC::UpdateScale() {
    // Taken before the early return, so that a change in either mode gives a new stamp.
    m_mappingStamp = NextMappingStamp();
    if (m_mapMode != MM_ISOTROPIC) {
        m_scale = m_factorX = m_factorY = 1.0;
        return;
    }
    // Window 100 by 100 and viewport 300 by -200 give sx 3 and sy 2, so m_scale is 2, m_factorX 2
    // and m_factorY -2: y then grows upwards on the device.
    double sx = std::fabs(double(m_viewportExt.cx) / m_windowExt.cx);
    double sy = std::fabs(double(m_viewportExt.cy) / m_windowExt.cy);
    m_scale = std::min(sx, sy);
    m_factorX = (double(m_viewportExt.cx) / m_windowExt.cx) < 0 ? -m_scale : m_scale;
    m_factorY = (double(m_viewportExt.cy) / m_windowExt.cy) < 0 ? -m_scale : m_scale;
}

// Undoes LogicalToDeviceX: with factor 2, viewport origin 50 and window origin 10, device 70 gives
// (70 - 50) / 2 + 10 = 20.
double CDC::DeviceToLogicalX(double x) const {
    return (x - m_viewportOrg.x) / m_factorX + m_windowOrg.x;
}

double CDC::DeviceToLogicalY(double y) const {
    return (y - m_viewportOrg.y) / m_factorY + m_windowOrg.y;
}

void CDC::LPtoDP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i)
        points[i] = {RoundToInt(LogicalToDeviceX(points[i].x)),
                     RoundToInt(LogicalToDeviceY(points[i].y))};
}

void CDC::LPtoDP(CRect* rect) const {
    // A negative factor reverses the order of the corners on its axis: with m_factorY -1 and zero
    // origins, y 0 and 10 convert to 0 and -10.
    CPoint p[2] = {rect->TopLeft(), rect->BottomRight()};
    LPtoDP(p, 2);
    *rect = CRect(p[0], p[1]);
}

void CDC::DPtoLP(CPoint* points, int count) const {
    for (int i = 0; i < count; ++i)
        points[i] = {RoundToInt(DeviceToLogicalX(points[i].x)),
                     RoundToInt(DeviceToLogicalY(points[i].y))};
}

void CDC::DPtoLP(CRect* rect) const {
    CPoint p[2] = {rect->TopLeft(), rect->BottomRight()};
    DPtoLP(p, 2);
    *rect = CRect(p[0], p[1]);
}

void CDC::SelectObject(const CPen& pen) {
    m_pen = pen;
}

void CDC::SelectObject(const CBrush& brush) {
    m_brush = brush;
}

void CDC::SelectStockObject(int stockObject) {
    switch (stockObject) {
    case WHITE_PEN:
        m_pen = CPen(PS_SOLID, 0, RGB(255, 255, 255));
        break;
    case BLACK_PEN:
        m_pen = CPen(PS_SOLID, 0, RGB(0, 0, 0));
        break;
    case NULL_PEN:
        m_pen = CPen(PS_NULL, 0, RGB(0, 0, 0));
        break;
    case WHITE_BRUSH:
        m_brush = CBrush(RGB(255, 255, 255));
        break;
    case BLACK_BRUSH:
        m_brush = CBrush(RGB(0, 0, 0));
        break;
    case NULL_BRUSH:
        m_brush = CBrush::Null();
        break;
    // An unknown number leaves both pen and brush as they were.
    default:
        break;
    }
}

int CDC::SetBkMode(int mode) {
    int old = m_bkMode;
    m_bkMode = mode;
    return old;
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = m_position;
    m_position = {x, y};
    return old;
}

BOOL CDC::LineTo(int x, int y) {
    // Drawn before the position moves, since the segment starts at the old one.
    DoLine(m_position, {x, y});
    m_position = {x, y};
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* points, int count) {
    // Fewer than two points make no segment: nothing is drawn, and the result is still TRUE.
    if (points != nullptr && count >= 2)
        DoPolyline(points, count);
    return TRUE;
}

void CDC::DoPolyline(const CPoint* points, int count) {
    for (int i = 1; i < count; ++i)
        DoLine(points[i - 1], points[i]);
}

bool CDC::DoGetClipPixels(CRect*) {
    return false;
}

BOOL CDC::DrawLabel(CPoint centre, const std::string& text) {
    DoLabel(centre, text);
    return TRUE;
}

CSize CDC::GetLabelExtent(const std::string& text) {
    return DoLabelExtent(text);
}

void CDC::DoLabel(CPoint, const std::string&) {}

CSize CDC::DoLabelExtent(const std::string& text) {
    // size() counts bytes, not characters: "ñ" takes two in UTF-8, so its box is 7 * 2 + 6 = 20
    // wide.
    return CSize(7 * static_cast<int>(text.size()) + 6, 16);
}

BOOL CDC::GetClipBox(CRect* rect) {
    CRect pixels;
    if (!DoGetClipPixels(&pixels)) {
        *rect = CRect(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
        return FALSE;
    }
    // A logical point whose device position lies more than a pixel outside the block rounds to
    // a pixel outside it; the corners are taken outwards, clamped to the int range.
    const double x1 = DeviceToLogicalX(pixels.left - 1.0);
    // right is exclusive, already one past the last pixel, so the margin here is a pixel wider
    // than on the left. With a negative factor x1 exceeds x2, hence the min and max at the end.
    const double x2 = DeviceToLogicalX(pixels.right + 1.0);
    const double y1 = DeviceToLogicalY(pixels.top - 1.0);
    const double y2 = DeviceToLogicalY(pixels.bottom + 1.0);
    // Without finite corners there is no usable bound, so the answer is the same as for a device
    // that does not say.
    if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2)) {
        *rect = CRect(std::numeric_limits<int>::min(), std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
        return FALSE;
    }
    // Goes one whole unit beyond the rounded value. Pixels 0 to 100 at scale 2 with zero origins
    // give -0.5 and 50.5, which become -2 and 52. The clamping comes before the cast because
    // converting a double outside the int range is undefined.
    auto outward = [](double v, bool up) {
        const double r = up ? std::ceil(v) + 1.0 : std::floor(v) - 1.0;
        if (!(r > std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        if (!(r < std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        return static_cast<int>(r);
    };
    *rect = CRect(outward(std::min(x1, x2), false), outward(std::min(y1, y2), false),
                  outward(std::max(x1, x2), true), outward(std::max(y1, y2), true));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    DoRectangle({left, top, right, bottom});
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    DoEllipse({left, top, right, bottom});
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, std::uint32_t rop) {
    // The signed extent goes to the hook as given, so the device must handle a negative width or
    // height.
    DoPatBlt(x, y, width, height, rop);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                 std::uint32_t rop) {
    // Here the hook's result reaches the caller; the other primitives return TRUE whatever the
    // device did.
    return DoBitBlt(x, y, width, height, source, xSrc, ySrc, rop) ? TRUE : FALSE;
}
