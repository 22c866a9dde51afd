// The potential and the field of a set of charges at a point, from a snapshot of the charges:
// the arithmetic that the tracer, the document's point queries and the view's words and values
// share. Any thread, on its own data.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CChargeSnapshot.h"

// Potential of the charges at a world point: the sum of 9 q / r (r in metres), negative for a
// negative charge. A charge exactly on the point makes the result infinite with that charge's sign;
// when infinities of both signs meet the result is +infinity. Never NaN.
double PotentialAt(const CChargeSnapshots& charges, const CFloatPoint& point);

// Electric field of the charges at a world point, in volts per metre: the sum of 9 q / r^2 (r in
// metres) along the direction away from a positive charge and towards a negative one, the
// arithmetic of the potential's sum. The field is not defined on a charge: a charge exactly on
// the point contributes nothing and sets *onCharge (when given) to true; otherwise *onCharge is
// set to false.
CFloatPoint FieldAt(const CChargeSnapshots& charges, const CFloatPoint& point, bool* onCharge);

// The potential at p with its gradient (volts per world unit) and the sum of the sizes of the
// charges' fields there (volts per world unit too, for telling a point of zero field). False on
// a charge, where neither is defined; the tracer's step along a line uses it.
bool LevelAt(const CChargeSnapshots& charges, const CFloatPoint& p, double& potential,
             CFloatPoint& gradient, double& fieldSizes);
