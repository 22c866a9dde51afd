// CChargeSnapshot: the sign, charge and position of one fixed charge, copied on the interface
// thread so that a worker can compute potentials without reading the live charges. Plain value.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/ChargeSign.h"

#include <vector>

struct CChargeSnapshot {
    ChargeSign m_sign = ChargeSign::Positive;
    double m_charge = 0.0;  // nanocoulombs
    CFloatPoint m_position; // world position
};

using CChargeSnapshots = std::vector<CChargeSnapshot>;
