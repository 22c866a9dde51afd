// The document's operations for every change of the scene: each one the whole recipe, then one
// notification.
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/IInvalidateTarget.h"

void CQuorvaneDoc::SceneChanged() {
    SetModifiedFlag(TRUE);
    if (m_changeTarget)
        m_changeTarget->InvalidateAll();
}

CElectricCharge* CQuorvaneDoc::PlaceCharge(ChargeSign sign, CFloatPoint position) {
    auto* charge = new CElectricCharge(sign, position, 1.0);
    AddCharge(charge);
    AddToGrid(charge);
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
    return charge;
}

void CQuorvaneDoc::MoveCharge(CElectricCharge* charge, CFloatPoint position) {
    if (!HasCharge(charge))
        return;
    charge->m_position = position;
    RecomputeFieldTable(charge);
    RequestGridRecompute();
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::ReturnCharge(CElectricCharge* charge, CFloatPoint position) {
    if (!HasCharge(charge))
        return;
    charge->m_position = position;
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
    RemoveCharge(charge);
    RetraceAllEquipotentials();
    ComputeMobileForces();
    SceneChanged();
}

CEquipotentiel* CQuorvaneDoc::PlaceEquipotential(CFloatPoint seed) {
    // The new line and its seed must be visible.
    m_showEquipotentials = TRUE;
    m_showControlPoints = TRUE;
    CEquipotentiel* line = CreateEquipotential(seed);
    SceneChanged();
    return line;
}

void CQuorvaneDoc::MoveSeed(CEquipotentiel* line, CPoint seed) {
    if (!HasEquipotential(line))
        return;
    line->m_seedX = seed.x;
    line->m_seedY = seed.y;
    RetraceEquipotential(line);
    SceneChanged();
}

void CQuorvaneDoc::DeleteEquipotential(CEquipotentiel* line) {
    if (!HasEquipotential(line))
        return;
    RemoveEquipotential(line);
    SceneChanged();
}

void CQuorvaneDoc::DeleteAllEquipotentials() {
    ClearEquipotentials();
    SceneChanged();
}

CMobileCharge* CQuorvaneDoc::NewMobileCharge() {
    CMobileCharge* mobile = CreateMobileCharge();
    SceneChanged();
    return mobile;
}

void CQuorvaneDoc::PlaceMobileCharge(CFloatPoint position) {
    if (!m_mobileCharge)
        return;
    m_mobileCharge->PlaceAt(position);
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::EditMobileCharge(ChargeSign sign, double nanoCoulombs, double weightGrams) {
    if (!m_mobileCharge)
        return;
    m_mobileCharge->m_sign = sign;
    m_mobileCharge->m_charge = nanoCoulombs;
    m_mobileCharge->m_weight = weightGrams;
    ComputeMobileForces();
    SceneChanged();
}

void CQuorvaneDoc::DeleteMobile() {
    if (!m_mobileCharge)
        return;
    DeleteMobileCharge();
    SceneChanged();
}

CQuorvaneDoc::DisplaySettings CQuorvaneDoc::GetDisplay() const {
    DisplaySettings d;
    d.showVoltage = m_showVoltage;
    d.showField = m_showField;
    d.showEquipotentials = m_showEquipotentials;
    d.showControlPoints = m_showControlPoints;
    d.showForces = m_showForces;
    d.showGridLines = m_showGridLines;
    d.animationPeriod = m_animationPeriod;
    d.showValues = m_showValues;
    d.colorScale = m_colorScale;
    return d;
}

void CQuorvaneDoc::SetDisplay(const DisplaySettings& display) {
    if (display == GetDisplay())
        return;
    StoreDisplay(display);
    SceneChanged();
}

void CQuorvaneDoc::StoreDisplay(const DisplaySettings& display) {
    m_showVoltage = display.showVoltage;
    m_showField = display.showField;
    m_showEquipotentials = display.showEquipotentials;
    m_showControlPoints = display.showControlPoints;
    m_showForces = display.showForces;
    m_showGridLines = display.showGridLines;
    m_animationPeriod = display.animationPeriod;
    m_showValues = display.showValues;
    m_colorScale = display.colorScale;
}
