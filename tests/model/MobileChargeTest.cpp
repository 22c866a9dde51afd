// The mobile charge: forces, collision with fixed charges, hit test and bounds.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CMobileCharge.h"
#include "model/DocumentTestAccess.h"

#include <climits>

namespace {

// Checks the document's single movable charge by placing fixed charges and the mobile one in a
// fresh document, then reading back forces, collisions, hits and bounds. Forces are stored on the
// mobile charge and change only when ComputeMobileForces runs, so a test that moves or edits a
// charge must call it again before reading them. PlaceAt sets both the start and the current
// position, while writing m_position alone moves only the current one, as the animation does.
// Collisions follow the current position and hit tests the start.
class MobileChargeTest : public ::testing::Test {
protected:
    CQuorvaneDoc m_doc; // no visible block: the grid plays no part here

    CElectricCharge* Place(ChargeSign sign, double x, double y, double charge = 1.0) {
        return PlaceCharge(m_doc, sign, x, y, charge);
    }
    // Creating a mobile charge replaces the document's previous one, so a pointer from an earlier
    // call must not be used after this.
    CMobileCharge* Mobile(double x, double y) {
        CMobileCharge* m = DocumentTestAccess::CreateMobileCharge(m_doc);
        m->PlaceAt(CFloatPoint(x, y));
        return m;
    }
};

TEST_F(MobileChargeTest, NewMobileChargeHasTheDefaultsAndReplacesTheOldOne) {
    DocumentTestAccess::CreateMobileCharge(m_doc);
    CMobileCharge* m = DocumentTestAccess::CreateMobileCharge(m_doc);
    EXPECT_EQ(m_doc.MobileCharge(), m);
    EXPECT_EQ(m->m_radius, 80);
    EXPECT_EQ(m->m_sign, ChargeSign::Positive);
    EXPECT_EQ(m->m_charge, 1.0);
    EXPECT_EQ(m->m_weight, 100.0);
    EXPECT_EQ(m->m_position, CFloatPoint());
    DocumentTestAccess::ComputeMobileForces(m_doc);
    EXPECT_EQ(m->m_electricForce, CFloatPoint());
    // With no fixed charge only the weight acts. World y grows upwards, so a weight of 100 gives
    // -100.
    EXPECT_EQ(m->m_resultantForce, CFloatPoint(0, -100));
    DocumentTestAccess::DeleteMobileCharge(m_doc);
    EXPECT_EQ(m_doc.MobileCharge(), nullptr);
    DocumentTestAccess::ComputeMobileForces(m_doc); // nothing to do
    EXPECT_EQ(m_doc.ChargeHitByMobile(), nullptr);
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(0, 0)), nullptr);
}

TEST_F(MobileChargeTest, ForcesForEverySignCombination) {
    // The mobile charge sits 1000 units above the fixed one: like signs push it up by 1000, unlike
    // signs pull it down by 1000. The weight then takes off 100 whatever the signs, giving 900 or
    // -1100.
    struct Case {
        ChargeSign fixedSign, mobileSign;
        double electric, resultant;
    } cases[] = {{ChargeSign::Positive, ChargeSign::Positive, 1000, 900},
                 {ChargeSign::Negative, ChargeSign::Positive, -1000, -1100},
                 {ChargeSign::Positive, ChargeSign::Negative, -1000, -1100},
                 {ChargeSign::Negative, ChargeSign::Negative, 1000, 900}};
    for (const Case& k : cases) {
        // Each case gets its own document, because a fixed charge left from an earlier case would
        // add its force.
        CQuorvaneDoc doc;
        PlaceCharge(doc, k.fixedSign, 5000, 4000);
        CMobileCharge* m = DocumentTestAccess::CreateMobileCharge(doc);
        m->PlaceAt(CFloatPoint(5000, 5000));
        m->m_sign = k.mobileSign;
        DocumentTestAccess::ComputeMobileForces(doc);
        EXPECT_NEAR(m->m_electricForce.x, 0.0, 1e-12);
        EXPECT_DOUBLE_EQ(m->m_electricForce.y, k.electric) << int(k.fixedSign) << int(k.mobileSign);
        EXPECT_DOUBLE_EQ(m->m_resultantForce.y, k.resultant)
            << int(k.fixedSign) << int(k.mobileSign);
    }
}

TEST_F(MobileChargeTest, ForceFallsWithTheSquareOfTheDistanceAndGrowsWithTheCharges) {
    CElectricCharge* c = Place(ChargeSign::Positive, 2000, 3000);
    CMobileCharge* m = Mobile(2000, 3500);
    DocumentTestAccess::ComputeMobileForces(m_doc);
    const double near = m->m_electricForce.y;
    // Unit charges 1000 apart give 1000, so half that distance gives four times as much.
    EXPECT_DOUBLE_EQ(near, 4000.0);
    m->PlaceAt(CFloatPoint(2000, 4000));
    DocumentTestAccess::ComputeMobileForces(m_doc);
    EXPECT_DOUBLE_EQ(m->m_electricForce.y, near / 4);
    // Only the charge values change, with no table recomputed: the force must come from the
    // charges' current values, here 1000 * 2 * 3 = 6000.
    c->m_charge = 2.0;
    m->m_charge = 3.0;
    DocumentTestAccess::ComputeMobileForces(m_doc);
    EXPECT_DOUBLE_EQ(m->m_electricForce.y, near / 4 * 6);
}

// After a collision the mobile charge sits on a fixed charge's centre: that charge pulls in no
// direction and contributes nothing; the others still act.
TEST_F(MobileChargeTest, FixedChargeAtTheSamePositionContributesNothing) {
    Place(ChargeSign::Positive, 5000, 5000, 4.0);
    Place(ChargeSign::Positive, 5000, 4000);
    CMobileCharge* m = Mobile(5000, 5000);
    DocumentTestAccess::ComputeMobileForces(m_doc);
    EXPECT_NEAR(m->m_electricForce.x, 0.0, 1e-9);
    // The 1000 comes wholly from the unit charge 1000 below; the charge of 4 at distance zero must
    // add neither a force nor a NaN.
    EXPECT_DOUBLE_EQ(m->m_electricForce.y, 1000.0);
    EXPECT_DOUBLE_EQ(m->m_resultantForce.y, 900.0);
}

TEST_F(MobileChargeTest, CollisionBoxIsTheFixedChargesHitSquare) {
    CElectricCharge* c = Place(ChargeSign::Negative, 5000, 5000, 2.0);
    struct Case {
        double x, y;
        // The square reaches 200 units each way with its edges excluded. Since 4800.01 hits and
        // 4800 does not, the position must be compared without truncating it to whole units.
        bool hit;
    } cases[] = {{5199.5, 5000, true}, {5200, 5000, false}, {4800.5, 5199.9, true},
                 {4800, 5000, false},  {5000, 4800, false}, {5000, 4800.01, true}};
    CMobileCharge* m = Mobile(0, 0);
    for (const Case& k : cases) {
        m->m_position = CFloatPoint(k.x, k.y);
        EXPECT_EQ(m_doc.ChargeHitByMobile() == c, k.hit) << k.x << ", " << k.y;
    }
}

TEST_F(MobileChargeTest, HitTestUsesTheStartPosition) {
    CMobileCharge* m = Mobile(5000, 5000);
    // The target is a square, not a disc: this corner is about 112 units from the centre, beyond
    // the radius of 80, yet it hits. Offsets of 79 are inside and 80 outside.
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(5079, 5079)), m);
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(4921, 4921)), m);
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(5080, 5000)), nullptr);
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(5000, 4920)), nullptr);
    m->m_position = CFloatPoint(8000, 8000); // moved by the animation
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(8000, 8000)), nullptr);
    EXPECT_EQ(m_doc.MobileChargeAt(CPoint(5000, 5000)), m);
}

TEST_F(MobileChargeTest, BoundsCoverTheDiscAndEveryVector) {
    CMobileCharge* m = Mobile(5000, 5000);
    DocumentTestAccess::ComputeMobileForces(m_doc);
    // The rectangle is left, top, right, bottom with top the larger y. The disc gives 80 on three
    // sides, and the downward weight of 100 stretches the bottom to 4900.
    EXPECT_EQ(m->MobileChargeBounds(), CRect(4920, 5080, 5080, 4900));

    m->m_electricForce = CFloatPoint(-300.9, 50.5);
    m->m_resultantForce = CFloatPoint(99.9, 400.7);
    m->m_weight = 30.0;
    // Each component is truncated towards zero before it is added: -300.9 gives 5000 - 300 = 4700,
    // where truncating the sum would give 4699. The weight of 30 ends inside the disc, so the
    // bottom stays at 4920.
    EXPECT_EQ(m->MobileChargeBounds(), CRect(4700, 5400, 5099, 4920));

    // A mobile charge a hair away from a fixed charge feels a force far beyond the int range:
    // the bounds saturate instead of overflowing.
    Place(ChargeSign::Positive, 5000, 4999.999);
    // Recomputing replaces the vectors set by hand, so the left edge returns to the disc's 4920.
    // At 0.001 units the upward force is about 1e15.
    DocumentTestAccess::ComputeMobileForces(m_doc);
    const CRect huge = m->MobileChargeBounds();
    EXPECT_EQ(huge.top, INT_MAX);
    EXPECT_EQ(huge.left, 4920);
}

} // namespace
