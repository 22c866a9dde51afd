// The table, grid, colour and trace computations give, bit for bit, what straightforward
// per-node arithmetic on CFloatPoint gives: the way these values were first computed, one
// entry, one node and one candidate at a time. Random scenes, with charges on nodes, between
// them and off the grid, of both signs and several sizes.
#include "DocumentFixture.h"
#include "ModelChecks.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/DocumentTestAccess.h"
#include "model/EquipotentialTracing.h"
#include "model/PotentialColor.h"

#include "model/PhysicalConstants.h"
#include "model/Truncate.h"

#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(const CFloatPoint& a, const CFloatPoint& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

// ---- The reference arithmetic ---------------------------------------------------------------

CFieldContribution ReferenceEntry(ChargeSign sign, const CFloatPoint& position, double charge,
                                  int i, int j) {
    CFieldContribution c;
    c.m_position = CFloatPoint(double(i * 100), double(j * 100), 0.0);
    const double k = kVoltMetresPerNanocoulomb * charge;
    CFloatPoint d =
        sign == ChargeSign::Positive ? c.m_position - position : position - c.m_position;
    c.m_field = d;
    c.m_field.Scale(kMetresPerWorldUnit);
    double r2 = c.m_field.x * c.m_field.x + c.m_field.y * c.m_field.y;
    double r = std::sqrt(r2);
    double magnitude = k / r2;
    double potential = k / r;
    if (!(r2 > 0.0) || !std::isfinite(magnitude) || !std::isfinite(potential)) {
        c.m_magnitude = 0.0;
        c.m_potential = 0.0;
        c.m_field = CFloatPoint();
        return c;
    }
    c.m_magnitude = magnitude;
    c.m_potential = potential;
    c.m_field.ScaleUnit(c.m_magnitude);
    return c;
}

COLORREF ReferenceColor(double potential) {
    if (!(potential > 0.0) && !(potential < 0.0))
        return RGB(255, 255, 255);
    double level = 255.0 * std::pow(1.1, 3.0 - 3.0 * std::fabs(potential));
    int a = level > 255.0 ? 255 : static_cast<int>(level);
    return potential > 0.0 ? RGB(255, a, a) : RGB(a, a, 255);
}

double ReferencePotential(const CChargeSnapshots& charges, const CFloatPoint& point) {
    double sum = 0.0;
    bool positiveInfinity = false, negativeInfinity = false;
    for (const CChargeSnapshot& c : charges) {
        CFloatPoint d =
            c.m_sign == ChargeSign::Positive ? point - c.m_position : c.m_position - point;
        d.Scale(kMetresPerWorldUnit);
        double r = std::sqrt(d.x * d.x + d.y * d.y);
        if (r == 0.0) {
            (c.m_sign == ChargeSign::Negative ? negativeInfinity : positiveInfinity) = true;
            continue;
        }
        double v = kVoltMetresPerNanocoulomb * c.m_charge / r;
        sum += c.m_sign == ChargeSign::Negative ? -v : v;
    }
    if (negativeInfinity && !positiveInfinity)
        return -std::numeric_limits<double>::infinity();
    if (positiveInfinity)
        return std::numeric_limits<double>::infinity();
    return sum;
}

// One branch of a trace: five candidates one step ahead, each potential summed afresh, from
// (previous, current) until the branch closes on its own first points or holds 2000. closed
// tells which; firstStep, when given, receives the first point chosen, exact. Where the choice
// among the candidates fails, because none is within the window or the chosen one runs back along
// the last ten points of the path, the tracer continues by other means: the branch stops there
// with mended set, and only the points before it are the tracer's too.
std::vector<CPoint> ReferenceBranch(const CChargeSnapshots& charges, CFloatPoint previous,
                                    CFloatPoint current, double lineValue, bool& closed,
                                    bool& mended, CFloatPoint* firstStep = nullptr) {
    std::vector<CPoint> points;
    closed = false;
    mended = false;
    if (!std::isfinite(lineValue))
        return points;
    const double s = 20.0;
    while (true) {
        const double x = current.x, y = current.y;
        auto diagonal = [&](int eighths) {
            const double angle = eighths * (3.14159 / 8);
            return CFloatPoint(x + s * std::cos(angle), y + s * std::sin(angle), 0.0);
        };
        const double a = current != previous ? (current - previous).CalcRadians() : 0.0;
        CFloatPoint c[5];
        if (a < 2 * (3.14159 / 8) || a >= 14 * (3.14159 / 8))
            c[0] = {x, y - s}, c[1] = diagonal(14), c[2] = {x + s, y}, c[3] = diagonal(2),
            c[4] = {x, y + s};
        else if (a < 6 * (3.14159 / 8))
            c[0] = {x + s, y}, c[1] = diagonal(2), c[2] = {x, y + s}, c[3] = diagonal(6),
            c[4] = {x - s, y};
        else if (a < 10 * (3.14159 / 8))
            c[0] = {x, y + s}, c[1] = diagonal(6), c[2] = {x - s, y}, c[3] = diagonal(10),
            c[4] = {x, y - s};
        else
            c[0] = {x - s, y}, c[1] = diagonal(10), c[2] = {x, y - s}, c[3] = diagonal(14),
            c[4] = {x + s, y};
        double best = kTracingWindowVolts;
        int chosen = -1;
        for (int k = 0; k < 5; ++k) {
            const double v = ReferencePotential(charges, c[k]);
            if (std::isfinite(v) && std::fabs(v - lineValue) < best)
                best = std::fabs(v - lineValue), chosen = k;
        }
        if (chosen < 0) {
            mended = true;
            return points;
        }
        if (firstStep && points.empty() && !closed)
            *firstStep = c[chosen];
        const CPoint p(TruncateToInt(c[chosen].x), TruncateToInt(c[chosen].y));
        const std::size_t n = points.size();
        for (std::size_t j = n > 11 ? n - 11 : 0; !charges.empty() && n >= 2 && j + 2 <= n; ++j) {
            const CPoint& from = points[j];
            const CPoint& to = points[j + 1];
            const long long along = (long long)(p.x - points[n - 1].x) * (to.x - from.x) +
                                    (long long)(p.y - points[n - 1].y) * (to.y - from.y);
            if (std::abs(from.x - p.x) <= 20 && std::abs(from.y - p.y) <= 20 && along < 0) {
                mended = true;
                return points;
            }
        }
        if (points.size() > 10)
            for (int k = 0; k < 10; ++k)
                if (std::abs(points[k].x - p.x) < 20 && std::abs(points[k].y - p.y) < 20) {
                    closed = true;
                    return points;
                }
        if (points.size() >= std::size_t(CEquipotentiel::kMaxPoints))
            return points;
        points.push_back(p);
        previous = current;
        current = c[chosen];
    }
}

// A whole line: the first branch from the seed with its first step facing east; when it does
// not close, a second branch from the seed with its first step facing away from the first one's.
struct ReferenceLine {
    std::vector<CPoint> first;
    std::vector<CPoint> second;
    bool open = false;
    bool firstMended = false;  // first holds only the points before the tracer's own continuation
    bool secondMended = false; // the same for second
};

ReferenceLine ReferenceTrace(const CChargeSnapshots& charges, const CFloatPoint& seed,
                             double lineValue) {
    ReferenceLine line;
    bool closed = false;
    CFloatPoint firstStep = seed;
    line.first =
        ReferenceBranch(charges, seed, seed, lineValue, closed, line.firstMended, &firstStep);
    if (closed || line.firstMended)
        return line;
    line.open = true;
    if (firstStep != seed)
        line.second =
            ReferenceBranch(charges, firstStep, seed, lineValue, closed, line.secondMended);
    return line;
}

// The traced line equals the reference, branch by branch and point by point, as far as the
// reference goes: a branch that the tracer continued by its own means begins with the
// reference's points, and after a continued first branch the reference says nothing more.
void ExpectSameLine(const CEquipotentiel& line, const ReferenceLine& want,
                    const std::string& what) {
    auto sameBranch = [&](const CPoint* points, int count, const std::vector<CPoint>& expected,
                          bool mended, const char* branch) {
        if (mended)
            ASSERT_GE(count, int(expected.size())) << what << ", " << branch;
        else
            ASSERT_EQ(count, int(expected.size())) << what << ", " << branch;
        for (std::size_t p = 0; p < expected.size(); ++p)
            ASSERT_EQ(points[p], expected[p]) << what << ", " << branch << " point " << p;
    };
    sameBranch(line.m_points.GetData(), line.m_count, want.first, want.firstMended, "first branch");
    if (want.firstMended)
        return;
    EXPECT_EQ(line.m_open, want.open) << what;
    sameBranch(line.m_reversePoints.GetData(), line.m_reverseCount, want.second, want.secondMended,
               "second branch");
}

// ---- Random scenes --------------------------------------------------------------------------

struct Scene {
    ChargeSign sign;
    CFloatPoint position;
    double charge;
};

std::vector<Scene> RandomScene(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int> node(0, 100), pick(0, 3);
    std::uniform_real_distribution<double> coord(-500.0, 10500.0), size(0.1, 5.0);
    std::vector<Scene> scene;
    for (int k = 0; k < count; ++k) {
        Scene s{k % 3 == 0 ? ChargeSign::Negative : ChargeSign::Positive, {}, size(rng)};
        switch (pick(rng)) {
        case 0: // exactly on a node
            s.position = CFloatPoint(100.0 * node(rng), 100.0 * node(rng));
            break;
        case 1: // on a whole world unit, as the view places charges
            s.position = CFloatPoint(std::floor(coord(rng)), std::floor(coord(rng)));
            break;
        default:
            s.position = CFloatPoint(coord(rng), coord(rng));
        }
        scene.push_back(s);
    }
    return scene;
}

TEST(ReferenceArithmeticTest, TablesMatchEntryByEntry) {
    std::mt19937 rng(41);
    for (const Scene& s : RandomScene(rng, 12)) {
        CElectricCharge c(s.sign, s.position, s.charge);
        int mismatches = 0;
        for (int i = 0; i < kGridNodes && mismatches < 3; ++i)
            for (int j = 0; j < kGridNodes && mismatches < 3; ++j) {
                const CFieldContribution have = *c.m_table[i][j];
                const CFieldContribution want = ReferenceEntry(s.sign, s.position, s.charge, i, j);
                if (!SameBits(have.m_potential, want.m_potential) ||
                    !SameBits(have.m_magnitude, want.m_magnitude) ||
                    !SameBits(have.m_field, want.m_field) || have.m_position != want.m_position) {
                    ++mismatches;
                    ADD_FAILURE() << "entry (" << i << ", " << j << ") of a charge at ("
                                  << s.position.x << ", " << s.position.y << ")";
                }
            }
    }
}

TEST(ReferenceArithmeticTest, GridAfterAddsAndRebuildMatchesNodeByNodeSums) {
    std::mt19937 rng(42);
    for (int count : {1, 7, 30}) {
        CQuorvaneDoc doc(CVisibleBlock::Whole());
        const std::vector<Scene> scene = RandomScene(rng, count);
        for (const Scene& s : scene) {
            auto* c = new CElectricCharge(s.sign, s.position, s.charge);
            DocumentTestAccess::AddCharge(doc, c);
            DocumentTestAccess::AddToGrid(doc, c);
        }
        for (bool rebuilt : {false, true}) {
            if (rebuilt) {
                ASSERT_TRUE(DocumentTestAccess::RecomputeGrid(doc, 0));
            }
            int mismatches = 0;
            for (int i = 0; i < kGridNodes && mismatches < 3; ++i)
                for (int j = 0; j < kGridNodes && mismatches < 3; ++j) {
                    CFloatPoint field;
                    double potential = 0.0;
                    for (const Scene& s : scene) {
                        const CFieldContribution e =
                            ReferenceEntry(s.sign, s.position, s.charge, i, j);
                        field = field + e.m_field;
                        potential = s.sign == ChargeSign::Positive ? potential + e.m_potential
                                                                   : potential - e.m_potential;
                    }
                    CFloatPoint direction = field;
                    direction.UnitVector();
                    const CFieldNode& n = doc.Node(i, j);
                    if (!SameBits(n.m_potential, potential) || !SameBits(n.m_field, field) ||
                        !SameBits(n.m_direction, direction) ||
                        n.m_color != ReferenceColor(potential)) {
                        ++mismatches;
                        ADD_FAILURE() << count << " charges, " << (rebuilt ? "rebuilt" : "added")
                                      << ": node (" << i << ", " << j << ")";
                    }
                }
        }
    }
}

TEST(ReferenceArithmeticTest, ColourMatchesPowEverywhereAndAtEveryShadeStep) {
    std::vector<double> volts = {0.0,
                                 -0.0,
                                 1.0,
                                 -1.0,
                                 1e-300,
                                 25.0,
                                 -25.0,
                                 24.999999,
                                 1e300,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> wide(-30.0, 30.0);
    for (int k = 0; k < 200000; ++k)
        volts.push_back(wide(rng));
    // Around each step of the shade, found by bisection on the reference, a few hundred
    // neighbouring doubles on both sides.
    for (int shade = 0; shade < 255; ++shade) {
        double lo = 1.0, hi = 25.0; // reference shade above `shade` at lo, at most it at hi
        for (int it = 0; it < 200; ++it) {
            const double mid = 0.5 * (lo + hi);
            if (mid == lo || mid == hi)
                break;
            (GetGValue(ReferenceColor(mid)) > shade ? lo : hi) = mid;
        }
        double v = lo;
        for (int k = 0; k < 200; ++k)
            v = std::nextafter(v, 0.0);
        for (int k = 0; k < 400; ++k, v = std::nextafter(v, 30.0)) {
            volts.push_back(v);
            volts.push_back(-v);
        }
    }
    int mismatches = 0;
    for (double v : volts)
        if (PotentialColor(v) != ReferenceColor(v) && ++mismatches < 5)
            ADD_FAILURE() << "potential " << v;
    EXPECT_EQ(mismatches, 0);
}

TEST(ReferenceArithmeticTest, TracesMatchPointByPoint) {
    std::mt19937 rng(44);
    std::uniform_int_distribution<int> coord(0, 10000);
    for (int count : {1, 2, 5, 20, 33}) {
        CChargeSnapshots charges;
        for (const Scene& s : RandomScene(rng, count))
            charges.push_back({s.sign, s.charge, s.position});
        for (int k = 0; k < 6; ++k) {
            // Some seeds on a charge, where the line has no point at all.
            const CFloatPoint seed = k == 0 ? CFloatPoint(TruncateToInt(charges[0].m_position.x),
                                                          TruncateToInt(charges[0].m_position.y))
                                            : CFloatPoint(coord(rng), coord(rng));
            const double value = PotentialAt(charges, seed);
            ASSERT_TRUE(SameBits(value, ReferencePotential(charges, seed)) ||
                        (std::isnan(value) && std::isnan(ReferencePotential(charges, seed))));
            CEquipotentiel line(int(seed.x), int(seed.y), value);
            TraceEquipotential(charges, line, seed);
            ExpectSameLine(line, ReferenceTrace(charges, seed, value),
                           std::to_string(count) + " charges, seed " + std::to_string(k));
        }
    }
}

// Seeds of every kind against the reference, both branches: open lines that run to the limit
// and leave the plane, closed loops, seeds at the plane's edges and corners, on a charge, and
// one step beside a charge, where the second branch's first candidate lies on it.
TEST(ReferenceArithmeticTest, OpenAndClosedLinesMatchBranchByBranch) {
    std::mt19937 rng(45);
    const CChargeSnapshots dipole = {{ChargeSign::Positive, 1.0, CFloatPoint(3000, 5000)},
                                     {ChargeSign::Negative, 1.0, CFloatPoint(7000, 5000)}};
    const CChargeSnapshots single = {{ChargeSign::Positive, 1.0, CFloatPoint(5000, 5000)}};
    const CChargeSnapshots corner = {{ChargeSign::Positive, 1.0, CFloatPoint(0, 0)}};
    CChargeSnapshots crowd;
    for (const Scene& s : RandomScene(rng, 20))
        crowd.push_back({s.sign, s.charge, s.position});
    const CChargeSnapshots none;
    struct Case {
        const char* what;
        const CChargeSnapshots& charges;
        CFloatPoint seed;
        bool open;
    } cases[] = {
        {"bisector", dipole, {5000, 5000}, true},
        {"dipole, above", dipole, {5000, 8000}, true},
        {"around the positive charge", dipole, {3400, 5000}, false},
        {"on the negative charge", dipole, {7000, 5000}, true},
        {"a step east of a charge", dipole, {3020, 5000}, false},
        {"a step west of a charge", dipole, {6980, 5000}, false},
        {"top edge", dipole, {5000, 10000}, true},
        {"corner", dipole, {10000, 0}, false},
        {"circle", single, {5000, 6000}, false},
        {"wide arc to the limit", corner, {9000, 0}, true},
        {"no charges", none, {3000, 4000}, false},
        {"crowd, left edge", crowd, {0, 5000}, true},
        {"crowd, bottom edge", crowd, {5000, 0}, false},
        {"crowd, middle", crowd, {5000, 5000}, true},
    };
    for (const Case& k : cases) {
        const double value = PotentialAt(k.charges, k.seed);
        CEquipotentiel line(int(k.seed.x), int(k.seed.y), value);
        TraceEquipotential(k.charges, line, k.seed);
        ExpectSameLine(line, ReferenceTrace(k.charges, k.seed, value), k.what);
        EXPECT_EQ(line.m_open, k.open) << k.what;
    }
}

// Lines at every distance from a charge, so that the walk passes charges at and around the
// distances where the tracer's estimate changes how it takes them, and lines far outside the
// plane, where the charges' potentials nearly cancel: both branches against the reference.
TEST(ReferenceArithmeticTest, LinesAtEveryDistanceFromTheChargesMatch) {
    const CChargeSnapshots charges = {{ChargeSign::Positive, 2.0, CFloatPoint(4000, 5000)},
                                      {ChargeSign::Negative, 1.5, CFloatPoint(6500, 5300)},
                                      {ChargeSign::Positive, 0.3, CFloatPoint(5200, 2000)}};
    for (int distance : {25, 61, 119, 160, 321, 480, 639, 641, 700, 960, 1300, 2600}) {
        for (const CFloatPoint seed :
             {CFloatPoint(4000 + distance, 5000), CFloatPoint(4000, 5000 - distance)}) {
            const double value = PotentialAt(charges, seed);
            CEquipotentiel line(int(seed.x), int(seed.y), value);
            TraceEquipotential(charges, line, seed);
            ExpectSameLine(line, ReferenceTrace(charges, seed, value),
                           "distance " + std::to_string(distance));
        }
    }
    for (const CFloatPoint seed : {CFloatPoint(40000, 40000), CFloatPoint(-30000, 5000)}) {
        const double value = PotentialAt(charges, seed);
        CEquipotentiel line(int(seed.x), int(seed.y), value);
        TraceEquipotential(charges, line, seed);
        ExpectSameLine(line, ReferenceTrace(charges, seed, value), "far outside");
    }
}

} // namespace
