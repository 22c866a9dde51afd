// A seeded randomized run of what the view does (placing, dragging, editing and deleting charges,
// creating, dragging and deleting lines, rebuild and retrace requests, animating the mobile
// charge, painting, growing the visible block) while the workers run. Once they settle, every table
// must be fresh, the grid the superposition of the charges and every line a fresh trace. Run under
// ThreadSanitizer and AddressSanitizer it also shows that the sharing is free of races and of use
// after free.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"
#include "platform/core/CRecordingDC.h"

#include <ostream>
#include <random>
#include <string>

namespace {

struct StressCase {
    unsigned seed;
    int columns;
    int rows;
};

std::string StressCaseName(const StressCase& c) {
    return "Seed" + std::to_string(c.seed) + "_" + std::to_string(c.columns) + "x" +
           std::to_string(c.rows);
}
void PrintTo(const StressCase& c, std::ostream* out) {
    *out << StressCaseName(c);
}

class StressTest : public ::testing::TestWithParam<StressCase> {
protected:
    std::mt19937 m_rng{GetParam().seed};

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    CFloatPoint RandomPoint() { return CFloatPoint(Uniform(0, 10000), Uniform(0, 10000)); }

    template <class T> static T* Pick(const CList<T*, T*>& list, int index) {
        POSITION pos = list.GetHeadPosition();
        for (int k = 0; k < index; ++k)
            list.GetNext(pos);
        return list.GetAt(pos);
    }
};

TEST_P(StressTest, ModelSettlesToTheSuperpositionAndFreshTraces) {
    CQuorvaneDoc doc(CVisibleBlock{GetParam().columns, GetParam().rows});
    CRecordingDC dc;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        for (int step = 0; step < 60; ++step) {
            const int charges = int(doc.Charges().GetCount());
            const int lines = int(doc.Equipotentials().GetCount());
            switch (Uniform(0, 12)) {
            case 0: // place a charge
                if (charges < 10) {
                    const CFloatPoint at = RandomPoint();
                    doc.PlaceCharge(static_cast<ChargeSign>(Uniform(1, 2)), at);
                }
                break;
            case 1: // drag a charge, sometimes cancelled with Escape
            case 2:
                if (charges > 0) {
                    CElectricCharge* c = Pick(doc.Charges(), Uniform(0, charges - 1));
                    const CFloatPoint start = c->m_position;
                    for (int move = Uniform(1, 12); move > 0; --move) {
                        // Whole-hundred positions put the charge exactly on grid nodes.
                        doc.MoveCharge(c, Chance(20) ? CFloatPoint(Uniform(0, 100) * 100, 5000)
                                                     : RandomPoint());
                        if (Chance(30))
                            doc.DrawScene(&dc, kWholeScene);
                    }
                    if (Chance(30))
                        doc.ReturnCharge(c, start);
                }
                break;
            case 3: // edit a charge through the properties dialog
                if (charges > 0) {
                    CElectricCharge* c = Pick(doc.Charges(), Uniform(0, charges - 1));
                    const double nanoCoulombs = Uniform(1, 10);
                    doc.EditCharge(c, static_cast<ChargeSign>(Uniform(1, 2)), nanoCoulombs);
                }
                break;
            case 4: // delete a charge
                if (charges > 0) {
                    doc.DeleteCharge(Pick(doc.Charges(), Uniform(0, charges - 1)));
                }
                break;
            case 5: // create a line
                if (lines < 6 && charges > 0)
                    doc.PlaceEquipotential(RandomPoint());
                break;
            case 6: // drag a seed, sometimes cancelled
                if (lines > 0) {
                    CEquipotentiel* line = Pick(doc.Equipotentials(), Uniform(0, lines - 1));
                    const int x = line->m_seedX, y = line->m_seedY;
                    for (int move = Uniform(1, 4); move > 0; --move) {
                        const int seedX = Uniform(0, 10000);
                        doc.MoveSeed(line, CPoint(seedX, Uniform(0, 10000)));
                    }
                    if (Chance(30))
                        doc.MoveSeed(line, CPoint(x, y));
                }
                break;
            case 7: // delete a line, rarely all of them
                if (lines > 0) {
                    if (Chance(15))
                        doc.DeleteAllEquipotentials();
                    else
                        doc.DeleteEquipotential(Pick(doc.Equipotentials(), Uniform(0, lines - 1)));
                }
                break;
            case 8:
                DocumentTestAccess::RetraceAllEquipotentials(doc);
                break;
            case 9: { // paint, whole or around a point
                RepaintArea area;
                if (Chance(50)) {
                    CFloatPoint p = RandomPoint();
                    area = CRect(int(p.x) - 200, int(p.y) + 200, int(p.x) + 200, int(p.y) - 200);
                }
                doc.DrawScene(&dc, area);
                dc.Clear();
                break;
            }
            case 10:
                DocumentTestAccess::RequestGridRecompute(doc);
                break;
            case 11: // the mobile charge, placed and then animated for a while
                if (Chance(30))
                    doc.NewMobileCharge();
                if (doc.MobileCharge()) {
                    doc.PlaceMobileCharge(RandomPoint());
                    doc.ChargeHitByMobile();
                    doc.BeginMobileWalk();
                    for (int tick = Uniform(0, 20); tick > 0; --tick)
                        if (doc.StepMobileCharge().outcome != CQuorvaneDoc::MobileStep::kGoesOn)
                            break;
                    if (Chance(30))
                        doc.RestartMobileWalk();
                }
                break;
            case 12: { // the view grows while the workers run
                const CVisibleBlock now = doc.VisibleBlock();
                doc.GrowVisibleBlock({now.columns + Uniform(0, 3), now.rows + Uniform(0, 3)});
                break;
            }
            }
        }
        doc.WaitForIdleForTesting();
        if (!ExpectModelSettled(doc))
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, StressTest,
                         ::testing::Values(StressCase{1, 101, 46}, StressCase{2, 101, 101},
                                           StressCase{3, 57, 101}, StressCase{4, 101, 46}),
                         [](const ::testing::TestParamInfo<StressCase>& run) {
                             return StressCaseName(run.param);
                         });

} // namespace
