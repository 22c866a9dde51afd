// Undo and redo from the view: a whole drag of the pointer or carry of the keys is one step and
// one put back with Escape is none; undo stops the animation, and the walk it had made comes back
// with the undone step's state; the words tell what was undone.
#include "ViewFixture.h"

#include "ModelImage.h"

#include <functional>
#include <string>

namespace {

class ViewUndoTest : public ViewTest {
protected:
    // The whole model with the grid summed afresh, as an undone scene's is.
    ModelImage Image() {
        Settle();
        DocumentTestAccess::RequestGridRecompute(*doc);
        Settle();
        return CaptureModel(*doc);
    }
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT vk : keys)
            AfxSimulateKey(view, vk);
    }
};

TEST_F(ViewUndoTest, ADragOrACarryIsOneStepAndOnePutBackIsNone) {
    ASSERT_NE(PlaceCharge(5000, 5000), nullptr);
    Command(ID_TOOL_MOVE);
    const ModelImage placed = Image();
    const struct {
        const char* name;
        std::function<void()> gesture;
        bool step;
    } cases[] = {
        {"pointer drag",
         [&] {
             Press(5000, 5000);
             Move(5500, 5000);
             Move(6000, 5500);
             Release(6000, 5500);
         },
         true},
        {"pointer drag put back with Escape",
         [&] {
             Press(5000, 5000);
             Move(5500, 5000);
             Key(VK_ESCAPE);
             Move(6000, 5000);
             Release(6000, 5000);
         },
         false},
        {"keyboard carry",
         [&] {
             Keys({VK_HOME, VK_SPACE, VK_RIGHT, VK_RIGHT, VK_UP, VK_SPACE});
         },
         true},
        {"keyboard carry put back with Escape",
         [&] {
             Keys({VK_HOME, VK_SPACE, VK_RIGHT, VK_RIGHT, VK_ESCAPE});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.gesture();
        Settle();
        if (c.step) {
            EXPECT_NE(doc->Charges().GetHead()->m_position, CFloatPoint(5000, 5000));
            EXPECT_EQ(doc->UndoName(), "mover carga");
            Command(ID_EDIT_UNDO);
            EXPECT_EQ(view->GetLastAnnouncement().rfind("Deshecho: mover carga. ", 0), 0u)
                << view->GetLastAnnouncement();
        }
        EXPECT_EQ(doc->UndoName(), "colocar carga");
        EXPECT_EQ(ModelImageDifference(placed, Image()), "");
        EXPECT_FALSE(view->IsDragging());
    }
}

TEST_F(ViewUndoTest, UndoStopsTheAnimationAndGivesBackTheWalkTheUndoneStepFound) {
    QuietTimer();
    PlaceCharge(3000, 5000);
    ASSERT_NE(PlaceMobile(5000, 8000), nullptr);
    Command(ID_TOOL_MOVE);
    Command(ID_ANIMATION);
    for (int k = 0; k < 5; ++k)
        view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    ASSERT_GT(doc->Trajectory().GetCount(), 2u);
    const ModelImage walked = Image();

    // A charge placed while the charge walks on.
    PlaceCharge(7000, 2000, false);
    for (int k = 0; k < 3; ++k)
        view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    ASSERT_TRUE(view->IsAnimating());
    const ModelImage later = Image();

    Command(ID_EDIT_UNDO);
    EXPECT_FALSE(view->IsAnimating());
    EXPECT_FALSE(view->IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID));
    EXPECT_EQ(view->GetLastAnnouncement().rfind("Deshecho: colocar carga, animación detenida. ", 0),
              0u)
        << view->GetLastAnnouncement();
    EXPECT_EQ(ModelImageDifference(walked, Image()), "");
    // Redo gives back the walk as the undo found it.
    Command(ID_EDIT_REDO);
    EXPECT_EQ(view->GetLastAnnouncement().rfind("Rehecho: colocar carga. ", 0), 0u)
        << view->GetLastAnnouncement();
    EXPECT_EQ(ModelImageDifference(later, Image()), "");
}

} // namespace
