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
        m_weston =
            StartLogged({"weston", "--backend=x11-backend.so", "--width=" + std::to_string(kWidth),
                         "--height=" + std::to_string(kHeight), "--use-pixman", "--idle-time=0",
                         std::string("--socket=") + kSocket},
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

    std::string LayoutFile() const { return m_folder + "/layout.txt"; }
    std::string ErrorFile() const { return m_folder + "/program.err"; }

    const ScratchFolder m_scratch{"e2e-weston", kKeepFoldersVariable};
    const std::string m_folder = m_scratch.Path().string();
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<Child> m_weston;
    std::unique_ptr<Child> m_program;
    Layout m_layout;
};

// A dialog that weston maximizes (its key binding Super+Shift+M, a request of the compositor's
// own) follows the configured size, goes back to its own size, and the program goes on: the
// dialog closes at Escape and no protocol error ever comes.
TEST_F(OnWeston, AMaximizedDialogDoesNotEndTheProgram) {
    ASSERT_TRUE(Launch()) << "the program did not show its painted view";
    // weston gives the maximized main window the output below its panel.
    ASSERT_TRUE(WaitFor(
        [&] {
            return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.popups == 0 &&
                   m_layout.frameW == kWidth && m_layout.frameH > kHeight / 2;
        },
        20s))
        << "the main window does not fill the output's width (" << m_layout.frameW << "x"
        << m_layout.frameH << ")";
    const int top = kHeight - m_layout.frameH;
    const Layout main = m_layout;
    // Points of the empty plane far enough apart that a dialog of its own size covers one at most,
    // and all of them covered by a maximized one.
    const int left = main.viewX + 20, right = main.viewX + main.viewW - 20;
    const int upper = top + main.viewY + 20, lower = top + main.viewY + main.viewH - 20;
    const std::vector<std::pair<int, int>> plane{{left, upper},
                                                 {right, upper},
                                                 {left, lower},
                                                 {right, lower},
                                                 {(left + right) / 2, (upper + lower) / 2}};
    auto whitePoints = [&](const XwdImage& i) {
        int white = 0;
        for (auto [x, y] : plane) {
            const Rgb c = i.at(x, y);
            white += c.r == 255 && c.g == 255 && c.b == 255;
        }
        return white;
    };
    bool seen = false;
    m_desktop->WaitForScreen(
        "empty", [&](const XwdImage& i) { return whitePoints(i) == int(plane.size()); }, 20s,
        &seen);
    ASSERT_TRUE(seen) << "the empty plane does not show";

    auto about = main.buttons.find(ID_APP_ABOUT);
    ASSERT_NE(about, main.buttons.end());
    // weston's X11 window follows the pointer from the moment it enters the window: a pointer
    // that was inside from the start leaves weston's own pointer at the corner, where a click
    // lands on weston's panel. Each try brings the pointer in from outside the window and then to
    // the button from beside it, and the click is given again until the dialog opens (a click can
    // also be lost on a loaded machine). Once the modal dialog is open, a click on the toolbar
    // behind it does nothing.
    const int aboutX = about->second.first, aboutY = top + about->second.second;
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(kWidth + kOutside / 2) +
                                       " " + std::to_string(kHeight + kOutside / 2)));
        ASSERT_TRUE(m_desktop->Xdotool("mousemove --sync " + std::to_string(aboutX) + " " +
                                       std::to_string(aboutY + 40)));
        ASSERT_TRUE(m_desktop->Click(aboutX, aboutY));
        opened = WaitFor(
            [&] { return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.windows == 1; }, 10s);
    }
    ASSERT_TRUE(opened) << "the dialog Acerca de did not open";

    // The maximized state lasts one frame: the protocol's messages tell that weston configured
    // the dialog at the main window's maximized size and that the program asked it back to normal.
    const std::string maximized = "configure(" + std::to_string(main.frameW) + ", " +
                                  std::to_string(main.frameH) + ", array[8])";
    auto count = [&](const std::string& what) {
        const std::string log = ReadAll(ErrorFile());
        int n = 0;
        for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1))
            ++n;
        return n;
    };
    const int before = count(maximized);
    // The binding acts on the window with the keyboard focus, which the dialog gets once mapped.
    bool configured = false;
    for (int attempt = 0; attempt < 3 && !configured; ++attempt) {
        ASSERT_TRUE(m_desktop->Xdotool("key super+shift+m"));
        configured = WaitFor([&] { return count(maximized) > before; }, 5s);
    }
    ASSERT_TRUE(configured) << "weston did not maximize the dialog";
    EXPECT_TRUE(WaitFor([&] { return count("unset_maximized()") > 0; }))
        << "the program did not ask for the dialog's normal state";
    m_desktop->WaitForScreen(
        "restored", [&](const XwdImage& i) { return whitePoints(i) >= int(plane.size()) - 1; }, 10s,
        &seen);
    EXPECT_TRUE(seen) << "the dialog did not go back to its own size";

    ASSERT_TRUE(m_program->Running()) << ReadAll(ErrorFile());
    ASSERT_TRUE(m_desktop->Xdotool("key Escape"));
    EXPECT_TRUE(WaitFor([&] {
        return ReadLayoutFile(LayoutFile(), &m_layout) && m_layout.windows == 0;
    })) << "Escape did not close the dialog";
    EXPECT_TRUE(m_program->Running());
    EXPECT_EQ(count("error"), 0) << "the program met an error:\n" << ReadAll(ErrorFile());
}

} // namespace
