/*
 * Holds the view's drag, animation and tool state against the document's objects and display
 * settings, and returns a text for the first contradiction met, so a state with several faults
 * names just the earliest.
 */
#include "ViewStateChecks.h"

#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "view/CQuorvaneView.h"

#include <cmath>

namespace {

bool Finite(const CFloatPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

std::string ViewStateProblem(const CQuorvaneView& view, const CQuorvaneDoc& doc) {
    // Each comparison adds 0 or 1: a dragged charge and a dragged line together give 2, which
    // fails below.
    const int objects = (view.DraggedCharge() != nullptr) + (view.DraggedLine() != nullptr) +
                        (view.DraggedMobile() != nullptr);
    if (objects > 1)
        return "more than one drag object";
    if (!view.IsDragging() && objects != 0)
        return "a drag object without a drag";
    if (view.IsDraggingWithKeys() && !view.IsDragging())
        return "a drag of the keys without a drag";
    if (view.DraggedCharge() && !doc.HasCharge(view.DraggedCharge()))
        return "the dragged charge is no longer in the document";
    if (view.DraggedLine() && !doc.HasEquipotential(view.DraggedLine()))
        return "the dragged line is no longer in the document";
    // This also catches a document without a mobile charge, since the dragged pointer then differs
    // from null.
    if (view.DraggedMobile() && view.DraggedMobile() != doc.MobileCharge())
        return "the dragged mobile charge is not the document's";
    // The flag and the timer must agree both ways; once they differ, the flag alone tells which
    // one is on.
    if (view.IsAnimating() != view.IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID))
        return view.IsAnimating() ? "animating without the timer" : "the timer runs while stopped";
    const DisplaySettings& display = doc.GetDisplay();
    if (display.showControlPoints && !display.showEquipotentials)
        return "control points shown without their lines";
    switch (view.Tool()) {
    case CQuorvaneView::kToolMove:
    case CQuorvaneView::kToolCharge:
    case CQuorvaneView::kToolDelete:
    case CQuorvaneView::kToolEquipotential:
    case CQuorvaneView::kToolMobile:
        break;
    default:
        return "tool " + std::to_string(view.Tool());
    }
    // Even periods from 2 to 100 pass, both ends included; 51 fails on the remainder and 0 on the
    // lower bound.
    if (display.animationPeriod < 2 || display.animationPeriod > 100 ||
        display.animationPeriod % 2 != 0)
        return "timer period " + std::to_string(display.animationPeriod);
    // Having no mobile charge is valid, so the values are tested only when one exists.
    if (const CMobileCharge* m = doc.MobileCharge()) {
        if (!Finite(m->m_position) || !Finite(m->m_startPosition) || !Finite(m->m_electricForce) ||
            !Finite(m->m_resultantForce) || !std::isfinite(m->m_charge) ||
            !std::isfinite(m->m_weight))
            return "the mobile charge holds a value that is not finite";
    }
    return {};
}
