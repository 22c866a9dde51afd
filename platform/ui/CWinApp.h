// CWinApp: the application. The program defines one global object of a subclass; AfxWinMain
// starts the toolkit, calls InitInstance, runs the message loop and calls ExitInstance. Every
// keyboard and mouse message of the interface thread first goes to PreTranslateMessage; a TRUE
// result consumes it before any window sees it. The application answers New, Open, the recent
// files and Exit, keeps profile settings (an INI file under the registry key and the application
// name) and the recent-file list. Interface thread only.
#pragma once

#include "platform/core/CCmdTarget.h"
#include "platform/core/CPoint.h"
#include "platform/ui/VirtualKeys.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class CDocument;
class CSingleDocTemplate;

// Messages given to PreTranslateMessage.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;

struct MSG {
    CWnd* hwnd = nullptr; // the program's window the message is for, if any
    UINT message = 0;
    UINT wParam = 0;   // virtual key for key messages, MK_ flags for mouse messages
    CPoint pt;         // pointer position in screen pixels
    UINT keyFlags = 0; // MK_SHIFT, MK_CONTROL and MK_ALT held when the message was made
};

class CCommandLineInfo {
public:
    enum Shell { FileNew, FileOpen, FileNothing };
    Shell m_nShellCommand = FileNew;
    std::string m_strFileName;
};

class CWinApp : public CCmdTarget {
public:
    // appName null: the name comes from string AFX_IDS_APP_TITLE of the resource catalogue.
    // The object registers itself as the application (AfxGetApp) until it is destroyed.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;

    // Runs once before the toolkit starts, so nothing of the toolkit may be used here: the place
    // to install the resource catalogue that the answers to --help and --version read.
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // Returns the process exit code (by default the message loop's).
    virtual int ExitInstance();
    // Offers the message to the windows under it (WalkPreTranslateTree): the frame translates
    // its accelerators there.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Offers msg to PreTranslateMessage of its window and of each parent up to its top-level
    // window; TRUE as soon as one consumes it.
    static BOOL WalkPreTranslateTree(MSG* msg);

    // The desktop entry the program is installed under (its application id, without
    // ".desktop"): the desktop shows the windows with that entry's name and icon.
    void SetDesktopFileName(const std::string& name) { m_desktopFileName = name; }
    const std::string& GetDesktopFileName() const { return m_desktopFileName; }
    // Profile settings go to an INI file under organisation key and application name.
    void SetRegistryKey(const std::string& key);
    // Loads settings and a recent-file list of at most maxRecent entries. An entry that cannot be
    // a file's path (see IsPlausibleRecentFile) is dropped, the others are kept in order.
    void LoadStdProfileSettings(UINT maxRecent = 4);
    const std::string& GetAppName() const;
    // The text printed for --help. The default names the program, the file argument and the
    // two information options.
    virtual std::string GetUsageText() const;
    // A command that needs no window, answered before the toolkit starts (so it works with no
    // display at all), after --help and --version: TRUE with exitCode set when the arguments
    // (all of them, the program's name first) name one. The default names none.
    virtual bool RunWindowlessCommand(const std::vector<std::string>& arguments, int& exitCode);
    // "<product name> <product version>" from the version block of the resource catalogue.
    std::string GetVersionText() const;
    const std::string& GetRegistryKey() const { return m_registryKey; }

    void AddDocTemplate(CSingleDocTemplate* docTemplate); // takes ownership
    CSingleDocTemplate* GetDocTemplate() const;
    // Destroys the template with its document, frame and view (before the toolkit ends).
    void CloseAllDocuments();
    // The first argument that is not an option names the file to open ("--" ends the options,
    // so that a file whose name starts with "-" can be named). An option the program does not
    // know gets a one-line warning on standard error and is ignored; empty arguments are
    // skipped. The toolkit's own options have been taken out before.
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    // File New and File Open (file dialog) first ask whether to save the changes
    // (SaveAllModified) and stop on Cancelar. OpenDocumentFile opens one file through the
    // template without asking (the command line, or after the question).
    void OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(const std::string& path);
    // Asks the document whether to save its changes (CDocument::SaveModified); TRUE: go on.
    // Asked before New, Open, a recent file, and before the main window closes (Salir, its
    // close button, the window manager).
    BOOL SaveAllModified();

    std::string GetProfileString(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue = {}) const;
    BOOL WriteProfileString(const std::string& section, const std::string& entry,
                            const std::string& value);
    int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue) const;
    BOOL WriteProfileInt(const std::string& section, const std::string& entry, int value);

    // Puts path (made absolute) first in the recent-file list, without duplicates, keeps at
    // most the LoadStdProfileSettings count and writes the list to the settings at once.
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    // Asks whether to save the changes (Cancelar stops), then opens entry index of the
    // recent-file list. An entry whose file no longer exists leaves the list; a file that exists
    // but is refused stays.
    BOOL OpenRecentFile(int index);
    // Where the profile settings are kept: <config>/<registry key>/<application name>.ini. When
    // something other than a regular file is in its place (a named pipe, a device, a folder),
    // the settings are neither read nor written: the program runs on its defaults.
    std::string GetProfileFileName() const;
    // A recent-file entry worth showing: not empty, at most 4096 bytes, no control characters.
    static bool IsPlausibleRecentFile(const std::string& path);

    CWnd* m_pMainWnd = nullptr;
    // How the main window is first shown (SW_SHOW, SW_SHOWMAXIMIZED, ...): the document template
    // shows the first frame it creates with it, then sets it to -1. A window that starts
    // maximized must be maximized in its very first show: a compositor that first maps it at its
    // normal size and maximizes it later may keep a frame of the normal size.
    int m_nCmdShow = SW_SHOW;

    // Command-line arguments as given to AfxWinMain.
    std::vector<std::string> m_arguments;

private:
    friend int AfxWinMain(int argc, char** argv);
    void SaveRecentFileList();

    mutable std::string m_appName;
    std::string m_desktopFileName;
    std::string m_registryKey;
    UINT m_maxRecent = 4;
    std::vector<std::string> m_recentFiles;
    std::unique_ptr<CSingleDocTemplate> m_template;
    int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Answers --help and --version (anywhere before "--") on standard output without starting the
// toolkit or opening a window (exit code 0), then offers the arguments to RunWindowlessCommand.
// Otherwise, when there is no display to open a window on (no DISPLAY, WAYLAND_DISPLAY,
// WAYLAND_SOCKET nor -display, and no platform that needs none, such as offscreen, asked for by
// -platform or QT_QPA_PLATFORM), says so on standard error and returns 1 instead of letting the
// toolkit abort; else starts the toolkit, which takes out its own options (-style, -platform,
// -display ...), runs the application object and returns the process exit code.
int AfxWinMain(int argc, char** argv);
