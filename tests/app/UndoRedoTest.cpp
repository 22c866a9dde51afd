// Edición > Deshacer and Rehacer in the running application: enabled only with a step to take,
// their texts and prompts naming it, their keys through the frame's command routing, the words
// that tell what was done, and New starting an empty history.
#include "MenuItems.h"
#include "RunningApplication.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "model/CElectricCharge.h"
#include "model/CQuorvaneDoc.h"
#include "platform/core/StandardIds.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <string>

namespace {

class UndoRedoTest : public StartedApplication {
protected:
    void SetUp() override {
        StartedApplication::SetUp();
        Doc()->SetModifiedFlag(FALSE);
        theApp.OnFileNew();
    }

    struct EditItems {
        TestMenuItem undo, redo;
    };
    static EditItems OpenEdit() {
        const std::vector<TestMenuItem> edit = AfxOpenMenu(Frame(), 1);
        return {MenuItemOf(edit, ID_EDIT_UNDO), MenuItemOf(edit, ID_EDIT_REDO)};
    }
    static std::string PromptOf(UINT id) {
        OpenEdit(); // the prompts are the update rules'
        AfxHoverMenuItem(Frame(), id);
        return Frame()->GetMessageBar()->GetPaneText(0);
    }
};

TEST_F(UndoRedoTest, TheItemsAreEnabledOnlyWithAStepAndNameIt) {
    EditItems items = OpenEdit();
    EXPECT_FALSE(items.undo.enabled);
    EXPECT_FALSE(items.redo.enabled);
    EXPECT_EQ(items.undo.text, "&Deshacer\tCtrl+Z");
    EXPECT_EQ(items.redo.text, "&Rehacer\tCtrl+Y");
    EXPECT_EQ(PromptOf(ID_EDIT_UNDO), "Deshacer la última acción");
    EXPECT_FALSE(Frame()->SendCommand(ID_EDIT_UNDO));

    ClickCharge(300, 300);
    items = OpenEdit();
    EXPECT_TRUE(items.undo.enabled);
    EXPECT_FALSE(items.redo.enabled);
    EXPECT_EQ(items.undo.text, "&Deshacer colocar carga\tCtrl+Z");
    EXPECT_EQ(PromptOf(ID_EDIT_UNDO), "Deshacer colocar carga");

    // The delete tool on the charge, then undo from the menu.
    Frame()->SendCommand(ID_TOOL_DELETE);
    AfxSimulateMouse(View(), TestMouse::LeftDown, {300, 300});
    AfxSimulateMouse(View(), TestMouse::LeftUp, {300, 300});
    ASSERT_EQ(ChargeCount(), 0u);
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_UNDO));
    EXPECT_EQ(ChargeCount(), 1u);
    items = OpenEdit();
    EXPECT_EQ(items.undo.text, "&Deshacer colocar carga\tCtrl+Z");
    EXPECT_TRUE(items.redo.enabled);
    EXPECT_EQ(items.redo.text, "&Rehacer borrar carga\tCtrl+Y");
    EXPECT_EQ(PromptOf(ID_EDIT_REDO), "Rehacer borrar carga");

    // Undone to the start: the new scene, not modified, nothing left to undo.
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_UNDO));
    EXPECT_EQ(ChargeCount(), 0u);
    EXPECT_FALSE(Doc()->IsModified());
    items = OpenEdit();
    EXPECT_FALSE(items.undo.enabled);
    EXPECT_EQ(items.undo.text, "&Deshacer\tCtrl+Z");
    EXPECT_EQ(items.redo.text, "&Rehacer colocar carga\tCtrl+Y");
    EXPECT_EQ(View()->GetLastAnnouncement().rfind("Deshecho: colocar carga. ", 0), 0u)
        << View()->GetLastAnnouncement();

    // New starts an empty history.
    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_EDIT_REDO));
    EXPECT_EQ(ChargeCount(), 1u);
    EXPECT_EQ(View()->GetLastAnnouncement().rfind("Rehecho: colocar carga. ", 0), 0u)
        << View()->GetLastAnnouncement();
    Doc()->SetModifiedFlag(FALSE);
    theApp.OnFileNew();
    items = OpenEdit();
    EXPECT_FALSE(items.undo.enabled);
    EXPECT_FALSE(items.redo.enabled);
}

TEST_F(UndoRedoTest, TheKeysUndoAndRedo) {
    ClickCharge(300, 300);
    ClickCharge(600, 600);
    const struct {
        UINT key, modifiers;
        std::size_t charges; // after the key
    } keys[] = {
        {'Z', MK_CONTROL, 1}, {VK_BACK, MK_ALT, 0},
        {'Y', MK_CONTROL, 1}, {'Z', MK_CONTROL | MK_SHIFT, 2},
        {'Y', MK_CONTROL, 2}, // nothing left to redo
    };
    for (const auto& k : keys) {
        AfxSimulateKey(View(), k.key, k.modifiers);
        AfxPumpMessages(0);
        EXPECT_EQ(ChargeCount(), k.charges) << k.key << " " << k.modifiers;
    }
}

} // namespace
