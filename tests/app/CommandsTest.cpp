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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    // Deshacer, Rehacer (UndoRedoTest), Copiar and Pegar (EditClipboardTest) answer; Cortar
    // does not.
    for (UINT id : {ID_EDIT_CUT}) {
        EXPECT_FALSE(MenuItemOf(edit, id).enabled) << id;
        EXPECT_FALSE(Frame()->SendCommand(id)) << id;
    }

    // The keys of that command, its alternative and the pane keys, with the delete tool current
    // and a charge under the pointer: nothing is placed, cut, deleted or opened.
    Frame()->SendCommand(ID_TOOL_DELETE);
    AfxSimulateMouse(View(), TestMouse::Move, {300, 300});
    struct Key {
        UINT virtualKey;
        UINT modifiers;
    };
    const Key keys[] = {{'X', MK_CONTROL}, {VK_DELETE, MK_SHIFT}, {VK_F6, 0}, {VK_F6, MK_SHIFT}};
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
        EXPECT_EQ(Doc()->GetDisplay().showValues, shown);
        EXPECT_EQ(ToolBar().IsButtonChecked(values), shown);
        EXPECT_EQ(AfxAccessibleToolbarButton(&ToolBar(), values).checked, shown);
    }
}

// Screen readers know each toolbar button by its kind: a plain command is a push button; a
// switch or a tool is told on or off, the delete and mobile charge tools too, although their
// buttons are drawn never pressed. A button that cannot run now is told unavailable, keeps its
// place in the keyboard's path and runs nothing.
TEST_F(CommandsTest, ScreenReadersHearEachButtonAsACommandOrAToolWithItsState) {
    struct Button {
        UINT id;
        bool toggle;
        bool drawnPressed; // a toggle's on state shows on the button
    };
    const Button buttons[] = {
        {ID_TOOL_MOVE, true, true},
        {ID_TOOL_POSITIVE, true, true},
        {ID_TOOL_NEGATIVE, true, true},
        {ID_TOOL_DELETE, true, false},
        {ID_TOOL_MOBILE, true, false},
        {ID_TOOL_EQUIPOTENTIAL, true, true},
        {ID_DELETE_EQUIPOTENTIALS, false, false},
        {ID_SHOW_VOLTAGE, true, true},
        {ID_SHOW_FIELD, true, true},
        {ID_SHOW_EQUIPOTENTIALS, true, true},
        {ID_SHOW_CONTROL_POINTS, true, true},
        {ID_SHOW_FORCES, true, true},
        {ID_SHOW_GRID_LINES, true, true},
        {ID_SHOW_VALUES, true, true},
        {ID_ANIMATION, true, true},
        {ID_SPEED_UP, false, false},
        {ID_SLOW_DOWN, false, false},
        {ID_APP_ABOUT, false, false},
    };
    const UINT tools[] = {ID_TOOL_MOVE,   ID_TOOL_POSITIVE, ID_TOOL_NEGATIVE,
                          ID_TOOL_DELETE, ID_TOOL_MOBILE,   ID_TOOL_EQUIPOTENTIAL};
    const auto isTool = [&](UINT id) { return std::count(std::begin(tools), std::end(tools), id); };

    // On the empty plane there is nothing to delete: told unavailable, drawn greyed, and a
    // click changes no tool.
    Frame()->UpdateAllCommandUI();
    const int remove = ButtonIndex(ID_TOOL_DELETE);
    EXPECT_FALSE(ToolBar().IsButtonEnabled(remove));
    EXPECT_FALSE(AfxAccessibleToolbarButton(&ToolBar(), remove).enabled);
    AfxClickToolbarButton(&ToolBar(), remove);
    Frame()->UpdateAllCommandUI();
    EXPECT_EQ(View()->Tool(), CQuorvaneView::kToolMove);
    EXPECT_FALSE(AfxAccessibleToolbarButton(&ToolBar(), remove).checked);

    ClickCharge(300, 300); // so that every tool can be chosen
    for (UINT tool : tools) {
        ASSERT_TRUE(Frame()->SendCommand(tool));
        Frame()->UpdateAllCommandUI();
        for (const Button& b : buttons) {
            SCOPED_TRACE(testing::Message() << "tool " << tool << ", button " << b.id);
            const int index = ButtonIndex(b.id);
            const TestAccessible told = AfxAccessibleToolbarButton(&ToolBar(), index);
            EXPECT_EQ(told.role, b.toggle ? "check box" : "push button");
            EXPECT_EQ(told.checkable, b.toggle);
            EXPECT_EQ(told.enabled, b.id != ID_DELETE_EQUIPOTENTIALS); // there is no line
            if (!isTool(b.id))
                continue;
            EXPECT_EQ(told.checked, b.id == tool);
            EXPECT_EQ(ToolBar().IsButtonChecked(index), b.id == tool && b.drawnPressed);
        }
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
    // Unsaved changes are marked before the name until the scene is saved.
    EXPECT_EQ(Frame()->GetWindowText(), "*campo.qvn - Quorvane");
    // The scene is kept by saving it, so that New asks nothing.
    ASSERT_EQ(doc->DoFileSave(), TRUE);
    EXPECT_EQ(Frame()->GetWindowText(), "campo.qvn - Quorvane");

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_FILE_NEW));
    EXPECT_EQ(Doc(), doc);
    EXPECT_EQ(doc->GetTitle(), "Sin título");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Quorvane");
    EXPECT_EQ(ChargeCount(), 0u);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
