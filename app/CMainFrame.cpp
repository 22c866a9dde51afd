#include "app/CMainFrame.h"

#include "platform/core/StandardIds.h"
#include "platform/ui/WindowStyles.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"

namespace {

// Pane 0 takes the prompts and the view's repaint text; pane 1 (ID_INDICATOR_POINT) the words
// for what lies under the view's keyboard cursor; pane 2 (ID_INDICATOR_VALUES) the values at the
// pointer while they are shown; the others show the keyboard locks.
constexpr UINT kIndicators[] = {ID_SEPARATOR,      ID_SEPARATOR,     ID_SEPARATOR,
                                ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
constexpr int kPointPane = 1;
constexpr int kValuesPane = 2;
// Wide enough for "x -10000, y -10000: -999 kV; 999 MV/m a 359°".
constexpr int kValuesPaneWidth = 330;

} // namespace

CMainFrame::~CMainFrame() {
    CSplashWnd::HideSplashScreen();
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;

    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                   CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                               CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)));
    m_wndStatusBar.SetPaneInfo(kPointPane, ID_INDICATOR_POINT, SBPS_STRETCH, 0);
    m_wndStatusBar.SetPaneInfo(kValuesPane, ID_INDICATOR_VALUES, SBPS_NORMAL, kValuesPaneWidth);

    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(IDB_SPLASH, this);
    return 0;
}
