// Equipotential lines: the tracer, the closure test, seed hits and the retrace paths.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CEquipotentiel.h"
#include "model/DocumentTestAccess.h"
#include "model/EquipotentialTracing.h"
#include "platform/core/CRecordingDC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class EquipotentialTest : public DocumentFixture {};

// With every potential equal, candidate 0 always wins: the line walks a 20-unit square and
// closes on its fourth point once more than 10 points are stored.
TEST_F(EquipotentialTest, WithoutChargesTheLineWalksASquareAndClosesAtEleven) {
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 4000));
    EXPECT_EQ(line->m_seedX, 3000);
    EXPECT_EQ(line->m_seedY, 4000);
    EXPECT_EQ(line->m_potential, 0.0);
    ASSERT_EQ(line->m_count, 11);
    const CPoint square[4] = {{3000, 3980}, {2980, 3980}, {2980, 4000}, {3000, 4000}};
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(line->m_points[k], square[k % 4]) << k;
}

TEST_F(EquipotentialTest, FirstPointsAroundASingleCharge) {
    Place(ChargeSign::Positive, 5000, 5000);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 6000));
    EXPECT_DOUBLE_EQ(line->m_potential, 9.0);
    const CPoint expected[7] = {{5020, 6000}, {5040, 6000}, {5060, 6000}, {5080, 6000},
                                {5100, 6000}, {5120, 6000}, {5134, 5985}};
    ASSERT_GE(line->m_count, 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(line->m_points[k], expected[k]) << k;
    // A circle of radius 1000 closes well before the limit, and a closed line has one branch.
    EXPECT_GT(line->m_count, 200);
    EXPECT_LT(line->m_count, CEquipotentiel::kMaxPoints);
    EXPECT_FALSE(line->m_open);
    EXPECT_EQ(line->m_reverseCount, 0);
}

// Equal and opposite charges at 30 % and 70 % of the width: the zero line through the midpoint
// is the whole perpendicular bisector. One branch runs down across the bottom edge, the other up
// across the top edge, each to the limit, and the drawn polyline joins them at the seed and stops
// at the plane's edges.
// Wherever an open line's first step goes, the second branch leaves the seed the other way and
// never retraces the first: here lines whose first step is due north, due south or east, among
// unequal charges where nothing is symmetric.
TEST_F(EquipotentialTest, TheSecondBranchLeavesTheSeedTheOtherWay) {
    Place(ChargeSign::Positive, 2400, 8300);
    Place(ChargeSign::Positive, 2200, 5700);
    Place(ChargeSign::Negative, 5600, 7200);
    const struct {
        int x, y;
    } seeds[] = {{4200, 7000}, {4000, 5000}, {7000, 3000}, {1000, 1000}, {8000, 9000}};
    int open = 0;
    for (const auto& seed : seeds) {
        CEquipotentiel* line =
            DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(seed.x, seed.y));
        if (!line->m_open || line->m_count == 0 || line->m_reverseCount == 0)
            continue;
        ++open;
        const CPoint a = line->m_points[0], b = line->m_reversePoints[0];
        // The two first steps point into opposite half-planes: their offsets from the seed have
        // a negative dot product.
        const long dot = long(a.x - seed.x) * (b.x - seed.x) + long(a.y - seed.y) * (b.y - seed.y);
        EXPECT_LT(dot, 0) << seed.x << ", " << seed.y;
    }
    EXPECT_GE(open, 2);
}

TEST_F(EquipotentialTest, TheBisectorRunsBothWaysFromItsSeed) {
    Place(ChargeSign::Positive, 3000, 5000);
    Place(ChargeSign::Negative, 7000, 5000);
    for (int seedY : {5000, 8000, 1500}) {
        CEquipotentiel* line =
            DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, seedY));
        ASSERT_TRUE(line->m_open) << seedY;
        ASSERT_EQ(line->m_count, CEquipotentiel::kMaxPoints) << seedY;
        ASSERT_EQ(line->m_reverseCount, CEquipotentiel::kMaxPoints) << seedY;
        for (int k = 0; k < CEquipotentiel::kMaxPoints; ++k) {
            ASSERT_EQ(line->m_points[k], CPoint(5000, seedY - 20 * (k + 1))) << seedY << ", " << k;
            ASSERT_EQ(line->m_reversePoints[k], CPoint(5000, seedY + 20 * (k + 1)))
                << seedY << ", " << k;
        }
        CRecordingDC dc;
        line->DrawEquipotential(&dc, 10000);
        int lowest = seedY, highest = seedY;
        bool throughSeed = false;
        for (const CRecordingDC::Call& c : dc.Calls()) {
            lowest = std::min({lowest, c.rect.top, c.rect.bottom});
            highest = std::max({highest, c.rect.top, c.rect.bottom});
            throughSeed |= c.rect.right == 5000 && c.rect.bottom == seedY;
        }
        // Drawn across the whole plane and cut at its edges.
        EXPECT_EQ(lowest, 0) << seedY;
        EXPECT_EQ(highest, 10000) << seedY;
        EXPECT_TRUE(throughSeed) << seedY;
    }
}

TEST(IsClosedAtTest, ComparesWithTheFirstTenPointsStrictlyOnceMoreThanTenAreStored) {
    CEquipotentiel line(0, 0, 0.0);
    for (int k = 0; k < 10; ++k)
        line.m_points[k] = CPoint(100 * k, 0);
    line.m_points[10] = CPoint(5000, 5000);
    line.m_count = 10;
    EXPECT_FALSE(line.IsClosedAt(0, 0, 20)) << "closure needs more than 10 points";
    line.m_count = 11;
    struct Case {
        int x, y;
        bool closed;
    } cases[] = {{0, 0, true},     {19, -19, true}, {20, 0, false},   {0, 20, false},
                 {-20, 5, false},  {919, 19, true}, {900, 20, false}, {5000, 5000, false},
                 {1000, 0, false}, {980, 0, false}};
    for (const Case& k : cases)
        EXPECT_EQ(line.IsClosedAt(k.x, k.y, 20) != FALSE, k.closed) << k.x << ", " << k.y;
}

// A line longer than 2000 steps stops at exactly 2000 points.
TEST_F(EquipotentialTest, LineThatNeverClosesStopsAtTheLimit) {
    Place(ChargeSign::Positive, 0, 0);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(9000, 0));
    EXPECT_EQ(line->m_count, CEquipotentiel::kMaxPoints);
}

TEST_F(EquipotentialTest, CandidateSectorsFollowTheDirectionTable) {
    // The axis candidate (index 2) shows the sector. An exact 45-degree step lies above the
    // table's 0.7853975 and so faces north.
    struct Case {
        CFloatPoint step;
        CFloatPoint axis;
    } cases[] = {
        {{20, 0}, {20, 0}},     {{0, 20}, {0, 20}},   {{-20, 0}, {-20, 0}},
        {{0, -20}, {0, -20}},   {{20, 20}, {0, 20}},  {{-20, 20}, {-20, 0}},
        {{-20, -20}, {0, -20}}, {{20, -20}, {20, 0}}, {{0, 0}, {20, 0}},
    };
    const CFloatPoint current(1000, 1000);
    for (const Case& k : cases) {
        CFloatPoint candidates[5];
        CandidatePoints(current - k.step, current, candidates);
        EXPECT_EQ(candidates[2], current + k.axis) << k.step.x << ", " << k.step.y;
    }
    CFloatPoint east[5];
    CandidatePoints(current, current, east);
    EXPECT_EQ(east[0], CFloatPoint(1000, 980));
    EXPECT_EQ(east[4], CFloatPoint(1000, 1020));
    EXPECT_NEAR(east[1].x, 1014.142, 1e-3);
    EXPECT_NEAR(east[1].y, 985.858, 1e-3);
}

// A charge exactly under a candidate or the seed gives an infinite potential: it never wins,
// and a seed on a charge ends the line at once. Coinciding opposite charges give no NaN.
TEST_F(EquipotentialTest, InfinitePotentialsNeverWinAndNeverTurnIntoNaN) {
    Place(ChargeSign::Positive, 5000, 5000);
    CEquipotentiel* below = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 5020));
    ASSERT_GT(below->m_count, 0);
    for (int k = 0; k < below->m_count; ++k)
        ASSERT_NE(below->m_points[k], CPoint(5000, 5000));

    CEquipotentiel* onCharge =
        DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 5000));
    EXPECT_EQ(onCharge->m_potential, std::numeric_limits<double>::infinity());
    EXPECT_EQ(onCharge->m_count, 0);

    Place(ChargeSign::Negative, 5000, 5000);
    const double v = m_doc.PotentialAt(CFloatPoint(5000, 5000));
    EXPECT_FALSE(std::isnan(v));
    EXPECT_EQ(m_doc.PotentialAt(CFloatPoint(5000, 6000)), 0.0);
}

// The field is 9 q / r^2 volts per metre, away from a positive charge and towards a negative one,
// and the charges' fields add; on a charge it is not defined, and that charge adds nothing.
TEST_F(EquipotentialTest, FieldOfTheChargesAtAPoint) {
    bool onCharge = true;
    EXPECT_EQ(m_doc.FieldAt(CFloatPoint(5000, 5000), &onCharge), CFloatPoint());
    EXPECT_FALSE(onCharge);

    Place(ChargeSign::Positive, 5000, 5000, 2.0);
    CFloatPoint e = m_doc.FieldAt(CFloatPoint(5000, 6000), &onCharge); // 1 m north
    EXPECT_FALSE(onCharge);
    EXPECT_NEAR(e.x, 0.0, 1e-12);
    EXPECT_NEAR(e.y, 18.0, 1e-9);
    e = m_doc.FieldAt(CFloatPoint(3000, 5000)); // 2 m west
    EXPECT_NEAR(e.x, -4.5, 1e-9);
    EXPECT_NEAR(e.y, 0.0, 1e-12);

    Place(ChargeSign::Negative, 7000, 5000); // 1 nC, 2 m east of the first
    // Midway, 18 V/m away from the first and 9 V/m towards the second: both east.
    e = m_doc.FieldAt(CFloatPoint(6000, 5000));
    EXPECT_NEAR(e.x, 18.0 + 9.0, 1e-9);
    EXPECT_NEAR(e.y, 0.0, 1e-12);
    e = m_doc.FieldAt(CFloatPoint(7000, 5000), &onCharge);
    EXPECT_TRUE(onCharge);
    EXPECT_NEAR(e.x, 2.0 * 9.0 / 4.0, 1e-9); // the first charge's alone
    EXPECT_NEAR(e.y, 0.0, 1e-12);
}

TEST_F(EquipotentialTest, SeedHitSquareIsStrictAndTheOlderLineWins) {
    CEquipotentiel* older = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(2000, 2000));
    CEquipotentiel* newer = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(2010, 2010));
    EXPECT_EQ(m_doc.EquipotentialAt(CPoint(2019, 1981)), older);
    EXPECT_EQ(m_doc.EquipotentialAt(CPoint(2020, 2000)), newer);
    EXPECT_EQ(m_doc.EquipotentialAt(CPoint(2030, 2000)), nullptr);
    EXPECT_EQ(m_doc.EquipotentialAt(CPoint(2010, 1990)), older);
    EXPECT_EQ(m_doc.EquipotentialAt(CPoint(2000, 1980)), nullptr);
}

// Dragging a seed retraces that line at once; the array keeps its old contents past the count.
TEST_F(EquipotentialTest, RetraceOneLineFromItsMovedSeed) {
    Place(ChargeSign::Positive, 5000, 5000);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 6000));
    const int oldCount = line->m_count;
    const CPoint oldLast = line->m_points[oldCount - 1];
    line->m_seedX = 5000;
    line->m_seedY = 5300;
    DocumentTestAccess::RetraceEquipotential(m_doc, line);
    EXPECT_DOUBLE_EQ(line->m_potential, 30.0);
    EXPECT_LT(line->m_count, oldCount);
    EXPECT_EQ(line->m_points[oldCount - 1], oldLast);
    ExpectLinesAreFreshTraces(m_doc);

    CEquipotentiel stranger(0, 0, 0.0);
    DocumentTestAccess::RetraceEquipotential(m_doc, &stranger);
    EXPECT_EQ(stranger.m_count, 0);
}

// After the charges change, the retrace worker brings every line up to date.
TEST_F(EquipotentialTest, RetraceAllFollowsTheCharges) {
    CElectricCharge* c = Place(ChargeSign::Positive, 5000, 5000);
    Place(ChargeSign::Negative, 2000, 7000, 3.0);
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 6000));
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(2500, 7100));
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(8000, 1000));
    for (int step = 0; step < 10; ++step) {
        c->m_position = CFloatPoint(5000 + 31 * step, 5000 - 17 * step);
        DocumentTestAccess::RecomputeFieldTable(m_doc, c);
        DocumentTestAccess::RequestGridRecompute(m_doc);
        DocumentTestAccess::RetraceAllEquipotentials(m_doc);
    }
    m_doc.WaitForIdleForTesting();
    ExpectLinesAreFreshTraces(m_doc);
    ExpectGridIsSuperposition(m_doc);
}

TEST_F(EquipotentialTest, RemoveAndClearLines) {
    CEquipotentiel* a = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(1000, 1000));
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 1000));
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 1000));
    CEquipotentiel stranger(0, 0, 0.0);
    DocumentTestAccess::RemoveEquipotential(m_doc, &stranger);
    EXPECT_EQ(m_doc.Equipotentials().GetCount(), 3u);
    DocumentTestAccess::RemoveEquipotential(m_doc, a);
    EXPECT_EQ(m_doc.Equipotentials().GetCount(), 2u);
    EXPECT_FALSE(m_doc.HasEquipotential(a));
    DocumentTestAccess::RetraceAllEquipotentials(m_doc);
    DocumentTestAccess::ClearEquipotentials(m_doc);
    EXPECT_TRUE(m_doc.Equipotentials().IsEmpty());
    m_doc.WaitForIdleForTesting();
}

} // namespace
