// WaylandDesktop: what the Wayland leg of the end-to-end test runs the built program in. A sway
// compositor of its own with the headless backend and software rendering, with one output of a
// given size; the program started in it natively (Qt's wayland platform) with its layout report;
// keys through wtype, the pointer through our own virtual-pointer client, screenshots through
// grim. sway refuses to run as root: when the test runs as root, the compositor, the program and
// every tool run as the unprivileged user kWaylandTestUser (scripts/setup.sh creates it). Every
// wait has a deadline.
#pragma once

#include "Desktop.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr const char* kWaylandTestUser = "quorvane-e2e";

class WaylandDesktop : public ScreenSource {
public:
    // Check Ready() (and Error()) afterwards.
    WaylandDesktop(int width, int height, std::string folder);
    ~WaylandDesktop() override;

    // Why the leg cannot run here at all (a missing tool or user), or empty.
    static std::string Missing();

    bool Ready() const { return m_ready; }
    const std::string& Error() const { return m_error; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Starts the program (arguments after the program's name) and waits until its view has
    // painted. The splash picture may still be up. False on timeout. The program starts at the
    // fixed scale (ChooseFixedScale); remove SettingsFile of the folder before to let the size of
    // the view decide.
    bool Launch(const std::vector<std::string>& arguments = {});
    void Quit();
    // What the program wrote on its standard error so far.
    std::string ProgramErrors() const;
    const Layout& CurrentLayout() const { return m_layout; }
    bool ReadLayout();

    // Pointer steps for the virtual-pointer client, one a line: "move X Y", "down", "up",
    // "click". True once the compositor has handled every one.
    bool Pointer(const std::vector<std::string>& steps);
    bool Click(int x, int y);
    bool ClickButton(unsigned command);
    // A key by its XKB name, through wtype.
    bool Key(const std::string& name);
    // A sway command, through swaymsg.
    bool Sway(const std::string& command);

    XwdImage Screenshot(const std::string& name) override;

private:
    // Runs a tool in the compositor's session as the test user; true when it exits with 0.
    bool Run(const std::vector<std::string>& argv);
    // Reads one line of the pointer client's answers; false at the deadline.
    bool ReadPointerAnswer(std::string* line);
    std::map<std::string, std::string> SessionEnvironment() const;

    int m_width, m_height;
    std::string m_folder;
    std::string m_runtimeDir;
    std::string m_display;
    std::string m_swaySocket;
    std::string m_programPath;
    std::string m_pointerPath;
    std::string m_layoutFile;
    std::string m_errorFile;
    std::optional<RunAs> m_user;
    Layout m_layout;
    bool m_ready = false;
    std::string m_error;
    std::unique_ptr<Child> m_sway;
    std::unique_ptr<Child> m_pointer;
    int m_pointerIn = -1;  // its standard input
    int m_pointerOut = -1; // its standard output
    std::string m_pointerPending;
    std::unique_ptr<Child> m_program;
};
