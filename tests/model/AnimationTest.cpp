// The mobile charge's walk, step by step, on the document alone: the fixed step along the
// resultant, the trajectory, the stuck rule, the two ends of a walk and the area each step leaves
// to repaint. Also the visible block that a view's size asks for.
#include "DocumentFixture.h"
#include "ModelChecks.h"
#include "StuckChargeCases.h"

#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"
#include "platform/core/CRecordingDC.h"

#include <string>
#include <vector>

namespace {

using Step = CQuorvaneDoc::MobileStep;

class AnimationTest : public ::testing::Test {
protected:
    CQuorvaneDoc m_doc; // no visible block: the grid plays no part here

    CMobileCharge* Mobile(double x, double y) {
        CMobileCharge* m = DocumentTestAccess::CreateMobileCharge(m_doc);
        m->PlaceAt(CFloatPoint(x, y));
        return m;
    }
    std::vector<CPoint> Trajectory() const {
        std::vector<CPoint> out;
        for (POSITION pos = m_doc.Trajectory().GetHeadPosition(); pos;)
            out.push_back(m_doc.Trajectory().GetNext(pos));
        return out;
    }
};

// No fixed charge and the default weight: 60 units straight down per step from y = 5000. The
// step that reaches y = -40, the 84th, ends the walk: back at the start, no trajectory, nothing
// left to repaint but everything.
TEST_F(AnimationTest, FallsSixtyUnitsPerStepAndLeavesThroughTheBottom) {
    CMobileCharge* mobile = Mobile(5000, 5000);
    m_doc.BeginMobileWalk();
    for (int k = 1; k <= 83; ++k)
        ASSERT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn) << k;
    const auto points = Trajectory();
    ASSERT_EQ(points.size(), 84u);
    for (int k = 0; k < 84; ++k)
        EXPECT_EQ(points[k], CPoint(5000, 5000 - 60 * k)) << k;
    EXPECT_NEAR(mobile->m_position.y, 20.0, 1e-9);

    const Step last = m_doc.StepMobileCharge();
    EXPECT_EQ(last.outcome, Step::kEnded);
    EXPECT_EQ(last.ending, Step::kLeftThePlane);
    EXPECT_TRUE(last.area.IsRectNull());
    EXPECT_TRUE(m_doc.Trajectory().IsEmpty());
    EXPECT_EQ(mobile->m_position, CFloatPoint(5000, 5000));

    // The forces are those at the start again: 4 m below a 1 nC charge, 1000 / 4^2 = 62.5
    // downwards, and the weight; two steps from y = 100 leave the plane.
    DocumentTestAccess::AddCharge(
        m_doc, new CElectricCharge(ChargeSign::Positive, CFloatPoint(5000, 4100), 1.0));
    mobile->PlaceAt(CFloatPoint(5000, 100));
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kEnded);
    EXPECT_EQ(mobile->m_position, CFloatPoint(5000, 100));
    EXPECT_EQ(mobile->m_resultantForce, CFloatPoint(0, -162.5));
}

// The walk ends only when the truncated y falls below 0: a step to y = -0.5 truncates to 0 and
// goes on, and the other edges end nothing.
TEST_F(AnimationTest, OnlyTheBottomEdgeEndsTheWalk) {
    CMobileCharge* mobile = Mobile(5000, 5000);
    mobile->m_position = CFloatPoint(5000, 59.5);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_NEAR(mobile->m_position.y, -0.5, 1e-9);
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 0));

    mobile->m_weight = -100.0; // upwards: out through the top edge, and on
    mobile->m_position = CFloatPoint(5000, 9990);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_NEAR(mobile->m_position.y, 10110.0, 1e-9);

    mobile->m_weight = 0.0;
    DocumentTestAccess::AddCharge(m_doc,
                                  new CElectricCharge(ChargeSign::Positive, CFloatPoint(9000, 5000),
                                                      1.0)); // pushes to the left
    mobile->m_position = CFloatPoint(30, 5000);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_NEAR(mobile->m_position.x, -30.0, 1e-9);
}

// Running into a fixed charge ends the walk on that charge's centre with the trajectory kept; the
// next walk goes on from there, and the charge under it pulls in no direction.
TEST_F(AnimationTest, StopsOnTheCentreOfAFixedChargeItHits) {
    DocumentTestAccess::AddCharge(
        m_doc, new CElectricCharge(ChargeSign::Negative, CFloatPoint(5000, 3000), 1.0));
    CMobileCharge* mobile = Mobile(5000, 5000);
    m_doc.BeginMobileWalk();
    int steps = 1;
    Step step;
    while ((step = m_doc.StepMobileCharge()).outcome == Step::kGoesOn && steps < 100)
        ++steps;
    EXPECT_EQ(steps, 32); // 5000 - 32 * 60 = 3080 lies inside the charge's box of half-side 100
    EXPECT_EQ(step.outcome, Step::kEnded);
    EXPECT_EQ(step.ending, Step::kHitACharge);
    EXPECT_TRUE(step.area.IsRectNull());
    EXPECT_EQ(mobile->m_position, CFloatPoint(5000, 3000));
    EXPECT_EQ(Trajectory().size(), 33u);
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 3080));

    m_doc.BeginMobileWalk(); // the start is appended again; the position is not reset
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 5000));
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kEnded); // still inside the box
    EXPECT_EQ(mobile->m_resultantForce, CFloatPoint(0, -100));
    EXPECT_EQ(mobile->m_position, CFloatPoint(5000, 3000));
}

// A new position that repeats one of the last four points, once more than ten are recorded, is
// taken back and not recorded; the walk goes on.
TEST_F(AnimationTest, AStuckChargeStaysPut) {
    CMobileCharge* mobile = Mobile(5000, 5000);
    for (const StuckChargeCase& c : kStuckChargeCases) {
        SCOPED_TRACE(c.Name());
        PrepareStuckCharge(m_doc, *mobile, c);
        EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
        ExpectStuckChargeStep(m_doc, *mobile, c);
    }
}

// A zero resultant has no direction: no step, nothing recorded, the walk goes on.
TEST_F(AnimationTest, AZeroResultantTakesNoStep) {
    CMobileCharge* mobile = Mobile(5000, 5000);
    mobile->m_weight = 0.0;
    m_doc.BeginMobileWalk();
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_EQ(m_doc.StepMobileCharge().outcome, Step::kGoesOn);
    EXPECT_EQ(mobile->m_position, CFloatPoint(5000, 5000));
    EXPECT_EQ(Trajectory(), std::vector<CPoint>{CPoint(5000, 5000)});
}

// The area to repaint covers the charge and its vectors as they were drawn before the step (with
// the forces of the previous step) and as they are after it.
TEST_F(AnimationTest, AStepRepaintsTheChargeAndItsVectorsBeforeAndAfter) {
    CMobileCharge* mobile = Mobile(5000, 5000);
    // Drawn with no forces yet: disc 4920..5080 and weight to 4900; after the step the centre
    // is at 4940 and the weight reaches 4840.
    EXPECT_EQ(m_doc.StepMobileCharge().area, CRect(4920, 5080, 5080, 4840));
    EXPECT_EQ(m_doc.StepMobileCharge().area, CRect(4920, 5020, 5080, 4780));

    // Vectors drawn at the centre (5000, 4880) reach (4500, 5180); the step recomputes them
    // (weight alone) and moves the centre to 4820.
    mobile->m_electricForce = CFloatPoint(-500, 300);
    mobile->m_resultantForce = CFloatPoint(-500, 200);
    EXPECT_EQ(m_doc.StepMobileCharge().area, CRect(4500, 5180, 5080, 4720));
}

// Without a mobile charge a step changes nothing, and a walk neither begins nor restarts one.
TEST_F(AnimationTest, WithoutAMobileChargeNothingHappens) {
    DocumentTestAccess::Trajectory(m_doc).AddTail(CPoint(100, 200));
    const Step step = m_doc.StepMobileCharge();
    EXPECT_EQ(step.outcome, Step::kNoMobileCharge);
    EXPECT_TRUE(step.area.IsRectNull());
    m_doc.BeginMobileWalk();
    EXPECT_EQ(Trajectory(), std::vector<CPoint>{CPoint(100, 200)});
    m_doc.RestartMobileWalk();
    EXPECT_TRUE(m_doc.Trajectory().IsEmpty());
}

// A walk begins at the truncated start position, whatever the current position, and restarts
// with an empty trajectory at the start, the forces left as they were.
TEST_F(AnimationTest, BeginAndRestartAWalk) {
    CMobileCharge* mobile = Mobile(4321.9, -0.7);
    mobile->m_position = CFloatPoint(100, 100);
    m_doc.BeginMobileWalk();
    EXPECT_EQ(Trajectory(), std::vector<CPoint>{CPoint(4321, 0)});

    mobile->m_resultantForce = CFloatPoint(1, 2);
    m_doc.RestartMobileWalk();
    EXPECT_TRUE(m_doc.Trajectory().IsEmpty());
    EXPECT_EQ(mobile->m_position, CFloatPoint(4321.9, -0.7));
    EXPECT_EQ(mobile->m_resultantForce, CFloatPoint(1, 2));
}

// One column per 100 world units of width and four more; every row whose cell (54 units above
// and below its node) reaches into the area; never beyond the grid's 101 nodes nor below none.
TEST(VisibleBlockTest, FollowsTheAreaAViewShows) {
    struct Case {
        int width, height;
        int columns, rows;
    } cases[] = {
        {7142, 5000, 75, 51},     // a 1000 x 700 pixel view
        {9757, 4571, 101, 47},    // 1366 x 640 pixels: row 46's cell reaches 4654 units down
        {5000, 5593, 54, 57},     // 783 pixels high: row 56's cell reaches 5654 units down
        {5000, 5646, 54, 57},     // row 57's cell starts exactly at the bottom edge: not in
        {5000, 5647, 54, 58},     // one unit more and it is
        {9999, 9999, 101, 101},   // 1400 x 1400 pixels: 103 columns asked for
        {0, 0, 4, 1},             // a vanished view
        {-500, -800, 0, 0},       // nothing is negative
        {50000, 40000, 101, 101}, // far beyond the world
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(CVisibleBlock::ForArea(c.width, c.height).columns, c.columns);
        EXPECT_EQ(CVisibleBlock::ForArea(c.width, c.height).rows, c.rows);
        CQuorvaneDoc doc;
        doc.SetVisibleBlock(CVisibleBlock::ForArea(c.width, c.height));
        EXPECT_EQ(doc.VisibleBlock(), (CVisibleBlock{c.columns, c.rows}));
    }
}

// A weightless charge pushed off the plane through the top or a side runs on for ever. Once the
// walk has run past the bound the trajectory holds only its newest points, exactly those the walk
// recorded last, and a paint draws no more segments than that; the newest points are where the
// charge is.
TEST_F(AnimationTest, ARunawayWalkKeepsOnlyItsNewestPoints) {
    struct Case {
        const char* edge;
        CFloatPoint fixed, start, direction;
    } cases[] = {
        {"top", {5000, 3000}, {5000, 6000}, {0, 1}},
        {"right", {3000, 5000}, {6000, 5000}, {1, 0}},
        {"left", {7000, 5000}, {4000, 5000}, {-1, 0}},
    };
    constexpr int kKept = int(CQuorvaneDoc::kMaxTrajectoryPoints);
    constexpr int kSteps = kKept + 500;
    for (const Case& k : cases) {
        CQuorvaneDoc doc;
        DocumentTestAccess::AddCharge(doc, new CElectricCharge(ChargeSign::Positive, k.fixed, 1.0));
        CMobileCharge* mobile = DocumentTestAccess::CreateMobileCharge(doc);
        mobile->PlaceAt(k.start);
        mobile->m_weight = 0.0;
        doc.BeginMobileWalk();
        for (int step = 1; step <= kSteps; ++step)
            if (doc.StepMobileCharge().outcome != Step::kGoesOn)
                FAIL() << k.edge << ": the walk ended at step " << step;
        ASSERT_EQ(doc.Trajectory().GetCount(), std::size_t(kKept)) << k.edge;
        auto at = [&](int step) {
            return CPoint(int(k.start.x + 60.0 * step * k.direction.x),
                          int(k.start.y + 60.0 * step * k.direction.y));
        };
        EXPECT_EQ(doc.Trajectory().GetHead(), at(kSteps - kKept + 1)) << k.edge;
        EXPECT_EQ(doc.Trajectory().GetTail(), at(kSteps)) << k.edge;

        CRecordingDC dc;
        doc.DrawScene(&dc, kWholeScene);
        EXPECT_LE(dc.Calls().size(), std::size_t(kKept + 20)) << k.edge;
    }
}

// Below the bound nothing changes: the first point stays until the bound is passed, then each
// new point drops exactly the oldest one.
TEST_F(AnimationTest, TheTrajectoryDropsItsOldestPointOnlyPastTheBound) {
    Mobile(5000, 6000)->m_weight = 0.0;
    DocumentTestAccess::AddCharge(
        m_doc, new CElectricCharge(ChargeSign::Positive, CFloatPoint(5000, 3000), 1.0));
    m_doc.BeginMobileWalk();
    const int kKept = int(CQuorvaneDoc::kMaxTrajectoryPoints);
    for (int step = 1; step < kKept; ++step)
        m_doc.StepMobileCharge();
    ASSERT_EQ(m_doc.Trajectory().GetCount(), std::size_t(kKept));
    EXPECT_EQ(m_doc.Trajectory().GetHead(), CPoint(5000, 6000));
    m_doc.StepMobileCharge();
    ASSERT_EQ(m_doc.Trajectory().GetCount(), std::size_t(kKept));
    EXPECT_EQ(m_doc.Trajectory().GetHead(), CPoint(5000, 6060));
}

} // namespace
