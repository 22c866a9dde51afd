// The view's input: the pointer's shape, the mouse and the keys handed to the tools, which the
// keyboard cursor (view/KeyboardCursor) shares with the mouse.
#include "view/CQuorvaneView.h"

#include "platform/ui/VirtualKeys.h"
#include "resources/Resource.h"

#include "dialogs/CSourceProperty.h"
#include "model/CElectricCharge.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/PhysicalConstants.h"
#include "model/Truncate.h"

// ---- The pointer's shape --------------------------------------------------------------------

UINT CQuorvaneView::CursorFor(CPoint p) const {
    const CQuorvaneDoc* doc = GetDocument();
    switch (m_toolMode) {
    case kToolMobile:
        return IDC_CURSOR_MOBILE;
    case kToolMove:
        if (m_dragging)
            return IDC_CURSOR_HAND_CLOSED;
        if (doc && (doc->ChargeAt(p, Reach()) || doc->MobileChargeAt(p, Reach()) ||
                    (doc->EquipotentialAt(p, Reach()) && Display().showControlPoints)))
            return IDC_CURSOR_HAND_OPEN;
        return 0;
    case kToolCharge:
        return m_newChargeSign == ChargeSign::Positive ? IDC_CURSOR_POSITIVE : IDC_CURSOR_NEGATIVE;
    case kToolDelete:
        if (doc && (doc->ChargeAt(p, Reach()) ||
                    (doc->EquipotentialAt(p, Reach()) && Display().showControlPoints) ||
                    doc->MobileChargeAt(p, Reach())))
            return IDC_CURSOR_DELETE;
        return 0;
    case kToolEquipotential:
        return IDC_CURSOR_EQUIPOTENTIAL;
    default:
        return 0;
    }
}

BOOL CQuorvaneView::OnSetCursor(CWnd*, UINT, UINT) {
    const CPoint pointer = GetCursorPosClient();
    // Over the legend's strip the standard arrow, unless a drag goes on there.
    if (pointer.x >= PlaneWidth() && !m_dragging)
        return FALSE;
    const UINT cursor = CursorFor(ClientToWorld(pointer));
    if (cursor == 0)
        return FALSE; // default processing: the standard arrow
    SetCursorResource(cursor);
    return TRUE;
}

// ---- Mouse and tools ------------------------------------------------------------------------

void CQuorvaneView::ValidateDragObjects(CQuorvaneDoc* doc) {
    if (m_dragCharge && !doc->HasCharge(m_dragCharge))
        m_dragCharge = nullptr;
    if (m_dragEquipotential && !doc->HasEquipotential(m_dragEquipotential))
        m_dragEquipotential = nullptr;
    if (m_dragMobile && m_dragMobile != doc->MobileCharge())
        m_dragMobile = nullptr;
}

void CQuorvaneView::OnLButtonDown(UINT flags, CPoint point) {
    // A press on the legend's strip reaches nothing of the plane, which the legend covers there.
    CQuorvaneDoc* doc = point.x < PlaneWidth() ? GetDocument() : nullptr;
    if (doc) {
        // A press of the button starts a drag of the pointer, whatever the keys began.
        m_keyDrag = FALSE;
        LeftPress(doc, ClientToWorld(point));
    }
    CView::OnLButtonDown(flags, point);
}

PressResult CQuorvaneView::LeftPress(CQuorvaneDoc* doc, CPoint p) {
    const CFloatPoint P(p.x, p.y, 0.0);
    switch (m_toolMode) {
    case kToolMove: {
        // The first hit wins: a charge, then a seed point (whether or not the seeds are shown),
        // then the mobile charge.
        const HitReach reach = Reach();
        CElectricCharge* charge = doc->ChargeAt(p, reach);
        CEquipotentiel* line = charge ? nullptr : doc->EquipotentialAt(p, reach);
        CMobileCharge* mobile = (charge || line) ? nullptr : doc->MobileChargeAt(p, reach);
        if (!charge && !line && !mobile)
            return PressResult::Nothing;
        m_dragging = TRUE;
        m_dragStart = P;
        m_dragCharge = charge;
        m_dragEquipotential = line;
        m_dragMobile = mobile;
        // The whole drag or carry, until the release or drop, is one step of the history.
        doc->BeginGesture();
        SetCursorResource(IDC_CURSOR_HAND_CLOSED);
        return charge ? PressResult::TookCharge
               : line ? PressResult::TookSeed
                      : PressResult::TookMobile;
    }
    case kToolCharge: {
        const ChargeSign sign = m_newChargeSign;
        doc->PlaceCharge(sign, P);
        RefreshCursor();
        return sign == ChargeSign::Positive ? PressResult::PlacedPositive
                                            : PressResult::PlacedNegative;
    }
    case kToolDelete: {
        const HitReach reach = Reach();
        CElectricCharge* charge = doc->ChargeAt(p, reach);
        CEquipotentiel* line = doc->EquipotentialAt(p, reach);
        CMobileCharge* mobile = doc->MobileChargeAt(p, reach);
        PressResult result = PressResult::Nothing;
        if (charge) {
            if (m_dragCharge == charge)
                m_dragCharge = nullptr;
            doc->DeleteCharge(charge);
            result = PressResult::DeletedCharge;
        } else if (line) {
            // A hidden seed point cannot be deleted, and it shields what lies under it.
            if (!doc->GetDisplay().showControlPoints)
                return PressResult::Nothing;
            if (m_dragEquipotential == line)
                m_dragEquipotential = nullptr;
            doc->DeleteEquipotential(line);
            result = PressResult::DeletedLine;
        } else if (mobile) {
            // The trajectory, the timer and the animation flag stay as they are; the ticks do
            // nothing until there is a mobile charge again.
            if (m_dragMobile == mobile)
                m_dragMobile = nullptr;
            doc->DeleteMobile();
            result = PressResult::DeletedMobile;
        } else {
            return PressResult::Nothing;
        }
        UpdateWindow();
        RefreshCursor();
        return result;
    }
    case kToolEquipotential: {
        // The document shows the lines and seed points with the new line.
        const CEquipotentiel* line = doc->PlaceEquipotential(P);
        return line ? PressResult::PlacedLine : PressResult::Nothing;
    }
    case kToolMobile:
        m_toolMode = kToolMove;
        if (doc->MobileCharge()) {
            doc->PlaceMobileCharge(P);
            return PressResult::PlacedMobile;
        }
        InvalidateAll();
        return PressResult::Nothing;
    default:
        return PressResult::Nothing;
    }
}

void CQuorvaneView::OnMouseMove(UINT flags, CPoint point) {
    // The pointer takes over from the keyboard cursor; a drag begun with the keys stays with
    // them.
    m_keyCursor.Hide();
    CQuorvaneDoc* doc = GetDocument();
    if (doc && m_toolMode == kToolMove && m_dragging && !m_keyDrag)
        DragTo(doc, ClientToWorld(point));
    // The readout is of the plane; over the legend's strip beside it there is nothing to read.
    if (doc && doc->GetDisplay().showValues) {
        if (point.x < PlaneWidth())
            ShowValuesAt(*doc, ClientToWorld(point));
        else
            SetValuesPaneText("");
    }
    CView::OnMouseMove(flags, point);
}

void CQuorvaneView::DragTo(CQuorvaneDoc* doc, CPoint p) {
    if (m_toolMode != kToolMove || !m_dragging)
        return;
    const CFloatPoint P(p.x, p.y, 0.0);
    ValidateDragObjects(doc);
    if (m_dragCharge)
        doc->MoveCharge(m_dragCharge, P);
    else if (m_dragEquipotential)
        doc->MoveSeed(m_dragEquipotential, p);
    else if (m_dragMobile)
        doc->PlaceMobileCharge(P);
    // No object (the drag was cancelled by Escape, or its object is gone): nothing.
}

void CQuorvaneView::OnLButtonUp(UINT flags, CPoint point) {
    EndDrag();
    CView::OnLButtonUp(flags, point);
}

void CQuorvaneView::EndDrag() {
    // The gesture ends with the release even when Escape ended the drag before it.
    if (CQuorvaneDoc* doc = GetDocument())
        doc->EndGesture();
    // Any release ends a drag, whatever tool was chosen while it lasted, so that an object is
    // never left following a pointer whose button is up.
    if (!m_dragging)
        return;
    m_dragging = FALSE;
    m_keyDrag = FALSE;
    m_dragCharge = nullptr;
    m_dragEquipotential = nullptr;
    m_dragMobile = nullptr;
    if (m_toolMode == kToolMove)
        SetCursorResource(IDC_CURSOR_HAND_OPEN);
    else
        RefreshCursor();
}

void CQuorvaneView::OnRButtonDown(UINT flags, CPoint point) {
    CQuorvaneDoc* doc = point.x < PlaneWidth() ? GetDocument() : nullptr;
    if (doc && m_toolMode == kToolMove)
        RightPress(doc, ClientToWorld(point));
    CView::OnRButtonDown(flags, point);
}

bool CQuorvaneView::RightPress(CQuorvaneDoc* doc, CPoint p) {
    if (CElectricCharge* charge = doc->ChargeAt(p, Reach())) {
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = TruncateToInt(charge->m_charge);
        dlg.m_weightGrams = 0;
        dlg.m_sign = charge->m_sign;
        dlg.m_weightDisabled = TRUE;
        if (dlg.DoModal() != IDOK)
            return false;
        // The animation keeps ticking while the dialog is open; the charge is still checked
        // against the document's list before it is changed.
        const bool present = doc->HasCharge(charge);
        doc->EditCharge(charge, dlg.m_sign, static_cast<double>(dlg.m_nanoCoulombs));
        return present;
    }
    if (CMobileCharge* mobile = doc->MobileChargeAt(p, Reach())) {
        CSourceProperty dlg;
        dlg.m_nanoCoulombs = TruncateToInt(mobile->m_charge);
        dlg.m_weightGrams = TruncateToInt(mobile->m_weight);
        dlg.m_sign = mobile->m_sign;
        if (dlg.DoModal() != IDOK || doc->MobileCharge() != mobile)
            return false;
        doc->EditMobileCharge(dlg.m_sign, static_cast<double>(dlg.m_nanoCoulombs),
                              static_cast<double>(dlg.m_weightGrams));
        return true;
    }
    return false;
}

// ---- Keys -----------------------------------------------------------------------------------

void CQuorvaneView::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) {
    CQuorvaneDoc* doc = GetDocument();
    if (virtualKey == VK_F5) {
        // Restart from the start position, whatever the tool; without a mobile charge the
        // timer runs and the ticks do nothing.
        if (doc)
            doc->RestartMobileWalk();
        InvalidateAll();
        SetTimer(ANIMATION_TIMER_ID, Display().animationPeriod);
        m_animating = TRUE;
        UpdateSceneDescription();
        TellAnimationStarted(kAnimationRestarted);
    } else if (virtualKey == VK_ESCAPE && doc) {
        if (m_dragging && m_keyDrag) {
            // The object goes back as after a drag of the pointer; with no button held, the
            // drag ends here.
            ValidateDragObjects(doc);
            const std::string words = m_keyCursor.DragWords(KeyboardCursor::DragWord::Returned);
            Escape(doc);
            EndDrag();
            m_keyDrag = FALSE;
            m_keyCursor.Tell(words);
        } else {
            Escape(doc);
        }
    } else if (doc) {
        m_keyCursor.OnKey(doc, virtualKey);
    }
    CView::OnKeyDown(virtualKey, repeatCount, flags);
}

void CQuorvaneView::Escape(CQuorvaneDoc* doc) {
    const int previousTool = m_toolMode;
    m_toolMode = kToolMove;
    RefreshCursor();

    if (m_dragging) {
        // Cancel the drag: the object goes back to the press point.
        ValidateDragObjects(doc);
        if (CElectricCharge* charge = m_dragCharge) {
            m_dragging = FALSE;
            doc->ReturnCharge(charge, m_dragStart);
            m_dragCharge = nullptr;
        } else if (CEquipotentiel* line = m_dragEquipotential) {
            doc->MoveSeed(line, CPoint(TruncateToInt(m_dragStart.x), TruncateToInt(m_dragStart.y)));
            m_dragEquipotential = nullptr;
        } else if (m_dragMobile) {
            doc->PlaceMobileCharge(m_dragStart);
            m_dragMobile = nullptr;
        }
        // A seed point or mobile charge drag stays open, without its object, until the release.
        return;
    }
    if (previousTool == kToolMove) {
        // The move tool with no drag: stop the animation and put everything back at the start.
        const bool wasAnimating = m_animating != FALSE;
        doc->StopMobileWalk();
        StopAnimationTimer();
        InvalidateAll();
        if (wasAnimating)
            AnnounceAccessible(kAnimationStopped);
    }
}
