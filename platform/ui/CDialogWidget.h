// CDialogWidget: the toolkit window of a dialog. Escape and the close box run the dialog's
// OnCancel; its paint event draws the dialog and then runs the dialog's paint handler. Enter
// presses the default button (the toolkit's dialog behaviour).
//
// A dialog has the fixed size of its template and offers neither maximize nor minimize. On
// Wayland the toolkit's own title bar (drawn by the client on compositors without server-side
// decorations, such as weston) shows those buttons whatever the window's flags, and a compositor
// may configure any window maximized or full screen: a surface that then keeps a size other than
// the configured one is a protocol error that ends the program. So there the dialog takes any
// size the compositor configures (its template size stays the minimum), and a maximized or
// full-screen state it is put in is asked back to normal right after its next paint. A minimize,
// which window managers such as openbox offer whatever the window's hints, and which Qt's own
// title bar on Wayland asks for, is undone at once: the modal dialog out of sight would leave a
// main window that takes no input. Interface thread only.
#pragma once

#include <QDialog>

class CDialogWidget : public QDialog {
public:
    explicit CDialogWidget(QWidget* owner);

    void reject() override;

    // The template's size: fixed on X11 and without a window system, the minimum on Wayland.
    void SetDialogSize(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void AskForNormalStateAfterPaint();
    void BringBackFromMinimized();

    bool m_watchingState = false;
    bool m_leaveState = false; // a state other than the normal one is to be undone
};
