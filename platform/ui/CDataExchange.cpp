/*
 * Moves an int between a dialog's edit and a variable, refusing bad input by throwing. DDX_Text
 * only notes a text it cannot parse, so that a DDV_MinMaxInt right after it can name the range in
 * its message. If none follows, the next DDX_Text or UpdateData reports it.
 */
#include "platform/ui/CDataExchange.h"

#include "platform/core/AfxHooks.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWndImpl.h"

#include <QLineEdit>
#include <charconv>
#include <string>

void CDataExchange::Fail() {
    // Without a prepared control the focus stays put, but the exception is thrown all the same.
    if (m_pDlgWnd != nullptr && m_idLastControl != 0) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->SetFocus();
            QWidget* widget = control->GetImpl() ? control->GetImpl()->widget.data() : nullptr;
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->selectAll();
        }
    }
    throw CUserException();
}

bool DDX_ParseInt(const std::string& text, int& value) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return false;
    size_t end = text.find_last_not_of(" \t") + 1;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // from_chars accepts a minus but no plus, so the plus is skipped by hand: " +5 " gives 5,
    // while "+" and "5a" fail.
    if (*first == '+') {
        ++first;
        // "+-5" is not a number.
        if (first == last || *first == '-')
            return false;
    }
    int parsed = 0;
    auto [ptr, ec] = std::from_chars(first, last, parsed);
    if (ec != std::errc() || ptr != last)
        return false;
    value = parsed;
    return true;
}

void DDX_ReportNotANumber(CDataExchange* dx) {
    dx->m_pendingNotANumber = false;
    AfxMessageBox("Escriba un número entero.", MB_ICONEXCLAMATION);
    dx->Fail();
}

void DDX_Text(CDataExchange* dx, int id, int& value) {
    // A text of the previous edit that was not a number and had no range check after it.
    if (dx->m_bSaveAndValidate && dx->m_pendingNotANumber)
        DDX_ReportNotANumber(dx);
    // Set only after the check above, whose report must still focus the previous edit.
    dx->PrepareEditCtrl(id);
    if (!dx->m_bSaveAndValidate) {
        dx->m_pDlgWnd->SetDlgItemText(id, std::to_string(value));
        return;
    }
    int parsed = 0;
    if (DDX_ParseInt(dx->m_pDlgWnd->GetDlgItemText(id), parsed))
        value = parsed;
    else
        dx->m_pendingNotANumber = true;
}

void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
    if (!dx->m_bSaveAndValidate)
        return;
    // After a failed parse value still holds the old number, perhaps in range, so the flag must
    // refuse it.
    if (dx->m_pendingNotANumber || value < minValue || value > maxValue) {
        dx->m_pendingNotANumber = false;
        AfxMessageBox("Escriba un número entero entre " + std::to_string(minValue) + " y " +
                          std::to_string(maxValue) + ".",
                      MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
