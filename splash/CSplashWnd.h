// CSplashWnd: the start-up picture. ShowSplashScreen puts one bitmap of the resources, in a
// borderless pop-up drawn inside the main frame's window, over the middle of the frame: it shows
// with the frame's first frame on the screen and stays in the middle as the frame is maximized.
// It goes away by itself about two seconds later, or at the first key press or
// mouse click, which it swallows so that the click does not also act on the window below. A frame
// that never appears (a start-up that fails) never shows the picture, so that nothing covers or
// swallows the clicks of the message that reports the failure. The application passes every
// message through PreTranslateAppMessage first. Interface thread only.
#pragma once

#include "platform/gdi/CBitmap.h"
#include "platform/ui/CWnd.h"

struct MSG;

class CSplashWnd : public CWnd {
public:
    // How long the picture stays up when nobody touches the keyboard or the mouse.
    static constexpr UINT kDisplayMs = 2000;
    // How often the picture looks whether its owner has appeared: its display time starts then.
    static constexpr UINT kFollowMs = 50;
    static constexpr UINT_PTR kCloseTimerId = 1;
    static constexpr UINT_PTR kFollowTimerId = 2;
    // The picture's name for screen readers.
    static constexpr const char* kAccessibleName = "Presentación de Quorvane";

    ~CSplashWnd() override;

    // Allows (TRUE) or forbids (FALSE) the splash picture for the next ShowSplashScreen.
    static void EnableSplashScreen(BOOL enable = TRUE);
    // Shows bitmap bitmapId over the middle of parent once parent is on the screen, unless
    // disabled or already there. A picture that cannot be loaded shows nothing.
    static void ShowSplashScreen(UINT bitmapId, CWnd* parent);
    // Nonzero when the message was a key press or mouse click that closed the picture on the
    // screen: the caller must then neither translate nor dispatch it.
    static BOOL PreTranslateAppMessage(MSG* msg);
    // The splash window, on the screen or waiting for its owner to appear; null when none.
    static CSplashWnd* GetSplashWnd();
    // Takes the splash picture down now (does nothing when none is showing).
    static void HideSplashScreen();

    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;

private:
    CSplashWnd() = default;
    BOOL Create(UINT bitmapId, CWnd* parent);
    // Starts the display time once the picture is on the screen with its owner.
    void AppearWhenOwnerShown();

    CBitmap m_bitmap;
};
