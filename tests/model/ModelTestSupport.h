// Helpers shared by the model tests: the visible block a test works with, and checks that the
// grid is the superposition of the charges' tables and that every line is a fresh trace.
#pragma once

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/EquipotentialTracing.h"
#include "model/GridGlobals.h"
#include "model/PotentialColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

private:
    int m_columns;
    int m_rows;
};

// The node values a test compares.
// A document over the whole grid, and a charge placed as the view places one: created, appended
// and added into the grid.
class DocumentTest : public ::testing::Test {
protected:
    ScopedVisibleBlock m_block{kGridNodes, kGridNodes};
    CQuorvaneDoc m_doc;

    CElectricCharge* Place(int sign, double x, double y, double charge = 1.0) {
        auto* c = new CElectricCharge(sign, CFloatPoint(x, y), charge);
        m_doc.AddCharge(c);
        m_doc.AddToGrid(c);
        return c;
    }
};

struct NodeValues {
    double potential;
    CFloatPoint field;
    CFloatPoint direction;
    COLORREF color;
};

inline std::vector<NodeValues> CopyGrid(const CQuorvaneDoc& doc) {
    std::vector<NodeValues> values;
    values.reserve(kGridNodes * kGridNodes);
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = *doc.m_grid[i][j];
            values.push_back({n.m_potential, n.m_field, n.m_direction, n.m_color});
        }
    return values;
}

inline bool SameValues(const NodeValues& a, const NodeValues& b) {
    return a.potential == b.potential && a.field == b.field && a.direction == b.direction &&
           a.color == b.color;
}

inline CChargeSnapshots SnapshotOf(const CQuorvaneDoc& doc) {
    CChargeSnapshots charges;
    for (POSITION pos = doc.m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = doc.m_charges.GetNext(pos);
        charges.push_back({c->m_sign, c->m_charge, c->m_position});
    }
    return charges;
}

// Every visible node holds the sum of the listed charges' table entries (up to the rounding
// that adding and subtracting in another order leaves), its direction is its field made a unit
// vector and its colour follows its potential. Call with the workers idle.
inline void ExpectGridIsSuperposition(const CQuorvaneDoc& doc) {
    const CVisibleBlock block = CVisibleBlock::Current();
    int failures = 0;
    for (int i = 0; i < block.columns && failures < 5; ++i) {
        for (int j = kGridNodes - 1; j >= block.LowestRow() && failures < 5; --j) {
            double potential = 0.0, scale = 0.0;
            CFloatPoint field;
            for (POSITION pos = doc.m_charges.GetHeadPosition(); pos;) {
                const CElectricCharge* c = doc.m_charges.GetNext(pos);
                const CFieldContribution& e = *c->m_table[i][j];
                field = field + e.m_field;
                potential += c->m_sign == 1 ? e.m_potential : -e.m_potential;
                scale += e.m_potential + std::fabs(e.m_field.x) + std::fabs(e.m_field.y);
            }
            const CFieldNode& n = *doc.m_grid[i][j];
            const double tolerance = 1e-9 * (scale + 1.0);
            bool ok = std::fabs(n.m_potential - potential) <= tolerance &&
                      std::fabs(n.m_field.x - field.x) <= tolerance &&
                      std::fabs(n.m_field.y - field.y) <= tolerance &&
                      n.m_color == PotentialColor(n.m_potential);
            CFloatPoint unit = n.m_field;
            unit.UnitVector();
            ok = ok && n.m_direction == unit;
            if (!ok) {
                ++failures;
                ADD_FAILURE() << "node (" << i << ", " << j << "): potential " << n.m_potential
                              << " expected " << potential << ", field (" << n.m_field.x << ", "
                              << n.m_field.y << ") expected (" << field.x << ", " << field.y << ")";
            }
        }
    }
}

// Every line holds exactly what a trace from its seed with the current charges gives.
inline void ExpectLinesAreFreshTraces(const CQuorvaneDoc& doc) {
    const CChargeSnapshots charges = SnapshotOf(doc);
    for (POSITION pos = doc.m_equipotentials.GetHeadPosition(); pos;) {
        const CEquipotentiel* line = doc.m_equipotentials.GetNext(pos);
        const CFloatPoint seed(line->m_seedX, line->m_seedY);
        CEquipotentiel fresh(line->m_seedX, line->m_seedY, PotentialAt(charges, seed));
        TraceEquipotential(charges, fresh, seed);
        ASSERT_EQ(line->m_count, fresh.m_count)
            << "seed " << line->m_seedX << ", " << line->m_seedY;
        EXPECT_EQ(line->m_potential, fresh.m_potential);
        for (int k = 0; k < fresh.m_count; ++k)
            ASSERT_EQ(line->m_points[k], fresh.m_points[k]) << "point " << k;
    }
}
