/*
 * Takes the global theApp through its start, its use by tests and its end. Start installs the
 * message box recorder, initialises the application and waits until the view has painted; Frame,
 * View and Doc then look their objects up from theApp at each call instead of storing them. The
 * recorded messages, the answer to questions and the start-up snapshot are static state shared by
 * the whole test program.
 */
#include "RunningApplication.h"

#include "ViewInput.h"
#include "WaitFor.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "platform/core/AfxHooks.h"
#include "platform/testing/TestSupport.h"
#include "resources/Resource.h"
#include "splash/CSplashWnd.h"
#include "view/CQuorvaneView.h"

namespace {

// The application's frame, view and document go at the end of the test program, while the
// toolkit is still complete; the global application object itself outlives the toolkit.
class CloseDocumentsAtEnd : public ::testing::Environment {
public:
    void TearDown() override { theApp.CloseAllDocuments(); }
};

// Registered while the program's globals are initialised. GoogleTest takes ownership of the
// object, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const g_closeDocumentsAtEnd =
    ::testing::AddGlobalTestEnvironment(new CloseDocumentsAtEnd);

bool g_splashShownAtStart = false;
std::string g_paneZeroAtStart;

} // namespace

std::vector<std::string>& RunningApplication::Messages() {
    static std::vector<std::string> messages;
    return messages;
}

int& RunningApplication::QuestionAnswer() {
    static int answer = IDCANCEL;
    return answer;
}

void RunningApplication::RecordMessageBoxes() {
    AfxSetMessageBoxHandler([](const std::string& text, UINT type) {
        Messages().push_back(text);
        // The answer is read when the box comes up, so a test can change it after the handler is
        // installed. Boxes of any other type than Yes/No/Cancel get IDOK.
        return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? QuestionAnswer() : IDOK;
    });
}

bool RunningApplication::Start() {
    // An existing main window means the application was started before: it is not initialised
    // again, and the result tells whether the view has painted by now, without waiting.
    if (theApp.m_pMainWnd != nullptr)
        return View() != nullptr && View()->HasPainted();
    RecordMessageBoxes();
    theApp.m_arguments = {"quorvane"};
    // As the program starts: the application first, then the instance.
    if (!theApp.InitApplication() || !theApp.InitInstance() || theApp.m_pMainWnd == nullptr ||
        View() == nullptr || Doc() == nullptr)
        return false;
    // The maximized frame lays out and paints its view for the first time, and the splash picture
    // comes up over it.
    const bool painted = WaitFor([] {
        // Looked up again on each try, since delivering events can make the splash appear or go;
        // having none does not hold up the wait.
        const CSplashWnd* splash = CSplashWnd::GetSplashWnd();
        return View()->HasPainted() && (splash == nullptr || splash->IsWindowVisible());
    });
    // The snapshot comes before the splash is hidden and events are pumped, as either could change
    // what it reads.
    g_splashShownAtStart =
        CSplashWnd::GetSplashWnd() != nullptr && CSplashWnd::GetSplashWnd()->IsWindowVisible();
    g_paneZeroAtStart = Frame()->GetStatusBar().GetPaneText(0);
    CSplashWnd::HideSplashScreen();
    AfxPumpMessages();
    return painted;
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

CToolBar& RunningApplication::ToolBar() {
    // Unlike View and Doc, this does not check for a null frame, so it needs a started
    // application.
    return Frame()->GetToolBar();
}

int RunningApplication::ButtonIndex(unsigned int command) {
    for (int i = 0; i < ToolBar().GetCount(); ++i) {
        if (ToolBar().GetItemID(i) == command)
            return i;
    }
    return -1;
}

bool RunningApplication::SplashShownAtStart() {
    return g_splashShownAtStart;
}

std::string RunningApplication::PaneZeroAtStart() {
    return g_paneZeroAtStart;
}

void RunningApplication::SetRecentFiles(const std::vector<std::string>& files) {
    // All four entries are written, so a longer earlier list leaves nothing behind: with two
    // files, File3 and File4 become empty.
    for (std::size_t i = 0; i < 4; ++i)
        theApp.WriteProfileString("Recent File List", "File" + std::to_string(i + 1),
                                  i < files.size() ? files[i] : std::string());
    theApp.LoadStdProfileSettings(4);
}

int RunningApplication::Finish() {
    // ExitInstance runs while the frame still exists. Once m_pMainWnd is cleared, Frame, View and
    // Doc return null.
    const int code = theApp.ExitInstance();
    theApp.CloseAllDocuments();
    theApp.m_pMainWnd = nullptr;
    AfxSetMessageBoxHandler(nullptr);
    AfxSetFilePromptHandler(nullptr);
    return code;
}

void StartedApplication::SetUpTestSuite() {
    ASSERT_TRUE(RunningApplication::Start());
}

void StartedApplication::SetUp() {
    ASSERT_NE(Frame(), nullptr);
    CSplashWnd::HideSplashScreen();
    RemoveAllCharges();
    Frame()->SendCommand(ID_TOOL_MOVE);
    // Cleared last, so that boxes raised by the resets above are dropped too. QuestionAnswer is
    // not reset: an answer set by one test carries over to the next.
    Messages().clear();
}

void StartedApplication::ClickCharge(int x, int y) {
    ::ClickCharge(*Frame(), *View(), CPoint(x, y));
}

std::size_t StartedApplication::ChargeCount() {
    return Doc()->Charges().GetCount();
}

void StartedApplication::RemoveAllCharges() {
    // The head is fetched anew on each pass because the removal changes the list.
    while (!Doc()->Charges().IsEmpty())
        DocumentTestAccess::RemoveCharge(*Doc(), Doc()->Charges().GetHead());
    View()->Invalidate(FALSE);
    AfxPumpMessages();
}
