// The picture on the screen catches up with the workers by itself: what the grid rebuild and the
// line retrace finish after the last input is painted without any further input.

#include "ViewFixture.h"

#include <chrono>

namespace {

// A fast drag among 30 charges and 6 lines ends without a pause, and no input follows: within a
// second the screen shows the cells and lines of the settled scene.
TEST_F(ViewTest, AfterAFastDragTheScreenSettlesWithoutFurtherInput) {
    for (int k = 0; k < 30; ++k)
        PlaceCharge(1050 + 1500 * (k % 6), 1550 + 1400 * (k / 6), k % 3 != 0);
    for (int k = 0; k < 6; ++k)
        PlaceLine(1800 + 1500 * k, 2300 + 1200 * k);
    Settle();
    ASSERT_EQ(doc->Charges().GetCount(), 30u);

    Press(5550, 4350);
    ASSERT_NE(view->m_dragCharge, nullptr);
    for (int k = 1; k <= 20; ++k) {
        Move(5550 + 60 * k, 4350 + 90 * k);
        AfxPumpMessages(); // each move's paint, as a live drag shows it
    }
    Release(5550 + 60 * 20, 4350 + 90 * 20);
    AfxPumpMessages();
    const auto dragEnd = std::chrono::steady_clock::now();

    // The settled scene, drawn afresh once the workers are done. The interface thread only
    // waits here: whatever the workers ask of it stays queued until the loop below.
    doc->WaitForIdleForTesting();
    ExpectSettled();
    const std::unique_ptr<CBitmap> settled = RenderBackBuffer();

    CBitmap screen;
    bool same = false;
    while (!same && std::chrono::steady_clock::now() - dragEnd < std::chrono::seconds(1)) {
        AfxPumpMessages(10);
        same = AfxGrabClient(view, &screen) && AfxSamePixels(screen, *settled);
    }
    EXPECT_TRUE(same) << "the screen still shows an older grid or older lines";
}

} // namespace
