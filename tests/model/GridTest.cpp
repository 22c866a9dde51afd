// The document's grid: construction, the visible block, adding and subtracting charges.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CFieldNode.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(GridTest, FreshDocumentHasAZeroGridAtTheNodePositions) {
    CQuorvaneDoc doc;
    EXPECT_EQ(doc.Node(0, 0).m_position, CFloatPoint(0, 0));
    EXPECT_EQ(doc.Node(100, 0).m_position, CFloatPoint(10000, 0));
    EXPECT_EQ(doc.Node(0, 100).m_position, CFloatPoint(0, 10000));
    EXPECT_EQ(doc.Node(37, 81).m_position, CFloatPoint(3700, 8100));
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = doc.Node(i, j);
            EXPECT_EQ(n.m_potential, 0.0);
            EXPECT_EQ(n.m_field, CFloatPoint());
            EXPECT_EQ(n.m_direction, CFloatPoint());
            EXPECT_EQ(n.m_color, 0u);
        }
    EXPECT_EQ(kDirectionAngles[0], 0.0);
    EXPECT_EQ(kDirectionAngles[8], 3.14159);
    EXPECT_EQ(kDirectionAngles[16], 6.28318);
    const DisplaySettings& display = doc.GetDisplay();
    EXPECT_FALSE(display.showField);
    EXPECT_TRUE(display.showVoltage && display.showEquipotentials && display.showControlPoints &&
                display.showForces && doc.m_showTrajectory);
}

// Adding and then subtracting charges restores the visible block, and neither touches a node
// outside it.
TEST(GridTest, AddThenSubtractRestoresTheVisibleBlockOnly) {
    CQuorvaneDoc doc(CVisibleBlock{60, 46}); // columns 0..59, rows 100 down to 55
    PlaceCharge(doc, ChargeSign::Positive, 2345, 7777, 2.0);
    const auto withA = CopyGrid(doc);

    CElectricCharge* b = PlaceCharge(doc, ChargeSign::Negative, 5100, 9050);
    DocumentTestAccess::AddToGrid(doc, b); // already in the grid: counted once
    ExpectGridIsSuperposition(doc);
    EXPECT_NE(doc.Node(51, 90).m_color, RGB(255, 255, 255));
    for (auto [i, j] : {std::pair{60, 100}, std::pair{0, 54}, std::pair{100, 0}}) {
        EXPECT_EQ(doc.Node(i, j).m_potential, 0.0) << i << "," << j;
        EXPECT_EQ(doc.Node(i, j).m_color, 0u) << i << "," << j;
    }

    DocumentTestAccess::SubtractFromGrid(doc, b);
    DocumentTestAccess::SubtractFromGrid(doc, b); // no longer in the grid: nothing
    const auto after = CopyGrid(doc);
    for (std::size_t k = 0; k < after.size(); ++k) {
        const double tolerance = 1e-12 * (std::fabs(withA[k].potential) + 1.0) * 1000;
        EXPECT_NEAR(after[k].potential, withA[k].potential, tolerance) << k;
        EXPECT_NEAR(after[k].field.x, withA[k].field.x, tolerance * 100) << k;
        EXPECT_NEAR(after[k].field.y, withA[k].field.y, tolerance * 100) << k;
    }
    EXPECT_EQ(doc.Node(60, 100).m_potential, 0.0);
}

TEST(GridTest, EmptyVisibleBlockChangesNothing) {
    for (auto [columns, rows] : {std::pair{0, 0}, std::pair{0, 101}, std::pair{101, 0}}) {
        CQuorvaneDoc doc(CVisibleBlock{columns, rows});
        PlaceCharge(doc, ChargeSign::Positive, 5000, 5000);
        DocumentTestAccess::RequestGridRecompute(doc);
        doc.WaitForIdleForTesting();
        for (int i = 0; i < kGridNodes; ++i)
            for (int j = 0; j < kGridNodes; ++j)
                ASSERT_EQ(doc.Node(i, j).m_potential, 0.0) << columns << " x " << rows;
    }
}

// Counts beyond the grid (a very wide window) or below zero are clamped, never used as indices.
TEST(GridTest, VisibleCountsOutsideTheGridAreClamped) {
    CQuorvaneDoc full(CVisibleBlock::Whole());
    PlaceCharge(full, ChargeSign::Positive, 6010, 30);
    CQuorvaneDoc clamped(CVisibleBlock{250, 1000});
    {
        EXPECT_EQ(clamped.VisibleBlock().columns, kGridNodes);
        CElectricCharge* c = PlaceCharge(clamped, ChargeSign::Positive, 6010, 30);
        // A drag step and its cancellation.
        c->m_position = CFloatPoint(10, 20);
        DocumentTestAccess::RecomputeFieldTable(clamped, c);
        DocumentTestAccess::RequestGridRecompute(clamped);
        clamped.WaitForIdleForTesting();
        DocumentTestAccess::SubtractFromGrid(clamped, c);
        c->m_position = CFloatPoint(6010, 30);
        DocumentTestAccess::RecomputeFieldTable(clamped, c);
        DocumentTestAccess::AddToGrid(clamped, c);
    }
    clamped.SetVisibleBlock({-5, -1});
    EXPECT_TRUE(clamped.VisibleBlock().IsEmpty());
    const auto a = CopyGrid(full);
    const auto b = CopyGrid(clamped);
    for (std::size_t k = 0; k < a.size(); ++k)
        ASSERT_NEAR(a[k].potential, b[k].potential, 1e-9 * (std::fabs(a[k].potential) + 1));
}

// A block that grows in steps, with a charge dragged and a rebuild still running before the
// first step, ends with the tables and the grid of a document built over the final block from
// the start, bit for bit; the charges include one exactly on a node and one off the world.
TEST(GridTest, GrowingTheBlockEqualsADocumentBuiltOverIt) {
    struct Step {
        int columns, rows;
        bool outright; // as before the view's first paint, where the block may also shrink
        int wantColumns, wantRows;
    };
    const Step steps[] = {
        {40, 20, false, 40, 20}, // the same block: nothing to do
        {55, 20, false, 55, 20}, // columns only
        {30, 35, false, 55, 35}, // rows only; the smaller column count is ignored
        {80, 60, false, 80, 60}, // both
        {20, 10, true, 20, 10},  // set outright, smaller
        {70, 50, true, 70, 50},  // and larger again: the nodes between are filled in afresh
        {250, 900, false, kGridNodes, kGridNodes}, // clamped to the grid
    };
    struct Placed {
        ChargeSign sign;
        double x, y, charge;
    };
    constexpr ChargeSign P = ChargeSign::Positive, N = ChargeSign::Negative;
    const Placed placed[] = {{P, 2050, 8030, 1}, {N, 6420, 3310, 4},  {P, 3000, 9000, 2},
                             {N, 9900, 500, 1},  {P, 12000, -300, 7}, {P, 7777, 6666, 10}};

    auto second = [](CQuorvaneDoc& doc) {
        POSITION pos = doc.Charges().GetHeadPosition();
        doc.Charges().GetNext(pos);
        return doc.Charges().GetAt(pos);
    };
    CQuorvaneDoc grown(CVisibleBlock{40, 20});
    for (const Placed& p : placed)
        PlaceCharge(grown, p.sign, p.x, p.y, p.charge);
    // The second charge is dragged to its final place: its table outside the block still holds
    // the place it was created at. The rebuild may still run when the block first grows.
    CElectricCharge* dragged = second(grown);
    dragged->m_position = CFloatPoint(4500, 1200);
    DocumentTestAccess::RecomputeFieldTable(grown, dragged);
    DocumentTestAccess::RequestGridRecompute(grown);

    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.columns) + " x " + std::to_string(s.rows));
        if (s.outright)
            grown.SetVisibleBlock({s.columns, s.rows});
        else
            grown.GrowVisibleBlock({s.columns, s.rows});
        EXPECT_EQ(grown.VisibleBlock().columns, s.wantColumns);
        EXPECT_EQ(grown.VisibleBlock().rows, s.wantRows);
        grown.WaitForIdleForTesting();
        ASSERT_TRUE(ExpectModelSettled(grown));
    }

    CQuorvaneDoc fresh(CVisibleBlock::Whole());
    for (const Placed& p : placed)
        PlaceCharge(fresh, p.sign, p.x, p.y, p.charge);
    CElectricCharge* moved = second(fresh);
    moved->m_position = CFloatPoint(4500, 1200);
    DocumentTestAccess::RecomputeFieldTable(fresh, moved);
    DocumentTestAccess::RequestGridRecompute(fresh);
    fresh.WaitForIdleForTesting();

    const std::vector<NodeValues> have = CopyGrid(grown);
    const std::vector<NodeValues> want = CopyGrid(fresh);
    int differing = 0;
    for (std::size_t k = 0; k < have.size(); ++k)
        differing += !SameValues(have[k], want[k]);
    EXPECT_EQ(differing, 0);
    POSITION a = grown.Charges().GetHeadPosition();
    POSITION b = fresh.Charges().GetHeadPosition();
    while (a && b) {
        const CFieldTable& x = grown.Charges().GetNext(a)->m_table;
        const CFieldTable& y = fresh.Charges().GetNext(b)->m_table;
        for (int i = 0; i < kGridNodes; ++i)
            ASSERT_EQ(std::memcmp(x.Potentials(i), y.Potentials(i),
                                  CFieldTable::kColumnDoubles * sizeof(double)),
                      0)
                << "column " << i;
    }
}

TEST(GridTest, RemovingAChargeThatIsNotListedDoesNothing) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    PlaceCharge(doc, ChargeSign::Positive, 100, 100);
    const auto before = CopyGrid(doc);
    CElectricCharge stranger(ChargeSign::Negative, CFloatPoint(100, 100), 1.0);
    DocumentTestAccess::RemoveCharge(doc, &stranger);
    EXPECT_EQ(doc.Charges().GetCount(), 1u);
    const auto after = CopyGrid(doc);
    for (std::size_t k = 0; k < after.size(); ++k)
        ASSERT_TRUE(SameValues(after[k], before[k]));
}

} // namespace
