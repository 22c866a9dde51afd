// What the background workers hand back to the interface: one repaint post when the newest
// request is done (none from a job that gave way), and lines refreshed in turn during a drag.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/DocumentTestAccess.h"
#include "platform/core/IInterfacePost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>

namespace {

class CountingPost : public IInterfacePost {
public:
    void Post() override { ++posts; }
    std::atomic<int> posts{0};
};

// Holds the retrace worker after each line it traces until the test lets it go on, so that a
// test decides exactly how many lines each job traces before a newer request supersedes it.
class RetraceGate {
public:
    explicit RetraceGate(CQuorvaneDoc& doc) : m_doc(doc) {
        m_doc.SetLineTracedHookForTesting([this](std::uint64_t line) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_traced.push_back(line);
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_open || m_allowed >= m_traced.size(); });
        });
    }
    ~RetraceGate() {
        Open();
        m_doc.WaitForIdleForTesting();
        m_doc.SetLineTracedHookForTesting(nullptr);
    }

    // Waits until the worker has traced count lines in all and is held after the last one.
    bool WaitForTraced(std::size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] {
            return m_traced.size() >= count;
        }) && m_traced.size() == count;
    }
    // Lets the held worker go on to its next line.
    void Step() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_allowed = m_traced.size();
        m_changed.notify_all();
    }
    // Lets the worker run freely from now on.
    void Open() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    std::vector<std::uint64_t> Traced() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_traced;
    }

private:
    CQuorvaneDoc& m_doc;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::uint64_t> m_traced;
    std::size_t m_allowed = 0;
    bool m_open = false;
};

class BackgroundWorkTest : public DocumentFixture {
protected:
    void SetUp() override {
        m_doc.SetRepaintPost(m_post);
        m_dragged = Place(ChargeSign::Positive, 5000, 5000);
        Place(ChargeSign::Negative, 2500, 7500);
        Place(ChargeSign::Positive, 7500, 2500, 3.0);
    }
    // One step of a charge drag as far as the lines are concerned (the grid rebuild is left
    // out, so that every repaint post comes from the retrace).
    void MoveDragged(int step) {
        m_dragged->m_position = CFloatPoint(5000 + 37 * step, 5000 - 23 * step);
        DocumentTestAccess::RecomputeFieldTable(m_doc, m_dragged);
        DocumentTestAccess::RetraceAllEquipotentials(m_doc);
    }

    std::shared_ptr<CountingPost> m_post = std::make_shared<CountingPost>();
    CElectricCharge* m_dragged = nullptr;
};

TEST_F(BackgroundWorkTest, EachWorkerPostsOneRepaintWhenItsNewestRequestIsDone) {
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 3000));
    DocumentTestAccess::RequestGridRecompute(m_doc);
    m_doc.WaitForIdleForTesting();
    EXPECT_EQ(m_post->posts.load(), 1);
    DocumentTestAccess::RetraceAllEquipotentials(m_doc);
    m_doc.WaitForIdleForTesting();
    EXPECT_EQ(m_post->posts.load(), 2);

    // Without a post registered the workers raise nothing.
    m_doc.SetRepaintPost(nullptr);
    DocumentTestAccess::RequestGridRecompute(m_doc);
    MoveDragged(1);
    m_doc.WaitForIdleForTesting();
    EXPECT_EQ(m_post->posts.load(), 2);
}

// A drag whose moves come faster than a whole retrace: each job traces only a few lines before
// the next move supersedes it. Every line is still refreshed equally often, the jobs that gave
// way post no repaint, and once the moves stop every line is a fresh trace and one repaint is
// posted.
TEST_F(BackgroundWorkTest, DuringADragEveryLineIsRetracedInTurn) {
    constexpr int kLines = 10;
    constexpr int kMoves = 100;
    for (int k = 0; k < kLines; ++k)
        DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(1000 + 800 * k, 1000 + 750 * k));
    for (const std::size_t linesPerMove : {std::size_t(1), std::size_t(3)}) {
        SCOPED_TRACE(linesPerMove);
        m_post->posts = 0;
        std::vector<std::uint64_t> traced;
        {
            RetraceGate gate(m_doc);
            MoveDragged(0);
            for (int move = 1; move <= kMoves; ++move) {
                for (std::size_t k = 1; k < linesPerMove; ++k) {
                    ASSERT_TRUE(gate.WaitForTraced((move - 1) * linesPerMove + k));
                    gate.Step();
                }
                ASSERT_TRUE(gate.WaitForTraced(move * linesPerMove));
                MoveDragged(move);
                gate.Step();
            }
            traced = gate.Traced();
        }
        EXPECT_EQ(m_post->posts.load(), 1) << "only the last job ran to its end";

        std::map<std::uint64_t, int> counts;
        for (std::size_t k = 0; k < kMoves * linesPerMove; ++k)
            ++counts[traced[k]];
        ASSERT_EQ(counts.size(), std::size_t(kLines));
        for (const auto& [line, count] : counts)
            EXPECT_EQ(count, int(kMoves * linesPerMove / kLines)) << "line " << line;
        ExpectLinesAreFreshTraces(m_doc);
    }
}

} // namespace
