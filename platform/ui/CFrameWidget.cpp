#include "platform/ui/CFrameWidget.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QResizeEvent>

CFrameWidget::CFrameWidget() {
    // Right clicks in the window (the view's among them) open no toolkit menu of the bars.
    setContextMenuPolicy(Qt::NoContextMenu);
}

void CFrameWidget::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    UINT type = isMinimized() ? SIZE_MINIMIZED : (isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED);
    wnd->OnSize(type, event->size().width(), event->size().height());
}

void CFrameWidget::closeEvent(QCloseEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    // The unsaved changes first: Cancelar keeps the window, and the program, going.
    if (auto* frame = dynamic_cast<CFrameWnd*>(wnd); frame && !frame->CanCloseFrame()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Closing the main window ends the program, whatever other windows are still up.
    if (event->isAccepted() && wnd != nullptr && wnd == AfxGetMainWnd())
        QCoreApplication::quit();
}
