// Toolbar commands of the view: tools, display toggles, deleting all lines, creating the mobile
// charge, the buttons' enabled and pressed states and the cursor of each tool.

#include "ViewFixture.h"

#include "model/DocumentTestAccess.h"

namespace {

// A new view starts with the move tool pressed and the positive sign for new charges, nothing
// dragged, not animated (at the fastest period) and nothing waiting to be painted; each tool
// command then takes its tool.
TEST_F(ViewTest, ToolCommandsSelectToolsAndPressTheirButtons) {
    EXPECT_EQ(view->m_toolMode, CQuorvaneView::kToolMove);
    EXPECT_EQ(State(ID_TOOL_MOVE).GetCheck(), 1);
    EXPECT_EQ(view->m_newChargeSign, ChargeSign::Positive);
    EXPECT_EQ(view->m_dragging, FALSE);
    EXPECT_EQ(view->m_dragCharge, nullptr);
    EXPECT_EQ(view->m_dragEquipotential, nullptr);
    EXPECT_EQ(view->m_dragMobile, nullptr);
    EXPECT_EQ(view->m_animating, FALSE);
    EXPECT_EQ(view->m_timerInterval, 2u);
    EXPECT_TRUE(view->m_invalidRect.IsRectNull());

    PlaceCharge(5050, 5050); // the line tool needs a charge
    struct Case {
        UINT command;
        int tool;
        ChargeSign sign;
        UINT pressed;
    };
    constexpr ChargeSign P = ChargeSign::Positive, N = ChargeSign::Negative;
    const Case cases[] = {
        {ID_TOOL_POSITIVE, CQuorvaneView::kToolCharge, P, ID_TOOL_POSITIVE},
        {ID_TOOL_NEGATIVE, CQuorvaneView::kToolCharge, N, ID_TOOL_NEGATIVE},
        {ID_TOOL_DELETE, CQuorvaneView::kToolDelete, N, 0}, // never shown pressed
        {ID_TOOL_EQUIPOTENTIAL, CQuorvaneView::kToolEquipotential, N, ID_TOOL_EQUIPOTENTIAL},
        {ID_TOOL_MOVE, CQuorvaneView::kToolMove, N, ID_TOOL_MOVE},
    };
    const UINT tools[] = {ID_TOOL_MOVE, ID_TOOL_POSITIVE, ID_TOOL_NEGATIVE, ID_TOOL_DELETE,
                          ID_TOOL_EQUIPOTENTIAL};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(view->m_toolMode, c.tool);
        EXPECT_EQ(view->m_newChargeSign, c.sign);
        for (UINT id : tools) {
            EXPECT_TRUE(State(id).IsEnabled()) << id;
            EXPECT_EQ(State(id).GetCheck(), id == c.pressed ? 1 : 0) << id;
        }
    }
}

TEST_F(ViewTest, ButtonsFollowWhatTheDocumentHolds) {
    struct Expect {
        bool deleteEnabled, lineEnabled, clearEnabled;
    };
    auto check = [&](Expect e) {
        EXPECT_EQ(State(ID_TOOL_DELETE).IsEnabled(), e.deleteEnabled);
        EXPECT_EQ(State(ID_TOOL_EQUIPOTENTIAL).IsEnabled(), e.lineEnabled);
        EXPECT_EQ(State(ID_DELETE_EQUIPOTENTIALS).IsEnabled(), e.clearEnabled);
        for (UINT id : {ID_TOOL_MOBILE, ID_SPEED_UP, ID_SLOW_DOWN, ID_ANIMATION, ID_SHOW_VALUES})
            EXPECT_TRUE(State(id).IsEnabled()) << id;
    };
    {
        SCOPED_TRACE("empty");
        check({false, false, false});
    }
    {
        SCOPED_TRACE("a mobile charge alone");
        PlaceMobile(8000, 8000);
        check({false, false, false});
    }
    {
        SCOPED_TRACE("a line without charges");
        PlaceLine(2000, 2000);
        check({true, false, true});
    }
    {
        SCOPED_TRACE("a charge and a line");
        PlaceCharge(5050, 5050);
        check({true, true, true});
    }
    // The line tool without charges shows neither pressed nor enabled.
    DocumentTestAccess::ClearEquipotentials(*doc);
    Command(ID_TOOL_DELETE);
    Click(5050, 5050);
    ASSERT_TRUE(doc->Charges().IsEmpty());
    view->m_toolMode = CQuorvaneView::kToolEquipotential;
    EXPECT_EQ(State(ID_TOOL_EQUIPOTENTIAL).GetCheck(), 0);
    EXPECT_FALSE(State(ID_TOOL_EQUIPOTENTIAL).IsEnabled());
}

TEST_F(ViewTest, DisplayTogglesWriteTheViewAndThenTheDocument) {
    struct Toggle {
        UINT command;
        BOOL CQuorvaneView::*viewFlag;
        BOOL CQuorvaneDoc::*docFlag; // null: the view's own flag
        BOOL atStart;                // as a new view shows it
    };
    const Toggle toggles[] = {
        {ID_SHOW_GRID_LINES, &CQuorvaneView::m_showGridLines, nullptr, FALSE},
        {ID_SHOW_VOLTAGE, &CQuorvaneView::m_showVoltage, &CQuorvaneDoc::m_showVoltage, TRUE},
        {ID_SHOW_FIELD, &CQuorvaneView::m_showField, &CQuorvaneDoc::m_showField, FALSE},
        {ID_SHOW_FORCES, &CQuorvaneView::m_showForces, &CQuorvaneDoc::m_showForces, TRUE},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.command);
        EXPECT_EQ(view->*t.viewFlag, t.atStart);
        EXPECT_EQ(State(t.command).GetCheck(), t.atStart ? 1 : 0);
        for (int round = 0; round < 2; ++round) {
            const BOOL before = view->*t.viewFlag;
            view->m_invalidRect = CRect(100, 200, 200, 100);
            Command(t.command);
            EXPECT_EQ(view->*t.viewFlag, before ? FALSE : TRUE);
            if (t.docFlag) {
                EXPECT_EQ(doc->*t.docFlag, view->*t.viewFlag);
            }
            EXPECT_EQ(State(t.command).GetCheck(), view->*t.viewFlag ? 1 : 0);
            EXPECT_TRUE(view->m_invalidRect.IsRectNull()); // full repaint
        }
    }
}

TEST_F(ViewTest, ControlPointsAreShownOnlyWithTheirLines) {
    auto expect = [&](BOOL lines, BOOL points) {
        EXPECT_EQ(view->m_showEquipotentials, lines);
        EXPECT_EQ(view->m_showControlPoints, points);
        EXPECT_EQ(doc->m_showEquipotentials, lines);
        EXPECT_EQ(doc->m_showControlPoints, points);
        EXPECT_EQ(State(ID_SHOW_EQUIPOTENTIALS).GetCheck(), lines ? 1 : 0);
        EXPECT_EQ(State(ID_SHOW_CONTROL_POINTS).GetCheck(), points ? 1 : 0);
    };
    expect(TRUE, TRUE);              // as a new view shows them
    Command(ID_SHOW_EQUIPOTENTIALS); // lines off hides the points
    expect(FALSE, FALSE);
    Command(ID_SHOW_EQUIPOTENTIALS); // lines on leaves the points hidden
    expect(TRUE, FALSE);
    Command(ID_SHOW_EQUIPOTENTIALS);
    Command(ID_SHOW_CONTROL_POINTS); // points on shows the lines too
    expect(TRUE, TRUE);
    Command(ID_SHOW_CONTROL_POINTS); // points off leaves the lines
    expect(TRUE, FALSE);
}

TEST_F(ViewTest, DeleteAllLinesReturnsToTheMoveTool) {
    PlaceCharge(5050, 5050);
    PlaceLine(5050, 7050);
    PlaceLine(2050, 2050);
    Command(ID_TOOL_POSITIVE);
    view->m_invalidRect = CRect(100, 200, 200, 100);
    Command(ID_DELETE_EQUIPOTENTIALS);
    EXPECT_TRUE(doc->Equipotentials().IsEmpty());
    EXPECT_EQ(doc->Charges().GetCount(), 1u);
    EXPECT_EQ(view->m_toolMode, CQuorvaneView::kToolMove);
    EXPECT_TRUE(view->m_invalidRect.IsRectNull());
    EXPECT_FALSE(State(ID_DELETE_EQUIPOTENTIALS).IsEnabled());
}

TEST_F(ViewTest, CreatingTheMobileChargeTwiceLeavesOneWaitingAtTheOrigin) {
    CMobileCharge* placed = PlaceMobile(5000, 5000);
    ASSERT_NE(placed, nullptr);
    Command(ID_TOOL_MOBILE);
    Command(ID_TOOL_MOBILE);
    const CMobileCharge* mobile = doc->MobileCharge();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(view->m_toolMode, CQuorvaneView::kToolMobile);
    EXPECT_EQ(mobile->m_radius, 80);
    EXPECT_EQ(mobile->m_sign, ChargeSign::Positive);
    EXPECT_EQ(mobile->m_charge, 1.0);
    EXPECT_EQ(mobile->m_weight, 100.0);
    EXPECT_TRUE(mobile->m_position == CFloatPoint());
    EXPECT_TRUE(mobile->m_startPosition == CFloatPoint());
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint()); // no forces computed yet

    // The next press places it and returns to the move tool.
    Click(3000, 6000);
    EXPECT_EQ(view->m_toolMode, CQuorvaneView::kToolMove);
    EXPECT_TRUE(mobile->m_startPosition == CFloatPoint(3000, 6000, 0));
    EXPECT_TRUE(mobile->m_position == CFloatPoint(3000, 6000, 0));
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -100, 0));
}

TEST_F(ViewTest, CursorFollowsTheToolAndWhatLiesUnderThePointer) {
    PlaceCharge(3050, 3050);
    PlaceLine(7050, 7050);
    PlaceMobile(7050, 3050);
    const CPoint charge(3050, 3050), seed(7050, 7050), mobile(7050, 3050), empty(5000, 9000);
    struct Case {
        int tool;
        ChargeSign sign;
        BOOL points;
        CPoint at;
        UINT cursor; // 0: the standard arrow
    };
    constexpr ChargeSign P = ChargeSign::Positive, N = ChargeSign::Negative;
    const Case cases[] = {
        {CQuorvaneView::kToolMove, P, TRUE, charge, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, P, TRUE, seed, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, P, TRUE, mobile, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, P, TRUE, empty, 0},
        {CQuorvaneView::kToolMove, P, FALSE, seed, 0},
        {CQuorvaneView::kToolDelete, P, TRUE, charge, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, P, TRUE, seed, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, P, TRUE, mobile, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, P, TRUE, empty, 0},
        {CQuorvaneView::kToolDelete, P, FALSE, seed, 0},
        {CQuorvaneView::kToolCharge, P, TRUE, empty, IDC_CURSOR_POSITIVE},
        {CQuorvaneView::kToolCharge, N, TRUE, charge, IDC_CURSOR_NEGATIVE},
        {CQuorvaneView::kToolEquipotential, P, TRUE, mobile, IDC_CURSOR_EQUIPOTENTIAL},
        {CQuorvaneView::kToolMobile, P, TRUE, charge, IDC_CURSOR_MOBILE},
        {4, P, TRUE, charge, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " at " + std::to_string(c.at.x) + "," +
                     std::to_string(c.at.y) + (c.points ? "" : " points hidden"));
        view->m_toolMode = c.tool;
        view->m_newChargeSign = c.sign;
        ShowControlPoints(c.points != FALSE);
        EXPECT_EQ(view->CursorFor(c.at), c.cursor);
    }
    // A seed point over the charge: the charge still shows the hand with the points hidden.
    view->m_toolMode = CQuorvaneView::kToolMove;
    ShowControlPoints(false);
    PlaceLine(3050, 3070);
    EXPECT_EQ(view->CursorFor(charge), IDC_CURSOR_HAND_OPEN);
    // While a drag lasts the closed hand shows everywhere.
    view->m_dragging = TRUE;
    EXPECT_EQ(view->CursorFor(empty), IDC_CURSOR_HAND_CLOSED);
    view->m_dragging = FALSE;
}

} // namespace
