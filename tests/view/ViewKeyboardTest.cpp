// The keyboard cursor on the plane: key sequences against the same actions done with the mouse
// (the whole model compared bit for bit), the cursor's steps and its stops at the plane's edges,
// the words told after each key, and the crosshair on screen.

#include "ViewFixture.h"

#include "ModelImage.h"

#include "dialogs/CSourceProperty.h"
#include "view/PointWords.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace {

struct KeyPress {
    UINT vk;
    UINT modifiers = 0;
};

constexpr KeyPress kHome{VK_HOME};
constexpr KeyPress kLeft{VK_LEFT};
constexpr KeyPress kRight{VK_RIGHT};
constexpr KeyPress kUp{VK_UP};
constexpr KeyPress kDown{VK_DOWN};
constexpr KeyPress kFarLeft{VK_LEFT, MK_CONTROL};
constexpr KeyPress kFarRight{VK_RIGHT, MK_CONTROL};
constexpr KeyPress kFarUp{VK_UP, MK_CONTROL};
constexpr KeyPress kFarDown{VK_DOWN, MK_CONTROL};
constexpr KeyPress kSpace{VK_SPACE};
constexpr KeyPress kEnter{VK_RETURN};
constexpr KeyPress kEscape{VK_ESCAPE};
constexpr KeyPress kShiftF10{VK_F10, MK_SHIFT};
constexpr KeyPress kMenuKey{VK_APPS};

class ViewKeyboardTest : public ViewTest {
protected:
    void Press(const KeyPress& k) { AfxSimulateKey(view, k.vk, k.modifiers); }
    void Keys(std::initializer_list<KeyPress> keys) {
        for (const KeyPress& k : keys)
            Press(k);
    }

    // The scene every comparison starts from, built with the mouse: a positive charge left of
    // the centre, a negative one right of it, a line seeded above and the mobile charge below.
    void BuildScene() {
        PlaceCharge(3000, 5000);
        PlaceCharge(7000, 5000, false);
        PlaceLine(5000, 7000);
        PlaceMobile(5000, 3000);
        Command(ID_TOOL_MOVE);
        Settle();
    }

    // The client pixel the mouse uses for a world point; the point must be one that a pixel
    // maps back to exactly, so that the mouse acts where the cursor stood.
    CPoint PixelFor(CPoint world) {
        const CPoint pixel = Pixel(world.x, world.y);
        EXPECT_EQ(view->ClientToWorld(pixel), world) << world.x << "," << world.y;
        return pixel;
    }
};

// Each case: the tool chosen first, the keys, and the answer to the properties dialog if one
// opens. The mouse replays what the keys did: a press and release where Space or Enter acted (a
// press alone when it picked something up, a release where it dropped it), a move for every
// cursor step while something is carried, Escape itself and then the release that ends a drag,
// and a right click where Shift+F10 or the menu key acted.
TEST_F(ViewKeyboardTest, EveryToolFromTheKeysLeavesTheModelTheMouseLeaves) {
    struct Case {
        const char* name;
        UINT tool;
        std::vector<KeyPress> keys;
        std::function<void(CSourceProperty&)> answer = nullptr;
    };
    const auto answerThreeNegative = [](CSourceProperty& d) {
        d.SetDlgItemText(IDC_NANOCOULOMBS, "3");
        ClickDialogButton(d, IDC_NEGATIVE);
        ClickDialogButton(d, IDOK);
    };
    const auto answerCancel = [](CSourceProperty& d) {
        d.SetDlgItemText(IDC_NANOCOULOMBS, "9");
        ClickDialogButton(d, IDCANCEL);
    };
    const Case cases[] = {
        {"positive charges", ID_TOOL_POSITIVE, {kHome, kUp, kUp, kSpace, kFarRight, kEnter}},
        {"negative charge", ID_TOOL_NEGATIVE, {kHome, kFarDown, kLeft, kSpace}},
        {"equipotential line", ID_TOOL_EQUIPOTENTIAL, {kHome, kRight, kSpace}},
        {"mobile charge", ID_TOOL_MOBILE, {kHome, kFarUp, kLeft, kSpace}},
        {"delete a charge, the line, the mobile charge and nothing",
         ID_TOOL_DELETE,
         {kHome, kFarLeft, kFarLeft, kSpace, kHome, kFarUp, kFarUp, kSpace, kHome, kFarDown,
          kFarDown, kEnter, kHome, kSpace}},
        {"pick up a charge, carry it, drop it",
         ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kSpace, kUp, kUp, kRight, kFarDown, kSpace}},
        {"carry the seed and the mobile charge",
         ID_TOOL_MOVE,
         {kHome, kFarUp, kFarUp, kSpace, kLeft, kLeft, kEnter, kHome, kFarDown, kFarDown, kSpace,
          kRight, kHome, kEnter}},
        {"nothing to pick up", ID_TOOL_MOVE, {kHome, kSpace, kRight, kEnter}},
        {"escape puts the charge back",
         ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kSpace, kUp, kUp, kUp, kEscape, kSpace, kUp}},
        {"escape puts the seed and the mobile charge back",
         ID_TOOL_MOVE,
         {kHome, kFarUp, kFarUp, kSpace, kRight, kEscape, kHome, kFarDown, kFarDown, kSpace, kLeft,
          kEscape}},
        {"properties dialog accepted",
         ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kShiftF10},
         answerThreeNegative},
        {"properties of the mobile charge",
         ID_TOOL_MOVE,
         {kHome, kFarDown, kFarDown, kMenuKey},
         answerThreeNegative},
        {"properties dialog cancelled",
         ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kMenuKey},
         answerCancel},
        {"charges at the plane's edges and corners",
         ID_TOOL_POSITIVE,
         {kHome,     kFarLeft,  kFarLeft,  kFarLeft,  kFarLeft,  kFarLeft,  kFarLeft,  kSpace,
          kFarUp,    kFarUp,    kFarUp,    kFarUp,    kFarUp,    kFarUp,    kSpace,    kFarRight,
          kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight,
          kFarRight, kFarRight, kSpace,    kFarDown,  kFarDown,  kFarDown,  kFarDown,  kFarDown,
          kFarDown,  kFarDown,  kFarDown,  kFarDown,  kFarDown,  kFarDown,  kEnter}},
        {"a charge carried past the edge stops there",
         ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kSpace, kFarLeft, kFarLeft, kFarLeft, kFarLeft, kSpace}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ModalDialogAnswer> answering;
        if (c.answer)
            answering = std::make_unique<ModalDialogAnswer>(
                [&](CDialog& d) { c.answer(static_cast<CSourceProperty&>(d)); });

        // The keys, and what the mouse must do to act the same.
        FileNew();
        BuildScene();
        Command(c.tool);
        std::vector<std::function<void()>> mouse;
        for (const KeyPress& k : c.keys) {
            const bool carrying = view->IsDragging() && view->IsDraggingWithKeys();
            Press(k);
            // Each step settles in both runs: the grid after putting a charge back depends on
            // whether the rebuild of its last move ran first (by the last bits).
            Settle();
            const CPoint at = PixelFor(view->KeyCursor());
            switch (k.vk) {
            case VK_SPACE:
            case VK_RETURN:
                if (carrying) {
                    mouse.push_back([this, at] { AfxSimulateMouse(view, TestMouse::LeftUp, at); });
                } else {
                    mouse.push_back(
                        [this, at] { AfxSimulateMouse(view, TestMouse::LeftDown, at); });
                    if (!view->IsDragging())
                        mouse.push_back(
                            [this, at] { AfxSimulateMouse(view, TestMouse::LeftUp, at); });
                }
                break;
            case VK_ESCAPE:
                mouse.push_back([this] { AfxSimulateKey(view, VK_ESCAPE); });
                if (carrying)
                    mouse.push_back([this, at] { AfxSimulateMouse(view, TestMouse::LeftUp, at); });
                break;
            case VK_F10:
            case VK_APPS:
                mouse.push_back([this, at] { AfxSimulateMouse(view, TestMouse::RightDown, at); });
                break;
            default:
                if (carrying)
                    mouse.push_back([this, at] { AfxSimulateMouse(view, TestMouse::Move, at); });
                break;
            }
        }
        EXPECT_FALSE(view->IsDragging()); // every case drops what it carried
        Settle();
        const ModelImage byKeys = CaptureModel(*doc);

        FileNew();
        BuildScene();
        Command(c.tool);
        for (const auto& action : mouse) {
            action();
            Settle();
        }
        Settle();
        const ModelImage byMouse = CaptureModel(*doc);
        EXPECT_EQ(ModelImageDifference(byMouse, byKeys), "");
    }
}

TEST_F(ViewKeyboardTest, CursorStepsAndStopsAtTheVisiblePlane) {
    struct Step {
        KeyPress key;
        int times;
        CPoint expected;
    };
    // The view shows the whole plane: its last pixel column and row are world 9993 and 7.
    const Step steps[] = {
        {kHome, 1, {5000, 5000}},
        {kRight, 1, {5100, 5000}},
        {kUp, 1, {5100, 5100}},
        {{VK_LEFT, MK_SHIFT}, 1, {5090, 5100}},
        {{VK_DOWN, MK_SHIFT}, 1, {5090, 5090}},
        {kFarDown, 1, {5090, 4090}},
        {{VK_RIGHT, MK_CONTROL | MK_SHIFT}, 1, {6090, 4090}},
        {kHome, 1, {5000, 5000}},
        {kFarLeft, 5, {0, 5000}},
        {kLeft, 1, {0, 5000}},
        {kFarUp, 6, {0, 10000}},
        {kFarRight, 11, {9993, 10000}},
        {kFarDown, 11, {9993, 7}},
        {kDown, 1, {9993, 7}},
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.times; ++i)
            Press(s.key);
        EXPECT_EQ(view->KeyCursor(), s.expected) << s.expected.x << "," << s.expected.y;
    }
    const CRect plane = view->VisiblePlane();
    EXPECT_EQ(plane, CRect(0, 10000, 9993, 7));
    // An arrow that the edge stops says so.
    EXPECT_NE(view->GetLastAnnouncement().find("borde del plano"), std::string::npos);
}

TEST_F(ViewKeyboardTest, TheCursorStaysInTheVisiblePlaneWhenTheWindowShrinksOrTheScaleChanges) {
    Keys({kHome, kFarRight, kFarRight, kFarRight, kFarDown, kFarDown, kFarDown});
    ASSERT_EQ(view->KeyCursor(), CPoint(8000, 2000));
    AfxResizeClient(view, 700, 700); // the fixed scale shows the top-left quarter
    Settle();
    EXPECT_EQ(view->KeyCursor(), CPoint(4993, 5007));
    Press(kHome);
    EXPECT_EQ(view->KeyCursor(), CPoint(2500, 7500));

    Command(ID_VIEW_FIT_PLANE); // the whole plane in 700 pixels
    Keys({kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight, kFarRight});
    const CRect plane = view->VisiblePlane();
    EXPECT_EQ(plane.right, view->KeyCursor().x);
    EXPECT_GE(plane.right, 9980);
    EXPECT_LE(plane.right, kWorldSize);
    Command(ID_VIEW_FIT_PLANE);
}

TEST_F(ViewKeyboardTest, KeysTellTheActionAndThePointOnceAndTheMouseTellsNothing) {
    struct Case {
        UINT tool;
        std::vector<KeyPress> keys;
        const char* action; // the words before the point's, or empty
        // A step of a carried charge: its object, potential and field are as they were, so only
        // where the cursor is follows the action.
        bool whereOnly = false;
    };
    const Case cases[] = {
        {ID_TOOL_POSITIVE, {kHome, kUp, kSpace}, "carga positiva colocada"},
        {ID_TOOL_NEGATIVE, {kHome, kDown, kEnter}, "carga negativa colocada"},
        {ID_TOOL_EQUIPOTENTIAL, {kHome, kRight, kSpace}, "línea equipotencial colocada"},
        {ID_TOOL_DELETE, {kHome, kFarLeft, kFarLeft, kSpace}, "carga borrada"},
        {ID_TOOL_DELETE, {kHome, kFarUp, kFarUp, kSpace}, "línea borrada"},
        {ID_TOOL_DELETE, {kHome, kFarDown, kFarDown, kSpace}, "carga móvil borrada"},
        {ID_TOOL_DELETE, {kHome, kSpace}, "nada que borrar aquí"},
        {ID_TOOL_MOVE, {kHome, kFarLeft, kFarLeft, kSpace}, "carga tomada"},
        {ID_TOOL_MOVE, {kHome, kFarLeft, kFarLeft, kSpace, kUp}, "carga movida", true},
        {ID_TOOL_MOVE, {kHome, kFarLeft, kFarLeft, kSpace, kUp, kSpace}, "carga soltada"},
        {ID_TOOL_MOVE,
         {kHome, kFarLeft, kFarLeft, kSpace, kUp, kEscape},
         "carga devuelta a su sitio"},
        {ID_TOOL_MOVE, {kHome, kFarUp, kFarUp, kEnter}, "punto de la línea tomado"},
        {ID_TOOL_MOVE, {kHome, kFarDown, kFarDown, kSpace, kLeft, kSpace}, "carga móvil soltada"},
        {ID_TOOL_MOVE, {kHome, kSpace}, "nada que tomar aquí"},
        {ID_TOOL_MOVE, {kHome, kRight}, ""},
        {ID_TOOL_MOVE, {kHome, kShiftF10}, "nada que editar aquí"},
        {ID_TOOL_POSITIVE, {kHome, kMenuKey}, "nada que editar aquí"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        FileNew();
        BuildScene();
        Command(c.tool);
        for (const KeyPress& k : c.keys)
            Press(k);
        const std::string point = c.whereOnly ? DescribePointParts(*doc, view->KeyCursor()).where
                                              : DescribePoint(*doc, view->KeyCursor());
        const std::string expected =
            std::string(c.action).empty() ? point : std::string(c.action) + ". " + point;
        EXPECT_EQ(view->GetLastAnnouncement(), expected);
        EXPECT_TRUE(WaitFor([&] { return PointPaneText() == expected; }));
        if (view->IsDragging())
            Press(kEscape);
    }

    // A click of the mouse tells nothing new, and the repaint words stay in their pane.
    FileNew();
    Keys({kHome, kRight});
    const std::string told = view->GetLastAnnouncement();
    Command(ID_TOOL_POSITIVE);
    Click(2000, 2000);
    Settle();
    EXPECT_EQ(view->GetLastAnnouncement(), told);
    EXPECT_EQ(PointPaneText(), told);
    EXPECT_TRUE(StatusText() == "PANTALLA" || StatusText() == "CHICO") << StatusText();
}

// Carrying the mobile charge across the plane: each step tells where the cursor is and, of the
// rest, only what is not as the words before said; picking it up and dropping it tell all.
TEST_F(ViewKeyboardTest, ACarryStepTellsWhereAndOnlyWhatChanged) {
    BuildScene();
    Keys({kHome, kFarDown, kFarDown, kSpace});
    ASSERT_TRUE(view->IsDragging());
    EXPECT_EQ(view->GetLastAnnouncement(),
              "carga móvil tomada. " + DescribePoint(*doc, view->KeyCursor()));
    int withChanges = 0;
    for (int step = 0; step < 30; ++step) {
        const PointParts before = DescribePointParts(*doc, view->KeyCursor());
        Press(kLeft);
        const PointParts now = DescribePointParts(*doc, view->KeyCursor());
        EXPECT_EQ(now.object, "carga móvil");
        const std::string told = view->GetLastAnnouncement();
        EXPECT_EQ(told, "carga móvil movida. " + DescribeChange(before, now)) << step;
        EXPECT_EQ(told.find("carga móvil,"), std::string::npos) << told;
        if (told != "carga móvil movida. " + now.where)
            ++withChanges;
    }
    // Towards the positive charge the potential and the field do change on the way.
    EXPECT_GT(withChanges, 0);
    Press(kSpace);
    EXPECT_EQ(view->GetLastAnnouncement(),
              "carga móvil soltada. " + DescribePoint(*doc, view->KeyCursor()));
}

TEST_F(ViewKeyboardTest, TheAccessibleHelpListsTheKeys) {
    const std::string help = view->GetAccessibleHelp();
    for (const char* key : {"Flechas", "Mayús", "Ctrl", "Inicio", "Espacio", "Intro", "Escape",
                            "Mayús+F10", "tecla de menú"})
        EXPECT_NE(help.find(key), std::string::npos) << key;
}

TEST_F(ViewKeyboardTest, TheCrosshairShowsAfterAKeyAndGoesAtTheFirstPointerMove) {
    PlaceCharge(5000, 5000);
    Settle();
    const CPoint centre = Pixel(4000, 6000);
    const auto grab = [&] {
        Settle();
        auto screen = std::make_unique<CBitmap>();
        EXPECT_TRUE(AfxGrabClient(view, screen.get()));
        return screen;
    };
    const auto before = grab();
    const COLORREF sceneThere = before->GetPixel(centre.x + 5, centre.y);

    // Not drawn before a key; drawn after, black on a white outline, over the map's colours.
    EXPECT_FALSE(view->IsKeyCursorShown());
    Keys({kHome, kFarLeft, kFarUp});
    ASSERT_EQ(view->KeyCursor(), CPoint(4000, 6000));
    const auto shown = grab();
    EXPECT_EQ(shown->GetPixel(centre.x, centre.y), RGB(0, 0, 0));
    EXPECT_EQ(shown->GetPixel(centre.x + 5, centre.y), RGB(0, 0, 0));
    EXPECT_EQ(shown->GetPixel(centre.x, centre.y - KeyboardCursor::kArm), RGB(0, 0, 0));
    EXPECT_EQ(shown->GetPixel(centre.x + 5, centre.y + 1), RGB(255, 255, 255));
    EXPECT_EQ(shown->GetPixel(centre.x + 1, centre.y - 5), RGB(255, 255, 255));

    // Moved: the old place shows the scene again, the new place the crosshair.
    Press(kRight);
    const auto moved = grab();
    EXPECT_EQ(moved->GetPixel(centre.x - 5, centre.y), before->GetPixel(centre.x - 5, centre.y));
    const CPoint next = Pixel(4100, 6000);
    EXPECT_EQ(moved->GetPixel(next.x, next.y), RGB(0, 0, 0));

    // The pointer takes over: the crosshair goes, the cursor keeps its place for the next key.
    Move(2000, 2000);
    EXPECT_FALSE(view->IsKeyCursorShown());
    const auto hidden = grab();
    EXPECT_EQ(hidden->GetPixel(next.x + 5, next.y), before->GetPixel(next.x + 5, next.y));
    EXPECT_EQ(hidden->GetPixel(centre.x + 5, centre.y), sceneThere);
    Press(kUp);
    EXPECT_EQ(view->KeyCursor(), CPoint(4100, 6100));
    EXPECT_TRUE(view->IsKeyCursorShown());
}

// On the plane's left edge, as anywhere else, a step repaints the crosshair's old and new places
// alone: the area of the two crosshairs (14 pixels, 100 units, each way from their centres) is
// what the paint redraws and copies, even where its left edge is at x = 0 or beyond.
TEST_F(ViewKeyboardTest, AStepAtThePlanesLeftEdgeRepaintsOnlyTheCrosshairs) {
    Keys({kHome, kFarLeft, kFarLeft, kFarLeft, kFarLeft, kFarLeft, kRight});
    ASSERT_EQ(view->KeyCursor(), CPoint(100, 5000));
    struct Step {
        KeyPress key;
        CPoint to;
        CRect area;
    };
    const Step steps[] = {
        {kRight, {200, 5000}, CRect(0, 5100, 300, 4900)},
        {kLeft, {100, 5000}, CRect(0, 5100, 300, 4900)},
        {kLeft, {0, 5000}, CRect(-100, 5100, 200, 4900)},
        {kRight, {100, 5000}, CRect(-100, 5100, 200, 4900)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.to.x));
        Settle();
        Press(s.key);
        ASSERT_EQ(view->KeyCursor(), s.to);
        EXPECT_EQ(view->DirtyArea(), s.area);
        view->UpdateWindow();
        EXPECT_EQ(StatusText(), "CHICO");
    }
}

TEST_F(ViewKeyboardTest, ThePointerLeavesADragOfTheKeysAloneAndItsPressTakesOver) {
    CElectricCharge* charge = PlaceCharge(3000, 5000);
    Settle();
    Keys({kHome, kFarLeft, kFarLeft, kSpace, kUp});
    ASSERT_TRUE(view->IsDragging());
    EXPECT_TRUE(charge->m_position == CFloatPoint(3000, 5100, 0));
    Move(8000, 8000); // the pointer passing over the view
    EXPECT_TRUE(charge->m_position == CFloatPoint(3000, 5100, 0));
    Press(kUp);
    EXPECT_TRUE(charge->m_position == CFloatPoint(3000, 5200, 0));
    // A release of the button ends any drag, as it always has.
    Release(8000, 8000);
    EXPECT_FALSE(view->IsDragging());
    Press(kUp);
    EXPECT_TRUE(charge->m_position == CFloatPoint(3000, 5200, 0));
}

} // namespace
