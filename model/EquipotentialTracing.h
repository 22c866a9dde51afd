// The equipotential tracer: a greedy walker that, from the current point, tries five points one
// step (20 world units) ahead in the half-plane facing the direction of travel and keeps the one
// whose potential is nearest to the line's potential. It stops when the line comes back near its
// beginning, after 2000 points, or when no candidate comes within 1000 V of the line's potential.
//
// The functions work on a snapshot of the charges, never on the live ones, so the retrace worker
// can run them while the interface thread changes the charges. Any thread, on its own data.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CChargeSnapshot.h"

class CEquipotentiel;

// Potential of the charges at a world point: the sum of 9 q / r (r in metres), negative for
// sign 2. A charge exactly on the point makes the result infinite with that charge's sign; when
// infinities of both signs meet the result is +infinity. Never NaN.
double PotentialAt(const CChargeSnapshots& charges, const CFloatPoint& point);

// The five candidates around current, in the order of the sector that faces the direction from
// previous to current (east-facing when the two are equal).
void CandidatePoints(const CFloatPoint& previous, const CFloatPoint& current,
                     CFloatPoint candidates[5]);

// Chooses the candidate whose potential differs least from line.m_potential, strictly less than
// 1000 V away; the earlier candidate wins a tie. Returns false, leaving next unchanged, when no
// candidate qualifies (an infinite potential never does).
bool NextEquipotentialPoint(const CChargeSnapshots& charges, const CEquipotentiel& line,
                            const CFloatPoint& previous, const CFloatPoint& current,
                            CFloatPoint& next);

// Continues the trace from (previous, current), storing each chosen point truncated toward zero,
// until the line closes, holds 2000 points or finds no next point.
void ContinueEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                           CFloatPoint previous, CFloatPoint current);

// Traces the line from start: m_count = 0, then ContinueEquipotential(start, start). The
// caller sets m_potential first.
void TraceEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                        const CFloatPoint& start);
