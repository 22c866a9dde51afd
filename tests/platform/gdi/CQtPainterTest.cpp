// The painter writes cells, clears and one-pixel solid lines straight into a plain picture's
// pixels. Here the same varied drawings go once through those direct writes and once through
// QPainter, and every pixel must agree, except that the one-pixel solid lines of the second
// picture are drawn by the classic integer line walk, pixel by pixel: that walk, which leaves
// out each segment's last pixel in the direction it is drawn, is what the picture's lines have
// always been (QPainter's own one-pixel lines do not always leave out the same pixel). In the
// direct picture the drawing passes over short lines by the context's clip box; the reference
// draws them all.
#include "WorldPixels.h"

#include "platform/gdi/CQtPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// One-pixel line from a up to, not including, b, as the classic integer line walk draws it,
// within a block of pixels.
void ReferenceWalk(QImage& image, QPoint a, QPoint b, const QRect& block, QRgb rgb) {
    const long long dx = std::llabs(static_cast<long long>(b.x()) - a.x());
    const long long dy = std::llabs(static_cast<long long>(b.y()) - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    long long err = dx - dy;
    int x = a.x(), y = a.y();
    while (x != b.x() || y != b.y()) {
        if (block.contains(x, y))
            image.setPixel(x, y, rgb);
        const long long e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

// A device context that hands its primitives to a painter on a given QPainter; with a walk
// image, its one-pixel solid lines go to the reference walk instead.
class PainterDC : public CDC {
public:
    PainterDC(QPainter& painter, QImage* walkInto, QRect block)
        : m_drawer(painter), m_walkInto(walkInto), m_block(block) {}
    CQtPainter& Drawer() { return m_drawer; }

protected:
    void DoLine(CPoint from, CPoint to) override {
        const CPen& pen = GetCurrentPen();
        // Each end converted afresh, rounded half away from zero.
        const QPoint a(static_cast<int>(std::lround(LogicalToDeviceX(from.x))),
                       static_cast<int>(std::lround(LogicalToDeviceY(from.y))));
        const QPoint b(static_cast<int>(std::lround(LogicalToDeviceX(to.x))),
                       static_cast<int>(std::lround(LogicalToDeviceY(to.y))));
        if (m_walkInto != nullptr && pen.Width() == 0 && pen.DashStyle() == PS_SOLID &&
            !pen.IsNull()) {
            const COLORREF c = pen.Color();
            ReferenceWalk(*m_walkInto, a, b, m_block,
                          qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            return;
        }
        m_drawer.Line(*this, from, to);
    }
    void DoRectangle(const CRect& r) override { m_drawer.Rectangle(*this, r); }
    void DoEllipse(const CRect& r) override { m_drawer.Ellipse(*this, r); }
    void DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) override {
        m_drawer.PatBlt(*this, x, y, width, height, rop);
    }
    bool DoBitBlt(int, int, int, int, CDC*, int, int, std::uint32_t) override { return false; }
    // The reference draws a polyline segment by segment.
    void DoPolyline(const CPoint* points, int count) override {
        if (m_walkInto != nullptr)
            CDC::DoPolyline(points, count);
        else
            m_drawer.Polyline(*this, points, count);
    }
    bool DoGetClipPixels(CRect* pixels) override {
        QRect block = m_block;
        if (m_walkInto == nullptr && !m_drawer.ClipPixels(&block))
            return false;
        *pixels = CRect(block.left(), block.top(), block.right() + 1, block.bottom() + 1);
        return true;
    }

private:
    CQtPainter m_drawer;
    QImage* m_walkInto;
    QRect m_block;
};

struct Scene {
    const char* name;
    QSize size;
    std::function<void(CDC&)> mapping;
};

// A drawing of every kind that has a direct path: clears, cells of every width from 1 to 40
// pixels (and across the edges), polylines of short segments in every direction (the field lines
// and arrows), long horizontal and vertical lines (the grid), segments with one or both ends
// outside the picture, and in between pen and brush changes, outlined rectangles and ellipses.
// Its primitives are the same for every path: they come from a fixed seed.
void DrawVaried(CDC& dc, QSize size, std::uint32_t seed, bool passOverByClipBox) {
    std::mt19937 random(seed);
    const auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
    };
    const auto colour = [&] { return RGB(between(0, 255), between(0, 255), between(0, 255)); };
    // The picture's extent in logical units, with a margin of a tenth outside it.
    CPoint corner[2] = {CPoint(0, 0), CPoint(size.width(), size.height())};
    dc.DPtoLP(corner, 2);
    const int x0 = std::min(corner[0].x, corner[1].x), x1 = std::max(corner[0].x, corner[1].x);
    const int y0 = std::min(corner[0].y, corner[1].y), y1 = std::max(corner[0].y, corner[1].y);
    const int mx = (x1 - x0) / 10 + 1, my = (y1 - y0) / 10 + 1;
    const auto anyX = [&] { return between(x0 - mx, x1 + mx); };
    const auto anyY = [&] { return between(y0 - my, y1 + my); };
    const double unit = 1.0 / dc.ScaleX(); // logical units per pixel

    dc.PatBlt(x0, y0, x1 - x0, y1 - y0, WHITENESS);
    // Cells, on a lattice like the map's and scattered with every width.
    dc.SelectStockObject(NULL_PEN);
    const int cell = static_cast<int>(15 * unit) + 1;
    for (int x = x0 - cell; x < x1 + cell; x += cell - cell / 12)
        for (int y = y1 + cell; y > y0 - cell; y -= cell - cell / 12) {
            dc.SelectObject(CBrush(colour()));
            dc.Rectangle(x - cell / 2, y + cell / 2, x + cell / 2 + cell / 13, y - cell / 2);
        }
    for (int k = 0; k < 300; ++k) {
        dc.SelectObject(CBrush(colour()));
        const int x = anyX(), y = anyY();
        const int w = static_cast<int>(between(1, 40) * unit),
                  h = static_cast<int>(between(1, 40) * unit);
        dc.Rectangle(x, y, x + (k % 2 ? w : -w), y + (k % 3 ? h : -h));
    }
    // A second clear over part of the picture, with columns of cells over it that do not
    // cover it whole: of different heights, some with a row left out between two cells, some
    // with a column left out before them.
    dc.PatBlt(x0 + (x1 - x0) / 5, y0 + (y1 - y0) / 6, (x1 - x0) / 2, (y1 - y0) / 2, WHITENESS);
    for (int column = 0, x = x0 + (x1 - x0) / 6; column < 12; ++column, x += cell - cell / 12) {
        if (between(0, 3) == 0)
            x += static_cast<int>(2 * unit);
        const int rows = between(4, 8), gapAt = between(0, 10);
        for (int row = 0, y = y0 + (y1 - y0) * 3 / 4; row < rows; ++row, y -= cell - cell / 12) {
            if (row == gapAt)
                y -= static_cast<int>(2 * unit);
            dc.SelectObject(CBrush(colour()));
            dc.Rectangle(x, y, x + cell, y - cell);
        }
    }
    // Polylines of short steps, every other one in a single call, and arrows: a shaft and two
    // short barbs.
    for (int line = 0; line < 40; ++line) {
        dc.SelectObject(CPen(PS_SOLID, 0, colour()));
        int x = anyX(), y = anyY();
        dc.MoveTo(x, y);
        std::vector<CPoint> points{CPoint(x, y)};
        for (int k = 0; k < 150; ++k) {
            // Now and then the mapping moves in the middle of a polyline.
            if (k == 75 && line % 4 == 1) {
                if (line % 8 == 1) {
                    dc.Polyline(points.data(), static_cast<int>(points.size()));
                    points = {points.back()};
                }
                dc.SetViewportOrg(dc.GetViewportOrg().x + line % 3 - 1, dc.GetViewportOrg().y + 1);
            }
            x += static_cast<int>(between(-6, 6) * unit) + between(-3, 3);
            y += static_cast<int>(between(-6, 6) * unit) + between(-3, 3);
            if (line % 2 == 1)
                points.emplace_back(x, y);
            else
                dc.LineTo(x, y);
        }
        dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    // Short polylines and arrows anywhere, passed over in the direct picture, as a scene does,
    // when they lie wholly on one side outside the clip box: the box must hold every one that
    // could change a pixel, as the reference draws them all.
    CRect box;
    dc.GetClipBox(&box);
    for (int k = 0; k < 1500; ++k) {
        dc.SelectObject(CPen(PS_SOLID, 0, colour()));
        // Half of them start within three pixels of the box's edges, where rounding decides.
        const int nearX =
            (k % 4 < 2 ? box.left : box.right) + static_cast<int>(between(-3, 3) * unit);
        const int nearY =
            (k % 4 < 2 ? box.top : box.bottom) + static_cast<int>(between(-3, 3) * unit);
        CPoint points[4] = {CPoint(k % 4 == 0 || k % 4 == 3 ? nearX : anyX(),
                                   k % 4 == 1 || k % 4 == 2 ? nearY : anyY())};
        for (int i = 1; i < 4; ++i)
            points[i] =
                CPoint(points[i - 1].x + static_cast<int>(between(-4, 4) * unit) + between(-2, 2),
                       points[i - 1].y + static_cast<int>(between(-4, 4) * unit));
        const int count = between(2, 4);
        int left = points[0].x, right = left, top = points[0].y, bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        if (passOverByClipBox &&
            (right < box.left || left > box.right || bottom < box.top || top > box.bottom))
            continue;
        if (k % 2) {
            dc.Polyline(points, count);
        } else {
            dc.MoveTo(points[0]);
            for (int i = 1; i < count; ++i)
                dc.LineTo(points[i]);
        }
    }
    dc.SelectStockObject(BLACK_PEN);
    for (int k = 0; k < 400; ++k) {
        const int x = anyX(), y = anyY();
        const int tx = x + static_cast<int>(between(-14, 14) * unit);
        const int ty = y + static_cast<int>(between(-14, 14) * unit);
        dc.MoveTo(x, y);
        dc.LineTo(tx, ty);
        dc.LineTo(tx + static_cast<int>(between(-3, 3) * unit), ty + between(-2, 2));
        dc.MoveTo(tx, ty);
        dc.LineTo(tx + between(-9, 9), ty + static_cast<int>(between(-3, 3) * unit));
    }
    // Long segments: grid lines across the whole picture, and any two points.
    const CPen grey(PS_SOLID, 0, RGB(192, 192, 192));
    for (int k = 0; k < 30; ++k) {
        dc.SelectObject(k % 5 ? grey : CPen(PS_SOLID, 0, RGB(0, 0, 0)));
        const int x = x0 + (x1 - x0) * k / 30, y = y0 + (y1 - y0) * k / 30;
        dc.MoveTo(x, y1);
        dc.LineTo(x, y0);
        dc.MoveTo(k % 2 ? x0 : x1, y);
        dc.LineTo(k % 2 ? x1 : x0, y);
    }
    // Vertical segments of several colours over one another in a few columns, either way, most
    // with an end beyond the picture, and blocks filled over them straight after.
    for (int k = 0; k < 24; ++k) {
        dc.SelectObject(CPen(PS_SOLID, 0, colour()));
        const int x = x0 + (x1 - x0) * (k % 4 + 2) / 8;
        dc.MoveTo(x, anyY());
        dc.LineTo(x, k % 3 == 0 ? anyY() : k % 3 == 1 ? y0 - my / 2 : y1 + my / 2);
        if (k % 8 == 7) {
            dc.SelectStockObject(NULL_PEN);
            dc.SelectObject(CBrush(colour()));
            const int y = anyY();
            dc.Rectangle(x - static_cast<int>(3 * unit), y, x + static_cast<int>(2 * unit),
                         y - static_cast<int>(20 * unit));
        }
    }
    for (int k = 0; k < 60; ++k) {
        dc.SelectObject(CPen(PS_SOLID, 0, colour()));
        dc.MoveTo(anyX(), anyY());
        dc.LineTo(anyX(), anyY());
    }
    // Outlined shapes between the direct primitives, which the painter always draws itself.
    dc.SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    for (int k = 0; k < 20; ++k) {
        dc.SelectObject(CBrush(colour()));
        const int x = anyX(), y = anyY();
        if (k % 2)
            dc.Ellipse(x, y, x + static_cast<int>(20 * unit), y - static_cast<int>(20 * unit));
        else
            dc.Rectangle(x, y, x + static_cast<int>(9 * unit), y - static_cast<int>(30 * unit));
    }
}

// The picture of a drawing, through the painter's direct writes or through QPainter and the
// reference walk.
QImage Render(const Scene& scene, const QRect* clip, bool direct, std::uint32_t seed) {
    QImage image(scene.size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QRect block = clip != nullptr ? clip->intersected(image.rect()) : image.rect();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (!direct)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        PainterDC dc(painter, direct ? nullptr : &image, block);
        dc.Drawer().ForgetTools();
        if (clip != nullptr)
            dc.Drawer().SetClip(clip);
        scene.mapping(dc);
        DrawVaried(dc, scene.size, seed, direct);
    }
    return image;
}

TEST(QtPainterTest, DirectWritesGiveThePixelsOfThePainterAndTheLineWalk) {
    const Scene scenes[] = {
        // The simulation's world on 1400 pixels, y up; the picture shows a corner of it.
        {"world", QSize(320, 250), [](CDC& dc) { SetTestWorldMapping(dc, CPoint(-40, -30)); }},
        // A scale that is no simple fraction, with both origins off zero.
        {"odd scale", QSize(257, 301),
         [](CDC& dc) {
             dc.SetMapMode(MM_ISOTROPIC);
             dc.SetWindowOrg(-123, 4567);
             dc.SetWindowExt(7777, -6543);
             dc.SetViewportOrg(11, -7);
             dc.SetViewportExt(523, 611);
         }},
        // Half a pixel a unit, y up, across the picture's top left corner: ends on exact
        // halves, either side of zero.
        {"halves", QSize(150, 130),
         [](CDC& dc) {
             dc.SetMapMode(MM_ISOTROPIC);
             dc.SetWindowOrg(-37, 151);
             dc.SetWindowExt(400, -400);
             dc.SetViewportOrg(0, 0);
             dc.SetViewportExt(200, 200);
         }},
        // One logical unit a pixel.
        {"pixels", QSize(190, 140), [](CDC& dc) { dc.SetMapMode(MM_TEXT); }},
    };
    const QRect clips[] = {QRect(37, 21, 101, 77), QRect(-20, 60, 90, 500)};
    for (const Scene& scene : scenes) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            for (int k = -1; k < 2; ++k) {
                const QRect* clip = k < 0 ? nullptr : &clips[k];
                SCOPED_TRACE(std::string(scene.name) + " seed " + std::to_string(seed) +
                             (clip ? " clip " + std::to_string(k) : " whole"));
                const QImage direct = Render(scene, clip, true, seed);
                const QImage reference = Render(scene, clip, false, seed);
                int wrong = 0, coloured = 0;
                for (int y = 0; y < direct.height(); ++y)
                    for (int x = 0; x < direct.width(); ++x) {
                        const QRgb got = direct.pixel(x, y), want = reference.pixel(x, y);
                        coloured += got != qRgb(0, 0, 0) && got != qRgb(255, 255, 255);
                        if (got != want && ++wrong <= 5)
                            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << got
                                          << " against " << want;
                    }
                EXPECT_EQ(wrong, 0);
                EXPECT_GT(coloured, clip ? 1000 : 10000);
            }
        }
    }
}

} // namespace
