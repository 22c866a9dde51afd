#include "platform/ui/CDialogWidget.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CWndImpl.h"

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
    if (CWnd* wnd = CWnd::Impl::OwnerOf(this))
        wnd->GetImpl()->DeliverPaint(false);
}
