// A fast drag of a fixed charge among 100 charges and 20 lines, as the view's mouse-move handler
// does it: the interface thread's own work per move (the dragged charge's table, the grid
// rebuild and retrace requests, the forces on the mobile charge), and how long after the last
// move of a burst the grid and the lines take to settle.

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/GridGlobals.h"
#include "model/PhysicalConstants.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<CQuorvaneDoc> Scene(CElectricCharge*& dragged) {
    g_visibleColumns = kGridNodes;
    g_visibleRows = kGridNodes;
    auto doc = std::make_unique<CQuorvaneDoc>();
    for (int k = 0; k < 100; ++k) {
        auto* c = new CElectricCharge(k % 3 ? kPositiveSign : kNegativeSign,
                                      CFloatPoint(530 + 90 * k, 1030 + 1570 * (k % 6), 0), 1.0);
        doc->AddCharge(c);
        doc->AddToGrid(c);
    }
    for (int k = 0; k < 20; ++k)
        doc->CreateEquipotential(CFloatPoint(1210 + 405 * k, 9470 - 155 * k, 0));
    doc->CreateMobileCharge()->PlaceAt(CFloatPoint(5000, 5000, 0));
    doc->ComputeMobileForces();
    doc->WaitForIdleForTesting();
    dragged = doc->m_charges.GetHead();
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

} // namespace

BENCHMARK_MAIN();
