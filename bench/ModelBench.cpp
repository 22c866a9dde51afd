// Speed of the field model: placing and dragging a charge, rebuilding the grid, potentials and
// traces, retracing all lines and drawing the scene; and the memory one charge takes.
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CQuorvaneDoc.h"
#include "model/EquipotentialTracing.h"
#include "model/GridGlobals.h"
#include "platform/core/CRecordingDC.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <random>

namespace {

// The whole grid is visible, as in a large window.
struct FullBlock {
    FullBlock() {
        g_visibleColumns = kGridNodes;
        g_visibleRows = kGridNodes;
    }
};

void PlaceRandomCharges(CQuorvaneDoc& doc, int count, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(0, 10000);
    for (int k = 0; k < count; ++k) {
        auto* c = new CElectricCharge(k % 2 + 1, CFloatPoint(coord(rng), coord(rng)), 1.0);
        doc.AddCharge(c);
        doc.AddToGrid(c);
    }
}

// Charges clustered within 60 units of the origin, so that the line seeded at (9000, 0) is a
// wide arc that never closes: exactly 2000 points.
CChargeSnapshots ClusteredCharges(int count) {
    CChargeSnapshots charges;
    for (int k = 0; k < count; ++k)
        charges.push_back({1, 1.0, CFloatPoint(10 + 7 * (k % 8), 10 + 7 * (k / 8))});
    return charges;
}

void BM_PlaceCharge(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    PlaceRandomCharges(doc, 5);
    for (auto _ : state) {
        auto* c = new CElectricCharge(1, CFloatPoint(4321, 5678), 1.0);
        doc.AddCharge(c);
        doc.AddToGrid(c);
        state.PauseTiming();
        doc.RemoveCharge(c);
        doc.WaitForIdleForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceCharge)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    PlaceRandomCharges(doc, 1);
    CElectricCharge* c = doc.m_charges.GetHead();
    int x = 0;
    for (auto _ : state) {
        c->m_position = CFloatPoint(1000 + (x++ % 7000), 5000);
        doc.RecomputeFieldTable(c);
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

void BM_FullRebuild(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    PlaceRandomCharges(doc, int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.RecomputeGrid(0));
}
BENCHMARK(BM_FullRebuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_PotentialAt(benchmark::State& state) {
    CChargeSnapshots charges = ClusteredCharges(int(state.range(0)));
    double x = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PotentialAt(charges, CFloatPoint(5000 + x, 5000)));
        x += 0.5;
    }
}
BENCHMARK(BM_PotentialAt)->Arg(1)->Arg(10)->Arg(50);

void BM_Trace2000Points(benchmark::State& state) {
    InitGridGlobals();
    const CChargeSnapshots charges = ClusteredCharges(int(state.range(0)));
    const CFloatPoint seed(9000, 0);
    CEquipotentiel line(9000, 0, PotentialAt(charges, seed));
    for (auto _ : state)
        TraceEquipotential(charges, line, seed);
    state.counters["points"] = line.m_count;
}
BENCHMARK(BM_Trace2000Points)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// Twenty lines around twenty charges, retraced by the worker; the time runs from the request to
// the last line published.
void BM_RetraceAll20Lines20Charges(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    PlaceRandomCharges(doc, 20);
    int points = 0;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> offset(-1500, 1500);
    for (POSITION pos = doc.m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = doc.m_charges.GetNext(pos);
        doc.CreateEquipotential(
            CFloatPoint(int(c->m_position.x) + offset(rng), int(c->m_position.y) + offset(rng)));
    }
    for (auto _ : state) {
        doc.RetraceAllEquipotentials(nullptr);
        doc.WaitForIdleForTesting();
    }
    for (POSITION pos = doc.m_equipotentials.GetHeadPosition(); pos;)
        points += doc.m_equipotentials.GetNext(pos)->m_count;
    state.counters["points"] = points;
}
BENCHMARK(BM_RetraceAll20Lines20Charges)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawSceneFullGrid(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    doc.m_showField = TRUE;
    PlaceRandomCharges(doc, 10);
    for (int k = 0; k < 10; ++k)
        doc.CreateEquipotential(CFloatPoint(1000 + 800 * k, 5000));
    CRecordingDC dc;
    CRect whole;
    std::size_t calls = 0;
    for (auto _ : state) {
        dc.Clear();
        doc.DrawScene(&dc, &whole);
        calls = dc.Calls().size();
    }
    state.counters["calls"] = double(calls);
}
BENCHMARK(BM_DrawSceneFullGrid)->Unit(benchmark::kMillisecond);

// Heap bytes in use per charge (its record, 10201 separately allocated table entries and the
// allocator's overhead), measured over 20 charges.
void BM_MemoryPerCharge(benchmark::State& state) {
    FullBlock block;
    CQuorvaneDoc doc;
    double perCharge = 0.0;
    for (auto _ : state) {
        const std::size_t before = mallinfo2().uordblks;
        PlaceRandomCharges(doc, 20);
        const std::size_t after = mallinfo2().uordblks;
        perCharge = double(after - before) / 20.0;
        state.PauseTiming();
        while (!doc.m_charges.IsEmpty())
            doc.RemoveCharge(doc.m_charges.GetHead());
        doc.WaitForIdleForTesting();
        state.ResumeTiming();
    }
    state.counters["bytes_per_charge"] = perCharge;
}
BENCHMARK(BM_MemoryPerCharge)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
