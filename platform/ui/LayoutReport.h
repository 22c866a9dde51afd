// The layout report: when the environment variable QUORVANE_LAYOUT_FILE names a file, the program
// writes into it, after each paint of the view that changed it, where each toolbar button, the
// view, the main window's frame and the program's other windows lie on the screen. End-to-end tests
// read it to drive the program with synthetic input without depending on fonts or themes. Without
// the variable nothing happens. Interface thread only.
#pragma once

class CToolBar;
class CWnd;

// Lines written: "view <x> <y> <width> <height>" (the view's client area in screen pixels),
// "frame <x> <y> <width> <height>" (the main window with its frame), "button <command id> <x>
// <y>" (centre of each button), "popup <x> <y> <width> <height>" (each other visible window of
// the program, such as the splash picture) and a final "end". Nothing is written before the
// view has painted for the first time.
void AfxScheduleLayoutReport(CToolBar* toolBar, CWnd* view);
