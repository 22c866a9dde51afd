// What one paint of the view costs, measured on the view's own paint code: the scene drawn into
// the kept 1400 x 1400 back buffer, the grid lines over it and the copy to the screen (here a
// second memory context), for a full repaint of a busy scene (also with the whole plane fitted to
// a 1366 x 768 view) and for the small repaint of one animation step, which redraws only a block a
// little larger than the area it copies. Beside them, the floor of any paint of the colour map:
// the 101 x 101 colours as an image, scaled to 1400 x 1400 and copied. The floor is written with
// Qt directly, as the fastest a paint could draw the map with it.

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "model/PlaneGeometry.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/PlanePicture.h"
#include "view/ValueLabels.h"

#include <QImage>

#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPixels = 1400;

// The client area painted and the view's mapping on it.
struct ClientArea {
    int width = kPixels;
    int height = kPixels;
    bool fitted = false;
};

// Field map with arrows, ten charges, twenty lines, a mobile charge with its forces and a
// 500-point trajectory, with the grid settled.
// A document over the whole grid.
std::unique_ptr<CQuorvaneDoc> WholeGridDocument() {
    return std::make_unique<CQuorvaneDoc>(CVisibleBlock::Whole());
}

// A charge placed as the view places one: appended and added into the grid.
void Place(CQuorvaneDoc& doc, ChargeSign sign, CFloatPoint at, double charge) {
    auto* c = new CElectricCharge(sign, at, charge);
    DocumentTestAccess::AddCharge(doc, c);
    DocumentTestAccess::AddToGrid(doc, c);
}

std::unique_ptr<CQuorvaneDoc> BusyScene() {
    auto doc = WholeGridDocument();
    for (int k = 0; k < 10; ++k)
        Place(*doc, k % 2 ? ChargeSign::Negative : ChargeSign::Positive,
              CFloatPoint(1050 + 800 * k, 2050 + 650 * (k % 5), 0), 1.0);
    for (int k = 0; k < 20; ++k)
        DocumentTestAccess::CreateEquipotential(*doc,
                                                CFloatPoint(530 + 450 * k, 8030 - 120 * k, 0));
    DocumentTestAccess::CreateMobileCharge(*doc)->PlaceAt(CFloatPoint(5000, 9000, 0));
    DocumentTestAccess::ComputeMobileForces(*doc);
    for (int k = 0; k < 500; ++k)
        DocumentTestAccess::Trajectory(*doc).AddTail(CPoint(5000 + (k % 40) * 15, 9000 - 15 * k));
    DisplaySettings display = doc->GetDisplay();
    display.showField = true;
    doc->SetDisplay(display);
    doc->WaitForIdleForTesting();
    return doc;
}

// The view's own paint (kept back buffer, white, scene, grid lines, copy) onto the screen.
void Paint(CQuorvaneDoc& doc, CMemoryDC& screen, CBitmap& bitmap, RepaintArea& invalid,
           bool gridLines, const ClientArea& area = {}) {
    if (PaintPlane(&screen, bitmap, doc, area.width, area.height, area.fitted, invalid,
                   gridLines) == PlanePaint::Skipped)
        std::abort();
}

struct Screen {
    explicit Screen(const ClientArea& area = {}) {
        screen.CreateCompatibleDC(nullptr);
        if (!bitmap.CreateCompatibleBitmap(&screen, area.width, area.height))
            std::abort();
        screen.SelectObject(&bitmap);
        if (!back.CreateCompatibleBitmap(&screen, area.width, area.height))
            std::abort();
    }
    CBitmap bitmap;
    CMemoryDC screen;
    CBitmap back;
};

void BM_FullPaint(benchmark::State& state) {
    auto doc = BusyScene();
    Screen s;
    RepaintArea invalid;
    for (auto _ : state)
        Paint(*doc, s.screen, s.back, invalid, true);
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same full repaint with the whole plane fitted to a laptop's 1366 x 768 view: the whole
// grid's cells, at about half the fixed scale, with grid lines over the margins too.
void BM_FullPaintFitted(benchmark::State& state) {
    auto doc = BusyScene();
    const ClientArea laptop{1366, 768, true};
    Screen s(laptop);
    RepaintArea invalid;
    for (auto _ : state)
        Paint(*doc, s.screen, s.back, invalid, true, laptop);
}
BENCHMARK(BM_FullPaintFitted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A full repaint of a scene of 100 charges with the values shown as labels (1) or not (0): the
// difference is what the labels cost a paint, their potentials summed from the 100 charges.
std::unique_ptr<CQuorvaneDoc> HundredCharges() {
    auto doc = WholeGridDocument();
    for (int k = 0; k < 100; ++k)
        Place(*doc, k % 3 ? ChargeSign::Positive : ChargeSign::Negative,
              CFloatPoint(530 + 970 * (k % 10), 470 + 910 * (k / 10), 0), 1.0 + k % 10);
    doc->WaitForIdleForTesting();
    return doc;
}

void BM_FullPaint100Charges(benchmark::State& state) {
    auto doc = HundredCharges();
    DisplaySettings display = doc->GetDisplay();
    display.showValues = state.range(0) != 0;
    doc->SetDisplay(display);
    Screen s;
    RepaintArea invalid;
    for (auto _ : state)
        Paint(*doc, s.screen, s.back, invalid, false);
}
BENCHMARK(BM_FullPaint100Charges)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The values pane's text for the point under the pointer, 100 charges: the interface work of a
// pointer move while the values are shown.
void BM_ValuesReadout100Charges(benchmark::State& state) {
    auto doc = HundredCharges();
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DescribeValues(*doc, CPoint(2000 + x, 6000)));
        x = (x + 7) % 1000;
    }
}
BENCHMARK(BM_ValuesReadout100Charges)->Unit(benchmark::kMicrosecond);

// One animation step's repaint: only a block around the mobile charge is redrawn (the scene's
// primitives elsewhere are passed over) and copied.
void BM_AnimationStepPaint(benchmark::State& state) {
    auto doc = BusyScene();
    Screen s;
    RepaintArea invalid = doc->MobileCharge()->MobileChargeBounds();
    for (auto _ : state)
        Paint(*doc, s.screen, s.back, invalid, false);
}
BENCHMARK(BM_AnimationStepPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The busy scene's settled colour map as a 101 x 101 image (row 0 at the top), drawn scaled into a
// fresh 1400 x 1400 back buffer and copied to the screen image.
void BM_PaintFloor(benchmark::State& state) {
    auto doc = BusyScene();
    QImage colours(kGridNodes, kGridNodes, QImage::Format_RGB32);
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const COLORREF c = doc->Node(i, j).m_color;
            colours.setPixel(i, kGridNodes - 1 - j, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    QImage screen(kPixels, kPixels, QImage::Format_RGB32);
    for (auto _ : state) {
        QImage back(kPixels, kPixels, QImage::Format_RGB32);
        {
            QPainter painter(&back);
            painter.drawImage(QRect(0, 0, kPixels, kPixels), colours);
        }
        QPainter painter(&screen);
        painter.drawImage(0, 0, back);
    }
}
BENCHMARK(BM_PaintFloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
