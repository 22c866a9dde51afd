/*
 * Places a moving charge, draws its disc and force arrows, and computes the box around them.
 * Forces are drawn from the truncated centre at one world unit per unit of force. The bounds and
 * the drawing derive the arrow tips through the same AddTruncated steps, so the two must change
 * together.
 */
#include "model/CMobileCharge.h"

#include "model/DrawArrowHead.h"
#include "model/PhysicalConstants.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"

#include <algorithm>

CRect CMobileCharge::MobileChargeBounds() const {
    int cx = TruncateToInt(m_position.x);
    int cy = TruncateToInt(m_position.y);
    int r = m_radius;
    // World y grows upwards, so top is the larger y: centre (500, 500) and radius 50 give left
    // 450, top 550, right 550, bottom 450.
    CRect b(AddTruncated(cx, -r), AddTruncated(cy, r), AddTruncated(cx, r), AddTruncated(cy, -r));
    // The weight points straight down and can only lower the bottom: a weight of 80 moves it from
    // 450 to 420.
    b.bottom = std::min(b.bottom, AddTruncated(cy, -double(TruncateToInt(m_weight))));
    for (const CFloatPoint* v : {&m_electricForce, &m_resultantForce}) {
        int ex = AddTruncated(cx, v->x);
        int ey = AddTruncated(cy, v->y);
        b.left = std::min(b.left, ex);
        b.top = std::max(b.top, ey);
        b.right = std::max(b.right, ex);
        b.bottom = std::min(b.bottom, ey);
    }
    return b;
}

void CMobileCharge::PlaceAt(const CFloatPoint& point) {
    m_startPosition = point;
    m_position = m_startPosition;
}

void CMobileCharge::DrawMobileCharge(CDC* dc) const {
    dc->SelectStockObject(WHITE_PEN);
    dc->SelectObject(CBrush(m_sign == ChargeSign::Positive ? RGB(255, 0, 0) : RGB(0, 0, 255)));
    int x = TruncateToInt(m_position.x);
    int y = TruncateToInt(m_position.y);
    int r = m_radius;
    dc->Ellipse(x - r, y + r, x + r, y - r);
}

void CMobileCharge::DrawForces(CDC* dc) const {
    int x = TruncateToInt(m_position.x);
    int y = TruncateToInt(m_position.y);
    int w = TruncateToInt(m_weight);
    // The weight tip and the end of its left barb.
    int wy = AddTruncated(y, -double(w));
    int barbY = AddTruncated(wy, 30.0);

    dc->SelectObject(CPen(PS_SOLID, 16, RGB(0, 0, 0)));
    dc->MoveTo(x, y);
    dc->LineTo(x, wy);
    dc->MoveTo(x - 30, barbY);
    dc->LineTo(x, wy);
    dc->LineTo(x + 30, barbY);

    const CFloatPoint& fe = m_electricForce;
    const CFloatPoint& f = m_resultantForce;
    // A zero electric force has no direction for an arrowhead, so the weight arrow stands alone.
    if (fe.x == 0.0 && fe.y == 0.0 && fe.z == 0.0)
        return;
    int feX = AddTruncated(x, fe.x);
    int feY = AddTruncated(y, fe.y);
    int fX = AddTruncated(x, f.x);
    int fY = AddTruncated(y, f.y);

    dc->MoveTo(x, y);
    dc->LineTo(feX, feY);
    DrawArrowHead(dc, 30, fe.CalcRadians(), m_position.x + fe.x, m_position.y + fe.y);

    dc->SelectObject(CPen(PS_SOLID, 16, RGB(255, 255, 0)));
    dc->MoveTo(x, y);
    dc->LineTo(fX, fY);
    DrawArrowHead(dc, 30, f.CalcRadians(), m_position.x + f.x, m_position.y + f.y);

    // Width 0 keeps the pen one pixel wide, which GDI needs for a dotted style; the transparent
    // mode leaves the gaps unpainted.
    dc->SelectObject(CPen(PS_DOT, 0, RGB(0, 0, 0)));
    dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(x - 30, barbY);
    dc->LineTo(fX, fY);
    dc->LineTo(feX, feY);
}
