// CMobileCharge: the mobile charge with weight that the animation moves under the electric force
// of the fixed charges plus its own weight. A plain record owned by the document.
// Interface thread only.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/ChargeSign.h"
#include "platform/core/CRect.h"

class CDC;

class CMobileCharge {
public:
    // A new mobile charge: radius 80, positive, 1 nC, 100 g, at the origin, no forces yet.
    CMobileCharge() = default;

    // World rectangle (top holds the larger y) covering the disc and the drawn weight, electric
    // force and resultant vectors. Coordinates truncated toward zero.
    CRect MobileChargeBounds() const;
    // Puts the charge at point: start and current position.
    void PlaceAt(const CFloatPoint& point);
    // Draws the disc at the current position: red when positive, blue when negative.
    void DrawMobileCharge(CDC* dc) const;
    // Draws the weight arrow and, when there is an electric force, the electric force, the
    // resultant and the dotted lines that close the parallelogram.
    void DrawForces(CDC* dc) const;

    int m_radius = 80; // disc radius, world units
    ChargeSign m_sign = ChargeSign::Positive;
    double m_charge = 1.0;        // nanocoulombs
    CFloatPoint m_startPosition;  // where it was placed; hit tests use it
    CFloatPoint m_position;       // current position, moved by the animation
    double m_weight = 100.0;      // grams; acts as the vector (0, -m_weight)
    CFloatPoint m_electricForce;  // from the last CQuorvaneDoc::ComputeMobileForces
    CFloatPoint m_resultantForce; // m_electricForce plus the weight vector
};
