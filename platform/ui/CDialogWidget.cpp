#include "platform/ui/CDialogWidget.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/WindowPlacement.h"

#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

bool OutOfNormalState(const QWindow* window) {
    return window && (window->windowStates() &
                      (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

} // namespace

CDialogWidget::CDialogWidget(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {}

void CDialogWidget::reject() {
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::Impl::OwnerOf(this)))
        dialog->OnCancel();
    else
        QDialog::reject();
}

void CDialogWidget::SetDialogSize(QSize size) {
    if (AfxOnWayland()) {
        setMinimumSize(size);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(size);
    } else {
        setFixedSize(size);
    }
}

void CDialogWidget::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QWindow* window = windowHandle();
    if (m_watchingState || window == nullptr)
        return;
    m_watchingState = true;
    // Any state but the normal one (a title bar button, a window manager's or compositor's key
    // binding or menu) is undone. A minimized dialog is brought back at once, as the modal dialog
    // hidden would leave a main window that takes no input and nothing to show why. A maximized
    // or full-screen one is asked back after the next paint: a compositor counts a state it
    // configured only once the surface has been committed at the configured size, and ignores a
    // request for the normal state before that; the paint commits that surface.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowNoState)
            return;
        if (state == Qt::WindowMinimized) {
            // Queued: the request may come from inside the handling of a click on the title bar.
            QTimer::singleShot(0, this, [this] { BringBackFromMinimized(); });
            return;
        }
        m_leaveState = true;
        update();
    });
}

void CDialogWidget::BringBackFromMinimized() {
    QWindow* window = windowHandle();
    if (window == nullptr || !isVisible())
        return;
    if (AfxOnWayland()) {
        // xdg-shell has no request to leave a minimize, and the toolkit counts the window normal
        // again as soon as it has asked for it: the compositor keeps the surface out of sight.
        // The window is unmapped and mapped anew, which every compositor shows. The dialog's own
        // hide would end its modal loop; the widget's hides and shows the window only.
        QWidget::setVisible(false);
        QWidget::setVisible(true);
    } else {
        // On X11 the window manager iconified the window (openbox takes the owner along, and
        // offers the button whatever the window's hints): asking for the normal state maps the
        // window again, and the window manager brings back the owner with it.
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    }
    raise();
    activateWindow();
}

void CDialogWidget::AskForNormalStateAfterPaint() {
    if (!m_leaveState)
        return;
    m_leaveState = false;
    QPointer<QWindow> guard(windowHandle());
    QTimer::singleShot(0, this, [guard] {
        if (OutOfNormalState(guard))
            guard->setWindowStates(Qt::WindowNoState);
    });
}

void CDialogWidget::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const QRect r = event->rect();
    if (CWnd* wnd = CWnd::Impl::OwnerOf(this))
        wnd->GetImpl()->DeliverPaint(false,
                                     CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    AskForNormalStateAfterPaint();
}
