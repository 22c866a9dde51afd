// Showing a top-level window maximized on a desktop with or without a window manager.
//
// Without a window manager nobody maximizes a window: it is given the screen's working area
// itself. With one, the window gets a normal size that fits the working area with room for the
// frame (what un-maximizing gives back) and the window manager maximizes it. The window paints
// at once, at whatever size it has; the views follow every later size themselves. Until the frame
// has reached its maximized size, or a few seconds have passed for window managers that never
// do, the window counts as coming up: a size change on the way is not taken for an
// un-maximizing by the user. Interface thread only.
#pragma once

class QRect;
class QWidget;

// True when an X11 window manager announces itself on the display (the EWMH check window).
bool AfxWindowManagerRunning();

void AfxShowMaximized(QWidget* window);

// The top-level window's frame on the screen as the window manager has last set it. The widget's
// own frameGeometry() can keep the frame's extents of an earlier state: a window manager may
// change them (openbox drops the borders of a maximized window) after the move and resize that
// made the widget read them.
QRect AfxFrameGeometry(const QWidget* window);

// True while the top-level window is on its way to its first maximized size.
bool AfxMaximizePending(const QWidget* window);
