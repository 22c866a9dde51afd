#include "model/EquipotentialTracing.h"

#include "model/ArithmeticPaths.h"

#include "model/CEquipotentiel.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"
#include "model/PotentialExpansion.h"
#include "model/Truncate.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#if QUORVANE_USE_SSE2
#include <emmintrin.h>
#endif

namespace {

// The candidate that continues the direction of travel: the third of the five in every sector.
constexpr int kStraightAhead = 2;
// Two candidates' potentials closer than this share of the spread of the five tie (see
// StraightTies): far below anything but rounding, so that only a line that runs exactly through a
// point of zero field meets a tie.
constexpr double kTieShare = 1e-9;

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
            k.push_back(c.m_sign == ChargeSign::Negative ? -kq : kq);
        }
        // The expansion's copy, padded to a multiple of four with far charges of no strength.
        const std::size_t padded = (snapshot.size() + 3) / 4 * 4;
        expansionX.assign(padded, 1e200);
        expansionY.assign(padded, 1e200);
        expansionStrength.assign(padded, 0.0);
        expansionAbsolute.assign(padded, 0.0);
        nearFlags.assign(padded, 0);
        for (std::size_t c = 0; c < snapshot.size(); ++c) {
            expansionX[c] = x[c];
            expansionY[c] = y[c];
            expansionStrength[c] = k[c] / kMetresPerWorldUnit;
            expansionAbsolute[c] = std::fabs(expansionStrength[c]);
        }
        potential = linePotential;
        step = kNodeSpacing / 5;
        // A little over the reach, so that the candidates of the first step always fit in it.
        centerReachSquared = (kCenterSteps * step) * (kCenterSteps * step) * (1.0 + 1e-9);
        relative = kInverseRootError + double(4 * snapshot.size() + 256) * std::ldexp(1.0, -52);
        for (int a = 0; a < 4; ++a) {
            const double angle = kDirectionAngles[2 + 4 * a];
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

    // Chooses the next candidate from estimates of the five potentials, when their error bounds
    // leave no doubt about what the exact potentials would choose: chosen is then the candidate
    // (or -1 for none within the window) and the result is true. Returns false when an estimate
    // is too close to another, to the window, or to a charge on a candidate to decide.
    //
    // The estimate expands the charges' potential to third order around a centre
    // (SumPotentialExpansion), kept while the candidates stay within kCenterSteps steps of it, and
    // adds the charges within kNearSteps such reaches of the centre term by term. Its error is
    // the expansion's remainder, at most |K| a h^4 / (1 - h) for each far charge, with h the
    // candidate's distance from the centre times a, at most 1 / kNearSteps; plus roundings: a
    // few per term of the estimate and of the exact sum, within (4 n + 256) * 2^-52 of the
    // magnitudes of the terms and the line's potential, and the error of the expansion's 1 / R
    // (within 1e-13 relatively), which a term of order n raises to the power 2 n + 1 at most.
    // One bound, for the candidate of the largest magnitude, serves all five.
    bool EstimateChoice(const CFloatPoint& current, const CFloatPoint p[5], int& chosen) const {
        double dx[5], dy[5], dd[5];
        double reachSquared = 0.0;
        for (int pass = 0; pass < 2; ++pass) {
            reachSquared = 0.0;
            for (int q = 0; q < 5; ++q) {
                dx[q] = p[q].x - center.x;
                dy[q] = p[q].y - center.y;
                dd[q] = dx[q] * dx[q] + dy[q] * dy[q];
                reachSquared = std::max(reachSquared, dd[q]);
            }
            if (haveCenter && reachSquared <= centerReachSquared)
                break;
            // The candidates have left the expansion's reach: expand around the current point.
            center = current;
            haveCenter = true;
            const PotentialExpansionInput input{expansionX.data(),
                                                expansionY.data(),
                                                expansionStrength.data(),
                                                expansionAbsolute.data(),
                                                expansionX.size(),
                                                center.x,
                                                center.y,
                                                kNearSteps * kNearSteps * centerReachSquared,
                                                nearFlags.data()};
            PotentialExpansionSums sums;
            centerNearCount = SumPotentialExpansion(input, sums);
            polynomial = Polynomial(sums);
        }
        const double farFactor = kNearSteps / (kNearSteps - 1.0); // 1 / (1 - h) at most
        const Polynomial& c = polynomial;
        double v[5];
        for (int q = 0; q < 5; ++q) {
            const double ex = dx[q], ey = dy[q];
            v[q] = c.c0 + ex * (c.cx + ex * (c.cxx + ex * c.cxxx + ey * c.cxxy) + ey * c.cxy) +
                   ey * (c.cy + ey * (c.cyy + ey * c.cyyy + ex * c.cxyy));
        }
        double magnitude = c.magnitude * farFactor; // the largest of the candidates'
        if (centerNearCount > 0) {
            double nearMagnitude[5] = {};
            for (std::size_t j = 0; j < x.size(); ++j) {
                if (nearFlags[j] == 0)
                    continue;
                const double strength = expansionStrength[j];
                for (int q = 0; q < 5; ++q) {
                    const double ex = p[q].x - x[j], ey = p[q].y - y[j];
                    const double r = std::sqrt(ex * ex + ey * ey);
                    if (r == 0.0)
                        return false; // a charge on a candidate: the exact path decides
                    v[q] += strength / r;
                    nearMagnitude[q] += expansionAbsolute[j] / r;
                }
            }
            magnitude += *std::max_element(nearMagnitude, nearMagnitude + 5);
        }
        const double bound = c.remainder * reachSquared * reachSquared * farFactor +
                             relative * (magnitude + std::fabs(potential));
        // NaN and infinities reach the sum; then the exact path decides.
        if (!std::isfinite(v[0] + v[1] + v[2] + v[3] + v[4] + bound))
            return false;
        double diff[5];
        chosen = -1;
        for (int q = 0; q < 5; ++q) {
            diff[q] = std::fabs(v[q] - potential);
            if (diff[q] + bound < kTracingWindowVolts) {
                if (chosen < 0 || diff[q] < diff[chosen])
                    chosen = q;
            } else if (diff[q] - bound < kTracingWindowVolts) {
                return false; // too near the window's edge to tell
            }
        }
        // Too near the best to tell; straight ahead also when it may tie with the best, which
        // it would win (see StraightTies). A candidate's difference from the line's potential
        // is at most the magnitude of the terms and of that potential, so the tie's margin is
        // at most this.
        const double tie = kTieShare * (magnitude + std::fabs(potential) + bound);
        for (int q = 0; q < 5; ++q)
            if (q != chosen && diff[q] + bound < kTracingWindowVolts &&
                !(diff[q] - bound > diff[chosen] + bound + (q == kStraightAhead ? tie : 0.0)))
                return false;
        return true;
    }
    // Charges within this many reaches of the expansion's centre are summed term by term.
    static constexpr double kNearSteps = 8.0;
    // The relative error that the expansion's 1 / R brings into any of its terms: 7 times 1e-13.
    static constexpr double kInverseRootError = 7e-13;
    // The charges for the expansion, padded to a multiple of four with far charges of no
    // strength; strengths are 9q / kMetresPerWorldUnit, signed.
    std::vector<double> expansionX;
    std::vector<double> expansionY;
    std::vector<double> expansionStrength;
    std::vector<double> expansionAbsolute;
    mutable std::vector<std::int64_t> nearFlags;
    // The expansion in use: its centre, its sums and how many charges it leaves out. It serves
    // every candidate within centerReachSquared of the centre (kCenterSteps steps).
    static constexpr double kCenterSteps = 4.0;
    double centerReachSquared = 0.0;
    mutable bool haveCenter = false;
    mutable CFloatPoint center;
    mutable int centerNearCount = 0;
    // The far charges' potential at centre + (ex, ey), to third order, as a polynomial:
    // c0 + cx ex + cy ey + cxx ex^2 + cxy ex ey + cyy ey^2 + cxxx ex^3 + ... (d.d = ex^2 + ey^2).
    struct Polynomial {
        Polynomial() = default;
        explicit Polynomial(const PotentialExpansionSums& s)
            : c0(s.s0), cx(-s.s1x), cy(-s.s1y), cxx(1.5 * s.s2xx - 0.5 * s.s2), cxy(3.0 * s.s2xy),
              cyy(1.5 * s.s2yy - 0.5 * s.s2), cxxx(1.5 * s.s3x - 2.5 * s.s3xxx),
              cxxy(1.5 * s.s3y - 7.5 * s.s3xxy), cxyy(1.5 * s.s3x - 7.5 * s.s3xyy),
              cyyy(1.5 * s.s3y - 2.5 * s.s3yyy), magnitude(s.magnitude), remainder(s.remainder) {}
        double c0 = 0.0, cx = 0.0, cy = 0.0, cxx = 0.0, cxy = 0.0, cyy = 0.0;
        double cxxx = 0.0, cxxy = 0.0, cxyy = 0.0, cyyy = 0.0;
        double magnitude = 0.0; // sum |K| a
        double remainder = 0.0; // sum |K| a^5
    };
    mutable Polynomial polynomial;
    double relative = 0.0; // the bound's share of the magnitudes, see EstimateChoice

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

    if (a < kDirectionAngles[2] || a >= kDirectionAngles[14]) { // east-facing
        candidates[0] = CFloatPoint(x, y - s);
        candidates[1] = diagonal(3);
        candidates[2] = CFloatPoint(x + s, y);
        candidates[3] = diagonal(0);
        candidates[4] = CFloatPoint(x, y + s);
    } else if (a < kDirectionAngles[6]) { // north-facing
        candidates[0] = CFloatPoint(x + s, y);
        candidates[1] = diagonal(0);
        candidates[2] = CFloatPoint(x, y + s);
        candidates[3] = diagonal(1);
        candidates[4] = CFloatPoint(x - s, y);
    } else if (a < kDirectionAngles[10]) { // west-facing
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

// True when the candidate straight ahead lies on the line as nearly as the chosen turn does.
// That happens where the line runs through a point of zero field, a saddle of the potential,
// where two level lines cross: the line goes straight on through the crossing instead of turning
// onto the other line. Away from such a point the candidates' potentials differ to first order
// and never tie this closely. v holds the five potentials.
bool StraightTies(const double v[6], double potential, int chosen) {
    if (chosen == kStraightAhead || !std::isfinite(v[kStraightAhead]))
        return false;
    double largest = 0.0;
    for (int q = 0; q < 5; ++q)
        if (std::isfinite(v[q]))
            largest = std::max(largest, std::fabs(v[q] - potential));
    // Where all five potentials are equal there is no field at all, and no crossing to go
    // through: the sector's order decides.
    return largest > 0.0 &&
           std::fabs(v[kStraightAhead] - potential) - std::fabs(v[chosen] - potential) <=
               kTieShare * largest;
}

bool NextPoint(const TraceContext& t, const CFloatPoint& previous, const CFloatPoint& current,
               CFloatPoint& next) {
    // An infinite line potential (a seed exactly on a charge) has no candidate near it.
    if (!std::isfinite(t.potential))
        return false;
    CFloatPoint candidates[5];
    Candidates(t, previous, current, candidates);
    // Most steps are decided by estimates at a fraction of the cost; the exact potentials
    // settle the rest, and both choose the same candidate.
    int estimated = -1;
    if (t.EstimateChoice(current, candidates, estimated)) {
        if (estimated < 0)
            return false;
        next = candidates[estimated];
        return true;
    }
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
    if (StraightTies(v, t.potential, chosen))
        chosen = kStraightAhead;
    next = candidates[chosen];
    return true;
}

} // namespace

void CandidatePoints(const CFloatPoint& previous, const CFloatPoint& current,
                     CFloatPoint candidates[5]) {
    Candidates(TraceContext(CChargeSnapshots(), 0.0), previous, current, candidates);
}

namespace {

// Points of a branch, back from the last, that a step is compared with to tell whether it runs
// back along the path.
constexpr int kRecentPoints = 10;

// True when a step from the last of count stored points to (x, y) runs back along the branch:
// (x, y) lies within tolerance, on both axes, of one of the kRecentPoints points before the last,
// and the step points against the path's direction at that point; *at is then that point's index.
// A level line of the charges never does this (it would take a hairpin narrower than a step),
// but the greedy choice can turn round through two sideways steps, and the branch would then
// walk back to its seed, where the closure test takes the retraced path for a closed line.
bool RunsBack(const CPoint* points, int count, int x, int y, int tolerance, int* at) {
    if (count < 3)
        return false;
    const CPoint& last = points[count - 1];
    const long long sx = x - last.x;
    const long long sy = y - last.y;
    // To run back the branch must turn round: first by a step against one of the two before it
    // (each step turns at most 90 degrees from the one before, 135 from a diagonal). Most steps
    // are told by these two products alone.
    const CPoint& before = points[count - 2];
    const CPoint& twoBefore = points[count - 3];
    if (sx * (last.x - before.x) + sy * (last.y - before.y) >= 0 &&
        sx * (before.x - twoBefore.x) + sy * (before.y - twoBefore.y) >= 0)
        return false;
    for (int j = std::max(0, count - 1 - kRecentPoints); j <= count - 2; ++j) {
        const CPoint& p = points[j];
        if (std::abs(p.x - x) > tolerance || std::abs(p.y - y) > tolerance)
            continue;
        const CPoint& q = points[j + 1];
        if (sx * (q.x - p.x) + sy * (q.y - p.y) < 0) {
            *at = j;
            return true;
        }
    }
    return false;
}

// A field this small a share of the sum of the charges' fields is taken for zero: the point is
// a saddle of the potential, where level lines cross.
constexpr double kZeroFieldShare = 1e-6;

// One step along the line where the greedy choice fails (no candidate within the window, or a
// step that runs back along the path): from current, about one step's length along the line in
// the sense of ahead, found by stepping along the line's tangent and projecting back onto its
// potential along the field with Newton's method; shorter steps where that does not settle. At a
// point of zero field the step goes straight on along ahead. False when no step can be found,
// which happens only on a charge or within a step of one. Allocates nothing.
bool StepAlongLine(const TraceContext& t, const CFloatPoint& current, CFloatPoint ahead,
                   CFloatPoint& next) {
    if (!std::isfinite(t.potential))
        return false;
    double aheadLength = std::hypot(ahead.x, ahead.y);
    if (!(aheadLength > 0.0)) {
        ahead = CFloatPoint(1.0, 0.0); // a first step faces east, as the candidates' do
        aheadLength = 1.0;
    }
    // Within a step of a charge the line's loop around it is smaller than a step: the branch
    // ends there, on the charge.
    for (const CChargeSnapshot& c : t.charges)
        if (std::hypot(current.x - c.m_position.x, current.y - c.m_position.y) < t.step)
            return false;
    double v = 0.0, sizes = 0.0;
    CFloatPoint g;
    if (!LevelAt(t.charges, current, v, g, sizes))
        return false;
    const double gLength = std::hypot(g.x, g.y);
    const bool zeroField = gLength <= kZeroFieldShare * sizes;
    CFloatPoint tangent(ahead.x / aheadLength, ahead.y / aheadLength);
    if (!zeroField) {
        tangent = CFloatPoint(-g.y / gLength, g.x / gLength);
        if (tangent.x * ahead.x + tangent.y * ahead.y < 0.0)
            tangent = CFloatPoint(-tangent.x, -tangent.y);
    }
    for (double s = t.step; s >= t.step / 16.0; s /= 2.0) {
        CFloatPoint p(current.x + s * tangent.x, current.y + s * tangent.y);
        if (zeroField) {
            next = p;
            return true;
        }
        bool defined = true;
        for (int k = 0; k < 8 && defined; ++k) {
            defined = LevelAt(t.charges, p, v, g, sizes);
            const double g2 = g.x * g.x + g.y * g.y;
            if (!defined || !(g2 > 0.0))
                break;
            const double shift = (v - t.potential) / g2;
            p = CFloatPoint(p.x - shift * g.x, p.y - shift * g.y);
        }
        if (!defined || !LevelAt(t.charges, p, v, g, sizes))
            continue;
        // Accepted when it lies within a tenth of a unit of the line, about a step away, ahead.
        const double offLine = std::fabs(v - t.potential) / std::hypot(g.x, g.y);
        const double mx = p.x - current.x, my = p.y - current.y;
        const double moved = std::hypot(mx, my);
        if (offLine <= 0.1 && moved >= 0.5 * s && moved <= 1.5 * s &&
            mx * tangent.x + my * tangent.y > 0.0) {
            next = p;
            return true;
        }
    }
    return false;
}

// The step that WalkBranch takes where the greedy choice fails: StepAlongLine in the sense the
// branch went, which is its last step, or, where the choice turned round onto the stored point
// at (at >= 0), the path's direction before that point. False on a charge.
[[gnu::noinline]] bool Continue(const TraceContext& t, const CPoint* points, int at,
                                const CFloatPoint& previous, const CFloatPoint& current,
                                CFloatPoint& next) {
    CFloatPoint ahead = current - previous;
    if (at >= 0) {
        const CPoint& from = points[std::max(0, at - 2)];
        const CPoint& to = points[at + 1];
        ahead = CFloatPoint(to.x - from.x, to.y - from.y);
    }
    return StepAlongLine(t, current, ahead, next);
}

// Walks one branch from (previous, current), storing each chosen point truncated toward zero at
// points[count], until the branch closes on its own first points, holds kMaxPoints or reaches a
// charge. Each step is the greedy choice among the five candidates; where that finds no
// candidate, or would run back along the path, StepAlongLine takes the step instead, so that a
// branch never stops in open space nor doubles back. Returns true when it closed. With cancel,
// gives up (returning false) as soon as it finds *cancel true.
bool WalkBranch(const TraceContext& t, CPoint* points, int& count, CFloatPoint previous,
                CFloatPoint current, const std::atomic<bool>* cancel = nullptr) {
    const int tolerance = kNodeSpacing / 5;
    // Without charges there is no field and no line to follow: the candidates' order walks its
    // small square.
    const bool field = !t.x.empty();
    int closeLeft = INT_MAX, closeRight = INT_MIN, closeBottom = INT_MAX, closeTop = INT_MIN;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        CFloatPoint next;
        int at = 0;
        const bool found = NextPoint(t, previous, current, next);
        int ix = TruncateToInt(next.x);
        int iy = TruncateToInt(next.y);
        if (!found || (field && RunsBack(points, count, ix, iy, tolerance, &at))) {
            if (!Continue(t, points, found ? at : -1, previous, current, next))
                return false; // on a charge: the branch ends here
            ix = TruncateToInt(next.x);
            iy = TruncateToInt(next.y);
        }
        if (count > 10 && ix > closeLeft && ix < closeRight && iy > closeBottom && iy < closeTop &&
            CEquipotentiel::BranchClosesAt(points, count, ix, iy, tolerance))
            return true;
        if (count == 10) {
            // The first ten points are all stored: the closure test can only hold within
            // tolerance of the box around them, which most steps are told by at once.
            for (int k = 0; k < 10; ++k) {
                closeLeft = std::min(closeLeft, points[k].x - tolerance);
                closeRight = std::max(closeRight, points[k].x + tolerance);
                closeBottom = std::min(closeBottom, points[k].y - tolerance);
                closeTop = std::max(closeTop, points[k].y + tolerance);
            }
        }
        if (count >= CEquipotentiel::kMaxPoints)
            return false;
        points[count] = CPoint(ix, iy);
        ++count;
        previous = current;
        current = next;
    }
}

} // namespace

bool TraceFirstBranch(const CChargeSnapshots& charges, CEquipotentiel& line,
                      const CFloatPoint& start) {
    const TraceContext context(charges, line.m_potential);
    line.m_count = 0;
    line.m_reverseCount = 0;
    // The first branch starts east-facing, as a step from the seed to itself.
    line.m_open = !WalkBranch(context, line.m_points.GetData(), line.m_count, start, start);
    return !line.m_open;
}

int TraceSecondBranch(const CChargeSnapshots& charges, double potential, const CFloatPoint& start,
                      CPoint* points, const std::atomic<bool>* cancel) {
    const TraceContext context(charges, potential);
    // The second branch leaves the seed facing away from the first branch's first step, as if
    // it had come to the seed from that step's point: its first candidates are the half-plane
    // behind the first step, which never holds that step itself. (For a first step due east
    // this is the west-facing half-plane; a fixed west-facing start would share the due north
    // and due south steps with the first branch and retrace it.) The first step is chosen again
    // here, as the first branch chooses it, so that this may run beside that walk.
    CFloatPoint first;
    if (!NextPoint(context, start, start, first) &&
        !StepAlongLine(context, start, CFloatPoint(), first))
        return 0;
    int count = 0;
    WalkBranch(context, points, count, first, start, cancel);
    return cancel && cancel->load(std::memory_order_relaxed) ? -1 : count;
}

void TraceEquipotential(const CChargeSnapshots& charges, CEquipotentiel& line,
                        const CFloatPoint& start) {
    if (TraceFirstBranch(charges, line, start))
        return;
    line.m_reverseCount =
        TraceSecondBranch(charges, line.m_potential, start, line.m_reversePoints.GetData());
}
