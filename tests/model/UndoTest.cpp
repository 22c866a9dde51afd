// Undo and redo of the document's history: each kind of step gives back, bit for bit, the model
// before it and after it; a gesture is one step; the modified flag follows the history; New and
// Open start it empty; it keeps its newest steps only.
#include "DocumentFixture.h"
#include "ModelImage.h"
#include "ScratchFolder.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "platform/core/AfxHooks.h"

#include <fstream>
#include <functional>
#include <string>

namespace {

// The whole model once the workers are idle, with the grid summed afresh: an undone scene is
// rebuilt from scratch, while the grid of one changed step by step may differ in its last bits.
ModelImage Settled(CQuorvaneDoc& doc) {
    doc.WaitForIdleForTesting();
    DocumentTestAccess::RequestGridRecompute(doc);
    doc.WaitForIdleForTesting();
    return CaptureModel(doc);
}

// A new document, and the first charge and line of the scene BuildScene makes in it.
struct Scene {
    CQuorvaneDoc doc{CVisibleBlock::Whole()};
    CElectricCharge* charge = nullptr;
    CEquipotentiel* line = nullptr;

    Scene() { doc.OnNewDocument(); }
    // After an undo or a redo every object is built anew.
    void FindObjects() {
        charge = doc.Charges().GetHead();
        line = doc.Equipotentials().GetHead();
    }
};

using Change = std::function<void(CQuorvaneDoc&, CElectricCharge*, CEquipotentiel*)>;

struct StepCase {
    const char* name; // the step's name in the menu
    Change change;
};

const StepCase kSteps[] = {
    {"colocar carga",
     [](auto& d, auto*, auto*) { d.PlaceCharge(ChargeSign::Negative, CFloatPoint(1234, 8765)); }},
    {"mover carga", [](auto& d, auto* c, auto*) { d.MoveCharge(c, CFloatPoint(2500, 6100)); }},
    {"mover carga", [](auto& d, auto* c, auto*) { d.ReturnCharge(c, CFloatPoint(900, 900)); }},
    {"editar carga", [](auto& d, auto* c, auto*) { d.EditCharge(c, ChargeSign::Negative, 7.0); }},
    {"borrar carga", [](auto& d, auto* c, auto*) { d.DeleteCharge(c); }},
    {"colocar línea", [](auto& d, auto*, auto*) { d.PlaceEquipotential(CFloatPoint(4000, 3000)); }},
    {"mover línea", [](auto& d, auto*, auto* l) { d.MoveSeed(l, CPoint(4500, 6500)); }},
    {"borrar línea", [](auto& d, auto*, auto* l) { d.DeleteEquipotential(l); }},
    {"borrar todas las líneas", [](auto& d, auto*, auto*) { d.DeleteAllEquipotentials(); }},
    {"crear carga móvil", [](auto& d, auto*, auto*) { d.NewMobileCharge(); }},
    {"colocar carga móvil",
     [](auto& d, auto*, auto*) { d.PlaceMobileCharge(CFloatPoint(6000, 1000)); }},
    {"editar carga móvil",
     [](auto& d, auto*, auto*) { d.EditMobileCharge(ChargeSign::Negative, 3.0, 40.0); }},
    {"borrar carga móvil", [](auto& d, auto*, auto*) { d.DeleteMobile(); }},
};

// Two charges (one edited), two lines, and a mobile charge that has walked a few animation steps
// (position, forces and trajectory not at their start): seven steps.
void BuildScene(Scene& s) {
    s.charge = s.doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 5000));
    s.doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(7000, 5000));
    s.doc.EditCharge(s.charge, ChargeSign::Positive, 4.0);
    s.line = s.doc.PlaceEquipotential(CFloatPoint(5000, 7000));
    s.doc.PlaceEquipotential(CFloatPoint(2000, 2000));
    s.doc.NewMobileCharge();
    s.doc.PlaceMobileCharge(CFloatPoint(5000, 8000));
    s.doc.BeginMobileWalk();
    for (int k = 0; k < 5; ++k)
        s.doc.StepMobileCharge();
}

TEST(UndoTest, EachKindOfStepIsUndoneAndRedoneBitForBit) {
    for (const StepCase& k : kSteps) {
        SCOPED_TRACE(k.name);
        Scene s;
        BuildScene(s);
        // Every operation of the build is a step; the animation's walk is not.
        ASSERT_EQ(s.doc.UndoName(), "colocar carga móvil");
        const ModelImage before = Settled(s.doc);

        k.change(s.doc, s.charge, s.line);
        ASSERT_EQ(s.doc.UndoName(), k.name);
        EXPECT_FALSE(s.doc.CanRedo());
        const ModelImage after = Settled(s.doc);

        ASSERT_TRUE(s.doc.Undo());
        EXPECT_EQ(ModelImageDifference(before, Settled(s.doc)), "");
        EXPECT_EQ(s.doc.RedoName(), k.name);
        EXPECT_EQ(s.doc.UndoName(), "colocar carga móvil");

        ASSERT_TRUE(s.doc.Redo());
        EXPECT_EQ(ModelImageDifference(after, Settled(s.doc)), "");
        EXPECT_EQ(s.doc.UndoName(), k.name);
        EXPECT_FALSE(s.doc.CanRedo());
    }
}

TEST(UndoTest, TheWholeBuildUndoesToTheEmptySceneAndRedoesBack) {
    Scene s;
    // A grid that held a charge: a new document's nodes have not had their colours computed.
    s.doc.DeleteCharge(s.doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(100, 100)));
    const ModelImage empty = Settled(s.doc);
    BuildScene(s);
    const ModelImage built = Settled(s.doc);
    int steps = 0;
    while (s.doc.UndoName() != "borrar carga" && s.doc.Undo())
        ++steps;
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(ModelImageDifference(empty, Settled(s.doc)), "");
    while (s.doc.Redo())
        --steps;
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(ModelImageDifference(built, Settled(s.doc)), "");
}

TEST(UndoTest, AGestureIsOneStepNamedAfterItsFirstOperationAndOneThatChangesNothingIsNone) {
    Scene s;
    BuildScene(s);
    const std::size_t lines = s.doc.Equipotentials().GetCount();
    s.doc.SetModifiedFlag(FALSE);

    // Taken and put back exactly (Escape): no step, and not modified; the mobile charge's forces,
    // derived from the charges, are computed afresh at its place.
    s.doc.BeginGesture();
    s.doc.MoveCharge(s.charge, CFloatPoint(3100, 5100));
    s.doc.MoveCharge(s.charge, CFloatPoint(3300, 5400));
    s.doc.ReturnCharge(s.charge, CFloatPoint(3000, 5000));
    s.doc.EndGesture();
    EXPECT_EQ(s.doc.UndoName(), "colocar carga móvil");
    EXPECT_FALSE(s.doc.IsModified());
    // Nothing done at all, and an end without a gesture.
    s.doc.BeginGesture();
    s.doc.EndGesture();
    s.doc.EndGesture();
    EXPECT_EQ(s.doc.UndoName(), "colocar carga móvil");
    // An operation that changes nothing is no step either.
    s.doc.DeleteAllEquipotentials();
    ASSERT_TRUE(s.doc.Undo()); // a redo step that the next step drops
    EXPECT_EQ(s.doc.Equipotentials().GetCount(), lines);
    s.FindObjects();
    const ModelImage before = Settled(s.doc);

    const struct {
        const char* name;
        Change moves;
    } gestures[] = {
        {"mover carga",
         [](auto& d, auto* c, auto*) {
             for (int x = 3100; x <= 4000; x += 100)
                 d.MoveCharge(c, CFloatPoint(x, 5000));
         }},
        {"mover línea",
         [](auto& d, auto*, auto* l) {
             for (int y = 7100; y <= 7500; y += 100)
                 d.MoveSeed(l, CPoint(5000, y));
         }},
        {"mover carga móvil",
         [](auto& d, auto*, auto*) {
             for (int y = 7000; y <= 9000; y += 500)
                 d.PlaceMobileCharge(CFloatPoint(5000, y));
         }},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.name);
        const ModelImage start = Settled(s.doc);
        const bool redoBefore = s.doc.CanRedo();
        s.doc.BeginGesture();
        EXPECT_EQ(s.doc.CanRedo(), redoBefore); // nothing done yet
        g.moves(s.doc, s.charge, s.line);
        // The open gesture is the newest step: its step will drop the redo steps.
        EXPECT_EQ(s.doc.UndoName(), g.name);
        EXPECT_FALSE(s.doc.CanRedo());
        // Undo ends a gesture still open.
        ASSERT_TRUE(s.doc.Undo());
        EXPECT_EQ(s.doc.RedoName(), g.name);
        EXPECT_EQ(s.doc.UndoName(), "colocar carga móvil");
        EXPECT_EQ(ModelImageDifference(start, Settled(s.doc)), "");
        s.FindObjects();
    }
    EXPECT_EQ(ModelImageDifference(before, Settled(s.doc)), "");
}

class UndoFileTest : public ::testing::Test {
protected:
    CQuorvaneDoc m_doc{CVisibleBlock::Whole()};
    ScratchFolder m_dir{"undo"};

    void SetUp() override {
        AfxSetMessageBoxHandler([](const std::string& text, UINT) {
            ADD_FAILURE() << text;
            return IDOK;
        });
        m_doc.OnNewDocument();
    }
    void TearDown() override { AfxSetMessageBoxHandler(nullptr); }
};

TEST_F(UndoFileTest, TheModifiedFlagFollowsTheHistoryAcrossTheSavedState) {
    const std::string path = (m_dir / "escena.qvn").string();
    m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 3000));
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_FALSE(m_doc.IsModified());
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 3000));
    EXPECT_TRUE(m_doc.IsModified());

    // Undo back to the saved state, past it, and redo to it and beyond.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_FALSE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_FALSE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_TRUE(m_doc.IsModified());

    // A display other than the saved one stays a change, whatever the history.
    ASSERT_TRUE(m_doc.Undo());
    DisplaySettings display = m_doc.GetDisplay();
    display.showGridLines = true;
    m_doc.SetDisplay(display);
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 6000));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.IsModified());
    display.showGridLines = false;
    m_doc.SetDisplay(display);
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 6000));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_FALSE(m_doc.IsModified());

    // A new step from the saved state drops the redo side: the saved state is left for good.
    ASSERT_TRUE(m_doc.Undo());
    m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(5000, 5000));
    EXPECT_FALSE(m_doc.Redo());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.IsModified()); // the empty scene was never saved

    // Saving the state reached makes it the unmodified one.
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(UndoFileTest, ASaveInTheMiddleOfADragHoldsTheStepsStateOnlyIfNothingMovedAfterIt) {
    const std::string path = (m_dir / "escena.qvn").string();
    for (const bool movedAfter : {false, true}) {
        SCOPED_TRACE(movedAfter ? "moved after the save" : "dropped where saved");
        ASSERT_TRUE(m_doc.OnNewDocument());
        CElectricCharge* charge = m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 3000));
        m_doc.BeginGesture();
        m_doc.MoveCharge(charge, CFloatPoint(4000, 3000));
        ASSERT_TRUE(m_doc.OnSaveDocument(path));
        if (movedAfter)
            m_doc.MoveCharge(charge, CFloatPoint(5000, 3000));
        m_doc.EndGesture();
        EXPECT_EQ(m_doc.IsModified() != FALSE, movedAfter);
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_TRUE(m_doc.IsModified());
        ASSERT_TRUE(m_doc.Redo());
        EXPECT_EQ(m_doc.IsModified() != FALSE, movedAfter);
    }
}

TEST_F(UndoFileTest, NewAndOpenStartAnEmptyHistory) {
    const std::string path = (m_dir / "escena.qvn").string();
    m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 3000));
    ASSERT_TRUE(m_doc.OnSaveDocument(path));
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 3000));
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_TRUE(m_doc.CanUndo() && m_doc.CanRedo());

    ASSERT_TRUE(m_doc.OnOpenDocument(path));
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.Charges().GetCount(), 1u);

    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 3000));
    ASSERT_TRUE(m_doc.Undo());
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_TRUE(m_doc.Charges().IsEmpty());

    // A file that is refused leaves the history as it was.
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 3000));
    AfxSetMessageBoxHandler([](const std::string&, UINT) { return IDOK; });
    const std::string damaged = (m_dir / "dañada.qvn").string();
    std::ofstream(damaged) << "quorvane-escena 1\ncarga uno\n";
    EXPECT_FALSE(m_doc.OnOpenDocument(damaged));
    EXPECT_EQ(m_doc.UndoName(), "colocar carga");
}

TEST_F(UndoFileTest, TheHistoryKeepsItsNewestThousandSteps) {
    m_doc.NewMobileCharge();
    for (int k = 0; k <= int(CSceneHistory::kMaxSteps); ++k)
        m_doc.EditMobileCharge(k % 2 ? ChargeSign::Negative : ChargeSign::Positive, 1.0 + k % 10,
                               double(k));
    // 1002 steps made: the newest 1000 are kept, the first two are dropped.
    int undone = 0;
    while (m_doc.Undo())
        ++undone;
    EXPECT_EQ(undone, int(CSceneHistory::kMaxSteps));
    ASSERT_NE(m_doc.MobileCharge(), nullptr);
    EXPECT_EQ(m_doc.MobileCharge()->m_weight, 0.0); // as after the oldest step kept
    EXPECT_EQ(m_doc.RedoName(), "editar carga móvil");
}

} // namespace
