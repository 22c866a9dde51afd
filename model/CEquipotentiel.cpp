#include "model/CEquipotentiel.h"

#include "model/PlaneClip.h"
#include "platform/core/CDC.h"

#include <algorithm>
#include <cstdlib>

CEquipotentiel::CEquipotentiel(int seedX, int seedY, double potential)
    : m_seedX(seedX), m_seedY(seedY), m_potential(potential) {
    m_points.SetSize(kMaxPoints);
    m_reversePoints.SetSize(kMaxPoints);
}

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

namespace {

// Hands a device the points of a polyline in runs, each starting where the one before ended,
// and leaves out a run whose points all lie on one side outside the device's clip box: its
// segments change no pixel. A line traced off the plane, or a partial repaint of a small block,
// so costs the device nothing for the parts it cannot see.
class ClippedPolyline {
public:
    explicit ClippedPolyline(CDC* dc) : m_dc(dc) { dc->GetClipBox(&m_box); }
    void Add(CPoint p) {
        m_run[m_count++] = p;
        if (m_count == kRun)
            Flush();
    }
    // Draws what is left and puts the current position on the last point.
    void Finish() {
        Flush();
        if (m_count == 1)
            m_dc->MoveTo(m_run[0]);
    }
    // Draws what is held and starts a polyline that is not joined to it.
    void Break() {
        Flush();
        m_count = 0;
    }

private:
    static constexpr int kRun = 64;
    void Flush() {
        if (m_count >= 2 && !Outside())
            m_dc->Polyline(m_run, m_count);
        if (m_count > 0) {
            m_run[0] = m_run[m_count - 1];
            m_count = 1;
        }
    }
    bool Outside() const {
        int left = m_run[0].x, right = left, top = m_run[0].y, bottom = top;
        for (int i = 1; i < m_count; ++i) {
            left = std::min(left, m_run[i].x);
            right = std::max(right, m_run[i].x);
            top = std::min(top, m_run[i].y);
            bottom = std::max(bottom, m_run[i].y);
        }
        return right < m_box.left || left > m_box.right || bottom < m_box.top || top > m_box.bottom;
    }

    CDC* m_dc;
    CRect m_box;
    CPoint m_run[kRun];
    int m_count = 0;
};

// Hands a ClippedPolyline the part of a polyline that lies on the plane's square: a segment that
// leaves the square is cut at its edge, and the next part on the square starts a polyline of its
// own. A polyline wholly on the square passes unchanged.
class PlanePolyline {
public:
    PlanePolyline(CDC* dc, int planeSide) : m_polyline(dc), m_side(planeSide) {}
    void Add(CPoint p) {
        if (!m_started) {
            m_started = true;
            m_previous = p;
            m_joined = OnPlaneSquare(p, m_side);
            if (m_joined)
                m_polyline.Add(p);
            return;
        }
        CPoint a = m_previous, b = p;
        m_previous = p;
        if (!ClipSegmentToSquare(a, b, m_side)) {
            m_joined = false;
            return;
        }
        if (!m_joined || a != m_last) {
            m_polyline.Break();
            m_polyline.Add(a);
        }
        m_polyline.Add(b);
        m_last = b;
        m_joined = b == p;
    }
    void Finish() { m_polyline.Finish(); }

private:
    ClippedPolyline m_polyline;
    int m_side;
    bool m_started = false;
    bool m_joined = false; // the polyline handed on ends at m_previous
    CPoint m_previous;
    CPoint m_last;
};

} // namespace

void CEquipotentiel::DrawEquipotential(CDC* dc, int planeSide) const {
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
    // Each branch runs through its points but the last stored one.
    if (!m_open && m_count < 1)
        return;
    PlanePolyline polyline(dc, planeSide);
    if (m_open) {
        for (int i = m_reverseCount - 2; i >= 0; --i)
            polyline.Add(m_reversePoints[i]);
        polyline.Add(CPoint(m_seedX, m_seedY));
    }
    for (int i = 0; i <= m_count - 2; ++i)
        polyline.Add(m_points[i]);
    if (!m_open && m_count == 1)
        polyline.Add(m_points[0]);
    polyline.Finish();
}
