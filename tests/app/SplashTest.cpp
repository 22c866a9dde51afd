// The splash picture over the running application's frame: its picture, the messages it
// swallows and its own end.
#include "RunningApplication.h"
#include "ViewInput.h"
#include "WaitFor.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"

#include <chrono>
#include <cstdlib>

namespace {

class SplashTest : public StartedApplication {
protected:
    void ShowSplash() {
        CSplashWnd::EnableSplashScreen(TRUE);
        CSplashWnd::ShowSplashScreen(IDB_SPLASH, Frame());
        ASSERT_NE(CSplashWnd::GetSplashWnd(), nullptr);
        ASSERT_TRUE(CSplashWnd::GetSplashWnd()->IsWindowVisible());
    }
    static MSG Click(CWnd* wnd) {
        MSG msg;
        msg.hwnd = wnd;
        msg.message = WM_LBUTTONDOWN;
        return msg;
    }
    void TearDown() override { CSplashWnd::HideSplashScreen(); }
};

TEST_F(SplashTest, ShowsItsPictureAtItsOwnSizeAndOnlyOnceAtATime) {
    ShowSplash();
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    EXPECT_TRUE(splash->IsWindowVisible());
    CRect client;
    splash->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 514);
    EXPECT_EQ(client.Height(), 499);

    CSplashWnd::ShowSplashScreen(IDB_SPLASH, Frame());
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);
}

TEST_F(SplashTest, TheFirstClickOnTheViewOnlyClosesTheSplash) {
    ShowSplash();
    ClickCharge(200, 200);
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
    EXPECT_EQ(ChargeCount(), 0u);

    ClickCharge(200, 200);
    EXPECT_EQ(ChargeCount(), 1u);
}

TEST_F(SplashTest, SwallowsPressesAndLetsEverythingElseThrough) {
    struct Case {
        UINT message;
        bool swallowed;
    };
    const Case cases[] = {{WM_MOUSEMOVE, false},  {WM_KEYUP, false},      {WM_LBUTTONUP, false},
                          {WM_KEYDOWN, true},     {WM_SYSKEYDOWN, true},  {WM_LBUTTONDOWN, true},
                          {WM_RBUTTONDOWN, true}, {WM_MBUTTONDOWN, true}, {WM_NCLBUTTONDOWN, true}};
    for (const Case& c : cases) {
        ShowSplash();
        MSG msg;
        msg.hwnd = View();
        msg.message = c.message;
        EXPECT_EQ(theApp.PreTranslateMessage(&msg) != FALSE, c.swallowed) << c.message;
        EXPECT_EQ(CSplashWnd::GetSplashWnd() == nullptr, c.swallowed) << c.message;
        CSplashWnd::HideSplashScreen();
    }

    // Without a splash nothing is swallowed.
    MSG click = Click(View());
    EXPECT_FALSE(CSplashWnd::PreTranslateAppMessage(&click));
}

TEST_F(SplashTest, WaitsForItsOwnerToAppearAndSwallowsNothingMeanwhile) {
    Frame()->ShowWindow(SW_HIDE);
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(IDB_SPLASH, Frame());
    {
        // The splash looks for its owner every kFollowMs: it has looked a few times.
        TimerClock clock(Frame(), CSplashWnd::kFollowMs);
        ASSERT_TRUE(WaitFor([&] { return clock.Ticks() >= 4; }));
    }
    CSplashWnd* splash = CSplashWnd::GetSplashWnd();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->IsWindowVisible());
    MSG click = Click(View());
    EXPECT_FALSE(theApp.PreTranslateMessage(&click));
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), splash);

    // It comes up with its owner, in the owner's first frame: no look of its own in between.
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(splash->IsWindowVisible());
    EXPECT_TRUE(theApp.PreTranslateMessage(&click));
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

// The window manager or the compositor may give the owner another size at any time while it comes
// up: the picture is in the middle of the new size as soon as the owner has it, before the owner
// paints at that size.
TEST_F(SplashTest, StaysInTheMiddleOfItsOwnerAtEverySize) {
    ShowSplash();
    const CSize sizes[] = {{1000, 700}, {1440, 900}, {700, 560}, {1700, 1700}};
    for (const CSize& size : sizes) {
        AfxResizeClient(Frame(), size.cx, size.cy);
        CRect owner;
        Frame()->GetClientRect(&owner);
        ASSERT_EQ(owner.Width(), size.cx);
        const CRect picture = AfxGetRectInTopLevel(CSplashWnd::GetSplashWnd());
        EXPECT_LE(std::abs(picture.CenterPoint().x - owner.CenterPoint().x), 1) << size.cx;
        EXPECT_LE(std::abs(picture.CenterPoint().y - owner.CenterPoint().y), 1) << size.cy;
    }
}

// It stays its display time, two seconds, and then goes by itself: not sooner (a busy machine
// can only make it later).
TEST_F(SplashTest, GoesAwayByItselfAfterAboutTwoSeconds) {
    EXPECT_EQ(CSplashWnd::kDisplayMs, 2000u);
    const auto shown = std::chrono::steady_clock::now();
    ShowSplash();
    ASSERT_TRUE(WaitFor([] { return CSplashWnd::GetSplashWnd() == nullptr; },
                        std::chrono::milliseconds(CSplashWnd::kDisplayMs) + kWaitDeadline));
    const auto stayed = std::chrono::steady_clock::now() - shown;
    EXPECT_GE(stayed, std::chrono::milliseconds(CSplashWnd::kDisplayMs * 9 / 10));
}

TEST_F(SplashTest, ShowsNothingWhenDisabledOrWhenThePictureIsMissing) {
    CSplashWnd::EnableSplashScreen(FALSE);
    CSplashWnd::ShowSplashScreen(IDB_SPLASH, Frame());
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(4242, Frame());
    EXPECT_EQ(CSplashWnd::GetSplashWnd(), nullptr);
}

} // namespace
