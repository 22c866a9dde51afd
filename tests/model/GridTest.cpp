// The document's grid: construction, the visible block, adding and subtracting charges.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CFieldNode.h"
#include "model/CVisibleBlock.h"

#include <cmath>

namespace {

TEST(GridTest, FreshDocumentHasAZeroGridAtTheNodePositions) {
    CQuorvaneDoc doc;
    EXPECT_EQ(doc.m_grid[0][0]->m_position, CFloatPoint(0, 0));
    EXPECT_EQ(doc.m_grid[100][0]->m_position, CFloatPoint(10000, 0));
    EXPECT_EQ(doc.m_grid[0][100]->m_position, CFloatPoint(0, 10000));
    EXPECT_EQ(doc.m_grid[37][81]->m_position, CFloatPoint(3700, 8100));
    for (auto& column : doc.m_grid)
        for (CFieldNode* n : column) {
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->m_potential, 0.0);
            EXPECT_EQ(n->m_field, CFloatPoint());
            EXPECT_EQ(n->m_direction, CFloatPoint());
            EXPECT_EQ(n->m_color, 0u);
        }
    EXPECT_EQ(g_directionAngles[0], 0.0);
    EXPECT_EQ(g_directionAngles[8], 3.14159);
    EXPECT_EQ(g_directionAngles[16], 6.28318);
    EXPECT_EQ(doc.m_showField, FALSE);
    EXPECT_TRUE(doc.m_showVoltage && doc.m_showEquipotentials && doc.m_showControlPoints &&
                doc.m_showForces && doc.m_showTrajectory);
}

// Adding and then subtracting charges restores the visible block, and neither touches a node
// outside it.
TEST(GridTest, AddThenSubtractRestoresTheVisibleBlockOnly) {
    ScopedVisibleBlock block(60, 46); // columns 0..59, rows 100 down to 55
    CQuorvaneDoc doc;
    PlaceCharge(doc, 1, 2345, 7777, 2.0);
    const auto withA = CopyGrid(doc);

    CElectricCharge* b = PlaceCharge(doc, 2, 5100, 9050);
    doc.AddToGrid(b); // already in the grid: counted once
    ExpectGridIsSuperposition(doc);
    EXPECT_NE(doc.m_grid[51][90]->m_color, RGB(255, 255, 255));
    for (auto [i, j] : {std::pair{60, 100}, std::pair{0, 54}, std::pair{100, 0}}) {
        EXPECT_EQ(doc.m_grid[i][j]->m_potential, 0.0) << i << "," << j;
        EXPECT_EQ(doc.m_grid[i][j]->m_color, 0u) << i << "," << j;
    }

    doc.SubtractFromGrid(b);
    doc.SubtractFromGrid(b); // no longer in the grid: nothing
    const auto after = CopyGrid(doc);
    for (std::size_t k = 0; k < after.size(); ++k) {
        const double tolerance = 1e-12 * (std::fabs(withA[k].potential) + 1.0) * 1000;
        EXPECT_NEAR(after[k].potential, withA[k].potential, tolerance) << k;
        EXPECT_NEAR(after[k].field.x, withA[k].field.x, tolerance * 100) << k;
        EXPECT_NEAR(after[k].field.y, withA[k].field.y, tolerance * 100) << k;
    }
    EXPECT_EQ(doc.m_grid[60][100]->m_potential, 0.0);
}

TEST(GridTest, EmptyVisibleBlockChangesNothing) {
    for (auto [columns, rows] : {std::pair{0, 0}, std::pair{0, 101}, std::pair{101, 0}}) {
        ScopedVisibleBlock block(columns, rows);
        CQuorvaneDoc doc;
        PlaceCharge(doc, 1, 5000, 5000);
        doc.RequestGridRecompute(nullptr, CFloatPoint(5000, 5000));
        doc.WaitForIdleForTesting();
        for (auto& column : doc.m_grid)
            for (CFieldNode* n : column)
                ASSERT_EQ(n->m_potential, 0.0) << columns << " x " << rows;
    }
}

// Counts beyond the grid (a very wide window) or below zero are clamped, never used as indices.
TEST(GridTest, VisibleCountsOutsideTheGridAreClamped) {
    CQuorvaneDoc full;
    CQuorvaneDoc clamped;
    {
        ScopedVisibleBlock block(kGridNodes, kGridNodes);
        PlaceCharge(full, 1, 6010, 30);
    }
    {
        ScopedVisibleBlock block(250, 1000);
        EXPECT_EQ(CVisibleBlock::Current().columns, kGridNodes);
        CElectricCharge* c = PlaceCharge(clamped, 1, 6010, 30);
        // A drag step and its cancellation.
        c->m_position = CFloatPoint(10, 20);
        clamped.RecomputeFieldTable(c);
        clamped.RequestGridRecompute(nullptr, c->m_position);
        clamped.WaitForIdleForTesting();
        clamped.SubtractFromGrid(c);
        c->m_position = CFloatPoint(6010, 30);
        clamped.RecomputeFieldTable(c);
        clamped.AddToGrid(c);
    }
    ScopedVisibleBlock negative(-5, -1);
    EXPECT_TRUE(CVisibleBlock::Current().IsEmpty());
    const auto a = CopyGrid(full);
    const auto b = CopyGrid(clamped);
    for (std::size_t k = 0; k < a.size(); ++k)
        ASSERT_NEAR(a[k].potential, b[k].potential, 1e-9 * (std::fabs(a[k].potential) + 1));
}

TEST(GridTest, RemovingAChargeThatIsNotListedDoesNothing) {
    ScopedVisibleBlock block(kGridNodes, kGridNodes);
    CQuorvaneDoc doc;
    PlaceCharge(doc, 1, 100, 100);
    const auto before = CopyGrid(doc);
    CElectricCharge stranger(2, CFloatPoint(100, 100), 1.0);
    doc.RemoveCharge(&stranger);
    EXPECT_EQ(doc.m_charges.GetCount(), 1u);
    const auto after = CopyGrid(doc);
    for (std::size_t k = 0; k < after.size(); ++k)
        ASSERT_TRUE(SameValues(after[k], before[k]));
}

} // namespace
