// The stuck mobile charge, checked by the model's animation test on the step itself and by the
// view's on the timer's tick: a new position that repeats one of the last four recorded points,
// once more than ten are recorded, is taken back and not recorded. The charge starts at
// (5000, 5000) and its weight alone moves it 60 units down, to (5000, 4940).
#pragma once

#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

struct StuckChargeCase {
    int before;   // points recorded before the repeat
    int repeatAt; // how far from the tail the repeated point lies (0: the tail)
    bool takenBack;

    std::string Name() const {
        return std::to_string(before) + " points, repeat at " + std::to_string(repeatAt);
    }
};

inline constexpr StuckChargeCase kStuckChargeCases[] = {
    {11, 0, true},
    {11, 3, true},
    {11, 4, false},
    {10, 0, false},
};

// Puts the mobile charge back at (5000, 5000) and records the case's points, the repeat of the
// next position among them.
inline void PrepareStuckCharge(CQuorvaneDoc& doc, CMobileCharge& mobile, const StuckChargeCase& c) {
    DocumentTestAccess::Trajectory(doc).RemoveAll();
    mobile.m_position = CFloatPoint(5000, 5000);
    for (int k = 0; k < c.before; ++k) {
        const bool repeat = k == c.before - 1 - c.repeatAt;
        DocumentTestAccess::Trajectory(doc).AddTail(repeat ? CPoint(5000, 4940)
                                                           : CPoint(100 * k, 9000));
    }
}

// After one step: taken back and not recorded, or moved and recorded.
inline void ExpectStuckChargeStep(const CQuorvaneDoc& doc, const CMobileCharge& mobile,
                                  const StuckChargeCase& c) {
    EXPECT_EQ(doc.Trajectory().GetCount(),
              static_cast<std::size_t>(c.before) + (c.takenBack ? 0u : 1u));
    EXPECT_NEAR(mobile.m_position.y, c.takenBack ? 5000.0 : 4940.0, 1e-9);
}
