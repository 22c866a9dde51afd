// What opening a scene costs until its first full picture: a scene file of 100 charges and 20
// lines read and applied by the document (the old scene removed, every charge's table computed
// and added into the grid, the lines handed to the retrace worker), then one full paint of the
// plane as the view paints it into a 1400 x 1400 back buffer, copied to a second memory context
// standing for the screen. The lines follow from the worker; the time until they are all traced
// is reported as the counter lines_ms.
//
// What undoing one step of the same scene costs until its picture is whole again: a charge moved
// (not timed), then Deshacer (the scene rebuilt from the step's state: every table, the grid
// summed once, the lines retraced by the worker), one full paint, and the wait until every line
// is traced; the time to the first picture is the counter picture_ms.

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

// A window's picture of the plane, kPixels square, and the back buffer it is painted through.
class Screen {
public:
    Screen() {
        m_screen.CreateCompatibleDC(nullptr);
        if (!m_picture.CreateCompatibleBitmap(&m_screen, kPixels, kPixels) ||
            !m_back.CreateCompatibleBitmap(&m_screen, kPixels, kPixels))
            std::abort();
        m_screen.SelectObject(&m_picture);
        SetPlaneMapping(&m_screen, 10000, kPixels, kPixels, false);
    }
    // One full paint of the whole plane, as the view paints it, and its copy to the screen.
    void Show(CQuorvaneDoc& doc) {
        CMemoryDC memory;
        memory.CreateCompatibleDC(&m_screen);
        CBitmap* previous = memory.SelectObject(&m_back);
        SetPlaneMapping(&memory, 10000, kPixels, kPixels, false);
        memory.PatBlt(0, 0, 10000, 10000, WHITENESS);
        DrawPlane(&memory, doc, CRect(0, 10000, 10000, 0), kWholeScene, false);
        m_screen.BitBlt(0, 0, 10000, 10000, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
    }

private:
    CMemoryDC m_screen;
    CBitmap m_picture, m_back;
};

void BM_OpenSceneUntilFirstPicture(benchmark::State& state) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("quorvane-bench-" + std::to_string(::getpid()) + ".qvn");
    std::ofstream(path, std::ios::binary) << WriteSceneFile(LessonScene());

    Screen screen;

    CQuorvaneDoc doc(CVisibleBlock::Whole());
    double linesSeconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!doc.OnOpenDocument(path.string()))
            std::abort();
        screen.Show(doc);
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

void BM_UndoStepUntilWholePicture(benchmark::State& state) {
    Screen screen;

    CQuorvaneDoc doc(CVisibleBlock::Whole());
    doc.ApplyScene(LessonScene());
    doc.WaitForIdleForTesting();
    double pictureSeconds = 0.0;
    int k = 0;
    for (auto _ : state) {
        // A step to undo: the first charge dragged a little, the picture settled.
        doc.MoveCharge(doc.Charges().GetHead(), CFloatPoint(700.0 + 10.0 * (k++ % 50), 800.0));
        doc.WaitForIdleForTesting();
        const auto start = std::chrono::steady_clock::now();
        if (!doc.Undo())
            std::abort();
        screen.Show(doc);
        pictureSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        doc.WaitForIdleForTesting();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["picture_ms"] = 1000.0 * pictureSeconds / double(state.iterations());
    state.counters["charges"] = double(doc.Charges().GetCount());
}
BENCHMARK(BM_UndoStepUntilWholePicture)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
