// Windows: timers, size changes, painting through a paint context, the cursor query before mouse
// moves, and the pointer position.
#include "TestWindows.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

using WindowTest = InterfaceTest;

TEST_F(WindowTest, TimersTickUntilKilledAndRestartWhenSetAgain) {
    EXPECT_EQ(View()->SetTimer(7, 20), 7u);
    EXPECT_TRUE(View()->IsTimerRunning(7));
    AfxPumpMessages(200);
    int ticks = View()->ticks;
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 11);

    EXPECT_TRUE(View()->KillTimer(7));
    EXPECT_FALSE(View()->IsTimerRunning(7));
    EXPECT_FALSE(View()->KillTimer(7));
    AfxPumpMessages(100);
    EXPECT_EQ(View()->ticks, ticks);

    // Setting the same id again with another period restarts it; one timer, not two.
    View()->SetTimer(7, 500);
    View()->SetTimer(7, 30);
    AfxPumpMessages(200);
    EXPECT_GE(View()->ticks - ticks, 2);
    EXPECT_LE(View()->ticks - ticks, 7);
    View()->KillTimer(7);
}

TEST_F(WindowTest, PeriodsBelowTenMillisecondsRunAtTen) {
    View()->SetTimer(1, 1);
    AfxPumpMessages(200);
    View()->KillTimer(1);
    EXPECT_GE(View()->ticks, 5);
    EXPECT_LE(View()->ticks, 21);
}

TEST_F(WindowTest, TimerKilledFromItsOwnTickStopsCleanly) {
    struct OneShot : TestView {
        void OnTimer(UINT_PTR id) override {
            ++ticks;
            KillTimer(id);
        }
    };
    // A view of its own kind, in place of the template's.
    auto* view = new OneShot;
    Frame()->AdoptView(view);
    ASSERT_TRUE(view->Create(Frame(), Document()));
    view->SetTimer(3, 10);
    AfxPumpMessages(100);
    EXPECT_EQ(view->ticks, 1);
}

TEST_F(WindowTest, ResizingDeliversOnSizeWithTheClientSize) {
    AfxResizeClient(View(), 300, 200);
    ASSERT_FALSE(View()->sizes.empty());
    EXPECT_EQ(View()->sizes.back(), CSize(300, 200));
    CRect client;
    View()->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 300, 200));
    AfxResizeClient(View(), 420, 310);
    EXPECT_EQ(View()->sizes.back(), CSize(420, 310));
}

TEST_F(WindowTest, InvalidateAndUpdateWindowPaintAtOnceThroughOnDraw) {
    // The view copies a blue back buffer to the screen and writes the status text, as the
    // simulation view does in its paint handler.
    View()->drawer = [this](CDC* dc) {
        CMemoryDC memory;
        CBitmap buffer;
        memory.CreateCompatibleDC(dc);
        ASSERT_TRUE(buffer.CreateCompatibleBitmap(dc, 50, 50));
        memory.SelectObject(&buffer);
        memory.SelectObject(CBrush(RGB(0, 0, 255)));
        memory.Rectangle(0, 0, 50, 50);
        EXPECT_TRUE(dc->BitBlt(0, 0, 50, 50, &memory, 0, 0, SRCCOPY));
        memory.SelectObject(static_cast<CBitmap*>(nullptr));
        Frame()->m_statusBar.SetPaneText(0, "PANTALLA", TRUE);
    };
    AfxPumpMessages(50);
    int draws = View()->draws;
    EXPECT_GE(draws, 1);
    View()->Invalidate(FALSE);
    View()->UpdateWindow();
    EXPECT_EQ(View()->draws, draws + 1);
    EXPECT_EQ(Frame()->m_statusBar.GetPaneText(0), "PANTALLA");
    CRect part(10, 10, 20, 20);
    View()->InvalidateRect(&part, FALSE);
    View()->UpdateWindow();
    EXPECT_EQ(View()->draws, draws + 2);
    // Nothing pending: nothing painted.
    View()->UpdateWindow();
    EXPECT_EQ(View()->draws, draws + 2);
}

TEST_F(WindowTest, APaintContextOutsidePaintingDrawsNothingButKeepsItsMapping) {
    CPaintDC dc(View());
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(10000, -10000);
    dc.SetViewportExt(1400, 1400);
    CPoint p(5000, 5000);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(700, -700));
    dc.Rectangle(0, 0, 100, 100);
    CClientDC client(View());
    EXPECT_EQ(client.GetMapMode(), MM_TEXT);
}

TEST_F(WindowTest, TheCursorIsAskedForBeforeEachMove) {
    AfxSimulateMouse(View(), TestMouse::Move, {3, 4});
    AfxSimulateMouse(View(), TestMouse::LeftDown, {3, 4});
    AfxSimulateMouse(View(), TestMouse::Move, {6, 8});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {6, 8});
    EXPECT_THAT(TestLog(), ElementsAre("cursor 1 512", "move 3,4", "down 3,4 left", "cursor 1 512",
                                       "move 6,8 left"));
    EXPECT_EQ(View()->GetCursorPosClient(), CPoint(6, 8));

    EXPECT_TRUE(AfxGetWindowCursor(View()).arrow);

    // The program's own request for a fresh cursor, with a cursor of the catalogue.
    TestLog().clear();
    View()->cursor = kCursorHand;
    View()->RefreshCursor();
    EXPECT_THAT(TestLog(), ElementsAre("cursor 0 0"));
    TestCursor hand = AfxGetWindowCursor(View());
    EXPECT_FALSE(hand.arrow);
    EXPECT_EQ(hand.size, CSize(32, 32));
    EXPECT_EQ(hand.hotSpot, CPoint(15, 13));

    // Declining the query gives the standard arrow back at the next move.
    View()->cursor = 0;
    AfxSimulateMouse(View(), TestMouse::Move, {7, 9});
    EXPECT_TRUE(AfxGetWindowCursor(View()).arrow);
}

// While the button is held the toolkit reports every move to the window where the press began;
// only those over its client area reach it. The second press of a double click reaches it as a
// double click, to the window and to the application's filter alike.
TEST_F(WindowTest, MovesOverTheClientOnlyAndDoubleClicksAsSuch) {
    CRect client;
    View()->GetClientRect(&client);
    const int w = client.Width();
    const int h = client.Height();
    AfxSimulateMouse(View(), TestMouse::LeftDown, {3, 4});
    const CPoint outside[] = {{-1, 4}, {3, -1}, {w, 4}, {3, h}, {-200, h + 300}};
    for (const CPoint& p : outside)
        AfxSimulateMouse(View(), TestMouse::Move, p);
    AfxSimulateMouse(View(), TestMouse::Move, {w - 1, h - 1});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {-5, -5});
    AfxSimulateMouse(View(), TestMouse::LeftDown, {5, 6});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {5, 6});
    m_app->messages.clear();
    AfxSimulateMouse(View(), TestMouse::LeftDoubleClick, {5, 6});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {5, 6});
    const std::string last = "move " + std::to_string(w - 1) + "," + std::to_string(h - 1);
    EXPECT_THAT(TestLog(), ElementsAre("down 3,4 left", "cursor 1 512", last + " left",
                                       "down 5,6 left", "double 5,6 left"));
    ASSERT_FALSE(m_app->messages.empty());
    EXPECT_EQ(m_app->messages[0].message, WM_LBUTTONDBLCLK);
}

TEST_F(WindowTest, WindowsWithoutToolkitWindowAnswerQuietly) {
    TestView view;
    EXPECT_FALSE(view.IsWindow());
    CRect r(1, 2, 3, 4);
    view.GetClientRect(&r);
    EXPECT_TRUE(r.IsRectNull());
    EXPECT_EQ(view.SetTimer(1, 10), 0u);
    view.Invalidate();
    view.UpdateWindow();
    EXPECT_FALSE(view.IsWindowVisible());
    EXPECT_EQ(view.GetParentFrame(), nullptr);
}

TEST_F(WindowTest, APopupWindowIsPaintedAfterItsBackgroundQueryAndCanBeDestroyed) {
    struct Popup : CWnd {
        std::vector<std::string> calls;
        BOOL OnEraseBkgnd(CDC*) override {
            calls.push_back("erase");
            return TRUE;
        }
        void OnPaint() override { calls.push_back("paint"); }
    } popup;
    ASSERT_TRUE(popup.CreateEx(WS_POPUP | WS_VISIBLE, CRect(0, 0, 120, 80), Frame()));
    EXPECT_FALSE(popup.CreateEx(WS_POPUP, CRect(0, 0, 10, 10), Frame()));
    popup.CenterWindow();
    AfxPumpMessages(50);
    ASSERT_GE(popup.calls.size(), 2u);
    EXPECT_EQ(popup.calls[0], "erase");
    EXPECT_EQ(popup.calls[1], "paint");
    CRect client;
    popup.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 120, 80));
    popup.DestroyWindow();
    EXPECT_FALSE(popup.IsWindow());
    AfxPumpMessages();
}

} // namespace
