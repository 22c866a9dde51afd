// Fixed charges: hit squares, the colour rule, the field table and its use in the grid.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CFieldContribution.h"
#include "model/CFieldNode.h"
#include "model/DocumentTestAccess.h"
#include "model/PotentialColor.h"

#include <cmath>
#include <limits>

namespace {

// Exercises a fixed charge from the mouse hit down to the colours on the grid. Constructing a
// charge fills its own table with the contribution it makes at the grid nodes, and the document
// then adds that table to its nodes, which hold the summed potential and field with the direction
// and colour derived from them. Writing m_position directly leaves the table as it was, so
// RecomputeFieldTable must follow a move. The colour cases call PotentialColor alone and need no
// document.
class ChargeTest : public DocumentFixture {};

// The hit half-side equals ChargeRadius, 100 units here, and the edge itself is outside: 530 + 99
// = 629 hits, 530 + 100 = 630 misses. The corner point (629, 569) lies about 140 units from the
// centre and still hits, so the area is a square and not a disc.
TEST_F(ChargeTest, HitSquareIsStrictOnEverySide) {
    CElectricCharge* c = Place(ChargeSign::Positive, 530, 470);
    ASSERT_EQ(c->ChargeRadius(), 100);
    struct Case {
        CPoint p;
        bool hit;
    } cases[] = {
        {{629, 470}, true}, {{630, 470}, false}, {{431, 470}, true}, {{430, 470}, false},
        {{530, 569}, true}, {{530, 570}, false}, {{530, 371}, true}, {{530, 370}, false},
        {{629, 569}, true}, {{630, 569}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(m_doc.ChargeAt(k.p) == c, k.hit) << k.p.x << ", " << k.p.y;

    // The radius follows the current charge value, so writing the field alone widens the square:
    // 530 + 300 = 830 is now the first x that misses.
    c->m_charge = 3.0;
    EXPECT_EQ(c->ChargeRadius(), 300);
    EXPECT_EQ(m_doc.ChargeAt(CPoint(829, 470)), c);
    EXPECT_EQ(m_doc.ChargeAt(CPoint(830, 470)), nullptr);
}

TEST_F(ChargeTest, OlderOfTwoOverlappingChargesIsHit) {
    CElectricCharge* older = Place(ChargeSign::Negative, 1000, 1000);
    Place(ChargeSign::Positive, 1050, 1050);
    // The point lies in both squares, 900 to 1100 and 950 to 1150 on each axis, so the order of
    // placing decides.
    EXPECT_EQ(m_doc.ChargeAt(CPoint(1030, 1030)), older);
    DocumentTestAccess::RemoveCharge(m_doc, older);
    EXPECT_NE(m_doc.ChargeAt(CPoint(1030, 1030)), nullptr);
    // 940 was inside the older square only, so a miss here shows that the removed charge no longer
    // takes hits.
    EXPECT_EQ(m_doc.ChargeAt(CPoint(940, 940)), nullptr);
}

// The sign picks the channel that stays at 255, red for positive and blue for negative, while the
// other two fade together as the magnitude grows past 1 V. NaN must give white and infinity the
// full colour.
TEST(PotentialColorTest, FollowsTheColourRule) {
    struct Case {
        double volts;
        COLORREF color;
    } cases[] = {
        {1.0, RGB(255, 255, 255)},
        {-1.0, RGB(255, 255, 255)},
        {0.5, RGB(255, 255, 255)},
        {2.0, RGB(255, 191, 191)},
        {-5.0, RGB(81, 81, 255)},
        {10.0, RGB(255, 19, 19)},
        {20.0, RGB(255, 1, 1)},
        {30.0, RGB(255, 0, 0)},
        {0.0, RGB(255, 255, 255)},
        {-1e300, RGB(0, 0, 255)},
        {std::numeric_limits<double>::quiet_NaN(), RGB(255, 255, 255)},
        {std::numeric_limits<double>::infinity(), RGB(255, 0, 0)},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PotentialColor(k.volts), k.color) << k.volts;
}

// The logarithmic rule: white to 1 V, a third of the shade lost per decade, full colour from
// 1000 V; the normal rule under its own name is the rule above.
TEST(PotentialColorTest, TheLogarithmicRuleSpreadsThreeDecades) {
    // Channel values are truncated, not rounded: for -290 V, 255 (1 - log10(290) / 3) = 45.7 gives
    // 45.
    struct Case {
        double volts;
        COLORREF color;
    } cases[] = {
        {0.0, RGB(255, 255, 255)},
        {0.5, RGB(255, 255, 255)},
        {1.0, RGB(255, 255, 255)},
        {10.0, RGB(255, 170, 170)},
        {-100.0, RGB(85, 85, 255)},
        {170.0, RGB(255, 65, 65)}, // 255 (1 - log10(170) / 3) = 65.2
        {-290.0, RGB(45, 45, 255)},
        {1000.0, RGB(255, 0, 0)},
        {-1e300, RGB(0, 0, 255)},
        {std::numeric_limits<double>::quiet_NaN(), RGB(255, 255, 255)},
        {std::numeric_limits<double>::infinity(), RGB(255, 0, 0)},
    };
    for (const Case& k : cases)
        EXPECT_EQ(PotentialColor(ColorScale::Logarithmic, k.volts), k.color) << k.volts;
    for (double v : {-7.5, 0.0, 2.0, 19.0, 1e4})
        EXPECT_EQ(PotentialColor(ColorScale::Normal, v), PotentialColor(v)) << v;
}

// The node is 100 units, or 0.1 m, to the right of a 1 nC charge: 9 / 0.1 = 90 V and 9 / 0.1^2 =
// 900 V/m. The table keeps the potential without its sign but the field with it; the sign of the
// potential appears only in the grid.
TEST_F(ChargeTest, TableEntryAndGridNodeNextToTheCharge) {
    for (ChargeSign sign : {ChargeSign::Positive, ChargeSign::Negative}) {
        SCOPED_TRACE(int(sign));
        CQuorvaneDoc doc(CVisibleBlock::Whole());
        CElectricCharge* c = new CElectricCharge(sign, CFloatPoint(0, 10000), 1.0);
        DocumentTestAccess::AddCharge(doc, c);
        const CFieldContribution& e = *c->m_table[1][100];
        EXPECT_EQ(e.m_position, CFloatPoint(100, 10000));
        EXPECT_DOUBLE_EQ(e.m_magnitude, 900.0);
        EXPECT_DOUBLE_EQ(e.m_potential, 90.0);
        EXPECT_DOUBLE_EQ(e.m_field.x, sign == ChargeSign::Positive ? 900.0 : -900.0);
        EXPECT_EQ(e.m_field.y, 0.0);

        // AddCharge alone leaves the grid untouched; had it added the table already, the node
        // would read 180 V here.
        DocumentTestAccess::AddToGrid(doc, c);
        const CFieldNode& n = doc.Node(1, 100);
        EXPECT_DOUBLE_EQ(n.m_potential, sign == ChargeSign::Positive ? 90.0 : -90.0);
        EXPECT_DOUBLE_EQ(n.m_field.x, sign == ChargeSign::Positive ? 900.0 : -900.0);
        EXPECT_EQ(n.m_direction, CFloatPoint(sign == ChargeSign::Positive ? 1.0 : -1.0, 0.0));
        EXPECT_EQ(n.m_color, sign == ChargeSign::Positive ? RGB(255, 0, 0) : RGB(0, 0, 255));
    }
}

// A charge exactly on a node has no defined field there: the entry is zero, so nothing infinite
// or NaN reaches the grid and removing the charge restores every node exactly.
TEST_F(ChargeTest, ChargeOnANodeLeavesTheGridFiniteAndRestorable) {
    // This charge stands off the nodes and gives the grid non-zero values to be restored.
    CElectricCharge* far = Place(ChargeSign::Positive, 7350, 2250, 4.0);
    const auto before = CopyGrid(m_doc);
    CElectricCharge* c = Place(ChargeSign::Negative, 5000, 5000, 3.0);
    const CFieldContribution& e = *c->m_table[50][50];
    EXPECT_EQ(e.m_potential, 0.0);
    EXPECT_EQ(e.m_magnitude, 0.0);
    EXPECT_EQ(e.m_field, CFloatPoint());
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = m_doc.Node(i, j);
            ASSERT_TRUE(std::isfinite(n.m_potential) && std::isfinite(n.m_field.x) &&
                        std::isfinite(n.m_field.y));
        }

    DocumentTestAccess::RemoveCharge(m_doc, c);
    const auto after = CopyGrid(m_doc);
    for (std::size_t k = 0; k < before.size(); ++k) {
        // The tolerance is absolute near 0 V and relative for large values: 1e-9 at 0 V, 1e-7 at
        // 99 V.
        EXPECT_NEAR(after[k].potential, before[k].potential,
                    1e-9 * (std::fabs(before[k].potential) + 1.0));
        ASSERT_TRUE(std::isfinite(after[k].potential));
    }
    EXPECT_TRUE(m_doc.HasCharge(far));
    EXPECT_FALSE(m_doc.HasCharge(c));
    m_doc.WaitForIdleForTesting();
}

// Only the visible block of the table follows a move; entries outside keep their old values.
TEST_F(ChargeTest, RecomputeFieldTableCoversTheVisibleBlockOnly) {
    CElectricCharge* c = Place(ChargeSign::Positive, 3000, 3000);
    // Copied by value, because the comparison at the end needs the entry as it was before the
    // move.
    const CFieldContribution outsideBefore = *c->m_table[80][10];
    // Columns count from the left and rows from the top, so this block covers i = 0 to 59 and j =
    // 100 down to 55.
    m_doc.SetVisibleBlock({60, 46});
    c->m_position = CFloatPoint(4210, 8333);
    DocumentTestAccess::RecomputeFieldTable(m_doc, c);
    // A new charge computes its whole table at the new position whatever the document's block,
    // which makes it the reference for both sides of the border.
    CElectricCharge fresh(ChargeSign::Positive, CFloatPoint(4210, 8333), 1.0);
    for (int i : {0, 59})
        for (int j : {100, 55}) {
            EXPECT_EQ(c->m_table[i][j]->m_potential, fresh.m_table[i][j]->m_potential);
            EXPECT_EQ(c->m_table[i][j]->m_field, fresh.m_table[i][j]->m_field);
        }
    // Column 60 and row 54 are the first ones outside the block, so an off-by-one in either limit
    // shows here.
    for (auto [i, j] : {std::pair{60, 100}, std::pair{0, 54}, std::pair{80, 10}})
        EXPECT_NE(c->m_table[i][j]->m_potential, fresh.m_table[i][j]->m_potential) << i << "," << j;
    EXPECT_EQ(c->m_table[80][10]->m_potential, outsideBefore.m_potential);
}

} // namespace
