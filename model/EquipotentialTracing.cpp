#include "model/EquipotentialTracing.h"

#include "model/CEquipotentiel.h"
#include "model/GridGlobals.h"
#include "model/Truncate.h"

#include <cmath>
#include <limits>

namespace {

// A candidate is eligible only when its potential differs from the line's by less than this.
constexpr double kPotentialWindow = 1000.0;

} // namespace

double PotentialAt(const CChargeSnapshots& charges, const CFloatPoint& point) {
    double sum = 0.0;
    bool positiveInfinity = false;
    bool negativeInfinity = false;
    for (const CChargeSnapshot& c : charges) {
        CFloatPoint d = c.m_sign == 1 ? point - c.m_position : c.m_position - point;
        d.Scale(0.001);
        double r = std::sqrt(d.x * d.x + d.y * d.y);
        if (r == 0.0) {
            // The charge sits on the point: infinite potential of its sign.
            (c.m_sign == 2 ? negativeInfinity : positiveInfinity) = true;
            continue;
        }
        double v = 9.0 * c.m_charge / r;
        if (c.m_sign == 2)
            v = -v;
        sum += v;
    }
    if (negativeInfinity && !positiveInfinity)
        return -std::numeric_limits<double>::infinity();
    if (positiveInfinity)
        return std::numeric_limits<double>::infinity();
    return sum;
}

void CandidatePoints(const CFloatPoint& previous, const CFloatPoint& current,
                     CFloatPoint candidates[5]) {
    const double a2 = g_directionAngles[2];
    const double a6 = g_directionAngles[6];
    const double a10 = g_directionAngles[10];
    const double a14 = g_directionAngles[14];
    const double s = g_nodeSpacing / 5;
    const double x = current.x;
    const double y = current.y;
    auto diagonal = [&](double angle) {
        return CFloatPoint(x + s * std::cos(angle), y + s * std::sin(angle), 0.0);
    };

    double a = 0.0;
    if (current != previous)
        a = (current - previous).CalcRadians();

    if (a < a2 || a >= a14) { // east-facing
        candidates[0] = CFloatPoint(x, y - s);
        candidates[1] = diagonal(a14);
        candidates[2] = CFloatPoint(x + s, y);
        candidates[3] = diagonal(a2);
        candidates[4] = CFloatPoint(x, y + s);
    } else if (a < a6) { // north-facing
        candidates[0] = CFloatPoint(x + s, y);
        candidates[1] = diagonal(a2);
        candidates[2] = CFloatPoint(x, y + s);
        candidates[3] = diagonal(a6);
        candidates[4] = CFloatPoint(x - s, y);
    } else if (a < a10) { // west-facing
        candidates[0] = CFloatPoint(x, y + s);
        candidates[1] = diagonal(a6);
        candidates[2] = CFloatPoint(x - s, y);
        candidates[3] = diagonal(a10);
        candidates[4] = CFloatPoint(x, y - s);
    } else { // south-facing
        candidates[0] = CFloatPoint(x - s, y);
        candidates[1] = diagonal(a10);
        candidates[2] = CFloatPoint(x, y - s);
        candidates[3] = diagonal(a14);
        candidates[4] = CFloatPoint(x + s, y);
    }
}

bool NextEquipotentialPoint(const CChargeSnapshots& charges, const CEquipotentiel& line,
                            const CFloatPoint& previous, const CFloatPoint& current,
                            CFloatPoint& next) {
    // An infinite line potential (a seed exactly on a charge) has no candidate near it.
    if (!std::isfinite(line.m_potential))
        return false;
    CFloatPoint candidates[5];
    CandidatePoints(previous, current, candidates);
    double best = kPotentialWindow;
    int chosen = -1;
    for (int k = 0; k < 5; ++k) {
        double v = PotentialAt(charges, candidates[k]);
        if (!std::isfinite(v))
            continue; // a charge exactly on the candidate: never the nearest potential
        double diff = std::fabs(v - line.m_potential);
        if (diff < best) {
            best = diff;
            chosen = k;
        }
    }
    if (chosen < 0)
        return false;
    next = candidates[chosen];
    return true;
}

void ContinueEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                           CFloatPoint previous, CFloatPoint current) {
    const int tolerance = g_nodeSpacing / 5;
    for (;;) {
        CFloatPoint next;
        if (!NextEquipotentialPoint(charges, line, previous, current, next))
            return; // no candidate within the window: the line ends here
        int ix = TruncateToInt(next.x);
        int iy = TruncateToInt(next.y);
        if (line.IsClosedAt(ix, iy, tolerance))
            return;
        if (line.m_count >= CEquipotentiel::kMaxPoints)
            return;
        line.m_points[line.m_count] = CPoint(ix, iy);
        ++line.m_count;
        previous = current;
        current = next;
    }
}

void TraceEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                        const CFloatPoint& start) {
    line.m_count = 0;
    ContinueEquipotential(charges, line, start, start);
}
