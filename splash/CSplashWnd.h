// CSplashWnd: the start-up picture. ShowSplashScreen puts one bitmap of the resources, in a
// borderless pop-up owned by the main frame, over the middle of the frame; it goes away by itself
// after about two seconds, or at the first key press or mouse click, which it swallows so that
// the click does not also act on the window below. The application passes every message through
// PreTranslateAppMessage first. Interface thread only.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/ui/CWnd.h"

struct MSG;

class CSplashWnd : public CWnd {
public:
    // How long the picture stays up when nobody touches the keyboard or the mouse.
    static constexpr UINT kDisplayMs = 2000;
    // While it is up the picture follows the middle of its owner, which is maximized (and may be
    // moved by the window manager) after the picture has appeared.
    static constexpr UINT kFollowMs = 50;
    static constexpr UINT_PTR kCloseTimerId = 1;
    static constexpr UINT_PTR kFollowTimerId = 2;

    ~CSplashWnd() override;

    // Allows (TRUE) or forbids (FALSE) the splash picture for the next ShowSplashScreen.
    static void EnableSplashScreen(BOOL enable = TRUE);
    // Shows bitmap bitmapId over the middle of parent, unless disabled or already showing. A
    // picture that cannot be loaded shows nothing.
    static void ShowSplashScreen(UINT bitmapId, CWnd* parent);
    // Nonzero when the message was a key press or mouse click that closed the splash picture:
    // the caller must then neither translate nor dispatch it.
    static BOOL PreTranslateAppMessage(MSG* msg);
    // The splash window on the screen, or null.
    static CSplashWnd* GetSplashWnd();
    // Takes the splash picture down now (does nothing when none is showing).
    static void HideSplashScreen();

    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    CSplashWnd() = default;
    BOOL Create(UINT bitmapId, CWnd* parent);

    CBitmap m_bitmap;
};
