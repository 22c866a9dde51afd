// The equipotential tracer: a greedy walker that, from the current point, tries five points one
// step (20 world units) ahead in the half-plane facing the direction of travel and keeps the one
// whose potential is nearest to the line's potential; where the line runs straight through a
// point of zero field (a saddle, where two level lines cross), the candidate straight ahead wins
// its tie with a turn. Where that choice fails (no candidate within 1000 V of the line's
// potential, or a choice that turns round and runs back along the path), the walk takes one step
// along the line's tangent projected back onto its potential, so that a walk never stops in open
// space nor doubles back: it stops only when it comes back near its own beginning, after 2000
// points, or within a step of a charge. A line whose first walk does not close is open: a second
// walk runs from the seed the other way, so that the line is drawn whole on both sides of its
// seed.
//
// The functions work on a snapshot of the charges, never on the live ones, so the retrace worker
// can run them while the interface thread changes the charges. Any thread, on its own data.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CChargeSnapshot.h"
#include "model/ChargeField.h"
#include "platform/core/CPoint.h"

#include <atomic>

class CEquipotentiel;

// The five candidates around current, in the order of the sector that faces the direction from
// previous to current (east-facing when the two are equal).
void CandidatePoints(const CFloatPoint& previous, const CFloatPoint& current,
                     CFloatPoint candidates[5]);

// Traces the line from start: the first branch from (start, start), so its first step faces
// east. When that branch does not close, the line is open and a second branch is walked from
// start with its first step facing west, by the same rules into m_reversePoints; otherwise
// m_reverseCount is 0. The caller sets m_potential first. Allocates nothing but the per-trace
// table of the charges.
void TraceEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                        const CFloatPoint& start);

// The two halves of TraceEquipotential, for a caller that walks the second branch on another
// thread while the first is walked: TraceEquipotential is TraceFirstBranch and, when that
// returns false, TraceSecondBranch into m_reversePoints and m_reverseCount.
//
// Walks the first branch from start (m_count, m_open; m_reverseCount becomes 0). Returns true
// when the line closed. The caller sets m_potential first.
bool TraceFirstBranch(const CChargeSnapshots& charges, CEquipotentiel& line,
                      const CFloatPoint& start);
// Walks the second branch of a line of the given potential from start into points (room for
// CEquipotentiel::kMaxPoints), its first step facing away from the first branch's first step,
// and returns how many points it stored; reads only its arguments,
// so it may run beside TraceFirstBranch on the same line. Gives up, returning -1, once it finds
// *cancel true.
int TraceSecondBranch(const CChargeSnapshots& charges, double potential, const CFloatPoint& start,
                      CPoint* points, const std::atomic<bool>* cancel = nullptr);
