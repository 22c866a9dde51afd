/*
 * Rebuilds a document's derived state from its charge list and compares it with what the document
 * stores, without changing the document. The checks follow the data from layer to layer: charge
 * tables against newly built charges, grid nodes against the sum of the stored tables, and lines
 * against new traces made from a snapshot of the charges. Since the grid check sums the tables as
 * stored, its success shows right values only when the table check passes too. Each check passes
 * its findings to a log of its own, whose state becomes the return value. The grid copy and the
 * value comparison let a test compare two states of the grid.
 */
#include "ModelChecks.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CQuorvaneDoc.h"
#include "model/CVisibleBlock.h"
#include "model/EquipotentialTracing.h"
#include "model/PotentialColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

bool Finite(const CFloatPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Compares with ==, so zeros of either sign match, while a NaN coordinate matches nothing, not
// even itself.
bool SameBits(const CFloatPoint& a, const CFloatPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

std::string Describe(const CFloatPoint& p) {
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart, so values that differ in
    // the last bit also read differently in a message.
    out.precision(17);
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

// A node that no grid update has reached yet.
bool Untouched(const CFieldNode& n) {
    return n.m_potential == 0.0 && SameBits(n.m_field, CFloatPoint()) &&
           SameBits(n.m_direction, CFloatPoint()) && n.m_color == 0;
}

// At most this many failures of one kind are reported per check.
constexpr int kReportLimit = 3;

// Counts failures and reports the first few. It keeps a reference to the context, so that string
// must outlive the log; the checks below pass their own parameter, which does.
class FailureLog {
public:
    explicit FailureLog(const std::string& context) : m_context(context) {}
    void Add(const std::string& what) {
        // The count rises even when nothing is printed: failures one to three are reported, a
        // fourth is silent, and Ok() stays false.
        if (m_count++ < kReportLimit)
            ADD_FAILURE() << (m_context.empty() ? what : m_context + ": " + what);
    }
    bool Ok() const { return m_count == 0; }

private:
    const std::string& m_context;
    int m_count = 0;
};

} // namespace

bool ExpectTablesAreFresh(const CQuorvaneDoc& doc, const std::string& context) {
    const CVisibleBlock block = doc.VisibleBlock();
    FailureLog log(context);
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
        const CElectricCharge* c = doc.Charges().GetNext(pos);
        const std::string name = "charge at " + Describe(c->m_position);
        if (!c->m_inGrid)
            log.Add(name + " is listed but not in the grid");
        if (c->m_tableSign != c->m_sign)
            log.Add(name + ": its table carries sign " + std::to_string(int(c->m_tableSign)) +
                    ", the charge has " + std::to_string(int(c->m_sign)));
        // The range test is written as a negation so that a NaN charge, for which both comparisons
        // are false, is caught as well.
        if (!Finite(c->m_position) || !(c->m_charge >= 1.0 && c->m_charge <= 10.0) ||
            (c->m_sign != ChargeSign::Positive && c->m_sign != ChargeSign::Negative)) {
            log.Add(name + " has charge " + std::to_string(c->m_charge) + " and sign " +
                    std::to_string(int(c->m_sign)));
            // No reference table is built from values that have just been rejected; the check goes
            // on with the next charge.
            continue;
        }
        const auto fresh = std::make_unique<CElectricCharge>(c->m_sign, c->m_position, c->m_charge);
        bool same = true;
        // Both loops also test the flag, so a charge with a wrong table gives one message, for its
        // first differing entry, and leaves room under the report limit for other charges.
        for (int i = 0; i < block.columns && same; ++i) {
            for (int j = kGridNodes - 1; j >= block.LowestRow() && same; --j) {
                const CFieldContribution& have = *c->m_table[i][j];
                const CFieldContribution& want = *fresh->m_table[i][j];
                if (have.m_potential != want.m_potential || !SameBits(have.m_field, want.m_field) ||
                    have.m_magnitude != want.m_magnitude) {
                    log.Add(name + ": table entry (" + std::to_string(i) + ", " +
                            std::to_string(j) + ") is not the one for its position and charge");
                    same = false;
                }
            }
        }
    }
    return log.Ok();
}

bool ExpectGridIsSuperposition(const CQuorvaneDoc& doc, const std::string& context) {
    const CVisibleBlock block = doc.VisibleBlock();
    FailureLog log(context);
    // Finiteness is checked over the whole grid, the sums below only over the visible block.
    for (int i = 0; i < kGridNodes; ++i) {
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = doc.Node(i, j);
            if (!std::isfinite(n.m_potential) || !Finite(n.m_field) || !Finite(n.m_direction))
                log.Add("node (" + std::to_string(i) + ", " + std::to_string(j) +
                        ") holds a value that is not finite");
        }
    }
    for (int i = 0; i < block.columns; ++i) {
        for (int j = kGridNodes - 1; j >= block.LowestRow(); --j) {
            // The superposition onto a zero node, in list order, as a grid update adds.
            double potential = 0.0;
            double scale = 0.0;
            CFloatPoint field;
            for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
                const CElectricCharge* c = doc.Charges().GetNext(pos);
                if (!c->m_inGrid)
                    continue;
                const CFieldContribution& e = *c->m_table[i][j];
                // The field is added as it stands whatever the sign, so a table's field must
                // already point the right way. The potential is stored without the sign, which is
                // applied here: entries of 5 from a positive and 3 from a negative table give 2.
                field = field + e.m_field;
                potential = c->m_tableSign == ChargeSign::Positive ? potential + e.m_potential
                                                                   : potential - e.m_potential;
                // Sums sizes, not signed values, so the tolerance stays wide where large terms
                // cancel. Two opposite potentials of 1e6 sum to 0, but give a scale of at least
                // 2e6 and so a tolerance of about 0.002. With no charge in the grid the tolerance
                // is 1e-9.
                scale += e.m_potential + std::fabs(e.m_field.x) + std::fabs(e.m_field.y);
            }
            const CFieldNode& n = doc.Node(i, j);
            // Adding and subtracting tables in another order leaves rounding of the size of the
            // largest terms that passed through the node.
            const double tolerance = 1e-9 * (scale + 1.0);
            // Normalizes a copy of the node's own field, not of the sum computed here: that sum
            // may differ by rounding, and the direction is compared exactly.
            CFloatPoint unit = n.m_field;
            unit.UnitVector();
            // An untouched node is excused its colour only; its zero potential and field must
            // still match the sum.
            const bool colourOk = n.m_color == PotentialColor(n.m_potential) || Untouched(n);
            // A NaN potential or field makes these > comparisons false, which is why the sweep
            // above looks for such values separately.
            if (std::fabs(n.m_potential - potential) > tolerance ||
                std::fabs(n.m_field.x - field.x) > tolerance ||
                std::fabs(n.m_field.y - field.y) > tolerance || !SameBits(n.m_direction, unit) ||
                !colourOk) {
                std::ostringstream out;
                out.precision(17);
                out << "node (" << i << ", " << j << "): potential " << n.m_potential
                    << ", superposition " << potential << "; field " << Describe(n.m_field)
                    << ", superposition " << Describe(field) << "; colour 0x" << std::hex
                    << n.m_color << (colourOk ? "" : ", not the colour of its potential");
                log.Add(out.str());
            }
        }
    }
    return log.Ok();
}

bool ExpectLinesAreFreshTraces(const CQuorvaneDoc& doc, const std::string& context) {
    FailureLog log(context);
    const CChargeSnapshots charges = SnapshotOf(doc);
    for (POSITION pos = doc.Equipotentials().GetHeadPosition(); pos;) {
        const CEquipotentiel* line = doc.Equipotentials().GetNext(pos);
        const CFloatPoint seed(line->m_seedX, line->m_seedY, 0.0);
        // The new line starts from the same seed, with its potential worked out again from the
        // snapshot, so a line left over from earlier charges shows up as different.
        const auto fresh = std::make_unique<CEquipotentiel>(line->m_seedX, line->m_seedY,
                                                            PotentialAt(charges, seed));
        TraceEquipotential(charges, *fresh, seed);
        const std::string name = "line seeded at (" + std::to_string(line->m_seedX) + ", " +
                                 std::to_string(line->m_seedY) + ")";
        if (std::isnan(line->m_potential))
            log.Add(name + " follows a potential that is not a number");
        if (line->m_count != fresh->m_count || line->m_reverseCount != fresh->m_reverseCount ||
            line->m_open != fresh->m_open) {
            log.Add(name + " has " + std::to_string(line->m_count) + " + " +
                    std::to_string(line->m_reverseCount) + " points (" +
                    (line->m_open ? "open" : "closed") + "), a fresh trace " +
                    std::to_string(fresh->m_count) + " + " + std::to_string(fresh->m_reverseCount) +
                    " (" + (fresh->m_open ? "open" : "closed") + ")");
            // The loops below index both lines with the new trace's counts, so they may run only
            // once the counts are known to agree.
            continue;
        }
        if (!(line->m_potential == fresh->m_potential) && !std::isnan(fresh->m_potential))
            log.Add(name + ": potential " + std::to_string(line->m_potential) + ", fresh " +
                    std::to_string(fresh->m_potential));
        for (int k = 0; k < fresh->m_count; ++k) {
            if (!(line->m_points[k] == fresh->m_points[k])) {
                log.Add(name + ": point " + std::to_string(k) + " differs from a fresh trace");
                break;
            }
        }
        for (int k = 0; k < fresh->m_reverseCount; ++k) {
            if (!(line->m_reversePoints[k] == fresh->m_reversePoints[k])) {
                log.Add(name + ": point " + std::to_string(k) +
                        " of the second branch differs from a fresh trace");
                break;
            }
        }
    }
    return log.Ok();
}

bool ExpectModelSettled(const CQuorvaneDoc& doc, const std::string& context) {
    // Each result is stored first, because joining the calls with && would skip the later checks
    // after a failure.
    const bool tables = ExpectTablesAreFresh(doc, context);
    const bool grid = ExpectGridIsSuperposition(doc, context);
    const bool lines = ExpectLinesAreFreshTraces(doc, context);
    return tables && grid && lines;
}

// Node (i, j) ends up at index i * kGridNodes + j.
std::vector<NodeValues> CopyGrid(const CQuorvaneDoc& doc) {
    std::vector<NodeValues> values;
    values.reserve(kGridNodes * kGridNodes);
    for (int i = 0; i < kGridNodes; ++i)
        for (int j = 0; j < kGridNodes; ++j) {
            const CFieldNode& n = doc.Node(i, j);
            values.push_back({n.m_potential, n.m_field, n.m_direction, n.m_color});
        }
    return values;
}

bool SameValues(const NodeValues& a, const NodeValues& b) {
    return a.potential == b.potential && a.field == b.field && a.direction == b.direction &&
           a.color == b.color;
}

// Copies values, so later changes to the charges do not reach the snapshot. Charges that are not
// in the grid are included too.
CChargeSnapshots SnapshotOf(const CQuorvaneDoc& doc) {
    CChargeSnapshots charges;
    for (POSITION pos = doc.Charges().GetHeadPosition(); pos;) {
        const CElectricCharge* c = doc.Charges().GetNext(pos);
        charges.push_back({c->m_sign, c->m_charge, c->m_position});
    }
    return charges;
}
