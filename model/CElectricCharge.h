// CElectricCharge: a fixed point charge on the world square together with its field table, the
// precomputed contribution of the charge at every one of the 101 x 101 grid nodes. Adding the
// charge to the document's grid adds the table node by node; removing it subtracts the table.
//
// Threads: the position, charge and sign are read and written by the interface thread only. Once
// the charge belongs to a document, its table, m_tableSign and m_inGrid are guarded by the
// document's grid lock (the grid rebuild worker reads them): change the table through
// CQuorvaneDoc::RecomputeFieldTable, which takes that lock, not through the member directly.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CFieldContribution.h"
#include "model/GridGlobals.h"

class CDC;

class CElectricCharge {
public:
    // Stores the values and builds the whole field table. sign: 1 positive, 2 negative;
    // charge in nanocoulombs.
    CElectricCharge(int sign, CFloatPoint position, double charge);
    // Frees whatever is left of the table (nothing after FreeFieldTable).
    ~CElectricCharge();
    CElectricCharge(const CElectricCharge&) = delete;
    CElectricCharge& operator=(const CElectricCharge&) = delete;

    // Allocates and computes all 101 x 101 table entries for the current values.
    void BuildFieldTable();
    // Recomputes, in place, the entries of the visible node block for the current position,
    // charge and sign; entries outside the block keep their values.
    void RecomputeFieldTable();
    // Deletes every table entry and leaves the table empty (null entries).
    void FreeFieldTable();
    // Radius of the charge's disc and half-side of its hit square, world units: 100 per
    // nanocoulomb, truncated toward zero.
    int ChargeRadius() const;
    // Draws the charge: a red disc with a white plus (sign 1) or a blue disc with a white minus
    // (sign 2). Interface thread.
    void DrawCharge(CDC* dc) const;

    int m_sign;             // 1 positive, 2 negative
    double m_charge;        // nanocoulombs, positive
    CFloatPoint m_position; // world position, z = 0
    // Entry [i][j] belongs to the grid node (100 i, 100 j); i is the x index.
    CFieldContribution* m_table[kGridNodes][kGridNodes];

    // The sign that the table's potentials carry into the grid: m_sign as it was when the table
    // was last computed. Grid updates use it, so an edit of m_sign takes effect together with the
    // recomputed table. Guarded by the document's grid lock.
    int m_tableSign;
    // True while the table is added into the document's grid (set by AddToGrid, cleared by
    // SubtractFromGrid). The grid rebuild adds only such charges. Guarded by the grid lock.
    bool m_inGrid = false;

private:
    // Computes one entry for the current values: field, magnitude and potential.
    void ComputeEntry(CFieldContribution& c, double k) const;
};
