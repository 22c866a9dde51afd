// RunningApplication: the real application object theApp, started once per process on the
// offscreen platform as a plain start without arguments, with the splash picture taken down and
// message boxes recorded instead of shown. The interaction run and the shutdown checks drive its
// frame, view and document exactly as the user's input does. Interface thread only.
#pragma once

#include <string>
#include <vector>

class CMainFrame;
class CQuorvaneDoc;
class CQuorvaneView;

class RunningApplication {
public:
    // Starts theApp the first time; false when the start failed.
    static bool Start();

    static CMainFrame* Frame();
    static CQuorvaneView* View();
    static CQuorvaneDoc* Doc();

    // Texts of the message boxes shown since the start (the test may empty it).
    static std::vector<std::string>& Messages();

    // What the program does once the main window has closed and its message loop has ended:
    // the application's exit, then frame, view and document go while the toolkit still runs.
    // Returns the exit code the program would give back.
    static int Finish();
};
