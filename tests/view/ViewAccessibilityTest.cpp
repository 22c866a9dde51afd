// What a screen reader hears of the view: its name, and a description of the scene that follows
// every change of charges, lines, the mobile charge and the animation.

#include "ViewFixture.h"

#include "dialogs/CSourceProperty.h"
#include "view/SceneDescription.h"

namespace {

TEST(SceneDescriptionTest, CountsReadAsSpanishPhrases) {
    const struct {
        SceneCounts counts;
        const char* text;
    } cases[] = {
        {{0, 0, 0, false, false},
         "Ninguna carga positiva, ninguna carga negativa, ninguna línea equipotencial, sin carga "
         "móvil"},
        {{2, 1, 3, true, false},
         "2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil detenida"},
        {{1, 0, 1, true, true},
         "1 carga positiva, ninguna carga negativa, 1 línea equipotencial, carga móvil en "
         "movimiento"},
        {{0, 12, 0, false, true}, // running without a mobile charge: nothing moves
         "Ninguna carga positiva, 12 cargas negativas, ninguna línea equipotencial, sin carga "
         "móvil"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeScene(c.counts), c.text);
}

using ViewAccessibilityTest = ViewTest;

TEST_F(ViewAccessibilityTest, DescriptionFollowsEveryChange) {
    EXPECT_EQ(view->GetAccessibleName(), "Plano de trabajo");
    auto expect = [this](const char* text) { EXPECT_EQ(view->GetAccessibleDescription(), text); };
    expect("Ninguna carga positiva, ninguna carga negativa, ninguna línea equipotencial, sin "
           "carga móvil");

    PlaceCharge(3050, 4050);
    PlaceCharge(6050, 4050);
    PlaceCharge(5050, 2050, false);
    expect("2 cargas positivas, 1 carga negativa, ninguna línea equipotencial, sin carga móvil");

    Command(ID_TOOL_EQUIPOTENTIAL);
    for (int x : {2000, 4500, 8000})
        Click(x, 7000);
    Command(ID_TOOL_MOVE);
    expect("2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, sin carga móvil");

    // The mobile charge counts from the command on, before it is placed.
    Command(ID_TOOL_MOBILE);
    expect("2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil "
           "detenida");
    Click(5000, 9000);
    QuietTimer();
    Command(ID_ANIMATION);
    expect("2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil en "
           "movimiento");
    Key(VK_ESCAPE); // the move tool stops the animation
    expect("2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil "
           "detenida");
    Key(VK_F5);
    expect("2 cargas positivas, 1 carga negativa, 3 líneas equipotenciales, carga móvil en "
           "movimiento");
    Command(ID_ANIMATION);

    // A sign changed in the properties dialog.
    {
        ModalDialogAnswer answering([](CDialog& d) {
            ClickDialogButton(d, IDC_NEGATIVE);
            ClickDialogButton(d, IDOK);
        });
        RightClick(3050, 4050);
    }
    expect("1 carga positiva, 2 cargas negativas, 3 líneas equipotenciales, carga móvil detenida");

    Command(ID_DELETE_EQUIPOTENTIALS);
    Command(ID_TOOL_DELETE);
    Click(6050, 4050);
    Click(5000, 9000);
    expect("Ninguna carga positiva, 2 cargas negativas, ninguna línea equipotencial, sin carga "
           "móvil");
}

} // namespace
