// The model's results are the same bit for bit whichever arithmetic its hot loops take (SSE2 or
// the plain loops of a build with QUORVANE_PLAIN_ARITHMETIC). Seeded scenes are built as the
// program builds them, and a hash of every result (the grid, every charge's table, every line's
// points on both branches, the mobile charge's walk) is compared with the values recorded here,
// which both builds must give. A deliberate change of the results changes them too: the failure
// prints the new values.
#include "DocumentFixture.h"

#include "model/ArithmeticPaths.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"

#include <cstdint>
#include <random>
#include <sstream>

namespace {

// FNV-1a over the bytes of the values, in the order given: any bit of any value changes it.
class Hash {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t k = 0; k < size; ++k)
            m_value = (m_value ^ bytes[k]) * 0x100000001b3ULL;
    }
    void Add(double v) { Add(&v, sizeof v); }
    void Add(std::int64_t v) { Add(&v, sizeof v); }
    void Add(const CFloatPoint& p) {
        Add(p.x);
        Add(p.y);
        Add(p.z);
    }
    void Add(const CPoint& p) {
        Add(std::int64_t{p.x});
        Add(std::int64_t{p.y});
    }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ULL;
};

struct Hashes {
    std::uint64_t grid, tables, lines, walk;
};

struct Scene {
    unsigned seed;
    // The visible block the scene starts with; it then grows to the whole grid.
    int columns, rows;
};

struct DeterminismCase {
    Scene scene;
    Hashes expected;
};

// A scene of seeded charges (anywhere, on nodes, off the plane, both signs, several sizes), some
// of them moved with the grid rebuilt, the visible block grown, lines traced from seeded points
// and the mobile charge walked for a while.
Hashes BuildAndHash(const Scene& c) {
    CQuorvaneDoc doc(CVisibleBlock{c.columns, c.rows});
    std::mt19937 random(c.seed);
    // The generator's numbers are the same on every standard library; a distribution's are not.
    const auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    const auto anywhere = [&] {
        switch (between(0, 3)) {
        case 0: // on a node
            return CFloatPoint(between(0, 100) * 100, between(0, 100) * 100, 0.0);
        case 1: // off the plane
            return CFloatPoint(between(-3000, 13000) + between(0, 999) / 1000.0,
                               between(-3000, 13000) + between(0, 999) / 1000.0, 0.0);
        default:
            return CFloatPoint(between(0, 10000) + between(0, 999) / 1000.0,
                               between(0, 10000) + between(0, 999) / 1000.0, 0.0);
        }
    };
    for (int k = between(5, 9); k > 0; --k) {
        const auto sign = static_cast<ChargeSign>(between(1, 2)); // its code
        const CFloatPoint at = anywhere();
        PlaceCharge(doc, sign, at.x, at.y, between(1, 20) / 2.0);
    }
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
        CElectricCharge* charge = doc.Charges().GetNext(pos);
        if (between(0, 2) != 0)
            continue;
        charge->m_position = anywhere();
        DocumentTestAccess::RecomputeFieldTable(doc, charge);
        DocumentTestAccess::RequestGridRecompute(doc);
        doc.WaitForIdleForTesting();
    }
    doc.GrowVisibleBlock(CVisibleBlock{kGridNodes, kGridNodes});
    for (int k = between(4, 8); k > 0; --k)
        DocumentTestAccess::CreateEquipotential(doc, anywhere());
    DocumentTestAccess::CreateMobileCharge(doc)->PlaceAt(
        CFloatPoint(between(500, 9500), between(5000, 9500), 0.0));
    DocumentTestAccess::ComputeMobileForces(doc);
    doc.BeginMobileWalk();
    for (int step = 0; step < 300; ++step)
        if (doc.StepMobileCharge().outcome != CQuorvaneDoc::MobileStep::kGoesOn)
            break;
    doc.WaitForIdleForTesting();

    Hashes result{};
    Hash grid;
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = doc.Node(i, j);
            grid.Add(n.m_potential);
            grid.Add(n.m_field);
            grid.Add(n.m_direction);
            grid.Add(std::int64_t{n.m_color});
        }
    result.grid = grid.Value();
    Hash tables;
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
        const CElectricCharge* charge = doc.Charges().GetNext(pos);
        for (int i = 0; i < kGridNodes; ++i)
            tables.Add(charge->m_table.Potentials(i), CFieldTable::kColumnDoubles * sizeof(double));
    }
    result.tables = tables.Value();
    Hash lines;
    for (POSITION pos = doc.Equipotentials().GetHeadPosition(); pos;) {
        const CEquipotentiel* line = doc.Equipotentials().GetNext(pos);
        lines.Add(line->m_potential);
        lines.Add(std::int64_t{line->m_open});
        lines.Add(std::int64_t{line->m_count});
        for (int k = 0; k < line->m_count; ++k)
            lines.Add(line->m_points[k]);
        lines.Add(std::int64_t{line->m_reverseCount});
        for (int k = 0; k < line->m_reverseCount; ++k)
            lines.Add(line->m_reversePoints[k]);
    }
    result.lines = lines.Value();
    Hash walk;
    walk.Add(doc.MobileCharge()->m_position);
    walk.Add(doc.MobileCharge()->m_electricForce);
    walk.Add(doc.MobileCharge()->m_resultantForce);
    for (POSITION pos = doc.Trajectory().GetHeadPosition(); pos;)
        walk.Add(doc.Trajectory().GetNext(pos));
    result.walk = walk.Value();
    return result;
}

std::string Hex(std::uint64_t v) {
    std::ostringstream out;
    out << "0x" << std::hex << v << "ULL";
    return out.str();
}

void PrintTo(const DeterminismCase& c, std::ostream* out) {
    *out << "seed " << c.scene.seed << ", block " << c.scene.columns << " x " << c.scene.rows;
}

class DeterminismTest : public ::testing::TestWithParam<DeterminismCase> {};

TEST_P(DeterminismTest, ResultsAreTheRecordedOnesWhateverTheArithmetic) {
    RecordProperty("arithmetic", QUORVANE_USE_SSE2 ? "SSE2" : "plain");
    const Hashes got = BuildAndHash(GetParam().scene);
    const Hashes& want = GetParam().expected;
    std::ostringstream all;
    all << "this build gives {" << Hex(got.grid) << ", " << Hex(got.tables) << ", "
        << Hex(got.lines) << ", " << Hex(got.walk) << "}";
    EXPECT_EQ(Hex(got.grid), Hex(want.grid)) << "grid; " << all.str();
    EXPECT_EQ(Hex(got.tables), Hex(want.tables)) << "tables; " << all.str();
    EXPECT_EQ(Hex(got.lines), Hex(want.lines)) << "lines; " << all.str();
    EXPECT_EQ(Hex(got.walk), Hex(want.walk)) << "walk; " << all.str();
}

// The values both builds give (see the top of the file).
const DeterminismCase kScenes[] = {
    {{1, kGridNodes, kGridNodes},
     {0xf066b72a96e9f534ULL, 0x8e4d0ff304dfa155ULL, 0x105b93461aa8fca0ULL, 0xc84ba00dfce6c541ULL}},
    {{2, 30, 40},
     {0xb0a523c9c7918ba2ULL, 0x8e62c6342bc4addaULL, 0x80ce119dfccb6db0ULL, 0xc790e9c037fe51a1ULL}},
    {{3, kGridNodes, 12},
     {0xe2683ad57ccff8dcULL, 0x335570cb2babc9f6ULL, 0x06ad527260b99998ULL, 0x3e6c3ede5c6b6c77ULL}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, DeterminismTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<DeterminismCase>& scene) {
                             std::ostringstream name;
                             name << "Seed" << scene.param.scene.seed;
                             return name.str();
                         });

} // namespace
