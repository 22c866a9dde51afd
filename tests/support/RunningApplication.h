// RunningApplication: the real application object theApp, started once per test program on the
// offscreen platform as a plain start without arguments, with message boxes recorded instead of
// shown (a question is answered with QuestionAnswer()). Start returns once the main window has
// painted its view for the first time, as the user first sees it, and the splash picture has been
// taken down so that it swallows none of the input that follows. The app tests, the randomized
// interaction run and the shutdown checks drive its frame, view and document exactly as the user's
// input does. Interface thread only.
//
// StartedApplication is the test fixture on top of it: the application starts with the first
// test, and each test begins with the splash picture down, no charges, the move tool and no
// recorded messages.
#pragma once

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class CMainFrame;
class CQuorvaneDoc;
class CQuorvaneView;
class CToolBar;

class RunningApplication {
public:
    // Starts theApp the first time; false when the start failed or the view was never painted.
    static bool Start();

    static CMainFrame* Frame();
    static CQuorvaneView* View();
    static CQuorvaneDoc* Doc();
    static CToolBar& ToolBar();
    // Toolbar entry of a command, or -1.
    static int ButtonIndex(unsigned int command);

    // What start-up left behind, read before anything else touched the interface: whether the
    // splash picture was shown, and the text of the message pane.
    static bool SplashShownAtStart();
    static std::string PaneZeroAtStart();

    // Texts of the message boxes shown since the start (tests may empty it).
    static std::vector<std::string>& Messages();
    // How the recorded boxes answer a question (Sí / No / Cancelar): IDYES, IDNO or IDCANCEL,
    // IDCANCEL unless a test sets it.
    static int& QuestionAnswer();
    // Puts back the recording of message boxes that Start installs, after a test had the real
    // boxes shown.
    static void RecordMessageBoxes();

    // Makes the recent-file list exactly files (at most four), in the settings too, so that a
    // test that opened or saved files leaves the list as it found it.
    static void SetRecentFiles(const std::vector<std::string>& files);

    // What the program does once the main window has closed and its message loop has ended:
    // the application's exit, then frame, view and document go while the toolkit still runs.
    // Returns the exit code the program would give back.
    static int Finish();
};

class StartedApplication : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static CMainFrame* Frame() { return RunningApplication::Frame(); }
    static CQuorvaneView* View() { return RunningApplication::View(); }
    static CQuorvaneDoc* Doc() { return RunningApplication::Doc(); }
    static CToolBar& ToolBar() { return RunningApplication::ToolBar(); }
    static int ButtonIndex(unsigned int command) {
        return RunningApplication::ButtonIndex(command);
    }
    static std::vector<std::string>& Messages() { return RunningApplication::Messages(); }
    static bool SplashShownAtStart() { return RunningApplication::SplashShownAtStart(); }
    static std::string PaneZeroAtStart() { return RunningApplication::PaneZeroAtStart(); }

    // Places a positive charge with a click of the charge tool at a client point of the view,
    // then goes back to the move tool.
    static void ClickCharge(int x, int y);
    static std::size_t ChargeCount();
    static void RemoveAllCharges();
};
