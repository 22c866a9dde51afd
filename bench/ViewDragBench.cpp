// A fast drag of a fixed charge among 100 charges and 20 lines, as the view's mouse-move handler
// does it: the interface thread's own work per move (the dragged charge's table, the grid
// rebuild and retrace requests, the forces on the mobile charge), and how long after the last
// move of a burst the grid and the lines take to settle. Built with the interface layers, it
// also measures a key press of the view's keyboard cursor over the same scene, through the real
// view on the toolkit's offscreen platform: an arrow that carries a picked-up charge, and a plain
// cursor move (with and without the repaint of the cursor's place that it asks for).

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"
#include "model/PhysicalConstants.h"

#ifdef QUORVANE_BENCH_VIEW
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/CToolkitApplication.h"
#include "platform/ui/VirtualKeys.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <QCoreApplication>
#include <cstdlib>
#endif

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The scene: 100 charges in six rows, 20 lines, the mobile charge in the middle.
void Populate(CQuorvaneDoc* doc) {
    for (int k = 0; k < 100; ++k) {
        auto* c = new CElectricCharge(k % 3 ? ChargeSign::Positive : ChargeSign::Negative,
                                      CFloatPoint(530 + 90 * k, 1030 + 1570 * (k % 6), 0), 1.0);
        DocumentTestAccess::AddCharge(*doc, c);
        DocumentTestAccess::AddToGrid(*doc, c);
    }
    for (int k = 0; k < 20; ++k)
        DocumentTestAccess::CreateEquipotential(*doc,
                                                CFloatPoint(1210 + 405 * k, 9470 - 155 * k, 0));
    DocumentTestAccess::CreateMobileCharge(*doc)->PlaceAt(CFloatPoint(5000, 5000, 0));
    DocumentTestAccess::ComputeMobileForces(*doc);
    doc->WaitForIdleForTesting();
}

std::unique_ptr<CQuorvaneDoc> Scene(CElectricCharge*& dragged) {
    auto doc = std::make_unique<CQuorvaneDoc>(CVisibleBlock::Whole());
    Populate(doc.get());
    dragged = doc->Charges().GetHead();
    return doc;
}

// One move of the drag, through the operation the view's handler calls.
void MoveTo(CQuorvaneDoc& doc, CElectricCharge* charge, int step) {
    doc.MoveCharge(charge, CFloatPoint(2030 + (step * 37) % 6000, 3070 + (step * 53) % 5000, 0));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Moves arrive back to back, as fast as the interface can take them, while the workers run.
void BM_DragMoveOnInterfaceThread(benchmark::State& state) {
    CElectricCharge* charge = nullptr;
    auto doc = Scene(charge);
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        MoveTo(*doc, charge, ++step);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    doc->WaitForIdleForTesting();
    state.counters["median_us"] = Median(micros);
    std::sort(micros.begin(), micros.end());
    state.counters["p90_us"] = micros.empty() ? 0.0 : micros[micros.size() * 9 / 10];
}
BENCHMARK(BM_DragMoveOnInterfaceThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A burst of 20 moves, 10 ms apart (a fast mouse) or back to back, then the time from the end
// of the last move until its grid and lines are in place.
void BM_SettleAfterLastMove(benchmark::State& state) {
    const int gapMs = static_cast<int>(state.range(0));
    CElectricCharge* charge = nullptr;
    auto doc = Scene(charge);
    int step = 0;
    for (auto _ : state) {
        for (int k = 0; k < 20; ++k) {
            if (k > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
            MoveTo(*doc, charge, ++step);
        }
        const auto start = Clock::now();
        doc->WaitForIdleForTesting();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_SettleAfterLastMove)
    ->Arg(10)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

#ifdef QUORVANE_BENCH_VIEW

// The view over the scene, in a 1400 x 1400 client area that shows the whole plane.
class KeyScene {
public:
    KeyScene() {
        InstallQuorvaneResources();
        m_template.reset(
            CSingleDocTemplate::Create<CQuorvaneDoc, CFrameWnd, CQuorvaneView>(IDR_MAINFRAME));
        doc = dynamic_cast<CQuorvaneDoc*>(m_template->OpenDocumentFile(""));
        CFrameWnd* frame = m_template->GetFrame();
        view = dynamic_cast<CQuorvaneView*>(frame->GetActiveView());
        frame->MoveWindow(CRect(0, 0, 1400, 1460));
        frame->ShowWindow(SW_SHOW);
        Populate(doc);
        view->MoveWindow(CRect(0, 0, 1400, 1400));
        Pump();
    }
    ~KeyScene() {
        doc->WaitForIdleForTesting();
        m_template.reset();
    }
    void Key(UINT vk) { view->OnKeyDown(vk, 1, 0); }
    // Delivers what the keys asked for: the paints, the status pane's text.
    static void Pump() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    CQuorvaneDoc* doc = nullptr;
    CQuorvaneView* view = nullptr;

private:
    std::unique_ptr<CSingleDocTemplate> m_template;
};

void Report(benchmark::State& state, std::vector<double>& micros) {
    state.counters["median_us"] = Median(micros);
    std::sort(micros.begin(), micros.end());
    state.counters["p90_us"] = micros.empty() ? 0.0 : micros[micros.size() * 9 / 10];
}

// Space on the first charge (530, 1030) picks it up; each arrow then carries it one grid step,
// right and left in turn, through the view's key handler, as fast as the keys come.
void BM_KeyCarryOnInterfaceThread(benchmark::State& state) {
    KeyScene scene;
    scene.Key(VK_HOME);
    for (int k = 0; k < 45; ++k)
        scene.Key(VK_LEFT);
    for (int k = 0; k < 40; ++k)
        scene.Key(VK_DOWN);
    scene.Key(VK_SPACE);
    if (!scene.view->IsDragging()) {
        state.SkipWithError("nothing picked up");
        return;
    }
    scene.doc->WaitForIdleForTesting();
    KeyScene::Pump();
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Key(++step % 2 ? VK_RIGHT : VK_LEFT);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (step % 50 == 0)
            KeyScene::Pump(); // the repaints the moves asked for, now and then, as a user's pause
    }
    scene.Key(VK_ESCAPE);
    Report(state, micros);
}
BENCHMARK(BM_KeyCarryOnInterfaceThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A plain cursor move: the handler alone (range 0), or the handler and the repaint of the
// cursor's old and new places that it asks for (range 1).
void BM_KeyCursorMove(benchmark::State& state) {
    const bool withPaint = state.range(0) != 0;
    KeyScene scene;
    scene.Key(VK_HOME);
    scene.doc->WaitForIdleForTesting();
    KeyScene::Pump();
    std::vector<double> micros;
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Key(++step % 2 ? VK_RIGHT : VK_LEFT);
        if (withPaint)
            KeyScene::Pump();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (!withPaint && step % 50 == 0)
            KeyScene::Pump();
    }
    Report(state, micros);
}
BENCHMARK(BM_KeyCursorMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

#endif

} // namespace

int main(int argc, char** argv) {
#ifdef QUORVANE_BENCH_VIEW
    // The view runs on the toolkit's offscreen platform unless told otherwise.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CToolkitApplication toolkit(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
