// CEquipotentiel: one equipotential line, a polyline traced from a seed point along which the
// potential of the fixed charges stays as close as possible to the potential at the seed.
//
// The trace first walks from the seed in one direction. When that branch closes, the line is
// that branch alone. When it ends without closing (it ran off through 2000 points or reached a
// charge), the line is open: a second branch is walked from the seed the other way, and the
// line is both branches joined at the seed.
//
// Threads: the interface thread creates, moves (m_seedX/m_seedY), removes and destroys lines.
// The traced part (both branches, m_open, m_potential) and m_generation are written only while the
// owning document's m_traceLock is held (by the interface thread or by the retrace worker); read
// them under that lock, or on the interface thread, which is the only other writer.
#pragma once

#include "platform/core/CArray.h"
#include "platform/core/CObject.h"
#include "platform/core/CPoint.h"
#include "platform/core/Types.h"

#include <cstdint>

class CDC;

class CEquipotentiel : public CObject {
public:
    static constexpr int kMaxPoints = 2000;

    // A line seeded at (seedX, seedY) that follows the given potential, with no traced points
    // and room for kMaxPoints of them.
    CEquipotentiel(int seedX, int seedY, double potential);

    // True when more than 10 points of the first branch are stored and one of its first 10 lies
    // strictly within tolerance of (x, y) on both axes.
    BOOL IsClosedAt(int x, int y, int tolerance) const;
    // The same test on any branch: its first count points.
    static bool BranchClosesAt(const CPoint* points, int count, int x, int y, int tolerance);
    // True when the drawn polyline has at least two vertices (see DrawEquipotential).
    bool HasPolyline() const;
    // Draws the line, one pixel wide, green, where it lies on the plane's square (0..planeSide
    // on both axes). Each branch is drawn without its last stored point. A closed line is the
    // polyline through the first m_count - 1 points. An open line runs from the far end of the
    // second branch back to the seed and on along the first branch.
    void DrawEquipotential(CDC* dc, int planeSide) const;

    int m_seedX; // seed point, world units
    int m_seedY;
    CArray<CPoint, CPoint> m_points; // first branch: traced points after the seed; kMaxPoints long
    int m_count = 0;                 // valid entries at the front of m_points
    // Second branch of an open line, walked from the seed the other way; kMaxPoints long.
    CArray<CPoint, CPoint> m_reversePoints;
    int m_reverseCount = 0; // valid entries at the front of m_reversePoints; 0 when closed
    bool m_open = false;    // the first branch ended without closing
    double m_potential;     // the potential the line follows

    // Identity of the line within its document, for workers that must find it again without
    // holding a pointer. Never changes.
    std::uint64_t m_lineId = 0;
    // Bumped whenever the interface thread retraces the line, so that a worker's older trace of
    // it is not published over the newer one.
    std::uint64_t m_generation = 0;
};
