// The main window that start-up builds: caption, menu bar, toolbar, status bar, the View menu's
// bars and the about box, read through what the user sees.
#include "MenuItems.h"
#include "RunningApplication.h"
#include "WaitFor.h"

#include "app/CMainFrame.h"
#include "app/CQuorvaneApp.h"
#include "platform/core/StandardIds.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using MainWindowTest = StartedApplication;

// The commands of the items the user sees, 0 for a separator.
std::vector<UINT> Ids(const std::vector<TestMenuItem>& items) {
    // Zeros keep their place in the result, so a comparison checks the grouping as well as the
    // commands. An item that is not visible leaves no trace, not even a 0.
    std::vector<UINT> ids;
    for (const TestMenuItem& item : items) {
        if (item.visible)
            ids.push_back(item.separator ? 0 : item.id);
    }
    return ids;
}

TEST_F(MainWindowTest, StartUpShowsTheUntitledDocumentWithTheSplashAndAPaintedView) {
    EXPECT_TRUE(Frame()->IsWindowVisible());
    EXPECT_EQ(Frame()->GetWindowText(), "Sin título - Quorvane");
    EXPECT_TRUE(SplashShownAtStart());
    // The view's first paint wrote its repaint text into the message pane.
    EXPECT_EQ(PaneZeroAtStart(), "PANTALLA");
}

TEST_F(MainWindowTest, MenuBarHasItsFourPopUpsWithTheirItemsInOrder) {
    // The position of a title here is the index that AfxOpenMenu takes below: 0 is Archivo, 1
    // Edición, 2 Ver and 3 Ayuda. The later tests that open menu 2 rely on this order, so a new
    // pop-up placed before Ver would shift them too.
    EXPECT_THAT(AfxGetMenuTitles(Frame()), ElementsAre("&Archivo", "&Edición", "&Ver", "Ay&uda"));

    // Kept in a variable because the same reading serves three checks: the order of the commands,
    // the text of Abrir and the enabled state of the standard commands.
    const std::vector<TestMenuItem> file = AfxOpenMenu(Frame(), 0);
    // The 0 between the two separators after Guardar como is the pop-up "Ejemplos".
    EXPECT_THAT(Ids(file), ElementsAre(ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, 0,
                                       0, 0, ID_FILE_MRU_FILE1, 0, ID_APP_EXIT));
    EXPECT_THAT(
        Ids(AfxOpenMenu(Frame(), 1)),
        ElementsAre(ID_EDIT_UNDO, ID_EDIT_REDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE));
    EXPECT_THAT(Ids(AfxOpenMenu(Frame(), 2)), ElementsAre(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, 0,
                                                          ID_VIEW_FIT_PLANE, 0, 0, ID_VIEW_LEGEND));
    const std::vector<TestMenuItem> help = AfxOpenMenu(Frame(), 3);
    EXPECT_THAT(Ids(help), ElementsAre(ID_APP_ABOUT));

    // Texts keep their mnemonic and their key hint.
    EXPECT_EQ(MenuItemOf(file, ID_FILE_OPEN).text, "&Abrir...\tCtrl+O");
    EXPECT_EQ(help[0].text, "&Acerca de Quorvane...");
    // The standard commands that have handlers are offered.
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_EXIT}) {
        EXPECT_TRUE(MenuItemOf(file, id).enabled) << id;
    }
}

TEST_F(MainWindowTest, ToolbarIsDockedAtTheTopWithItsButtonsSeparatorsTooltipsAndPrompts) {
    EXPECT_EQ(ToolBar().GetDockSide(), CBRS_ALIGN_TOP);
    std::vector<UINT> ids;
    // The count and the positions include the separators, which report the id 0. The list below
    // therefore has 23 entries for 18 buttons, and ID_TOOL_MOBILE, the fifth button, stands at
    // position 6.
    for (int i = 0; i < ToolBar().GetCount(); ++i)
        ids.push_back(ToolBar().GetItemID(i));
    EXPECT_THAT(ids, ElementsAreArray<UINT>({ID_TOOL_MOVE,
                                             0,
                                             ID_TOOL_POSITIVE,
                                             ID_TOOL_NEGATIVE,
                                             ID_TOOL_DELETE,
                                             0,
                                             ID_TOOL_MOBILE,
                                             ID_TOOL_EQUIPOTENTIAL,
                                             ID_DELETE_EQUIPOTENTIALS,
                                             0,
                                             ID_SHOW_VOLTAGE,
                                             ID_SHOW_FIELD,
                                             ID_SHOW_EQUIPOTENTIALS,
                                             ID_SHOW_CONTROL_POINTS,
                                             ID_SHOW_FORCES,
                                             ID_SHOW_GRID_LINES,
                                             ID_SHOW_VALUES,
                                             0,
                                             ID_ANIMATION,
                                             ID_SPEED_UP,
                                             ID_SLOW_DOWN,
                                             0,
                                             ID_APP_ABOUT}));

    struct Case {
        UINT id;
        const char* tooltip;
        const char* prompt;
    };
    // A sample of the buttons, taken from different groups of the bar. The tooltip is the short
    // name, the prompt the longer sentence meant for the status bar.
    const Case cases[] = {
        {ID_TOOL_MOVE, "Mueve Objetos", "Comando de desplazamiento de objetos"},
        {ID_TOOL_MOBILE, "Crea Carga Movil",
         "Comando de creación de carga eléctrica movil con peso"},
        {ID_SHOW_GRID_LINES, "Dibuja Líneas de Medición",
         "Comando de dibujo de líneas de medición"},
        {ID_ANIMATION, "Animación", "Comando de animación"},
        {ID_APP_ABOUT, "Acerca de",
         "Mostrar información del programa, número de versión y copyright"},
    };
    for (const Case& c : cases) {
        const int index = ButtonIndex(c.id);
        // Stops the test before a negative index reaches the lookups below; the streamed id tells
        // which button was not found.
        ASSERT_GE(index, 0) << c.id;
        EXPECT_EQ(ToolBar().GetButtonTooltip(index), c.tooltip);
        EXPECT_EQ(ToolBar().GetButtonPrompt(index), c.prompt);
        // The desktop accessibility interface names the button by its tooltip.
        EXPECT_EQ(AfxAccessibleToolbarButton(&ToolBar(), index).name, c.tooltip);
    }
}

TEST_F(MainWindowTest, RestingOnAButtonShowsItsPromptAndLeavingItGivesBackListo) {
    const int index = ButtonIndex(ID_TOOL_NEGATIVE);
    AfxHoverToolbarButton(&ToolBar(), index, true);
    EXPECT_EQ(Frame()->GetStatusBar().GetPaneText(0), "Comando de creación de cargas negativas");
    AfxHoverToolbarButton(&ToolBar(), index, false);
    // The prompt is expected at once on entering, but "Listo" is waited for, because the pane may
    // go back to it only some time after the pointer has left. A direct comparison here could
    // still read the prompt.
    EXPECT_TRUE(WaitFor([&] { return Frame()->GetStatusBar().GetPaneText(0) == "Listo"; }));
}

TEST_F(MainWindowTest, StatusBarHasTheMessagePaneThePointPaneTheValuesPaneAndTheLocks) {
    CStatusBar& bar = Frame()->GetStatusBar();
    // An assertion rather than an expectation, since the lines below read panes up to index 5,
    // which exist only when there are six.
    ASSERT_EQ(bar.GetCount(), 6);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_POINT), 1);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_VALUES), 2);
    EXPECT_EQ(bar.GetPaneText(2), "");
    EXPECT_EQ(bar.GetPaneText(3), "CAP");
    EXPECT_EQ(bar.GetPaneText(4), "NUM");
    EXPECT_EQ(bar.GetPaneText(5), "SCRL");
    EXPECT_EQ(AfxAccessibleStatusPane(&bar, 5).name, "SCRL");

    // The pane is emptied first so that the text found afterwards can only come from a new paint.
    // Without this, a "PANTALLA" left by an earlier paint would satisfy the wait at once.
    // Invalidate only marks the view as needing a paint, hence the wait for the result.
    bar.SetPaneText(0, "");
    View()->Invalidate(FALSE);
    EXPECT_TRUE(WaitFor([&] { return bar.GetPaneText(0) == "PANTALLA"; }));
}

TEST_F(MainWindowTest, TheViewMenuHidesAndShowsEachBarWithItsCheckMark) {
    struct Case {
        UINT id;
        // The common base class lets the toolbar and the status bar go through the same steps.
        CControlBar* bar;
    };
    const Case cases[] = {{ID_VIEW_TOOLBAR, &ToolBar()},
                          {ID_VIEW_STATUS_BAR, &Frame()->GetStatusBar()}};
    for (const Case& c : cases) {
        // Choosing the item toggles the bar, so the sequence only makes sense from a visible one:
        // the first choice hides it, the second shows it again. Each pass thus hands the window on
        // with both bars shown.
        ASSERT_TRUE(c.bar->IsBarVisible()) << c.id;
        ASSERT_TRUE(AfxChooseMenuItem(Frame(), c.id));
        EXPECT_FALSE(c.bar->IsBarVisible()) << c.id;
        // The menu is opened again for each reading, because a list of items taken before the
        // choice would still hold the old check mark.
        EXPECT_FALSE(MenuItemOf(AfxOpenMenu(Frame(), 2), c.id).checked) << c.id;

        // A repaint still writes its text into the hidden status bar.
        Frame()->GetStatusBar().SetPaneText(0, "");
        // This runs in both passes, but only in the second is the status bar the one that is
        // hidden; in the first it is the toolbar, and the status bar is still in view.
        View()->Invalidate(FALSE);
        EXPECT_TRUE(WaitFor([&] { return Frame()->GetStatusBar().GetPaneText(0) == "PANTALLA"; }))
            << c.id;

        ASSERT_TRUE(AfxChooseMenuItem(Frame(), c.id));
        EXPECT_TRUE(c.bar->IsBarVisible()) << c.id;
        EXPECT_TRUE(MenuItemOf(AfxOpenMenu(Frame(), 2), c.id).checked) << c.id;
    }
}

// "Ajustar el plano a la ventana" shows its key, answers to the menu and to the key, shows its
// check mark, and the settings follow it. Before the user chooses, the size of the view decides.
TEST_F(MainWindowTest, TheViewMenuFitsThePlaneToTheWindowByItemOrKey) {
    // Each call opens the View menu afresh, so text, enabled state and check mark are those of
    // that moment and not of the start of the test.
    auto item = [] { return MenuItemOf(AfxOpenMenu(Frame(), 2), ID_VIEW_FIT_PLANE); };
    EXPECT_EQ(item().text, "&Ajustar el plano a la ventana\tCtrl+F");
    EXPECT_TRUE(item().enabled);
    // The starting state is not fixed, so it is recorded and everything after is checked against
    // it. If the plane starts fitted, the menu choice must leave it unfitted with 0 stored, and
    // Ctrl+F must fit it again with 1 stored.
    const bool before = View()->IsPlaneFitted();
    ASSERT_EQ(item().checked, before);

    ASSERT_TRUE(AfxChooseMenuItem(Frame(), ID_VIEW_FIT_PLANE));
    EXPECT_EQ(View()->IsPlaneFitted(), !before);
    EXPECT_EQ(item().checked, !before);
    // The default of -1 is neither of the two stored values, so a setting that was never written
    // fails the check instead of passing for "off".
    EXPECT_EQ(theApp.GetProfileInt("Ver", "AjustarPlano", -1), before ? 0 : 1);

    AfxSimulateKey(View(), 'F', MK_CONTROL);
    EXPECT_EQ(View()->IsPlaneFitted(), before);
    EXPECT_EQ(item().checked, before);
    EXPECT_EQ(theApp.GetProfileInt("Ver", "AjustarPlano", -1), before ? 1 : 0);
}

TEST_F(MainWindowTest, TheAboutBoxOpensFromTheHelpMenuAndFromTheToolbarAndAceptarClosesIt) {
    struct Shown {
        UINT templateId = 0;
        std::string caption;
        // Stays false unless the handler sees the dialog gone after its click on Aceptar.
        bool closed = false;
    };
    // Declared outside the block because the handler fills it by reference and the checks read it
    // after the handler's object has been destroyed.
    std::vector<Shown> shown;
    {
        // The handler answers the box while it is open. It must end the dialog itself, as a modal
        // box holds up the command that opened it. The template and caption are recorded before
        // the click, while the dialog is still up.
        ModalDialogAnswer answer([&shown](CDialog& dialog) {
            shown.push_back({dialog.GetTemplateId(), dialog.GetWindowText()});
            ClickDialogButton(dialog, IDOK);
            shown.back().closed = !IsDialogOpen(dialog);
        });
        EXPECT_TRUE(AfxChooseMenuItem(Frame(), ID_APP_ABOUT));
        AfxClickToolbarButton(&ToolBar(), ButtonIndex(ID_APP_ABOUT));
    }

    // Two entries mean one box for each way of opening it. Without this check, a box that never
    // appeared would leave the loop below with nothing to test and the test would pass.
    ASSERT_EQ(shown.size(), 2u);
    for (const Shown& s : shown) {
        EXPECT_EQ(s.templateId, IDD_ABOUTBOX);
        EXPECT_EQ(s.caption, "Acerca de Quorvane");
        EXPECT_TRUE(s.closed);
    }
}

} // namespace
