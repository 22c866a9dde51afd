// CSourceProperty: the small modal dialog "Propiedades de la Fuente" in which the user edits one
// charge (a source): its charge in whole nanocoulombs, its weight in whole grams and its sign,
// with a red or blue preview disc for the sign. It only exchanges values with its caller: the
// caller fills the members, runs DoModal and reads them back after "Aceptar"; it never touches the
// document. Interface thread only.
#pragma once

#include "model/ChargeSign.h"
#include "platform/core/Types.h"
#include "platform/ui/CDialog.h"

class CDC;
class CDataExchange;

class CSourceProperty : public CDialogEx {
public:
    // Class name under which the dialog is known at run time.
    static constexpr const char* kClassName = "CSourceProperty";

    // Built for dialog template 320 without a parent window: the main window owns it.
    CSourceProperty();

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;
    // The preview in client pixels (no mapping): the sign's disc with a white plus.
    void DrawPreview(CDC* dc) const;

    // Radio buttons "Positivo" and "Negativo": set the sign and redraw the preview.
    void OnPositive();
    void OnNegative();
    // Tells screen readers which sign the preview disc shows.
    void DescribePreview();

    COLORREF m_positiveColor; // preview colour of a positive charge
    COLORREF m_negativeColor; // preview colour of a negative charge
    int m_previewX;           // centre of the preview disc, client pixels
    int m_previewY;           // (y grows downwards)
    ChargeSign m_sign;
    BOOL m_weightDisabled; // nonzero: the weight field is disabled (a fixed charge)
    int m_nanoCoulombs;    // edit 1006, 1 to 10
    int m_weightGrams;     // edit 1007, 0 to 1000
};
