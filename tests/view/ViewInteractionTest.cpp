// The controller: placing, dragging, cancelling and deleting with the mouse and Escape, the
// properties dialog on a right click, and F5 / Escape on the animation, all through simulated
// input delivered to the real view.

#include "ViewFixture.h"

#include "dialogs/CSourceProperty.h"
#include "model/DocumentTestAccess.h"

namespace {

class ViewInteractionTest : public ViewTest {
protected:
    // Opens the dialog through a right click and answers it with the hook; returns how many
    // dialogs were shown.
    int RightClickWith(int x, int y, std::function<void(CSourceProperty&)> answer) {
        ModalDialogAnswer answering([&](CDialog& d) {
            answer(static_cast<CSourceProperty&>(d));
            if (IsDialogOpen(d))
                ClickDialogButton(d, IDCANCEL);
        });
        RightClick(x, y);
        return answering.Shown();
    }
};

TEST_F(ViewInteractionTest, PlacingChargesOfBothSigns) {
    Command(ID_TOOL_POSITIVE);
    Click(3050, 4050);
    Command(ID_TOOL_NEGATIVE);
    Click(6050, 4050);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolCharge); // the tool stays
    ASSERT_EQ(doc->Charges().GetCount(), 2u);
    const CElectricCharge* first = doc->Charges().GetHead();
    const CElectricCharge* second = doc->Charges().GetTail();
    EXPECT_EQ(first->m_sign, ChargeSign::Positive);
    EXPECT_EQ(second->m_sign, ChargeSign::Negative);
    EXPECT_EQ(first->m_charge, 1.0);
    EXPECT_TRUE(first->m_position == CFloatPoint(3050, 4050, 0));
    EXPECT_TRUE(second->m_position == CFloatPoint(6050, 4050, 0));
    EXPECT_FALSE(view->DirtyArea().has_value());
    Settle();
    ExpectSettled();
    EXPECT_GT(doc->Node(30, 40).m_potential, 0.0);
    EXPECT_LT(doc->Node(60, 40).m_potential, 0.0);
}

TEST_F(ViewInteractionTest, PlacingAChargeRecomputesLinesAndForces) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    CEquipotentiel* line = PlaceLine(2000, 2000);
    Settle();
    const int countBefore = line->m_count;
    PlaceCharge(5000, 4000);
    Settle();
    EXPECT_NEAR(mobile->m_electricForce.y, 1000.0, 1e-9);
    EXPECT_NEAR(mobile->m_resultantForce.y, 900.0, 1e-9);
    EXPECT_NE(line->m_count, countBefore); // retraced around the new charge
}

TEST_F(ViewInteractionTest, PressOnEmptySpaceStartsNoDrag) {
    PlaceCharge(3050, 3050);
    Press(6000, 6000);
    EXPECT_FALSE(view->IsDragging());
    Move(3050, 3050);
    Release(3050, 3050);
    EXPECT_TRUE(doc->Charges().GetHead()->m_position == CFloatPoint(3050, 3050, 0));
}

TEST_F(ViewInteractionTest, DraggingAChargeMovesItAndTheField) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    PlaceCharge(7050, 7050, false);
    CEquipotentiel* line = PlaceLine(5050, 6050);
    CMobileCharge* mobile = PlaceMobile(5000, 8000);
    Settle();

    Press(3050 + 50, 3050 - 50);
    EXPECT_TRUE(view->IsDragging());
    EXPECT_EQ(view->DraggedCharge(), charge);
    EXPECT_EQ(view->DraggedLine(), nullptr);
    EXPECT_EQ(view->DraggedMobile(), nullptr);
    EXPECT_TRUE(view->DragStart() == CFloatPoint(3100, 3000, 0));
    for (int k = 1; k <= 10; ++k)
        Move(3050 + 100 * k, 3050 + 150 * k);
    Release(4050, 4550);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->DraggedCharge(), nullptr);
    EXPECT_TRUE(charge->m_position == CFloatPoint(4050, 4550, 0));
    Settle();
    ExpectSettled();
    // The line and the forces follow the charge's last place.
    EXPECT_NEAR(line->m_potential, doc->PotentialAt(CFloatPoint(5050, 6050, 0)), 1e-9);
    const CFloatPoint forces = mobile->m_electricForce;
    DocumentTestAccess::ComputeMobileForces(*doc);
    EXPECT_TRUE(mobile->m_electricForce == forces);
}

TEST_F(ViewInteractionTest, DraggingASeedRetracesItsLine) {
    PlaceCharge(5050, 5050);
    CEquipotentiel* line = PlaceLine(5050, 7050);
    Press(5060, 7040);
    EXPECT_EQ(view->DraggedLine(), line);
    Move(5050, 8050);
    EXPECT_EQ(line->m_seedX, 5050);
    EXPECT_EQ(line->m_seedY, 8050);
    EXPECT_NEAR(line->m_potential, 9.0 / 3.0, 1e-9); // retraced at once, on this thread
    EXPECT_EQ(line->m_points[0], CPoint(5070, 8050));
    Release(5050, 8050);
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(ViewInteractionTest, DraggingTheMobileChargeMovesItsStart) {
    PlaceCharge(5000, 4000);
    CMobileCharge* mobile = PlaceMobile(2000, 8000);
    Press(2050, 8050);
    EXPECT_EQ(view->DraggedMobile(), mobile);
    Move(5000, 5000);
    EXPECT_TRUE(mobile->m_startPosition == CFloatPoint(5000, 5000, 0));
    EXPECT_TRUE(mobile->m_position == CFloatPoint(5000, 5000, 0));
    EXPECT_NEAR(mobile->m_resultantForce.y, 900.0, 1e-9);
    Release(5000, 5000);
    EXPECT_FALSE(view->IsDragging());
}

TEST_F(ViewInteractionTest, PressPicksTheChargeOverASeedAndTheSeedOverTheMobileCharge) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    CEquipotentiel* overCharge = PlaceLine(3060, 3060);
    PlaceMobile(7000, 7000);
    CEquipotentiel* overMobile = PlaceLine(7010, 7010);
    ShowControlPoints(false); // a hidden seed is still grabbed
    Press(3060, 3060);
    EXPECT_EQ(view->DraggedCharge(), charge);
    Release(3060, 3060);
    Press(7000, 7000);
    EXPECT_EQ(view->DraggedLine(), overMobile);
    EXPECT_EQ(view->DraggedMobile(), nullptr);
    Release(7000, 7000);
    EXPECT_NE(overCharge, nullptr);
}

TEST_F(ViewInteractionTest, EscapeCancelsAChargeDrag) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    PlaceLine(3050, 5050);
    Settle();
    Press(3100, 3000);
    Move(6000, 6000);
    Move(6500, 6500);
    Key(VK_ESCAPE);
    // Back at the press point, which is inside the charge but not its former centre.
    EXPECT_TRUE(charge->m_position == CFloatPoint(3100, 3000, 0));
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->DraggedCharge(), nullptr);
    Move(8000, 8000);
    EXPECT_TRUE(charge->m_position == CFloatPoint(3100, 3000, 0));
    Release(8000, 8000);
    Settle();
    ExpectSettled();
}

TEST_F(ViewInteractionTest, EscapeCancelsASeedOrMobileDragUntilTheRelease) {
    PlaceCharge(5050, 5050);
    CEquipotentiel* line = PlaceLine(5050, 7050);
    CMobileCharge* mobile = PlaceMobile(2000, 8000);
    struct Case {
        const char* what;
        CPoint press;
        std::function<CPoint()> reference;
    };
    const Case cases[] = {
        {"seed", CPoint(5050, 7050), [&] { return CPoint(line->m_seedX, line->m_seedY); }},
        {"mobile", CPoint(2050, 8050),
         [&] {
             return CPoint(static_cast<int>(mobile->m_startPosition.x),
                           static_cast<int>(mobile->m_startPosition.y));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.press.x, c.press.y);
        Move(4000, 2000);
        EXPECT_EQ(c.reference(), CPoint(4000, 2000));
        Key(VK_ESCAPE);
        EXPECT_EQ(c.reference(), c.press);
        EXPECT_TRUE(view->IsDragging()); // until the release
        EXPECT_EQ(view->DraggedCharge(), nullptr);
        EXPECT_EQ(view->DraggedLine(), nullptr);
        EXPECT_EQ(view->DraggedMobile(), nullptr);
        EXPECT_EQ(view->CursorFor(CPoint(9000, 9000)), IDC_CURSOR_HAND_CLOSED);
        Move(1000, 1000); // nothing moves any more
        EXPECT_EQ(c.reference(), c.press);
        Release(1000, 1000);
        EXPECT_FALSE(view->IsDragging());
    }
    EXPECT_TRUE(mobile->m_position == mobile->m_startPosition);
    EXPECT_NEAR(line->m_potential, doc->PotentialAt(CFloatPoint(5050, 7050, 0)), 1e-9);
}

TEST_F(ViewInteractionTest, ReleaseOutsideTheViewEndsTheDrag) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    Press(3050, 3050);
    Move(500, 500);
    AfxSimulateMouse(view, TestMouse::LeftUp, CPoint(-40, 1500));
    EXPECT_FALSE(view->IsDragging());
    Move(2000, 2000);
    EXPECT_TRUE(charge->m_position == CFloatPoint(500, 500, 0));
}

// With the button held the pointer can leave the view, over the menu, the toolbar, the status
// bar or another window: whatever is dragged stays where the last move inside the view put it,
// on the plane, and the release out there still ends the drag.
TEST_F(ViewInteractionTest, MovesOutsideTheViewLeaveTheDraggedObjectWhereItWas) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    CEquipotentiel* line = PlaceLine(7050, 7050);
    CMobileCharge* mobile = PlaceMobile(2050, 8050);
    Settle();
    struct Case {
        const char* what;
        CPoint press;
        CPoint inside;
        std::function<CPoint()> place;
    };
    const auto at = [](const CFloatPoint& p) { return CPoint(int(p.x), int(p.y)); };
    const Case cases[] = {
        {"charge", {3050, 3050}, {4050, 2050}, [&] { return at(charge->m_position); }},
        {"seed point",
         {7050, 7050},
         {6050, 8050},
         [&] { return CPoint(line->m_seedX, line->m_seedY); }},
        {"mobile charge", {2050, 8050}, {1050, 9050}, [&] { return at(mobile->m_startPosition); }},
    };
    // Client pixels just past each edge of the 1400 x 1400 client area, and far away.
    const CPoint outside[] = {{-1, 700},   {700, -1},   {1400, 700},
                              {700, 1400}, {-300, -90}, {2500, 1900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Press(c.press.x, c.press.y);
        ASSERT_TRUE(view->IsDragging());
        Move(c.inside.x, c.inside.y);
        ASSERT_EQ(c.place(), c.inside);
        for (const CPoint& p : outside) {
            AfxSimulateMouse(view, TestMouse::Move, p);
            EXPECT_EQ(c.place(), c.inside) << p.x << ", " << p.y;
        }
        AfxSimulateMouse(view, TestMouse::LeftUp, outside[4]);
        EXPECT_FALSE(view->IsDragging());
        Move(5000, 5000);
        EXPECT_EQ(c.place(), c.inside);
    }
    Settle();
    ExpectSettled();
}

// The second press of a double click is a double-click message: with every tool a double click
// does what one click does.
TEST_F(ViewInteractionTest, ADoubleClickActsAsOneClickWithEveryTool) {
    CElectricCharge* first = PlaceCharge(2050, 2050);
    struct Case {
        UINT tool;
        CPoint at;
        bool stackAChargeFirst; // so that a second delete would find one more
        int charges;            // after the double click
        int lines;
        bool mobileHere; // the mobile charge starts at the point afterwards
    };
    const Case cases[] = {
        {ID_TOOL_POSITIVE, {4050, 4050}, false, 2, 0, false},
        {ID_TOOL_NEGATIVE, {6050, 4050}, false, 3, 0, false},
        {ID_TOOL_EQUIPOTENTIAL, {3050, 7050}, false, 3, 1, false},
        {ID_TOOL_DELETE, {4050, 4050}, true, 3, 1, false},
        {ID_TOOL_MOBILE, {5050, 8050}, false, 3, 1, true},
        {ID_TOOL_MOVE, {2050, 2050}, false, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        if (c.stackAChargeFirst)
            PlaceCharge(c.at.x, c.at.y);
        Command(c.tool);
        Click(c.at.x, c.at.y);
        AfxSimulateMouse(view, TestMouse::LeftDoubleClick, Pixel(c.at.x, c.at.y));
        Release(c.at.x, c.at.y);
        EXPECT_EQ(int(doc->Charges().GetCount()), c.charges);
        EXPECT_EQ(int(doc->Equipotentials().GetCount()), c.lines);
        EXPECT_EQ(doc->MobileCharge() &&
                      doc->MobileCharge()->m_startPosition == CFloatPoint(c.at.x, c.at.y, 0),
                  c.mobileHere);
        EXPECT_FALSE(view->IsDragging());
    }
    EXPECT_TRUE(first->m_position == CFloatPoint(2050, 2050, 0));
}

// A tool chosen during a drag (from the keyboard, say) does not leave the drag open: the release
// ends it, so that the object never follows a pointer whose button is up.
TEST_F(ViewInteractionTest, AReleaseWithAnotherToolStillEndsTheDrag) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    Press(3050, 3050);
    Move(4000, 4000);
    Command(ID_TOOL_POSITIVE);
    Release(4000, 4000);
    EXPECT_FALSE(view->IsDragging());
    EXPECT_EQ(view->DraggedCharge(), nullptr);
    Command(ID_TOOL_MOVE);
    Move(6000, 6000);
    EXPECT_TRUE(charge->m_position == CFloatPoint(4000, 4000, 0));
}

TEST_F(ViewInteractionTest, DeletingEachKindOfObject) {
    CElectricCharge* keep = PlaceCharge(8050, 8050);
    PlaceCharge(3050, 3050);
    PlaceLine(5050, 7050);
    CMobileCharge* mobile = PlaceMobile(2000, 8000);
    Settle();
    Command(ID_TOOL_DELETE);

    Click(3050, 3050);
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    EXPECT_EQ(doc->Charges().GetHead(), keep);
    EXPECT_NEAR(mobile->m_electricForce.Length(),
                kForceScale /
                    (kMetresPerWorldUnit * kMetresPerWorldUnit * (6050.0 * 6050.0 + 50.0 * 50.0)),
                1e-6);
    Settle();
    ExpectSettled();

    // A hidden seed point is not deleted, and it shields the mobile charge under it.
    PlaceLine(2010, 8010);
    Command(ID_TOOL_DELETE);
    ShowControlPoints(false);
    Click(2010, 8010);
    EXPECT_EQ(doc->Equipotentials().GetCount(), 2u);
    EXPECT_EQ(doc->MobileCharge(), mobile);

    ShowControlPoints(true);
    Click(5050, 7050);
    Click(2010, 8010);
    EXPECT_TRUE(doc->Equipotentials().IsEmpty());
    Click(2000, 8000);
    EXPECT_EQ(doc->MobileCharge(), nullptr);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolDelete);
    EXPECT_FALSE(view->DirtyArea().has_value());
}

// The objects of a drag in progress can go away through other commands; the drag then acts on
// nothing (under the sanitizers a stale pointer would show here).
TEST_F(ViewInteractionTest, ADragNeverActsOnAnObjectThatIsGone) {
    CElectricCharge* charge = PlaceCharge(3050, 3050);
    PlaceLine(6050, 6050);
    PlaceMobile(8000, 2000);
    {
        SCOPED_TRACE("charge deleted by the delete tool");
        Press(3050, 3050);
        Command(ID_TOOL_DELETE);
        Press(3050, 3050); // deletes it
        EXPECT_EQ(doc->Charges().GetCount(), 0u);
        Command(ID_TOOL_MOVE);
        Move(4000, 4000);
        Key(VK_ESCAPE);
        Release(4000, 4000);
        EXPECT_FALSE(view->IsDragging());
        (void)charge;
    }
    {
        SCOPED_TRACE("lines cleared");
        Press(6050, 6050);
        ASSERT_NE(view->DraggedLine(), nullptr);
        Command(ID_DELETE_EQUIPOTENTIALS);
        Move(4000, 4000);
        Key(VK_ESCAPE);
        Release(4000, 4000);
        EXPECT_TRUE(doc->Equipotentials().IsEmpty());
    }
    {
        SCOPED_TRACE("mobile charge replaced");
        Press(8000, 2000);
        ASSERT_NE(view->DraggedMobile(), nullptr);
        Command(ID_TOOL_MOBILE);
        view->SelectTool(CQuorvaneView::kToolMove);
        Move(4000, 4000);
        Key(VK_ESCAPE);
        Release(4000, 4000);
        ASSERT_NE(doc->MobileCharge(), nullptr);
        EXPECT_TRUE(doc->MobileCharge()->m_startPosition == CFloatPoint()); // untouched
    }
    {
        SCOPED_TRACE("File New empties the scene and ends the drag");
        PlaceCharge(3050, 3050);
        Press(3050, 3050);
        ASSERT_NE(view->DraggedCharge(), nullptr);
        FileNew();
        EXPECT_FALSE(view->IsDragging());
        EXPECT_EQ(view->DraggedCharge(), nullptr);
        Move(4000, 4000);
        Release(4000, 4000);
        EXPECT_TRUE(doc->Charges().IsEmpty());
    }
}

TEST_F(ViewInteractionTest, RightClickEditsAFixedCharge) {
    CElectricCharge* charge = PlaceCharge(5050, 5050);
    Settle();
    // Cancel changes nothing.
    int shown = RightClickWith(5050, 5050, [](CSourceProperty& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NANOCOULOMBS), "1");
        EXPECT_EQ(d.GetDlgItemText(IDC_WEIGHT), "0");
        EXPECT_FALSE(d.GetDlgItem(IDC_WEIGHT)->IsWindowEnabled());
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_POSITIVE), 1u);
        d.SetDlgItemText(IDC_NANOCOULOMBS, "7");
        ClickDialogButton(d, IDC_NEGATIVE);
        ClickDialogButton(d, IDCANCEL);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(charge->m_charge, 1.0);
    EXPECT_EQ(charge->m_sign, ChargeSign::Positive);

    // "Aceptar" applies the values and recomputes the charge, the grid and the lines.
    CEquipotentiel* line = PlaceLine(5050, 8050);
    shown = RightClickWith(5100, 5000, [](CSourceProperty& d) {
        d.SetDlgItemText(IDC_NANOCOULOMBS, "3");
        ClickDialogButton(d, IDC_NEGATIVE);
        ClickDialogButton(d, IDOK);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(charge->m_charge, 3.0);
    EXPECT_EQ(charge->m_sign, ChargeSign::Negative);
    EXPECT_EQ(charge->ChargeRadius(), 300);
    Settle();
    ExpectSettled();
    EXPECT_LT(doc->Node(50, 52).m_potential, 0.0);
    EXPECT_NEAR(line->m_potential, -9.0, 1e-9);
}

TEST_F(ViewInteractionTest, RightClickEditsTheMobileChargeAndOnlyWithTheMoveTool) {
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    int shown = RightClickWith(5050, 5050, [](CSourceProperty& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NANOCOULOMBS), "1");
        EXPECT_EQ(d.GetDlgItemText(IDC_WEIGHT), "100");
        EXPECT_TRUE(d.GetDlgItem(IDC_WEIGHT)->IsWindowEnabled());
        d.SetDlgItemText(IDC_NANOCOULOMBS, "4");
        d.SetDlgItemText(IDC_WEIGHT, "250");
        ClickDialogButton(d, IDC_NEGATIVE);
        ClickDialogButton(d, IDOK);
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(mobile->m_charge, 4.0);
    EXPECT_EQ(mobile->m_weight, 250.0);
    EXPECT_EQ(mobile->m_sign, ChargeSign::Negative);
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -250, 0));

    for (CQuorvaneView::ToolMode tool : {CQuorvaneView::kToolCharge, CQuorvaneView::kToolDelete,
                                         CQuorvaneView::kToolEquipotential}) {
        view->SelectTool(tool);
        EXPECT_EQ(
            RightClickWith(5000, 5000, [](CSourceProperty& d) { ClickDialogButton(d, IDOK); }), 0);
    }
    view->SelectTool(CQuorvaneView::kToolMove);
    EXPECT_EQ(RightClickWith(9000, 9000, [](CSourceProperty& d) { ClickDialogButton(d, IDOK); }),
              0);
}

TEST_F(ViewInteractionTest, F5StartsTheAnimationFromTheStart) {
    QuietTimer();
    Key(VK_F5); // no mobile charge: the button shows pressed and nothing moves
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_TRUE(view->IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID));
    EXPECT_EQ(State(ID_ANIMATION).GetCheck(), 1);
    view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);

    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    for (int k = 0; k < 3; ++k)
        view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    EXPECT_EQ(doc->Trajectory().GetCount(), 3u);
    Command(ID_TOOL_POSITIVE);
    Key(VK_F5); // whatever the tool: back to the start, no start point recorded
    EXPECT_TRUE(mobile->m_position == mobile->m_startPosition);
    EXPECT_TRUE(doc->Trajectory().IsEmpty());
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolCharge);
}

TEST_F(ViewInteractionTest, EscapeStopsTheAnimationOnlyFromTheMoveTool) {
    QuietTimer();
    CMobileCharge* mobile = PlaceMobile(5000, 5000);
    Key(VK_F5);
    view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    view->SelectTool(CQuorvaneView::kToolEquipotential);
    Key(VK_ESCAPE); // another tool: only back to the move tool
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMove);
    EXPECT_TRUE(view->IsAnimating());
    EXPECT_EQ(doc->Trajectory().GetCount(), 1u);

    Key(VK_ESCAPE);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(view->IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID));
    EXPECT_TRUE(doc->Trajectory().IsEmpty());
    EXPECT_TRUE(mobile->m_position == mobile->m_startPosition);
    EXPECT_TRUE(mobile->m_resultantForce == CFloatPoint(0, -100, 0));

    // Escape while a new mobile charge waits to be placed leaves it at the origin.
    Command(ID_TOOL_MOBILE);
    Key(VK_ESCAPE);
    EXPECT_EQ(view->Tool(), CQuorvaneView::kToolMove);
    EXPECT_TRUE(doc->MobileCharge()->m_startPosition == CFloatPoint());
}

TEST_F(ViewInteractionTest, DeletingTheMobileChargeKeepsTheAnimationRunning) {
    PlaceMobile(5000, 5000);
    Key(VK_F5);
    PlaceLine(1000, 1000); // a mobile charge alone leaves the delete tool disabled
    Command(ID_TOOL_DELETE);
    Click(5000, 5000);
    EXPECT_EQ(doc->MobileCharge(), nullptr);
    EXPECT_TRUE(view->IsAnimating());
    view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID); // nothing to move
    EXPECT_EQ(State(ID_ANIMATION).GetCheck(), 1);
}

} // namespace
