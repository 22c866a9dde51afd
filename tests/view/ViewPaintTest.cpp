// The view's mapping, its size handling and the double-buffered paint: what is copied to the
// screen, the repaint text in the status bar, and the pixels of the back buffer.

#include "ModelChecks.h"
#include "ViewFixture.h"

#include "model/DocumentTestAccess.h"
#include "platform/core/CRecordingDC.h"

namespace {

using Kind = CRecordingDC::Kind;

std::vector<CRecordingDC::Call> CallsOf(const CRecordingDC& dc, Kind kind) {
    std::vector<CRecordingDC::Call> out;
    for (const auto& c : dc.Calls())
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

TEST_F(ViewTest, MappingPutsTheWorldSquareOnFourteenHundredPixels) {
    CRecordingDC dc;
    view->PrepareMapping(&dc);
    CPoint corners[3] = {{0, 10000}, {10000, 0}, {5000, 5000}};
    dc.LPtoDP(corners, 3);
    EXPECT_EQ(corners[0], CPoint(0, 0));
    EXPECT_EQ(corners[1], CPoint(1400, 1400));
    EXPECT_EQ(corners[2], CPoint(700, 700));
    EXPECT_EQ(view->ClientToWorld(CPoint(700, 700)), CPoint(5000, 5000));
    EXPECT_EQ(view->ClientToWorld(CPoint(7, 1393)), CPoint(50, 50));
}

TEST_F(ViewTest, SizeBeforeTheFirstPaintFixesTheVisibleBlock) {
    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {
        {1366, 640, 101, 47}, // 9757 / 100 + 4; every row whose cell reaches 4571 units down
        {700, 350, 54, 26},
        {1372, 1414, 101, 101},
        {4000, 3000, 101, 101}, // a huge window never asks for more nodes than the grid has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        view->ForgetFirstPaintForTesting();
        AfxResizeClient(view, c.width, c.height);
        EXPECT_EQ(doc->VisibleBlock().columns, c.columns);
        EXPECT_EQ(doc->VisibleBlock().rows, c.rows);
    }
}

// After the first paint a smaller size keeps the block and a larger one grows it; every size
// change repaints everything.
TEST_F(ViewTest, SizeAfterTheFirstPaintOnlyGrowsTheBlockAndRepaintsAll) {
    view->ForgetFirstPaintForTesting();
    AfxResizeClient(view, 1000, 640);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_TRUE(view->HasPainted());
    EXPECT_EQ(doc->VisibleBlock().columns, 75);
    EXPECT_EQ(doc->VisibleBlock().rows, 47);

    struct Case {
        int width, height, columns, rows;
    };
    const Case cases[] = {
        {700, 350, 75, 47},     // smaller: kept
        {1366, 400, 101, 47},   // wider only
        {800, 783, 101, 57},    // higher only
        {1700, 1600, 101, 101}, // beyond the world
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        view->SetDirtyAreaForTesting(CRect(4000, 6000, 5000, 5000));
        AfxResizeClient(view, c.width, c.height);
        EXPECT_EQ(doc->VisibleBlock().columns, c.columns);
        EXPECT_EQ(doc->VisibleBlock().rows, c.rows);
        EXPECT_FALSE(view->DirtyArea().has_value());
        view->UpdateWindow();
        EXPECT_EQ(StatusText(), "PANTALLA");
    }
}

// A view made larger after its first paint, with charges placed and one dragged, shows the map
// over its whole area, from a model that equals a computation over the larger block.
TEST_F(ViewTest, AViewGrownAfterItsFirstPaintShowsTheMapEverywhere) {
    view->ForgetFirstPaintForTesting();
    AfxResizeClient(view, 700, 400);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_TRUE(view->HasPainted());
    ASSERT_NE(PlaceCharge(2050, 8050), nullptr);
    ASSERT_NE(PlaceCharge(4050, 7550, false), nullptr);
    Command(ID_TOOL_MOVE);
    Press(2050, 8050);
    Move(3050, 9050);
    Release(3050, 9050);
    Settle();
    ASSERT_EQ(doc->Charges().GetCount(), 2u);
    ASSERT_EQ(doc->Charges().GetHead()->m_position, CFloatPoint(3050, 9050));

    AfxResizeClient(view, kClientSize, kClientSize);
    Settle();
    EXPECT_EQ(doc->VisibleBlock().columns, kGridNodes);
    EXPECT_EQ(doc->VisibleBlock().rows, kGridNodes);
    EXPECT_TRUE(ExpectModelSettled(*doc));
    auto image = RenderBackBuffer();
    for (int i = 0; i <= 98; i += 7)
        for (int j = 100; j >= 1; j -= 9) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            const CFieldNode& node = doc->Node(i, j);
            EXPECT_NEAR(node.m_potential, ExpectedPotential(i, j), 1e-6);
            EXPECT_EQ(At(*image, 100 * i, 100 * j), node.m_color);
        }
}

// The cells of the last row of the block reach below the view's bottom edge: no white strip is
// left under the map, whatever the height (these two leave a strip when a row is missing).
TEST_F(ViewTest, TheMapReachesTheBottomEdge) {
    for (const int height : {640, 783}) {
        SCOPED_TRACE(height);
        view->ForgetFirstPaintForTesting();
        AfxResizeClient(view, 700, height);
        CElectricCharge* charge = PlaceCharge(2050, PixelWorldY(height) + 600);
        ASSERT_NE(charge, nullptr);
        Settle();
        auto image = RenderBackBuffer();
        for (int y = height - 8; y < height; ++y)
            for (int x = 200; x < 360; x += 8)
                EXPECT_LT(GetGValue(image->GetPixel(x, y)), 250) << x << "," << y;
        DocumentTestAccess::RemoveCharge(*doc, charge);
    }
}

TEST_F(ViewTest, PaintCopiesTheWholeClientOrOnlyTheDirtyArea) {
    struct Case {
        RepaintArea invalid;
        CRect copied; // x, y, width, height in world units
        const char* status;
    };
    const Case cases[] = {
        {kWholeScene, CRect(0, 0, 10000, 10000), "PANTALLA"},
        // 4 pixels around the dirty area, converted back to world units.
        {CRect(4000, 6000, 5000, 5000), CRect(3971, 4971, 1058, 1058), "CHICO"},
        // An area on the world's left edge is copied alone, as any other.
        {CRect(0, 6000, 500, 5000), CRect(-29, 4971, 558, 1058), "CHICO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invalid ? std::to_string(c.invalid->left) : "whole");
        frame->m_statusBar.SetPaneText(0, "-", TRUE);
        view->SetDirtyAreaForTesting(c.invalid);
        CRecordingDC dc;
        view->OnDraw(&dc);
        const auto blits = CallsOf(dc, Kind::BitBlt);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0].rect, c.copied);
        EXPECT_EQ(blits[0].source, c.copied.TopLeft());
        EXPECT_EQ(blits[0].rop, SRCCOPY);
        EXPECT_EQ(dc.Calls().size(), 1u); // everything else is drawn into the back buffer
        EXPECT_EQ(StatusText(), c.status);
    }
}

TEST_F(ViewTest, RealPaintsWriteTheRepaintText) {
    CMobileCharge* mobile = PlaceMobile(5000, 8000);
    ASSERT_NE(mobile, nullptr);
    Settle();
    view->InvalidateAll();
    view->UpdateWindow();
    EXPECT_EQ(StatusText(), "PANTALLA");

    view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    EXPECT_TRUE(view->DirtyArea().has_value());
    view->UpdateWindow();
    EXPECT_EQ(StatusText(), "CHICO");

    // The window system may ask for more than the dirty area (a Wayland compositor hands out a
    // new buffer, and what a paint leaves out of it shows through): the whole view is painted.
    view->OnTimer(CQuorvaneView::ANIMATION_TIMER_ID);
    EXPECT_TRUE(view->DirtyArea().has_value());
    view->InvalidateRect(nullptr, FALSE);
    view->UpdateWindow();
    EXPECT_EQ(StatusText(), "PANTALLA");
    EXPECT_FALSE(view->DirtyArea().has_value());
}

TEST_F(ViewTest, GridLinesEveryHundredUnitsBlackEveryThousand) {
    CRecordingDC off;
    view->PrepareMapping(&off);
    view->DrawContents(&off);
    EXPECT_TRUE(CallsOf(off, Kind::Line).empty()); // off at start, empty scene

    Command(ID_SHOW_GRID_LINES);
    CRecordingDC dc;
    view->PrepareMapping(&dc);
    view->DrawContents(&dc);
    const auto lines = CallsOf(dc, Kind::Line);
    ASSERT_EQ(lines.size(), 200u); // 0 .. 9900 each way: the right and bottom edges are left out
    int black = 0;
    for (const auto& l : lines) {
        const bool vertical = l.rect.left == l.rect.right;
        const int at = vertical ? l.rect.left : l.rect.top;
        EXPECT_EQ(at % 100, 0);
        EXPECT_NE(at, vertical ? 10000 : 0);
        const COLORREF expected = at % 1000 == 0 ? RGB(0, 0, 0) : RGB(192, 192, 192);
        EXPECT_EQ(l.pen.Color(), expected) << at;
        EXPECT_EQ(l.pen.Width(), 0);
        black += at % 1000 == 0;
    }
    EXPECT_EQ(black, 20);
    EXPECT_EQ(lines.front().rect, CRect(0, 10000, 0, 0)); // x = 0, top to bottom

    // The paint on the screen draws them: black at x = 1000, grey at 1100, white between.
    Settle();
    CBitmap screen;
    ASSERT_TRUE(AfxGrabClient(view, &screen));
    EXPECT_EQ(At(screen, 1000, 5050), RGB(0, 0, 0));
    EXPECT_EQ(At(screen, 1100, 5050), RGB(192, 192, 192));
    EXPECT_EQ(At(screen, 1050, 5050), RGB(255, 255, 255));
}

TEST_F(ViewTest, BackBufferShowsTheCellColoursOfTheSettledGrid) {
    ASSERT_NE(PlaceCharge(5050, 5050), nullptr);
    ASSERT_NE(PlaceCharge(2050, 7050, false), nullptr);
    Settle();
    auto image = RenderBackBuffer();
    const int nodes[][2] = {{52, 50}, {30, 70}, {5, 95}, {80, 20}, {60, 40}, {20, 75}};
    for (const auto& n : nodes) {
        SCOPED_TRACE(std::to_string(n[0]) + "," + std::to_string(n[1]));
        const CFieldNode& node = doc->Node(n[0], n[1]);
        EXPECT_NEAR(node.m_potential, ExpectedPotential(n[0], n[1]), 1e-6);
        EXPECT_EQ(At(*image, 100 * n[0], 100 * n[1]), node.m_color);
    }
    EXPECT_EQ(At(*image, 5200, 5000), RGB(255, 0, 0)); // strongly positive next to the charge
    EXPECT_EQ(At(*image, 2200, 7000), RGB(0, 0, 255)); // strongly negative
}

TEST_F(ViewTest, BackBufferShowsChargesLinesAndTheTrajectory) {
    ASSERT_NE(PlaceCharge(3050, 7050), nullptr);
    ASSERT_NE(PlaceCharge(7050, 3050, false), nullptr);
    CEquipotentiel* line = PlaceLine(3050, 8550);
    ASSERT_NE(line, nullptr);
    Settle();
    auto image = RenderBackBuffer();

    // Red and blue discs, with the white sign bars across their centres.
    EXPECT_EQ(At(*image, 3050 - 70, 7050), RGB(255, 0, 0));
    EXPECT_EQ(At(*image, 3050, 7050), RGB(255, 255, 255));
    EXPECT_EQ(At(*image, 7050 - 70, 3050), RGB(0, 0, 255));
    EXPECT_EQ(At(*image, 7050, 3050), RGB(255, 255, 255));

    // The control point and the green polyline through the traced points.
    EXPECT_EQ(At(*image, line->m_seedX, line->m_seedY), RGB(0, 255, 0));
    ASSERT_GT(line->m_count, 60);
    for (int k : {20, 40, 60}) {
        const CPoint p = Pixel(line->m_points[k].x, line->m_points[k].y);
        bool green = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                green = green || image->GetPixel(p.x + dx, p.y + dy) == RGB(0, 255, 0);
        EXPECT_TRUE(green) << k;
    }
}

TEST_F(ViewTest, BackBufferShowsTheTrajectoryDotted) {
    DocumentTestAccess::Trajectory(*doc).AddTail(CPoint(2000, 8000));
    DocumentTestAccess::Trajectory(*doc).AddTail(CPoint(2000, 2000));
    auto image = RenderBackBuffer();
    int black = 0, white = 0;
    for (int y = Pixel(0, 7900).y; y <= Pixel(0, 2100).y; ++y) {
        const COLORREF c = image->GetPixel(Pixel(2000, 0).x, y);
        black += c == RGB(0, 0, 0);
        white += c == RGB(255, 255, 255);
    }
    EXPECT_GT(black, 200);
    EXPECT_GT(white, 200);
    EXPECT_EQ(black + white, Pixel(0, 2100).y - Pixel(0, 7900).y + 1);
}

// At the fixed scale, and with the plane fitted to a laptop-sized view and to a small window,
// where the few pixels of a partial paint's margins span more world units than the cells drawn
// around the dirty area reach.
struct PaintScale {
    const char* name;
    bool fitted;
    int width, height;
};
void PrintTo(const PaintScale& scale, std::ostream* out) {
    *out << scale.name;
}
class PartialPaintTest : public ViewTest, public ::testing::WithParamInterface<PaintScale> {};

// A paint of the dirty area alone shows on the screen exactly what a whole repaint shows there and
// leaves the rest of the screen alone, even when the kept back buffer still holds an older picture
// (here one without cells, arrows and grid lines).
TEST_P(PartialPaintTest, PartialPaintShowsWhatAWholePaintShows) {
    ASSERT_NE(PlaceCharge(3050, 7050), nullptr);
    ASSERT_NE(PlaceCharge(6050, 4050, false), nullptr);
    ASSERT_NE(PlaceLine(3050, 8550), nullptr);
    CMobileCharge* mobile = PlaceMobile(5000, 6000);
    ASSERT_NE(mobile, nullptr);
    for (int k = 0; k < 40; ++k)
        DocumentTestAccess::Trajectory(*doc).AddTail(CPoint(4000 + 25 * k, 6500 - 40 * k));
    Command(ID_SHOW_GRID_LINES);
    Command(ID_SHOW_FIELD);
    if (GetParam().fitted) {
        AfxResizeClient(view, GetParam().width, GetParam().height);
        Command(ID_VIEW_FIT_PLANE);
        ASSERT_TRUE(view->IsPlaneFitted());
    }
    Settle();

    CRect client;
    view->GetClientRect(&client);
    struct Screen {
        CBitmap bitmap;
        CMemoryDC dc;
    };
    auto makeScreen = [&](Screen& s) {
        s.dc.CreateCompatibleDC(nullptr);
        ASSERT_TRUE(s.bitmap.CreateCompatibleBitmap(&s.dc, client.Width(), client.Height()));
        s.dc.SelectObject(&s.bitmap);
    };
    auto paint = [&](CDC& dc, const RepaintArea& invalid) {
        view->SetDirtyAreaForTesting(invalid);
        view->OnDraw(&dc);
    };
    auto paintOlder = [&](Screen& s) {
        const UINT toggles[] = {ID_SHOW_FIELD, ID_SHOW_VOLTAGE, ID_SHOW_GRID_LINES};
        for (UINT id : toggles)
            Command(id);
        paint(s.dc, kWholeScene);
        for (UINT id : toggles)
            Command(id);
    };
    Screen whole, older;
    makeScreen(whole);
    makeScreen(older);
    paint(whole.dc, kWholeScene);
    paintOlder(older);

    const CRect cases[] = {
        mobile->MobileChargeBounds(),
        CRect(2900, 7300, 3300, 6800),   // a charge, its line and cells of both signs
        CRect(9400, 10000, 10000, 9500), // the world's top right corner
        CRect(100, 2000, 9900, 1500),    // a wide strip
        CRect(4950, 500, 5050, -300),    // reaching below the world
        // One edge exactly at x = 0, copied alone as any other area.
        CRect(0, 6000, 500, 5000),
        CRect(-300, 6000, 0, 5000),
    };
    for (const CRect& invalid : cases) {
        SCOPED_TRACE(std::to_string(invalid.left) + "," + std::to_string(invalid.top));
        Screen partial;
        makeScreen(partial);
        paintOlder(partial);
        paint(partial.dc, invalid);

        CRecordingDC record;
        paint(record, invalid);
        const auto blits = CallsOf(record, Kind::BitBlt);
        ASSERT_EQ(blits.size(), 1u);
        const CRect& c = blits[0].rect; // x, y, width, height in world units
        CRect copied(c.left, c.top + c.bottom, c.left + c.right, c.top);
        whole.dc.LPtoDP(&copied);
        copied.NormalizeRect();
        ASSERT_GT(copied.Width(), 2);
        ASSERT_GT(copied.Height(), 2);
        int changed = 0, mismatches = 0;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const COLORREF shown = partial.bitmap.GetPixel(x, y);
                // One pixel of slack at the copy's edges for the rounding of its corners.
                const bool inside = x > copied.left && x < copied.right - 1 && y > copied.top &&
                                    y < copied.bottom - 1;
                const bool outside = x < copied.left - 1 || x > copied.right ||
                                     y < copied.top - 1 || y > copied.bottom;
                if (inside && shown != whole.bitmap.GetPixel(x, y))
                    ++mismatches;
                if (outside && shown != older.bitmap.GetPixel(x, y))
                    ++mismatches;
                changed += shown != older.bitmap.GetPixel(x, y);
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(changed, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Scales, PartialPaintTest,
                         ::testing::Values(PaintScale{"Fixed", false, 1400, 1400},
                                           PaintScale{"FittedLaptop", true, 1366, 768},
                                           PaintScale{"FittedSmall", true, 320, 240}),
                         [](const ::testing::TestParamInfo<PaintScale>& scale) {
                             return scale.param.name;
                         });

} // namespace
