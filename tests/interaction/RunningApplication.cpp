#include "RunningApplication.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/AfxHooks.h"
#include "platform/ui/TestSupport.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"

#include <gtest/gtest.h>

namespace {

// The application's frame, view and document go at the end of the test program, while the
// toolkit is still complete; the global application object itself outlives the toolkit.
class CloseDocumentsAtEnd : public ::testing::Environment {
public:
    void TearDown() override { theApp.CloseAllDocuments(); }
};

[[maybe_unused]] ::testing::Environment* const g_closeDocumentsAtEnd =
    ::testing::AddGlobalTestEnvironment(new CloseDocumentsAtEnd);

} // namespace

std::vector<std::string>& RunningApplication::Messages() {
    static std::vector<std::string> messages;
    return messages;
}

bool RunningApplication::Start() {
    if (theApp.m_pMainWnd != nullptr)
        return true;
    AfxSetMessageBoxHandler([](const std::string& text, UINT) {
        Messages().push_back(text);
        return IDOK;
    });
    theApp.m_arguments = {"quorvane"};
    if (!theApp.InitInstance() || theApp.m_pMainWnd == nullptr)
        return false;
    // The maximized frame lays out and paints for the first time; then the splash picture goes,
    // so that it swallows none of the input that follows.
    AfxPumpMessages(50);
    CSplashWnd::HideSplashScreen();
    AfxPumpMessages(0);
    return View() != nullptr && Doc() != nullptr;
}

CMainFrame* RunningApplication::Frame() {
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

CQuorvaneView* RunningApplication::View() {
    CMainFrame* frame = Frame();
    return frame ? dynamic_cast<CQuorvaneView*>(frame->GetActiveView()) : nullptr;
}

CQuorvaneDoc* RunningApplication::Doc() {
    CQuorvaneView* view = View();
    return view ? view->GetDocument() : nullptr;
}

int RunningApplication::Finish() {
    const int code = theApp.ExitInstance();
    theApp.CloseAllDocuments();
    theApp.m_pMainWnd = nullptr;
    AfxSetMessageBoxHandler(nullptr);
    AfxSetFilePromptHandler(nullptr);
    return code;
}
