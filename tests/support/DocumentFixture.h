// The document as the model tests set it up: a visible block of grid nodes for the lifetime of an
// object, charges placed as the view places them, and a fixture with a document over the whole
// grid.
#pragma once

#include "model/CElectricCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "model/GridGlobals.h"

#include <gtest/gtest.h>

// Sets the visible counts for the lifetime of the object and puts the old ones back after.
class ScopedVisibleBlock {
public:
    ScopedVisibleBlock(int columns, int rows)
        : m_columns(g_visibleColumns.load()), m_rows(g_visibleRows.load()) {
        g_visibleColumns = columns;
        g_visibleRows = rows;
    }
    ~ScopedVisibleBlock() {
        g_visibleColumns = m_columns;
        g_visibleRows = m_rows;
    }
    ScopedVisibleBlock(const ScopedVisibleBlock&) = delete;
    ScopedVisibleBlock& operator=(const ScopedVisibleBlock&) = delete;

private:
    int m_columns;
    int m_rows;
};

// A charge placed as the view places one: created, appended and added into the grid.
// sign: 1 positive, 2 negative; charge in nanocoulombs.
inline CElectricCharge* PlaceCharge(CQuorvaneDoc& doc, int sign, double x, double y,
                                    double charge = 1.0) {
    auto* c = new CElectricCharge(sign, CFloatPoint(x, y), charge);
    DocumentTestAccess::AddCharge(doc, c);
    DocumentTestAccess::AddToGrid(doc, c);
    return c;
}

// A document over the whole grid.
class DocumentFixture : public ::testing::Test {
protected:
    ScopedVisibleBlock m_block{kGridNodes, kGridNodes};
    CQuorvaneDoc m_doc;

    CElectricCharge* Place(int sign, double x, double y, double charge = 1.0) {
        return PlaceCharge(m_doc, sign, x, y, charge);
    }
};
