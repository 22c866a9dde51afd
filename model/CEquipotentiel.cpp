#include "model/CEquipotentiel.h"

#include "platform/core/CDC.h"

#include <cstdlib>

CEquipotentiel::CEquipotentiel(int seedX, int seedY, double potential)
    : m_seedX(seedX), m_seedY(seedY), m_potential(potential) {
    m_points.SetSize(kMaxPoints);
    m_reversePoints.SetSize(kMaxPoints);
}

CEquipotentiel::~CEquipotentiel() = default;

BOOL CEquipotentiel::IsClosedAt(int x, int y, int tolerance) const {
    return BranchClosesAt(m_points.GetData(), m_count, x, y, tolerance) ? TRUE : FALSE;
}

bool CEquipotentiel::BranchClosesAt(const CPoint* points, int count, int x, int y, int tolerance) {
    if (count <= 10)
        return false;
    for (int i = 0; i < 10; ++i) {
        const CPoint& p = points[i];
        if (std::abs(p.x - x) < tolerance && std::abs(p.y - y) < tolerance)
            return true;
    }
    return false;
}

bool CEquipotentiel::HasPolyline() const {
    if (!m_open)
        return m_count > 1;
    // Each branch adds its points but the last; the seed joins them.
    return m_count > 1 || m_reverseCount > 1;
}

void CEquipotentiel::DrawEquipotential(CDC* dc) const {
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
    // Each branch runs through its points but the last stored one.
    if (!m_open) {
        if (m_count < 1)
            return;
        dc->MoveTo(m_points[0]);
        for (int i = 1; i <= m_count - 2; ++i)
            dc->LineTo(m_points[i]);
        return;
    }
    if (m_reverseCount >= 2) {
        dc->MoveTo(m_reversePoints[m_reverseCount - 2]);
        for (int i = m_reverseCount - 3; i >= 0; --i)
            dc->LineTo(m_reversePoints[i]);
        dc->LineTo(m_seedX, m_seedY);
    } else {
        dc->MoveTo(m_seedX, m_seedY);
    }
    for (int i = 0; i <= m_count - 2; ++i)
        dc->LineTo(m_points[i]);
}
