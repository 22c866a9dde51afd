/*
 * Ties the dialog to its template and adds no handlers.
 */
#include "app/CAboutDlg.h"

#include "resources/Resource.h"

CAboutDlg::CAboutDlg() : CDialogEx(IDD_ABOUTBOX) {}
