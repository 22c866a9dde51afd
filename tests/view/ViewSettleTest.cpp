// The picture on the screen catches up with the workers by itself: what the grid rebuild and the
// line retrace finish after the last input is painted without any further input.

#include "ViewFixture.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace {

// Holds the retrace worker before it publishes each line for as long as it exists; then lets the
// worker finish and takes the hold away.
class LineHold {
public:
    explicit LineHold(CQuorvaneDoc& doc) : m_doc(doc) {
        m_doc.SetLineTracedHookForTesting([this](std::uint64_t) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_open; });
        });
    }
    ~LineHold() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
        m_doc.WaitForIdleForTesting();
        m_doc.SetLineTracedHookForTesting(nullptr);
    }
    LineHold(const LineHold&) = delete;
    LineHold& operator=(const LineHold&) = delete;

private:
    CQuorvaneDoc& m_doc;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

// A fast drag among 30 charges and 6 lines ends without a pause, and no input follows: the screen
// comes to show the cells and lines of the settled scene, with only the toolkit's own events
// delivered meanwhile. No line of the drag is published before the drag's last paint is on the
// screen, so that the newest lines are always finished after the last input.
TEST_F(ViewTest, AfterAFastDragTheScreenSettlesWithoutFurtherInput) {
    for (int k = 0; k < 30; ++k)
        PlaceCharge(1050 + 1500 * (k % 6), 1550 + 1400 * (k / 6), k % 3 != 0);
    for (int k = 0; k < 6; ++k)
        PlaceLine(1800 + 1500 * k, 2300 + 1200 * k);
    Settle();
    ASSERT_EQ(doc->Charges().GetCount(), 30u);

    {
        const LineHold hold(*doc);
        Press(5550, 4350);
        ASSERT_NE(view->DraggedCharge(), nullptr);
        for (int k = 1; k <= 20; ++k) {
            Move(5550 + 60 * k, 4350 + 90 * k);
            AfxPumpMessages(); // each move's paint, as a live drag shows it
        }
        Release(5550 + 60 * 20, 4350 + 90 * 20);
        AfxPumpMessages();
    }

    // The settled scene, drawn afresh: the hold's end waited until the workers were done, and
    // whatever they asked of the interface thread meanwhile stays queued until the wait below.
    ExpectSettled();
    const std::unique_ptr<CBitmap> settled = RenderBackBuffer();

    CBitmap screen;
    EXPECT_TRUE(WaitFor([&] {
        return AfxGrabClient(view, &screen) && AfxSamePixels(screen, *settled);
    })) << "the screen still shows an older grid or older lines";
}

} // namespace
