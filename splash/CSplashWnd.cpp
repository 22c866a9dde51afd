#include "splash/CSplashWnd.h"

#include "platform/gdi/CMemoryDC.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"

#include <memory>

namespace {

bool g_splashEnabled = false;
// The splash window on the screen, if any; HideSplashScreen releases it.
std::unique_ptr<CSplashWnd> g_splash;

bool IsPressMessage(UINT message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

CSplashWnd::~CSplashWnd() = default;

void CSplashWnd::EnableSplashScreen(BOOL enable) {
    g_splashEnabled = enable != FALSE;
}

void CSplashWnd::ShowSplashScreen(UINT bitmapId, CWnd* parent) {
    if (!g_splashEnabled || g_splash)
        return;
    std::unique_ptr<CSplashWnd> splash(new CSplashWnd);
    // A missing picture is no reason to stop the program: it simply starts without a splash.
    if (!splash->Create(bitmapId, parent))
        return;
    g_splash = std::move(splash);
    g_splash->AppearWhenOwnerShown();
}

BOOL CSplashWnd::Create(UINT bitmapId, CWnd* parent) {
    if (!m_bitmap.LoadBitmap(bitmapId))
        return FALSE;
    const CSize size = m_bitmap.GetSize();
    // A pop-up without style bits has neither frame nor caption.
    if (!CreateEx(0, CRect(0, 0, size.cx, size.cy), parent))
        return FALSE;
    // A screen reader tells the picture by this name while it covers the middle of the window.
    SetAccessibleName(kAccessibleName);
    // Drawn inside its owner's window, centred in it: shown now, it comes up with the owner's
    // first frame, at the middle of whatever size the owner has then.
    CenterWindow();
    ShowWindow(SW_SHOW);
    SetTimer(kFollowTimerId, kFollowMs);
    return TRUE;
}

void CSplashWnd::AppearWhenOwnerShown() {
    // Not on the screen while its owner is not.
    if (!IsWindowVisible())
        return;
    KillTimer(kFollowTimerId);
    SetTimer(kCloseTimerId, kDisplayMs);
}

BOOL CSplashWnd::PreTranslateAppMessage(MSG* msg) {
    if (!g_splash || !g_splash->IsWindowVisible() || msg == nullptr ||
        !IsPressMessage(msg->message))
        return FALSE;
    HideSplashScreen();
    return TRUE;
}

CSplashWnd* CSplashWnd::GetSplashWnd() {
    return g_splash.get();
}

void CSplashWnd::HideSplashScreen() {
    if (!g_splash)
        return;
    // The window may be in the middle of its own timer handler: DestroyWindow hides it now and
    // leaves the freeing of the toolkit window to the event loop.
    g_splash->DestroyWindow();
    g_splash.reset();
}

void CSplashWnd::OnPaint() {
    CPaintDC dc(this);
    CMemoryDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    CBitmap* previous = memory.SelectObject(&m_bitmap);
    const CSize size = m_bitmap.GetSize();
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

void CSplashWnd::OnTimer(UINT_PTR id) {
    if (id == kFollowTimerId)
        AppearWhenOwnerShown();
    else if (id == kCloseTimerId)
        HideSplashScreen(); // frees this object: nothing may follow
}
