#include "dialogs/CSourceProperty.h"

#include "platform/core/CGdiObjects.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CDataExchange.h"
#include "resources/Resource.h"

namespace {

// The preview disc as screen readers see it (the dialog's own picture id).
constexpr int kPreviewPicture = 1;
constexpr int kPreviewRadius = 15;

} // namespace

CSourceProperty::CSourceProperty()
    : CDialogEx(IDD_SOURCE_PROPERTY, nullptr), m_positiveColor(RGB(255, 0, 0)),
      m_negativeColor(RGB(0, 0, 255)), m_previewX(280), m_previewY(45),
      m_sign(ChargeSign::Positive), m_weightDisabled(FALSE), m_nanoCoulombs(0), m_weightGrams(1) {
    AddCommand(IDC_POSITIVE, [this] { OnPositive(); });
    AddCommand(IDC_NEGATIVE, [this] { OnNegative(); });
}

void CSourceProperty::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Text(dx, IDC_NANOCOULOMBS, m_nanoCoulombs);
    DDV_MinMaxInt(dx, m_nanoCoulombs, 1, 10);
    DDX_Text(dx, IDC_WEIGHT, m_weightGrams);
    DDV_MinMaxInt(dx, m_weightGrams, 0, 1000);
}

BOOL CSourceProperty::OnInitDialog() {
    CDialogEx::OnInitDialog();
    CheckRadioButton(IDC_POSITIVE, IDC_NEGATIVE,
                     m_sign == ChargeSign::Positive ? IDC_POSITIVE : IDC_NEGATIVE);
    if (m_weightDisabled) {
        if (CWnd* weight = GetDlgItem(IDC_WEIGHT))
            weight->EnableWindow(FALSE);
    }
    DescribePreview();
    // The focus starts on the charge's value, the first thing to edit (selected, so that typing
    // replaces it); Enter still accepts the values as shown, through the default button.
    if (CWnd* charge = GetDlgItem(IDC_NANOCOULOMBS))
        GotoDlgCtrl(charge);
    return FALSE;
}

void CSourceProperty::OnPaint() {
    CPaintDC dc(this);
    DrawPreview(&dc);
}

void CSourceProperty::DrawPreview(CDC* dc) const {
    const COLORREF color = m_sign == ChargeSign::Negative ? m_negativeColor : m_positiveColor;

    // The disc: 30 pixels across, filled with the sign's colour and drawn without an outline.
    dc->SelectObject(CBrush(color));
    dc->SelectStockObject(NULL_PEN);
    dc->Ellipse(m_previewX - 15, m_previewY + 15, m_previewX + 15, m_previewY - 15);

    // The white plus over it, with square-ended bars 4 pixels thick.
    LOGBRUSH white;
    white.lbStyle = BS_SOLID;
    white.lbColor = RGB(255, 255, 255);
    dc->SelectObject(CPen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE, 4, &white));
    dc->MoveTo(m_previewX - 8, m_previewY);
    dc->LineTo(m_previewX + 9, m_previewY);
    dc->MoveTo(m_previewX, m_previewY + 8);
    dc->LineTo(m_previewX, m_previewY - 9);
}

void CSourceProperty::DescribePreview() {
    const CRect disc(m_previewX - kPreviewRadius, m_previewY - kPreviewRadius,
                     m_previewX + kPreviewRadius, m_previewY + kPreviewRadius);
    SetAccessiblePicture(kPreviewPicture, disc,
                         m_sign == ChargeSign::Negative ? "Carga negativa" : "Carga positiva",
                         "Vista previa del signo");
}

void CSourceProperty::OnPositive() {
    m_sign = ChargeSign::Positive;
    DescribePreview();
    Invalidate(TRUE);
}

void CSourceProperty::OnNegative() {
    m_sign = ChargeSign::Negative;
    DescribePreview();
    Invalidate(TRUE);
}
