// The document as the model tests set it up: charges placed as the view places them, and a
// fixture with a document over the whole grid.
#pragma once

#include "model/CElectricCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/DocumentTestAccess.h"

#include <gtest/gtest.h>

// A charge placed as the view places one: created, appended and added into the grid.
// Charge in nanocoulombs.
inline CElectricCharge* PlaceCharge(CQuorvaneDoc& doc, ChargeSign sign, double x, double y,
                                    double charge = 1.0) {
    auto* c = new CElectricCharge(sign, CFloatPoint(x, y), charge);
    DocumentTestAccess::AddCharge(doc, c);
    DocumentTestAccess::AddToGrid(doc, c);
    return c;
}

// A document over the whole grid.
class DocumentFixture : public ::testing::Test {
protected:
    CQuorvaneDoc m_doc{CVisibleBlock::Whole()};

    CElectricCharge* Place(ChargeSign sign, double x, double y, double charge = 1.0) {
        return PlaceCharge(m_doc, sign, x, y, charge);
    }
};
