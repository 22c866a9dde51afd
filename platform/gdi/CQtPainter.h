// CQtPainter: draws the primitives of a CDC with a QPainter, for the memory context (into a
// bitmap) and for the paint context of a window. Every logical coordinate goes through the
// context's mapping and is rounded to a device pixel; anti-aliasing is off so that pixels follow
// the logical geometry. Pens: width 0 is one pixel; wider pens are in logical units (at least one
// pixel) with the cap their style names; PS_DOT is a one-pixel line of 3 pixels on, 3 off, whose
// gaps are white in OPAQUE background mode and untouched in TRANSPARENT mode; the NULL pen draws
// nothing. Rectangles and ellipses cover the device pixels from their smaller corner up to, not
// including, the larger one. Interface thread only.
#pragma once

#include "platform/core/CDC.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

#include <vector>

class QImage;
class QPaintDevice;
class QPainter;

class CQtPainter {
public:
    explicit CQtPainter(QPainter& painter) : m_painter(painter) {}
    ~CQtPainter() { FinishHeld(); }
    CQtPainter(const CQtPainter&) = delete;
    CQtPainter& operator=(const CQtPainter&) = delete;

    void Line(const CDC& dc, CPoint from, CPoint to);
    // The segments between count points in turn, each drawn as Line draws it.
    void Polyline(const CDC& dc, const CPoint* points, int count);
    void Rectangle(const CDC& dc, const CRect& r);
    void Ellipse(const CDC& dc, const CRect& r);
    void PatBlt(const CDC& dc, int x, int y, int width, int height, std::uint32_t rop);
    // Copies from a memory context's bitmap; false when the source has none or rop is unknown.
    bool BitBlt(const CDC& dc, int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                std::uint32_t rop);

    // A label: the text in the label font, black, on a white box with a grey outline, centred on
    // the device pixel of a logical point; the painter's pen and brush are given back to the
    // context's. LabelExtent is the box's size in pixels.
    void Label(const CDC& dc, CPoint centre, const std::string& text);
    static QSize LabelExtent(const std::string& text);

    // Starts the painter on a device, with anti-aliasing off, after ending what it drew on
    // before; false when the painter cannot draw on it.
    bool Begin(QPaintDevice* device);
    // Writes what is held back and ends the painter, if it draws.
    void End();

    // Writes what is held back, then forgets which pen and brush the painter holds, which
    // device it draws on and any clip; for a painter begun from outside (Begin does it).
    void ForgetTools() {
        FinishHeld();
        m_penValid = m_brushValid = m_plainKnown = m_clipped = false;
    }

    // Drawing held back on a plain image: a white clear, which the cells of a scene are filled
    // over straight away, so that only the part they have not covered is written when anything
    // else comes; and one-pixel vertical lines (the grid's), which are written a row at a time
    // rather than a column at a time, far kinder to the memory of a large picture. Nothing can
    // see the picture before what is held is written: the painter is reached only through
    // Painter(), which writes it first (so every primitive the painter draws, a change of clip
    // and the painter's end come after it), and a bitmap's picture is read only through
    // CBitmapPixels::Read, which asks the context the bitmap is selected into to write it.
    void FinishHeld() {
        if (m_whiteHeld)
            WriteHeldWhite();
        if (!m_heldColumns.empty())
            WriteHeldColumns();
    }

    // Limits every later primitive to a block of device pixels (right and bottom exclusive), or
    // lifts the limit (null). Inside the block each pixel is what it would be without it.
    void SetClip(const QRect* pixels);

    // The block of device pixels that drawing may change (right and bottom exclusive): on a
    // plain image, the image within the clip; false on any other device.
    bool ClipPixels(QRect* block);

    // The device pixel of a logical point.
    static QPoint DevicePoint(const CDC& dc, int x, int y);
    // The device block spanned by two logical corners, normalised (right and bottom exclusive).
    static QRect DeviceRect(const CDC& dc, int x1, int y1, int x2, int y2);

private:
    // The painter, for anything that draws, reads or ends: what is held back is written first.
    QPainter& Painter() {
        FinishHeld();
        return m_painter;
    }
    // The painter's state (whether it draws, its device, clipping, transform), which reading
    // leaves the pixels alone.
    const QPainter& State() const { return m_painter; }

    // Prepares the painter's pen for the context's pen; false for the NULL pen.
    bool ApplyPen(const CDC& dc, bool dotsAsSolidBackground = false);
    void ApplyBrush(const CDC& dc);
    void SetNoBrush();
    // The painter's device when it is a plain RGB32 image that the painter would draw into
    // pixel for pixel (no clipping other than SetClip's block, transform, opacity or blending);
    // null otherwise. Worked out once per ForgetTools or SetClip: nothing else here changes the
    // painter's clipping, transform, opacity or composition. m_bounds is then the block of the
    // image that may be written.
    QImage* PlainImage() { return m_plainKnown ? m_plainImage : FindPlainImage(); }
    QImage* FindPlainImage();
    // Fills the device block with an opaque colour straight into the image; false when the
    // device is not a plain image, so that the painter fills it instead.
    bool FillBlock(const QRect& box, COLORREF color);
    // Adds a filled block (inside the bounds, corners inclusive) to what covers the held-back
    // clear; false when the covered part would no longer be two blocks, a column and the
    // columns before it.
    bool Cover(int left, int top, int right, int bottom);
    void WriteHeldWhite();
    // Holds back a solid one-pixel vertical segment from a up to, not including, b, which
    // crosses at least kHeldColumnRows rows of the bounds; false when it does not.
    static constexpr int kHeldColumnRows = 64;
    bool HoldColumn(QPoint a, QPoint b, COLORREF color);
    void WriteHeldColumns();
    // Whether a device block grown by reach pixels misses the clip block (never without a clip).
    bool OutsideClip(int left, int top, int right, int bottom, int reach) const;
    // How far past its end points the context's pen can colour pixels, with a pixel to spare.
    static int PenReach(const CDC& dc);
    // Draws a solid one-pixel segment straight into an image; false when the painter's device
    // is not a plain image, so that the painter draws it instead.
    bool PlotThinLine(QPoint a, QPoint b, COLORREF color);
    // Its cases for a segment with an end outside the block that may be written, apart so that
    // the walk of the usual short segment inside the picture stays small.
    [[gnu::noinline]] bool PlotThinLineAcrossEdges(QPoint a, QPoint b, COLORREF color);

    // Only Painter() and State() name it.
    QPainter& m_painter;
    // What was last given to the painter, so that a run of primitives with the same tools (the
    // thousands of cells, arrows and line segments of a scene) sets them only once.
    bool m_penValid = false;
    CPen m_penKey;
    double m_penScale = 0.0;
    bool m_penDotsSolid = false;
    bool m_brushValid = false;
    bool m_plainKnown = false;
    QImage* m_plainImage = nullptr;
    QRect m_bounds;
    // The plain image's pixels, row stride and size, taken once: the painter keeps them for as
    // long as it draws on the image, as it writes into the same pixels itself.
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_clipped = false;
    QRect m_clip;
    bool m_brushNull = false;
    COLORREF m_brushColor = 0;
    // The held-back white clear (a block of the image inside the bounds), and what has been
    // filled over it since: the column of blocks being filled, all of one left and right edge,
    // each touching or overlapping the one before (above or below it), and the block of the
    // columns before it, all of one top and bottom edge, each touching or overlapping the one
    // before (on either side).
    bool m_whiteHeld = false;
    QRect m_white;
    QRect m_column;
    QRect m_columns;
    // The held-back vertical segments, in the order drawn: column, first and last row, pixel.
    struct HeldColumn {
        int x, from, to;
        QRgb rgb;
    };
    std::vector<HeldColumn> m_heldColumns;
    int m_heldTop = 0;
    int m_heldBottom = 0;
    bool m_heldSameRows = true;
    // The last segment's end, logical and device, with the stamp of the mapping that gave it
    // (no context has stamp 0).
    std::uint64_t m_endStamp = 0;
    CPoint m_endLogical;
    QPoint m_endDevice;
};
