#include "platform/gdi/CQtPainter.h"

#include "platform/gdi/CBitmapImpl.h"
#include "platform/gdi/CMemoryDC.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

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

} // namespace

QPoint CQtPainter::DevicePoint(const CDC& dc, int x, int y) {
    return {static_cast<int>(std::lround(dc.LogicalToDeviceX(x))),
            static_cast<int>(std::lround(dc.LogicalToDeviceY(y)))};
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
    if (brush.IsNull())
        m_painter.setBrush(Qt::NoBrush);
    else
        m_painter.setBrush(ToQColor(brush.Color()));
}

void CQtPainter::Line(const CDC& dc, CPoint from, CPoint to) {
    if (!m_painter.isActive())
        return;
    QPoint a = DevicePoint(dc, from.x, from.y);
    QPoint b = DevicePoint(dc, to.x, to.y);
    const CPen& pen = dc.GetCurrentPen();
    if (pen.DashStyle() == PS_DOT && dc.GetBkMode() == OPAQUE && !pen.IsNull()) {
        // Opaque background: the gaps between the dots are filled with the background colour.
        ApplyPen(dc, true);
        m_painter.drawLine(a, b);
    }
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
    const CBrush& brush = dc.GetCurrentBrush();
    if (!brush.IsNull())
        m_painter.fillRect(box, ToQColor(brush.Color()));
    if (ApplyPen(dc)) {
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
}

void CQtPainter::Ellipse(const CDC& dc, const CRect& r) {
    if (!m_painter.isActive())
        return;
    QRect box = DeviceRect(dc, r.left, r.top, r.right, r.bottom);
    if (box.width() <= 0 || box.height() <= 0)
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
    if (rop == WHITENESS)
        m_painter.fillRect(box, Qt::white);
    else if (rop == BLACKNESS)
        m_painter.fillRect(box, Qt::black);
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
