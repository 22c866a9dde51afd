/*
 * Builds a private sway session in the constructor, then drives the program in it through child
 * processes, files and pipes. The constructor's steps depend on each other: user, folder, copies,
 * settings, compositor, output size, pointer client. The first one that fails leaves its text in
 * m_error and returns, so m_ready turns true only at the very end. Afterwards Launch starts the
 * program and reads its layout report into m_layout, where ClickButton looks up positions. Run
 * carries the short-lived tools, while the pointer client lives as long as the session and answers
 * each step over a pipe.
 */
#include "WaylandDesktop.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef QUORVANE_PROGRAM
#error "QUORVANE_PROGRAM must name the built program"
#endif
#ifndef QUORVANE_TEST_POINTER
#error "QUORVANE_TEST_POINTER must name the virtual-pointer client"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The user the compositor runs as: the test's own, or kWaylandTestUser when the test is root.
std::optional<RunAs> TestUser(std::string* error) {
    if (geteuid() != 0)
        return RunAs{geteuid(), getegid()};
    const passwd* entry = getpwnam(kWaylandTestUser);
    if (entry == nullptr) {
        *error = std::string("no user ") + kWaylandTestUser + " (scripts/setup.sh creates it)";
        return std::nullopt;
    }
    // getpwnam returns static storage that a later lookup may overwrite, so the two ids are copied
    // out at once.
    return RunAs{entry->pw_uid, entry->pw_gid};
}

// The first entry of a folder whose name starts with prefix and does not end with suffix.
std::string FindEntry(const std::string& folder, const std::string& prefix,
                      const std::string& notSuffix) {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop and so an empty
    // name, which lets callers poll for an entry.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The size test keeps the subtraction from wrapping on names shorter than the suffix. With
        // "wayland-" and ".lock", "wayland-1" is returned and "wayland-1.lock" is passed over.
        if (name.rfind(prefix, 0) == 0 &&
            (name.size() < notSuffix.size() ||
             name.compare(name.size() - notSuffix.size(), notSuffix.size(), notSuffix) != 0))
            return name;
    }
    return {};
}

} // namespace

std::string WaylandDesktop::Missing() {
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype"})
        if (!HaveCommand(tool))
            return std::string(tool) + " is missing (scripts/setup.sh installs it)";
    std::string error;
    if (!TestUser(&error))
        return error;
    return {};
}

WaylandDesktop::WaylandDesktop(int width, int height, std::string folder)
    : m_width(width), m_height(height), m_folder(std::move(folder)) {
    m_user = TestUser(&m_error);
    if (!m_user)
        return;
    // The folder belongs to the test user: the compositor, the program and grim write there.
    m_runtimeDir = m_folder + "/run";
    // Wayland programs expect XDG_RUNTIME_DIR to belong to their user with mode 0700, hence both
    // the change of owner and the chmod below.
    fs::create_directories(m_runtimeDir);
    if (chown(m_folder.c_str(), m_user->uid, m_user->gid) != 0 ||
        chown(m_runtimeDir.c_str(), m_user->uid, m_user->gid) != 0 ||
        chmod(m_runtimeDir.c_str(), 0700) != 0) {
        m_error = "cannot give " + m_folder + " to the test user";
        return;
    }
    // The test user may not reach the build folder (under root's home in CI): it runs copies.
    for (const auto& [from, to] : {std::pair{QUORVANE_PROGRAM, &m_programPath},
                                   std::pair{QUORVANE_TEST_POINTER, &m_pointerPath}}) {
        *to = m_folder + "/" + fs::path(from).filename().string();
        std::error_code ec;
        // Overwriting lets a folder that still holds copies from an earlier run be used again.
        fs::copy_file(from, *to, fs::copy_options::overwrite_existing, ec);
        if (ec || chown(to->c_str(), m_user->uid, m_user->gid) != 0) {
            m_error = std::string("cannot copy ") + from + " for the test user";
            return;
        }
    }
    // The program starts at the fixed scale, and may write its settings as the test user.
    if (!ChooseFixedScale(m_folder)) {
        m_error = "cannot write the program's settings";
        return;
    }
    // Climbs from the settings file through its parent folders and stops at m_folder, which
    // already has its owner. This relies on SettingsFile giving a path below m_folder.
    for (fs::path p = SettingsFile(m_folder); p != fs::path(m_folder); p = p.parent_path())
        if (chown(p.c_str(), m_user->uid, m_user->gid) != 0) {
            m_error = "cannot give " + p.string() + " to the test user";
            return;
        }
    m_layoutFile = m_folder + "/layout.txt";
    m_errorFile = m_folder + "/program.err";
    const std::string config = m_folder + "/sway.config";
    {
        // The inner block closes the stream, so the configuration is completely written before
        // sway starts and reads it.
        std::ofstream out(config);
        out << "xwayland disable\n"
            << "output HEADLESS-1 mode " << width << 'x' << height << '\n'
            << "default_border none\n"
            << "default_floating_border none\n"
            << "focus_follows_mouse no\n";
    }
    const std::string log = m_folder + "/sway.log";
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    m_sway = std::make_unique<Child>(
        std::vector<std::string>{"sway", "--config", config},
        std::map<std::string, std::string>{{"XDG_RUNTIME_DIR", m_runtimeDir},
                                           {"HOME", m_folder},
                                           {"WLR_BACKENDS", "headless"},
                                           {"WLR_RENDERER", "pixman"},
                                           {"WLR_LIBINPUT_NO_DEVICES", "1"}},
        logFd, logFd, &*m_user);
    if (logFd >= 0)
        close(logFd);
    // The wait also ends when sway exits, so an early failure is reported without using up the 20
    // seconds. That is why both names are tested again below even when the wait succeeded.
    const bool started = WaitFor(
        [&] {
            m_display = FindEntry(m_runtimeDir, "wayland-", ".lock");
            m_swaySocket = FindEntry(m_runtimeDir, "sway-ipc.", ".lock");
            return (!m_display.empty() && !m_swaySocket.empty()) || !m_sway->Running();
        },
        20s);
    if (!started || m_display.empty() || m_swaySocket.empty()) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        m_error = "sway did not start:\n" + text.str();
        return;
    }
    // SWAYSOCK needs the full path, while m_display stays a bare name because Wayland clients look
    // it up in XDG_RUNTIME_DIR. Both must be set before the first screenshot, whose tool gets them
    // from SessionEnvironment.
    m_swaySocket = m_runtimeDir + "/" + m_swaySocket;
    // The output has the size asked for once the configuration has been applied.
    bool sized = false;
    const XwdImage shot = WaitForScreen(
        "output", [&](const XwdImage& i) { return i.width() == width && i.height() == height; },
        20s, &sized);
    if (!sized) {
        m_error = "the output did not get the size " + std::to_string(width) + "x" +
                  std::to_string(height) + " (screenshot " + std::to_string(shot.width()) + "x" +
                  std::to_string(shot.height()) + ")";
        return;
    }
    // The pointer device is there before the program starts and stays: the program asks for the
    // seat's pointer when the compositor announces one.
    int in[2], out[2];
    // The pipes are named from the client's side: it reads in[0] and writes out[1]. Close-on-exec
    // keeps stray copies out of programs started later; an inherited write end would hide the end
    // of input from the client.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        m_error = "no pipe";
        return;
    }
    m_pointer = std::make_unique<Child>(
        std::vector<std::string>{m_pointerPath, std::to_string(width), std::to_string(height)},
        SessionEnvironment(), out[1], -1, &*m_user, in[0]);
    close(in[0]);
    // While this process held the client's write end, a client that died would never show as end
    // of file on out[0].
    close(out[1]);
    m_pointerIn = in[1];
    m_pointerOut = out[0];
    std::string answer;
    // The greeting is consumed here, so that the next line read is the answer to the first step.
    if (!ReadPointerAnswer(&answer) || answer != "ready") {
        m_error = "the virtual pointer did not start: " + answer;
        return;
    }
    m_ready = true;
}

// The program and the pointer client go while their compositor is still there. Closing m_pointerIn
// first gives the client end of input before its Child is destroyed.
WaylandDesktop::~WaylandDesktop() {
    m_program.reset();
    if (m_pointerIn >= 0)
        close(m_pointerIn);
    m_pointer.reset();
    if (m_pointerOut >= 0)
        close(m_pointerOut);
    m_sway.reset();
}

bool WaylandDesktop::ReadPointerAnswer(std::string* line) {
    // One deadline covers the whole line, so input arriving in pieces does not extend the wait.
    const auto end = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        // A read may bring more than one line. From "ok\nok\n" this call returns the first "ok"
        // and leaves "ok\n" pending, which the next call returns without touching the pipe.
        if (const auto eol = m_pointerPending.find('\n'); eol != std::string::npos) {
            *line = m_pointerPending.substr(0, eol);
            m_pointerPending.erase(0, eol + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd fd{m_pointerOut, POLLIN, 0};
        // The time left is tested first because poll takes a negative timeout as waiting without
        // limit.
        if (left.count() <= 0 || poll(&fd, 1, int(left.count())) <= 0)
            return false;
        char buffer[256];
        const ssize_t n = read(m_pointerOut, buffer, sizeof buffer);
        // Zero means the client has closed its output; an unfinished line is then not reported as
        // an answer.
        if (n <= 0)
            return false;
        m_pointerPending.append(buffer, std::size_t(n));
    }
}

std::map<std::string, std::string> WaylandDesktop::SessionEnvironment() const {
    return {{"XDG_RUNTIME_DIR", m_runtimeDir},
            {"WAYLAND_DISPLAY", m_display},
            {"SWAYSOCK", m_swaySocket},
            {"HOME", m_folder}};
}

bool WaylandDesktop::Run(const std::vector<std::string>& argv) {
    // What the tools print (swaymsg answers in JSON) is of no interest.
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Child tool(argv, SessionEnvironment(), quiet, -1, m_user ? &*m_user : nullptr);
    if (quiet >= 0)
        close(quiet);
    // The order matters: the status is looked at only after the tool has ended, and the exit code
    // only if it ended normally. A tool killed by a signal therefore counts as failed.
    return tool.WaitForExit(20s) && WIFEXITED(tool.Status()) && WEXITSTATUS(tool.Status()) == 0;
}

bool WaylandDesktop::Launch(const std::vector<std::string>& arguments) {
    // The old program goes before its report is removed, so it cannot write the file again, and
    // the wait below cannot succeed on a report left from the previous launch.
    Quit();
    fs::remove(m_layoutFile);
    std::map<std::string, std::string> env = SessionEnvironment();
    env["QT_QPA_PLATFORM"] = "wayland";
    env["QUORVANE_LAYOUT_FILE"] = m_layoutFile;
    env["XDG_CONFIG_HOME"] = m_folder + "/config";
    // Truncating here makes ProgramErrors cover the latest launch only; the text stays readable
    // after Quit.
    const int errFd = ::open(m_errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv{m_programPath};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_program = std::make_unique<Child>(argv, env, -1, errFd, m_user ? &*m_user : nullptr);
    if (errFd >= 0)
        close(errFd);
    return WaitFor([this] { return ReadLayout(); }, 30s);
}

void WaylandDesktop::Quit() {
    m_program.reset();
}

std::string WaylandDesktop::ProgramErrors() const {
    std::ifstream in(m_errorFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// m_layout is a snapshot: CurrentLayout and ClickButton see changes in the window only after
// another call of this.
bool WaylandDesktop::ReadLayout() {
    return ReadLayoutFile(m_layoutFile, &m_layout);
}

// Works in lockstep: the next step is sent only after "ok" for the one before. The first failure
// stops the list, but steps already handled stay in effect, so a "down" may still be held. An
// empty list succeeds.
bool WaylandDesktop::Pointer(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        const std::string line = step + "\n";
        std::string answer;
        if (m_pointerIn < 0 ||
            write(m_pointerIn, line.data(), line.size()) != ssize_t(line.size()) ||
            !ReadPointerAnswer(&answer) || answer != "ok")
            return false;
    }
    return true;
}

bool WaylandDesktop::Click(int x, int y) {
    return Pointer({"move " + std::to_string(x) + " " + std::to_string(y), "click"});
}

// Uses the position from the last report read. A command that the report does not list gives false
// and no click.
bool WaylandDesktop::ClickButton(unsigned command) {
    auto it = m_layout.buttons.find(command);
    return it != m_layout.buttons.end() && Click(it->second.first, it->second.second);
}

bool WaylandDesktop::Key(const std::string& name) {
    return Run({"wtype", "-k", name});
}

bool WaylandDesktop::Sway(const std::string& command) {
    return Run({"swaymsg", command});
}

// The name becomes the file's name in the session folder, so taking the same name again replaces
// the earlier picture. If grim fails, the caller gets a default-constructed image.
XwdImage WaylandDesktop::Screenshot(const std::string& name) {
    const std::string file = m_folder + "/" + name + ".ppm";
    if (!Run({"grim", "-t", "ppm", file}))
        return {};
    return XwdImage::LoadPpm(file);
}
