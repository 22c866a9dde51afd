/*
 * Runs the program under test on a virtual X display and judges what it shows. The X server, an
 * optional window manager and the program are each held by a Child, which forks, reaps and ends
 * its process. The constructor of Desktop brings up the display, then Launch starts the program
 * and polls the layout file that it writes. Clicks on buttons and the plane helpers use the
 * positions last read from that file, and the colour tests near the end compare screenshots with
 * the pixels worked out from them.
 */
#include "Desktop.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifndef QUORVANE_PROGRAM
#error "QUORVANE_PROGRAM must name the built program"
#endif

using namespace std::chrono_literals;

// Everything between fork and execvp happens in the child, so the environment, user and
// descriptors of the test itself stay as they were. If fork fails, m_pid is -1, and Running and
// Stop treat that as a process that has ended.
Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             int stdoutFd, int stderrFd, const RunAs* user, int stdinFd) {
    m_pid = fork();
    if (m_pid == 0) {
        // Groups, then gid, then uid: once setuid has given up root, the other two calls would no
        // longer be permitted. A step that fails ends the child with 126 rather than running the
        // command as the wrong user.
        if (user != nullptr && user->uid != geteuid() &&
            (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
            _exit(126);
        for (const auto& [k, v] : env)
            setenv(k.c_str(), v.c_str(), 1);
        // A negative descriptor leaves the stream as inherited from the test.
        if (stdinFd >= 0)
            dup2(stdinFd, 0);
        if (stdoutFd >= 0)
            dup2(stdoutFd, 1);
        if (stderrFd >= 0)
            dup2(stderrFd, 2);
        // Its own process group, so that whatever it starts ends with it.
        setpgid(0, 0);
        // The pointers lead into argv's own strings, which live until execvp replaces the process;
        // the null entry marks the end of the list.
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers copied
        // from the test, which would otherwise run or be written twice.
        _exit(127);
    }
}

Child::~Child() {
    Stop();
}

bool Child::Running() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its pid once it has ended. That call
    // also reaps it, after which the system may reuse the number, so m_pid is cleared to keep Stop
    // from signalling a stranger.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
        m_pid = -1;
        return false;
    }
    return true;
}

bool Child::WaitForExit(std::chrono::milliseconds deadline) {
    return WaitFor([this] { return !Running(); }, deadline);
}

void Child::Stop() {
    if (m_pid <= 0)
        return;
    // The negative pid addresses the whole process group. The second kill covers a child that has
    // not reached setpgid yet, when no such group exists.
    kill(-m_pid, SIGTERM);
    kill(m_pid, SIGTERM);
    // A successful wait has already reaped the child through Running and stored its status.
    // Otherwise SIGKILL follows, which cannot be ignored, so the blocking waitpid comes back.
    if (!WaitForExit(5s) && m_pid > 0) {
        kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_pid = -1;
    }
}

bool HaveCommand(const char* name) {
    // The name goes into a shell line unquoted, so it must be a plain command name.
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Each try of a wait may start a program (a screenshot, a window query): the tries of this test's
// waits are spaced out so that they leave the machine to the program under test.
const bool kWaitsArePaced = [] {
    // The lambda runs as this file's globals are initialised, so no test has to set the step
    // itself; the constant exists only to trigger it.
    SetWaitForStep([] { std::this_thread::sleep_for(50ms); });
    return true;
}();

std::string SettingsFile(const std::string& folder) {
    // The config part must match the XDG_CONFIG_HOME that Launch passes, or the program would look
    // for its settings elsewhere.
    return folder + "/config/Aplicaciones generadas con el Asistente para aplicaciones local/" +
           "Quorvane.ini";
}

bool ChooseFixedScale(const std::string& folder) {
    const std::filesystem::path file = SettingsFile(folder);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Opening truncates the file, so settings already there are replaced. An error in creating the
    // folder is not looked at above because this open then fails, and the flush below reports it.
    std::ofstream out(file);
    out << "[Ver]\nAjustarPlano=0\n";
    return static_cast<bool>(out.flush());
}

Desktop::Desktop(int width, int height, const std::string& windowManager, std::string folder)
    : m_width(width), m_height(height), m_folder(std::move(folder)) {
    // The folder parameter has been moved from, so the body must use m_folder.
    std::filesystem::create_directories(m_folder);
    if (!ChooseFixedScale(m_folder)) {
        m_error = "cannot write the program's settings";
        return;
    }
    // Xvfb picks a free display and writes its number to the pipe.
    int fds[2];
    if (pipe(fds) != 0) {
        m_error = "no pipe";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: what a test puts on the root window stays when its last client goes.
    m_xvfb =
        std::make_unique<Child>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                                         screen, "-nolisten", "tcp", "-noreset"},
                                std::map<std::string, std::string>{}, fds[1]);
    // The parent has to drop its copy of the write end: while one is open, the read below would
    // never see the end of the pipe if Xvfb died.
    close(fds[1]);
    std::string number;
    char c;
    // Reads up to the newline, so "99\n" gives the display ":99". If Xvfb cannot be started, the
    // pipe closes with nothing read and number stays empty.
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        m_error = "Xvfb did not start";
        return;
    }
    m_display = ":" + number;
    m_layoutFile = m_folder + "/layout.txt";

    if (!windowManager.empty()) {
        std::map<std::string, std::string> env{
            {"DISPLAY", m_display}, {"HOME", m_folder}, {"XDG_CONFIG_HOME", m_folder + "/config"}};
        std::vector<std::string> argv{windowManager};
        // xfwm4 reads its settings over a session bus: it gets one of its own.
        if (windowManager == "xfwm4")
            argv = {"dbus-run-session", "--", "xfwm4", "--compositor=off"};
        // The property is looked for in the text because the exit status of a pipeline is that of
        // its last command, here grep.
        const std::string check = "DISPLAY=" + m_display +
                                  " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | "
                                  "grep -q 'window id'";
        // A window manager that has not announced itself in time is started once more.
        bool announced = false;
        for (int attempt = 1; attempt <= 2 && !announced; ++attempt) {
            // Destroying the previous Child waits for its end, so that two window managers do not
            // compete for the display.
            m_windowManager.reset();
            const std::string log = m_folder + "/wm" + std::to_string(attempt) + ".log";
            // Each attempt has its own log. The child holds its own copies of the descriptor, so
            // the parent closes its one straight after the start.
            int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            m_windowManager = std::make_unique<Child>(argv, env, logFd, logFd);
            if (logFd >= 0)
                close(logFd);
            announced = WaitFor([&] { return std::system(check.c_str()) == 0; }, 15s);
        }
        if (!announced) {
            m_error = windowManager + " did not start";
            return;
        }
    }
    m_ready = true;
}

Desktop::~Desktop() {
    // Clients go before the server they are connected to.
    m_program.reset();
    m_windowManager.reset();
    m_xvfb.reset();
}

bool Desktop::Launch(const std::vector<std::string>& arguments) {
    Quit();
    // Without this, the wait below could accept the report of the previous run.
    std::filesystem::remove(m_layoutFile);
    std::vector<std::string> argv{QUORVANE_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_program = std::make_unique<Child>(
        argv, std::map<std::string, std::string>{{"DISPLAY", m_display},
                                                 {"QT_QPA_PLATFORM", "xcb"},
                                                 {"QUORVANE_LAYOUT_FILE", m_layoutFile},
                                                 {"HOME", m_folder},
                                                 {"XDG_CONFIG_HOME", m_folder + "/config"}});
    if (!WaitFor([this] { return ReadLayout(); }, 30s))
        return false;
    // The splash picture comes up over the main window and goes at the first click on it.
    WaitFor([this] { return ReadLayout() && m_layout.popups > 0; }, 10s);
    // The file is read again because Layout keeps the rectangle of the first pop-up only, while
    // each one needs its click. If no pop-up came in time, the loop finds nothing to click.
    std::ifstream in(m_layoutFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        int x, y, w, h;
        // The middle of the rectangle: "popup 100 200 300 100" is clicked at (250, 250). Other
        // lines can also carry four numbers, hence the test of kind.
        if (words >> kind >> x >> y >> w >> h && kind == "popup")
            Click(x + w / 2, y + h / 2);
    }
    return WaitFor([this] { return ReadLayout() && m_layout.popups == 0; }, 20s);
}

void Desktop::Quit() {
    m_program.reset();
}

bool Desktop::ReadLayout() {
    return ReadLayoutFile(m_layoutFile, &m_layout);
}

bool ReadLayoutFile(const std::string& path, Layout* out) {
    std::ifstream in(path);
    std::string line;
    // Parsed into a local and handed over only once the "end" line was seen, so a report that is
    // still being written leaves the caller's last layout untouched.
    Layout layout;
    bool complete = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "space")
            words >> layout.space;
        else if (kind == "view")
            words >> layout.viewX >> layout.viewY >> layout.viewW >> layout.viewH;
        else if (kind == "frame")
            words >> layout.frameX >> layout.frameY >> layout.frameW >> layout.frameH;
        else if (kind == "popup") {
            // Counts each pop-up but takes the position of the first; the windows below are
            // treated likewise.
            if (layout.popups++ == 0)
                words >> layout.popupX >> layout.popupY >> layout.popupW >> layout.popupH;
        } else if (kind == "window") {
            if (layout.windows++ == 0)
                words >> layout.windowW >> layout.windowH;
        } else if (kind == "button") {
            unsigned id;
            int x, y;
            words >> id >> x >> y;
            layout.buttons[id] = {x, y};
        } else if (kind == "end")
            complete = true;
    }
    if (complete)
        *out = layout;
    return complete;
}

bool Desktop::SetWorkArea(int width, int height) {
    const std::string prefix = "DISPLAY=" + m_display + " xprop -root -f ";
    // The first command lists _NET_WORKAREA as supported, the second sets it: 800 by 600 becomes
    // "0,0,800,600". Both properties outlast xprop because the server runs with -noreset.
    return std::system((prefix + "_NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA").c_str()) ==
               0 &&
           std::system((prefix + "_NET_WORKAREA 32c -set _NET_WORKAREA 0,0," +
                        std::to_string(width) + "," + std::to_string(height))
                           .c_str()) == 0;
}

bool Desktop::ResizeMainWindow(int width, int height) {
    // %@ stands for all windows that the search found, and the anchored pattern keeps out longer
    // names that merely contain this one.
    return Xdotool("search --classname '^quorvane$' windowsize %@ " + std::to_string(width) + " " +
                   std::to_string(height));
}

bool Desktop::Xdotool(const std::string& args) {
    // The arguments pass through a shell, so patterns and spaces in them need quoting by the
    // caller.
    std::string cmd = "DISPLAY=" + m_display + " xdotool " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string Desktop::Output(const std::string& command) {
    // The DISPLAY prefix reaches only the first command of a pipeline.
    const std::string cmd = "DISPLAY=" + m_display + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(cmd.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        // Partial output of a failed command is dropped, so callers never take it for a full
        // answer.
        if (pclose(pipe) != 0)
            out.clear();
    }
    return out;
}

bool Desktop::Click(int x, int y, int button) {
    // --sync holds back the click until the pointer has moved; otherwise it could land at the old
    // place.
    return Xdotool("mousemove --sync " + std::to_string(x) + " " + std::to_string(y) + " click " +
                   std::to_string(button));
}

bool Desktop::ClickButton(unsigned command) {
    // Uses the layout as last read, so call ReadLayout after anything that moves the buttons. An
    // unknown command gives false without a click.
    auto it = m_layout.buttons.find(command);
    return it != m_layout.buttons.end() && Click(it->second.first, it->second.second);
}

XwdImage Desktop::Screenshot(const std::string& name) {
    // A repeated name overwrites the earlier picture.
    const std::string file = m_folder + "/" + name + ".xwd";
    const std::string cmd = "DISPLAY=" + m_display + " xwd -root -silent > '" + file + "'";
    if (std::system(cmd.c_str()) != 0)
        return {};
    return XwdImage::Load(file);
}

XwdImage ScreenSource::WaitForScreen(const std::string& name,
                                     const std::function<bool(const XwdImage&)>& check,
                                     std::chrono::milliseconds deadline, bool* accepted) {
    XwdImage image;
    const bool ok = WaitFor(
        [&] {
            image = Screenshot(name);
            // An invalid picture never reaches check. The last picture is returned even when it
            // was rejected, so only accepted tells the two outcomes apart.
            return image.valid() && check(image);
        },
        deadline);
    if (accepted)
        *accepted = ok;
    return image;
}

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
bool IsReddened(Rgb c) {
    // (255, 200, 200) passes and white does not. Pure red passes too, so this alone cannot tell
    // the map from a charge's disc.
    return c.r == 255 && c.g < 250 && c.g == c.b;
}

int RedAround(const XwdImage& image, int x, int y, int radius) {
    int red = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            red += IsRed(image.at(x + dx, y + dy));
    return red;
}

PlaneCorners::PlaneCorners(const Layout& l) {
    constexpr int kInset = 45; // pixels from the plane's corner to the charge
    // The last pixel column of the plane that is visible: a view at 0 that is 1000 wide gives 999
    // and a charge at 954, while one 1600 wide is cut to 1400 and gives 1399 and 1354.
    const int right = l.viewX + std::min(l.viewW, kPlanePixels) - 1;
    const int bottom = l.viewY + std::min(l.viewH, kPlanePixels) - 1;
    // The last two values are the signs that lead from the charge into the plane, away from its
    // corner.
    corners = {{l.viewX + kInset, l.viewY + kInset, 1, 1},
               {right - kInset, l.viewY + kInset, -1, 1},
               {l.viewX + kInset, bottom - kInset, 1, -1},
               {right - kInset, bottom - kInset, -1, -1}};
}

bool PlaneCorners::Coloured(const XwdImage& image) const {
    constexpr int kAround = 30; // pixels from the charge to the cells looked at
    for (const Corner& c : corners) {
        // At least 20 of the 625 pixels in a 25 by 25 square must be red.
        if (RedAround(image, c.x, c.y, 12) < 20)
            return false;
        // Samples sideways, up or down, and diagonally. For the top-left charge these are (+30,
        // 0), (0, +30) and (+30, +30), all outside the square counted above.
        for (auto [dx, dy] : {std::pair{c.towardsX, 0}, std::pair{0, c.towardsY},
                              std::pair{c.towardsX, c.towardsY}})
            if (!IsReddened(image.at(c.x + dx * kAround, c.y + dy * kAround)))
                return false;
    }
    return true;
}

std::string WriteCornerScene(const std::string& folder) {
    const std::string path = folder + "/esquinas.qvn";
    std::ofstream out(path);
    out << "quorvane-escena 1\nmapa si\nflechas no\nlineas si\npuntos si\nfuerzas si\n"
        << "rejilla no\nperiodo 10\n";
    // The first line written is "carga 500 500 + 1". The stream flushes and closes as the function
    // returns, so the file is ready for the program by then.
    for (const auto& corner : kCornerWorld)
        out << "carga " << corner[0] << ' ' << corner[1] << " + 1\n";
    out << "fin\n";
    return path;
}

bool PlaneFitsAtFixedScale(const Layout& l) {
    return l.viewW >= kPlanePixels && l.viewH >= kPlanePixels;
}

std::pair<int, int> PlanePoint(const Layout& l, bool fitted, int wx, int wy) {
    // A fitted view of 1000 by 700 at the origin has side 700, x0 150 and y0 0, at 0.07 pixels per
    // unit. World point (500, 9500) then falls on (185, 35). At the fixed scale, 0.14 pixels per
    // unit, it falls on (70, 70).
    const int side = fitted ? std::min(l.viewW, l.viewH) : kPlanePixels;
    const int x0 = l.viewX + (fitted ? (l.viewW - side) / 2 : 0);
    const int y0 = l.viewY + (fitted ? (l.viewH - side) / 2 : 0);
    const double scale = side / 10000.0;
    // World y grows upwards and screen y downwards, hence 10000 - wy.
    return {x0 + static_cast<int>(std::lround(wx * scale)),
            y0 + static_cast<int>(std::lround((10000 - wy) * scale))};
}

bool PositiveChargeAt(const XwdImage& image, std::pair<int, int> pixel) {
    const auto [x, y] = pixel;
    int white = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const Rgb c = image.at(x + dx, y + dy);
            white += c.r == 255 && c.g == 255 && c.b == 255;
        }
    // Both parts are needed: at least 3 pure white pixels in the 5 by 5 centre, and at least 20
    // red ones in the 17 by 17 square around it.
    return white >= 3 && RedAround(image, x, y, 8) >= 20;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    // When the file could not be opened, nothing is copied and the result is an empty string.
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<Child> StartLogged(const std::vector<std::string>& argv,
                                   const std::map<std::string, std::string>& env,
                                   const std::string& logPath) {
    // Both streams share one descriptor and so one file position, which keeps them from
    // overwriting each other. If the open fails, the -1 makes Child keep the inherited streams.
    const int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT, 0644);
    auto child = std::make_unique<Child>(argv, env, logFd, logFd);
    if (logFd >= 0)
        close(logFd);
    return child;
}
