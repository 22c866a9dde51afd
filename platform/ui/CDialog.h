// CDialog and CDialogEx: modal dialogs built from a dialog template of the resource catalogue,
// laid out from dialog units with the base units of the standard dialog font. DoModal shows the
// dialog, calls OnInitDialog (whose TRUE result puts the focus on the first tab-stop control),
// and returns IDOK or IDCANCEL. "Aceptar" (IDOK) runs OnOK, which closes only when UpdateData
// validates; "Cancelar" (IDCANCEL), Escape and the close box run OnCancel. Enter presses the
// default button. A click on another button runs the command registered for its control id
// (AddCommand). The dialog's paint handler calls OnPaint after the controls are drawn.
// Interface thread only.
#pragma once

#include "platform/core/AfxHooks.h"
#include "platform/ui/CWnd.h"

#include <string>

class CDataExchange;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual int DoModal();
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(CDataExchange* dx);
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // save TRUE: reads and validates the controls into the members (FALSE when a value was
    // refused: the message has been shown and the focus is on the offending control);
    // save FALSE: writes the members into the controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // A control of the dialog, or null.
    CWnd* GetDlgItem(int id) const;
    // Gives the focus to a control as Tab gives it (an edit field's text is selected, so that
    // typing replaces it). OnInitDialog that calls it returns FALSE.
    void GotoDlgCtrl(CWnd* control);
    void CheckRadioButton(int firstId, int lastId, int checkId);
    UINT IsDlgButtonChecked(int id) const;
    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    UINT GetTemplateId() const { return m_templateId; }
    // A picture that the paint handler draws at clientRect (client pixels), as a screen reader
    // reads it: an image with a name and a description. The same id again updates it. Only
    // while the dialog is open (from OnInitDialog on).
    void SetAccessiblePicture(int id, const CRect& clientRect, const std::string& name,
                              const std::string& description = {});

    // A click on a button or radio button of the dialog: the command registered for its id, or
    // OnOK / OnCancel for IDOK / IDCANCEL.
    void OnControlClicked(int id);

private:
    UINT m_templateId;
    int m_result = IDCANCEL;
};

class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
