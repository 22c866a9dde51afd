#include "model/CElectricCharge.h"

#include "model/CVisibleBlock.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>

CElectricCharge::CElectricCharge(int sign, CFloatPoint position, double charge)
    : m_sign(sign), m_charge(charge), m_position(position), m_table{}, m_tableSign(sign) {
    try {
        BuildFieldTable();
    } catch (...) {
        // A failed allocation leaves no half-built table behind.
        FreeFieldTable();
        throw;
    }
}

CElectricCharge::~CElectricCharge() {
    FreeFieldTable();
}

// One entry for the current position, charge and sign. The distance is taken in metres (world
// units x 0.001). A node exactly under the charge has no defined field: it gets zero field and
// zero potential, so adding and subtracting the entry stay exact inverses and nothing infinite
// or NaN reaches the grid.
void CElectricCharge::ComputeEntry(CFieldContribution& c, double k) const {
    CFloatPoint d = m_sign == 1 ? c.m_position - m_position : m_position - c.m_position;
    c.m_field = d;
    c.m_field.Scale(0.001);
    double r2 = c.m_field.x * c.m_field.x + c.m_field.y * c.m_field.y;
    double r = std::sqrt(r2);
    double magnitude = k / r2;
    double potential = k / r;
    if (!(r2 > 0.0) || !std::isfinite(magnitude) || !std::isfinite(potential)) {
        c.m_magnitude = 0.0;
        c.m_potential = 0.0;
        c.m_field = CFloatPoint();
        return;
    }
    c.m_magnitude = magnitude;
    c.m_potential = potential;
    c.m_field.ScaleUnit(c.m_magnitude);
}

void CElectricCharge::BuildFieldTable() {
    double k = 9.0 * m_charge;
    for (int i = g_gridCellsX; i >= 0; --i) {
        for (int j = g_gridCellsY; j >= 0; --j) {
            auto* c = new CFieldContribution;
            m_table[i][j] = c;
            c->m_position = CFloatPoint(double(i * g_nodeSpacing), double(j * g_nodeSpacing), 0.0);
            ComputeEntry(*c, k);
        }
    }
    m_tableSign = m_sign;
}

void CElectricCharge::RecomputeFieldTable() {
    double k = 9.0 * m_charge;
    CVisibleBlock block = CVisibleBlock::Current();
    for (int i = 0; i < block.columns; ++i)
        for (int j = kGridNodes - 1; j >= block.LowestRow(); --j)
            if (m_table[i][j])
                ComputeEntry(*m_table[i][j], k);
    m_tableSign = m_sign;
}

void CElectricCharge::FreeFieldTable() {
    for (int i = kGridNodes - 1; i >= 0; --i) {
        for (int j = kGridNodes - 1; j >= 0; --j) {
            delete m_table[i][j];
            m_table[i][j] = nullptr;
        }
    }
}

int CElectricCharge::ChargeRadius() const {
    return TruncateToInt(m_charge * std::max(g_gridCellsX, g_gridCellsY));
}

void CElectricCharge::DrawCharge(CDC* dc) const {
    if (m_sign != 1 && m_sign != 2)
        return;
    int r = ChargeRadius();
    int x = TruncateToInt(m_position.x);
    int y = TruncateToInt(m_position.y);
    int h = r / 2;
    dc->SelectStockObject(BLACK_PEN);
    dc->SelectObject(CBrush(m_sign == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255)));
    dc->Ellipse(x - r, y + r, x + r, y - r);

    // The white sign: a geometric pen 16 units wide with square ends.
    LOGBRUSH white{BS_SOLID, RGB(255, 255, 255), 0};
    dc->SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 16, &white));
    dc->MoveTo(x - h, y);
    dc->LineTo(x + h + 1, y);
    if (m_sign == 1) {
        dc->MoveTo(x, y + h);
        dc->LineTo(x, y - h - 1);
    }
}
