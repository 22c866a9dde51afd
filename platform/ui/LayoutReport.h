// The layout report: when the environment variable QUORVANE_LAYOUT_FILE names a file, the program
// writes into it, after each paint of the view that changed it, where each toolbar button, the
// view, the main window's frame and the program's other windows lie on the screen. End-to-end tests
// read it to drive the program with synthetic input without depending on fonts or themes. Without
// the variable nothing happens. Interface thread only.
#pragma once

class CToolBar;
class CWnd;

// Lines written: "space <screen|output|window>" (what the positions are measured from, see
// below), "view <x> <y> <width> <height>" (the view's client area), "frame <x> <y> <width>
// <height>" (the main window with its frame), "button <command id> <x> <y>" (centre of each
// button), "popup <x> <y> <width> <height>" (each other visible window of the program, such as the
// splash picture, or a pop-up drawn inside the main window), "window <width> <height>" (on
// Wayland, each other window of the program, whose place only the compositor knows) and a final
// "end". Nothing is written before the view has painted for the first time.
//
// On X11 positions are the screen's ("space screen"). A Wayland client cannot read its place:
// while the main window with its frame is as large as the output (full screen, or given the
// whole output by a tiling compositor) it can only lie at the output's top-left corner and
// positions are the output's ("space output"); otherwise they are measured from the main
// window's top-left corner, its frame included ("space window"). A maximized window beside a
// panel is in the second case: the client does not know where the panel is.
void AfxScheduleLayoutReport(CToolBar* toolBar, CWnd* view);
