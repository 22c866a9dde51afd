// The document's mobile charge: its forces, its hit test and its walk under them (the
// animation's steps and trajectory).
#include "model/CQuorvaneDoc.h"

#include "model/CElectricCharge.h"
#include "model/CMobileCharge.h"
#include "model/PhysicalConstants.h"
#include "model/Truncate.h"

#include <cmath>
#include <cstddef>

namespace {

// The stuck rule of the animation: a new position that repeats one of the last four recorded
// points, once more than ten are recorded, is taken back.
constexpr int kStuckHistory = 4;
constexpr std::size_t kStuckThreshold = 10;

// Walks back from the tail over at most count points and stops early when the list is shorter.
// Points match only when both whole-unit coordinates are equal.
bool IsAmongLastPoints(CList<CPoint, CPoint>& list, int x, int y, int count) {
    POSITION pos = list.GetTailPosition();
    for (int k = 0; k < count && pos; ++k) {
        const CPoint& pt = list.GetAt(pos);
        if (pt.x == x && pt.y == y)
            return true;
        list.GetPrev(pos);
    }
    return false;
}

} // namespace

// ---- Mobile charge ------------------------------------------------------------------------

CMobileCharge* CQuorvaneDoc::CreateMobileCharge() {
    // Deleting first keeps the document to one mobile charge; a pointer to the earlier one dangles
    // after this call.
    DeleteMobileCharge();
    m_mobileCharge = new CMobileCharge;
    return m_mobileCharge;
}

// Harmless without a mobile charge, as deleting null does nothing. Resetting the pointer is what
// lets the null tests in the other methods work.
void CQuorvaneDoc::DeleteMobileCharge() {
    delete m_mobileCharge;
    m_mobileCharge = nullptr;
}

void CQuorvaneDoc::ComputeMobileForces() {
    CMobileCharge* m = m_mobileCharge;
    if (!m)
        return;
    const CFloatPoint weight(0.0, -m->m_weight, 0.0);
    CFloatPoint force;
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = m_charges.GetNext(pos);
        // The difference points the way a positive mobile charge is pushed. With a negative fixed
        // charge at (0, 0) and the mobile one at (10, 0) it is (-10, 0), an attraction; a negative
        // mobile charge turns it into (10, 0) below.
        CFloatPoint d = c->m_sign == ChargeSign::Positive ? m->m_position - c->m_position
                                                          : c->m_position - m->m_position;
        d.Scale(kMetresPerWorldUnit);
        double r2 = d.x * d.x + d.y * d.y;
        // A fixed charge exactly at the mobile charge's position pulls in no direction.
        if (r2 == 0.0)
            continue;
        d.ScaleUnit(c->m_charge / r2);
        if (m->m_sign == ChargeSign::Negative)
            d = CFloatPoint(-d.x, -d.y, -d.z);
        d.Scale(m->m_charge * kForceScale);
        force = force + d;
    }
    // The weight is added only here, so that m_electricForce keeps the share of the fixed charges
    // alone.
    m->m_resultantForce = force + weight;
    m->m_electricForce = force;
}

// Tests an open square around each fixed charge's truncated centre against the untruncated mobile
// position. With a centre x of 10.7 and a radius of 5 the square spans 5 to 15, so 14.9 can hit
// and 15.0 cannot. Where squares overlap, the first charge in the list wins.
CElectricCharge* CQuorvaneDoc::ChargeHitByMobile() const {
    const CMobileCharge* m = m_mobileCharge;
    if (!m)
        return nullptr;
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        CElectricCharge* c = m_charges.GetNext(pos);
        int h = c->ChargeRadius();
        int cx = TruncateToInt(c->m_position.x);
        int cy = TruncateToInt(c->m_position.y);
        if (cx - h < m->m_position.x && m->m_position.x < cx + h && cy - h < m->m_position.y &&
            m->m_position.y < cy + h)
            return c;
    }
    return nullptr;
}

// The square lies around the start position, not the current one, so during a walk the charge is
// found where it set out.
CMobileCharge* CQuorvaneDoc::MobileChargeAt(const CPoint& point, HitReach reach) const {
    CMobileCharge* m = m_mobileCharge;
    if (!m)
        return nullptr;
    const double r = reach.HalfSide(m->m_radius);
    const CFloatPoint& s = m->m_startPosition;
    if (s.x - r < point.x && point.x < s.x + r && s.y - r < point.y && point.y < s.y + r)
        return m;
    return nullptr;
}

// ---- Animation of the mobile charge --------------------------------------------------------

CQuorvaneDoc::MobileStep CQuorvaneDoc::StepMobileCharge() {
    MobileStep result;
    CMobileCharge* mobile = m_mobileCharge;
    if (!mobile)
        return result;
    // Taken before the position changes, because the area returned at the end must cover the old
    // place too.
    const CRect before = mobile->MobileChargeBounds();
    ComputeMobileForces();

    CFloatPoint step = mobile->m_resultantForce;
    // With no resultant force the charge stays put and no point is recorded, but the tests for a
    // hit and for the bottom edge still run.
    const bool moves = step.x != 0.0 || step.y != 0.0;
    if (moves) {
        step.ScaleUnit(kMobileStep);
        mobile->m_position += step;
    }
    const int ix = TruncateToInt(mobile->m_position.x);
    const int iy = TruncateToInt(mobile->m_position.y);
    if (moves) {
        if (m_trajectory.GetCount() > kStuckThreshold &&
            IsAmongLastPoints(m_trajectory, ix, iy, kStuckHistory))
            mobile->m_position -= step;
        else
            AppendTrajectoryPoint(CPoint(ix, iy));
    }

    // Looked up before the edge test, yet leaving the plane takes precedence when both hold.
    // Truncation is toward zero, so a y of -0.5 still counts as inside and -1.0 does not.
    CElectricCharge* hit = ChargeHitByMobile();
    if (iy < 0) {
        // It left the plane through the bottom edge.
        mobile->m_position = mobile->m_startPosition;
        // The forces still belong to the place just left, so they are worked out again for the
        // start position.
        ComputeMobileForces();
        m_trajectory.RemoveAll();
        result.outcome = MobileStep::kEnded;
        result.ending = MobileStep::kLeftThePlane;
        return result;
    }
    if (hit) {
        // The walk ends on the centre of the charge that was hit; the trajectory is kept, unlike
        // after leaving the plane.
        mobile->m_position = hit->m_position;
        result.outcome = MobileStep::kEnded;
        result.ending = MobileStep::kHitACharge;
        return result;
    }

    const CRect after = mobile->MobileChargeBounds();
    result.outcome = MobileStep::kGoesOn;
    // World y grows upwards, so the union takes the larger top and the smaller bottom. Tops of 30
    // and 28 with bottoms of 20 and 18 give 30 and 18.
    result.area = CRect(std::min(before.left, after.left), std::max(before.top, after.top),
                        std::max(before.right, after.right), std::min(before.bottom, after.bottom));
    return result;
}

void CQuorvaneDoc::BeginMobileWalk() {
    if (const CMobileCharge* mobile = m_mobileCharge)
        AppendTrajectoryPoint(CPoint(TruncateToInt(mobile->m_startPosition.x),
                                     TruncateToInt(mobile->m_startPosition.y)));
}

// Dropping the oldest point after each append keeps the list within kMaxTrajectoryPoints.
void CQuorvaneDoc::AppendTrajectoryPoint(CPoint point) {
    m_trajectory.AddTail(point);
    if (m_trajectory.GetCount() > kMaxTrajectoryPoints)
        m_trajectory.RemoveHead();
}

// Leaves the stored forces as they were; StopMobileWalk is the variant that also brings them up to
// date.
void CQuorvaneDoc::RestartMobileWalk() {
    m_trajectory.RemoveAll();
    if (CMobileCharge* mobile = m_mobileCharge)
        mobile->m_position = mobile->m_startPosition;
}

void CQuorvaneDoc::StopMobileWalk() {
    RestartMobileWalk();
    ComputeMobileForces();
}
