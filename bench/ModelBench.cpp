// Speed of the field model: placing and dragging a charge, rebuilding the grid, potentials and
// traces, retracing all lines and drawing the scene; and the memory one charge takes. Beside the
// rebuild, the same grid recomputed from scratch with straight loops and no tables, the
// baseline that precomputed tables must beat.
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "model/EquipotentialTracing.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"
#include "platform/core/CRecordingDC.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <random>
#include <vector>

namespace {

// Heap bytes in use, whether in the arenas or in blocks of their own.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The charge counts of the rebuild's plot against the baseline.
void ChargeCounts(benchmark::internal::Benchmark* b) {
    for (int n : {1, 2, 5, 10, 20, 50, 100, 150, 200})
        b->Arg(n);
}

void PlaceRandomCharges(CQuorvaneDoc& doc, int count, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> coord(0, 10000);
    for (int k = 0; k < count; ++k) {
        auto* c = new CElectricCharge(k % 2 ? ChargeSign::Negative : ChargeSign::Positive,
                                      CFloatPoint(coord(rng), coord(rng)), 1.0);
        DocumentTestAccess::AddCharge(doc, c);
        DocumentTestAccess::AddToGrid(doc, c);
    }
}

// Charges clustered within 60 units of the origin, so that the line seeded at (9000, 0) is a
// wide arc that never closes: an open line of two branches, exactly 2000 points each.
CChargeSnapshots ClusteredCharges(int count) {
    CChargeSnapshots charges;
    for (int k = 0; k < count; ++k)
        charges.push_back(
            {ChargeSign::Positive, 1.0, CFloatPoint(10 + 7 * (k % 8), 10 + 7 * (k / 8))});
    return charges;
}

void BM_PlaceCharge(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole()); // the whole grid, as in a large window
    PlaceRandomCharges(doc, 5);
    for (auto _ : state) {
        auto* c = new CElectricCharge(ChargeSign::Positive, CFloatPoint(4321, 5678), 1.0);
        DocumentTestAccess::AddCharge(doc, c);
        DocumentTestAccess::AddToGrid(doc, c);
        state.PauseTiming();
        DocumentTestAccess::RemoveCharge(doc, c);
        doc.WaitForIdleForTesting();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlaceCharge)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    PlaceRandomCharges(doc, 1);
    CElectricCharge* c = doc.Charges().GetHead();
    int x = 0;
    for (auto _ : state) {
        // The part of a drag move that runs on the interface thread before the workers take
        // over: the charge's own table.
        c->m_position = CFloatPoint(1000 + (x++ % 7000), 5000);
        DocumentTestAccess::RecomputeFieldTable(doc, c);
    }
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// model_bytes: the heap the charges and their tables take.
void BM_FullRebuild(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    const double before = HeapBytes();
    PlaceRandomCharges(doc, int(state.range(0)));
    const double bytes = HeapBytes() - before;
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentTestAccess::RecomputeGrid(doc, 0));
    state.counters["model_bytes"] = bytes;
}
BENCHMARK(BM_FullRebuild)->Apply(ChargeCounts)->Unit(benchmark::kMillisecond);

// The baseline: the potential, field, direction and colour of every node recomputed from the
// charges with straight loops, as a careful programmer would write it without tables. Its model
// is the charges alone (model_bytes) besides the grid it fills.
struct BaselineCharge {
    double x, y, k; // position (world units) and signed 9 q
};
struct BaselineNode {
    double potential, fieldX, fieldY, directionX, directionY;
    COLORREF color;
};

void BaselineRecompute(const std::vector<BaselineCharge>& charges,
                       std::vector<BaselineNode>& grid) {
    for (int i = 0; i < kGridNodes; ++i) {
        for (int j = 0; j < kGridNodes; ++j) {
            const double x = 100.0 * i, y = 100.0 * j;
            double potential = 0.0, fx = 0.0, fy = 0.0;
            for (const BaselineCharge& c : charges) {
                const double dx = (x - c.x) * kMetresPerWorldUnit;
                const double dy = (y - c.y) * kMetresPerWorldUnit;
                const double r2 = dx * dx + dy * dy;
                if (r2 == 0.0)
                    continue;
                const double r = std::sqrt(r2);
                potential += c.k / r;
                const double e = c.k / (r2 * r);
                fx += e * dx;
                fy += e * dy;
            }
            BaselineNode& n = grid[std::size_t(i) * kGridNodes + j];
            n.potential = potential;
            n.fieldX = fx;
            n.fieldY = fy;
            const double len = std::sqrt(fx * fx + fy * fy);
            n.directionX = len > 0.0 ? fx / len : 0.0;
            n.directionY = len > 0.0 ? fy / len : 0.0;
            int a = 255;
            if (potential != 0.0) {
                const double level = 255.0 * std::pow(1.1, 3.0 - 3.0 * std::fabs(potential));
                a = level > 255.0 ? 255 : int(level);
            }
            n.color = potential > 0.0 ? RGB(255, a, a) : RGB(a, a, 255);
        }
    }
}

void BM_FromScratchRecompute(benchmark::State& state) {
    std::vector<BaselineCharge> charges;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 10000);
    for (int k = 0; k < int(state.range(0)); ++k) {
        const double x = coord(rng), y = coord(rng);
        charges.push_back({x, y, (k % 2 ? -1.0 : 1.0) * kVoltMetresPerNanocoulomb});
    }
    const double bytes = double(charges.capacity() * sizeof(BaselineCharge));
    std::vector<BaselineNode> grid(std::size_t(kGridNodes) * kGridNodes);
    for (auto _ : state) {
        BaselineRecompute(charges, grid);
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["model_bytes"] = bytes;
}
BENCHMARK(BM_FromScratchRecompute)->Apply(ChargeCounts)->Unit(benchmark::kMillisecond);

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
    const CChargeSnapshots charges = ClusteredCharges(int(state.range(0)));
    const CFloatPoint seed(9000, 0);
    CEquipotentiel line(9000, 0, PotentialAt(charges, seed));
    for (auto _ : state)
        TraceEquipotential(charges, line, seed);
    state.counters["points"] = line.m_count + line.m_reverseCount;
}
BENCHMARK(BM_Trace2000Points)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);

// Twenty lines around twenty charges, retraced by the worker; the time runs from the request to
// the last line published.
void BM_RetraceAll20Lines20Charges(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    PlaceRandomCharges(doc, 20);
    int points = 0;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> offset(-1500, 1500);
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
        const CElectricCharge* c = doc.Charges().GetNext(pos);
        DocumentTestAccess::CreateEquipotential(
            doc,
            CFloatPoint(int(c->m_position.x) + offset(rng), int(c->m_position.y) + offset(rng)));
    }
    for (auto _ : state) {
        DocumentTestAccess::RetraceAllEquipotentials(doc);
        doc.WaitForIdleForTesting();
    }
    int open = 0;
    for (POSITION pos = doc.Equipotentials().GetHeadPosition(); pos;) {
        const CEquipotentiel* line = doc.Equipotentials().GetNext(pos);
        points += line->m_count + line->m_reverseCount;
        open += line->m_open ? 1 : 0;
    }
    state.counters["points"] = points;
    state.counters["open_lines"] = open;
}
BENCHMARK(BM_RetraceAll20Lines20Charges)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same twenty charges with twenty open lines, each one's first walk running to the limit:
// the worst case of a retrace, two full branches per line.
void BM_RetraceAll20OpenLines20Charges(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    PlaceRandomCharges(doc, 20);
    for (int k = 0; doc.Equipotentials().GetCount() < 20 && k < 400; ++k) {
        CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(
            doc, CFloatPoint(250 + 500 * (k % 20), 250 + 500 * (k / 20)));
        if (line->m_count < CEquipotentiel::kMaxPoints)
            DocumentTestAccess::RemoveEquipotential(doc, line);
    }
    for (auto _ : state) {
        DocumentTestAccess::RetraceAllEquipotentials(doc);
        doc.WaitForIdleForTesting();
    }
    int points = 0;
    for (POSITION pos = doc.Equipotentials().GetHeadPosition(); pos;) {
        const CEquipotentiel* line = doc.Equipotentials().GetNext(pos);
        points += line->m_count + line->m_reverseCount;
    }
    state.counters["lines"] = double(doc.Equipotentials().GetCount());
    state.counters["points"] = points;
}
BENCHMARK(BM_RetraceAll20OpenLines20Charges)->Unit(benchmark::kMillisecond)->UseRealTime();

// A seed dragged on the interface thread: one open line retraced per move, 20 charges.
void BM_SeedDragStep20Charges(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    PlaceRandomCharges(doc, 20);
    CEquipotentiel* line = nullptr;
    for (int k = 0; !line && k < 400; ++k) {
        line = DocumentTestAccess::CreateEquipotential(
            doc, CFloatPoint(250 + 500 * (k % 20), 250 + 500 * (k / 20)));
        if (line->m_count < CEquipotentiel::kMaxPoints) {
            DocumentTestAccess::RemoveEquipotential(doc, line);
            line = nullptr;
        }
    }
    const int seedX = line->m_seedX;
    int move = 0;
    for (auto _ : state) {
        line->m_seedX = seedX + (move++ % 2);
        DocumentTestAccess::RetraceEquipotential(doc, line);
    }
    state.counters["points"] = line->m_count + line->m_reverseCount;
}
BENCHMARK(BM_SeedDragStep20Charges)->Unit(benchmark::kMillisecond);

void BM_DrawSceneFullGrid(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    DisplaySettings display = doc.GetDisplay();
    display.showField = true;
    doc.SetDisplay(display);
    PlaceRandomCharges(doc, 10);
    for (int k = 0; k < 10; ++k)
        DocumentTestAccess::CreateEquipotential(doc, CFloatPoint(1000 + 800 * k, 5000));
    CRecordingDC dc;
    std::size_t calls = 0;
    for (auto _ : state) {
        dc.Clear();
        doc.DrawScene(&dc, kWholeScene);
        calls = dc.Calls().size();
    }
    state.counters["calls"] = double(calls);
}
BENCHMARK(BM_DrawSceneFullGrid)->Unit(benchmark::kMillisecond);

// Heap bytes in use per charge (its record, its table and the allocator's overhead), measured
// over 20 charges, counting blocks the allocator maps on their own as well as the arenas.
void BM_MemoryPerCharge(benchmark::State& state) {
    CQuorvaneDoc doc(CVisibleBlock::Whole());
    double perCharge = 0.0;
    for (auto _ : state) {
        const double before = HeapBytes();
        PlaceRandomCharges(doc, 20);
        perCharge = (HeapBytes() - before) / 20.0;
        state.PauseTiming();
        while (!doc.Charges().IsEmpty())
            DocumentTestAccess::RemoveCharge(doc, doc.Charges().GetHead());
        doc.WaitForIdleForTesting();
        state.ResumeTiming();
    }
    state.counters["bytes_per_charge"] = perCharge;
}
BENCHMARK(BM_MemoryPerCharge)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
