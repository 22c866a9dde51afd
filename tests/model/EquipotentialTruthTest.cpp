// Equipotential lines checked against the physics by other means than the tracer's: the
// potential and its gradient summed here from Coulomb's law, and the level set of the line's
// potential found by marching squares over a fine grid of the plane. In a field of point charges
// a level line never ends in open space, never turns back on itself, and a closed one encloses
// charge; every traced line must show the same.
#include "model/CEquipotentiel.h"
#include "model/EquipotentialTracing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kWorld = 10000.0; // the plane's side, world units
constexpr int kStep = 20;          // the tracer's step, world units

struct Charge {
    double x, y;
    double k; // 9 q volt metres, negative for a negative charge
};

// The potential at (x, y) in volts and its gradient in volts per world unit, from 9 q / r with r
// in metres (1 world unit = 1 mm).
double Potential(const std::vector<Charge>& charges, double x, double y) {
    double v = 0.0;
    for (const Charge& c : charges)
        v += c.k / (std::hypot(x - c.x, y - c.y) * 1e-3);
    return v;
}

double GradientSize(const std::vector<Charge>& charges, double x, double y) {
    double gx = 0.0, gy = 0.0;
    for (const Charge& c : charges) {
        const double r = std::hypot(x - c.x, y - c.y);
        // d/dx of k / (r / 1000) = -1000 k (x - cx) / r^3.
        gx -= 1000.0 * c.k * (x - c.x) / (r * r * r);
        gy -= 1000.0 * c.k * (y - c.y) / (r * r * r);
    }
    return std::hypot(gx, gy);
}

double NearestCharge(const std::vector<Charge>& charges, double x, double y) {
    double d = 1e300;
    for (const Charge& c : charges)
        d = std::min(d, std::hypot(x - c.x, y - c.y));
    return d;
}

CChargeSnapshots Snapshots(const std::vector<Charge>& charges) {
    CChargeSnapshots s;
    for (const Charge& c : charges) {
        CChargeSnapshot one;
        one.m_sign = c.k < 0 ? ChargeSign::Negative : ChargeSign::Positive;
        one.m_charge = std::fabs(c.k) / 9.0;
        one.m_position = CFloatPoint(c.x, c.y);
        s.push_back(one);
    }
    return s;
}

struct Pt {
    double x, y;
};

// The drawn line as branches of points, each starting at the seed.
std::vector<std::vector<Pt>> Branches(const CEquipotentiel& line) {
    std::vector<std::vector<Pt>> out(line.m_open ? 2 : 1);
    for (auto& b : out)
        b.push_back({double(line.m_seedX), double(line.m_seedY)});
    for (int i = 0; i < line.m_count; ++i)
        out[0].push_back({double(line.m_points[i].x), double(line.m_points[i].y)});
    if (line.m_open)
        for (int i = 0; i < line.m_reverseCount; ++i)
            out[1].push_back(
                {double(line.m_reversePoints[i].x), double(line.m_reversePoints[i].y)});
    return out;
}

bool OnPlane(const Pt& p, double margin = 0.0) {
    return p.x >= margin && p.x <= kWorld - margin && p.y >= margin && p.y <= kWorld - margin;
}

// The level set of one potential over the plane by marching squares on a grid of spacing
// kCell: segments between crossings of grid edges, and which segments join into one curve.
class LevelSet {
public:
    static constexpr double kCell = 10.0;
    static constexpr int kNodes = int(kWorld / kCell) + 1;

    explicit LevelSet(const std::vector<Charge>& charges) : m_values(kNodes * kNodes) {
        for (int j = 0; j < kNodes; ++j)
            for (int i = 0; i < kNodes; ++i)
                m_values[Index(i, j)] = Potential(charges, i * kCell, j * kCell);
    }

    void Trace(double level) {
        m_segments.clear();
        m_parent.clear();
        m_buckets.clear();
        for (int j = 0; j + 1 < kNodes; ++j)
            for (int i = 0; i + 1 < kNodes; ++i)
                Cell(level, i, j);
        for (std::size_t s = 0; s < m_segments.size(); ++s) {
            const Segment& g = m_segments[s];
            m_buckets[Bucket((g.a.x + g.b.x) / 2, (g.a.y + g.b.y) / 2)].push_back(int(s));
        }
    }

    // Distance from p to the nearest segment, looked for within reach; above reach when none.
    double Distance(const Pt& p, double reach, int* nearest = nullptr) const {
        double best = reach * 2;
        const int bx = int(std::floor(p.x / kBucket)), by = int(std::floor(p.y / kBucket));
        const int span = int(std::ceil(reach / kBucket)) + 1;
        for (int dy = -span; dy <= span; ++dy)
            for (int dx = -span; dx <= span; ++dx) {
                auto it = m_buckets.find(Key(bx + dx, by + dy));
                if (it == m_buckets.end())
                    continue;
                for (int s : it->second) {
                    const double d = SegmentDistance(p, m_segments[s]);
                    if (d < best) {
                        best = d;
                        if (nearest)
                            *nearest = s;
                    }
                }
            }
        return best;
    }

    // The points of the curve that segment s belongs to, and whether that curve is closed
    // (never meets the grid's border).
    std::vector<Pt> Curve(int s, bool* closed) {
        const int root = Find(m_segments[s].edgeA);
        std::vector<Pt> points;
        *closed = true;
        for (const Segment& g : m_segments) {
            if (Find(g.edgeA) != root)
                continue;
            points.push_back(g.a);
            *closed = *closed && !OnBorder(g.a) && !OnBorder(g.b);
        }
        return points;
    }

private:
    struct Segment {
        Pt a, b;
        long edgeA, edgeB;
    };
    static constexpr double kBucket = 50.0;

    static int Index(int i, int j) { return j * kNodes + i; }
    static long Key(int bx, int by) { return long(bx + 1000) * 100000 + (by + 1000); }
    static long Bucket(double x, double y) {
        return Key(int(std::floor(x / kBucket)), int(std::floor(y / kBucket)));
    }
    static bool OnBorder(const Pt& p) {
        return p.x <= 0.0 || p.y <= 0.0 || p.x >= kWorld || p.y >= kWorld;
    }
    static double SegmentDistance(const Pt& p, const Segment& g) {
        const double vx = g.b.x - g.a.x, vy = g.b.y - g.a.y;
        const double len2 = vx * vx + vy * vy;
        double t = len2 > 0 ? ((p.x - g.a.x) * vx + (p.y - g.a.y) * vy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(p.x - (g.a.x + t * vx), p.y - (g.a.y + t * vy));
    }

    // Grid edges: 2 k for the edge from node k to its right, 2 k + 1 to the node above.
    void Cell(double level, int i, int j) {
        const double v[4] = {m_values[Index(i, j)] - level, m_values[Index(i + 1, j)] - level,
                             m_values[Index(i + 1, j + 1)] - level,
                             m_values[Index(i, j + 1)] - level};
        const Pt corner[4] = {{i * kCell, j * kCell},
                              {(i + 1) * kCell, j * kCell},
                              {(i + 1) * kCell, (j + 1) * kCell},
                              {i * kCell, (j + 1) * kCell}};
        const long edges[4] = {2L * Index(i, j), 2L * Index(i + 1, j) + 1, 2L * Index(i, j + 1),
                               2L * Index(i, j) + 1};
        Pt cross[4];
        int sideOf[4];
        int n = 0;
        for (int e = 0; e < 4; ++e) {
            const double a = v[e], b = v[(e + 1) % 4];
            if ((a >= 0) == (b >= 0) || !std::isfinite(a) || !std::isfinite(b))
                continue;
            const double t = a / (a - b);
            const Pt& p = corner[e];
            const Pt& q = corner[(e + 1) % 4];
            cross[n] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
            sideOf[n++] = e;
        }
        if (n == 2) {
            Add(cross[0], cross[1], edges[sideOf[0]], edges[sideOf[1]]);
        } else if (n == 4) {
            // A saddle cell: the centre's sign decides which crossings pair.
            const double centre = (v[0] + v[1] + v[2] + v[3]) / 4;
            if ((centre >= 0) == (v[0] >= 0)) {
                Add(cross[0], cross[3], edges[sideOf[0]], edges[sideOf[3]]);
                Add(cross[1], cross[2], edges[sideOf[1]], edges[sideOf[2]]);
            } else {
                Add(cross[0], cross[1], edges[sideOf[0]], edges[sideOf[1]]);
                Add(cross[2], cross[3], edges[sideOf[2]], edges[sideOf[3]]);
            }
        }
    }
    void Add(const Pt& a, const Pt& b, long ea, long eb) {
        m_segments.push_back({a, b, ea, eb});
        Union(ea, eb);
    }
    long Find(long e) {
        auto it = m_parent.find(e);
        if (it == m_parent.end()) {
            m_parent[e] = e;
            return e;
        }
        if (it->second == e)
            return e;
        const long root = Find(it->second);
        m_parent[e] = root;
        return root;
    }
    void Union(long a, long b) { m_parent[Find(a)] = Find(b); }

    std::vector<double> m_values;
    std::vector<Segment> m_segments;
    std::unordered_map<long, long> m_parent;
    std::unordered_map<long, std::vector<int>> m_buckets;
};

// Twice the signed area of a closed polygon (shoelace).
double TwiceArea(const std::vector<Pt>& p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a;
}

// Winding number of a closed polygon around (x, y).
int Winding(const std::vector<Pt>& p, double x, double y) {
    int w = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Pt& a = p[i];
        const Pt& b = p[(i + 1) % p.size()];
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && side > 0)
            ++w;
        else if (a.y > y && b.y <= y && side < 0)
            --w;
    }
    return w;
}

// Distance from a drawn point to the level set it follows, to first order, in world units.
double OffLine(const std::vector<Charge>& charges, double level, const Pt& p) {
    const double diff = std::fabs(Potential(charges, p.x, p.y) - level);
    // On the level at a saddle the gradient vanishes too.
    return diff <= 1e-12 * std::fabs(level) + 1e-12 ? 0.0 : diff / GradientSize(charges, p.x, p.y);
}

// How far, in world units, a drawn point may lie from the level set: half a step across the
// candidates, and the truncation of a point to whole units.
constexpr double kOffLineTolerance = kStep / 2.0 + 1.5;

// Every check on one traced line; failures name the scene.
void CheckLine(const std::vector<Charge>& charges, LevelSet& levels, const CEquipotentiel& line,
               const std::string& scene) {
    SCOPED_TRACE(scene + " seed " + std::to_string(line.m_seedX) + ", " +
                 std::to_string(line.m_seedY));
    const double level = line.m_potential;
    const auto branches = Branches(line);
    auto nearCharge = [&](const Pt& p, double reach) {
        return NearestCharge(charges, p.x, p.y) <= reach;
    };

    // (a) Every point on the line's potential, within the tolerance across the line.
    for (const auto& b : branches)
        for (std::size_t i = 1; i < b.size(); ++i)
            ASSERT_LE(OffLine(charges, level, b[i]), kOffLineTolerance)
                << "point " << i << " (" << b[i].x << ", " << b[i].y << ")";

    // (b) No branch ends in open space; none runs back over the path; a closed line encloses
    // an area and charge.
    for (const auto& b : branches) {
        const Pt& last = b.back();
        bool ended = int(b.size()) - 1 == CEquipotentiel::kMaxPoints || !OnPlane(last) ||
                     nearCharge(last, 3 * kStep);
        if (!line.m_open)
            for (std::size_t i = 1; i < std::min<std::size_t>(b.size(), 11); ++i)
                ended = ended || std::hypot(b[i].x - last.x, b[i].y - last.y) <= 3 * kStep;
        EXPECT_TRUE(ended) << "a branch ends in open space at (" << last.x << ", " << last.y
                           << ") after " << b.size() - 1 << " points";
    }
    for (std::size_t bi = 0; bi < branches.size(); ++bi) {
        const auto& b = branches[bi];
        for (std::size_t i = 1; i + 1 < b.size(); ++i) {
            if (!OnPlane(b[i]) || nearCharge(b[i], 3 * kStep))
                continue;
            const double ux = b[i + 1].x - b[i].x, uy = b[i + 1].y - b[i].y;
            // Against every earlier point of every branch drawn so far. Two branches that each
            // run to the limit may meet from both sides on a level line too long for them.
            const bool bothToLimit = branches.size() == 2 &&
                                     branches[0].size() - 1 == CEquipotentiel::kMaxPoints &&
                                     branches[1].size() - 1 == CEquipotentiel::kMaxPoints;
            for (std::size_t bj = bothToLimit ? bi : 0; bj <= bi; ++bj) {
                const auto& c = branches[bj];
                const std::size_t end = bj == bi ? i - 1 : c.size() - 1;
                for (std::size_t j = 0; j < end; ++j) {
                    if (std::fabs(c[j].x - b[i].x) > 8 || std::fabs(c[j].y - b[i].y) > 8)
                        continue;
                    const double wx = c[j + 1].x - c[j].x, wy = c[j + 1].y - c[j].y;
                    // The first step of the second branch leaves the seed against the first's:
                    // that is the line drawn whole, not a turn back.
                    const bool sameSeed = bj != bi && j == 0 && i == 1;
                    ASSERT_FALSE(!sameSeed && ux * wx + uy * wy < 0)
                        << "runs back over its path at (" << b[i].x << ", " << b[i].y << ")";
                }
            }
        }
    }
    if (!line.m_open && branches[0].size() > 2) {
        const auto& loop = branches[0];
        EXPECT_GT(std::fabs(TwiceArea(loop)) / 2, double(kStep * kStep)) << "a closed line";
        bool enclosesCharge = false;
        for (const Charge& c : charges)
            enclosesCharge = enclosesCharge || Winding(loop, c.x, c.y) != 0;
        EXPECT_TRUE(enclosesCharge) << "a closed line around no charge";
    }

    // (c) The line follows the level set found by marching squares, and covers a closed level
    // set around its seed. Near a charge the grid cannot resolve the level set.
    levels.Trace(level);
    const double reach = kOffLineTolerance + LevelSet::kCell;
    for (const auto& b : branches)
        for (std::size_t i = 1; i < b.size(); ++i) {
            if (!OnPlane(b[i], LevelSet::kCell) || nearCharge(b[i], 5 * LevelSet::kCell))
                continue;
            ASSERT_LE(levels.Distance(b[i], reach), reach)
                << "point " << i << " (" << b[i].x << ", " << b[i].y << ") off the level set";
        }
    const Pt seed{double(line.m_seedX), double(line.m_seedY)};
    int nearest = -1;
    if (!OnPlane(seed, LevelSet::kCell) || levels.Distance(seed, reach, &nearest) > reach)
        return;
    bool closed = false;
    const std::vector<Pt> curve = levels.Curve(nearest, &closed);
    double minX = 1e300, maxX = -1e300;
    for (const Pt& p : curve) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    if (!closed || maxX - minX < 10 * LevelSet::kCell)
        return; // open, or too small for the grid to resolve
    std::vector<Pt> drawn;
    for (const auto& b : branches)
        drawn.insert(drawn.end(), b.begin(), b.end());
    std::size_t uncovered = 0;
    for (const Pt& p : curve) {
        if (nearCharge(p, 5 * LevelSet::kCell))
            continue;
        double best = 1e300;
        for (const Pt& d : drawn)
            best = std::min(best, std::hypot(p.x - d.x, p.y - d.y));
        uncovered += best > kStep + kOffLineTolerance;
    }
    EXPECT_EQ(uncovered, 0u) << "of " << curve.size() << " level-set points around the seed";
}

class EquipotentialTruthTest : public ::testing::Test {
protected:
    static CEquipotentiel Trace(const std::vector<Charge>& charges, double x, double y) {
        const CChargeSnapshots snapshots = Snapshots(charges);
        CEquipotentiel line(int(x), int(y), PotentialAt(snapshots, CFloatPoint(x, y)));
        TraceEquipotential(snapshots, line, CFloatPoint(x, y));
        return line;
    }
};

// Seeded random scenes of 1 to 20 charges of both signs, with random seeds anywhere on the plane.
TEST_F(EquipotentialTruthTest, RandomScenesGiveTrueLines) {
    std::mt19937 random(20261217);
    for (int scene = 0; scene < 24; ++scene) {
        std::uniform_int_distribution<int> count(1, 20), position(50, 995), magnitude(1, 10);
        std::vector<Charge> charges;
        const int n = scene < 4 ? scene + 1 : count(random);
        for (int c = 0; c < n; ++c) {
            // Positions of the form 10 k + 3 never fall on a node of the level-set grid.
            const double sign = random() % 2 ? 1.0 : -1.0;
            charges.push_back({position(random) * 10.0 + 3, position(random) * 10.0 + 3,
                               sign * 9.0 * magnitude(random)});
        }
        LevelSet levels(charges);
        std::uniform_int_distribution<int> seedAt(200, 9800);
        for (int s = 0; s < 6; ++s) {
            const double x = seedAt(random), y = seedAt(random);
            if (NearestCharge(charges, x, y) < 3 * kStep)
                continue;
            const CEquipotentiel line = Trace(charges, x, y);
            CheckLine(charges, levels, line, "scene " + std::to_string(scene));
            if (HasFatalFailure())
                return;
        }
    }
}

// The scenes where the greedy walk went wrong: two equal charges, whose line from (3000, 6200)
// turned round level with the charges and ran back to its seed, and the quadrupole, whose zero
// lines cross at the centre.
TEST_F(EquipotentialTruthTest, NamedScenes) {
    const std::vector<Charge> twoEqual{{3000, 5000, 18}, {7000, 5000, 18}};
    const std::vector<Charge> twoEqualStrong{{3000, 5000, 45}, {7000, 5000, 45}};
    const std::vector<Charge> quadrupole{
        {4000, 6000, 45}, {6000, 6000, -45}, {4000, 4000, -45}, {6000, 4000, 45}};
    const struct {
        const char* name;
        const std::vector<Charge>& charges;
        double x, y;
    } cases[] = {
        {"two equal charges", twoEqual, 3000, 6200},
        {"two equal charges", twoEqual, 7000, 6200},
        {"two equal charges", twoEqual, 3000, 6000},
        {"two equal charges", twoEqual, 3010, 6200},
        {"two equal charges of 5 nC", twoEqualStrong, 3000, 6200},
        {"quadrupole", quadrupole, 5000, 8000},
        {"quadrupole", quadrupole, 8000, 5000},
        {"quadrupole", quadrupole, 3000, 7000},
    };
    for (const auto& c : cases) {
        LevelSet levels(c.charges);
        const CEquipotentiel line = Trace(c.charges, c.x, c.y);
        CheckLine(c.charges, levels, line, c.name);
    }

    // The line around the left charge closes, as its mirror image around the right one does.
    for (double x : {3000.0, 7000.0}) {
        const CEquipotentiel line = Trace(twoEqual, x, 6200);
        EXPECT_FALSE(line.m_open) << x;
        EXPECT_LT(line.m_count, CEquipotentiel::kMaxPoints) << x;
        std::vector<Pt> loop = Branches(line)[0];
        EXPECT_NE(Winding(loop, x, 5000), 0) << x;
        EXPECT_EQ(Winding(loop, 10000 - x, 5000), 0) << x;
    }

    // Each zero line of the quadrupole is drawn straight through the centre, across the plane.
    for (const bool vertical : {true, false}) {
        const CEquipotentiel line =
            Trace(quadrupole, vertical ? 5000 : 8000, vertical ? 8000 : 5000);
        ASSERT_TRUE(line.m_open);
        double low = 1e300, high = -1e300;
        int offTheAxis = 0;
        for (const auto& b : Branches(line))
            for (const Pt& p : b) {
                offTheAxis += (vertical ? p.x : p.y) != 5000.0;
                low = std::min(low, vertical ? p.y : p.x);
                high = std::max(high, vertical ? p.y : p.x);
            }
        EXPECT_EQ(offTheAxis, 0) << vertical;
        EXPECT_LT(low, 0.0) << vertical;
        EXPECT_GT(high, kWorld) << vertical;
    }
}

} // namespace
