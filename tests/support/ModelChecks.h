// Checks of the whole model against a recomputation from scratch, shared by the model tests and
// the randomized interaction run. They state the invariants exactly as the document keeps them:
//  - every charge's table over the visible block is what a fresh table for its position, charge
//    and sign gives, bit for bit, and its table sign is its sign;
//  - every listed charge is in the grid, and every visible node holds the superposition of the
//    tables of the charges in the grid, each with the sign its table carries, in list order (up
//    to the rounding that adding and subtracting in another order leaves); its direction is its
//    field made a unit vector, bit for bit;
//  - a node keeps its initial values (zero, colour 0) until the first grid update over it, and
//    from then on its colour follows its potential;
//  - no node anywhere holds NaN or an infinity;
//  - every line, both branches of an open one, is exactly a fresh trace from its seed with the
//    current charges.
// Call them with the document's workers idle. Failures are reported to the running test, a few
// per kind, prefixed with context; each returns false when something failed.
#pragma once

#include "geometry/CFloatPoint.h"
#include "model/CChargeSnapshot.h"
#include "platform/core/Types.h"

#include <string>
#include <vector>

class CQuorvaneDoc;

bool ExpectTablesAreFresh(const CQuorvaneDoc& doc, const std::string& context = {});
bool ExpectGridIsSuperposition(const CQuorvaneDoc& doc, const std::string& context = {});
bool ExpectLinesAreFreshTraces(const CQuorvaneDoc& doc, const std::string& context = {});
// All of the above.
bool ExpectModelSettled(const CQuorvaneDoc& doc, const std::string& context = {});

// The values of one grid node that tests compare.
struct NodeValues {
    double potential;
    CFloatPoint field;
    CFloatPoint direction;
    COLORREF color;
};
// Every node of the grid, column by column.
std::vector<NodeValues> CopyGrid(const CQuorvaneDoc& doc);
bool SameValues(const NodeValues& a, const NodeValues& b);
// Sign, charge and position of the listed charges, in list order.
CChargeSnapshots SnapshotOf(const CQuorvaneDoc& doc);
