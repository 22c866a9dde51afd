// CFrameWidget: the toolkit main window of a frame. It reports size changes to the frame, lets
// the frame refuse to close (CFrameWnd::CanCloseFrame: unsaved changes and Cancelar) and, for the
// program's main window, ends the message loop when it is closed. Interface thread only.
#pragma once

#include <QMainWindow>

class CFrameWidget : public QMainWindow {
public:
    CFrameWidget();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
