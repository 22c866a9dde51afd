// The document's operations for every change of the scene: each one a step of the history, the
// whole recipe, then one notification.
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/IInvalidateTarget.h"

// Changes charges, equipotential lines, the mobile charge and the display, then marks the document
// modified and invalidates the attached target. Except for the display change, an operation opens
// its StepScope before touching the scene, because the constructor captures the state that undo
// returns to. Changes to fixed charges then run in dependency order: table, grid, lines, mobile
// forces. SceneChanged runs while the step is still open, so closing a step that changed nothing
// can restore the earlier modified flag.
void CQuorvaneDoc::SceneChanged() {
    SetModifiedFlag(TRUE);
    if (m_changeTarget)
        m_changeTarget->InvalidateAll();
}

CElectricCharge* CQuorvaneDoc::PlaceCharge(ChargeSign sign, CFloatPoint position) {
    const StepScope step(*this, "colocar carga");
    auto* charge = new CElectricCharge(sign, position, 1.0);
    AddCharge(charge);
    // Sets m_inGrid under the grid lock; a rebuild skips the charge until then, so its table is
    // not counted twice.
    AddToGrid(charge);
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
    return charge;
}

void CQuorvaneDoc::MoveCharge(CElectricCharge* charge, CFloatPoint position) {
    // Undo and redo rebuild the scene with new charge objects, so a pointer kept by the caller may
    // no longer belong to the document.
    if (!HasCharge(charge))
        return;
    // Inside a gesture this joins the step already open, so a drag of many moves is undone as one.
    const StepScope step(*this, "mover carga");
    charge->m_position = position;
    RecomputeFieldTable(charge);
    // The rebuild sums every table from zero, so the old contribution needs no subtracting; it
    // stays in the grid until the worker reaches each column.
    RequestGridRecompute();
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::ReturnCharge(CElectricCharge* charge, CFloatPoint position) {
    if (!HasCharge(charge))
        return;
    const StepScope step(*this, "mover carga");
    charge->m_position = position;
    // Must precede RecomputeFieldTable: the subtraction reads the stored table, which still holds
    // the values for the old position.
    SubtractFromGrid(charge);
    RecomputeFieldTable(charge);
    AddToGrid(charge);
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::EditCharge(CElectricCharge* charge, ChargeSign sign, double nanoCoulombs) {
    if (!HasCharge(charge))
        return;
    const StepScope step(*this, "editar carga");
    charge->m_charge = nanoCoulombs;
    charge->m_sign = sign;
    RecomputeFieldTable(charge);
    RequestGridRecompute();
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::DeleteCharge(CElectricCharge* charge) {
    if (!HasCharge(charge))
        return;
    const StepScope step(*this, "borrar carga");
    RemoveCharge(charge);
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

CEquipotentiel* CQuorvaneDoc::PlaceEquipotential(CFloatPoint seed) {
    // Undo removes the line but leaves both display switches on, since RestoreState keeps the
    // current display.
    const StepScope step(*this, "colocar línea");
    // The new line and its seed must be visible.
    m_display.showEquipotentials = true;
    m_display.showControlPoints = true;
    CEquipotentiel* line = CreateEquipotential(seed);
    SceneChanged();
    return line;
}

void CQuorvaneDoc::MoveSeed(CEquipotentiel* line, CPoint seed) {
    if (!HasEquipotential(line))
        return;
    const StepScope step(*this, "mover línea");
    line->m_seedX = seed.x;
    line->m_seedY = seed.y;
    RetraceEquipotential(line);
    SceneChanged();
}

void CQuorvaneDoc::DeleteEquipotential(CEquipotentiel* line) {
    if (!HasEquipotential(line))
        return;
    const StepScope step(*this, "borrar línea");
    RemoveEquipotential(line);
    SceneChanged();
}

void CQuorvaneDoc::DeleteAllEquipotentials() {
    const StepScope step(*this, "borrar todas las líneas");
    // With no lines to clear, the scene compares equal and no step is recorded.
    ClearEquipotentials();
    SceneChanged();
}

CMobileCharge* CQuorvaneDoc::NewMobileCharge() {
    const StepScope step(*this, "crear carga móvil");
    CMobileCharge* mobile = CreateMobileCharge();
    SceneChanged();
    return mobile;
}

void CQuorvaneDoc::PlaceMobileCharge(CFloatPoint position) {
    if (!m_mobileCharge)
        return;
    // Dragged, the charge is moved rather than placed.
    const StepScope step(*this, "colocar carga móvil", "mover carga móvil");
    m_mobileCharge->PlaceAt(position);
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::EditMobileCharge(ChargeSign sign, double nanoCoulombs, double weightGrams) {
    if (!m_mobileCharge)
        return;
    const StepScope step(*this, "editar carga móvil");
    m_mobileCharge->m_sign = sign;
    m_mobileCharge->m_charge = nanoCoulombs;
    m_mobileCharge->m_weight = weightGrams;
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::DeleteMobile() {
    if (!m_mobileCharge)
        return;
    const StepScope step(*this, "borrar carga móvil");
    DeleteMobileCharge();
    SceneChanged();
}

void CQuorvaneDoc::SetDisplay(const DisplaySettings& display) {
    // Equal settings leave the modified flag alone. A real change opens no step, so undo does not
    // revert it.
    if (display == m_display)
        return;
    m_display = display;
    SceneChanged();
}
