// The frame: command routing, update rules on toolbar buttons and menu items, accelerators,
// status prompts, the View menu's bars, the caption and what the accessibility interface reads.
#include "MenuItems.h"
#include "TestWindows.h"
#include "WaitFor.h"

#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/VirtualKeys.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Toolbar entries of the test catalogue: alpha, separator, beta, nobody.
constexpr int kAlphaButton = 0;
constexpr int kBetaButton = 2;
constexpr int kNobodyButton = 3;

using FrameTest = InterfaceTest;

TEST_F(FrameTest, CommandsGoViewDocumentFrameApplicationAndStopAtTheFirstHandler) {
    struct Case {
        UINT id;
        const char* handler;
    } cases[] = {
        {kViewAndDocument, "view"},
        {kDocumentAndFrame, "document"},
        {kFrameAndApplication, "frame"},
        {kApplicationOnly, "application"},
    };
    for (const Case& c : cases) {
        TestLog().clear();
        EXPECT_TRUE(Frame()->SendCommand(c.id)) << c.id;
        EXPECT_THAT(TestLog(), ElementsAre(c.handler)) << c.id;
    }
}

TEST_F(FrameTest, ACommandThatNobodyHandlesIsDisabledAndDoesNothing) {
    CCmdUI ui(kCmdNobody);
    Frame()->UpdateCommandUI(&ui);
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_FALSE(Frame()->SendCommand(kCmdNobody));

    // A handler without a rule: enabled and not pressed.
    CCmdUI beta(kCmdBeta);
    Frame()->UpdateCommandUI(&beta);
    EXPECT_TRUE(beta.IsEnabled());
    EXPECT_EQ(beta.GetCheck(), 0);

    // A handler whose rule disables it does not run.
    View()->alphaEnabled = false;
    EXPECT_FALSE(Frame()->SendCommand(kCmdAlpha));
    EXPECT_THAT(TestLog(), IsEmpty());
}

TEST_F(FrameTest, ToolbarButtonsFollowTheUpdateRulesAtIdleTime) {
    CToolBar& bar = Frame()->m_toolBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.GetItemID(1), 0u);
    EXPECT_TRUE(bar.IsButtonEnabled(kAlphaButton));
    EXPECT_FALSE(bar.IsButtonChecked(kAlphaButton));
    EXPECT_TRUE(bar.IsButtonEnabled(kBetaButton));
    EXPECT_FALSE(bar.IsButtonEnabled(kNobodyButton));

    // The rules change; the buttons follow once the interface is idle, without any call.
    View()->alphaChecked = true;
    AfxSimulateMouse(View(), TestMouse::Move, {5, 5});
    AfxPumpMessages();
    EXPECT_TRUE(bar.IsButtonChecked(kAlphaButton));
    View()->alphaEnabled = false;
    // The periodic refresh, with no input at all.
    EXPECT_TRUE(WaitFor([&] { return !bar.IsButtonEnabled(kAlphaButton); }));
}

TEST_F(FrameTest, AClickSendsTheCommandAndThePressedStateStaysTheRules) {
    CToolBar& bar = Frame()->m_toolBar;
    AfxClickToolbarButton(&bar, kAlphaButton);
    EXPECT_THAT(TestLog(), ElementsAre("alpha"));
    // The click does not toggle the button: the rule says not pressed.
    EXPECT_FALSE(bar.IsButtonChecked(kAlphaButton));

    TestLog().clear();
    AfxClickToolbarButton(&bar, kNobodyButton);
    EXPECT_THAT(TestLog(), IsEmpty());
}

TEST_F(FrameTest, MenuItemsTakeTheirStateWhenTheMenuOpens) {
    EXPECT_THAT(AfxGetMenuTitles(Frame()), ElementsAre("&Archivo", "&Edición", "&Ver", "&Pruebas"));
    View()->alphaChecked = true;
    std::vector<TestMenuItem> tests = AfxOpenMenu(Frame(), 3);
    ASSERT_EQ(tests.size(), 3u);
    EXPECT_EQ(tests[0].text, "&Alfa");
    EXPECT_TRUE(tests[0].enabled);
    EXPECT_TRUE(tests[0].checked);
    EXPECT_TRUE(tests[1].enabled);
    EXPECT_FALSE(tests[1].checked);
    EXPECT_FALSE(tests[2].enabled);

    View()->alphaEnabled = false;
    View()->alphaChecked = false;
    tests = AfxOpenMenu(Frame(), 3);
    EXPECT_FALSE(tests[0].enabled);
    EXPECT_FALSE(tests[0].checked);

    // The accelerator hint stays in the item's text; an item without handler is grayed.
    TestMenuItem undo = MenuItemOf(AfxOpenMenu(Frame(), 1), ID_EDIT_UNDO);
    EXPECT_EQ(undo.text, "&Deshacer\tCtrl+Z");
    EXPECT_FALSE(undo.enabled);
    EXPECT_FALSE(AfxChooseMenuItem(Frame(), ID_EDIT_UNDO));
}

TEST_F(FrameTest, AnUpdateRuleMayNameTheItemAndItsPromptAndOtherwiseTheResourcesAreShown) {
    CStatusBar* status = Frame()->GetMessageBar();
    ASSERT_NE(status, nullptr);
    const struct {
        std::string text, prompt;       // what the rule sets
        std::string shown, shownPrompt; // what the menu and the status bar show
    } cases[] = {
        {"&Alfa de nuevo\tCtrl+A", "Repetir el comando alfa", "&Alfa de nuevo\tCtrl+A",
         "Repetir el comando alfa"},
        {"", "", "&Alfa", "Comando alfa de prueba"},
        {"&Alfa otra vez", "", "&Alfa otra vez", "Comando alfa de prueba"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        View()->alphaText = c.text;
        View()->alphaPrompt = c.prompt;
        EXPECT_EQ(MenuItemOf(AfxOpenMenu(Frame(), 3), kCmdAlpha).text, c.shown);
        AfxHoverMenuItem(Frame(), kCmdAlpha);
        EXPECT_EQ(status->GetPaneText(0), c.shownPrompt);
    }
}

TEST_F(FrameTest, AcceleratorsSendTheirCommandAndKeysWithoutHandlerDoNothing) {
    AfxSimulateKey(View(), 'A', MK_CONTROL);
    AfxSimulateKey(View(), VK_INSERT, MK_SHIFT);
    EXPECT_THAT(TestLog(), ElementsAre("alpha", "beta"));

    // Keys of commands that nobody handles: no command, and the view does not see them.
    TestLog().clear();
    AfxSimulateKey(View(), 'Z', MK_CONTROL);
    AfxSimulateKey(View(), VK_BACK, MK_ALT);
    AfxSimulateKey(View(), VK_F6);
    // Alt with a key is a system key, not a key press of the view.
    AfxSimulateKey(View(), 'X', MK_ALT);
    EXPECT_THAT(TestLog(), IsEmpty());

    // Other keys, and a table key with other modifiers, reach the view.
    AfxSimulateKey(View(), VK_F5);
    AfxSimulateKey(View(), 'A');
    AfxSimulateKey(View(), VK_ESCAPE);
    EXPECT_THAT(TestLog(), ElementsAre("key 116", "key 65", "key 27"));
}

TEST_F(FrameTest, StatusPromptWhileThePointerRestsOnAButtonOrAMenuItem) {
    CStatusBar* status = Frame()->GetMessageBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetPaneText(0), "Listo");

    AfxHoverToolbarButton(&Frame()->m_toolBar, kBetaButton, true);
    EXPECT_EQ(status->GetPaneText(0), "Comando beta de prueba");
    AfxHoverToolbarButton(&Frame()->m_toolBar, kBetaButton, false);
    EXPECT_EQ(status->GetPaneText(0), "Listo");

    AfxHoverMenuItem(Frame(), ID_VIEW_STATUS_BAR);
    EXPECT_EQ(status->GetPaneText(0), "Mostrar u ocultar la barra de estado");
    // Closing the menu brings the idle text back.
    AfxOpenMenu(Frame(), 2);
    EXPECT_EQ(status->GetPaneText(0), "Listo");
}

TEST_F(FrameTest, TheViewMenuShowsAndHidesTheBarsWithCheckMarks) {
    TestMenuItem toolbar = MenuItemOf(AfxOpenMenu(Frame(), 2), ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toolbar.enabled);
    EXPECT_TRUE(toolbar.checked);
    EXPECT_EQ(toolbar.text, "&Barra de herramientas");

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_VIEW_TOOLBAR));
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(Frame()->m_toolBar.IsBarVisible());
    EXPECT_FALSE(Frame()->m_statusBar.IsBarVisible());
    std::vector<TestMenuItem> view = AfxOpenMenu(Frame(), 2);
    EXPECT_FALSE(MenuItemOf(view, ID_VIEW_TOOLBAR).checked);
    EXPECT_FALSE(MenuItemOf(view, ID_VIEW_STATUS_BAR).checked);

    // The message pane of the hidden status bar still takes text.
    Frame()->SetMessageText("PANTALLA");
    EXPECT_EQ(Frame()->m_statusBar.GetPaneText(0), "PANTALLA");

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Frame()->m_toolBar.IsBarVisible());
    EXPECT_TRUE(MenuItemOf(AfxOpenMenu(Frame(), 2), ID_VIEW_TOOLBAR).checked);
}

TEST_F(FrameTest, ToolbarIsDockedAtTheTopAndStatusBarHasItsIndicators) {
    EXPECT_EQ(Frame()->m_toolBar.GetDockSide(), CBRS_ALIGN_TOP);
    CStatusBar& status = Frame()->m_statusBar;
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetPaneText(1), "CAP");
    EXPECT_EQ(status.GetPaneText(2), "NUM");
    EXPECT_EQ(status.GetPaneText(3), "SCRL");
    // A pane that exists shows the text set into it, to the eye and to the accessibility
    // interface; a pane that does not exist refuses it and changes no other pane.
    EXPECT_TRUE(status.SetPaneText(0, "CHICO"));
    EXPECT_EQ(status.GetPaneText(0), "CHICO");
    EXPECT_EQ(AfxAccessibleStatusPane(&status, 0).name, "CHICO");
    EXPECT_FALSE(status.SetPaneText(4, "fuera"));
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_NE(status.GetPaneText(pane), "fuera") << pane;
}

TEST_F(FrameTest, AccessibilityReadsTooltipsStatesAndPaneTexts) {
    View()->alphaChecked = true;
    Frame()->UpdateAllCommandUI();
    TestAccessible alpha = AfxAccessibleToolbarButton(&Frame()->m_toolBar, kAlphaButton);
    ASSERT_TRUE(alpha.found);
    EXPECT_EQ(alpha.name, Frame()->m_toolBar.GetButtonTooltip(kAlphaButton));
    EXPECT_EQ(alpha.name, "Alfa");
    EXPECT_TRUE(alpha.enabled);
    EXPECT_TRUE(alpha.checked);
    TestAccessible nobody = AfxAccessibleToolbarButton(&Frame()->m_toolBar, kNobodyButton);
    EXPECT_EQ(nobody.name, "Nadie");
    EXPECT_FALSE(nobody.enabled);
    EXPECT_FALSE(nobody.checked);

    Frame()->SetMessageText("PANTALLA");
    EXPECT_EQ(AfxAccessibleStatusPane(&Frame()->m_statusBar, 0).name, "PANTALLA");
    EXPECT_EQ(AfxAccessibleStatusPane(&Frame()->m_statusBar, 1).name, "CAP");
}

TEST_F(FrameTest, CaptionFollowsTheDocumentTitle) {
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Prueba");
    Document()->SetTitle("campo.qvn");
    EXPECT_EQ(Frame()->GetWindowText(), "campo.qvn - Prueba");
}

TEST_F(FrameTest, ARefusedCreationLeavesNoWindow) {
    TestFrame::s_refuseCreation = true;
    TestFrame frame;
    EXPECT_FALSE(frame.LoadFrame(kMainResource));
    EXPECT_FALSE(frame.IsWindow());
    EXPECT_EQ(frame.GetMessageBar(), nullptr);
}

} // namespace
