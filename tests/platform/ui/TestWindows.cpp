/*
 * Implements the test document, view, frame and application, whose command handlers append a word
 * to one shared log. Some commands are registered at two levels, so the log shows which level
 * answered. The fixture's SetUp installs the catalogue, starts the application and lets it open
 * its first document; tests then act on the frame or view and read the log.
 */
#include "TestWindows.h"

#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/VirtualKeys.h"

#include <algorithm>
#include <filesystem>

// One log serves every test in the process, which is why SetUp empties it.
std::vector<std::string>& TestLog() {
    static std::vector<std::string> log;
    return log;
}

int TestDocument::s_alive = 0;
bool TestFrame::s_refuseCreation = false;

TestDocument::TestDocument() {
    ++s_alive;
    AddCommand(kViewAndDocument, [] { TestLog().push_back("document"); });
    AddCommand(kDocumentAndFrame, [] { TestLog().push_back("document"); });
}

TestDocument::~TestDocument() {
    --s_alive;
}

TestView::TestView() {
    AddCommand(kCmdAlpha, [] { TestLog().push_back("alpha"); });
    // The rule reads the view's fields each time it runs, so a test changes a field and sees the
    // effect at the next update. Empty strings leave the catalogue's text and prompt in place.
    AddUpdateRule(kCmdAlpha, [this](CCmdUI* ui) {
        ui->Enable(alphaEnabled);
        ui->SetCheck(alphaChecked ? 1 : 0);
        if (!alphaText.empty())
            ui->SetText(alphaText);
        if (!alphaPrompt.empty())
            ui->SetPrompt(alphaPrompt);
    });
    AddCommand(kCmdBeta, [] { TestLog().push_back("beta"); });
    AddCommand(kViewAndDocument, [] { TestLog().push_back("view"); });
}

void TestView::OnDraw(CDC* dc) {
    ++draws;
    if (drawer)
        drawer(dc);
}

void TestView::OnSize(UINT, int cx, int cy) {
    sizes.emplace_back(cx, cy);
}

// A press at 5,7 logs "down 5,7 left"; the suffix appears only when the flags include the left
// button.
void TestView::OnLButtonDown(UINT flags, CPoint point) {
    TestLog().push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        ((flags & MK_LBUTTON) ? " left" : ""));
}

void TestView::OnLButtonDblClk(UINT flags, CPoint point) {
    TestLog().push_back("double " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        ((flags & MK_LBUTTON) ? " left" : ""));
}

void TestView::OnMouseMove(UINT flags, CPoint point) {
    TestLog().push_back("move " + std::to_string(point.x) + "," + std::to_string(point.y) +
                        ((flags & MK_LBUTTON) ? " left" : ""));
}

void TestView::OnKeyDown(UINT virtualKey, UINT, UINT) {
    TestLog().push_back("key " + std::to_string(virtualKey));
}

void TestView::OnTimer(UINT_PTR id) {
    ++ticks;
    tickIds.push_back(id);
}

int TestView::TicksOf(UINT_PTR id) const {
    return static_cast<int>(std::count(tickIds.begin(), tickIds.end(), id));
}

BOOL TestView::OnSetCursor(CWnd*, UINT hitTest, UINT message) {
    TestLog().push_back("cursor " + std::to_string(hitTest) + " " + std::to_string(message));
    // With no cursor resource chosen, FALSE reports the message as unhandled, though it has been
    // logged.
    if (cursor == 0)
        return FALSE;
    SetCursorResource(cursor);
    return TRUE;
}

TestFrame::TestFrame() {
    AddCommand(kDocumentAndFrame, [] { TestLog().push_back("frame"); });
    AddCommand(kFrameAndApplication, [] { TestLog().push_back("frame"); });
}

int TestFrame::OnCreate(CREATESTRUCT* cs) {
    // The base class runs even when creation is to be refused. Returning -1 then makes the
    // window's creation fail before either bar is created.
    if (CFrameWnd::OnCreate(cs) == -1 || s_refuseCreation)
        return -1;
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_toolBar.LoadToolBar(kMainResource))
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return -1;
    // The separator makes pane 0, which takes the messages; the indicators follow as panes 1 to 3.
    static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                      ID_INDICATOR_SCRL};
    m_statusBar.SetIndicators(indicators, 4);
    // Both the bar and the frame must allow docking before the bar is docked.
    m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_toolBar);
    return 0;
}

TestApp::TestApp() {
    AddCommand(kFrameAndApplication, [] { TestLog().push_back("application"); });
    AddCommand(kApplicationOnly, [] { TestLog().push_back("application"); });
    AddCommand(ID_FILE_NEW, [this] { OnFileNew(); });
}

BOOL TestApp::PreTranslateMessage(MSG* msg) {
    // Recorded before consume decides, so the list also holds the messages that are consumed.
    messages.push_back(*msg);
    if (consume && consume(*msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

void InterfaceTest::SetUp() {
    InstallTestCatalogue();
    TestLog().clear();
    // A test may have left this static flag set, and the frame created below would then be
    // refused.
    TestFrame::s_refuseCreation = false;
    AfxSetMessageBoxHandler([this](const std::string& text, UINT) {
        m_messages.push_back(text);
        return IDOK;
    });
    m_app = std::make_unique<TestApp>();
    ASSERT_EQ(AfxGetApp(), m_app.get());
    m_app->SetRegistryKey("Pruebas de Quorvane");
    // The key must be set before the settings file's name is asked for, and the file removed
    // before settings are loaded, so no earlier run's recent files appear.
    std::filesystem::remove(m_app->GetProfileFileName());
    m_app->LoadStdProfileSettings(4);
    m_app->AddDocTemplate(
        CSingleDocTemplate::Create<TestDocument, TestFrame, TestView>(kMainResource));
    CCommandLineInfo info;
    ASSERT_TRUE(m_app->ProcessShellCommand(info));
    ASSERT_NE(Frame(), nullptr);
    AfxPumpMessages();
    // Drops what start-up logged. The view's draws and sizes are not reset, so they may include
    // start-up.
    TestLog().clear();
}

void InterfaceTest::TearDown() {
    // The application goes first, while the message box handler is still set, so a box raised on
    // closing is recorded rather than shown.
    m_app.reset();
    AfxSetMessageBoxHandler(nullptr);
    AfxPumpMessages();
}

TestFrame* InterfaceTest::Frame() const {
    return static_cast<TestFrame*>(m_app->GetDocTemplate()->GetFrame());
}

TestView* InterfaceTest::View() const {
    return static_cast<TestView*>(Frame()->GetActiveView());
}

CDocument* InterfaceTest::Document() const {
    return m_app->GetDocTemplate()->GetDocument();
}
