// CElectricCharge: a fixed point charge on the world square together with its field table, the
// precomputed contribution of the charge at every one of the 101 x 101 grid nodes, in one block
// (see CFieldTable). Adding the charge to the document's grid adds the table node by node;
// removing it subtracts the table.
//
// Threads: the position, charge and sign are read and written by the interface thread only. Once
// the charge belongs to a document, its table, m_tableSign and m_inGrid are guarded by the
// document's grid lock (the grid rebuild worker reads them): change the table through
// CQuorvaneDoc::RecomputeFieldTable, which takes that lock, not through the member directly.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CFieldContribution.h"
#include "model/CFieldTable.h"
#include "model/CVisibleBlock.h"
#include "model/ChargeSign.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"

class CDC;

class CElectricCharge {
public:
    // Stores the values and builds the whole field table; charge in nanocoulombs. Throws
    // std::bad_alloc when the table cannot be allocated.
    CElectricCharge(ChargeSign sign, CFloatPoint position, double charge);
    // Frees the table if it is still there.
    ~CElectricCharge();
    CElectricCharge(const CElectricCharge&) = delete;
    CElectricCharge& operator=(const CElectricCharge&) = delete;

    // Allocates the table if needed and computes all 101 x 101 entries for the current values.
    void BuildFieldTable();
    // Recomputes, in place, the entries of the block for the current position, charge and sign;
    // entries outside the block keep their values.
    void RecomputeFieldTable(CVisibleBlock block);
    // Recomputes, in place, the entries of column i for rows lowest .. end - 1 for the current
    // position, charge and sign, exactly as a table built from scratch holds them. The document
    // uses it when the visible block grows.
    void RecomputeTableRows(int i, int lowest, int end);
    // Frees the table's block and leaves the table empty.
    void FreeFieldTable();
    // World units of a charge's radius per nanocoulomb: a 1 nC charge's disc reaches one node
    // spacing from its centre.
    static constexpr int kRadiusPerNanocoulomb = kNodeSpacing;
    // Radius of the charge's disc and half-side of its hit square, world units:
    // kRadiusPerNanocoulomb per nanocoulomb, truncated toward zero.
    int ChargeRadius() const;
    // Draws the charge: a red disc with a white plus (positive) or a blue disc with a white minus
    // (negative). Interface thread.
    void DrawCharge(CDC* dc) const;

    ChargeSign m_sign;
    double m_charge;        // nanocoulombs, positive
    CFloatPoint m_position; // world position, z = 0
    // Entry [i][j] belongs to the grid node (100 i, 100 j); i is the x index.
    CFieldTable m_table;

    // The sign that the table's potentials carry into the grid: m_sign as it was when the table
    // was last computed. Grid updates use it, so an edit of m_sign takes effect together with the
    // recomputed table. Guarded by the document's grid lock.
    ChargeSign m_tableSign;
    // True while the table is added into the document's grid (set by AddToGrid, cleared by
    // SubtractFromGrid). The grid rebuild adds only such charges. Guarded by the grid lock.
    bool m_inGrid = false;

private:
    // Computes the entries of column i, rows lowest to end - 1, for the current values.
    void ComputeColumn(int i, int lowest, int end);
};
