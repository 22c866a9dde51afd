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
    // Any state but the normal one (a title bar button the toolkit draws, a compositor's key
    // binding such as weston's Super+Shift+M) is undone. A compositor counts a state it
    // configured only once the surface has been committed at the configured size, and ignores a
    // request for the normal state before that; the paint commits that surface, so the request
    // follows the next paint.
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowNoState)
            return;
        m_leaveState = true;
        update();
    });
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
