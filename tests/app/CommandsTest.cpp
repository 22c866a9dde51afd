// Commands of the running application: those that nobody answers stay disabled and inert, the
// recent-file item, and File New on an opened document.
#include "MenuItems.h"
#include "RunningApplication.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using CommandsTest = StartedApplication;

TEST_F(CommandsTest, CommandsNobodyAnswersAreShownDisabledAndTheirButtonsAndKeysDoNothing) {
    ClickCharge(300, 300);
    ASSERT_EQ(ChargeCount(), 1u);
    const std::string title = Doc()->GetTitle();
    // Placing the charge changed the scene; from here on nothing may.
    Doc()->SetModifiedFlag(FALSE);

    Frame()->UpdateAllCommandUI();
    const std::vector<TestMenuItem> edit = AfxOpenMenu(Frame(), 1);
    // Copiar and Pegar answer (EditClipboardTest); Deshacer and Cortar do not.
    for (UINT id : {ID_EDIT_UNDO, ID_EDIT_CUT}) {
        EXPECT_FALSE(MenuItemOf(edit, id).enabled) << id;
        EXPECT_FALSE(Frame()->SendCommand(id)) << id;
    }

    // The keys of those commands, their alternatives and the pane keys, with the delete tool
    // current and a charge under the pointer: nothing is placed, cut, deleted or opened.
    Frame()->SendCommand(ID_TOOL_DELETE);
    AfxSimulateMouse(View(), TestMouse::Move, {300, 300});
    struct Key {
        UINT virtualKey;
        UINT modifiers;
    };
    const Key keys[] = {{'Z', MK_CONTROL},     {'X', MK_CONTROL}, {VK_BACK, MK_ALT},
                        {VK_DELETE, MK_SHIFT}, {VK_F6, 0},        {VK_F6, MK_SHIFT}};
    for (const Key& key : keys) {
        AfxSimulateKey(View(), key.virtualKey, key.modifiers);
        AfxPumpMessages(0);
        EXPECT_EQ(ChargeCount(), 1u) << key.virtualKey << " " << key.modifiers;
    }
    EXPECT_EQ(Doc()->GetTitle(), title);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Frame()->IsWindowVisible());
}

// "Muestra Valores" answers: its button is enabled, a click presses it (as screen readers are
// told too) and shows the values, a second click lets it go.
TEST_F(CommandsTest, TheValuesButtonTogglesAndShowsItsState) {
    Frame()->UpdateAllCommandUI();
    const int values = ButtonIndex(ID_SHOW_VALUES);
    EXPECT_TRUE(ToolBar().IsButtonEnabled(values));
    EXPECT_TRUE(AfxAccessibleToolbarButton(&ToolBar(), values).enabled);
    for (const bool shown : {true, false}) {
        AfxClickToolbarButton(&ToolBar(), values);
        Frame()->UpdateAllCommandUI();
        EXPECT_EQ(Doc()->m_showValues != FALSE, shown);
        EXPECT_EQ(ToolBar().IsButtonChecked(values), shown);
        EXPECT_EQ(AfxAccessibleToolbarButton(&ToolBar(), values).checked, shown);
    }
}

TEST_F(CommandsTest, TheRecentFileItemIsGrayedWhileTheListIsEmpty) {
    // Empty the list the way a first start finds it.
    for (int i = 1; i <= 4; ++i)
        theApp.WriteProfileString("Recent File List", "File" + std::to_string(i), "");
    theApp.LoadStdProfileSettings(4);
    ASSERT_TRUE(theApp.GetRecentFiles().empty());

    const std::vector<TestMenuItem> file = AfxOpenMenu(Frame(), 0);
    const TestMenuItem recent = MenuItemOf(file, ID_FILE_MRU_FILE1);
    EXPECT_EQ(recent.text, "Archivo reciente");
    EXPECT_FALSE(recent.enabled);
    EXPECT_FALSE(AfxChooseMenuItem(Frame(), ID_FILE_MRU_FILE1));
}

TEST_F(CommandsTest, FileNewEmptiesTheSceneAndMakesTheOpenedDocumentUntitled) {
    const fs::path file = fs::path(std::getenv("XDG_CONFIG_HOME")).parent_path() / "campo.qvn";
    std::ofstream(file) << "";
    ASSERT_NE(theApp.OpenDocumentFile(file.string()), nullptr);
    CQuorvaneDoc* doc = Doc();
    EXPECT_EQ(doc->GetTitle(), "campo.qvn");
    EXPECT_EQ(Frame()->GetWindowText(), "campo.qvn - Quorvane");

    ClickCharge(400, 250);
    ASSERT_EQ(ChargeCount(), 1u);
    // The scene is kept by saving it, so that New asks nothing.
    ASSERT_EQ(doc->DoFileSave(), TRUE);

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_NEW));
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(doc->GetTitle(), "Sin título");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Quorvane");
    EXPECT_EQ(ChargeCount(), 0u);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
