// The document's drawing of its scene: the potential cells and field arrows from a copy of the
// grid taken under its lock, then the lines, the charges, the mobile charge with its trajectory and
// forces.
#include "model/CQuorvaneDoc.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DrawArrowHead.h"
#include "model/PlaneClip.h"
#include "model/PotentialColor.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// ---- Drawing ------------------------------------------------------------------------------

void CQuorvaneDoc::DrawScene(CDC* dc, const RepaintArea& area) {
    const CVisibleBlock block = VisibleBlock();
    const bool drawCells = m_display.showVoltage && !m_charges.IsEmpty();
    const bool drawArrows = m_display.showField && !m_charges.IsEmpty();
    const int lowest = block.LowestRow();

    // Copy what layers 1 and 2 need under the grid lock, then draw without it, so that painting
    // never races a rebuild and never holds it up for long.
    if ((drawCells || drawArrows) && !block.IsEmpty()) {
        const std::size_t count = std::size_t(block.columns) * std::size_t(block.rows);
        m_drawColors.resize(count);
        m_drawDirections.resize(count);
        m_drawPositions.resize(count);
        // Another colour rule than the nodes' own colours the cells from their potentials,
        // outside the lock; the nodes keep the normal rule's colours.
        const bool recolour = m_display.colorScale != ColorScale::Normal;
        m_drawPotentials.resize(recolour ? count : 0);
        {
            std::lock_guard<CCriticalSection> lock(m_gridLock);
            std::size_t k = 0;
            for (int i = 0; i < block.columns; ++i) {
                for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                    if (recolour)
                        m_drawPotentials[k] = m_grid[i][j]->m_potential;
                    m_drawColors[k] = m_grid[i][j]->m_color;
                    m_drawDirections[k] = m_grid[i][j]->m_direction;
                    m_drawPositions[k] = CPoint(TruncateToInt(m_grid[i][j]->m_position.x),
                                                TruncateToInt(m_grid[i][j]->m_position.y));
                }
            }
        }
        if (recolour)
            for (std::size_t k = 0; k < count; ++k)
                m_drawColors[k] = PotentialColor(m_display.colorScale, m_drawPotentials[k]);
    }

    // 1. Potential cells, 108 units wide; with a partial repaint only those near the area.
    if (drawCells) {
        dc->SelectStockObject(NULL_PEN);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                const int x = m_drawPositions[k].x;
                const int y = m_drawPositions[k].y;
                if (area && !(area->left <= x + 108 && area->right >= x - 108 &&
                              area->top >= y - 108 && area->bottom <= y + 108))
                    continue;
                dc->SelectObject(CBrush(m_drawColors[k]));
                dc->Rectangle(x - kCellHalfSide, y + kCellHalfSide, x + kCellHalfSide,
                              y - kCellHalfSide);
            }
        }
    }

    // 2. Field arrows at every second node in each direction; none where the field is zero.
    // An arrow of a unit direction lies within kArrowReach of its node (a shaft of 100, a head of
    // 20 turned any way, a unit for each truncation); one that lies wholly outside the device's
    // clip box changes no pixel and is passed over before its head is worked out.
    if (drawArrows) {
        dc->SelectStockObject(BLACK_PEN);
        constexpr int kArrowReach = 100 + 29 + 2;
        CRect box;
        dc->GetClipBox(&box);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                if (i % 2 != 0 || j % 2 != 0)
                    continue;
                const CFloatPoint& d = m_drawDirections[k];
                if (d.x == 0.0 && d.y == 0.0)
                    continue;
                const int x = m_drawPositions[k].x;
                const int y = m_drawPositions[k].y;
                if (std::abs(d.x) <= 1.0 && std::abs(d.y) <= 1.0 &&
                    (x + kArrowReach < box.left || x - kArrowReach > box.right ||
                     y + kArrowReach < box.top || y - kArrowReach > box.bottom))
                    continue;
                const double tipX = x + 100.0 * d.x;
                const double tipY = y + 100.0 * d.y;
                dc->MoveTo(x, y);
                dc->LineTo(TruncateToInt(tipX), TruncateToInt(tipY));
                DrawArrowHead(dc, 20, d.CalcRadians(), tipX, tipY);
            }
        }
    }

    // 3. Fixed charges.
    for (POSITION pos = m_charges.GetHeadPosition(); pos;)
        m_charges.GetNext(pos)->DrawCharge(dc);

    // 4. Equipotential lines, each one whole (both branches of an open line): a retrace
    // publishes a line under the same lock.
    if (m_display.showEquipotentials) {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_equipotentials.GetNext(pos);
            if (line->HasPolyline())
                line->DrawEquipotential(dc, kWorldSize);
        }
    }

    // 5. Seed points: green discs of radius 20 with a one-pixel green outline, whatever pen an
    // earlier layer left selected.
    if (m_display.showControlPoints) {
        dc->SelectObject(CBrush(RGB(0, 255, 0)));
        dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_equipotentials.GetNext(pos);
            dc->Ellipse(line->m_seedX - 20, line->m_seedY + 20, line->m_seedX + 20,
                        line->m_seedY - 20);
        }
    }

    // 6 and 7. The mobile charge and its forces.
    if (m_mobileCharge)
        m_mobileCharge->DrawMobileCharge(dc);
    if (m_display.showForces && m_mobileCharge)
        m_mobileCharge->DrawForces(dc);

    // 8. The trajectory, dotted, where it lies on the plane: a segment that leaves the plane is
    // cut at its edge.
    if (m_showTrajectory) {
        dc->SelectObject(CPen(PS_DOT, 0, RGB(0, 0, 0)));
        dc->SetBkMode(TRANSPARENT);
        POSITION pos = m_trajectory.GetHeadPosition();
        if (pos) {
            CPoint previous = m_trajectory.GetNext(pos);
            dc->MoveTo(previous);
            while (pos) {
                const CPoint point = m_trajectory.GetNext(pos);
                CPoint from = previous, to = point;
                previous = point;
                if (!ClipSegmentToSquare(from, to, kWorldSize))
                    continue;
                if (from != dc->GetCurrentPosition())
                    dc->MoveTo(from);
                dc->LineTo(to);
            }
        }
    }
}
