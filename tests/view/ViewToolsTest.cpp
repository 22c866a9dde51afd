// Toolbar commands of the view: tools, display toggles, deleting all lines, creating the mobile
// charge, the buttons' enabled and pressed states and the cursor of each tool.

#include "ViewFixture.h"

namespace {

// A new view starts with the move tool pressed and the positive sign for new charges, nothing
// dragged, not animated (at the fastest period) and nothing waiting to be painted; each tool
// command then takes its tool.
TEST_F(ViewTest, ToolCommandsSelectToolsAndPressTheirButtons) {
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMove);
    EXPECT_EQ(State(ID_TOOL_MOVE).GetCheck(), 1);
    EXPECT_EQ(view->NewChargeSign(), ChargeSign::Positive);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->DraggedCharge(), nullptr);
    EXPECT_EQ(view->DraggedLine(), nullptr);
    EXPECT_EQ(view->DraggedMobile(), nullptr);
    EXPECT_FALSE(view->IsAnimating());
    // StepPeriod refuses to go faster at a period of 6 or below, so a speed-up command would leave
    // this starting value as it is, while a slow-down would take it from 2 to 4.
    EXPECT_EQ(AnimationPeriod(), 2u);
    // An area without a value stands for the whole scene, which is what InvalidateAll sets; a
    // value would limit the next paint to a part.
    EXPECT_FALSE(view->DirtyArea().has_value());

    PlaceCharge(5050, 5050); // the line tool needs a charge
    // What holds after the command has run: the tool taken, the sign the next new charge would
    // get, and the one button shown pressed, with 0 for none.
    struct Case {
        UINT command;
        int tool;
        ChargeSign sign;
        UINT pressed;
    };
    // The rows depend on their order. Only the positive and negative commands change the sign, so
    // the delete, line and move rows expect the Negative that the second row left behind; moving a
    // row means working out its sign again.
    const Case cases[] = {
        {ID_TOOL_POSITIVE, CQuorvaneView::kToolCharge, ChargeSign::Positive, ID_TOOL_POSITIVE},
        {ID_TOOL_NEGATIVE, CQuorvaneView::kToolCharge, ChargeSign::Negative, ID_TOOL_NEGATIVE},
        {ID_TOOL_DELETE, CQuorvaneView::kToolDelete, ChargeSign::Negative,
         0}, // never shown pressed
        {ID_TOOL_EQUIPOTENTIAL, CQuorvaneView::kToolEquipotential, ChargeSign::Negative,
         ID_TOOL_EQUIPOTENTIAL},
        {ID_TOOL_MOVE, CQuorvaneView::kToolMove, ChargeSign::Negative, ID_TOOL_MOVE},
    };
    const UINT tools[] = {ID_TOOL_MOVE, ID_TOOL_POSITIVE, ID_TOOL_NEGATIVE, ID_TOOL_DELETE,
                          ID_TOOL_EQUIPOTENTIAL};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(view->Tool(), c.tool);
        EXPECT_EQ(view->NewChargeSign(), c.sign);
        // Looking at the whole set after each command also proves that the button pressed before
        // is released. For the delete tool, pressed is 0, which equals no id here, so each button
        // must read 0.
        for (UINT id : tools) {
            EXPECT_TRUE(State(id).IsEnabled()) << id;
            EXPECT_EQ(State(id).GetCheck(), id == c.pressed ? 1 : 0) << id;
        }
    }
}

// The scene grows from block to block and is not cleared between them, so each check sees what the
// earlier blocks placed as well. The order of the blocks is therefore part of the test.
TEST_F(ViewTest, ButtonsFollowWhatTheDocumentHolds) {
    struct Expect {
        bool deleteEnabled, lineEnabled, clearEnabled;
    };
    auto check = [&](Expect e) {
        EXPECT_EQ(State(ID_TOOL_DELETE).IsEnabled(), e.deleteEnabled);
        EXPECT_EQ(State(ID_TOOL_EQUIPOTENTIAL).IsEnabled(), e.lineEnabled);
        EXPECT_EQ(State(ID_DELETE_EQUIPOTENTIALS).IsEnabled(), e.clearEnabled);
        // These stay enabled whatever the document holds, so they are checked at each stage, the
        // empty document included.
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
        // The mobile charge does not count as something to delete: alone it leaves the delete tool
        // disabled.
        check({false, false, false});
    }
    {
        SCOPED_TRACE("a line without charges");
        PlaceLine(2000, 2000);
        // A line is enough for the delete tool and for deleting all lines, but the line tool still
        // waits for a fixed charge.
        check({true, false, true});
    }
    {
        SCOPED_TRACE("a charge and a line");
        PlaceCharge(5050, 5050);
        check({true, true, true});
    }
    // The line tool without charges shows neither pressed nor enabled.
    DocumentTestAccess::ClearEquipotentials(*doc);
    // With the lines gone, the click removes the only fixed charge, and the document is left with
    // just the mobile charge from the second block.
    Command(ID_TOOL_DELETE);
    Click(5050, 5050);
    ASSERT_TRUE(doc->Charges().IsEmpty());
    // The tool is set directly, because its button is disabled once the last charge is gone. This
    // gives the odd state under test: the tool is selected, yet its button must not read as
    // pressed.
    view->SelectTool(CQuorvaneView::kToolEquipotential);
    EXPECT_EQ(State(ID_TOOL_EQUIPOTENTIAL).GetCheck(), 0);
    EXPECT_FALSE(State(ID_TOOL_EQUIPOTENTIAL).IsEnabled());
}

TEST_F(ViewTest, DisplayTogglesWriteTheDocument) {
    struct Toggle {
        UINT command;
        // A pointer to the member lets one loop read a different flag for each command.
        bool DisplaySettings::*setting;
        bool atStart; // as a new document shows it
    };
    const Toggle toggles[] = {
        {ID_SHOW_GRID_LINES, &DisplaySettings::showGridLines, false},
        {ID_SHOW_VOLTAGE, &DisplaySettings::showVoltage, true},
        {ID_SHOW_FIELD, &DisplaySettings::showField, false},
        {ID_SHOW_FORCES, &DisplaySettings::showForces, true},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.command);
        EXPECT_EQ(doc->GetDisplay().*t.setting, t.atStart);
        EXPECT_EQ(State(t.command).GetCheck(), t.atStart ? 1 : 0);
        // Two rounds try both directions and bring the flag back to its starting value: the grid
        // lines, for example, go from false to true and back to false.
        for (int round = 0; round < 2; ++round) {
            const bool before = doc->GetDisplay().*t.setting;
            // A partial area is put in first; without it, the missing area checked below could be
            // left over from before the command and would prove nothing. The top is larger than
            // the bottom because world y grows upwards.
            view->SetDirtyAreaForTesting(CRect(100, 200, 200, 100));
            Command(t.command);
            EXPECT_EQ(doc->GetDisplay().*t.setting, !before);
            EXPECT_EQ(State(t.command).GetCheck(), before ? 0 : 1);
            EXPECT_FALSE(view->DirtyArea().has_value()); // full repaint
        }
    }
}

TEST_F(ViewTest, ControlPointsAreShownOnlyWithTheirLines) {
    auto expect = [&](bool lines, bool points) {
        EXPECT_EQ(doc->GetDisplay().showEquipotentials, lines);
        EXPECT_EQ(doc->GetDisplay().showControlPoints, points);
        EXPECT_EQ(State(ID_SHOW_EQUIPOTENTIALS).GetCheck(), lines ? 1 : 0);
        EXPECT_EQ(State(ID_SHOW_CONTROL_POINTS).GetCheck(), points ? 1 : 0);
    };
    expect(true, true);              // as a new document shows them
    Command(ID_SHOW_EQUIPOTENTIALS); // lines off hides the points
    expect(false, false);
    Command(ID_SHOW_EQUIPOTENTIALS); // lines on leaves the points hidden
    expect(true, false);
    // Both are off again after this, so the next command has to bring back the lines as well as
    // the points.
    Command(ID_SHOW_EQUIPOTENTIALS);
    Command(ID_SHOW_CONTROL_POINTS); // points on shows the lines too
    expect(true, true);
    Command(ID_SHOW_CONTROL_POINTS); // points off leaves the lines
    expect(true, false);
}

TEST_F(ViewTest, DeleteAllLinesReturnsToTheMoveTool) {
    PlaceCharge(5050, 5050);
    PlaceLine(5050, 7050);
    PlaceLine(2050, 2050);
    // Any tool but the move tool will do here: the return to it could not be seen if it were still
    // selected.
    Command(ID_TOOL_POSITIVE);
    view->SetDirtyAreaForTesting(CRect(100, 200, 200, 100));
    Command(ID_DELETE_EQUIPOTENTIALS);
    EXPECT_TRUE(doc->Equipotentials().IsEmpty());
    EXPECT_EQ(doc->Charges().GetCount(), 1u);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMove);
    EXPECT_FALSE(view->DirtyArea().has_value());
    EXPECT_FALSE(State(ID_DELETE_EQUIPOTENTIALS).IsEnabled());
}

TEST_F(ViewTest, CreatingTheMobileChargeTwiceLeavesOneWaitingAtTheOrigin) {
    CMobileCharge* placed = PlaceMobile(5000, 5000);
    ASSERT_NE(placed, nullptr);
    Command(ID_TOOL_MOBILE);
    Command(ID_TOOL_MOBILE);
    // Asked of the document again after the commands, so that nothing below relies on the pointer
    // obtained before them.
    const CMobileCharge* mobile = doc->MobileCharge();
    ASSERT_NE(mobile, nullptr);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMobile);
    EXPECT_EQ(mobile->m_radius, 80);
    EXPECT_EQ(mobile->m_sign, ChargeSign::Positive);
    EXPECT_EQ(mobile->m_charge, 1.0);
    EXPECT_EQ(mobile->m_weight, 100.0);
    EXPECT_TRUE(mobile->m_position == CFloatPoint());
    EXPECT_TRUE(mobile->m_startPosition == CFloatPoint());
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint()); // no forces computed yet

    // The next press places it and returns to the move tool.
    Click(3000, 6000);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMove);
    // The same pointer is read after the click: the press moves the waiting charge in place and
    // sets both its start and its current position.
    EXPECT_TRUE(mobile->m_startPosition == CFloatPoint(3000, 6000, 0));
    EXPECT_TRUE(mobile->m_position == CFloatPoint(3000, 6000, 0));
    // No fixed charge is in the scene, so the weight of 100 is the whole force, pointing down the
    // y axis. It also shows that placing the charge computes the forces, which were zero until
    // then.
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -100, 0));
}

TEST_F(ViewTest, CursorFollowsTheToolAndWhatLiesUnderThePointer) {
    PlaceCharge(3050, 3050);
    PlaceLine(7050, 7050);
    PlaceMobile(7050, 3050);
    // The first three are the exact centres of what was just placed; the last is far from all of
    // them.
    const CPoint charge(3050, 3050), seed(7050, 7050), mobile(7050, 3050), empty(5000, 9000);
    struct Case {
        CQuorvaneView::ToolMode tool;
        ChargeSign sign;
        BOOL points;
        CPoint at;
        UINT cursor; // 0: the standard arrow
    };
    // The move and delete tools show their cursor only over something they can act on, and a seed
    // point counts only while the control points are shown. The placing tools show theirs
    // anywhere, even over an existing object.
    const Case cases[] = {
        {CQuorvaneView::kToolMove, ChargeSign::Positive, TRUE, charge, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, ChargeSign::Positive, TRUE, seed, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, ChargeSign::Positive, TRUE, mobile, IDC_CURSOR_HAND_OPEN},
        {CQuorvaneView::kToolMove, ChargeSign::Positive, TRUE, empty, 0},
        {CQuorvaneView::kToolMove, ChargeSign::Positive, FALSE, seed, 0},
        {CQuorvaneView::kToolDelete, ChargeSign::Positive, TRUE, charge, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, ChargeSign::Positive, TRUE, seed, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, ChargeSign::Positive, TRUE, mobile, IDC_CURSOR_DELETE},
        {CQuorvaneView::kToolDelete, ChargeSign::Positive, TRUE, empty, 0},
        {CQuorvaneView::kToolDelete, ChargeSign::Positive, FALSE, seed, 0},
        {CQuorvaneView::kToolCharge, ChargeSign::Positive, TRUE, empty, IDC_CURSOR_POSITIVE},
        {CQuorvaneView::kToolCharge, ChargeSign::Negative, TRUE, charge, IDC_CURSOR_NEGATIVE},
        {CQuorvaneView::kToolEquipotential, ChargeSign::Positive, TRUE, mobile,
         IDC_CURSOR_EQUIPOTENTIAL},
        {CQuorvaneView::kToolMobile, ChargeSign::Positive, TRUE, charge, IDC_CURSOR_MOBILE},
        {static_cast<CQuorvaneView::ToolMode>(4), ChargeSign::Positive, TRUE, charge,
         0}, // no tool has it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tool) + " at " + std::to_string(c.at.x) + "," +
                     std::to_string(c.at.y) + (c.points ? "" : " points hidden"));
        // The sign commands also take the charge tool, so they must run before SelectTool; the
        // other way round, each row would be tested with the charge tool.
        if (c.sign == ChargeSign::Negative)
            view->OnToolNegative();
        else
            view->OnToolPositive();
        view->SelectTool(c.tool);
        ShowControlPoints(c.points != FALSE);
        EXPECT_EQ(view->CursorFor(c.at), c.cursor);
    }
    // A seed point over the charge: the charge still shows the hand with the points hidden.
    view->SelectTool(CQuorvaneView::kToolMove);
    // Hidden before the line is added, so the seed point 20 units above the charge's centre cannot
    // be what brings up the hand.
    ShowControlPoints(false);
    PlaceLine(3050, 3070);
    EXPECT_EQ(view->CursorFor(charge), IDC_CURSOR_HAND_OPEN);
    // While a drag lasts the closed hand shows everywhere.
    Press(3050, 3050);
    ASSERT_TRUE(view->IsDragging());
    // The same point gave the arrow with the move tool in the table above, so the closed hand
    // comes from the drag and not from what lies there.
    EXPECT_EQ(view->CursorFor(empty), IDC_CURSOR_HAND_CLOSED);
    Release(3050, 3050);
}

} // namespace
