// Desktop: what the end-to-end tests run the built program in. An X server (Xvfb) of a given
// size, optionally with a window manager (openbox or xfwm4, the latter in a session bus of its
// own), the program started in it with its layout report, synthetic input through xdotool and
// screenshots through xwd. Every wait has a deadline.
#pragma once

#include "ScratchFolder.h"
#include "WaitFor.h"
#include "XwdImage.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// The user a child process runs as, when not the test's own.
struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
};

// A child process with its own environment additions; ended when destroyed.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          int stdoutFd = -1, int stderrFd = -1, const RunAs* user = nullptr, int stdinFd = -1);
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Running();
    // Waits for the process to end by itself; false when it still runs at the deadline.
    bool WaitForExit(std::chrono::milliseconds deadline);
    // The wait status once ended (see waitpid).
    int Status() const { return m_status; }
    void Stop();

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

bool HaveCommand(const char* name);

// Set in the environment, it keeps each case's scratch folder (screenshots, logs, the program's
// settings and standard error) for a look after a failure.
inline constexpr const char* kKeepFoldersVariable = "QUORVANE_E2E_KEEP";

struct Layout {
    std::string space; // what the positions are measured from: screen, output or window
    int viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
    int popups = 0;
    int popupX = 0, popupY = 0, popupW = 0, popupH = 0; // the first pop-up
    int windows = 0;              // other windows, whose place only the compositor knows (Wayland)
    int windowW = 0, windowH = 0; // the first of them, its frame included
    std::map<unsigned, std::pair<int, int>> buttons; // command id -> centre on the screen
};

// The whole text of a file; empty when it cannot be read.
std::string ReadAll(const std::string& path);
// Starts a process (a compositor, say) with its standard output and error written to the file at
// logPath, which tells why when it does not come up.
std::unique_ptr<Child> StartLogged(const std::vector<std::string>& argv,
                                   const std::map<std::string, std::string>& env,
                                   const std::string& logPath);

// Reads a complete layout report; false while there is none.
bool ReadLayoutFile(const std::string& path, Layout* layout);

// The program's settings file when it runs with XDG_CONFIG_HOME at folder + "/config".
std::string SettingsFile(const std::string& folder);
// Writes the choice of the fixed scale into those settings, as a user who unticked Ver >
// "Ajustar el plano a la ventana" leaves it: the tests that place things by the fixed scale's
// pixels need it on a screen where the plane would not fit. False when it cannot be written.
bool ChooseFixedScale(const std::string& folder);

// A desktop whose screen the tests look at: screenshots, and the wait for a screen that a check
// accepts.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // A screenshot of the whole screen, written under name into the desktop's folder; not
    // valid() when none could be taken.
    virtual XwdImage Screenshot(const std::string& name) = 0;
    // Takes screenshots until check accepts one, or the deadline passes; returns the last.
    XwdImage WaitForScreen(const std::string& name,
                           const std::function<bool(const XwdImage&)>& check,
                           std::chrono::milliseconds deadline, bool* accepted = nullptr);
};

class Desktop : public ScreenSource {
public:
    // windowManager: "" (none), "openbox" or "xfwm4". Check Ready() (and Error()) afterwards.
    // The program starts at the fixed scale (ChooseFixedScale); remove SettingsFile(folder)
    // before Launch to let the size of the view decide.
    Desktop(int width, int height, const std::string& windowManager, std::string folder);
    ~Desktop() override;

    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }
    const std::string& DisplayName() const { return m_display; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Starts the program (arguments after the program's name) and waits until its view has
    // painted and its splash picture is gone (a click on it takes it down). False on timeout.
    bool Launch(const std::vector<std::string>& arguments = {});
    void Quit();
    const Layout& CurrentLayout() const { return m_layout; }
    // Reads the layout report again; false while there is none.
    bool ReadLayout();

    // Announces a working area on the root window, as a window manager does; the program, when
    // it finds no window manager, takes that area. Call before Launch.
    bool SetWorkArea(int width, int height);
    // Resizes the program's main window (without a window manager nobody else does).
    bool ResizeMainWindow(int width, int height);

    // Runs xdotool with the given arguments on this display.
    bool Xdotool(const std::string& args);
    // Runs a command line on this display and gives its standard output (empty when it fails).
    std::string Output(const std::string& command);
    bool Click(int x, int y, int button = 1);
    bool ClickButton(unsigned command);
    XwdImage Screenshot(const std::string& name) override;

private:
    int m_width, m_height;
    std::string m_folder;
    std::string m_display;
    std::string m_layoutFile;
    Layout m_layout;
    bool m_ready = false;
    std::string m_error;
    std::unique_ptr<Child> m_xvfb;
    std::unique_ptr<Child> m_windowManager;
    std::unique_ptr<Child> m_program;
};

bool IsRed(Rgb c);
bool IsBlue(Rgb c);
bool IsGreen(Rgb c);
bool IsDark(Rgb c);
// A cell of the colour map reddened by a positive charge: full red, equal green and blue, below
// white.
bool IsReddened(Rgb c);

// 10000 world units are 1400 pixels: the plane shown is the view's part of these.
inline constexpr int kPlanePixels = 1400;

// ---- The first start: the plane fitted to the view, or at the fixed scale ----

// Writes a scene with a charge of +1 nC near each corner of the plane, at (500, 500), (9500, 500),
// (500, 9500) and (9500, 9500), into the folder; returns its path.
std::string WriteCornerScene(const std::string& folder);
inline constexpr int kCornerWorld[4][2] = {{500, 500}, {9500, 500}, {500, 9500}, {9500, 9500}};
// Whether the plane at the fixed scale fits the laid-out view (which the program then keeps
// when the user has not chosen).
bool PlaneFitsAtFixedScale(const Layout& l);
// The screen pixel of a world point: the plane fitted to the view's smaller side and centred on
// the other, or at the fixed scale from the view's top-left corner.
std::pair<int, int> PlanePoint(const Layout& l, bool fitted, int wx, int wy);
// A positive charge's disc centred on the pixel: the white sign at its centre, on red.
bool PositiveChargeAt(const XwdImage& image, std::pair<int, int> pixel);

// Red disc pixels of a charge in a square around a screen point.
int RedAround(const XwdImage& image, int x, int y, int radius);

// Charges near each corner of the visible plane, and whether each shows with the colour map
// reddened around it, on the sides that lie inside the plane.
struct PlaneCorners {
    explicit PlaneCorners(const Layout& l);
    bool Coloured(const XwdImage& image) const;

    struct Corner {
        int x, y, towardsX, towardsY;
    };
    std::vector<Corner> corners;
};
