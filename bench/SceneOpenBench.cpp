// What opening a scene costs until its first full picture: a scene file of 100 charges and 20
// lines read and applied by the document (the old scene removed, every charge's table computed
// and added into the grid, every line traced), the workers idle, then one full paint of the view's
// pipeline into a 1400 x 1400 back buffer (white, the scene, the copy to a second memory context
// standing for the screen).

#include "model/CQuorvaneDoc.h"
#include "model/GridGlobals.h"
#include "model/SceneFile.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr int kPixels = 1400;

void PrepareMapping(CDC* dc) {
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(0, 10000);
    dc->SetWindowExt(10000, -10000);
    dc->SetViewportOrg(0, 0);
    dc->SetViewportExt(kPixels, kPixels);
}

// 100 charges of both signs and every magnitude on a 10 x 10 lattice, slightly staggered, and 20
// lines seeded between them.
CSceneData LessonScene() {
    CSceneData scene;
    for (int k = 0; k < 100; ++k)
        scene.m_charges.push_back({500.0 + 900.0 * (k % 10) + 37.5 * (k / 10),
                                   600.0 + 880.0 * (k / 10) + 21.25 * (k % 10), 1 + (k * 7) % 2,
                                   1.0 + (k * 3) % 10});
    for (int k = 0; k < 20; ++k)
        scene.m_lines.push_back({950 + 430 * k, 1020 + 410 * k});
    return scene;
}

void BM_OpenSceneUntilFirstPicture(benchmark::State& state) {
    g_visibleColumns = kGridNodes;
    g_visibleRows = kGridNodes;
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
    PrepareMapping(&screen);

    CQuorvaneDoc doc;
    for (auto _ : state) {
        if (!doc.OnOpenDocument(path.string()))
            std::abort();
        doc.WaitForIdleForTesting();
        CMemoryDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(&back);
        PrepareMapping(&memory);
        memory.PatBlt(0, 0, 10000, 10000, WHITENESS);
        CRect everything;
        doc.DrawScene(&memory, &everything);
        screen.BitBlt(0, 0, 10000, 10000, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
    }
    state.counters["charges"] = double(doc.m_charges.GetCount());
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenSceneUntilFirstPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
