// CEquipotentiel: one equipotential line, a polyline traced from a seed point along which the
// potential of the fixed charges stays as close as possible to the potential at the seed.
//
// Threads: the interface thread creates, moves (m_seedX/m_seedY), removes and destroys lines.
// The traced part (m_points, m_count, m_potential) and m_generation are written only while the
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
    ~CEquipotentiel() override;

    // True when more than 10 points are stored and one of the first 10 lies strictly within
    // tolerance of (x, y) on both axes.
    BOOL IsClosedAt(int x, int y, int tolerance) const;
    // Draws the polyline through the first m_count - 1 stored points, one pixel wide, green.
    void DrawEquipotential(CDC* dc) const;

    int m_seedX; // seed point, world units
    int m_seedY;
    CArray<CPoint, CPoint> m_points; // traced points after the seed; always kMaxPoints long
    int m_count = 0;                 // valid entries at the front of m_points
    double m_potential;              // the potential the line follows

    // Identity of the line within its document, for workers that must find it again without
    // holding a pointer. Never changes.
    std::uint64_t m_lineId = 0;
    // Bumped whenever the interface thread retraces the line, so that a worker's older trace of
    // it is not published over the newer one.
    std::uint64_t m_generation = 0;
};
