// Start-up with a file on the command line that cannot be opened: the user is told in Spanish,
// with no splash picture in the way, and InitInstance ends the program without a window. A
// settings file that is not a regular file does not stop the start. Each case runs in a fresh
// process of its own, since the application object starts only once per process.
#include "app/CQuorvaneApp.h"
#include "platform/core/AfxHooks.h"
#include "platform/ui/CWinApp.h"
#include "splash/CSplashWnd.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Starts theApp with path as its argument and leaves the process: exit code 0 when start-up
// failed with exactly one message, while no splash picture covered it or could swallow the
// click that closes it, and left no window behind; the message goes to standard error.
[[noreturn]] void StartWith(const std::string& path) {
    std::vector<std::string> messages;
    bool splashInTheWay = false;
    AfxSetMessageBoxHandler([&](const std::string& text, UINT) {
        messages.push_back(text);
        MSG click;
        click.message = WM_LBUTTONDOWN;
        const CSplashWnd* splash = CSplashWnd::GetSplashWnd();
        splashInTheWay = (splash != nullptr && splash->IsWindowVisible()) ||
                         CSplashWnd::PreTranslateAppMessage(&click);
        return IDOK;
    });
    theApp.m_arguments = {"quorvane", path};
    const BOOL started = theApp.InitApplication() && theApp.InitInstance();
    for (const std::string& m : messages)
        std::fprintf(stderr, "%s\n", m.c_str());
    std::fflush(stderr);
    const bool failedAsExpected = !started && theApp.m_pMainWnd == nullptr &&
                                  messages.size() == 1 && !splashInTheWay &&
                                  CSplashWnd::GetSplashWnd() == nullptr;
    std::_Exit(failedAsExpected ? 0 : 1);
}

TEST(StartFailureDeathTest, AFileThatCannotBeOpenedIsReportedAndEndsStartUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The same paths in this process and in the one that runs each case.
    const fs::path folder = fs::temp_directory_path();
    const std::string missing = (folder / "quorvane-carpeta-que-no-existe" / "campo.qvn").string();
    EXPECT_EXIT(StartWith(missing), ::testing::ExitedWithCode(0),
                "No se puede abrir el archivo «" + missing + "»");
    EXPECT_EXIT(StartWith(folder.string()), ::testing::ExitedWithCode(0),
                "No se puede abrir «" + folder.string() + "»: es una carpeta");
}

// Starts theApp with a named pipe or a folder in place of its settings file and leaves the
// process: exit code 0 when the main window came up without a message. A start that waits on the
// pipe is ended by the alarm, which fails the case.
[[noreturn]] void StartWithSettingsReplacedBy(bool pipe) {
    theApp.SetRegistryKey("Aplicaciones generadas con el Asistente para aplicaciones local");
    const std::string settings = theApp.GetProfileFileName();
    std::error_code ec;
    fs::remove_all(settings, ec);
    fs::create_directories(fs::path(settings).parent_path(), ec);
    const bool made = pipe ? ::mkfifo(settings.c_str(), 0600) == 0 : fs::create_directory(settings);
    int messages = 0;
    AfxSetMessageBoxHandler([&](const std::string&, UINT) {
        ++messages;
        return IDOK;
    });
    theApp.m_arguments = {"quorvane"};
    ::alarm(30);
    const BOOL started = theApp.InitApplication() && theApp.InitInstance();
    ::alarm(0);
    std::_Exit(made && started && theApp.m_pMainWnd != nullptr && messages == 0 ? 0 : 1);
}

TEST(StartFailureDeathTest, ASettingsFileThatIsNotARegularFileDoesNotStopTheStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithSettingsReplacedBy(true), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(StartWithSettingsReplacedBy(false), ::testing::ExitedWithCode(0), "");
}

} // namespace
