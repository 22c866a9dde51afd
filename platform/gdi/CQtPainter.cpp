#include "platform/gdi/CQtPainter.h"

#include "platform/gdi/CBitmapImpl.h"
#include "platform/gdi/CMemoryDC.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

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
int RoundToPixel(double v) {
    if (!(v > -2147483647.0 && v < 2147483647.0))
        return static_cast<int>(std::lround(v));
    const int t = static_cast<int>(v);
    const double fraction = v - static_cast<double>(t);
    return fraction >= 0.5 ? t + 1 : fraction <= -0.5 ? t - 1 : t;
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

} // namespace

QPoint CQtPainter::DevicePoint(const CDC& dc, int x, int y) {
    return {RoundToPixel(dc.LogicalToDeviceX(x)), RoundToPixel(dc.LogicalToDeviceY(y))};
}

QRect CQtPainter::DeviceRect(const CDC& dc, int x1, int y1, int x2, int y2) {
    QPoint a = DevicePoint(dc, x1, y1);
    QPoint b = DevicePoint(dc, x2, y2);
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
        m_painter.setPen(Qt::NoPen);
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
        m_painter.setPen(q);
        return true;
    }
    if (pen.Width() == 0) {
        // A one-pixel line leaves out its last pixel, as the system's lines do.
        QPen q(color, 1);
        q.setCosmetic(true);
        q.setCapStyle(Qt::FlatCap);
        m_painter.setPen(q);
        return true;
    }
    double width = std::max(1.0, std::round(pen.Width() * dc.ScaleX()));
    QPen q(color, width);
    q.setCapStyle(CapOf(pen));
    q.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(q);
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
    m_painter.setBrush(ToQColor(brush.Color()));
}

void CQtPainter::SetNoBrush() {
    if (m_brushValid && m_brushNull)
        return;
    m_brushValid = true;
    m_brushNull = true;
    m_painter.setBrush(Qt::NoBrush);
}

void CQtPainter::SetClip(const QRect* pixels) {
    m_plainKnown = false;
    if (!m_painter.isActive())
        return;
    m_clipped = pixels != nullptr;
    if (m_clipped) {
        m_clip = *pixels;
        m_painter.setClipRect(m_clip);
    } else {
        m_painter.setClipping(false);
    }
}

QImage* CQtPainter::FindPlainImage() {
    m_plainKnown = true;
    m_plainImage = nullptr;
    QPaintDevice* device = m_painter.device();
    if (device == nullptr || device->devType() != QInternal::Image ||
        m_painter.hasClipping() != m_clipped || !m_painter.transform().isIdentity() ||
        m_painter.opacity() != 1.0 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver)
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

// The thousands of potential cells of a scene are plain opaque blocks: on a plain image they are
// filled here, row by row, exactly the pixels the painter's fillRect would cover.
bool CQtPainter::FillBlock(const QRect& box, COLORREF color) {
    QImage* image = PlainImage();
    if (image == nullptr)
        return false;
    const QRect clipped = box.intersected(m_bounds);
    if (clipped.isEmpty())
        return true;
    const QRgb rgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    uchar* const bits = m_bits;
    const qsizetype stride = m_stride;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        FillRow(row + clipped.left(), clipped.width(), rgb);
    }
    return true;
}

// A scene has tens of thousands of short one-pixel segments (line polylines, field arrows); the
// painter's general line code costs several thousand instructions each, so on a plain image they
// are stepped here directly: the classic integer line walk from a up to, not including, b.
bool CQtPainter::PlotThinLine(QPoint a, QPoint b, COLORREF color) {
    QImage* image = PlainImage();
    if (image == nullptr)
        return false;
    const int width = m_width, height = m_height;
    const int left = m_bounds.left(), top = m_bounds.top();
    const int right = m_bounds.right() + 1, bottom = m_bounds.bottom() + 1;
    // Wholly outside the block that may be written: nothing to do. Very long segments go to the
    // painter, which clips them without walking every pixel.
    if ((a.x() < left && b.x() < left) || (a.y() < top && b.y() < top) ||
        (a.x() >= right && b.x() >= right) || (a.y() >= bottom && b.y() >= bottom))
        return true;
    const long long dx = std::llabs(static_cast<long long>(b.x()) - a.x());
    const long long dy = std::llabs(static_cast<long long>(b.y()) - a.y());
    if (dx + dy > 4LL * (width + height))
        return false;
    const QRgb rgb = qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
    uchar* const bits = m_bits;
    const qsizetype stride = m_stride;
    if (dy == 0 && a.y() >= top && a.y() < bottom) {
        // Horizontal (grid lines): the pixels from a up to, not including, b, within the row.
        const int from = std::max(a.x() < b.x() ? a.x() : b.x() + 1, left);
        const int to = std::min(a.x() < b.x() ? b.x() - 1 : a.x(), right - 1);
        QRgb* row = reinterpret_cast<QRgb*>(bits + a.y() * stride);
        if (from <= to)
            FillRow(row + from, to - from + 1, rgb);
        return true;
    }
    if (dx == 0 && a.x() >= left && a.x() < right) {
        // Vertical (grid lines): the same down a column.
        const int from = std::max(a.y() < b.y() ? a.y() : b.y() + 1, top);
        const int to = std::min(a.y() < b.y() ? b.y() - 1 : a.y(), bottom - 1);
        uchar* at = bits + a.x() * static_cast<qsizetype>(sizeof(QRgb));
        for (int y = from; y <= to; ++y)
            reinterpret_cast<QRgb*>(at + y * stride)[0] = rgb;
        return true;
    }
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    if (a.x() >= left && a.x() < right && b.x() >= left && b.x() < right && a.y() >= top &&
        a.y() < bottom && b.y() >= top && b.y() < bottom) {
        // Wholly inside (the usual case): the same walk without a test per pixel. The lengths
        // are bounded by the picture's size above, so they fit an int.
        const int ldx = static_cast<int>(dx), ldy = static_cast<int>(dy);
        const qsizetype rowStep = sy * (stride / static_cast<qsizetype>(sizeof(QRgb)));
        QRgb* pixel = reinterpret_cast<QRgb*>(bits + a.y() * stride) + a.x();
        int err = ldx - ldy;
        for (int steps = std::max(ldx, ldy); steps > 0; --steps) {
            *pixel = rgb;
            const int e2 = 2 * err;
            if (e2 > -ldy) {
                err -= ldy;
                pixel += sx;
            }
            if (e2 < ldx) {
                err += ldx;
                pixel += rowStep;
            }
        }
        return true;
    }
    int x = a.x(), y = a.y();
    long long err = dx - dy;
    while (x != b.x() || y != b.y()) {
        if (x >= left && y >= top && x < right && y < bottom)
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
    if (!m_painter.isActive())
        return;
    QPoint a = DevicePoint(dc, from.x, from.y);
    QPoint b = DevicePoint(dc, to.x, to.y);
    // A segment whose pen cannot reach the clip block changes no pixel. The painter starts each
    // segment's dots afresh, so leaving one out does not move the dots of the next.
    if (m_clipped && OutsideClip(std::min(a.x(), b.x()), std::min(a.y(), b.y()),
                                 std::max(a.x(), b.x()), std::max(a.y(), b.y()), PenReach(dc)))
        return;
    const CPen& pen = dc.GetCurrentPen();
    if (pen.DashStyle() == PS_DOT && dc.GetBkMode() == OPAQUE && !pen.IsNull()) {
        // Opaque background: the gaps between the dots are filled with the background colour.
        ApplyPen(dc, true);
        m_painter.drawLine(a, b);
        if (ApplyPen(dc))
            m_painter.drawLine(a, b);
        return;
    }
    if (pen.Width() == 0 && pen.DashStyle() == PS_SOLID && PlotThinLine(a, b, pen.Color()))
        return;
    if (!ApplyPen(dc))
        return;
    m_painter.drawLine(a, b);
}

void CQtPainter::Rectangle(const CDC& dc, const CRect& r) {
    if (!m_painter.isActive())
        return;
    QRect box = DeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_clipped && OutsideClip(box.left(), box.top(), box.right(), box.bottom(), PenReach(dc)))
        return;
    const CBrush& brush = dc.GetCurrentBrush();
    if (!brush.IsNull() && !FillBlock(box, brush.Color()))
        m_painter.fillRect(box, ToQColor(brush.Color()));
    if (ApplyPen(dc)) {
        SetNoBrush();
        m_painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void CQtPainter::Ellipse(const CDC& dc, const CRect& r) {
    if (!m_painter.isActive())
        return;
    QRect box = DeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (m_clipped && OutsideClip(box.left(), box.top(), box.right(), box.bottom(), PenReach(dc)))
        return;
    ApplyPen(dc);
    ApplyBrush(dc);
    m_painter.drawEllipse(box.adjusted(0, 0, -1, -1));
}

void CQtPainter::PatBlt(const CDC& dc, int x, int y, int width, int height, std::uint32_t rop) {
    if (!m_painter.isActive())
        return;
    QRect box = DeviceRect(dc, x, y, x + width, y + height);
    if (box.isEmpty())
        return;
    if (rop == WHITENESS) {
        if (!FillBlock(box, RGB(255, 255, 255)))
            m_painter.fillRect(box, Qt::white);
    } else if (rop == BLACKNESS) {
        if (!FillBlock(box, RGB(0, 0, 0)))
            m_painter.fillRect(box, Qt::black);
    }
}

bool CQtPainter::BitBlt(const CDC& dc, int x, int y, int width, int height, CDC* source, int xSrc,
                        int ySrc, std::uint32_t rop) {
    if (!m_painter.isActive())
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
    const QImage& image = memory->GetSelectedBitmap()->GetImpl()->image;
    QRect target = DeviceRect(dc, x, y, x + width, y + height);
    QRect from = DeviceRect(*source, xSrc, ySrc, xSrc + width, ySrc + height);
    if (target.isEmpty() || from.isEmpty())
        return true;
    if (m_painter.device() == &image) {
        // Copying within one picture: take the block out first so that it is not overwritten
        // while it is read.
        QImage block = image.copy(from);
        m_painter.drawImage(target, block);
    } else {
        m_painter.drawImage(target, image, from);
    }
    return true;
}
