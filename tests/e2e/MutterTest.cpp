// End to end on mutter: the built program running natively (Qt's wayland platform) in a headless
// mutter of its own with one virtual monitor. mutter maps a window at whatever size its first
// buffer after a configure has: a program that shows its window at the normal size and maximizes
// it afterwards can answer the maximized configure with a buffer of the normal size, and then
// stays at that size. Which of the two comes first changes from start to start, so the program is
// started several times.
#include "Desktop.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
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

constexpr int kWidth = 1440, kHeight = 900;
constexpr int kStarts = 5;
constexpr const char* kSocket = "quorvane-mutter";

// The integers that follow position at in the text, separated by ", " (as the protocol's
// messages print arguments); it stops at the first thing that is not one.
std::vector<long> NumbersAt(const std::string& text, std::size_t at) {
    std::vector<long> numbers;
    while (at < text.size()) {
        std::size_t end = at + (text[at] == '-' ? 1 : 0);
        const std::size_t digits = end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end == digits)
            break;
        numbers.push_back(std::stol(text.substr(at, end - at)));
        if (text.compare(end, 2, ", ") != 0)
            break;
        at = end + 2;
    }
    return numbers;
}

// The sizes, other than the output's, that the protocol's messages (WAYLAND_DEBUG=client) show
// for the main window: configured by the compositor, set as its window geometry, or of a buffer
// the program made. Empty when every one is the output's size (or the compositor's 0 x 0, "the
// client chooses").
std::vector<std::string> OtherSizes(const std::string& log) {
    // Where each message's arguments start, and which of them are the width and the height.
    struct Message {
        const char* name;
        const char* arguments; // after the name (and an object number), where the numbers start
        std::size_t width;
    };
    const Message messages[] = {
        {"xdg_toplevel@", ".configure(", 0},
        {"set_window_geometry", "(", 2},
        {"create_buffer(new id wl_buffer@", ", ", 1}, // the offset, then the width
    };
    std::vector<std::string> found;
    for (const Message& message : messages) {
        const std::string name = message.name;
        for (std::size_t at = log.find(name); at != std::string::npos;
             at = log.find(name, at + 1)) {
            std::size_t args = at + name.size();
            // A numbered object: its number comes first, before the arguments.
            if (name.back() == '@')
                while (args < log.size() && std::isdigit(static_cast<unsigned char>(log[args])))
                    ++args;
            if (log.compare(args, std::strlen(message.arguments), message.arguments) != 0)
                continue;
            args += std::strlen(message.arguments);
            const std::vector<long> numbers = NumbersAt(log, args);
            if (numbers.size() < message.width + 2)
                continue;
            const long w = numbers[message.width], h = numbers[message.width + 1];
            if (!(w == kWidth && h == kHeight) && !(w == 0 && h == 0))
                found.push_back(log.substr(at, log.find('\n', at) - at));
        }
    }
    return found;
}

class OnMutter : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"mutter", "dbus-run-session"})
            if (!HaveCommand(tool))
                GTEST_SKIP() << tool << " is missing (scripts/setup.sh installs it)";
        fs::create_directories(m_folder + "/run");
        fs::permissions(m_folder + "/run", fs::perms::owner_all);
        // mutter needs a session bus of its own.
        m_mutter = StartLogged(
            {"dbus-run-session", "--", "mutter", "--headless", "--wayland", "--no-x11",
             "--virtual-monitor", std::to_string(kWidth) + "x" + std::to_string(kHeight),
             std::string("--wayland-display=") + kSocket},
            {{"XDG_RUNTIME_DIR", m_folder + "/run"}, {"HOME", m_folder}}, m_folder + "/mutter.log");
        ASSERT_TRUE(WaitFor([&] { return fs::exists(m_folder + "/run/" + kSocket); }, 30s))
            << "mutter did not start:\n"
            << ReadAll(m_folder + "/mutter.log");
    }
    void TearDown() override {
        m_program.reset();
        m_mutter.reset();
    }

    // Starts the program and waits until the splash picture has gone by itself, two seconds after
    // the window came up: by then mutter has long answered the window's first buffers.
    bool StartAndSettle(int start, Layout* layout) {
        m_program.reset();
        m_errorFile = m_folder + "/program" + std::to_string(start) + ".err";
        const std::string layoutFile = m_folder + "/layout" + std::to_string(start) + ".txt";
        const int errFd = ::open(m_errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        m_program = std::make_unique<Child>(
            std::vector<std::string>{QUORVANE_PROGRAM},
            std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", m_folder + "/run"},
                                               {"WAYLAND_DISPLAY", kSocket},
                                               {"QT_QPA_PLATFORM", "wayland"},
                                               {"WAYLAND_DEBUG", "client"},
                                               {"QUORVANE_LAYOUT_FILE", layoutFile},
                                               {"HOME", m_folder},
                                               {"XDG_CONFIG_HOME", m_folder + "/config"}},
            -1, errFd);
        if (errFd >= 0)
            close(errFd);
        bool splashSeen = false;
        return WaitFor(
            [&] {
                if (!ReadLayoutFile(layoutFile, layout))
                    return false;
                splashSeen = splashSeen || layout->popups > 0;
                return splashSeen && layout->popups == 0;
            },
            60s);
    }

    const ScratchFolder m_scratch{"e2e-mutter", kKeepFoldersVariable};
    const std::string m_folder = m_scratch.Path().string();
    std::string m_errorFile;
    std::unique_ptr<Child> m_mutter;
    std::unique_ptr<Child> m_program;
};

// Every start covers the output, and neither mutter nor the program ever names another size for
// the main window: no configure, window geometry or buffer at the normal size.
TEST_F(OnMutter, EveryStartIsMaximizedFromItsFirstFrame) {
    int maximized = 0;
    for (int start = 1; start <= kStarts; ++start) {
        Layout layout;
        ASSERT_TRUE(StartAndSettle(start, &layout))
            << "start " << start << ": the window did not come up with its splash picture";
        const std::vector<std::string> other = OtherSizes(ReadAll(m_errorFile));
        const bool covers =
            layout.space == "output" && layout.frameW == kWidth && layout.frameH == kHeight;
        EXPECT_TRUE(covers) << "start " << start << ": the window is " << layout.frameW << "x"
                            << layout.frameH << " in '" << layout.space << "' space";
        EXPECT_TRUE(other.empty())
            << "start " << start
            << ": the main window met another size: " << (other.empty() ? "" : other.front());
        maximized += covers && other.empty();
        EXPECT_TRUE(m_program->Running()) << ReadAll(m_errorFile);
    }
    EXPECT_EQ(maximized, kStarts);
}

} // namespace
