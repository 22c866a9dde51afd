// CDC: the drawing interface. It keeps the mapping from logical to device coordinates
// (MM_TEXT or MM_ISOTROPIC with window and viewport origin and extent), the selected pen and
// brush, the background mode and the current position, and hands every primitive to a concrete
// device (a painter on an image, or a recorder in tests) in logical coordinates.
// A device context belongs to the thread that made it; only the interface thread paints.
#pragma once

#include "platform/core/CGdiObjects.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <string>

class CDC {
public:
    CDC() : m_mappingStamp(NextMappingStamp()) {}
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const { return m_mapMode; }
    CPoint SetWindowOrg(int x, int y);
    CSize SetWindowExt(int cx, int cy);
    CPoint SetViewportOrg(int x, int y);
    CSize SetViewportExt(int cx, int cy);
    CPoint GetWindowOrg() const { return m_windowOrg; }
    CSize GetWindowExt() const { return m_windowExt; }
    CPoint GetViewportOrg() const { return m_viewportOrg; }
    CSize GetViewportExt() const { return m_viewportExt; }

    // Conversions, rounded to the nearest integer.
    void LPtoDP(CPoint* points, int count = 1) const;
    void LPtoDP(CRect* rect) const;
    void DPtoLP(CPoint* points, int count = 1) const;
    void DPtoLP(CRect* rect) const;
    // Exact conversions, for devices that draw with sub-pixel precision. The logical-to-device
    // pair is defined here, as a painter converts every point of a scene with it.
    double LogicalToDeviceX(double x) const {
        return (x - m_windowOrg.x) * m_factorX + m_viewportOrg.x;
    }
    double LogicalToDeviceY(double y) const {
        return (y - m_windowOrg.y) * m_factorY + m_viewportOrg.y;
    }
    double DeviceToLogicalX(double x) const;
    double DeviceToLogicalY(double y) const;
    // Device pixels per logical unit along x and y (absolute values).
    double ScaleX() const { return m_scale; }
    double ScaleY() const { return m_scale; }
    // A number that no other context and no other mapping of this one has had: a device that
    // keeps converted points between primitives knows by it that they still hold.
    std::uint64_t MappingStamp() const { return m_mappingStamp; }

    // Tools. Selection copies the description; nothing is restored automatically.
    void SelectObject(const CPen& pen);
    void SelectObject(const CBrush& brush);
    // WHITE_PEN, BLACK_PEN, NULL_PEN, WHITE_BRUSH, BLACK_BRUSH or NULL_BRUSH.
    void SelectStockObject(int stockObject);
    const CPen& GetCurrentPen() const { return m_pen; }
    const CBrush& GetCurrentBrush() const { return m_brush; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }

    // Primitives, all in logical coordinates.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint p) { return LineTo(p.x, p.y); }
    // The segments from each of count points to the next, each drawn as LineTo draws it (the
    // last point's pixel left out); neither uses nor moves the current position. One call for a
    // whole run of points, which a device may convert and walk in one go.
    BOOL Polyline(const CPoint* points, int count);
    CPoint GetCurrentPosition() const { return m_position; }
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(const CRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const CRect& r) { return Ellipse(r.left, r.top, r.right, r.bottom); }
    // Fills a block given by a corner and a signed extent with a raster operation.
    BOOL PatBlt(int x, int y, int width, int height, std::uint32_t rop);
    // Copies a block from another device context; both blocks are in each one's logical units.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                std::uint32_t rop);

    // A text label: the text (UTF-8) in the device's small label font, black on a white box with
    // a grey outline, centred on a logical point. Its size is in device pixels and does not
    // follow the mapping, so that it reads the same at every scale. Leaves the pen, brush and
    // current position as they were.
    BOOL DrawLabel(CPoint centre, const std::string& text);
    // The size in device pixels of the box DrawLabel draws for a text, wherever it is drawn.
    CSize GetLabelExtent(const std::string& text);

    // A logical rectangle, normalised (left <= right, top <= bottom as numbers), outside which a
    // one-pixel line or a point changes no pixel: the block the device may draw on, widened by
    // a pixel on each side for the rounding of points to pixels. So a scene may pass over the
    // thin primitives that lie wholly on one side of it. FALSE when the device does not say, and
    // then the rectangle spans every coordinate.
    BOOL GetClipBox(CRect* rect);

protected:
    // Device hooks. Coordinates are logical; the device converts them with the mapping above.
    virtual void DoLine(CPoint from, CPoint to) = 0;
    virtual void DoRectangle(const CRect& r) = 0;
    virtual void DoEllipse(const CRect& r) = 0;
    virtual void DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) = 0;
    virtual bool DoBitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                          std::uint32_t rop) = 0;
    // A polyline of count >= 2 points; by default one DoLine per segment, in order.
    virtual void DoPolyline(const CPoint* points, int count);
    // The block of device pixels the device may draw on (right and bottom exclusive); false when
    // it cannot tell, which is the default.
    virtual bool DoGetClipPixels(CRect* pixels);
    // A label centred on a logical point, and the size of its box. By default a label draws
    // nothing and measures 7 pixels per byte of text plus 6, by 16.
    virtual void DoLabel(CPoint centre, const std::string& text);
    virtual CSize DoLabelExtent(const std::string& text);

private:
    // Recomputes the cached factors below after the mapping changed.
    void UpdateScale();
    static std::uint64_t NextMappingStamp();

    int m_mapMode = MM_TEXT;
    CPoint m_windowOrg{0, 0};
    CSize m_windowExt{1, 1};
    CPoint m_viewportOrg{0, 0};
    CSize m_viewportExt{1, 1};
    CPen m_pen;
    CBrush m_brush;
    int m_bkMode = OPAQUE;
    CPoint m_position{0, 0};
    // Cached from the mapping: the magnitude of the scale and the signed factor of each axis, so
    // that converting a point costs a multiplication and an addition.
    double m_scale = 1.0;
    double m_factorX = 1.0;
    double m_factorY = 1.0;
    std::uint64_t m_mappingStamp;
};
