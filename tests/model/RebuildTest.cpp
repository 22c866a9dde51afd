// The background grid rebuild after a move or an edit, and the worker that runs it.
#include "DocumentFixture.h"
#include "ModelChecks.h"
#include "WaitFor.h"

#include "model/CCoalescingWorker.h"
#include "model/CFieldNode.h"
#include "model/DocumentTestAccess.h"

#include <atomic>
#include <mutex>
#include <thread>

namespace {

class RebuildTest : public ::testing::Test {
protected:
    // Every column, rows 100 down to 55.
    static constexpr CVisibleBlock kBlock{kGridNodes, 46};

    static CElectricCharge* Place(CQuorvaneDoc& doc, ChargeSign sign, double x, double y) {
        return PlaceCharge(doc, sign, x, y);
    }
};

// After a drag across many positions, once the worker has settled, the grid is exactly what
// placing the charges at their final positions gives: the rebuild sums the same tables in the
// same order as AddToGrid does onto a zero grid.
TEST_F(RebuildTest, DragLeavesTheGridAsIfTheChargeHadAlwaysBeenThere) {
    CQuorvaneDoc doc(kBlock);
    Place(doc, ChargeSign::Positive, 1200, 8800);
    CElectricCharge* dragged = Place(doc, ChargeSign::Negative, 4000, 9000);
    Place(doc, ChargeSign::Positive, 7000, 7300);
    for (int step = 0; step < 40; ++step) {
        // Back and forth between two rows, ending at (4000 + 39 * 77, 6500).
        CFloatPoint p(4000 + step * 77, step % 2 ? 6500 : 9300);
        dragged->m_position = p;
        DocumentTestAccess::RecomputeFieldTable(doc, dragged);
        DocumentTestAccess::RequestGridRecompute(doc);
    }
    doc.WaitForIdleForTesting();

    CQuorvaneDoc reference(kBlock);
    Place(reference, ChargeSign::Positive, 1200, 8800);
    Place(reference, ChargeSign::Negative, 4000 + 39 * 77, 6500);
    Place(reference, ChargeSign::Positive, 7000, 7300);
    const auto got = CopyGrid(doc);
    const auto want = CopyGrid(reference);
    for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_TRUE(SameValues(got[k], want[k])) << "node " << k / 101 << ", " << k % 101;
}

// An edit of charge and sign reaches the grid through the rebuild.
TEST_F(RebuildTest, EditedChargeAndSignReachTheGrid) {
    CQuorvaneDoc doc(kBlock);
    CElectricCharge* c = Place(doc, ChargeSign::Positive, 5000, 8000);
    c->m_charge = 7.0;
    c->m_sign = ChargeSign::Negative;
    DocumentTestAccess::RecomputeFieldTable(doc, c);
    DocumentTestAccess::RequestGridRecompute(doc);
    doc.WaitForIdleForTesting();
    ExpectGridIsSuperposition(doc);
    EXPECT_LT(doc.Node(50, 90).m_potential, -50.0);
    // Removal subtracts what the grid now holds.
    DocumentTestAccess::RemoveCharge(doc, c);
    doc.WaitForIdleForTesting();
    for (int j = 100; j >= 55; --j)
        EXPECT_NEAR(doc.Node(50, j).m_potential, 0.0, 1e-9);
}

// With no charge listed a rebuild leaves every node alone, even one that holds values: a node
// outside the visible block keeps what an earlier, wider block gave it, since removing the last
// charge clears the visible block only.
TEST_F(RebuildTest, RequestWithoutChargesChangesNothing) {
    CQuorvaneDoc doc(kBlock);
    doc.SetVisibleBlock(CVisibleBlock::Whole());
    CElectricCharge* c = Place(doc, ChargeSign::Positive, 3000, 3000);
    doc.SetVisibleBlock(kBlock);
    DocumentTestAccess::RemoveCharge(doc, c);
    const auto before = CopyGrid(doc);
    ASSERT_NE(doc.Node(30, 20).m_potential, 0.0); // below the block: still the charge's
    DocumentTestAccess::RequestGridRecompute(doc);
    doc.WaitForIdleForTesting();
    const auto after = CopyGrid(doc);
    for (std::size_t k = 0; k < after.size(); ++k)
        ASSERT_TRUE(SameValues(after[k], before[k])) << "node " << k / 101 << ", " << k % 101;
}

// The last charge is deleted while the grid still holds the table of an earlier drag position
// (its rebuild has not run yet): no ghost field may stay behind, since a rebuild with no charge
// listed leaves the grid alone.
TEST_F(RebuildTest, RemovingTheLastChargeLeavesNoStaleField) {
    CQuorvaneDoc doc(kBlock);
    CElectricCharge* c = Place(doc, ChargeSign::Positive, 5000, 8000);
    c->m_position = CFloatPoint(2000, 9000);
    DocumentTestAccess::RecomputeFieldTable(doc, c);
    DocumentTestAccess::RemoveCharge(doc, c);
    DocumentTestAccess::RequestGridRecompute(doc);
    doc.WaitForIdleForTesting();
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 100; j >= 55; --j) {
            const CFieldNode& n = doc.Node(i, j);
            ASSERT_EQ(n.m_potential, 0.0) << i << "," << j;
            ASSERT_EQ(n.m_field, CFloatPoint());
            ASSERT_EQ(n.m_color, RGB(255, 255, 255));
        }
    Place(doc, ChargeSign::Negative, 3000, 7000);
    ExpectGridIsSuperposition(doc);
}

// Both requests hand the work to a worker and return without waiting for it: here the retrace
// cannot publish a single line while the test holds the trace lock, yet the requests come back,
// and the lines are brought up to date once it is let go.
TEST_F(RebuildTest, RequestsReturnAtOnce) {
    CQuorvaneDoc doc(kBlock);
    CElectricCharge* c = Place(doc, ChargeSign::Positive, 5000, 5000);
    DocumentTestAccess::CreateEquipotential(doc, CFloatPoint(5000, 6000));
    DocumentTestAccess::CreateEquipotential(doc, CFloatPoint(2000, 9000));
    c->m_position = CFloatPoint(4000, 5500);
    DocumentTestAccess::RecomputeFieldTable(doc, c);

    std::atomic<bool> returned{false};
    std::unique_lock<CCriticalSection> hold(DocumentTestAccess::TraceLock(doc));
    // The requests come from a thread of their own, so that this one can let the lock go if they
    // wait for the work after all.
    std::thread caller([&] {
        DocumentTestAccess::RequestGridRecompute(doc);
        DocumentTestAccess::RetraceAllEquipotentials(doc);
        DocumentTestAccess::RequestGridRecompute(doc);
        returned = true;
    });
    EXPECT_TRUE(WaitFor([&] { return returned.load(); }))
        << "a request waited for a retrace that could not finish";
    hold.unlock();
    caller.join();
    doc.WaitForIdleForTesting();
    ExpectModelSettled(doc);
}

// The worker merges a burst of requests: every request made while a job runs is served by one
// more run, for the latest of them; a running job can see that it has been superseded.
TEST(CoalescingWorkerTest, MergesBurstsAndServesTheLatestRequest) {
    std::atomic<int> runs{0};
    std::atomic<std::uint64_t> lastServed{0};
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    std::atomic<bool> sawNewer{false};
    CCoalescingWorker* self = nullptr;
    CCoalescingWorker worker([&](std::uint64_t request) {
        ++runs;
        started = true;
        // The first job holds on until the whole burst has been requested.
        while (!release)
            std::this_thread::yield();
        sawNewer = sawNewer || self->IsSuperseded(request);
        lastServed = request;
    });
    self = &worker;
    EXPECT_EQ(worker.Request(), 1u);
    ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    std::uint64_t last = 0;
    for (int k = 0; k < 199; ++k)
        last = worker.Request();
    release = true;
    worker.WaitForIdleForTesting();
    EXPECT_EQ(last, 200u);
    EXPECT_EQ(runs.load(), 2); // the first request, then the 199 others as one
    EXPECT_EQ(lastServed.load(), 200u);
    EXPECT_TRUE(sawNewer.load());
    EXPECT_FALSE(worker.IsSuperseded(200));
    EXPECT_TRUE(worker.IsSuperseded(199));

    // Requests after a settled burst are served again.
    worker.Request();
    worker.Request();
    worker.WaitForIdleForTesting();
    EXPECT_EQ(lastServed.load(), 202u);

    worker.Stop();
    EXPECT_EQ(worker.Request(), 0u);
    EXPECT_TRUE(worker.IsSuperseded(202));
    worker.WaitForIdleForTesting();
}

} // namespace
