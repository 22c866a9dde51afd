// Showing a top-level window maximized on a desktop with or without a window manager, on X11 or
// natively on Wayland.
//
// Without a window manager nobody maximizes a window: it is given the screen's working area
// itself. With one, the window gets a normal size that fits the working area with room for the
// frame (what un-maximizing gives back) and the window manager maximizes it. The window paints
// at once, at whatever size it has; the views follow every later size themselves. Until the frame
// has reached its maximized size, or a few seconds have passed for window managers that never
// do, the window counts as coming up: a size change on the way is not taken for an
// un-maximizing by the user.
//
// On Wayland the compositor places every window and a client can neither read nor set a global
// position: the window only asks for its normal size and the maximized state, and the compositor
// always counts as a window manager. Interface thread only.
#pragma once

class QRect;
class QWidget;

// True when the program runs natively on Wayland (Qt's wayland platform plug-in).
bool AfxOnWayland();

// True when something else places the windows: on X11 a window manager that announces itself on
// the display (the EWMH check window); on Wayland always, the compositor.
bool AfxWindowManagerRunning();

// True when pop-ups without a caption (the splash picture) are drawn inside their owner's window
// instead of as windows of their own: on every window system. On Wayland a separate window would
// be placed wherever the compositor likes; on X11 it is mapped before its first paint (a black
// square for a moment), placed where the window manager likes until the program moves it, and
// some window managers stack it below its owner. A child of the owner sits where the program puts
// it and is part of the owner's frames from the first one on.
bool AfxPopupsInsideOwner();
// Marks a widget as such a pop-up, and tells whether it is one.
void AfxMarkPopupInsideOwner(QWidget* popup);
bool AfxIsPopupInsideOwner(const QWidget* widget);
// Centres such a pop-up in its owner's window, above the owner's other children, and keeps it so
// while the owner is shown and resized (a window manager or compositor maximizing it): the pop-up
// moves before the owner paints at its new size, so that no frame shows it anywhere else.
void AfxCentreInOwner(QWidget* popup);

void AfxShowMaximized(QWidget* window);

// The top-level window's frame on the screen as the window manager has last set it. The widget's
// own frameGeometry() can keep the frame's extents of an earlier state: a window manager may
// change them (openbox drops the borders of a maximized window) after the move and resize that
// made the widget read them.
QRect AfxFrameGeometry(const QWidget* window);

// True while the top-level window is on its way to its first maximized size.
bool AfxMaximizePending(const QWidget* window);
