/*
 * Starts the application once and shares it among the suites that use this fixture. The first
 * suite to find no main window runs InitInstance and keeps what start-up showed; later suites
 * reuse that window and its document. SetUp then clears what the previous test left, and the
 * accessors walk from the main window to the active view to its document, so they need a start
 * that succeeded.
 */
#include "StartedApplication.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/AfxHooks.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/TestSupport.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"

namespace {

// The application's frame, view and document go at the end of the run, while the toolkit is
// still complete; the global application object itself outlives the toolkit's own statics.
class CloseDocumentsAtEnd : public ::testing::Environment {
public:
    void TearDown() override { theApp.CloseAllDocuments(); }
};

// Registered during static initialisation, before the tests run; googletest takes ownership and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const g_closeDocumentsAtEnd =
    ::testing::AddGlobalTestEnvironment(new CloseDocumentsAtEnd);

} // namespace

bool StartedApplication::s_splashShownAtStart = false;
std::string StartedApplication::s_paneZeroAtStart;

// Static because the message handler outlives each fixture object.
std::vector<std::string>& StartedApplication::Messages() {
    static std::vector<std::string> messages;
    return messages;
}

void StartedApplication::SetUpTestSuite() {
    // Installed before the early return, so a suite that finds the application running still
    // records its messages.
    AfxSetMessageBoxHandler([](const std::string& text, UINT) {
        Messages().push_back(text);
        return IDOK;
    });
    if (theApp.m_pMainWnd != nullptr)
        return;
    theApp.m_arguments = {"quorvane"};
    ASSERT_TRUE(theApp.InitInstance());
    // Let the maximized frame lay out and paint for the first time.
    AfxPumpMessages(100);
    // Kept now because SetUp hides the splash before each test.
    s_splashShownAtStart =
        CSplashWnd::GetSplashWnd() != nullptr && CSplashWnd::GetSplashWnd()->IsWindowVisible();
    s_paneZeroAtStart = static_cast<CMainFrame*>(theApp.m_pMainWnd)->GetStatusBar().GetPaneText(0);
}

void StartedApplication::SetUp() {
    // Frame() is dereferenced unchecked below, so a failed start must stop here.
    ASSERT_NE(theApp.m_pMainWnd, nullptr);
    CSplashWnd::HideSplashScreen();
    RemoveAllCharges();
    Frame()->SendCommand(ID_TOOL_MOVE);
    // Cleared last, so messages raised by the reset itself are not counted.
    Messages().clear();
}

CMainFrame* StartedApplication::Frame() const {
    return static_cast<CMainFrame*>(theApp.m_pMainWnd);
}

CQuorvaneView* StartedApplication::View() const {
    return static_cast<CQuorvaneView*>(Frame()->GetActiveView());
}

CQuorvaneDoc* StartedApplication::Doc() const {
    return View()->GetDocument();
}

CToolBar& StartedApplication::ToolBar() const {
    return Frame()->GetToolBar();
}

int StartedApplication::ButtonIndex(unsigned int command) const {
    for (int i = 0; i < ToolBar().GetCount(); ++i) {
        if (ToolBar().GetItemID(i) == command)
            return i;
    }
    return -1;
}

void StartedApplication::ClickCharge(int x, int y) {
    Frame()->SendCommand(ID_TOOL_POSITIVE);
    AfxSimulateMouse(View(), TestMouse::LeftDown, {x, y});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {x, y});
    Frame()->SendCommand(ID_TOOL_MOVE);
}

std::size_t StartedApplication::ChargeCount() const {
    return Doc()->m_charges.GetCount();
}

void StartedApplication::RemoveAllCharges() {
    // The head is read afresh each turn; the loop ends only because RemoveCharge shortens the
    // list.
    while (!Doc()->m_charges.IsEmpty())
        Doc()->RemoveCharge(Doc()->m_charges.GetHead());
    View()->Invalidate(FALSE);
    AfxPumpMessages(0);
}
