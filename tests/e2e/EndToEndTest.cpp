// End-to-end test: starts the built program in a real X server (Xvfb), clicks toolbar buttons
// and the plane with synthetic X input (xdotool), and looks at pixels of screenshots (xwd).
// The program writes where its toolbar buttons and its view are when QUORVANE_LAYOUT_FILE names
// a file, so that the test needs no knowledge of fonts or themes.
#include "XwdImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef QUORVANE_PROGRAM
#error "QUORVANE_PROGRAM must name the built program"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A child process started with its own environment additions; killed when destroyed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          int stdoutFd = -1) {
        m_pid = fork();
        if (m_pid == 0) {
            for (const auto& [k, v] : env)
                setenv(k.c_str(), v.c_str(), 1);
            if (stdoutFd >= 0)
                dup2(stdoutFd, 1);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running() {
        if (m_pid <= 0)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return false;
        }
        return true;
    }
    void Stop() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            for (int i = 0; i < 50 && Running(); ++i)
                std::this_thread::sleep_for(100ms);
            if (m_pid > 0) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
            }
        }
    }

private:
    pid_t m_pid = -1;
};

bool HaveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

struct Layout {
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    std::map<unsigned, std::pair<int, int>> buttons; // command id -> centre on the screen
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveCommand("Xvfb") || !HaveCommand("xdotool") || !HaveCommand("xwd"))
            GTEST_SKIP() << "Xvfb, xdotool or xwd is missing (scripts/setup.sh installs them)";
        m_dir = fs::temp_directory_path() / ("quorvane-e2e-" + std::to_string(getpid()));
        fs::create_directories(m_dir);

        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_xvfb = std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "1",
                                                                  "-screen", "0", "1600x1200x24",
                                                                  "-nolisten", "tcp"},
                                         std::map<std::string, std::string>{}, fds[1]);
        close(fds[1]);
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start";
        m_display = ":" + number;

        m_layoutFile = (m_dir / "layout.txt").string();
        m_program = std::make_unique<Child>(
            std::vector<std::string>{QUORVANE_PROGRAM},
            std::map<std::string, std::string>{{"DISPLAY", m_display},
                                               {"QT_QPA_PLATFORM", "xcb"},
                                               {"QUORVANE_LAYOUT_FILE", m_layoutFile},
                                               {"HOME", m_dir.string()},
                                               {"XDG_CONFIG_HOME", (m_dir / "config").string()}});
        for (int i = 0; i < 200 && !ReadLayout(); ++i)
            std::this_thread::sleep_for(100ms);
        ASSERT_GT(m_layout.viewW, 0) << "the program did not report its layout";
        // The splash goes away by itself after about two seconds.
        std::this_thread::sleep_for(3s);
    }

    void TearDown() override {
        m_program.reset();
        m_xvfb.reset();
        // QUORVANE_E2E_KEEP keeps the screenshots for a look after a failure.
        std::error_code ec;
        if (!std::getenv("QUORVANE_E2E_KEEP"))
            fs::remove_all(m_dir, ec);
    }

    bool ReadLayout() {
        std::ifstream in(m_layoutFile);
        std::string line;
        Layout layout;
        bool complete = false;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind;
            words >> kind;
            if (kind == "view")
                words >> layout.viewX >> layout.viewY >> layout.viewW >> layout.viewH;
            else if (kind == "button") {
                unsigned id;
                int x, y;
                words >> id >> x >> y;
                layout.buttons[id] = {x, y};
            } else if (kind == "end")
                complete = true;
        }
        if (complete)
            m_layout = layout;
        return complete;
    }

    void Xdotool(const std::string& args) {
        std::string cmd = "DISPLAY=" + m_display + " xdotool " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::this_thread::sleep_for(300ms);
    }
    void ClickScreen(int x, int y) {
        Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    }
    void ClickButton(unsigned command) {
        ASSERT_TRUE(m_layout.buttons.count(command)) << "no toolbar button " << command;
        auto [x, y] = m_layout.buttons[command];
        ClickScreen(x, y);
    }
    // A world point's screen position: 10000 world units are 1400 pixels, y up from the view's
    // top-left corner at world (0, 10000).
    std::pair<int, int> WorldToScreen(int wx, int wy) const {
        return {m_layout.viewX + int(wx * 0.14 + 0.5),
                m_layout.viewY + int((10000 - wy) * 0.14 + 0.5)};
    }
    void ClickWorld(int wx, int wy) {
        auto [x, y] = WorldToScreen(wx, wy);
        ClickScreen(x, y);
    }
    XwdImage Screenshot(const std::string& name) {
        std::string file = (m_dir / (name + ".xwd")).string();
        std::string cmd = "DISPLAY=" + m_display + " xwd -root -silent > '" + file + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        XwdImage image = XwdImage::Load(file);
        EXPECT_TRUE(image.valid()) << image.error();
        return image;
    }
    Rgb AtWorld(const XwdImage& image, int wx, int wy, int dx = 0, int dy = 0) const {
        auto [x, y] = WorldToScreen(wx, wy);
        return image.at(x + dx, y + dy);
    }

    fs::path m_dir;
    std::string m_display;
    std::string m_layoutFile;
    Layout m_layout;
    std::unique_ptr<Child> m_xvfb;
    std::unique_ptr<Child> m_program;
};

constexpr unsigned kPositive = 32771, kNegative = 32772, kEquipotential = 32774, kMobile = 32795,
                   kAnimation = 32799, kSlowDown = 32797;

bool IsRed(Rgb c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}
bool IsBlue(Rgb c) {
    return c.b > 200 && c.r < 60 && c.g < 60;
}
bool IsGreen(Rgb c) {
    return c.g > 200 && c.r < 80 && c.b < 80;
}
bool IsDark(Rgb c) {
    return c.r < 80 && c.g < 80 && c.b < 80;
}

TEST_F(EndToEnd, ChargesLinesAndAnimationShowOnTheScreen) {
    // The plane starts white.
    XwdImage blank = Screenshot("blank");
    Rgb far = AtWorld(blank, 2000, 8000);
    EXPECT_EQ(far.r + far.g + far.b, 3 * 255);

    // With no fixed charge the mobile charge falls straight down under its weight and leaves a
    // dotted trail. The animation is slowed down to a 50 ms period first, so that the screenshot
    // catches the charge on its way.
    ClickButton(kMobile);
    ClickWorld(8000, 5000);
    XwdImage placed = Screenshot("placed");
    EXPECT_TRUE(IsRed(AtWorld(placed, 8000, 5000, 6, 6)));
    auto [slowX, slowY] = m_layout.buttons[kSlowDown];
    Xdotool("mousemove " + std::to_string(slowX) + " " + std::to_string(slowY) +
            " click --repeat 24 --delay 30 1");
    ClickButton(kAnimation);
    std::this_thread::sleep_for(200ms);
    XwdImage moving = Screenshot("moving");
    ClickButton(kAnimation); // stop: the charge goes back to its start and the trail is cleared
    int discY = 0;
    for (int wy = 4990; wy > 0 && discY == 0; wy -= 7)
        if (IsRed(AtWorld(moving, 8000, wy, 6, 0)))
            discY = wy;
    ASSERT_GT(discY, 0) << "the mobile charge is not on its way down";
    EXPECT_LT(discY, 4950) << "the mobile charge did not move";
    int trail = 0;
    for (int wy = 4990; wy > discY + 10; wy -= 7)
        trail += IsDark(AtWorld(moving, 8000, wy));
    EXPECT_GT(trail, 2) << "no dotted trail between the start and the charge";

    // A positive charge: a red disc on a reddened map.
    ClickButton(kPositive);
    ClickWorld(2000, 8000);
    XwdImage positive = Screenshot("positive");
    EXPECT_TRUE(IsRed(AtWorld(positive, 2000, 8000, 9, 9)));
    Rgb map = AtWorld(positive, 2000 + 2800, 8000);
    EXPECT_EQ(map.r, 255);
    EXPECT_LT(map.g, 230);
    EXPECT_EQ(map.g, map.b);

    // A negative charge: a blue disc.
    ClickButton(kNegative);
    ClickWorld(5000, 8000);
    XwdImage negative = Screenshot("negative");
    EXPECT_TRUE(IsBlue(AtWorld(negative, 5000, 8000, 9, 9)));

    // A new equipotential line is green: seeded midway between the opposite charges, it is the
    // zero line that runs straight down between them.
    ClickButton(kEquipotential);
    ClickWorld(3500, 8000);
    XwdImage line = Screenshot("line");
    int green = 0;
    for (int y = m_layout.viewY; y < m_layout.viewY + m_layout.viewH; y += 1)
        for (int x = m_layout.viewX; x < m_layout.viewX + m_layout.viewW; x += 1)
            green += IsGreen(line.at(x, y));
    EXPECT_GT(green, 200);
}

} // namespace
