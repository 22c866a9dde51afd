// Dialog data exchange and validation. DDX_Text moves an int between a member and an edit
// control; DDV_MinMaxInt checks its range. When saving, a text that is not a whole number (or does
// not fit an int) and a number outside the range are refused with a Spanish message that names
// the allowed range; the focus goes back to that edit and UpdateData fails, keeping every value.
// Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <stdexcept>
#include <string>

class CDialog;

// Thrown by Fail to end an UpdateData pass; UpdateData catches it.
class CUserException : public std::exception {};

class CDataExchange {
public:
    CDataExchange(CDialog* dialog, BOOL saveAndValidate)
        : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    // Remembers the edit that the following validation refers to.
    void PrepareEditCtrl(int id) { m_idLastControl = id; }
    // Shows no message itself: puts the focus back on the last prepared control and throws.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    // Set by DDX_Text when the text was not a whole number; the DDV_MinMaxInt that follows reports
    // it with the range (or UpdateData reports it plainly when no range check follows).
    bool m_pendingNotANumber = false;
};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
// Reports a pending "not a number" that no range check took up ("Escriba un número entero.")
// and fails the exchange on that edit.
[[noreturn]] void DDX_ReportNotANumber(CDataExchange* dx);
// The whole number written in text: decimal, optional sign, blanks around it allowed. False for
// anything else, an empty text or a value that does not fit an int.
bool DDX_ParseInt(const std::string& text, int& value);
