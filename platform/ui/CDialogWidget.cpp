#include "platform/ui/CDialogWidget.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CWndImpl.h"

#include <QPaintEvent>

CDialogWidget::CDialogWidget(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {}

void CDialogWidget::reject() {
    if (auto* dialog = dynamic_cast<CDialog*>(CWnd::Impl::OwnerOf(this)))
        dialog->OnCancel();
    else
        QDialog::reject();
}

void CDialogWidget::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const QRect r = event->rect();
    if (CWnd* wnd = CWnd::Impl::OwnerOf(this))
        wnd->GetImpl()->DeliverPaint(false,
                                     CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
}
