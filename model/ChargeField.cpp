/*
 * Sums the contributions of point charges at one world point, as a potential, a field vector, or a
 * potential with its gradient. Each function walks the snapshot once, converts distances to metres
 * and uses only x and y. They part ways at zero distance: PotentialAt answers with an infinity,
 * FieldAt leaves the charge out and reports it, and LevelAt gives up. Nothing is kept between
 * calls.
 */
#include "model/ChargeField.h"

#include "model/PhysicalConstants.h"

#include <cmath>
#include <limits>

double PotentialAt(const CChargeSnapshots& charges, const CFloatPoint& point) {
    double sum = 0.0;
    bool positiveInfinity = false;
    bool negativeInfinity = false;
    for (const CChargeSnapshot& c : charges) {
        CFloatPoint d =
            c.m_sign == ChargeSign::Positive ? point - c.m_position : c.m_position - point;
        d.Scale(kMetresPerWorldUnit);
        double r = std::sqrt(d.x * d.x + d.y * d.y);
        if (r == 0.0) {
            // The charge sits on the point: infinite potential of its sign.
            (c.m_sign == ChargeSign::Negative ? negativeInfinity : positiveInfinity) = true;
            // The walk goes on, since a later charge of the other sign on the same point changes
            // the answer.
            continue;
        }
        double v = kVoltMetresPerNanocoulomb * c.m_charge / r;
        if (c.m_sign == ChargeSign::Negative)
            v = -v;
        sum += v;
    }
    if (negativeInfinity && !positiveInfinity)
        return -std::numeric_limits<double>::infinity();
    if (positiveInfinity)
        return std::numeric_limits<double>::infinity();
    return sum;
}

CFloatPoint FieldAt(const CChargeSnapshots& charges, const CFloatPoint& point, bool* onCharge) {
    CFloatPoint field;
    bool on = false;
    for (const CChargeSnapshot& c : charges) {
        CFloatPoint d =
            c.m_sign == ChargeSign::Positive ? point - c.m_position : c.m_position - point;
        d.Scale(kMetresPerWorldUnit);
        const double r2 = d.x * d.x + d.y * d.y;
        if (r2 == 0.0) {
            on = true;
            continue;
        }
        const double r = std::sqrt(r2);
        const double magnitude = kVoltMetresPerNanocoulomb * c.m_charge / r2;
        // Dividing by r makes d a unit vector: for d = (3, 4), r is 5 and the shares are 3/5 and
        // 4/5 of the magnitude.
        field.x += magnitude * d.x / r;
        field.y += magnitude * d.y / r;
    }
    if (onCharge)
        *onCharge = on;
    return field;
}

bool LevelAt(const CChargeSnapshots& charges, const CFloatPoint& p, double& potential,
             CFloatPoint& gradient, double& fieldSizes) {
    // The outputs are reset and then added to in place, so after a false return they may hold
    // partial sums.
    potential = 0.0;
    gradient = CFloatPoint();
    fieldSizes = 0.0;
    for (const CChargeSnapshot& c : charges) {
        const double dx = (p.x - c.m_position.x) * kMetresPerWorldUnit;
        const double dy = (p.y - c.m_position.y) * kMetresPerWorldUnit;
        const double r2 = dx * dx + dy * dy;
        if (r2 == 0.0)
            return false;
        const double r = std::sqrt(r2);
        double k = kVoltMetresPerNanocoulomb * c.m_charge;
        if (c.m_sign == ChargeSign::Negative)
            k = -k;
        potential += k / r;
        // d(k / r)/dx = -k dx / r^3, per metre; times metres per world unit.
        const double g = -k / (r2 * r) * kMetresPerWorldUnit;
        gradient.x += g * dx;
        gradient.y += g * dy;
        // Sizes add up without cancelling. Midway between two equal charges the gradient is zero
        // while this sum is twice one charge's share, which is how StepAlongLine recognises a zero
        // field.
        fieldSizes += std::fabs(k) / r2 * kMetresPerWorldUnit;
    }
    return std::isfinite(potential);
}
