// What opening a scene costs until its first full picture: a scene file of 100 charges and 20
// lines read and applied by the document (the old scene removed, every charge's table computed
// and added into the grid, the lines handed to the retrace worker), then one full paint of the
// plane as the view paints it into a 1400 x 1400 back buffer, copied to a second memory context
// standing for the screen. The lines follow from the worker; the time until they are all traced
// is reported as the counter lines_ms.

#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/SceneFile.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/PlanePicture.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kPixels = kFixedPlanePixels;

// 100 charges of both signs and every magnitude on a 10 x 10 lattice, slightly staggered, and 20
// lines seeded between them.
CSceneData LessonScene() {
    CSceneData scene;
    for (int k = 0; k < 100; ++k)
        scene.m_charges.push_back({500.0 + 900.0 * (k % 10) + 37.5 * (k / 10),
                                   600.0 + 880.0 * (k / 10) + 21.25 * (k % 10),
                                   (k * 7) % 2 ? ChargeSign::Negative : ChargeSign::Positive,
                                   1.0 + (k * 3) % 10});
    for (int k = 0; k < 20; ++k)
        scene.m_lines.push_back({950 + 430 * k, 1020 + 410 * k});
    return scene;
}

void BM_OpenSceneUntilFirstPicture(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("quorvane-bench-" + std::to_string(::getpid()) + ".qvn");
    std::ofstream(path, std::ios::binary) << WriteSceneFile(LessonScene());

    CMemoryDC screen;
    screen.CreateCompatibleDC(nullptr);
    CBitmap screenBitmap, back;
    if (!screenBitmap.CreateCompatibleBitmap(&screen, kPixels, kPixels) ||
        !back.CreateCompatibleBitmap(&screen, kPixels, kPixels))
        std::abort();
    screen.SelectObject(&screenBitmap);
    SetPlaneMapping(&screen, 10000, kPixels, kPixels, false);

    CQuorvaneDoc doc(CVisibleBlock::Whole());
    double linesSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!doc.OnOpenDocument(path.string()))
            std::abort();
        CMemoryDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(&back);
        SetPlaneMapping(&memory, 10000, kPixels, kPixels, false);
        memory.PatBlt(0, 0, 10000, 10000, WHITENESS);
        CRect everything;
        DrawPlane(&memory, doc, CRect(0, 10000, 10000, 0), &everything, false);
        screen.BitBlt(0, 0, 10000, 10000, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
        state.PauseTiming();
        doc.WaitForIdleForTesting();
        linesSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["lines_ms"] = 1000.0 * linesSeconds / double(state.iterations());
    state.counters["charges"] = double(doc.Charges().GetCount());
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenSceneUntilFirstPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
