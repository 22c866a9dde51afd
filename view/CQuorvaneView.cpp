#include "view/CQuorvaneView.h"

#include "platform/core/CDC.h"
#include "platform/ui/CDCs.h"
#include "resources/Resource.h"

CQuorvaneView::CQuorvaneView()
    : m_worldRect(0, 10000, 10000, 0), m_painted(FALSE), m_showGridLines(FALSE), m_newChargeSign(0),
      m_toolMode(kToolMove), m_dragging(FALSE), m_dragStart(0.0, 0.0, 0.0), m_dragCharge(nullptr),
      m_dragEquipotential(nullptr), m_dragMobile(nullptr), m_showField(FALSE),
      m_showEquipotentials(TRUE), m_showVoltage(TRUE), m_showControlPoints(TRUE),
      m_showForces(TRUE), m_timerInterval(2), m_animating(FALSE), m_invalidRect() {}

CQuorvaneView::~CQuorvaneView() {
    if (IsWindow())
        KillTimer(ANIMATION_TIMER_ID);
}

CQuorvaneDoc* CQuorvaneView::GetDocument() const {
    return nullptr;
}

void CQuorvaneView::PrepareMapping(CDC* dc) const {
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetWindowOrg(m_worldRect.left, m_worldRect.top);
    dc->SetWindowExt(10000, -10000);
    dc->SetViewportOrg(0, 0);
    dc->SetViewportExt(1400, 1400);
}

void CQuorvaneView::OnDraw(CDC*) {}
void CQuorvaneView::DrawContents(CDC*) {}

CPoint CQuorvaneView::ClientToWorld(CPoint client) {
    CClientDC dc(this);
    PrepareMapping(&dc);
    dc.DPtoLP(&client);
    return client;
}

void CQuorvaneView::InvalidateAll() {
    m_invalidRect.SetRectEmpty();
    Invalidate(FALSE);
}

void CQuorvaneView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
}
BOOL CQuorvaneView::OnEraseBkgnd(CDC*) {
    return TRUE;
}
void CQuorvaneView::OnLButtonDown(UINT flags, CPoint point) {
    CView::OnLButtonDown(flags, point);
}
void CQuorvaneView::OnMouseMove(UINT flags, CPoint point) {
    CView::OnMouseMove(flags, point);
}
void CQuorvaneView::OnLButtonUp(UINT flags, CPoint point) {
    CView::OnLButtonUp(flags, point);
}
void CQuorvaneView::OnRButtonDown(UINT flags, CPoint point) {
    CView::OnRButtonDown(flags, point);
}
void CQuorvaneView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CView::OnKeyDown(key, repeat, flags);
}
void CQuorvaneView::OnTimer(UINT_PTR id) {
    CView::OnTimer(id);
}
BOOL CQuorvaneView::OnSetCursor(CWnd*, UINT, UINT) {
    return FALSE;
}

void CQuorvaneView::OnToolMove() {}
void CQuorvaneView::OnToolPositive() {}
void CQuorvaneView::OnToolNegative() {}
void CQuorvaneView::OnToolDelete() {}
void CQuorvaneView::OnToolEquipotential() {}
void CQuorvaneView::OnShowGridLines() {}
void CQuorvaneView::OnShowVoltage() {}
void CQuorvaneView::OnShowField() {}
void CQuorvaneView::OnShowForces() {}
void CQuorvaneView::OnShowEquipotentials() {}
void CQuorvaneView::OnShowControlPoints() {}
void CQuorvaneView::OnDeleteEquipotentials() {}
void CQuorvaneView::OnCreateMobileCharge() {}
void CQuorvaneView::OnAnimation() {}
void CQuorvaneView::OnSpeedUp() {}
void CQuorvaneView::OnSlowDown() {}
void CQuorvaneView::OnUpdateToolMove(CCmdUI*) {}
void CQuorvaneView::OnUpdateToolPositive(CCmdUI*) {}
void CQuorvaneView::OnUpdateToolNegative(CCmdUI*) {}
void CQuorvaneView::OnUpdateToolDelete(CCmdUI*) {}
void CQuorvaneView::OnUpdateToolEquipotential(CCmdUI*) {}
void CQuorvaneView::OnUpdateDeleteEquipotentials(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowGridLines(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowVoltage(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowField(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowEquipotentials(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowControlPoints(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowForces(CCmdUI*) {}
void CQuorvaneView::OnUpdateAnimation(CCmdUI*) {}
void CQuorvaneView::OnUpdateShowValues(CCmdUI*) {}
void CQuorvaneView::RegisterCommands() {}
void CQuorvaneView::RefreshViewCursor() {}
void CQuorvaneView::StopAnimationTimer() {}
void CQuorvaneView::ValidateDragObjects() {}
