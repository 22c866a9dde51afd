// End-to-end tests on Wayland: the built program running natively in a headless sway of its own,
// at two output sizes, driven by a virtual pointer and wtype and checked on grim's screenshots
// with the positions of the program's layout report.
#include "WaylandDesktop.h"

#include "resources/Resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct OutputSize {
    int width, height;
};

std::string SizeName(const ::testing::TestParamInfo<OutputSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}
void PrintTo(const OutputSize& size, std::ostream* out) {
    *out << SizeName({size, 0});
}

bool IsWhite(Rgb c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

std::string Move(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y);
}

class OnWayland : public ::testing::TestWithParam<OutputSize> {
protected:
    void SetUp() override {
        if (const std::string missing = WaylandDesktop::Missing(); !missing.empty())
            GTEST_SKIP() << missing;
        m_desktop = std::make_unique<WaylandDesktop>(GetParam().width, GetParam().height, m_folder);
        ASSERT_TRUE(m_desktop->Ready()) << m_desktop->Error();
    }

    const Layout& L() const { return m_desktop->CurrentLayout(); }

    const ScratchFolder m_scratch{"e2e-wayland-" + SizeName({GetParam(), 0}), kKeepFoldersVariable};
    const std::string m_folder = m_scratch.Path().string();
    std::unique_ptr<WaylandDesktop> m_desktop;
};

// One launch goes through everything a user sees: the splash over the middle of the window, the
// window on the whole output, a charge placed and dragged with the map following it, the map over
// the whole visible plane, the restored size, and a standard error free of toolkit warnings.
TEST_P(OnWayland, TheProgramRunsNatively) {
    const int width = GetParam().width, height = GetParam().height;
    ASSERT_TRUE(m_desktop->Launch()) << "the program did not show its painted view";
    // The tiling compositor gives the window the whole output: positions are the output's.
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_desktop->ReadLayout() && L().space == "output" && L().frameW == width &&
                   L().frameH == height;
        },
        15s))
        << "the window does not cover the output (report in '" << L().space << "' space, frame "
        << L().frameW << "x" << L().frameH << ")";

    // The splash picture is drawn over the middle of the window, and a key takes it down. It is
    // there from the window's first frame on: whenever the window is reported at its size, the
    // picture is in its middle, without a wait.
    auto centred = [&] {
        return std::abs(L().popupX + L().popupW / 2 - width / 2) <= 1 &&
               std::abs(L().popupY + L().popupH / 2 - height / 2) <= 1;
    };
    if (L().popups > 0) {
        const Layout withSplash = L();
        const int centreY = withSplash.popupY + withSplash.popupH / 2;
        EXPECT_TRUE(centred()) << "the splash picture lies at " << withSplash.popupX << ","
                               << withSplash.popupY << " (" << withSplash.popupW << "x"
                               << withSplash.popupH << ")";
        bool shown = false;
        m_desktop->WaitForScreen(
            "splash",
            [&](const XwdImage& i) {
                // The picture's pixels inside its rectangle, the plane's white just outside it.
                int coloured = 0, samples = 0;
                for (int y = withSplash.popupY + 10; y < withSplash.popupY + withSplash.popupH - 10;
                     y += 20)
                    for (int x = withSplash.popupX + 10;
                         x < withSplash.popupX + withSplash.popupW - 10; x += 20, ++samples)
                        coloured += !IsWhite(i.at(x, y));
                return coloured * 4 > samples && IsWhite(i.at(withSplash.popupX - 8, centreY)) &&
                       IsWhite(i.at(withSplash.popupX + withSplash.popupW + 8, centreY));
            },
            3s, &shown);
        // The picture goes by itself after two seconds: on a slow machine it may be gone.
        if (m_desktop->ReadLayout() && L().popups > 0) {
            EXPECT_TRUE(shown) << "the splash picture is not where the report puts it";
            ASSERT_TRUE(m_desktop->Key("Escape"));
        }
    }
    ASSERT_TRUE(WaitFor([&] { return m_desktop->ReadLayout() && L().popups == 0; }, 10s))
        << "the splash picture did not go";

    // A charge placed, then dragged: the disc and the reddened map go with it.
    const int fromX = L().viewX + 200, fromY = L().viewY + 200;
    const int toX = L().viewX + 500, toY = L().viewY + 400;
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    ASSERT_TRUE(m_desktop->Click(fromX, fromY));
    bool seen = false;
    m_desktop->WaitForScreen(
        "placed",
        [&](const XwdImage& i) {
            return RedAround(i, fromX, fromY, 12) > 20 && IsReddened(i.at(fromX + 30, fromY));
        },
        10s, &seen);
    ASSERT_TRUE(seen) << "the placed charge does not show with its map";
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_MOVE));
    std::vector<std::string> drag{Move(fromX, fromY), "down"};
    for (int step = 1; step <= 4; ++step)
        drag.push_back(Move(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4));
    ASSERT_TRUE(m_desktop->Pointer(drag));
    m_desktop->WaitForScreen(
        "dragged", [&](const XwdImage& i) { return RedAround(i, toX, toY, 12) > 20; }, 10s, &seen);
    ASSERT_TRUE(m_desktop->Pointer({"up"}));
    ASSERT_TRUE(seen) << "the charge did not follow the drag";
    XwdImage dropped = m_desktop->WaitForScreen(
        "dropped",
        [&](const XwdImage& i) {
            const Rgb near = i.at(toX + 30, toY), left = i.at(fromX, fromY);
            return RedAround(i, fromX, fromY, 12) == 0 && IsReddened(near) && near.g < left.g;
        },
        10s, &seen);
    EXPECT_TRUE(seen) << "the map did not follow the dragged charge: beside it "
                      << dropped.at(toX + 30, toY).g << ", where it was "
                      << dropped.at(fromX, fromY).g;

    // Charges near each corner of the visible plane, each with the map around it.
    const PlaneCorners plane(L());
    ASSERT_TRUE(m_desktop->ClickButton(ID_TOOL_POSITIVE));
    for (const PlaneCorners::Corner& c : plane.corners)
        ASSERT_TRUE(m_desktop->Click(c.x, c.y));
    m_desktop->WaitForScreen(
        "corners", [&](const XwdImage& i) { return plane.Coloured(i); }, 15s, &seen);
    EXPECT_TRUE(seen) << "a charge near a corner of the plane has no colour map around it";

    // Taken out of the tiling, the window gets back its normal size, which fits the output.
    ASSERT_TRUE(m_desktop->Sway("[app_id=\"org.quorvane.Quorvane\"] floating enable"));
    ASSERT_TRUE(WaitFor([&] { return m_desktop->ReadLayout() && L().space == "window"; }, 15s))
        << "the window still covers the output";
    EXPECT_GT(L().frameW, 0);
    EXPECT_GT(L().frameH, 0);
    EXPECT_LT(L().frameW, width);
    EXPECT_LT(L().frameH, height);

    m_desktop->Quit();
    EXPECT_EQ(m_desktop->ProgramErrors(), "") << "the program wrote on its standard error";
}

// With no choice of the user's in the settings, the program starts with the whole plane in view
// exactly when the plane at the fixed scale does not fit the view: a charge near each corner of
// the plane shows where that scale puts it.
TEST_P(OnWayland, TheFirstStartShowsTheWholePlaneUnlessItFitsAtTheFixedScale) {
    fs::remove(SettingsFile(m_folder));
    ASSERT_TRUE(m_desktop->Launch({WriteCornerScene(m_folder)}))
        << "the program did not show its painted view";
    ASSERT_TRUE(WaitFor(
        [&] {
            return m_desktop->ReadLayout() && L().space == "output" && L().popups == 0 &&
                   L().frameW == GetParam().width;
        },
        15s))
        << "the window does not cover the output";
    const Layout l = L();
    const bool fits = PlaneFitsAtFixedScale(l);
    bool seen = false;
    m_desktop->WaitForScreen(
        "first",
        [&](const XwdImage& i) {
            return std::all_of(std::begin(kCornerWorld), std::end(kCornerWorld),
                               [&](const int(&c)[2]) {
                                   return PositiveChargeAt(i, PlanePoint(l, !fits, c[0], c[1]));
                               });
        },
        15s, &seen);
    EXPECT_TRUE(seen) << "the four charges near the plane's corners are not where the "
                      << (fits ? "fixed scale" : "fitted view") << " puts them in the " << l.viewW
                      << "x" << l.viewH << " view";
}

INSTANTIATE_TEST_SUITE_P(Outputs, OnWayland,
                         ::testing::Values(OutputSize{1366, 768}, OutputSize{1700, 1700}),
                         SizeName);

} // namespace
