// Every change of the scene goes through one document operation that leaves the model as the
// whole recipe would, marks the document modified and tells the change target exactly once.
#include "DocumentFixture.h"
#include "ModelChecks.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/IInvalidateTarget.h"

#include <functional>
#include <memory>

namespace {

// Stands in for whatever shows the document. It counts the calls to InvalidateAll, so a test can
// tell one notification from none or two.
struct CountingTarget : IInvalidateTarget {
    int calls = 0;
    void InvalidateAll() override { ++calls; }
};

// Two charges, a line and a placed mobile charge, settled and not modified, with a counting
// change target.
struct Scene {
    CQuorvaneDoc doc{CVisibleBlock::Whole()};
    // The scene and the document hold the same target, so calls can be read here after the
    // document has raised it.
    std::shared_ptr<CountingTarget> target = std::make_shared<CountingTarget>();
    CElectricCharge* charge = nullptr;
    CEquipotentiel* line = nullptr;

    // The order matters. The flag is cleared after the wait, when building is over, and the target
    // is attached last, so the five building operations are not counted and calls starts at 0.
    Scene() {
        charge = doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 5000));
        doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(7000, 5000));
        line = doc.PlaceEquipotential(CFloatPoint(5000, 7000));
        doc.NewMobileCharge();
        doc.PlaceMobileCharge(CFloatPoint(5000, 2000));
        doc.WaitForIdleForTesting();
        doc.SetModifiedFlag(FALSE);
        doc.SetChangeTarget(target);
    }
};

TEST(SceneChangeTest, EachOperationMarksModifiedAndNotifiesOnceAndLeavesASettledModel) {
    const struct {
        const char* name;
        std::function<void(CQuorvaneDoc&, CElectricCharge*, CEquipotentiel*)> change;
    } cases[] = {
        {"place a charge",
         [](auto& d, auto*, auto*) {
             d.PlaceCharge(ChargeSign::Negative, CFloatPoint(1234, 8765));
         }},
        {"move a charge",
         [](auto& d, auto* c, auto*) { d.MoveCharge(c, CFloatPoint(2500, 6100)); }},
        {"return a charge",
         [](auto& d, auto* c, auto*) { d.ReturnCharge(c, CFloatPoint(900, 900)); }},
        {"edit a charge",
         [](auto& d, auto* c, auto*) { d.EditCharge(c, ChargeSign::Negative, 7.0); }},
        {"delete a charge", [](auto& d, auto* c, auto*) { d.DeleteCharge(c); }},
        {"place a line",
         [](auto& d, auto*, auto*) { d.PlaceEquipotential(CFloatPoint(4000, 3000)); }},
        {"move a seed", [](auto& d, auto*, auto* l) { d.MoveSeed(l, CPoint(4500, 6500)); }},
        {"delete a line", [](auto& d, auto*, auto* l) { d.DeleteEquipotential(l); }},
        {"delete every line", [](auto& d, auto*, auto*) { d.DeleteAllEquipotentials(); }},
        {"new mobile charge", [](auto& d, auto*, auto*) { d.NewMobileCharge(); }},
        {"place the mobile charge",
         [](auto& d, auto*, auto*) { d.PlaceMobileCharge(CFloatPoint(6000, 1000)); }},
        {"edit the mobile charge",
         [](auto& d, auto*, auto*) { d.EditMobileCharge(ChargeSign::Negative, 3.0, 40.0); }},
        {"delete the mobile charge", [](auto& d, auto*, auto*) { d.DeleteMobile(); }},
        {"display",
         [](auto& d, auto*, auto*) {
             // Changes two settings in a copy and hands them over in one SetDisplay, which must
             // still notify once and not once per field.
             DisplaySettings s = d.GetDisplay();
             s.showGridLines = true;
             s.animationPeriod = 10;
             d.SetDisplay(s);
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // A new scene per row, because a row may delete the charge or line that the pointers name,
        // and because calls and the modified flag must start clean.
        Scene scene;
        k.change(scene.doc, scene.charge, scene.line);
        // Checked before waiting for idle: the notification and the flag belong to the operation
        // itself, while the model is checked once settled.
        EXPECT_EQ(scene.target->calls, 1);
        EXPECT_TRUE(scene.doc.IsModified());
        scene.doc.WaitForIdleForTesting();
        EXPECT_TRUE(ExpectModelSettled(scene.doc));
    }
}

TEST(SceneChangeTest, AnObjectThatIsNotInTheDocumentChangesNothing) {
    Scene scene;
    // Both strays live on the stack and were not placed in the document. DeleteCharge and
    // DeleteEquipotential must look them up before freeing anything.
    CElectricCharge stray(ChargeSign::Positive, CFloatPoint(100, 100), 1.0);
    CEquipotentiel strayLine(100, 100, 0.0);
    scene.doc.MoveCharge(&stray, CFloatPoint(200, 200));
    scene.doc.EditCharge(&stray, ChargeSign::Negative, 5.0);
    scene.doc.DeleteCharge(&stray);
    scene.doc.MoveSeed(&strayLine, CPoint(300, 300));
    scene.doc.DeleteEquipotential(&strayLine);
    // Setting the display to its present value is no change either, so it must not notify or mark
    // the document.
    scene.doc.SetDisplay(scene.doc.GetDisplay());
    EXPECT_EQ(scene.target->calls, 0);
    EXPECT_FALSE(scene.doc.IsModified());
    // MoveCharge must leave the stray itself untouched too, so the lookup has to come before the
    // write to its position.
    EXPECT_EQ(stray.m_position, CFloatPoint(100, 100));
}

} // namespace
