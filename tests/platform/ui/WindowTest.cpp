// Windows: timers, size changes, painting through a paint context, the cursor query before mouse
// moves, and the pointer position.
#include "TestWindows.h"
#include "WaitFor.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/VirtualKeys.h"

#include <chrono>
#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

using WindowTest = InterfaceTest;

// Time since a moment, in milliseconds.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// A timer never ticks sooner than its period: n ticks take at least n periods (less the few per
// cent by which the toolkit may bring a coarse timer forward). A busy machine only makes them
// later.
constexpr double kEarliest = 0.9;

TEST_F(WindowTest, TimersTickUntilKilledAndRestartWhenSetAgain) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(View()->SetTimer(7, 20), 7u);
    EXPECT_TRUE(View()->IsTimerRunning(7));
    ASSERT_TRUE(WaitFor([&] { return View()->TicksOf(7) >= 3; }));
    EXPECT_GE(MillisecondsSince(start), kEarliest * 3 * 20);

    EXPECT_TRUE(View()->KillTimer(7));
    EXPECT_FALSE(View()->IsTimerRunning(7));
    EXPECT_FALSE(View()->KillTimer(7));
    // While another timer ticks several times, the killed one ticks no more.
    const int ticks = View()->TicksOf(7);
    View()->SetTimer(8, 20);
    ASSERT_TRUE(WaitFor([&] { return View()->TicksOf(8) >= 4; }));
    View()->KillTimer(8);
    EXPECT_EQ(View()->TicksOf(7), ticks);

    // Setting the same id again with another period restarts it with that period; one timer, not
    // two: both periods together would tick sooner than the new period alone.
    View()->SetTimer(7, 60);
    start = std::chrono::steady_clock::now();
    View()->SetTimer(7, 30);
    ASSERT_TRUE(WaitFor([&] { return View()->TicksOf(7) >= ticks + 4; }));
    EXPECT_GE(MillisecondsSince(start), kEarliest * 4 * 30);
    View()->KillTimer(7);
}

TEST_F(WindowTest, PeriodsBelowTenMillisecondsRunAtTen) {
    const auto start = std::chrono::steady_clock::now();
    View()->SetTimer(1, 1);
    ASSERT_TRUE(WaitFor([&] { return View()->TicksOf(1) >= 5; }));
    View()->KillTimer(1);
    EXPECT_GE(MillisecondsSince(start), kEarliest * 5 * 10);
}

TEST_F(WindowTest, TimerKilledFromItsOwnTickStopsCleanly) {
    struct OneShot : TestView {
        void OnTimer(UINT_PTR id) override {
            TestView::OnTimer(id);
            if (id == 3)
                KillTimer(id);
        }
    };
    // A view of its own kind, in place of the template's.
    auto* view = new OneShot;
    Frame()->AdoptView(view);
    ASSERT_TRUE(view->Create(Frame(), Document()));
    view->SetTimer(3, 10);
    view->SetTimer(4, 10); // keeps ticking, as a clock for the one that was killed
    ASSERT_TRUE(WaitFor([&] { return view->TicksOf(4) >= 5; }));
    view->KillTimer(4);
    EXPECT_EQ(view->TicksOf(3), 1);
    EXPECT_FALSE(view->IsTimerRunning(3));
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
    ASSERT_TRUE(WaitFor([&] { return View()->draws >= 1; }));
    int draws = View()->draws;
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
    ASSERT_TRUE(WaitFor([&] { return popup.calls.size() >= 2; }));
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
