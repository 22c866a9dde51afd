#include "model/EquipotentialTracing.h"

#include "model/ArithmeticPaths.h"
#include "model/CEquipotentiel.h"
#include "model/GridGlobals.h"
#include "model/PhysicalConstants.h"
#include "model/Truncate.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if QUORVANE_USE_SSE2
#include <emmintrin.h>
#endif

double PotentialAt(const CChargeSnapshots& charges, const CFloatPoint& point) {
    double sum = 0.0;
    bool positiveInfinity = false;
    bool negativeInfinity = false;
    for (const CChargeSnapshot& c : charges) {
        CFloatPoint d = c.m_sign == kPositiveSign ? point - c.m_position : c.m_position - point;
        d.Scale(kMetresPerWorldUnit);
        double r = std::sqrt(d.x * d.x + d.y * d.y);
        if (r == 0.0) {
            // The charge sits on the point: infinite potential of its sign.
            (c.m_sign == kNegativeSign ? negativeInfinity : positiveInfinity) = true;
            continue;
        }
        double v = kVoltMetresPerNanocoulomb * c.m_charge / r;
        if (c.m_sign == kNegativeSign)
            v = -v;
        sum += v;
    }
    if (negativeInfinity && !positiveInfinity)
        return -std::numeric_limits<double>::infinity();
    if (positiveInfinity)
        return std::numeric_limits<double>::infinity();
    return sum;
}

namespace {

// What a trace needs from the charges and the grid, worked out once per trace instead of once
// per candidate: positions and signed 9 q of the charges side by side, and the offsets of the
// diagonal candidates.
//
// Summing (+-9q) / r in charge order gives what PotentialAt gives whenever that sum is finite:
// the distance is the same whichever way the difference is taken (a difference and its negation
// square alike), and (-9q) / r is exactly -(9q / r). Where the sum is not finite (a charge on the
// candidate, or an overflow), PotentialAt itself decides.
struct TraceContext {
    TraceContext(const CChargeSnapshots& snapshot, double linePotential) : charges(snapshot) {
        x.reserve(snapshot.size());
        y.reserve(snapshot.size());
        k.reserve(snapshot.size());
        for (const CChargeSnapshot& c : snapshot) {
            x.push_back(c.m_position.x);
            y.push_back(c.m_position.y);
            const double kq = kVoltMetresPerNanocoulomb * c.m_charge;
            k.push_back(c.m_sign == kNegativeSign ? -kq : kq);
        }
#if QUORVANE_USE_SSE2
        estimateX = x;
        estimateY = y;
        for (double kc : k)
            estimateCharge.push_back(float(kc / kMetresPerWorldUnit));
        while (estimateX.size() % 4 != 0) {
            estimateX.push_back(1e7);
            estimateY.push_back(1e7);
            estimateCharge.push_back(0.0f);
        }
#endif
        potential = linePotential;
        step = g_nodeSpacing / 5;
        for (int a = 0; a < 4; ++a) {
            const double angle = g_directionAngles[2 + 4 * a];
            diagonalX[a] = step * std::cos(angle);
            diagonalY[a] = step * std::sin(angle);
        }
    }

    // The potentials of the five candidates, as PotentialAt gives them, into v[0..4].
    void Potentials(const CFloatPoint p[5], double v[6]) const {
        const std::size_t n = x.size();
#if QUORVANE_USE_SSE2
        // Three pairs of candidates (the last one twice) side by side, each summed in charge
        // order in its own lane.
        const __m128d scale = _mm_set1_pd(kMetresPerWorldUnit);
        const __m128d x01 = _mm_set_pd(p[1].x, p[0].x), y01 = _mm_set_pd(p[1].y, p[0].y);
        const __m128d x23 = _mm_set_pd(p[3].x, p[2].x), y23 = _mm_set_pd(p[3].y, p[2].y);
        const __m128d x44 = _mm_set1_pd(p[4].x), y44 = _mm_set1_pd(p[4].y);
        __m128d s01 = _mm_setzero_pd(), s23 = _mm_setzero_pd(), s44 = _mm_setzero_pd();
        auto term = [&](__m128d px, __m128d py, __m128d cx, __m128d cy, __m128d signedCharge) {
            const __m128d dx = _mm_mul_pd(_mm_sub_pd(px, cx), scale);
            const __m128d dy = _mm_mul_pd(_mm_sub_pd(py, cy), scale);
            return _mm_div_pd(signedCharge,
                              _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy))));
        };
        for (std::size_t c = 0; c < n; ++c) {
            const __m128d cx = _mm_set1_pd(x[c]);
            const __m128d cy = _mm_set1_pd(y[c]);
            const __m128d kc = _mm_set1_pd(k[c]);
            s01 = _mm_add_pd(s01, term(x01, y01, cx, cy, kc));
            s23 = _mm_add_pd(s23, term(x23, y23, cx, cy, kc));
            s44 = _mm_add_pd(s44, term(x44, y44, cx, cy, kc));
        }
        _mm_storeu_pd(v, s01);
        _mm_storeu_pd(v + 2, s23);
        _mm_storeu_pd(v + 4, s44);
#else
        for (int q = 0; q < 5; ++q) {
            double sum = 0.0;
            for (std::size_t c = 0; c < n; ++c) {
                const double dx = (p[q].x - x[c]) * kMetresPerWorldUnit;
                const double dy = (p[q].y - y[c]) * kMetresPerWorldUnit;
                sum += k[c] / std::sqrt(dx * dx + dy * dy);
            }
            v[q] = sum;
        }
#endif
        for (int q = 0; q < 5; ++q)
            if (!std::isfinite(v[q]))
                v[q] = PotentialAt(charges, p[q]);
    }

#if QUORVANE_USE_SSE2
    // Chooses the next candidate from single-precision estimates of the five potentials, when
    // their error bounds leave no doubt about what the exact potentials would choose: chosen is
    // then the candidate (or -1 for none within the window) and the result is true. Returns
    // false when an estimate is too close to another, to the window, or to a charge to decide.
    //
    // The estimate works on offsets from the current point, so its rounding scales with the
    // step, not with the world coordinates: each term 9q / r is then within about 30 float
    // roundings (2^-24 each) of the exact one as long as r is at least one step, and the float
    // sum of n terms adds at most n roundings of the sum of the terms' magnitudes. The bound
    // used, 2^-16 of (that sum plus the line's potential) plus n * 2^-23 of that sum, is eight
    // times as much, and keeps every decision clear of the double rounding of the exact path.
    bool EstimateChoice(const CFloatPoint& current, const CFloatPoint p[5], int& chosen) const {
        const std::size_t n = x.size();
        // Four charges side by side, each candidate's sums in its own registers.
        __m128 ox[5], oy[5], sum[5], magnitude[5];
        for (int q = 0; q < 5; ++q) {
            ox[q] = _mm_set1_ps(float(p[q].x - current.x));
            oy[q] = _mm_set1_ps(float(p[q].y - current.y));
            sum[q] = magnitude[q] = _mm_setzero_ps();
        }
        const __m128d cx = _mm_set1_pd(current.x), cy = _mm_set1_pd(current.y);
        const __m128 half = _mm_set1_ps(0.5f), threeHalves = _mm_set1_ps(1.5f);
        const __m128 signBit = _mm_set1_ps(-0.0f);
        __m128 nearest = _mm_set1_ps(std::numeric_limits<float>::infinity());
        for (std::size_t c = 0; c < n; c += 4) {
            const double* gx = estimateX.data() + c;
            const double* gy = estimateY.data() + c;
            const __m128 rx = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(_mm_loadu_pd(gx), cx)),
                                            _mm_cvtpd_ps(_mm_sub_pd(_mm_loadu_pd(gx + 2), cx)));
            const __m128 ry = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(_mm_loadu_pd(gy), cy)),
                                            _mm_cvtpd_ps(_mm_sub_pd(_mm_loadu_pd(gy + 2), cy)));
            const __m128 kc = _mm_loadu_ps(estimateCharge.data() + c);
            for (int q = 0; q < 5; ++q) {
                const __m128 dx = _mm_sub_ps(ox[q], rx);
                const __m128 dy = _mm_sub_ps(oy[q], ry);
                const __m128 r2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
                nearest = _mm_min_ps(nearest, r2);
                __m128 inv = _mm_rsqrt_ps(r2); // one Newton step: 1/sqrt(r2) to about 2^-22
                inv = _mm_mul_ps(inv, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(half, r2),
                                                                         _mm_mul_ps(inv, inv))));
                const __m128 v = _mm_mul_ps(kc, inv);
                sum[q] = _mm_add_ps(sum[q], v);
                magnitude[q] = _mm_add_ps(magnitude[q], _mm_andnot_ps(signBit, v));
            }
        }
        // A charge nearer than one step to a candidate (or on it) is left to the exact path.
        const float minStep = float(step * step);
        if (_mm_movemask_ps(_mm_cmplt_ps(nearest, _mm_set1_ps(minStep))) != 0 ||
            _mm_movemask_ps(_mm_cmpunord_ps(nearest, nearest)) != 0)
            return false;
        float v[5], a[5];
        for (int q = 0; q < 5; ++q) {
            float lanes[4], absLanes[4];
            _mm_storeu_ps(lanes, sum[q]);
            _mm_storeu_ps(absLanes, magnitude[q]);
            v[q] = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
            a[q] = (absLanes[0] + absLanes[1]) + (absLanes[2] + absLanes[3]);
        }
        const double relative = std::ldexp(1.0, -16);
        const double perTerm = double(n) * std::ldexp(1.0, -23);
        double diff[5], bound[5];
        bool eligible[5];
        for (int q = 0; q < 5; ++q) {
            if (!std::isfinite(v[q]) || !std::isfinite(a[q]))
                return false;
            diff[q] = std::fabs(double(v[q]) - potential);
            bound[q] = relative * (double(a[q]) + std::fabs(potential)) + perTerm * double(a[q]);
            eligible[q] = diff[q] + bound[q] < kTracingWindowVolts;
            if (!eligible[q] && diff[q] - bound[q] < kTracingWindowVolts)
                return false; // too near the window's edge to tell
        }
        chosen = -1;
        for (int q = 0; q < 5; ++q)
            if (eligible[q] && (chosen < 0 || diff[q] < diff[chosen]))
                chosen = q;
        for (int q = 0; q < 5; ++q)
            if (eligible[q] && q != chosen && !(diff[q] - bound[q] > diff[chosen] + bound[chosen]))
                return false; // too near the best to tell
        return true;
    }
    // The charges for the estimate, padded to a multiple of four with far charges of no charge.
    std::vector<double> estimateX;
    std::vector<double> estimateY;
    std::vector<float> estimateCharge; // 9q / kMetresPerWorldUnit, signed, as float
#endif

    const CChargeSnapshots& charges;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<double> k;
    double potential = 0.0;
    double step = 0.0;
    double diagonalX[4] = {}; // step * cos, step * sin of the angles 2, 6, 10 and 14 eighths of pi
    double diagonalY[4] = {};

    // The direction of travel, CFloatPoint::CalcRadians of the step. A line mostly repeats the
    // few steps it can take, so the angles of recent steps are kept, keyed by the step's exact
    // components: the same step always gives the same angle.
    double Heading(const CFloatPoint& move) const {
        std::uint64_t bx, by;
        std::memcpy(&bx, &move.x, sizeof bx);
        std::memcpy(&by, &move.y, sizeof by);
        HeadingEntry& e = headings[(bx * 31 + by * 17 + (bx >> 29) + (by >> 31)) % kHeadings];
        if (e.valid && e.x == bx && e.y == by)
            return e.angle;
        e = {true, bx, by, move.CalcRadians()};
        return e.angle;
    }

    struct HeadingEntry {
        bool valid = false;
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        double angle = 0.0;
    };
    static constexpr std::size_t kHeadings = 16;
    mutable HeadingEntry headings[kHeadings];
};

// The five candidates, as CandidatePoints gives them, with the diagonal offsets known.
void Candidates(const TraceContext& t, const CFloatPoint& previous, const CFloatPoint& current,
                CFloatPoint candidates[5]) {
    const double s = t.step;
    const double x = current.x;
    const double y = current.y;
    auto diagonal = [&](int index) {
        return CFloatPoint(x + t.diagonalX[index], y + t.diagonalY[index], 0.0);
    };
    double a = 0.0;
    if (current != previous)
        a = t.Heading(current - previous);

    if (a < g_directionAngles[2] || a >= g_directionAngles[14]) { // east-facing
        candidates[0] = CFloatPoint(x, y - s);
        candidates[1] = diagonal(3);
        candidates[2] = CFloatPoint(x + s, y);
        candidates[3] = diagonal(0);
        candidates[4] = CFloatPoint(x, y + s);
    } else if (a < g_directionAngles[6]) { // north-facing
        candidates[0] = CFloatPoint(x + s, y);
        candidates[1] = diagonal(0);
        candidates[2] = CFloatPoint(x, y + s);
        candidates[3] = diagonal(1);
        candidates[4] = CFloatPoint(x - s, y);
    } else if (a < g_directionAngles[10]) { // west-facing
        candidates[0] = CFloatPoint(x, y + s);
        candidates[1] = diagonal(1);
        candidates[2] = CFloatPoint(x - s, y);
        candidates[3] = diagonal(2);
        candidates[4] = CFloatPoint(x, y - s);
    } else { // south-facing
        candidates[0] = CFloatPoint(x - s, y);
        candidates[1] = diagonal(2);
        candidates[2] = CFloatPoint(x, y - s);
        candidates[3] = diagonal(3);
        candidates[4] = CFloatPoint(x + s, y);
    }
}

bool NextPoint(const TraceContext& t, const CFloatPoint& previous, const CFloatPoint& current,
               CFloatPoint& next) {
    // An infinite line potential (a seed exactly on a charge) has no candidate near it.
    if (!std::isfinite(t.potential))
        return false;
    CFloatPoint candidates[5];
    Candidates(t, previous, current, candidates);
#if QUORVANE_USE_SSE2
    // Most steps are decided by estimates at a fraction of the cost; the exact potentials
    // settle the rest, and both choose the same candidate.
    int estimated = -1;
    if (t.EstimateChoice(current, candidates, estimated)) {
        if (estimated < 0)
            return false;
        next = candidates[estimated];
        return true;
    }
#endif
    double v[6];
    t.Potentials(candidates, v);
    double best = kTracingWindowVolts;
    int chosen = -1;
    for (int k = 0; k < 5; ++k) {
        if (!std::isfinite(v[k]))
            continue; // a charge exactly on the candidate: never the nearest potential
        double diff = std::fabs(v[k] - t.potential);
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

} // namespace

void CandidatePoints(const CFloatPoint& previous, const CFloatPoint& current,
                     CFloatPoint candidates[5]) {
    Candidates(TraceContext(CChargeSnapshots(), 0.0), previous, current, candidates);
}

bool NextEquipotentialPoint(const CChargeSnapshots& charges, const CEquipotentiel& line,
                            const CFloatPoint& previous, const CFloatPoint& current,
                            CFloatPoint& next) {
    return NextPoint(TraceContext(charges, line.m_potential), previous, current, next);
}

namespace {

// Walks one branch from (previous, current), storing each chosen point truncated toward zero at
// points[count], until the branch closes on its own first points, holds kMaxPoints or finds no
// next point. Returns true when it closed.
bool WalkBranch(const TraceContext& t, CPoint* points, int& count, CFloatPoint previous,
                CFloatPoint current) {
    const int tolerance = g_nodeSpacing / 5;
    for (;;) {
        CFloatPoint next;
        if (!NextPoint(t, previous, current, next))
            return false; // no candidate within the window: the branch ends here
        const int ix = TruncateToInt(next.x);
        const int iy = TruncateToInt(next.y);
        if (CEquipotentiel::BranchClosesAt(points, count, ix, iy, tolerance))
            return true;
        if (count >= CEquipotentiel::kMaxPoints)
            return false;
        points[count] = CPoint(ix, iy);
        ++count;
        previous = current;
        current = next;
    }
}

} // namespace

void ContinueEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                           CFloatPoint previous, CFloatPoint current) {
    const TraceContext context(charges, line.m_potential);
    WalkBranch(context, line.m_points.GetData(), line.m_count, previous, current);
}

void TraceEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                        const CFloatPoint& start) {
    const TraceContext context(charges, line.m_potential);
    line.m_count = 0;
    line.m_reverseCount = 0;
    line.m_open = false;
    // The first branch starts east-facing, as a step from the seed to itself.
    if (WalkBranch(context, line.m_points.GetData(), line.m_count, start, start))
        return;
    // Open: the second branch starts west-facing, as if the walk had come from one step east.
    line.m_open = true;
    const CFloatPoint east(start.x + context.step, start.y, 0.0);
    WalkBranch(context, line.m_reversePoints.GetData(), line.m_reverseCount, east, start);
}
