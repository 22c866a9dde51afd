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
    const int objects = (view.m_dragCharge != nullptr) + (view.m_dragEquipotential != nullptr) +
                        (view.m_dragMobile != nullptr);
    if (objects > 1)
        return "more than one drag object";
    if (!view.m_dragging && objects != 0)
        return "a drag object without a drag";
    if (view.m_keyDrag && !view.m_dragging)
        return "a drag of the keys without a drag";
    if (view.m_dragCharge && !doc.HasCharge(view.m_dragCharge))
        return "the dragged charge is no longer in the document";
    if (view.m_dragEquipotential && !doc.HasEquipotential(view.m_dragEquipotential))
        return "the dragged line is no longer in the document";
    if (view.m_dragMobile && view.m_dragMobile != doc.MobileCharge())
        return "the dragged mobile charge is not the document's";
    if ((view.m_animating != 0) != view.IsTimerRunning(CQuorvaneView::ANIMATION_TIMER_ID))
        return view.m_animating ? "animating without the timer" : "the timer runs while stopped";
    if (view.m_showControlPoints && !view.m_showEquipotentials)
        return "control points shown without their lines";
    if ((view.m_showField != 0) != (doc.m_showField != 0) ||
        (view.m_showVoltage != 0) != (doc.m_showVoltage != 0) ||
        (view.m_showEquipotentials != 0) != (doc.m_showEquipotentials != 0) ||
        (view.m_showControlPoints != 0) != (doc.m_showControlPoints != 0) ||
        (view.m_showForces != 0) != (doc.m_showForces != 0) ||
        (view.m_showGridLines != 0) != (doc.m_showGridLines != 0))
        return "a display toggle differs between view and document";
    if (view.m_timerInterval != doc.m_animationPeriod)
        return "the animation period differs between view and document";
    switch (view.m_toolMode) {
    case CQuorvaneView::kToolMove:
    case CQuorvaneView::kToolCharge:
    case CQuorvaneView::kToolDelete:
    case CQuorvaneView::kToolEquipotential:
    case CQuorvaneView::kToolMobile:
        break;
    default:
        return "tool " + std::to_string(view.m_toolMode);
    }
    if (view.m_timerInterval < 2 || view.m_timerInterval > 100 || view.m_timerInterval % 2 != 0)
        return "timer period " + std::to_string(view.m_timerInterval);
    if (const CMobileCharge* m = doc.MobileCharge()) {
        if (!Finite(m->m_position) || !Finite(m->m_startPosition) || !Finite(m->m_electricForce) ||
            !Finite(m->m_resultantForce) || !std::isfinite(m->m_charge) ||
            !std::isfinite(m->m_weight))
            return "the mobile charge holds a value that is not finite";
    }
    return {};
}
