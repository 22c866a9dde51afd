/*
 * Binds the toolkit widget and the parent dialog to one CWnd.
 */
#include "platform/ui/CDialogControl.h"

#include "platform/ui/CWndImpl.h"

CDialogControl::CDialogControl(CWnd* dialog, QWidget* widget) {
    SetParentWnd(dialog);
    AttachImpl(std::make_unique<Impl>(this, widget));
}
