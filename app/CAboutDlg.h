// CAboutDlg: the about box (dialog template 100): the icon, "Quorvane, versión 2.2", the credit
// lines, the two pictures and "Aceptar". Interface thread only.
#pragma once

#include "platform/ui/CDialog.h"

class CAboutDlg : public CDialogEx {
public:
    CAboutDlg();
};
