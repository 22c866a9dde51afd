// CDialogControl: the CWnd of one control of a dialog (button, text, edit, radio button, frame,
// picture), so that the dialog's code can reach it through GetDlgItem. The dialog owns it.
// Interface thread only.
#pragma once

#include "platform/ui/CWnd.h"

class QWidget;

class CDialogControl : public CWnd {
public:
    CDialogControl(CWnd* dialog, QWidget* widget);
};
