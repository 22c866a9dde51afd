// The animation clock: the ticks (called directly, as the timer would), the animation command,
// the speed commands, and what a resize does to a running animation.

#include "StuckChargeCases.h"
#include "ViewFixture.h"

#include <functional>

namespace {

class ViewAnimationTest : public ViewTest {
protected:
    // The ticks are called directly; the real timer is set far apart so that it adds none.
    void SetUp() override {
        ViewTest::SetUp();
        QuietTimer();
    }
    void Tick() { view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID); }
    std::vector<CPoint> Trajectory() const {
        std::vector<CPoint> out;
        POSITION pos = doc->Trajectory().GetHeadPosition();
        while (pos)
            out.push_back(doc->Trajectory().GetNext(pos));
        return out;
    }
    bool TimerRuns() const { return view->IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID); }
};

// No charges and the default weight: 60 units straight down per tick from y = 5000; the tick
// that reaches y = -40, the 84th, ends the walk and puts the charge back with no trajectory.
TEST_F(ViewAnimationTest, FallsSixtyUnitsPerTickAndLeavesThroughTheBottom) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Command(ID_ANIMATION);
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_TRUE(TimerRuns());
    ASSERT_EQ(Trajectory(), std::vector<CPoint>{CPoint(5000, 5000)}); // the start comes first

    for (int k = 1; k <= 83; ++k)
        Tick();
    const auto points = Trajectory();
    ASSERT_EQ(points.size(), 84u);
    for (int k = 0; k < 84; ++k)
        EXPECT_EQ(points[k], CPoint(5000, 5000 - 60 * k)) << k;
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_NEAR(mobile->m_position.y, 20.0, 1e-9);

    Tick();
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(TimerRuns());
    EXPECT_TRUE(doc->Trajectory().IsEmpty());
    EXPECT_TRUE(mobile->m_position == CFloatPoint(5000, 5000, 0));
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -100, 0));
    EXPECT_FALSE(view->DirtyArea().has_value());
    EXPECT_EQ(State(ID_ANIMATION).GetCheck(), 0);
}

// A step below y = 0 that truncates to 0 does not end the walk; the other edges end nothing.
TEST_F(ViewAnimationTest, OnlyTheBottomEdgeEndsTheWalk) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Key(VK_F5);
    mobile->m_position = CFloatPoint(5000, 59.5, 0);
    Tick();
    EXPECT_NEAR(mobile->m_position.y, -0.5, 1e-9);
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 0));

    mobile->m_weight = -100.0; // upwards: out through the top edge, and on
    mobile->m_position = CFloatPoint(5000, 9990, 0);
    Tick();
    Tick();
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_NEAR(mobile->m_position.y, 10110.0, 1e-9);
}

// Running into a fixed charge: the mobile charge stays on its centre, the trajectory stays, and
// a later start by the command goes on from there.
TEST_F(ViewAnimationTest, StopsOnTheCentreOfAFixedChargeItHits) {
    PlaceCharge(5000, 3000, false); // attracts the positive mobile charge downwards
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Command(ID_ANIMATION);
    int ticks = 0;
    while (view->IsAnimating() && ticks < 100) {
        Tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 32); // 5000 - 32 * 60 = 3080 lies inside the charge's box of half-side 100
    EXPECT_FALSE(TimerRuns());
    EXPECT_TRUE(mobile->m_position == CFloatPoint(5000, 3000, 0));
    EXPECT_EQ(Trajectory().size(), 33u);
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 3080));
    EXPECT_FALSE(view->DirtyArea().has_value());

    Command(ID_ANIMATION); // goes on from the charge's centre; the start is appended again
    EXPECT_EQ(Trajectory().size(), 34u);
    EXPECT_EQ(Trajectory().back(), CPoint(5000, 5000));
    EXPECT_TRUE(mobile->m_position == CFloatPoint(5000, 3000, 0));
    Tick(); // a charge on the fixed charge's centre feels no force from it: weight alone
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -100, 0));
}

// A new position that repeats one of the last four points, once more than ten are recorded, is
// taken back and not recorded; the timer keeps running.
TEST_F(ViewAnimationTest, AStuckChargeStaysPut) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Key(VK_F5);
    for (const StuckChargeCase& c : kStuckChargeCases) {
        SCOPED_TRACE(c.Name());
        PrepareStuckCharge(*doc, *mobile, c);
        Tick();
        ExpectStuckChargeStep(*doc, *mobile, c);
        EXPECT_TRUE(view->IsAnimating());
        EXPECT_TRUE(TimerRuns());
    }
}

// A zero resultant (no weight, no fixed charges) has no direction: the tick takes no step and
// records nothing, and the animation goes on.
TEST_F(ViewAnimationTest, AZeroResultantTakesNoStep) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    mobile->m_weight = 0.0;
    Command(ID_ANIMATION);
    Tick();
    Tick();
    EXPECT_TRUE(mobile->m_position == CFloatPoint(5000, 5000, 0));
    EXPECT_EQ(Trajectory().size(), 1u);
    EXPECT_TRUE(view->IsAnimating());
}

TEST_F(ViewAnimationTest, TheCommandTwiceReturnsToTheStart) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Command(ID_ANIMATION);
    Tick();
    Tick();
    view->SetDirtyAreaForTesting(CRect(100, 200, 200, 100));
    Command(ID_ANIMATION);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(TimerRuns());
    EXPECT_TRUE(mobile->m_position == mobile->m_startPosition);
    EXPECT_TRUE(doc->Trajectory().IsEmpty());
    EXPECT_FALSE(view->DirtyArea().has_value());
}

// A tick records the area of the charge and its vectors before and after the step, and that area
// is what the next paint copies; a later tick before that paint widens it, and a full repaint
// that is still due keeps it empty.
TEST_F(ViewAnimationTest, ATickRepaintsOnlyAroundTheCharge) {
    PlaceMobile(5000, 5000);
    Command(ID_ANIMATION);
    view->UpdateWindow();
    Tick();
    // Before: disc 4920..5080 and weight to 4900; after the step: centre 4940, weight to 4840.
    EXPECT_EQ(view->DirtyArea(), CRect(4920, 5080, 5080, 4840));
    Tick();
    EXPECT_EQ(view->DirtyArea(), CRect(4920, 5080, 5080, 4780));
    view->UpdateWindow();
    EXPECT_EQ(StatusText(), "CHICO");
    Tick();
    EXPECT_EQ(view->DirtyArea(), CRect(4920, 4960, 5080, 4720));

    view->InvalidateAll();
    Tick();
    EXPECT_FALSE(view->DirtyArea().has_value());
    view->UpdateWindow();
    EXPECT_EQ(StatusText(), "PANTALLA");
}

// The period moves by 2 between 6 and 100; a speed command while stopped only stores the period.
TEST_F(ViewAnimationTest, SpeedCommandsKeepThePeriodWithinItsBounds) {
    SetAnimationPeriod(2);
    Command(ID_SPEED_UP); // 2 is not above 6
    EXPECT_EQ(AnimationPeriod(), 2u);
    Command(ID_SLOW_DOWN);
    EXPECT_EQ(AnimationPeriod(), 4u);
    EXPECT_FALSE(TimerRuns());
    EXPECT_FALSE(view->IsAnimating());
    for (int k = 0; k < 60; ++k)
        Command(ID_SLOW_DOWN);
    EXPECT_EQ(AnimationPeriod(), 100u);

    PlaceMobile(5000, 5000);
    Command(ID_ANIMATION);
    Command(ID_SPEED_UP);
    EXPECT_EQ(AnimationPeriod(), 98u);
    EXPECT_TRUE(TimerRuns());
    for (int k = 0; k < 60; ++k)
        Command(ID_SPEED_UP);
    EXPECT_EQ(AnimationPeriod(), 6u);
    EXPECT_TRUE(TimerRuns());
    EXPECT_TRUE(view->IsAnimating());
}

// With the real timer the charge falls tick by tick: each tick takes it 60 units further down
// and records where it got to (F5 records no start point).
TEST_F(ViewAnimationTest, TheTimerDrivesTheTicks) {
    SetAnimationPeriod(2);
    CMobileCharge* mobile = PlaceMobile(5000, 9000);
    Key(VK_F5);
    ASSERT_TRUE(WaitFor([&] { return doc->Trajectory().GetCount() >= 4; }));
    const auto points = Trajectory();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(points[k], CPoint(5000, 9000 - 60 * (k + 1))) << k;
    EXPECT_LE(mobile->m_position.y, 9000.0 - 60 * 4);
}

// What a screen reader is told of the animation: each start, stop and end, once, the end with
// its reason. Each case starts from a new scene with the move tool and ends with the last words.
TEST_F(ViewAnimationTest, ScreenReadersHearItsStartStopAndEndWithTheReason) {
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* told;
    };
    const auto runUntilItEnds = [this] {
        Command(ID_ANIMATION);
        for (int k = 0; k < 200 && view->IsAnimating(); ++k)
            Tick();
    };
    const Case cases[] = {
        {"the command starts it",
         [&] {
             PlaceMobile(5000, 5000);
             Command(ID_ANIMATION);
         },
         "Animación en marcha"},
        {"the command with no mobile charge", [&] { Command(ID_ANIMATION); },
         "Animación en marcha, sin carga móvil"},
        {"the command again stops it",
         [&] {
             PlaceMobile(5000, 5000);
             Command(ID_ANIMATION);
             Command(ID_ANIMATION);
         },
         "Animación detenida"},
        {"F5 starts it again from the start",
         [&] {
             PlaceMobile(5000, 5000);
             Command(ID_ANIMATION);
             Tick();
             Key(VK_F5);
         },
         "Animación en marcha desde el inicio"},
        {"Escape with the move tool stops it",
         [&] {
             PlaceMobile(5000, 5000);
             Key(VK_F5);
             Key(VK_ESCAPE);
         },
         "Animación detenida"},
        {"the charge leaves the plane",
         [&] {
             PlaceMobile(5000, 5000);
             runUntilItEnds();
         },
         "Animación terminada, la carga móvil salió del plano"},
        {"the charge hits a fixed one",
         [&] {
             PlaceCharge(5000, 3000, false);
             PlaceMobile(5000, 5000);
             runUntilItEnds();
         },
         "Animación terminada, la carga móvil chocó con una carga fija"},
        {"a resize stops it (last: the view stays smaller)",
         [&] {
             PlaceMobile(5000, 5000);
             Command(ID_ANIMATION);
             AfxResizeClient(view, 1000, 1000);
         },
         "Animación detenida"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileNew();
        QuietTimer();
        Command(ID_TOOL_MOVE);
        view->AnnounceAccessible("");
        c.act();
        EXPECT_EQ(view->GetLastAnnouncement(), c.told);
        if (view->IsAnimating())
            Command(ID_ANIMATION);
    }

    // Escape with nothing running stops nothing and says nothing.
    FileNew();
    view->AnnounceAccessible("");
    Key(VK_ESCAPE);
    EXPECT_EQ(view->GetLastAnnouncement(), "");
}

TEST_F(ViewAnimationTest, AResizeStopsTheAnimation) {
    PlaceMobile(5000, 9000);
    Command(ID_ANIMATION);
    AfxResizeClient(view, 1000, 1000);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(State(ID_ANIMATION).GetCheck(), 0);
}

} // namespace
