// End-to-end tests: the built program in a real X server (Xvfb), with and without a window
// manager, driven by toolbar buttons and clicks on the plane through synthetic X input, checked
// on pixels of screenshots. The program writes where its toolbar buttons and its view are when
// QUORVANE_LAYOUT_FILE names a file, so that the tests need no knowledge of fonts or themes.
#include "Desktop.h"
#include "WorldPixels.h"

#include "platform/core/StandardIds.h"
#include "resources/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

bool HaveDesktopTools() {
    return HaveCommand("Xvfb") && HaveCommand("xdotool") && HaveCommand("xwd") &&
           HaveCommand("xprop");
}

// A world point's screen position: y up from the view's top-left corner at world (0, 10000).
std::pair<int, int> WorldToScreen(const Layout& l, int wx, int wy) {
    const CPoint p = WorldPixel(wx, wy, CPoint(l.viewX, l.viewY));
    return {p.x, p.y};
}

// Red disc pixels anywhere on the visible plane.
int RedOnPlane(const XwdImage& image, const Layout& l) {
    int red = 0;
    for (int y = l.viewY; y < l.viewY + std::min(l.viewH, kPlanePixels); y += 2)
        for (int x = l.viewX; x < l.viewX + std::min(l.viewW, kPlanePixels); x += 2)
            red += IsRed(image.at(x, y));
    return red;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDesktopTools())
            GTEST_SKIP()
                << "Xvfb, xdotool, xwd or xprop is missing (scripts/setup.sh installs them)";
        m_desktop = std::make_unique<Desktop>(1600, 1200, "", m_folder.Path().string());
        ASSERT_TRUE(m_desktop->Ready()) << m_desktop->Error();
        ASSERT_TRUE(m_desktop->Launch()) << "the program did not show its painted view";
    }

    const Layout& L() const { return m_desktop->CurrentLayout(); }
    void ClickWorld(int wx, int wy, int button = 1) {
        auto [x, y] = WorldToScreen(L(), wx, wy);
        ASSERT_TRUE(m_desktop->Click(x, y, button));
    }
    Rgb AtWorld(const XwdImage& image, int wx, int wy, int dx = 0, int dy = 0) const {
        auto [x, y] = WorldToScreen(L(), wx, wy);
        return image.at(x + dx, y + dy);
    }

    const ScratchFolder m_folder{"e2e-plain", kKeepFoldersVariable};
    std::unique_ptr<Desktop> m_desktop;
};

TEST_F(EndToEnd, ChargesLinesAndAnimationShowOnTheScreen) {
    // The plane starts white.
    XwdImage blank = m_desktop->Screenshot("blank");
    Rgb far = AtWorld(blank, 2000, 8000);
    EXPECT_EQ(far.r + far.g + far.b, 3 * 255);

    // With no fixed charge the mobile charge falls straight down under its weight and leaves a
    // dotted trail. The animation is slowed down to a 50 ms period first, so that a screenshot
    // catches the charge on its way.
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_MOBILE));
    ClickWorld(8000, 5000);
    bool seen = false;
    m_desktop->WaitForScreen(
        "placed", [&](const XwdImage& i) { return IsRed(AtWorld(i, 8000, 5000, 6, 6)); }, 10s,
        &seen);
    EXPECT_TRUE(seen) << "the mobile charge did not appear";
    auto [slowX, slowY] = L().buttons.at(ID_SLOW_DOWN);
    ASSERT_TRUE(m_desktop->Xdotool("mousemove " + std::to_string(slowX) + " " +
                                   std::to_string(slowY) + " click --repeat 24 --delay 30 1"));
    ASSERT_TRUE(m_desktop->ClickButton(ID_ANIMATION));
    int discY = 0;
    XwdImage moving = m_desktop->WaitForScreen(
        "moving",
        [&](const XwdImage& i) {
            discY = 0;
            for (int wy = 4990; wy > 0 && discY == 0; wy -= 7)
                if (IsRed(AtWorld(i, 8000, wy, 6, 0)))
                    discY = wy;
            return discY > 0 && discY < 4950;
        },
        10s);
    ASSERT_TRUE(m_desktop->ClickButton(ID_ANIMATION)); // stop: the charge goes back to its start
    ASSERT_GT(discY, 0) << "the mobile charge is not on its way down";
    EXPECT_LT(discY, 4950) << "the mobile charge did not move";
    int trail = 0;
    for (int wy = 4990; wy > discY + 10; wy -= 7)
        trail += IsDark(AtWorld(moving, 8000, wy));
    EXPECT_GT(trail, 2) << "no dotted trail between the start and the charge";

    // A positive charge: a red disc on a reddened map.
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    ClickWorld(2000, 8000);
    XwdImage positive = m_desktop->WaitForScreen(
        "positive",
        [&](const XwdImage& i) {
            return IsRed(AtWorld(i, 2000, 8000, 9, 9)) && IsReddened(AtWorld(i, 4800, 8000));
        },
        10s);
    EXPECT_TRUE(IsRed(AtWorld(positive, 2000, 8000, 9, 9)));
    Rgb map = AtWorld(positive, 2000 + 2800, 8000);
    EXPECT_EQ(map.r, 255);
    EXPECT_LT(map.g, 230);
    EXPECT_EQ(map.g, map.b);

    // A negative charge: a blue disc.
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_NEGATIVE));
    ClickWorld(5000, 8000);
    m_desktop->WaitForScreen(
        "negative", [&](const XwdImage& i) { return IsBlue(AtWorld(i, 5000, 8000, 9, 9)); }, 10s,
        &seen);
    EXPECT_TRUE(seen) << "no blue disc of the negative charge";

    // A new equipotential line is green: seeded midway between the opposite charges, it is the
    // zero line, the bisector, drawn whole: up from the seed to the top of the plane and down
    // from it, not only on one side of the click.
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_EQUIPOTENTIAL));
    ClickWorld(3500, 8000);
    int green = 0, above = 0, below = 0;
    auto greenRowsBetween = [&](const XwdImage& i, int fromY, int toY) {
        int rows = 0;
        for (int wy = fromY; wy <= toY; wy += 50) {
            bool hit = false;
            for (int dx = -3; dx <= 3 && !hit; ++dx)
                hit = IsGreen(AtWorld(i, 3500, wy, dx, 0));
            rows += hit;
        }
        return rows;
    };
    m_desktop->WaitForScreen(
        "line",
        [&](const XwdImage& i) {
            green = 0;
            for (int y = L().viewY; y < L().viewY + L().viewH; y += 1)
                for (int x = L().viewX; x < L().viewX + L().viewW; x += 1)
                    green += IsGreen(i.at(x, y));
            above = greenRowsBetween(i, 8300, 9800); // 31 rows
            below = greenRowsBetween(i, 6500, 7700); // 25 rows
            return green > 200 && above >= 28 && below >= 22;
        },
        10s);
    EXPECT_GT(green, 200);
    EXPECT_GE(above, 28) << "the line is not drawn above its seed";
    EXPECT_GE(below, 22) << "the line is not drawn below its seed";
}

// A charge dragged over the toolbar and released there stays on the plane, where the last move
// inside the view put it.
TEST_F(EndToEnd, AChargeDraggedOverTheToolbarStaysOnThePlane) {
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    ClickWorld(5000, 8000);
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_MOVE));
    bool seen = false;
    m_desktop->WaitForScreen(
        "placed", [&](const XwdImage& i) { return RedOnPlane(i, L()) > 50; }, 10s, &seen);
    ASSERT_TRUE(seen) << "the charge did not appear";

    auto [x, y] = WorldToScreen(L(), 5000, 8000);
    auto [barX, barY] = L().buttons.at(ID_TOOL_POSITIVE);
    ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(x) + " " +
                                   std::to_string(y) + " mousedown 1" + " mousemove --sync " +
                                   std::to_string(x) + " " + std::to_string(L().viewY + 40)));
    // The toolkit merges motion that queues up: the move inside the view must have been seen
    // before the pointer goes on, as it is when a user drags.
    m_desktop->WaitForScreen(
        "dragged", [&](const XwdImage& i) { return RedAround(i, x, L().viewY + 40, 14) > 20; }, 10s,
        &seen);
    ASSERT_TRUE(seen) << "the drag inside the view did not move the charge";
    ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(barX) + " " +
                                   std::to_string(barY) + " mouseup 1"));
    // The voltage map off and on again repaints the whole view from the model: the charge is
    // where the last move inside the view put it.
    ASSERT_TRUE(m_desktop->ClickButton(ID_SHOW_VOLTAGE));
    ASSERT_TRUE(m_desktop->ClickButton(ID_SHOW_VOLTAGE));
    m_desktop->WaitForScreen(
        "dropped", [&](const XwdImage& i) { return RedAround(i, x, L().viewY + 40, 14) > 20; }, 10s,
        &seen);
    EXPECT_TRUE(seen) << "the charge left the plane";
}

// A double click with the positive-charge tool places one charge: one deletion leaves none.
TEST_F(EndToEnd, ADoubleClickPlacesOneCharge) {
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    auto [x, y] = WorldToScreen(L(), 5000, 5000);
    ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(x) + " " +
                                   std::to_string(y) + " click --repeat 2 --delay 40 1"));
    bool seen = false;
    m_desktop->WaitForScreen(
        "double", [&](const XwdImage& i) { return RedAround(i, x, y, 12) > 20; }, 10s, &seen);
    ASSERT_TRUE(seen) << "no charge after the double click";
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_DELETE));
    ASSERT_TRUE(m_desktop->Click(x, y));
    m_desktop->WaitForScreen(
        "deleted", [&](const XwdImage& i) { return RedOnPlane(i, L()) == 0; }, 10s, &seen);
    EXPECT_TRUE(seen) << "a charge is left after one deletion";
}

// From the keyboard alone: Home brings the cursor to the grid node nearest the centre of the
// visible plane, Space places a charge there with the positive tool, and with the move tool Space
// picks it up, the arrows carry it and Enter drops it. The screen shows the charge where those
// keys put it in the model, and the crosshair over it.
TEST_F(EndToEnd, AChargePlacedAndMovedWithTheKeysShowsWhereTheKeysPutIt) {
    // The visible plane runs from world 0 at the view's left and top edges to the world point
    // of its last pixel column and row; the cursor's centre is the grid node nearest its middle.
    const int rightWorld = NearestWorldX(std::min(L().viewW, kTestPlanePixels) - 1);
    const int bottomWorld = NearestWorldY(std::min(L().viewH, kTestPlanePixels) - 1);
    const int centreX = (rightWorld / 2 + 50) / 100 * 100;
    const int centreY = ((bottomWorld + kTestWorldSide) / 2 + 50) / 100 * 100;

    // Without the colour map the discs stand out on white. The toolbar's buttons leave the
    // keyboard focus in the view.
    ASSERT_TRUE(m_desktop->ClickButton(ID_SHOW_VOLTAGE));
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    ASSERT_TRUE(m_desktop->Xdotool("key --delay 60 Home Up Up space"));
    bool seen = false;
    auto [placedX, placedY] = WorldToScreen(L(), centreX, centreY + 200);
    m_desktop->WaitForScreen(
        "keys-placed", [&](const XwdImage& i) { return RedAround(i, placedX, placedY, 14) > 20; },
        10s, &seen);
    ASSERT_TRUE(seen) << "no charge where Space put it";

    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_MOVE));
    ASSERT_TRUE(m_desktop->Xdotool("key --delay 60 space ctrl+Right Down Down Down Return"));
    auto [movedX, movedY] = WorldToScreen(L(), centreX + 1000, centreY - 100);
    XwdImage moved = m_desktop->WaitForScreen(
        "keys-moved",
        [&](const XwdImage& i) {
            return RedAround(i, movedX, movedY, 14) > 20 && RedAround(i, placedX, placedY, 14) == 0;
        },
        10s, &seen);
    EXPECT_TRUE(seen) << "the charge is not where the arrows carried it";
    // The crosshair: black at its centre and along its arms, over the charge's disc.
    EXPECT_TRUE(IsDark(moved.at(movedX, movedY)));
    EXPECT_TRUE(IsDark(moved.at(movedX + 8, movedY)));
    EXPECT_TRUE(IsDark(moved.at(movedX, movedY - 8)));
}

// A window made larger after its first paint shows the map over the whole plane it now shows.
// Without a window manager the program takes the working area that the root window announces;
// the test then makes the window as large as the screen.
TEST(EndToEndGrowth, AWindowGrownAfterItsFirstPaintColoursTheWholePlane) {
    if (!HaveDesktopTools())
        GTEST_SKIP() << "Xvfb, xdotool, xwd or xprop is missing (scripts/setup.sh installs them)";
    const ScratchFolder scratch("e2e-grown", kKeepFoldersVariable);
    const std::string folder = scratch.Path().string();
    {
        Desktop desktop(1700, 1700, "", folder);
        ASSERT_TRUE(desktop.Ready()) << desktop.Error();
        ASSERT_TRUE(desktop.SetWorkArea(1000, 700));
        ASSERT_TRUE(desktop.Launch()) << "the program did not show its painted view";
        ASSERT_EQ(desktop.CurrentLayout().frameW, 1000) << "the work area was not taken";
        ASSERT_LT(desktop.CurrentLayout().viewH, 700);
        ASSERT_TRUE(desktop.ResizeMainWindow(1700, 1700));
        ASSERT_TRUE(WaitFor(
            [&] { return desktop.ReadLayout() && desktop.CurrentLayout().viewH > kPlanePixels; },
            15s))
            << "the window did not grow";
        const Layout& l = desktop.CurrentLayout();
        // A charge near the plane's bottom right corner, far outside the first view.
        const int x = l.viewX + kPlanePixels - 45;
        const int y = l.viewY + kPlanePixels - 45;
        ASSERT_TRUE(desktop.ClickButton(ID_TOOL_POSITIVE));
        ASSERT_TRUE(desktop.Click(x, y));
        bool seen = false;
        desktop.WaitForScreen(
            "grown",
            [&](const XwdImage& i) {
                return RedAround(i, x, y, 12) > 20 && IsReddened(i.at(x - 30, y)) &&
                       IsReddened(i.at(x, y - 30)) && IsReddened(i.at(x - 30, y - 30)) &&
                       IsReddened(i.at(x - 300, y - 300));
            },
            15s, &seen);
        EXPECT_TRUE(seen) << "the grown part of the plane has no colour map";
    }
}

// The shipped examples' equipotential lines as a user opens them: the lines around two equal
// charges close below and beside their charges, the quadrupole's zero lines run on through the
// centre, and with the plane fitted to the window (Ctrl+F) the capacitor's zero line, which runs
// off both sides of the plane, stops at the plane's edges instead of crossing the margins.
TEST(EndToEndLines, ExampleLinesAreWholeAndStayOnThePlane) {
    if (!HaveDesktopTools())
        GTEST_SKIP() << "Xvfb, xdotool, xwd or xprop is missing (scripts/setup.sh installs them)";
    const ScratchFolder scratch("e2e-lines", kKeepFoldersVariable);
    const std::string folder = scratch.Path().string();
    {
        Desktop desktop(1600, 1200, "", folder);
        ASSERT_TRUE(desktop.Ready()) << desktop.Error();
        const std::string examples = QUORVANE_EXAMPLES_DIR;
        // Green within two pixels of the world points from (x, y) to (x + dx n, y + dy n).
        auto greenAlong = [&](const XwdImage& image, int x, int y, int dx, int dy, int n) {
            for (int k = 0; k <= n; ++k) {
                auto [sx, sy] = WorldToScreen(desktop.CurrentLayout(), x + k * dx, y + k * dy);
                for (int d = -2; d <= 2; ++d)
                    if (IsGreen(image.at(sx + (dx == 0 ? d : 0), sy + (dy == 0 ? d : 0))))
                        return true;
            }
            return false;
        };

        ASSERT_TRUE(desktop.Launch({examples + "/carga-desviada.qvn"}));
        bool seen = false;
        desktop.WaitForScreen(
            "equal-charges",
            [&](const XwdImage& i) {
                bool closed = true;
                for (int x : {3000, 7000})
                    closed = closed && greenAlong(i, x, 4700, 0, -10, 150) && // below
                             greenAlong(i, x - 300, 5000, -10, 0, 150);       // beside
                return closed;
            },
            15s, &seen);
        EXPECT_TRUE(seen) << "a line around one of the two equal charges does not close";
        desktop.Quit();

        ASSERT_TRUE(desktop.Launch({examples + "/cuadrupolo.qvn"}));
        seen = false;
        desktop.WaitForScreen(
            "quadrupole",
            [&](const XwdImage& i) {
                // Every 100 units along each arm of the cross, both sides of the centre.
                for (int k = 1; k <= 20; ++k)
                    if (!greenAlong(i, 5000, 5000 - 100 * k, 0, 0, 0) ||
                        !greenAlong(i, 5000, 5000 + 100 * k, 0, 0, 0) ||
                        !greenAlong(i, 5000 - 100 * k, 5000, 0, 0, 0) ||
                        !greenAlong(i, 5000 + 100 * k, 5000, 0, 0, 0))
                        return false;
                return true;
            },
            15s, &seen);
        EXPECT_TRUE(seen) << "the quadrupole's zero lines do not cross whole at the centre";
        desktop.Quit();

        ASSERT_TRUE(desktop.Launch({examples + "/condensador.qvn"}));
        ASSERT_TRUE(desktop.ClickButton(ID_TOOL_MOVE)); // leaves the keyboard focus in the view
        ASSERT_TRUE(desktop.Xdotool("key ctrl+f"));
        const Layout& l = desktop.CurrentLayout();
        const int side = std::min(l.viewW, l.viewH);
        const int left = l.viewX + (l.viewW - side) / 2, top = l.viewY + (l.viewH - side) / 2;
        ASSERT_GT(l.viewW - side, 40) << "no margin beside the fitted plane";
        // The zero line seen where the fitted mapping puts it, near the plane's edges, and no
        // green pixel beside the plane.
        auto fittedGreen = [&](const XwdImage& i, int wx) {
            const int x = left + wx * side / 10000, y = top + side / 2;
            for (int d = -2; d <= 2; ++d)
                if (IsGreen(i.at(x, y + d)))
                    return true;
            return false;
        };
        auto greenBeside = [&](const XwdImage& i) {
            int green = 0;
            for (int y = l.viewY; y < l.viewY + l.viewH; ++y)
                for (int x = l.viewX; x < l.viewX + l.viewW; ++x)
                    green += (x < left - 1 || x > left + side) && IsGreen(i.at(x, y));
            return green;
        };
        seen = false;
        XwdImage fitted = desktop.WaitForScreen(
            "fitted",
            [&](const XwdImage& i) {
                return fittedGreen(i, 300) && fittedGreen(i, 9700) && greenBeside(i) == 0;
            },
            15s, &seen);
        EXPECT_TRUE(seen) << "the fitted plane's zero line is missing or runs over the margins ("
                          << greenBeside(fitted) << " green pixels beside the plane)";
    }
}

// ---- On real desktops ------------------------------------------------------------------------

struct DesktopCase {
    const char* windowManager; // "" for none
    int width, height;
};

std::string CaseName(const ::testing::TestParamInfo<DesktopCase>& info) {
    const std::string wm = *info.param.windowManager ? info.param.windowManager : "none";
    return wm + "_" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
void PrintTo(const DesktopCase& c, std::ostream* out) {
    *out << CaseName({c, 0});
}

class OnADesktop : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override {
        if (!HaveDesktopTools())
            GTEST_SKIP()
                << "Xvfb, xdotool, xwd or xprop is missing (scripts/setup.sh installs them)";
        const DesktopCase& c = GetParam();
        if (*c.windowManager && !HaveCommand(c.windowManager))
            GTEST_SKIP() << c.windowManager << " is missing (scripts/setup.sh installs it)";
        m_desktop = std::make_unique<Desktop>(c.width, c.height, c.windowManager, m_folder);
        ASSERT_TRUE(m_desktop->Ready()) << m_desktop->Error();
    }

    const ScratchFolder m_scratch{"e2e-" + CaseName({GetParam(), 0}), kKeepFoldersVariable};
    const std::string m_folder = m_scratch.Path().string();
    std::unique_ptr<Desktop> m_desktop;
};

// The program paints at once, at whatever size its window has; a window manager maximizes it some
// time later, and the view follows.
bool WaitForMaximized(Desktop& desktop) {
    return WaitFor(
        [&] { return desktop.ReadLayout() && desktop.CurrentLayout().frameW == desktop.Width(); },
        15s);
}

// Every launch: a charge near each corner of the visible plane shows the colour map around it,
// whatever the window manager did to the window on its way to the maximized size (the view may
// have painted first at a smaller size).
TEST_P(OnADesktop, EveryLaunchColoursTheWholeVisiblePlane) {
    constexpr int kLaunches = 5;
    for (int launch = 1; launch <= kLaunches; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        ASSERT_TRUE(m_desktop->Launch()) << "the program did not show its painted view";
        ASSERT_TRUE(WaitForMaximized(*m_desktop)) << "the window is not maximized";
        const PlaneCorners plane(m_desktop->CurrentLayout());
        ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
        for (const PlaneCorners::Corner& c : plane.corners)
            ASSERT_TRUE(m_desktop->Click(c.x, c.y));
        // Cells on each side of every charge that lie inside the plane are reddened.
        auto coloured = [&](const XwdImage& image) { return plane.Coloured(image); };
        bool seen = false;
        m_desktop->WaitForScreen("launch" + std::to_string(launch), coloured, 15s, &seen);
        EXPECT_TRUE(seen) << "a charge near a corner of the plane has no colour map around it";
        m_desktop->Quit();
    }
}

// Un-maximizing (a double click on the title bar) gives a window that fits the screen.
TEST_P(OnADesktop, TheRestoredWindowFitsTheScreen) {
    if (!*GetParam().windowManager)
        GTEST_SKIP() << "without a window manager there is no title bar";
    ASSERT_TRUE(m_desktop->Launch());
    ASSERT_TRUE(WaitForMaximized(*m_desktop)) << "the window is not maximized";
    const Layout maximized = m_desktop->CurrentLayout();
    const int titleX = maximized.frameX + maximized.frameW / 2;
    const int titleY = maximized.frameY + (maximized.viewY - maximized.frameY) / 8;
    ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(titleX) + " " +
                                   std::to_string(titleY) + " click --repeat 2 --delay 60 1"));
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_desktop->ReadLayout() && m_desktop->CurrentLayout().frameW < maximized.frameW;
        },
        15s))
        << "the window did not leave its maximized size";
    const Layout& l = m_desktop->CurrentLayout();
    EXPECT_GE(l.frameX, 0);
    EXPECT_GE(l.frameY, 0);
    EXPECT_LE(l.frameX + l.frameW, m_desktop->Width());
    EXPECT_LE(l.frameY + l.frameH, m_desktop->Height());
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnADesktop,
                         ::testing::Values(DesktopCase{"", 1700, 1700}, DesktopCase{"", 1366, 768},
                                           DesktopCase{"openbox", 1700, 1700},
                                           DesktopCase{"openbox", 1366, 768},
                                           DesktopCase{"xfwm4", 1700, 1700},
                                           DesktopCase{"xfwm4", 1366, 768}),
                         CaseName);

// ---- Dialogs under a window manager ------------------------------------------------------------

// The numbers of a window property as xprop prints them ("NAME(TYPE) = 0x3, 0x26, 0x1e").
std::vector<unsigned long> PropertyNumbers(const std::string& xprop) {
    std::vector<unsigned long> numbers;
    const auto equals = xprop.find('=');
    if (equals == std::string::npos)
        return numbers;
    std::istringstream in(xprop.substr(equals + 1));
    for (std::string word; std::getline(in, word, ',');)
        numbers.push_back(std::stoul(word, nullptr, 0));
    return numbers;
}

// The first window whose title matches, as xdotool names it; empty while there is none.
std::string WindowNamed(Desktop& desktop, const std::string& title) {
    std::istringstream ids(desktop.Output("xdotool search --name '" + title + "'"));
    std::string id;
    ids >> id;
    return id;
}

class DialogOnADesktop : public OnADesktop {};

// "Acerca de", a dialog of fixed size, asks the window manager for neither maximize nor minimize
// (the Motif hints' functions and decorations), and the window manager allows no maximize. A
// minimize that it still carries out (openbox offers one to every dialog, whatever its hints,
// and iconifies the main window with it) is undone: the modal dialog and the main window come
// back, and Escape then closes the dialog.
TEST_P(DialogOnADesktop, AFixedSizeDialogIsNeverMaximizedNorLost) {
    ASSERT_TRUE(m_desktop->Launch()) << "the program did not show its painted view";
    ASSERT_TRUE(WaitForMaximized(*m_desktop)) << "the window is not maximized";
    ASSERT_TRUE(m_desktop->ClickButton(ID_APP_ABOUT));
    std::string dialog;
    ASSERT_TRUE(WaitFor([&] { return !(dialog = WindowNamed(*m_desktop, "^Acerca de")).empty(); }))
        << "the dialog Acerca de did not open";
    // The window manager writes the actions it allows once it manages the window.
    std::string actions;
    ASSERT_TRUE(WaitFor([&] {
        actions = m_desktop->Output("xprop -id " + dialog + " _NET_WM_ALLOWED_ACTIONS");
        return actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos;
    })) << "the window manager does not manage the dialog: "
        << actions;

    constexpr unsigned long kHasFunctions = 1, kHasDecorations = 2;
    constexpr unsigned long kAll = 1, kFunctionMinimize = 8, kFunctionMaximize = 16;
    constexpr unsigned long kDecorationMinimize = 32, kDecorationMaximize = 64;
    const std::vector<unsigned long> motif =
        PropertyNumbers(m_desktop->Output("xprop -id " + dialog + " _MOTIF_WM_HINTS"));
    ASSERT_GE(motif.size(), 3u) << "the dialog has no Motif hints";
    EXPECT_EQ(motif[0] & (kHasFunctions | kHasDecorations), kHasFunctions | kHasDecorations);
    EXPECT_EQ(motif[1] & (kAll | kFunctionMinimize | kFunctionMaximize), 0u)
        << "functions 0x" << std::hex << motif[1];
    EXPECT_EQ(motif[2] & (kAll | kDecorationMinimize | kDecorationMaximize), 0u)
        << "decorations 0x" << std::hex << motif[2];
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    const bool offersMinimize = actions.find("_NET_WM_ACTION_MINIMIZE") != std::string::npos;
    if (std::string(GetParam().windowManager) == "xfwm4") {
        EXPECT_FALSE(offersMinimize) << "xfwm4 honours the hints: " << actions;
    }

    if (offersMinimize) {
        // The dialog's state once at the start and again at each change of it: the program
        // brings the dialog back faster than a poll would see it go. xprop reads the state when
        // told of a change, by which time the dialog may be back: a minimize and its undoing
        // print two states more, the last one normal; a dialog left minimized, one.
        const std::string spyLog = m_folder + "/dialog-state.txt";
        const int spyFd = ::open(spyLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        Child spy({"xprop", "-spy", "-id", dialog, "WM_STATE"},
                  {{"DISPLAY", m_desktop->DisplayName()}}, spyFd);
        if (spyFd >= 0)
            close(spyFd);
        auto states = [&] {
            std::vector<std::string> seen;
            std::istringstream log(ReadAll(spyLog));
            for (std::string line; std::getline(log, line);)
                if (auto at = line.find("window state: "); at != std::string::npos)
                    seen.push_back(line.substr(at + 14));
            return seen;
        };
        ASSERT_TRUE(WaitFor([&] { return !states().empty(); })) << "xprop -spy wrote nothing";
        ASSERT_TRUE(m_desktop->Xdotool("windowminimize " + dialog));
        std::vector<std::string> seen;
        EXPECT_TRUE(WaitFor([&] {
            seen = states();
            return seen.size() >= 3 && seen.back() == "Normal";
        })) << "the minimized dialog did not come back (its states: "
            << ::testing::PrintToString(seen) << ")";
        const std::string main = WindowNamed(*m_desktop, " - Quorvane$");
        ASSERT_FALSE(main.empty());
        std::string mainState;
        EXPECT_TRUE(WaitFor([&] {
            mainState = m_desktop->Output("xprop -id " + main + " WM_STATE _NET_WM_STATE");
            return mainState.find("window state: Normal") != std::string::npos &&
                   mainState.find("_NET_WM_STATE_HIDDEN") == std::string::npos;
        })) << "the main window did not come back: "
            << mainState;
    }

    ASSERT_TRUE(m_desktop->Xdotool("key Escape"));
    EXPECT_TRUE(WaitFor([&] { return WindowNamed(*m_desktop, "^Acerca de").empty(); }))
        << "Escape did not close the dialog";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DialogOnADesktop,
                         ::testing::Values(DesktopCase{"openbox", 1366, 768},
                                           DesktopCase{"xfwm4", 1366, 768}),
                         CaseName);

// ---- The first start ---------------------------------------------------------------------------

class FirstStart : public OnADesktop {};

// With no choice of the user's in the settings, the program starts with the whole plane in view
// exactly when the plane at the fixed scale does not fit the view: a charge near each corner of
// the plane shows. Ctrl+F then makes the user's choice, which the next start keeps.
TEST_P(FirstStart, TheWholePlaneIsInViewUnlessItFitsAtTheFixedScale) {
    fs::remove(SettingsFile(m_folder));
    const std::string scene = WriteCornerScene(m_folder);
    ASSERT_TRUE(m_desktop->Launch({scene})) << "the program did not show its painted view";
    ASSERT_TRUE(WaitForMaximized(*m_desktop)) << "the window is not maximized";
    const Layout l = m_desktop->CurrentLayout();
    const bool fits = PlaneFitsAtFixedScale(l);
    auto shows = [&](const XwdImage& i, bool fitted, int wx, int wy) {
        return PositiveChargeAt(i, PlanePoint(l, fitted, wx, wy));
    };
    bool seen = false;
    m_desktop->WaitForScreen(
        "first",
        [&](const XwdImage& i) {
            return std::all_of(std::begin(kCornerWorld), std::end(kCornerWorld),
                               [&](const int(&c)[2]) { return shows(i, !fits, c[0], c[1]); });
        },
        15s, &seen);
    EXPECT_TRUE(seen) << "the four charges near the plane's corners are not where the "
                      << (fits ? "fixed scale" : "fitted view") << " puts them in the " << l.viewW
                      << "x" << l.viewH << " view";

    // The other scale, chosen with the item's key once the view has the keyboard: the charge near
    // the top-left corner moves to where that scale puts it, at this start and at the next.
    auto chosen = [&](const XwdImage& i) {
        return shows(i, fits, 500, 9500) && !shows(i, !fits, 500, 9500);
    };
    const auto [middleX, middleY] = PlanePoint(l, !fits, 5000, 5000);
    ASSERT_TRUE(m_desktop->Click(middleX, middleY));
    ASSERT_TRUE(m_desktop->Xdotool("key ctrl+f"));
    m_desktop->WaitForScreen("chosen", chosen, 10s, &seen);
    EXPECT_TRUE(seen) << "Ctrl+F did not change the scale";
    m_desktop->Quit();
    ASSERT_TRUE(m_desktop->Launch({scene}));
    ASSERT_TRUE(WaitForMaximized(*m_desktop));
    ASSERT_EQ(m_desktop->CurrentLayout().viewW, l.viewW);
    m_desktop->WaitForScreen("kept", chosen, 15s, &seen);
    EXPECT_TRUE(seen) << "the next start did not keep the chosen scale";
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStart,
                         ::testing::Values(DesktopCase{"openbox", 1366, 768},
                                           DesktopCase{"openbox", 1920, 1080},
                                           DesktopCase{"openbox", 1700, 1700}),
                         CaseName);

} // namespace
