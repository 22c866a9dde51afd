// The Ver menu's colours: "Escala de colores" chooses the map's colour rule, which the scene
// keeps, and "Leyenda de colores" shows a colour bar with its voltage marks beside the plane,
// without changing a pixel of the plane, and is kept in the application's settings. The colours
// are checked against the rules as MapColours.h writes them, not the program's own functions.

#include "ViewFixture.h"

#include "MapColours.h"
#include "MenuItems.h"

#include "platform/core/CRecordingDC.h"
#include "platform/ui/CWinApp.h"
#include "view/ColorLegend.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kStrip = kLegendStripWidth;

class ColorLegendTest : public ViewTest {
protected:
    // What the screen shows of the view once everything is settled and painted.
    std::unique_ptr<CBitmap> Screen() {
        Settle();
        auto screen = std::make_unique<CBitmap>();
        EXPECT_TRUE(AfxGrabClient(view, screen.get()));
        return screen;
    }
    void ShowLegend(bool show) {
        if (view->IsLegendShown() != show)
            Command(ID_VIEW_LEGEND);
        ASSERT_EQ(view->IsLegendShown(), show);
    }
    void Fit(bool fit) {
        if (view->IsPlaneFitted() != fit)
            Command(ID_VIEW_FIT_PLANE);
    }
    std::vector<TestMenuItem> ScaleItems() {
        return AfxOpenSubmenu(frame, 2, "&Escala de colores");
    }
};

TEST_F(ColorLegendTest, TheMenuShowsTheRuleInUseAndTheLegend) {
    const auto checks = [&] {
        const std::vector<TestMenuItem> scale = ScaleItems();
        EXPECT_EQ(scale.size(), 2u);
        return std::vector<bool>{MenuItemOf(scale, ID_VIEW_SCALE_NORMAL).checked,
                                 MenuItemOf(scale, ID_VIEW_SCALE_LOGARITHMIC).checked,
                                 MenuItemOf(AfxOpenMenu(frame, 2), ID_VIEW_LEGEND).checked};
    };
    EXPECT_EQ(MenuItemOf(ScaleItems(), ID_VIEW_SCALE_NORMAL).text, "&Normal");
    EXPECT_EQ(MenuItemOf(ScaleItems(), ID_VIEW_SCALE_LOGARITHMIC).text, "&Logarítmica");
    EXPECT_EQ(MenuItemOf(AfxOpenMenu(frame, 2), ID_VIEW_LEGEND).text, "&Leyenda de colores");
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(doc->IsModified());

    // The rule goes to the scene, which is then modified, and back.
    ASSERT_TRUE(AfxChooseMenuItem(frame, ID_VIEW_SCALE_LOGARITHMIC));
    EXPECT_EQ(doc->GetDisplay().colorScale, ColorScale::Logarithmic);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(AfxChooseMenuItem(frame, ID_VIEW_LEGEND));
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, true}));
    ASSERT_TRUE(AfxChooseMenuItem(frame, ID_VIEW_SCALE_NORMAL));
    EXPECT_EQ(doc->GetDisplay().colorScale, ColorScale::Normal);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true}));

    // A scene saved with the other rule brings it back when it is opened; a new one has the
    // normal rule. The legend is the application's, not the scene's.
    ASSERT_TRUE(AfxChooseMenuItem(frame, ID_VIEW_SCALE_LOGARITHMIC));
    const std::string path = ::testing::TempDir() + "escala-colores.qvn";
    ASSERT_TRUE(doc->OnSaveDocument(path));
    FileNew();
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true}));
    ASSERT_TRUE(doc->OnOpenDocument(path));
    view->OnInitialUpdate(); // as the template does after an open
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, true}));
    ASSERT_TRUE(AfxChooseMenuItem(frame, ID_VIEW_LEGEND));
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    std::remove(path.c_str());
}

// The cells on the screen take the colour of the rule in use, computed here from the charge.
TEST_F(ColorLegendTest, TheMapFollowsTheRuleOnTheScreen) {
    PlaceCharge(5000, 5000);
    for (const ColorScale scale : {ColorScale::Logarithmic, ColorScale::Normal}) {
        SCOPED_TRACE(static_cast<int>(scale));
        Command(scale == ColorScale::Normal ? ID_VIEW_SCALE_NORMAL : ID_VIEW_SCALE_LOGARITHMIC);
        const auto screen = Screen();
        int coloured = 0;
        // Nodes 0.2 m to 4 m from the charge: 45 V down to 2.2 V; sampled 40 units off the node,
        // inside its cell and off the field's arrow and the charge's disc.
        for (const int i : {10, 20, 30, 38, 42, 46, 48}) {
            const double volts = ExpectedPotential(i, 50);
            const COLORREF expected = ExpectedMapColour(scale, volts);
            EXPECT_EQ(At(*screen, 100 * i, 5040), expected) << i << ": " << volts << " V";
            coloured += expected != RGB(255, 255, 255);
        }
        EXPECT_GE(coloured, 6);
    }
}

// Shown and hidden, the plane's square shows the same pixels: at the fixed scale on a window
// wider than the plane and on one narrower than the plane and the strip (there the plane's part
// of the client), and fitted to a wide window (where the square moves to stay centred in the
// plane's part).
TEST_F(ColorLegendTest, ThePlanesPixelsDoNotChange) {
    PlaceCharge(3500, 5000);
    PlaceCharge(6500, 5000, false);
    PlaceLine(5000, 7000);
    Command(ID_SHOW_GRID_LINES);
    const struct {
        int width, height;
        bool fitted;
    } cases[] = {{1600, 1000, false}, {900, 700, false}, {1366, 768, true}, {600, 900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.fitted ? " ajustado" : ""));
        ShowLegend(false);
        Fit(c.fitted);
        AfxResizeClient(view, c.width, c.height);
        const auto hidden = Screen();
        // With the legend hidden the screen is the plane alone, drawn afresh.
        const auto drawn = RenderBackBuffer();
        ASSERT_NE(drawn, nullptr);
        EXPECT_TRUE(AfxSamePixels(*hidden, *drawn));
        ShowLegend(true);
        const auto shown = Screen();
        const int planeWidth = c.width - kStrip;
        ASSERT_EQ(view->PlaneWidth(), planeWidth);

        // Where the plane's square lies in each, and the part of it in view: at the fixed
        // scale its top-left corner is the client's, fitted it is centred in the plane's part.
        CPoint from(0, 0), to(0, 0);
        CSize part(std::min(kTestPlanePixels, planeWidth), std::min(kTestPlanePixels, c.height));
        if (c.fitted) {
            const int side = std::min(planeWidth, c.height);
            if (side != std::min(c.width, c.height)) {
                // A window too narrow for both: the square shrinks to fit the plane's part, and
                // shows what a window that narrow shows without the legend.
                AfxResizeClient(view, planeWidth, c.height);
                ShowLegend(false);
                const auto narrower = Screen();
                int differing = 0;
                for (int y = 0; y < c.height; ++y)
                    for (int x = 0; x < planeWidth; ++x)
                        differing += shown->GetPixel(x, y) != narrower->GetPixel(x, y);
                EXPECT_EQ(differing, 0);
                continue;
            }
            from = CPoint((c.width - side) / 2, (c.height - side) / 2);
            to = CPoint((planeWidth - side) / 2, (c.height - side) / 2);
            part = CSize(side, side);
        }
        int differing = 0;
        for (int y = 0; y < part.cy; ++y)
            for (int x = 0; x < part.cx; ++x)
                differing +=
                    hidden->GetPixel(from.x + x, from.y + y) != shown->GetPixel(to.x + x, to.y + y);
        EXPECT_EQ(differing, 0);
        // The strip holds the legend: the bar's deepest red and deepest blue.
        int reds = 0, blues = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = planeWidth; x < c.width; ++x) {
                reds += shown->GetPixel(x, y) == RGB(255, 0, 0);
                blues += shown->GetPixel(x, y) == RGB(0, 0, 255);
            }
        EXPECT_GT(reds, 0);
        EXPECT_GT(blues, 0);
    }
}

// Each tick of the bar stands at a mark, in order from the top, and the bar's colour there is
// the mark's colour under the rule; along the bar the colour deepens steadily from the deepest
// blue at the bottom, through white, to the deepest red at the top.
TEST_F(ColorLegendTest, TheBarShowsEachMarksColourUnderTheRule) {
    AfxResizeClient(view, 1600, 900);
    ShowLegend(true);
    const struct {
        ColorScale scale;
        std::vector<double> marks; // top to bottom
        std::vector<std::string> texts;
    } cases[] = {
        {ColorScale::Normal,
         {20, 10, 5, 2, 1, 0, -1, -2, -5, -10, -20},
         {"+20 V", "+10 V", "+5 V", "+2 V", "+1 V", "0 V", "-1 V", "-2 V", "-5 V", "-10 V",
          "-20 V"}},
        {ColorScale::Logarithmic,
         {1000, 100, 10, 1, 0, -1, -10, -100, -1000},
         {"+1000 V", "+100 V", "+10 V", "+1 V", "0 V", "-1 V", "-10 V", "-100 V", "-1000 V"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scale));
        Command(c.scale == ColorScale::Normal ? ID_VIEW_SCALE_NORMAL : ID_VIEW_SCALE_LOGARITHMIC);
        const auto screen = Screen();
        const CRect strip(1600 - kStrip, 0, 1600, 900);
        const CRect bar = LayoutColorLegend(strip, c.scale, 16).bar;
        const int middle = (bar.left + bar.right) / 2;

        // The ticks: black pixels just right of the bar's outline.
        std::vector<int> ticks;
        for (int y = 0; y < 900; ++y)
            if (screen->GetPixel(bar.right + 3, y) == RGB(0, 0, 0))
                ticks.push_back(y);
        ASSERT_EQ(ticks.size(), c.marks.size());
        for (std::size_t k = 0; k < ticks.size(); ++k)
            EXPECT_EQ(screen->GetPixel(middle, ticks[k]), ExpectedMapColour(c.scale, c.marks[k]))
                << c.marks[k] << " V";

        // Between the outline's top and bottom rows, every row a map colour, never redder than
        // the one above it; full red at the top, full blue at the bottom.
        std::vector<int> outline;
        for (int y = 0; y < 900; ++y)
            if (screen->GetPixel(middle, y) == RGB(0, 0, 0))
                outline.push_back(y);
        ASSERT_EQ(outline.size(), 2u);
        int previous = 255;
        for (int y = outline[0] + 1; y < outline[1]; ++y) {
            int depth = 0;
            ASSERT_TRUE(MapColourDepth(screen->GetPixel(middle, y), &depth)) << y;
            EXPECT_LE(depth, previous) << y;
            previous = depth;
        }
        EXPECT_EQ(screen->GetPixel(middle, outline[0] + 1), RGB(255, 0, 0));
        EXPECT_EQ(screen->GetPixel(middle, outline[1] - 1), RGB(0, 0, 255));

        // A label at each mark, in order, on its tick's row, and its text on the screen: dark
        // pixels right of each tick.
        CRecordingDC dc;
        DrawColorLegend(&dc, strip, c.scale);
        std::vector<std::string> texts;
        std::vector<int> labelRows, tickRows;
        for (const auto& call : dc.Calls()) {
            if (call.kind == CRecordingDC::Kind::Label) {
                texts.push_back(call.text);
                labelRows.push_back(call.rect.top);
            } else if (call.kind == CRecordingDC::Kind::Line && call.rect.left == bar.right + 1) {
                tickRows.push_back(call.rect.top);
            }
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(labelRows, tickRows);
        for (const int tick : ticks) {
            int dark = 0;
            for (int y = tick - 3; y <= tick + 3; ++y)
                for (int x = bar.right + 12; x < strip.right; ++x)
                    dark += GetRValue(screen->GetPixel(x, y)) < 100;
            EXPECT_GT(dark, 3) << tick;
        }
    }
}

// On a low window the marks come closer; labels are left off every other mark (or more) so that
// no two of them meet, and 0 V always keeps its label.
TEST(ColorLegendLayoutTest, LabelsNeverMeetOnALowWindow) {
    for (const ColorScale scale : {ColorScale::Normal, ColorScale::Logarithmic})
        for (const int height : {900, 400, 250, 150, 60}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(scale)) + " " + std::to_string(height));
            CRecordingDC dc;
            const int labelHeight = dc.GetLabelExtent("0 V").cy;
            DrawColorLegend(&dc, CRect(1000, 0, 1000 + kStrip, height), scale);
            std::vector<int> rows;
            bool zero = false;
            for (const auto& call : dc.Calls()) {
                if (call.kind == CRecordingDC::Kind::Label) {
                    rows.push_back(call.rect.top);
                    zero = zero || call.text == "0 V";
                }
            }
            EXPECT_TRUE(zero);
            if (height >= 150) {
                EXPECT_GE(rows.size(), 3u);
            }
            for (std::size_t k = 1; k < rows.size(); ++k)
                EXPECT_GE(rows[k] - rows[k - 1], labelHeight + 2) << rows[k];
        }
}

// The legend's strip is not the plane: a click there places nothing, the pointer is the arrow,
// and the keyboard cursor stops at the plane's edge.
TEST_F(ColorLegendTest, TheStripIsNotPartOfThePlane) {
    AfxResizeClient(view, 900, 700);
    ShowLegend(true);
    const int planeWidth = 900 - kStrip;
    Command(ID_TOOL_POSITIVE);
    ClickCharge(*frame, *view, CPoint(planeWidth + 10, 300));
    EXPECT_TRUE(doc->Charges().IsEmpty());
    ClickCharge(*frame, *view, CPoint(planeWidth - 1, 300));
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    EXPECT_EQ(doc->Charges().GetHead()->m_position.x, NearestWorldX(planeWidth - 1));

    Command(ID_TOOL_MOVE);
    AfxSimulateMouse(view, TestMouse::Move, CPoint(planeWidth + 10, 300));
    EXPECT_TRUE(AfxGetWindowCursor(view).arrow);

    EXPECT_EQ(view->VisiblePlane().right, NearestWorldX(planeWidth - 1));
    for (int k = 0; k < 12; ++k)
        AfxSimulateKey(view, VK_RIGHT, MK_CONTROL);
    EXPECT_EQ(view->KeyCursor().x, NearestWorldX(planeWidth - 1));
    EXPECT_NE(view->GetLastAnnouncement().find("borde del plano"), std::string::npos);

    // Hidden again, the whole width is the plane's.
    ShowLegend(false);
    EXPECT_EQ(view->VisiblePlane().right, NearestWorldX(899));

    // Fitted, clicks and the keyboard cursor find the plane where it is drawn: centred in the
    // plane's part, 1254 pixels wide at a laptop's size, so its 768-pixel square starts at 243.
    doc->DeleteCharge(doc->Charges().GetHead());
    AfxResizeClient(view, 1366, 768);
    Fit(true);
    ShowLegend(true);
    ClickCharge(*frame, *view, CPoint(243 + 384, 384));
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    EXPECT_EQ(doc->Charges().GetHead()->m_position, CFloatPoint(5000, 5000, 0));
    EXPECT_EQ(view->VisiblePlane(), CRect(0, 10000, 10000, 13)); // the last row is y = 13
    Key(VK_HOME);
    EXPECT_EQ(view->KeyCursor(), CPoint(5000, 5000));
}

// The choice is written to the application's settings when it changes, and a view made by a
// later start of the application reads it back; without settings the legend is hidden.
TEST_F(ColorLegendTest, TheChoiceSurvivesARestart) {
    EXPECT_FALSE(view->IsLegendShown());
    {
        CWinApp first("LeyendaColores");
        first.SetRegistryKey("Pruebas de Quorvane");
        Command(ID_VIEW_LEGEND);
        EXPECT_TRUE(view->IsLegendShown());
        EXPECT_EQ(first.GetProfileInt("Ver", "LeyendaColores", 0), 1);
    }
    {
        CWinApp second("LeyendaColores");
        second.SetRegistryKey("Pruebas de Quorvane");
        CQuorvaneView restarted;
        EXPECT_TRUE(restarted.IsLegendShown());
        Command(ID_VIEW_LEGEND);
        EXPECT_FALSE(view->IsLegendShown());
    }
    CWinApp third("LeyendaColores");
    third.SetRegistryKey("Pruebas de Quorvane");
    CQuorvaneView again;
    EXPECT_FALSE(again.IsLegendShown());
}

} // namespace
