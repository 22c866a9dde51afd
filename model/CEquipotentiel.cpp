#include "model/CEquipotentiel.h"

#include "platform/core/CDC.h"

#include <cstdlib>

CEquipotentiel::CEquipotentiel(int seedX, int seedY, double potential)
    : m_seedX(seedX), m_seedY(seedY), m_potential(potential) {
    m_points.SetSize(kMaxPoints);
}

CEquipotentiel::~CEquipotentiel() = default;

BOOL CEquipotentiel::IsClosedAt(int x, int y, int tolerance) const {
    if (m_count <= 10)
        return FALSE;
    for (int i = 0; i < 10; ++i) {
        const CPoint& p = m_points[i];
        if (std::abs(p.x - x) < tolerance && std::abs(p.y - y) < tolerance)
            return TRUE;
    }
    return FALSE;
}

void CEquipotentiel::DrawEquipotential(CDC* dc) const {
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
    // The polyline runs through the first m_count - 1 points; the last stored point is left out.
    if (m_count < 1)
        return;
    dc->MoveTo(m_points[0]);
    for (int i = 1; i <= m_count - 2; ++i)
        dc->LineTo(m_points[i]);
}
