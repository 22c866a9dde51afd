// Pixels of the memory context under the world mapping of the simulation: 10000 world units to
// 1400 pixels, y up, so that world (0, 10000) is pixel (0, 0) and one pixel is 50/7 units.
#include "WorldPixels.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class MemoryDCTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&m_dc, 200, 200));
        m_dc.SelectObject(&m_bitmap);
        SetTestWorldMapping(m_dc);
        // The whole picture white, from its bottom-left corner with a world extent, as the view
        // clears its back buffer.
        m_dc.PatBlt(0, PixelWorldY(200), PixelWorldX(200) + 10, 10000 - PixelWorldY(200),
                    WHITENESS);
    }

    COLORREF Pixel(int x, int y) const { return m_bitmap.GetPixel(x, y); }
    int CountInColumn(int x, COLORREF c) const {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            n += Pixel(x, y) == c;
        return n;
    }
    int CountInRow(int y, COLORREF c) const {
        int n = 0;
        for (int x = 0; x < 200; ++x)
            n += Pixel(x, y) == c;
        return n;
    }

    CMemoryDC m_dc;
    CBitmap m_bitmap;
};

TEST_F(MemoryDCTest, WhitenessAndBlacknessCoverTheirBlockWhateverTheSignOfTheExtent) {
    EXPECT_EQ(Pixel(0, 0), kWhite);
    EXPECT_EQ(Pixel(199, 199), kWhite);
    // Pixels (5, 5) to (10, 10), last row and column out, from the bottom-left corner upwards.
    const int w = PixelWorldX(10) - PixelWorldX(5), h = PixelWorldY(5) - PixelWorldY(10);
    m_dc.PatBlt(PixelWorldX(5), PixelWorldY(10), w, h, BLACKNESS);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(9, 9), kBlack);
    EXPECT_EQ(Pixel(10, 9), kWhite);
    EXPECT_EQ(Pixel(9, 10), kWhite);
    EXPECT_EQ(Pixel(4, 5), kWhite);
    // The same block given from its other corner.
    m_dc.PatBlt(PixelWorldX(10), PixelWorldY(5), -w, -h, WHITENESS);
    EXPECT_EQ(Pixel(5, 5), kWhite);
    EXPECT_EQ(Pixel(9, 9), kWhite);
}

TEST_F(MemoryDCTest, ChargeDiscIsFilledWithTheBrushInsideABlackOutline) {
    // A charge of radius 100 at world (500, 9500): device box (56, 56)-(84, 84).
    m_dc.SelectStockObject(BLACK_PEN);
    m_dc.SelectObject(CBrush(kRed));
    m_dc.Ellipse(400, 9600, 600, 9400);
    EXPECT_EQ(Pixel(70, 70), kRed);
    EXPECT_EQ(Pixel(60, 70), kRed);
    EXPECT_EQ(Pixel(56, 70), kBlack);
    EXPECT_EQ(Pixel(70, 56), kBlack);
    EXPECT_EQ(Pixel(83, 70), kBlack);
    EXPECT_EQ(Pixel(70, 83), kBlack);
    EXPECT_EQ(Pixel(55, 70), kWhite);
    EXPECT_EQ(Pixel(84, 70), kWhite);
    EXPECT_EQ(Pixel(70, 84), kWhite);
    // Corners of the box lie outside the disc.
    EXPECT_EQ(Pixel(57, 57), kWhite);
    EXPECT_EQ(Pixel(82, 82), kWhite);
}

TEST_F(MemoryDCTest, NullPenAndNullBrushLeaveOutTheirPart) {
    m_dc.SelectStockObject(NULL_PEN);
    m_dc.SelectObject(CBrush(kBlue));
    m_dc.Rectangle(PixelWorldX(10), PixelWorldY(10), PixelWorldX(30), PixelWorldY(30));
    // Filled up to the edge with the brush, no outline.
    EXPECT_EQ(Pixel(10, 10), kBlue);
    EXPECT_EQ(Pixel(29, 29), kBlue);
    EXPECT_EQ(Pixel(30, 20), kWhite);

    m_dc.SelectStockObject(BLACK_PEN);
    m_dc.SelectStockObject(NULL_BRUSH);
    m_dc.Ellipse(PixelWorldX(100), PixelWorldY(100), PixelWorldX(140), PixelWorldY(140));
    EXPECT_EQ(Pixel(120, 120), kWhite);
    EXPECT_EQ(Pixel(100, 120), kBlack);
}

TEST_F(MemoryDCTest, GeometricPenIsScaledAndHasSquareEnds) {
    // The white bar of a plus sign: width 16 world units is 2 pixels here; a square end reaches
    // half the width past each end point. Drawn on black to see it.
    m_dc.PatBlt(0, PixelWorldY(200), PixelWorldX(200) + 10, 10000 - PixelWorldY(200), BLACKNESS);
    LOGBRUSH white{BS_SOLID, kWhite, 0};
    m_dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 16, &white));
    // Pixels (5, 5) to (10, 5).
    m_dc.MoveTo(PixelWorldX(5), PixelWorldY(5));
    m_dc.LineTo(PixelWorldX(10), PixelWorldY(5));
    EXPECT_EQ(CountInColumn(7, kWhite), 2);
    EXPECT_EQ(Pixel(4, 5), kWhite);  // square end before the start point
    EXPECT_EQ(Pixel(10, 5), kWhite); // and past the end point
    EXPECT_EQ(Pixel(2, 5), kBlack);
    EXPECT_EQ(Pixel(13, 5), kBlack);
    // At least one pixel, however small the logical width.
    m_dc.SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 1, &white));
    m_dc.MoveTo(PixelWorldX(50), PixelWorldY(100));
    m_dc.LineTo(PixelWorldX(50), PixelWorldY(150));
    EXPECT_EQ(CountInRow(120, kWhite), 1);
}

TEST_F(MemoryDCTest, OnePixelLineLeavesOutItsLastPixel) {
    m_dc.SelectObject(CPen(PS_SOLID, 0, kBlack));
    m_dc.MoveTo(PixelWorldX(20), PixelWorldY(40));
    m_dc.LineTo(PixelWorldX(60), PixelWorldY(40));
    EXPECT_EQ(CountInColumn(30, kBlack), 1);
    EXPECT_EQ(Pixel(20, 40), kBlack);
    EXPECT_EQ(Pixel(59, 40), kBlack);
    EXPECT_EQ(Pixel(60, 40), kWhite);
    EXPECT_EQ(Pixel(19, 40), kWhite);
    EXPECT_EQ(CountInRow(40, kBlack), 40);
}

TEST_F(MemoryDCTest, DottedLineGapsAreUntouchedWhenTransparentAndWhiteWhenOpaque) {
    // A red ground under the line, to tell untouched gaps from white ones.
    m_dc.SelectStockObject(NULL_PEN);
    m_dc.SelectObject(CBrush(kRed));
    m_dc.Rectangle(0, 10000, PixelWorldX(200) + 10, PixelWorldY(200));
    m_dc.SelectObject(CPen(PS_DOT, 0, kBlack));

    m_dc.SetBkMode(TRANSPARENT);
    m_dc.MoveTo(PixelWorldX(10), PixelWorldY(50));
    m_dc.LineTo(PixelWorldX(190), PixelWorldY(50));
    m_dc.SetBkMode(OPAQUE);
    m_dc.MoveTo(PixelWorldX(10), PixelWorldY(60));
    m_dc.LineTo(PixelWorldX(190), PixelWorldY(60));

    int black = CountInRow(50, kBlack);
    int red = CountInRow(50, kRed);
    EXPECT_GT(black, 60);
    EXPECT_LT(black, 120);
    EXPECT_EQ(CountInRow(50, kWhite), 0);
    EXPECT_EQ(black + red, 200);
    // Dots and gaps of the same length: somewhere a dot is followed by a gap.
    bool alternates = false;
    for (int x = 10; x < 185; ++x)
        alternates |= Pixel(x, 50) == kBlack && Pixel(x + 3, 50) == kRed;
    EXPECT_TRUE(alternates);

    EXPECT_EQ(CountInRow(60, kBlack), black);
    EXPECT_EQ(CountInRow(60, kWhite), 180 - black);
    EXPECT_EQ(Pixel(5, 60), kRed);
    EXPECT_EQ(Pixel(195, 60), kRed);
}

TEST_F(MemoryDCTest, BitBltCopiesOnlyTheGivenBlockBetweenBitmaps) {
    CMemoryDC target;
    CBitmap picture;
    ASSERT_TRUE(target.CreateCompatibleDC(&m_dc));
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&target, 200, 200));
    target.SelectObject(&picture);
    SetTestWorldMapping(target);
    target.PatBlt(0, PixelWorldY(200), PixelWorldX(200) + 10, 10000 - PixelWorldY(200), BLACKNESS);

    // A blue square in the source, of which only the part inside pixels (20..40) x (20..40)
    // is copied, from its bottom-left corner with a world extent.
    m_dc.SelectStockObject(NULL_PEN);
    m_dc.SelectObject(CBrush(kBlue));
    m_dc.Rectangle(PixelWorldX(10), PixelWorldY(10), PixelWorldX(60), PixelWorldY(60));
    int left = PixelWorldX(20), bottom = PixelWorldY(40), width = PixelWorldX(40) - PixelWorldX(20),
        height = PixelWorldY(20) - PixelWorldY(40);
    ASSERT_TRUE(target.BitBlt(left, bottom, width, height, &m_dc, left, bottom, SRCCOPY));

    EXPECT_EQ(picture.GetPixel(20, 20), kBlue);
    EXPECT_EQ(picture.GetPixel(39, 39), kBlue);
    EXPECT_EQ(picture.GetPixel(40, 30), kBlack);
    EXPECT_EQ(picture.GetPixel(30, 40), kBlack);
    EXPECT_EQ(picture.GetPixel(19, 30), kBlack);
    EXPECT_EQ(picture.GetPixel(15, 15), kBlack);
    // A source without a bitmap is refused.
    CMemoryDC empty;
    EXPECT_FALSE(target.BitBlt(0, 0, 100, 100, &empty, 0, 0, SRCCOPY));
}

TEST(BitmapTest, RefusesEmptySizesAndReadsNothingOutsideItself) {
    CMemoryDC dc;
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(&dc, 0, 10));
    EXPECT_FALSE(bitmap.CreateCompatibleBitmap(&dc, 10, -1));
    EXPECT_FALSE(bitmap.IsValid());
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 3));
    EXPECT_EQ(bitmap.GetSize(), CSize(4, 3));
    EXPECT_EQ(bitmap.GetPixel(0, 0), kBlack);
    EXPECT_EQ(bitmap.GetPixel(4, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(-1, 2), 0u);
}

TEST(BitmapTest, DeletingASelectedBitmapTakesItOutOfItsContext) {
    CMemoryDC dc;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr);
    bitmap.DeleteObject();
    EXPECT_EQ(dc.GetSelectedBitmap(), nullptr);
    // Drawing without a bitmap does nothing and does not fail.
    dc.Rectangle(0, 0, 5, 5);
    EXPECT_FALSE(bitmap.IsValid());
}

TEST(BitmapTest, LoadsAPictureFileAndCopiesItToAnotherContext) {
    // A picture written by one bitmap and read back by another, then drawn through a context.
    CMemoryDC dc;
    CBitmap picture;
    ASSERT_TRUE(picture.CreateCompatibleBitmap(&dc, 8, 6));
    dc.SelectObject(&picture);
    dc.PatBlt(0, 0, 8, 6, WHITENESS);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(CBrush(kRed));
    dc.Rectangle(2, 1, 5, 4);
    dc.SelectObject(static_cast<CBitmap*>(nullptr));
    std::string path = ::testing::TempDir() + "quorvane-bitmap-test.png";
    ASSERT_TRUE(picture.SavePng(path.c_str()));

    CBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path));
    EXPECT_EQ(loaded.GetSize(), CSize(8, 6));
    EXPECT_EQ(loaded.GetPixel(2, 1), kRed);
    EXPECT_EQ(loaded.GetPixel(5, 1), kWhite);
    EXPECT_FALSE(loaded.LoadFromFile(path + ".falta"));
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_FALSE(loaded.LoadBitmap(4242));
}

// The context holds back a white clear and long one-pixel vertical lines and writes them later;
// every way of reading the picture, and the painter drawing over it, must come after that
// write. One logical unit a pixel.
TEST(MemoryDCHeldDrawingTest, EveryReadOfThePictureSeesWhatWasDrawn) {
    struct Held {
        const char* name;
        std::function<void(CDC&)> draw;
        COLORREF colour; // of pixel (70, 30)
    };
    const Held helds[] = {
        {"white clear", [](CDC& dc) { dc.PatBlt(0, 0, 100, 100, WHITENESS); }, kWhite},
        {"white clear partly under cells",
         [](CDC& dc) {
             dc.PatBlt(0, 0, 100, 100, WHITENESS);
             dc.SelectStockObject(NULL_PEN);
             dc.SelectObject(CBrush(kRed));
             for (int y = 0; y < 100; y += 10)
                 dc.Rectangle(10, y, 20, y + 10);
         },
         kWhite},
        {"vertical line across the picture",
         [](CDC& dc) {
             dc.SelectObject(CPen(PS_SOLID, 0, kBlue));
             dc.MoveTo(70, -5);
             dc.LineTo(70, 120);
         },
         kBlue},
    };
    // Each returns the colour that pixel (70, 30) has been read as.
    struct Read {
        const char* name;
        std::function<COLORREF(std::unique_ptr<CMemoryDC>&, CBitmap&)> read;
        bool drawsOver; // red over the pixel
    };
    const Read reads[] = {
        {"pixel", [](auto&, CBitmap& bitmap) { return bitmap.GetPixel(70, 30); }, false},
        {"copy to another context",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap&) {
             CMemoryDC other;
             CBitmap copy;
             copy.CreateCompatibleBitmap(&other, 100, 100);
             other.SelectObject(&copy);
             other.BitBlt(0, 0, 100, 100, dc.get(), 0, 0, SRCCOPY);
             return copy.GetPixel(70, 30);
         },
         false},
        {"copy within the picture",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap& bitmap) {
             dc->BitBlt(30, 50, 10, 10, dc.get(), 65, 25, SRCCOPY);
             return bitmap.GetPixel(35, 55);
         },
         false},
        {"file",
         [](auto&, CBitmap& bitmap) {
             const std::string path = ::testing::TempDir() + "quorvane-held-test.png";
             CBitmap loaded;
             if (!bitmap.SavePng(path.c_str()) || !loaded.LoadFromFile(path))
                 return kRed;
             return loaded.GetPixel(70, 30);
         },
         false},
        {"taken out of its context",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap& bitmap) {
             dc->SelectObject(static_cast<CBitmap*>(nullptr));
             return bitmap.GetPixel(70, 30);
         },
         false},
        {"selected into another context",
         [](auto&, CBitmap& bitmap) {
             CMemoryDC other;
             other.SelectObject(&bitmap);
             return bitmap.GetPixel(70, 30);
         },
         false},
        {"context destroyed",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap& bitmap) {
             dc.reset();
             return bitmap.GetPixel(70, 30);
         },
         false},
        {"disc drawn over it by the painter",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap& bitmap) {
             dc->SelectObject(CPen(PS_SOLID, 0, kBlack));
             dc->SelectObject(CBrush(kRed));
             dc->Ellipse(60, 20, 81, 41);
             return bitmap.GetPixel(70, 30);
         },
         true},
        {"clip changed, then an outline drawn over it",
         [](std::unique_ptr<CMemoryDC>& dc, CBitmap& bitmap) {
             const CRect block(60, 20, 80, 40);
             dc->SetClipPixels(&block);
             dc->SelectObject(CPen(PS_SOLID, 0, kRed));
             dc->SelectStockObject(NULL_BRUSH);
             dc->Rectangle(60, 30, 80, 50);
             return bitmap.GetPixel(70, 30);
         },
         true},
    };
    for (const Held& held : helds) {
        for (const Read& read : reads) {
            SCOPED_TRACE(std::string(held.name) + ", " + read.name);
            CBitmap bitmap;
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 100, 100));
            auto dc = std::make_unique<CMemoryDC>();
            dc->SelectObject(&bitmap);
            held.draw(*dc);
            EXPECT_EQ(read.read(dc, bitmap), read.drawsOver ? kRed : held.colour);
        }
    }
}

// Device pixels, one logical unit each: cells and horizontal lines, inside the picture, across
// its edges and wholly outside, cover exactly the pixels of their rule and nothing else.
TEST(MemoryDCPixelsTest, BlocksAndHorizontalLinesCoverExactlyTheirPixels) {
    constexpr int kSize = 40;
    struct Case {
        bool line; // else a filled block with no outline
        CPoint a;
        CPoint b;
    } cases[] = {
        {false, {5, 5}, {19, 19}},   {false, {19, 19}, {5, 5}},   {false, {-7, 30}, {6, 45}},
        {false, {35, -3}, {52, 8}},  {false, {-9, -9}, {-1, -1}}, {false, {10, 10}, {10, 20}},
        {true, {3, 7}, {30, 7}},     {true, {30, 8}, {3, 8}},     {true, {-10, 9}, {12, 9}},
        {true, {25, 10}, {60, 10}},  {true, {60, 11}, {-5, 11}},  {true, {4, 12}, {4, 12}},
        {true, {-20, 13}, {-2, 13}}, {true, {5, 39}, {45, 39}},
    };
    for (const Case& c : cases) {
        CMemoryDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kSize, kSize));
        dc.SelectObject(&bitmap);
        dc.PatBlt(0, 0, kSize, kSize, WHITENESS);
        if (c.line) {
            dc.SelectObject(CPen(PS_SOLID, 0, kRed));
            dc.MoveTo(c.a.x, c.a.y);
            dc.LineTo(c.b.x, c.b.y);
        } else {
            dc.SelectStockObject(NULL_PEN);
            dc.SelectObject(CBrush(kBlue));
            dc.Rectangle(c.a.x, c.a.y, c.b.x, c.b.y);
        }
        int wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                bool covered;
                if (c.line) {
                    const int from = std::min(c.a.x, c.b.x + (c.a.x < c.b.x ? 0 : 1));
                    const int to = std::max(c.a.x, c.b.x - (c.a.x < c.b.x ? 1 : 0));
                    covered = y == c.a.y && from <= x && x <= to && c.a.x != c.b.x;
                } else {
                    covered = std::min(c.a.x, c.b.x) <= x && x < std::max(c.a.x, c.b.x) &&
                              std::min(c.a.y, c.b.y) <= y && y < std::max(c.a.y, c.b.y);
                }
                const COLORREF want = covered ? (c.line ? kRed : kBlue) : kWhite;
                if (bitmap.GetPixel(x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << (c.line ? "line" : "block") << " (" << c.a.x << ", " << c.a.y
                                  << ")-(" << c.b.x << ", " << c.b.y << ") at pixel (" << x << ", "
                                  << y << ")";
            }
        }
    }
}

// A clip block: every kind of primitive, across the block's edges, inside it and wholly outside,
// gives inside the block exactly the pixels of the same drawing without a clip and leaves every
// pixel outside it as it was.
TEST(MemoryDCPixelsTest, ClipBlockKeepsThePixelsInsideAndTouchesNothingOutside) {
    constexpr int kSize = 80;
    const CRect clips[] = {CRect(20, 25, 50, 47), CRect(0, 0, 9, 80), CRect(70, 70, 95, 95)};
    auto draw = [](CMemoryDC& dc) {
        dc.PatBlt(10, 10, 60, 60, WHITENESS);
        dc.SelectObject(CPen(PS_SOLID, 0, kRed));
        const CPoint ends[] = {{75, 33},  {3, 40},   {35, 2}, {38, 79}, {60, 60},
                               {2, 5},    {70, 12},  {9, 71}, {26, 30}, {36, 36},
                               {-30, 50}, {44, 200}, {79, 76}};
        for (const CPoint& e : ends) {
            dc.MoveTo(35, 36);
            dc.LineTo(e.x, e.y);
        }
        dc.MoveTo(21, 0);
        dc.LineTo(21, 80); // vertical, down a column
        dc.MoveTo(48, 78);
        dc.LineTo(48, 5); // and up
        dc.SelectObject(CPen(PS_DOT, 0, kBlack));
        for (int mode : {TRANSPARENT, OPAQUE}) {
            dc.SetBkMode(mode);
            dc.MoveTo(5, 30 + 10 * (mode == OPAQUE));
            dc.LineTo(77, 48 + 10 * (mode == OPAQUE));
        }
        dc.SelectObject(CPen(PS_GEOMETRIC | PS_ENDCAP_SQUARE, 5, kBlue));
        dc.MoveTo(12, 70);
        dc.LineTo(60, 22);
        dc.SelectObject(CPen(PS_SOLID, 0, kBlack));
        dc.SelectObject(CBrush(RGB(0, 128, 0)));
        dc.Rectangle(15, 45, 28, 60);
        dc.Ellipse(40, 15, 58, 33);
        dc.Rectangle(0, 0, 4, 4); // outside every clip but the edge one
    };
    CMemoryDC whole;
    CBitmap wholeBits;
    ASSERT_TRUE(whole.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(wholeBits.CreateCompatibleBitmap(&whole, kSize, kSize));
    whole.SelectObject(&wholeBits);
    draw(whole);
    for (const CRect& clip : clips) {
        SCOPED_TRACE(std::to_string(clip.left) + "," + std::to_string(clip.top));
        CMemoryDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, kSize, kSize));
        dc.SelectObject(&bitmap);
        dc.SetClipPixels(&clip);
        draw(dc);
        int wrong = 0, drawn = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool inside =
                    clip.left <= x && x < clip.right && clip.top <= y && y < clip.bottom;
                const COLORREF expected = inside ? wholeBits.GetPixel(x, y) : kBlack;
                wrong += bitmap.GetPixel(x, y) != expected;
                drawn += inside && bitmap.GetPixel(x, y) != kBlack;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(drawn, 0);
        // Lifting the clip lets the next drawing reach everywhere again.
        dc.SetClipPixels(nullptr);
        dc.PatBlt(0, 0, kSize, kSize, WHITENESS);
        EXPECT_EQ(bitmap.GetPixel(kSize - 1, kSize - 1), kWhite);
        EXPECT_EQ(bitmap.GetPixel(0, 0), kWhite);
    }
}

} // namespace
