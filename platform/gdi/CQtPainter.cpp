#include "platform/gdi/CQtPainter.h"

#include "platform/gdi/CBitmapPixels.h"
#include "platform/gdi/CMemoryDC.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

// The image's pixel value of an opaque colour.
inline QRgb PixelOf(COLORREF color) {
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

Qt::PenCapStyle CapOf(const CPen& pen) {
    switch (pen.EndCap()) {
    case PS_ENDCAP_SQUARE:
        return Qt::SquareCap;
    case PS_ENDCAP_FLAT:
        return Qt::FlatCap;
    default:
        return Qt::RoundCap;
    }
}

// std::lround: the nearest integer, halves away from zero. Within the int range the fraction
// left after truncation is exact, so comparing it with one half decides without a library call.
[[gnu::always_inline]] inline int RoundToPixel(double v) {
    if (!(v > -2147483647.0 && v < 2147483647.0))
        return static_cast<int>(std::lround(v));
    // Added as comparisons rather than chosen by branches: the fractions of a scene's points
    // fall either way at random, and a mispredicted branch costs more than the whole rounding.
    const int t = static_cast<int>(v);
    const double fraction = v - static_cast<double>(t);
    return t + static_cast<int>(fraction >= 0.5) - static_cast<int>(fraction <= -0.5);
}

// Sets n pixels of a row to one colour, four at a time through a block of them (the last four
// may overlap the ones before), which costs far less than a pixel at a time for the short rows
// of the cells and the long ones of a clear.
void FillRow(QRgb* row, int n, QRgb rgb) {
    if (n < 4) {
        for (int i = 0; i < n; ++i)
            row[i] = rgb;
        return;
    }
    const QRgb block[4] = {rgb, rgb, rgb, rgb};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        std::memcpy(row + i, block, sizeof block);
    if (i < n)
        std::memcpy(row + n - 4, block, sizeof block);
}

// Calls fill for each of count rows, stride pixels apart. Blocks of 8 to 16 rows (the cells of
// a scene) are taken as their first eight rows and their last eight, which may share rows and
// fill them twice with the same colour: a fixed count of rows, whose end the processor foresees,
// where a count that changes from cell to cell would be mispredicted.
template <typename Fill> void ForEachRow(QRgb* row, qsizetype stride, int count, Fill fill) {
    if (count >= 8 && count <= 16) {
        QRgb* last = row + (count - 8) * stride;
        for (int k = 0; k < 8; ++k, row += stride, last += stride) {
            fill(row);
            fill(last);
        }
        return;
    }
    for (; count > 0; --count, row += stride)
        fill(row);
}

// Sets the first n pixels of count rows, stride pixels apart, to one colour. Rows of 4 to 16
// pixels (the cells of a scene) take two or four stores of four pixels each, overlapping where
// n is not a multiple of four, with no loop along the row.
void FillRows(QRgb* row, qsizetype stride, int count, int n, QRgb rgb) {
    const QRgb block[4] = {rgb, rgb, rgb, rgb};
    if (n >= 4 && n <= 8) {
        ForEachRow(row, stride, count, [&](QRgb* r) {
            std::memcpy(r, block, sizeof block);
            std::memcpy(r + n - 4, block, sizeof block);
        });
    } else if (n > 8 && n <= 16) {
        ForEachRow(row, stride, count, [&](QRgb* r) {
            std::memcpy(r, block, sizeof block);
            std::memcpy(r + 4, block, sizeof block);
            std::memcpy(r + n - 8, block, sizeof block);
            std::memcpy(r + n - 4, block, sizeof block);
        });
    } else {
        for (; count > 0; --count, row += stride)
            FillRow(row, n, rgb);
    }
}

// The one-pixel line walk from a up to, not including, b, both inside the picture: the lengths
// are smaller than the picture, so they fit an int, and no pixel needs a test. Along the longer
// axis the walk steps at every pixel; along the shorter one when twice the error falls below the
// longer length (the error counted with its sign turned when y is the longer axis), which is the
// same walk as stepping each axis on its own test. The step is taken as a mask rather than by a
// branch, which short segments in every direction would mispredict at random.
[[gnu::always_inline]] inline void WalkInside(uchar* bits, qsizetype stride, QPoint a, QPoint b,
                                              QRgb rgb) {
    const int ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const int ldx = std::abs(bx - ax), ldy = std::abs(by - ay);
    const qsizetype stridePixels = stride / static_cast<qsizetype>(sizeof(QRgb));
    const qsizetype xStep = ax < bx ? 1 : -1;
    const qsizetype rowStep = ay < by ? stridePixels : -stridePixels;
    const int major = std::max(ldx, ldy), minor = std::min(ldx, ldy);
    // Which axis is the longer one is picked by a mask too, so that it adds no branch either.
    const qsizetype xMajor = -static_cast<qsizetype>(ldx >= ldy);
    const qsizetype majorStep = (xStep & xMajor) | (rowStep & ~xMajor);
    const qsizetype minorStep = (rowStep & xMajor) | (xStep & ~xMajor);
    QRgb* pixel = reinterpret_cast<QRgb*>(bits + ay * stride) + ax;
    int err = major - minor;
    for (int steps = major; steps > 0; --steps) {
        *pixel = rgb;
        const int mask = -static_cast<int>(2 * err < major);
        err += (major & mask) - minor;
        pixel += majorStep + (minorStep & mask);
    }
}

// The device pixel of a logical point, inlined where the painter converts points by the
// thousand.
[[gnu::always_inline]] inline QPoint ToDevice(const CDC& dc, int x, int y) {
    return {RoundToPixel(dc.LogicalToDeviceX(x)), RoundToPixel(dc.LogicalToDeviceY(y))};
}

} // namespace

QPoint CQtPainter::DevicePoint(const CDC& dc, int x, int y) {
    return ToDevice(dc, x, y);
}

QRect CQtPainter::DeviceRect(const CDC& dc, int x1, int y1, int x2, int y2) {
    QPoint a = ToDevice(dc, x1, y1);
    QPoint b = ToDevice(dc, x2, y2);
    int left = std::min(a.x(), b.x());
    int right = std::max(a.x(), b.x());
    int top = std::min(a.y(), b.y());
    int bottom = std::max(a.y(), b.y());
    return QRect(left, top, right - left, bottom - top);
}

bool CQtPainter::ApplyPen(const CDC& dc, bool dotsAsSolidBackground) {
    const CPen& pen = dc.GetCurrentPen();
    if (m_penValid && m_penKey == pen && m_penScale == dc.ScaleX() &&
        m_penDotsSolid == dotsAsSolidBackground)
        return !pen.IsNull();
    // Held-back segments belong to the pen that is about to be replaced.
    m_penValid = true;
    m_penKey = pen;
    m_penScale = dc.ScaleX();
    m_penDotsSolid = dotsAsSolidBackground;
    if (pen.IsNull()) {
        Painter().setPen(Qt::NoPen);
        return false;
    }
    QColor color = ToQColor(pen.Color());
    if (pen.DashStyle() == PS_DOT) {
        // Dotted lines are always one pixel wide, like the system's cosmetic dotted pen.
        QPen q(dotsAsSolidBackground ? QColor(Qt::white) : color, 1);
        q.setCosmetic(true);
        q.setCapStyle(Qt::FlatCap);
        if (!dotsAsSolidBackground)
            q.setDashPattern({3.0, 3.0});
        Painter().setPen(q);
        return true;
    }
    if (pen.Width() == 0) {
        // A one-pixel line leaves out its last pixel, as the system's lines do.
        QPen q(color, 1);
        q.setCosmetic(true);
        q.setCapStyle(Qt::FlatCap);
        Painter().setPen(q);
        return true;
    }
    double width = std::max(1.0, std::round(pen.Width() * dc.ScaleX()));
    QPen q(color, width);
    q.setCapStyle(CapOf(pen));
    q.setJoinStyle(Qt::RoundJoin);
    Painter().setPen(q);
    return true;
}

void CQtPainter::ApplyBrush(const CDC& dc) {
    const CBrush& brush = dc.GetCurrentBrush();
    if (brush.IsNull()) {
        SetNoBrush();
        return;
    }
    if (m_brushValid && !m_brushNull && m_brushColor == brush.Color())
        return;
    m_brushValid = true;
    m_brushNull = false;
    m_brushColor = brush.Color();
    Painter().setBrush(ToQColor(brush.Color()));
}

void CQtPainter::SetNoBrush() {
    if (m_brushValid && m_brushNull)
        return;
    m_brushValid = true;
    m_brushNull = true;
    Painter().setBrush(Qt::NoBrush);
}

bool CQtPainter::Begin(QPaintDevice* device) {
    End();
    if (device == nullptr || !Painter().begin(device))
        return false;
    Painter().setRenderHint(QPainter::Antialiasing, false);
    ForgetTools();
    return true;
}

void CQtPainter::End() {
    if (State().isActive())
        Painter().end();
    ForgetTools();
}

void CQtPainter::SetClip(const QRect* pixels) {
    if (!State().isActive()) {
        m_plainKnown = false;
        return;
    }
    // What is held back is written within the old bounds before they change.
    QPainter& painter = Painter();
    m_plainKnown = false;
    m_clipped = pixels != nullptr;
    if (m_clipped) {
        m_clip = *pixels;
        painter.setClipRect(m_clip);
    } else {
        painter.setClipping(false);
    }
}

QImage* CQtPainter::FindPlainImage() {
    m_plainKnown = true;
    m_plainImage = nullptr;
    const QPainter& state = State();
    QPaintDevice* device = state.device();
    if (device == nullptr || device->devType() != QInternal::Image ||
        state.hasClipping() != m_clipped || !state.transform().isIdentity() ||
        state.opacity() != 1.0 || state.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if (image->format() == QImage::Format_RGB32) {
        m_plainImage = image;
        m_bits = image->bits();
        m_stride = image->bytesPerLine();
        m_width = image->width();
        m_height = image->height();
        m_bounds = m_clipped ? image->rect().intersected(m_clip) : image->rect();
    }
    return m_plainImage;
}

// The scene fills its cells a column at a time, top to bottom, each column touching the one
// before: the covered part grows as a column and a block of whole columns.
inline bool CQtPainter::Cover(int left, int top, int right, int bottom) {
    if (m_column.isEmpty()) {
        m_column = QRect(QPoint(left, top), QPoint(right, bottom));
        return true;
    }
    if (left == m_column.left() && right == m_column.right() && top <= m_column.bottom() + 1 &&
        bottom >= m_column.top() - 1) {
        m_column.setTop(std::min(top, m_column.top()));
        m_column.setBottom(std::max(bottom, m_column.bottom()));
        return true;
    }
    // A new column: the one before joins the block of columns, if it spans the same rows and
    // meets it.
    if (m_columns.isEmpty()) {
        m_columns = m_column;
    } else if (m_column.top() == m_columns.top() && m_column.bottom() == m_columns.bottom() &&
               m_column.left() <= m_columns.right() + 1 &&
               m_column.right() >= m_columns.left() - 1) {
        m_columns.setLeft(std::min(m_column.left(), m_columns.left()));
        m_columns.setRight(std::max(m_column.right(), m_columns.right()));
    } else {
        return false;
    }
    m_column = QRect(QPoint(left, top), QPoint(right, bottom));
    return true;
}

// The thousands of potential cells of a scene are plain opaque blocks: on a plain image they are
// filled here, row by row, exactly the pixels the painter's fillRect would cover.
bool CQtPainter::FillBlock(const QRect& box, COLORREF color) {
    QImage* image = PlainImage();
    if (image == nullptr)
        return false;
    // The box is normalised (not empty), so its part inside the bounds is plain arithmetic.
    const int left = std::max(box.left(), m_bounds.left());
    const int right = std::min(box.right(), m_bounds.right());
    const int top = std::max(box.top(), m_bounds.top());
    const int bottom = std::min(box.bottom(), m_bounds.bottom());
    if (left > right || top > bottom)
        return true;
    if (!m_heldColumns.empty())
        FinishHeld();
    else if (m_whiteHeld && !Cover(left, top, right, bottom))
        WriteHeldWhite();
    const QRgb rgb = PixelOf(color);
    QRgb* first = reinterpret_cast<QRgb*>(m_bits + top * m_stride) + left;
    FillRows(first, m_stride / static_cast<qsizetype>(sizeof(QRgb)), bottom - top + 1,
             right - left + 1, rgb);
    return true;
}

// Writes the held-back clear where nothing has been filled over it: in each row, the pixels of
// the clear outside the covered spans of the column and of the block of columns.
void CQtPainter::WriteHeldWhite() {
    m_whiteHeld = false;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = m_white.top(); y <= m_white.bottom(); ++y) {
        // The covered spans of this row, as [from, to] pairs in increasing order of from.
        int spans[2][2];
        int count = 0;
        for (const QRect* cover : {&m_columns, &m_column}) {
            if (!cover->isEmpty() && y >= cover->top() && y <= cover->bottom()) {
                spans[count][0] = cover->left();
                spans[count][1] = cover->right();
                ++count;
            }
        }
        if (count == 2 && spans[1][0] < spans[0][0]) {
            std::swap(spans[0][0], spans[1][0]);
            std::swap(spans[0][1], spans[1][1]);
        }
        QRgb* row = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        int x = m_white.left();
        for (int k = 0; k <= count; ++k) {
            const int end =
                k < count ? std::min(spans[k][0] - 1, m_white.right()) : m_white.right();
            if (x <= end)
                FillRow(row + x, end - x + 1, white);
            if (k < count)
                x = std::max(x, spans[k][1] + 1);
        }
    }
    m_column = m_columns = QRect();
}

// A vertical segment covers, in its column, the rows from a up to, not including, b, within
// the bounds: the same pixels as the line walk. Held only when its column is inside the bounds
// and it crosses enough rows for the row-wise writing to pay.
bool CQtPainter::HoldColumn(QPoint a, QPoint b, COLORREF color) {
    const int x = a.x(), ay = a.y(), by = b.y();
    if (x < m_bounds.left() || x > m_bounds.right())
        return false;
    const int from = std::max(ay < by ? ay : by + 1, m_bounds.top());
    const int to = std::min(ay < by ? by - 1 : ay, m_bounds.bottom());
    if (to - from + 1 < kHeldColumnRows)
        return false;
    // A long run of them is written before it grows, to keep the rows' scan short.
    if (m_heldColumns.size() >= 1024)
        WriteHeldColumns();
    if (m_heldColumns.empty()) {
        m_heldTop = from;
        m_heldBottom = to;
        m_heldSameRows = true;
    } else {
        m_heldSameRows = m_heldSameRows && from == m_heldTop && to == m_heldBottom;
        m_heldTop = std::min(m_heldTop, from);
        m_heldBottom = std::max(m_heldBottom, to);
    }
    m_heldColumns.push_back({x, from, to, PixelOf(color)});
    return true;
}

// Each row in turn, the pixels of the held segments that cross it, in the order they were
// drawn, so that where two cross the same pixel the later one is seen.
void CQtPainter::WriteHeldColumns() {
    for (int y = m_heldTop; y <= m_heldBottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(m_bits + y * m_stride);
        if (m_heldSameRows) {
            // All of one span of rows (the grid's lines across the picture): no test per pixel.
            for (const HeldColumn& c : m_heldColumns)
                row[c.x] = c.rgb;
        } else {
            for (const HeldColumn& c : m_heldColumns)
                if (y >= c.from && y <= c.to)
                    row[c.x] = c.rgb;
        }
    }
    m_heldColumns.clear();
}

// A scene has tens of thousands of short one-pixel segments (line polylines, field arrows); the
// painter's general line code costs several thousand instructions each, so on a plain image they
// are stepped here directly: the classic integer line walk from a up to, not including, b.
inline bool CQtPainter::PlotThinLine(QPoint a, QPoint b, COLORREF color) {
    QImage* image = PlainImage();
    if (image == nullptr)
        return false;
    const int ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const int left = m_bounds.left(), top = m_bounds.top();
    const int right = m_bounds.right() + 1, bottom = m_bounds.bottom() + 1;
    if (!(ax >= left && ax < right && ay >= top && ay < bottom && bx >= left && bx < right &&
          by >= top && by < bottom))
        return PlotThinLineAcrossEdges(a, b, color);
    FinishHeld();
    // Both ends inside (the usual case).
    WalkInside(m_bits, m_stride, a, b, PixelOf(color));
    return true;
}

// The same walk for a segment with an end outside the block that may be written.
bool CQtPainter::PlotThinLineAcrossEdges(QPoint a, QPoint b, COLORREF color) {
    const int ax = a.x(), ay = a.y(), bx = b.x(), by = b.y();
    const int left = m_bounds.left(), top = m_bounds.top();
    const int right = m_bounds.right() + 1, bottom = m_bounds.bottom() + 1;
    // Wholly outside the block: nothing to do. Very long segments go to the painter, which
    // clips them without walking every pixel.
    if ((ax < left && bx < left) || (ay < top && by < top) || (ax >= right && bx >= right) ||
        (ay >= bottom && by >= bottom))
        return true;
    const long long dx = std::llabs(static_cast<long long>(bx) - ax);
    const long long dy = std::llabs(static_cast<long long>(by) - ay);
    if (dx + dy > 4LL * (m_width + m_height))
        return false;
    if (dx == 0 && dy >= kHeldColumnRows && HoldColumn(a, b, color))
        return true;
    FinishHeld();
    const QRgb rgb = PixelOf(color);
    uchar* const bits = m_bits;
    const qsizetype stride = m_stride;
    if (dy == 0 && ay >= top && ay < bottom) {
        // Horizontal (grid lines): the pixels from a up to, not including, b, within the row.
        const int from = std::max(ax < bx ? ax : bx + 1, left);
        const int to = std::min(ax < bx ? bx - 1 : ax, right - 1);
        QRgb* row = reinterpret_cast<QRgb*>(bits + ay * stride);
        if (from <= to)
            FillRow(row + from, to - from + 1, rgb);
        return true;
    }
    if (dx == 0 && ax >= left && ax < right) {
        // Vertical (grid lines): the same down a column.
        const int from = std::max(ay < by ? ay : by + 1, top);
        const int to = std::min(ay < by ? by - 1 : ay, bottom - 1);
        uchar* at = bits + ax * static_cast<qsizetype>(sizeof(QRgb));
        for (int y = from; y <= to; ++y)
            reinterpret_cast<QRgb*>(at + y * stride)[0] = rgb;
        return true;
    }
    // Otherwise the walk, writing only the pixels inside the block.
    const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
    int x = ax, y = ay;
    long long err = dx - dy;
    while (x != bx || y != by) {
        if (x >= left && x < right && y >= top && y < bottom)
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    return true;
}

bool CQtPainter::OutsideClip(int left, int top, int right, int bottom, int reach) const {
    return m_clipped && (right + reach < m_clip.left() || left - reach > m_clip.right() ||
                         bottom + reach < m_clip.top() || top - reach > m_clip.bottom());
}

int CQtPainter::PenReach(const CDC& dc) {
    const CPen& pen = dc.GetCurrentPen();
    if (pen.Width() == 0 || pen.DashStyle() == PS_DOT)
        return 2;
    const double width = std::round(pen.Width() * dc.ScaleX());
    return width < 1e6 ? static_cast<int>(width) + 2 : 1000000;
}

void CQtPainter::Line(const CDC& dc, CPoint from, CPoint to) {
    // A plain image known means a painter drawing on it (see ForgetTools), which spares the
    // thousands of segments of a scene the question to the painter.
    if (!(m_plainKnown && m_plainImage != nullptr) && !State().isActive())
        return;
    // A polyline's segment starts where the one before ended: its device point is kept.
    const std::uint64_t stamp = dc.MappingStamp();
    QPoint a =
        stamp == m_endStamp && from == m_endLogical ? m_endDevice : ToDevice(dc, from.x, from.y);
    QPoint b = ToDevice(dc, to.x, to.y);
    m_endStamp = stamp;
    m_endLogical = to;
    m_endDevice = b;
    // A segment whose pen cannot reach the clip block changes no pixel. The painter starts each
    // segment's dots afresh, so leaving one out does not move the dots of the next.
    if (m_clipped && OutsideClip(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                                 std::max(a.x(), b.x()), std::max(a.y(), b.y()), PenReach(dc)))
        return;
    // One-pixel solid segments on a plain image write or hold their pixels themselves.
    const CPen& pen = dc.GetCurrentPen();
    if (pen.Width() == 0 && pen.DashStyle() == PS_SOLID && PlotThinLine(a, b, pen.Color()))
        return;
    if (pen.DashStyle() == PS_DOT && dc.GetBkMode() == OPAQUE && !pen.IsNull()) {
        // Opaque background: the gaps between the dots are filled with the background colour.
        ApplyPen(dc, true);
        Painter().drawLine(a, b);
        if (ApplyPen(dc))
            Painter().drawLine(a, b);
        return;
    }
    if (!ApplyPen(dc))
        return;
    Painter().drawLine(a, b);
}

// A line of the scene has up to thousands of segments of two or three pixels, a third of them
// often off the picture: here each point is converted once, a segment with both ends inside is
// walked straight away, one wholly on one side of the block that may be written is passed over,
// and only the rest take the general way, all with the same pixels as Line.
void CQtPainter::Polyline(const CDC& dc, const CPoint* points, int count) {
    const CPen& pen = dc.GetCurrentPen();
    if (pen.Width() != 0 || pen.DashStyle() != PS_SOLID || PlainImage() == nullptr) {
        for (int i = 1; i < count; ++i)
            Line(dc, points[i - 1], points[i]);
        return;
    }
    // The next Line converts its start afresh.
    m_endStamp = 0;
    const COLORREF color = pen.Color();
    const QRgb rgb = PixelOf(color);
    const int left = m_bounds.left(), top = m_bounds.top();
    const int right = m_bounds.right() + 1, bottom = m_bounds.bottom() + 1;
    auto inside = [&](QPoint p) {
        return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
    };
    QPoint a = ToDevice(dc, points[0].x, points[0].y);
    bool aInside = inside(a);
    for (int i = 1; i < count; ++i) {
        const QPoint b = ToDevice(dc, points[i].x, points[i].y);
        const bool bInside = inside(b);
        if (aInside && bInside) {
            FinishHeld();
            WalkInside(m_bits, m_stride, a, b, rgb);
        } else if (!((a.x() < left && b.x() < left) || (a.y() < top && b.y() < top) ||
                     (a.x() >= right && b.x() >= right) || (a.y() >= bottom && b.y() >= bottom))) {
            if (!PlotThinLineAcrossEdges(a, b, color) && ApplyPen(dc))
                Painter().drawLine(a, b);
        }
        a = b;
        aInside = bInside;
    }
}

bool CQtPainter::ClipPixels(QRect* block) {
    if (PlainImage() == nullptr)
        return false;
    *block = m_bounds;
    return true;
}

void CQtPainter::Rectangle(const CDC& dc, const CRect& r) {
    if (!(m_plainKnown && m_plainImage != nullptr) && !State().isActive())
        return;
    QRect box = DeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_clipped && OutsideClip(box.left(), box.top(), box.right(), box.bottom(), PenReach(dc)))
        return;
    const CBrush& brush = dc.GetCurrentBrush();
    if (!brush.IsNull() && !FillBlock(box, brush.Color()))
        Painter().fillRect(box, ToQColor(brush.Color()));
    // No outline with the NULL pen (the cells of a scene): nothing to give the painter.
    if (!dc.GetCurrentPen().IsNull() && ApplyPen(dc)) {
        SetNoBrush();
        Painter().drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void CQtPainter::Ellipse(const CDC& dc, const CRect& r) {
    if (!State().isActive())
        return;
    QRect box = DeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_clipped && OutsideClip(box.left(), box.top(), box.right(), box.bottom(), PenReach(dc)))
        return;
    ApplyPen(dc);
    ApplyBrush(dc);
    Painter().drawEllipse(box.adjusted(0, 0, -1, -1));
}

void CQtPainter::PatBlt(const CDC& dc, int x, int y, int width, int height, std::uint32_t rop) {
    if (!State().isActive())
        return;
    QRect box = DeviceRect(dc, x, y, x + width, y + height);
    if (box.isEmpty())
        return;
    if (rop == WHITENESS) {
        // On a plain image the clear is held back (see FinishHeld), after any clear held
        // before it is written.
        if (PlainImage() != nullptr) {
            FinishHeld();
            m_white = box.intersected(m_bounds);
            m_whiteHeld = !m_white.isEmpty();
            m_column = m_columns = QRect();
        } else {
            Painter().fillRect(box, Qt::white);
        }
    } else if (rop == BLACKNESS) {
        if (!FillBlock(box, RGB(0, 0, 0)))
            Painter().fillRect(box, Qt::black);
    }
}

bool CQtPainter::BitBlt(const CDC& dc, int x, int y, int width, int height, CDC* source, int xSrc,
                        int ySrc, std::uint32_t rop) {
    if (!State().isActive())
        return false;
    if (rop == WHITENESS || rop == BLACKNESS) {
        PatBlt(dc, x, y, width, height, rop);
        return true;
    }
    if (rop != SRCCOPY)
        return false;
    auto* memory = dynamic_cast<CMemoryDC*>(source);
    if (memory == nullptr || memory->GetSelectedBitmap() == nullptr ||
        !memory->GetSelectedBitmap()->IsValid())
        return false;
    // Read through the one way to a bitmap's picture, which writes first what its context (this
    // painter, for a copy within one picture) holds back; the painter writes what it holds
    // itself before it draws.
    const QImage& image = CBitmapPixels::Read(*memory->GetSelectedBitmap());
    QRect target = DeviceRect(dc, x, y, x + width, y + height);
    QRect from = DeviceRect(*source, xSrc, ySrc, xSrc + width, ySrc + height);
    if (target.isEmpty() || from.isEmpty())
        return true;
    if (State().device() == &image) {
        // Copying within one picture: take the block out first so that it is not overwritten
        // while it is read.
        QImage block = image.copy(from);
        Painter().drawImage(target, block);
    } else {
        Painter().drawImage(target, image, from);
    }
    return true;
}

namespace {

// Text needs the toolkit's font system, which only an application object brings. A program that
// draws pictures without any window (the picture export) has none: one is made then, on the
// platform that needs no display, and kept until the process ends.
// Its start-up notes (a missing runtime folder, say) concern no window and are not the user's
// business: they are left out while it starts, and only a fatal message gets through.
void StartupMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg) {
        std::fputs(message.toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        std::abort();
    }
}

void EnsureTextRendering() {
    if (QGuiApplication::instance() != nullptr)
        return;
    static int argc = 3;
    static char name[] = "quorvane";
    static char option[] = "-platform";
    static char platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
    // The font system starts with the first font's metrics.
    (void)QFontMetrics(QFont()).height();
    qInstallMessageHandler(previous);
}

// The labels' font: the toolkit's sans-serif face at a fixed pixel size, so that a label has the
// same size in the window and in an exported picture.
const QFont& LabelFont() {
    EnsureTextRendering();
    static const QFont font = [] {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(12);
        return f;
    }();
    return font;
}

// Pixels between the text and the box's edges.
constexpr int kLabelPadX = 3;
constexpr int kLabelPadY = 1;

// Each label's whole picture (the box, its outline and the text), drawn once per text and kept:
// a paint then copies one small opaque image per label instead of laying out and drawing its
// text again. Numbers repeat from paint to paint; the store is emptied when it grows large, as
// it does while a drag changes every value.
const QImage& LabelPicture(const std::string& text) {
    static std::unordered_map<std::string, QImage> pictures;
    if (const auto found = pictures.find(text); found != pictures.end())
        return found->second;
    constexpr std::size_t kMostPictures = 4096;
    if (pictures.size() >= kMostPictures)
        pictures.clear();
    const QFont& font = LabelFont();
    static const QFontMetrics metrics(font);
    const QString string = QString::fromUtf8(text.data(), qsizetype(text.size()));
    QImage picture(metrics.horizontalAdvance(string) + 2 * kLabelPadX + 2,
                   metrics.height() + 2 * kLabelPadY + 2, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(picture.rect(), Qt::AlignCenter, string);
    painter.end();
    return pictures.emplace(text, std::move(picture)).first->second;
}

} // namespace

QSize CQtPainter::LabelExtent(const std::string& text) {
    return LabelPicture(text).size();
}

void CQtPainter::Label(const CDC& dc, CPoint centre, const std::string& text) {
    if (!State().isActive())
        return;
    const QImage& picture = LabelPicture(text);
    const QPoint c = DevicePoint(dc, centre.x, centre.y);
    const QRect box(c.x() - picture.width() / 2, c.y() - picture.height() / 2, picture.width(),
                    picture.height());
    if (m_clipped && OutsideClip(box.left(), box.top(), box.right(), box.bottom(), 1))
        return;
    Painter().drawImage(box.topLeft(), picture);
}
