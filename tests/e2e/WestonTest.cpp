// End to end on weston: the built program running natively (Qt's wayland platform) in a weston of
// its own, nested in an Xvfb through weston's X11 backend so that xdotool can type and click into
// it and xwd can see it. weston checks what many compositors let pass: a window it configured
// maximized must come back at exactly the configured size, or the client is cut off with a
// protocol error.
#include "Desktop.h"

#include "platform/core/StandardIds.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#ifndef QUORVANE_PROGRAM
#error "QUORVANE_PROGRAM must name the built program"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kWidth = 1024, kHeight = 768, kOutside = 100;
constexpr const char* kSocket = "quorvane-weston";

class OnWeston : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"weston", "Xvfb", "xdotool", "xwd"})
            if (!HaveCommand(tool))
                GTEST_SKIP() << tool << " is missing (scripts/setup.sh installs it)";
        fs::create_directories(m_folder + "/run");
        fs::permissions(m_folder + "/run", fs::perms::owner_all);
        // The screen is larger than weston's window, so that the pointer can leave the window
        // and come back into it: weston takes the pointer's place from that entry.
        m_desktop = std::make_unique<Desktop>(kWidth + kOutside, kHeight + kOutside, "", m_folder);
        ASSERT_TRUE(m_desktop->Ready()) << m_desktop->Error();
        // No panel: weston gives a window maximized before its panel is up the whole output, and
        // keeps that size once the panel covers the window's top.
        const std::string config = m_folder + "/weston.ini";
        std::ofstream(config) << "[shell]\npanel-position=none\n";
        m_weston =
            StartLogged({"weston", "--config=" + config, "--backend=x11-backend.so",
                         "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight),
                         "--use-pixman", "--idle-time=0", std::string("--socket=") + kSocket},
                        {{"DISPLAY", m_desktop->DisplayName()},
                         {"XDG_RUNTIME_DIR", m_folder + "/run"},
                         {"HOME", m_folder}},
                        m_folder + "/weston.log");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(m_folder + "/run/" + kSocket); }, 20s))
            << "weston did not start:\n"
            << ReadAll(m_folder + "/weston.log");
    }
    void TearDown() override {
        m_program.reset();
        m_weston.reset();
        m_desktop.reset();
    }

    bool Launch() {
        const int errFd = ::open(ErrorFile().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        m_program = std::make_unique<Child>(
            std::vector<std::string>{QUORVANE_PROGRAM},
            std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", m_folder + "/run"},
                                               {"WAYLAND_DISPLAY", kSocket},
                                               {"QT_QPA_PLATFORM", "wayland"},
                                               // The protocol's messages on standard error: what
                                               // weston configured and what the program asked.
                                               {"WAYLAND_DEBUG", "client"},
                                               {"QUORVANE_LAYOUT_FILE", LayoutFile()},
                                               {"HOME", m_folder},
                                               {"XDG_CONFIG_HOME", m_folder + "/config"}},
            -1, errFd);
        if (errFd >= 0)
            close(errFd);
        return WaitFor([&] { return ReadLayoutFile(LayoutFile(), &m_layout); }, 30s);
    }

    // The program still runs, Escape closes the dialog, and the program goes on without error.
    void CloseTheDialogWithEscape() {
        ASSERT_TRUE(m_program->Running()) << ReadAll(ErrorFile());
        ASSERT_TRUE(m_desktop->Xdotool("key Escape"));
        EXPECT_TRUE(WaitFor([&] {
            return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.windows == 0;
        })) << "Escape did not close the dialog";
        EXPECT_TRUE(m_program->Running());
        EXPECT_EQ(CountInLog("error"), 0) << "the program met an error:\n" << ReadAll(ErrorFile());
    }
    // Starts the program, waits for its maximized main window and its empty plane, and opens
    // "Acerca de" from the toolbar. m_main keeps the main window's layout, m_top where weston
    // puts its top (the output's, as weston runs without its panel).
    void OpenAbout() {
        ASSERT_TRUE(Launch()) << "the program did not show its painted view";
        // weston gives the maximized main window the whole output.
        ASSERT_TRUE(WaitFor(
            [&] {
                return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.popups == 0 &&
                       m_layout.frameW == kWidth && m_layout.frameH == kHeight;
            },
            20s))
            << "the main window does not fill the output's width (" << m_layout.frameW << "x"
            << m_layout.frameH << ")";
        m_top = kHeight - m_layout.frameH;
        m_main = m_layout;
        bool seen = false;
        m_desktop->WaitForScreen(
            "empty", [&](const XwdImage& i) { return WhitePoints(i) == 5; }, 20s, &seen);
        ASSERT_TRUE(seen) << "the empty plane does not show";

        auto about = m_main.buttons.find(ID_APP_ABOUT);
        ASSERT_NE(about, m_main.buttons.end());
        // weston's X11 window follows the pointer from the moment it enters the window: a pointer
        // that was inside from the start leaves weston's own pointer at the corner, where a click
        // lands on weston's panel. Each try brings the pointer in from outside the window and
        // then to the button from beside it, and the click is given again until the dialog opens
        // (a click can also be lost on a loaded machine). Once the modal dialog is open, a click
        // on the toolbar behind it does nothing.
        const int aboutX = about->second.first, aboutY = m_top + about->second.second;
        bool opened = false;
        for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
            ASSERT_TRUE(ClickFromOutside(aboutX, aboutY));
            opened = WaitFor(
                [&] { return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.windows == 1; },
                10s);
        }
        ASSERT_TRUE(opened) << "the dialog Acerca de did not open";
    }

    // A click that weston places right: the pointer comes into weston's window from outside it,
    // then to the point from just below it.
    bool ClickFromOutside(int x, int y) {
        return m_desktop->Xdotool("mousemove --sync " + std::to_string(kWidth + kOutside / 2) +
                                  " " + std::to_string(kHeight + kOutside / 2)) &&
               m_desktop->Xdotool("mousemove --sync " + std::to_string(x) + " " +
                                  std::to_string(y + 40)) &&
               m_desktop->Click(x, y);
    }

    // Points of the empty plane far enough apart that a dialog of its own size covers one at
    // most, and all of them covered by a maximized one; how many of them show white.
    int WhitePoints(const XwdImage& i) const {
        const int left = m_main.viewX + 20, right = m_main.viewX + m_main.viewW - 20;
        const int upper = m_top + m_main.viewY + 20;
        const int lower = m_top + m_main.viewY + m_main.viewH - 20;
        int white = 0;
        for (auto [x, y] :
             {std::pair{left, upper}, std::pair{right, upper}, std::pair{left, lower},
              std::pair{right, lower}, std::pair{(left + right) / 2, (upper + lower) / 2}}) {
            const Rgb c = i.at(x, y);
            white += c.r == 255 && c.g == 255 && c.b == 255;
        }
        return white;
    }

    // How many times the protocol's messages so far hold the text.
    int CountInLog(const std::string& what) const {
        const std::string log = ReadAll(ErrorFile());
        int n = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    }

    std::string LayoutFile() const { return m_folder + "/layout.txt"; }
    std::string ErrorFile() const { return m_folder + "/program.err"; }

    const ScratchFolder m_scratch{"e2e-weston", kKeepFoldersVariable};
    const std::string m_folder = m_scratch.Path().string();
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Child> m_weston;
    std::unique_ptr<Child> m_program;
    Layout m_layout;
    Layout m_main;
    int m_top = 0;
};

bool IsWhite(Rgb c) {
    return c.r == 255 && c.g == 255 && c.b == 255;
}

struct Frame {
    int x = 0, y = 0;
};

// Where the dialog's frame of the given size lies on the screen, found over the empty (white)
// plane of the main window: a row where a run of exactly that width, of the colour of the
// dialog's left edge, stands between white pixels; its top is found from there along the left
// edge, or from the bottom where the top lies over the main window's bars. weston places a new
// window at random, but always whole on the output, and a dialog taller than the bars crosses the
// plane.
std::optional<Frame> FindDialog(const XwdImage& image, const Layout& main, int top, int width,
                                int height) {
    const int firstRow = top + main.viewY, endRow = firstRow + main.viewH;
    const int firstColumn = main.viewX, endColumn = main.viewX + main.viewW;
    for (int y = firstRow; y < endRow; ++y)
        for (int x = firstColumn + 1; x + width < endColumn; ++x) {
            if (!IsWhite(image.at(x - 1, y)) || IsWhite(image.at(x, y)) ||
                IsWhite(image.at(x + width - 1, y)) || !IsWhite(image.at(x + width, y)))
                continue;
            int up = y, down = y;
            while (up > 0 && !IsWhite(image.at(x, up - 1)))
                --up;
            while (down + 1 < image.height() && !IsWhite(image.at(x, down + 1)))
                ++down;
            const bool topOverThePlane = up > 0 && IsWhite(image.at(x, up - 1));
            return Frame{x, topOverThePlane ? up : down - height + 1};
        }
    return std::nullopt;
}

// A dialog that weston maximizes (its key binding Super+Shift+M, a request of the compositor's
// own) follows the configured size, goes back to its own size, and the program goes on: the
// dialog closes at Escape and no protocol error ever comes.
TEST_F(OnWeston, AMaximizedDialogDoesNotEndTheProgram) {
    ASSERT_NO_FATAL_FAILURE(OpenAbout());

    // The maximized state lasts one frame: the protocol's messages tell that weston configured
    // the dialog at the main window's maximized size and that the program asked it back to normal.
    const std::string maximized = "configure(" + std::to_string(m_main.frameW) + ", " +
                                  std::to_string(m_main.frameH) + ", array[8])";
    const int before = CountInLog(maximized);
    // The binding acts on the window with the keyboard focus, which the dialog gets once mapped.
    bool configured = false;
    for (int attempt = 0; attempt < 3 && !configured; ++attempt) {
        ASSERT_TRUE(m_desktop->Xdotool("key super+shift+m"));
        configured = WaitFor([&] { return CountInLog(maximized) > before; }, 5s);
    }
    ASSERT_TRUE(configured) << "weston did not maximize the dialog";
    EXPECT_TRUE(WaitFor([&] { return CountInLog("unset_maximized()") > 0; }))
        << "the program did not ask for the dialog's normal state";
    bool seen = false;
    m_desktop->WaitForScreen(
        "restored", [&](const XwdImage& i) { return WhitePoints(i) >= 4; }, 10s, &seen);
    EXPECT_TRUE(seen) << "the dialog did not go back to its own size";

    ASSERT_NO_FATAL_FAILURE(CloseTheDialogWithEscape());
}

// The minimize button of the dialog's title bar (drawn by Qt itself, whatever the window's flags)
// has weston hide the dialog, with no request to show it again. The program maps the dialog anew:
// it shows again, takes the keyboard (Escape closes it) and the program goes on without error.
TEST_F(OnWeston, AMinimizedDialogComesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenAbout());
    const int width = m_layout.windowW, height = m_layout.windowH;
    std::optional<Frame> frame;
    m_desktop->WaitForScreen(
        "dialog",
        [&](const XwdImage& i) {
            frame = FindDialog(i, m_main, m_top, width, height);
            return frame.has_value();
        },
        10s);
    ASSERT_TRUE(frame) << "the " << width << "x" << height << " dialog is not on the screen";
    // Qt 6.4's title bar: a bar 30 pixels high with buttons 18 pixels wide, 5 apart and 10 from
    // the right edge; minimize is the third from the right.
    const int minimizeX = frame->x + width - 10 - 2 * (18 + 5) - 9;
    const int minimizeY = frame->y + (30 - 18) / 2 + 9;
    const int toplevels = CountInLog("get_toplevel(");
    bool minimized = false;
    for (int attempt = 0; attempt < 3 && !minimized; ++attempt) {
        ASSERT_TRUE(ClickFromOutside(minimizeX, minimizeY));
        minimized = WaitFor([&] { return CountInLog("set_minimized()") > 0; }, 5s);
    }
    ASSERT_TRUE(minimized) << "no click on the minimize button at " << minimizeX << ","
                           << minimizeY;
    EXPECT_TRUE(WaitFor([&] { return CountInLog("get_toplevel(") > toplevels; }))
        << "the program did not map the dialog again";
    bool seen = false;
    m_desktop->WaitForScreen(
        "back",
        [&](const XwdImage& i) { return FindDialog(i, m_main, m_top, width, height).has_value(); },
        10s, &seen);
    EXPECT_TRUE(seen) << "the dialog did not come back on the screen";

    ASSERT_NO_FATAL_FAILURE(CloseTheDialogWithEscape());
}

} // namespace
