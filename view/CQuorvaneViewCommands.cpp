// The view's commands and their update rules: the tools, the display switches (one table gives
// both), the deletion of every line, the mobile charge, the fit of the plane, the colour rule and
// the legend, undo and redo.
#include "view/CQuorvaneView.h"

#include "platform/core/CCmdTarget.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/CWinApp.h"
#include "resources/Resource.h"

#include "model/CQuorvaneDoc.h"

namespace {

// The display switches: each row gives a command that turns its setting over
// (DisplaySettings::Toggled) and the update rule that shows the setting checked while it is on.
struct DisplayToggle {
    UINT command;
    bool DisplaySettings::*setting;
};
constexpr DisplayToggle kDisplayToggles[] = {
    {ID_SHOW_GRID_LINES, &DisplaySettings::showGridLines},
    {ID_SHOW_VOLTAGE, &DisplaySettings::showVoltage},
    {ID_SHOW_FIELD, &DisplaySettings::showField},
    {ID_SHOW_FORCES, &DisplaySettings::showForces},
    {ID_SHOW_EQUIPOTENTIALS, &DisplaySettings::showEquipotentials},
    {ID_SHOW_CONTROL_POINTS, &DisplaySettings::showControlPoints},
    // "Muestra Valores": the potential as numbers over the plane, and the readout pane.
    {ID_SHOW_VALUES, &DisplaySettings::showValues},
};

} // namespace

// ---- Commands -------------------------------------------------------------------------------

void CQuorvaneView::OnToolMove() {
    m_toolMode = kToolMove;
}

void CQuorvaneView::OnToolPositive() {
    m_toolMode = kToolCharge;
    m_newChargeSign = ChargeSign::Positive;
}

void CQuorvaneView::OnToolNegative() {
    m_toolMode = kToolCharge;
    m_newChargeSign = ChargeSign::Negative;
}

void CQuorvaneView::OnToolDelete() {
    m_toolMode = kToolDelete;
}

void CQuorvaneView::OnToolEquipotential() {
    m_toolMode = kToolEquipotential;
}

void CQuorvaneView::ToggleDisplay(bool DisplaySettings::*setting) {
    ChangeDisplay(Display().Toggled(setting));
    // The readout pane shows the point under the keyboard cursor while the values are shown.
    if (setting != &DisplaySettings::showValues)
        return;
    if (!Display().showValues)
        SetValuesPaneText("");
    else if (const CQuorvaneDoc* doc = GetDocument(); doc && m_keyCursor.IsShown())
        ShowValuesAt(*doc, m_keyCursor.Position());
}

void CQuorvaneView::OnDeleteEquipotentials() {
    m_dragEquipotential = nullptr; // every line is gone, the dragged one too
    m_toolMode = kToolMove;
    if (CQuorvaneDoc* doc = GetDocument())
        doc->DeleteAllEquipotentials();
    else
        InvalidateAll();
}

void CQuorvaneView::OnCreateMobileCharge() {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    // The new charge replaces the old one, which a drag may still name.
    if (m_dragMobile && m_dragMobile == doc->MobileCharge())
        m_dragMobile = nullptr;
    m_toolMode = kToolMobile;
    doc->NewMobileCharge();
}

void CQuorvaneView::OnFitPlane() {
    SetFitPlane(!m_fitPlane);
}

void CQuorvaneView::SetFitPlane(bool fitted) {
    m_fitPlane = fitted ? TRUE : FALSE;
    m_fitChoice = fitted ? 1 : 0;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kFitPlaneEntry, m_fitPlane ? 1 : 0);
    // The scale changed: the block covers what is now in view, and all of it is painted again.
    // An animation goes on; its next step repaints around the charge at the new scale.
    UpdateVisibleBlock();
    m_keyCursor.Clamp();
    InvalidateAll();
    RefreshCursor();
}

void CQuorvaneView::OnScaleNormal() {
    DisplaySettings display = Display();
    display.colorScale = ColorScale::Normal;
    ChangeDisplay(display);
}

void CQuorvaneView::OnScaleLogarithmic() {
    DisplaySettings display = Display();
    display.colorScale = ColorScale::Logarithmic;
    ChangeDisplay(display);
}

void CQuorvaneView::OnShowLegend() {
    m_showLegend = m_showLegend ? FALSE : TRUE;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSettingsSection, kLegendEntry, m_showLegend ? 1 : 0);
    // The plane's part of the client changed: as after a change of the window's size.
    FollowFitRule();
    UpdateVisibleBlock();
    m_keyCursor.Clamp();
    InvalidateAll();
    RefreshCursor();
}

// ---- Update rules ---------------------------------------------------------------------------

void CQuorvaneView::OnUpdateToolMove(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolMove);
}

void CQuorvaneView::OnUpdateToolPositive(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolCharge && m_newChargeSign == ChargeSign::Positive);
}

void CQuorvaneView::OnUpdateToolNegative(CCmdUI* ui) {
    ui->SetCheck(m_toolMode == kToolCharge && m_newChargeSign == ChargeSign::Negative);
}

// The delete and mobile charge tools are drawn never pressed; screen readers are still told
// which tool is in use.
void CQuorvaneView::OnUpdateToolDelete(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    ui->Enable(doc && (!doc->Charges().IsEmpty() || !doc->Equipotentials().IsEmpty()));
    ui->SetCheckUndrawn(m_toolMode == kToolDelete);
}

void CQuorvaneView::OnUpdateToolMobile(CCmdUI* ui) {
    ui->SetCheckUndrawn(m_toolMode == kToolMobile);
}

void CQuorvaneView::OnUpdateToolEquipotential(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    if (doc && !doc->Charges().IsEmpty()) {
        ui->Enable(TRUE);
        ui->SetCheck(m_toolMode == kToolEquipotential);
    } else {
        ui->SetCheck(0);
        ui->Enable(FALSE);
    }
}

void CQuorvaneView::OnUpdateDeleteEquipotentials(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    ui->Enable(doc && !doc->Equipotentials().IsEmpty());
}

void CQuorvaneView::OnUpdateAnimation(CCmdUI* ui) {
    ui->SetCheck(m_animating != 0);
}

void CQuorvaneView::OnUpdateFitPlane(CCmdUI* ui) {
    ui->SetCheck(m_fitPlane != 0);
}

void CQuorvaneView::OnUpdateScaleNormal(CCmdUI* ui) {
    ui->SetCheck(Display().colorScale == ColorScale::Normal);
}

void CQuorvaneView::OnUpdateScaleLogarithmic(CCmdUI* ui) {
    ui->SetCheck(Display().colorScale == ColorScale::Logarithmic);
}

void CQuorvaneView::OnUpdateShowLegend(CCmdUI* ui) {
    ui->SetCheck(m_showLegend != 0);
}

// ---- Undo and redo ---------------------------------------------------------------------------

void CQuorvaneView::OnEditUndo() {
    UndoOrRedo(true);
}

void CQuorvaneView::OnEditRedo() {
    UndoOrRedo(false);
}

void CQuorvaneView::UndoOrRedo(bool undo) {
    CQuorvaneDoc* doc = GetDocument();
    if (!doc)
        return;
    // The animation stops where it is (the step's state keeps its walk), and a drag in progress
    // ends: it is itself the newest step.
    const bool wasAnimating = m_animating != FALSE;
    if (m_animating || IsTimerRunning(ANIMATION_TIMER_ID))
        StopAnimationTimer();
    EndDrag();
    const std::string name = undo ? doc->UndoName() : doc->RedoName();
    const bool done = undo ? doc->Undo() : doc->Redo();
    // Every object was built anew: no pointer to the old ones may stay.
    m_dragCharge = nullptr;
    m_dragEquipotential = nullptr;
    m_dragMobile = nullptr;
    InvalidateAll();
    RefreshCursor();
    if (!done) {
        if (wasAnimating)
            AnnounceAccessible(kAnimationStopped);
        return;
    }
    std::string words = (undo ? "Deshecho: " : "Rehecho: ") + name;
    if (wasAnimating)
        words += ", animación detenida";
    m_keyCursor.Tell(words);
}

void CQuorvaneView::OnUpdateEditUndo(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    const bool can = doc && doc->CanUndo();
    ui->Enable(can);
    if (can) {
        ui->SetText("&Deshacer " + doc->UndoName() + "\tCtrl+Z");
        ui->SetPrompt("Deshacer " + doc->UndoName());
    }
}

void CQuorvaneView::OnUpdateEditRedo(CCmdUI* ui) {
    const CQuorvaneDoc* doc = GetDocument();
    const bool can = doc && doc->CanRedo();
    ui->Enable(can);
    if (can) {
        ui->SetText("&Rehacer " + doc->RedoName() + "\tCtrl+Y");
        ui->SetPrompt("Rehacer " + doc->RedoName());
    }
}

void CQuorvaneView::RegisterCommands() {
    AddCommand(ID_TOOL_MOVE, [this] { OnToolMove(); });
    AddCommand(ID_TOOL_POSITIVE, [this] { OnToolPositive(); });
    AddCommand(ID_TOOL_NEGATIVE, [this] { OnToolNegative(); });
    AddCommand(ID_TOOL_DELETE, [this] { OnToolDelete(); });
    AddCommand(ID_TOOL_EQUIPOTENTIAL, [this] { OnToolEquipotential(); });
    AddCommand(ID_DELETE_EQUIPOTENTIALS, [this] { OnDeleteEquipotentials(); });
    AddCommand(ID_TOOL_MOBILE, [this] { OnCreateMobileCharge(); });
    AddCommand(ID_ANIMATION, [this] { OnAnimation(); });
    AddCommand(ID_SPEED_UP, [this] { OnSpeedUp(); });
    AddCommand(ID_SLOW_DOWN, [this] { OnSlowDown(); });
    AddCommand(ID_VIEW_FIT_PLANE, [this] { OnFitPlane(); });
    AddCommand(ID_VIEW_SCALE_NORMAL, [this] { OnScaleNormal(); });
    AddCommand(ID_VIEW_SCALE_LOGARITHMIC, [this] { OnScaleLogarithmic(); });
    AddCommand(ID_VIEW_LEGEND, [this] { OnShowLegend(); });
    AddCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    AddCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });

    AddUpdateRule(ID_TOOL_MOVE, [this](CCmdUI* ui) { OnUpdateToolMove(ui); });
    AddUpdateRule(ID_TOOL_POSITIVE, [this](CCmdUI* ui) { OnUpdateToolPositive(ui); });
    AddUpdateRule(ID_TOOL_NEGATIVE, [this](CCmdUI* ui) { OnUpdateToolNegative(ui); });
    AddUpdateRule(ID_TOOL_DELETE, [this](CCmdUI* ui) { OnUpdateToolDelete(ui); });
    AddUpdateRule(ID_TOOL_EQUIPOTENTIAL, [this](CCmdUI* ui) { OnUpdateToolEquipotential(ui); });
    AddUpdateRule(ID_TOOL_MOBILE, [this](CCmdUI* ui) { OnUpdateToolMobile(ui); });
    AddUpdateRule(ID_DELETE_EQUIPOTENTIALS,
                  [this](CCmdUI* ui) { OnUpdateDeleteEquipotentials(ui); });
    AddUpdateRule(ID_ANIMATION, [this](CCmdUI* ui) { OnUpdateAnimation(ui); });
    AddUpdateRule(ID_VIEW_FIT_PLANE, [this](CCmdUI* ui) { OnUpdateFitPlane(ui); });
    AddUpdateRule(ID_VIEW_SCALE_NORMAL, [this](CCmdUI* ui) { OnUpdateScaleNormal(ui); });
    AddUpdateRule(ID_VIEW_SCALE_LOGARITHMIC, [this](CCmdUI* ui) { OnUpdateScaleLogarithmic(ui); });
    AddUpdateRule(ID_VIEW_LEGEND, [this](CCmdUI* ui) { OnUpdateShowLegend(ui); });
    AddUpdateRule(ID_EDIT_UNDO, [this](CCmdUI* ui) { OnUpdateEditUndo(ui); });
    AddUpdateRule(ID_EDIT_REDO, [this](CCmdUI* ui) { OnUpdateEditRedo(ui); });

    for (const DisplayToggle& toggle : kDisplayToggles) {
        AddCommand(toggle.command, [this, setting = toggle.setting] { ToggleDisplay(setting); });
        AddUpdateRule(toggle.command, [this, setting = toggle.setting](CCmdUI* ui) {
            ui->SetCheck(Display().*setting ? 1 : 0);
        });
    }
}
