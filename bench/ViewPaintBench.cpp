// What one paint of the view costs: the scene drawn into a fresh 1400 x 1400 back buffer, the grid
// lines over it and the copy to the screen (here a second memory context), for a full repaint
// of a busy scene and for the small repaint of one animation step.

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/GridGlobals.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/DrawGridLines.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kPixels = 1400;

void PrepareMapping(CDC* dc) {
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(0, 10000);
    dc->SetWindowExt(10000, -10000);
    dc->SetViewportOrg(0, 0);
    dc->SetViewportExt(kPixels, kPixels);
}

// Field map with arrows, ten charges, twenty lines, a mobile charge with its forces and a
// 500-point trajectory, with the grid settled.
std::unique_ptr<CQuorvaneDoc> BusyScene() {
    g_visibleColumns = kGridNodes;
    g_visibleRows = kGridNodes;
    auto doc = std::make_unique<CQuorvaneDoc>();
    for (int k = 0; k < 10; ++k) {
        auto* c = new CElectricCharge(k % 2 ? 2 : 1,
                                      CFloatPoint(1050 + 800 * k, 2050 + 650 * (k % 5), 0), 1.0);
        doc->AddCharge(c);
        doc->AddToGrid(c);
    }
    for (int k = 0; k < 20; ++k)
        doc->CreateEquipotential(CFloatPoint(530 + 450 * k, 8030 - 120 * k, 0));
    doc->CreateMobileCharge()->PlaceAt(CFloatPoint(5000, 9000, 0));
    doc->ComputeMobileForces();
    for (int k = 0; k < 500; ++k)
        doc->m_trajectory.AddTail(CPoint(5000 + (k % 40) * 15, 9000 - 15 * k));
    doc->m_showField = TRUE;
    doc->WaitForIdleForTesting();
    return doc;
}

// The paint pipeline of the view: back buffer, white, scene, grid lines, copy.
void Paint(CQuorvaneDoc& doc, CMemoryDC& screen, CRect& invalid, bool gridLines) {
    CRect client(0, 0, kPixels, kPixels);
    screen.DPtoLP(&client);
    CRect dirty = invalid;
    screen.LPtoDP(&dirty);
    dirty.InflateRect(4, 4);
    screen.DPtoLP(&dirty);

    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&screen, kPixels, kPixels))
        std::abort();
    CMemoryDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* previous = memory.SelectObject(&bitmap);
    PrepareMapping(&memory);
    memory.PatBlt(client.left, client.bottom, client.right - client.left,
                  client.top - client.bottom, WHITENESS);
    doc.DrawScene(&memory, &invalid);
    if (gridLines)
        DrawGridLines(&memory, client);
    const CRect& copy = invalid.left != 0 && invalid.right != 0 ? dirty : client;
    screen.BitBlt(copy.left, copy.bottom, copy.right - copy.left, copy.top - copy.bottom, &memory,
                  copy.left, copy.bottom, SRCCOPY);
    memory.SelectObject(previous);
}

struct Screen {
    Screen() {
        screen.CreateCompatibleDC(nullptr);
        if (!bitmap.CreateCompatibleBitmap(&screen, kPixels, kPixels))
            std::abort();
        screen.SelectObject(&bitmap);
        PrepareMapping(&screen);
    }
    CBitmap bitmap;
    CMemoryDC screen;
};

void BM_FullPaint(benchmark::State& state) {
    auto doc = BusyScene();
    Screen s;
    CRect invalid;
    for (auto _ : state)
        Paint(*doc, s.screen, invalid, true);
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One animation step's repaint: the whole scene is still drawn into the back buffer, but the
// potential cells only near the mobile charge, and only that area is copied.
void BM_AnimationStepPaint(benchmark::State& state) {
    auto doc = BusyScene();
    Screen s;
    CRect invalid = doc->m_mobileCharge->MobileChargeBounds();
    for (auto _ : state)
        Paint(*doc, s.screen, invalid, false);
}
BENCHMARK(BM_AnimationStepPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
