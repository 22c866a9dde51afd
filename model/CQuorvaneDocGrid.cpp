// The document's field grid: each charge's table added to and subtracted from the nodes, the
// background rebuild that sums every table afresh, and the visible block of nodes.
#include "model/CQuorvaneDoc.h"

#include "model/ArithmeticPaths.h"
#include "model/CElectricCharge.h"
#include "model/CFieldNode.h"
#include "model/CVisibleBlock.h"
#include "model/PotentialColor.h"
#include "model/Truncate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if QUORVANE_USE_SSE2
#include <emmintrin.h>
#endif

namespace {

// Direction and colour follow the summed field and potential.
void RefreshNode(CFieldNode& n) {
    n.m_direction = n.m_field;
    n.m_direction.UnitVector();
    n.m_color = PotentialColor(n.m_potential);
}

// How many charges ahead the rebuild fetches a column.
constexpr int kPrefetchAhead = 3;

// Asks for rows lowest..100 of column i of the table's potentials and fields to be brought into
// the cache; a hint only, where the instruction set has one.
void PrefetchColumn(const CFieldTable& table, int i, int lowest) {
#if QUORVANE_USE_SSE2
    const char* from = reinterpret_cast<const char*>(table.Potentials(i) + lowest);
    const char* to = reinterpret_cast<const char*>(table.FieldsY(i) + kGridNodes);
    for (const char* p = from; p < to; p += 64)
        _mm_prefetch(p, _MM_HINT_T0);
#else
    (void)table;
    (void)i;
    (void)lowest;
#endif
}

// (x, y) made unit vectors for rows lowest..end-1, as CFloatPoint::UnitVector makes them: two rows
// at a time where the instruction set has it (the same correctly rounded root, division and
// product), and UnitVector itself for a pair with a zero, infinite or NaN length or factor.
void UnitVectors(const double* x, const double* y, double* ux, double* uy, int lowest, int end) {
    int j = lowest;
#if QUORVANE_USE_SSE2
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d zero = _mm_setzero_pd();
    const __m128d infinity = _mm_set1_pd(HUGE_VAL);
    for (; j + 1 < end; j += 2) {
        const __m128d vx = _mm_loadu_pd(x + j);
        const __m128d vy = _mm_loadu_pd(y + j);
        const __m128d length = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(vx, vx), _mm_mul_pd(vy, vy)));
        const __m128d f = _mm_div_pd(one, length);
        // length > 0 and finite, f finite (both are positive or NaN).
        const __m128d ok =
            _mm_and_pd(_mm_and_pd(_mm_cmpgt_pd(length, zero), _mm_cmplt_pd(length, infinity)),
                       _mm_cmplt_pd(f, infinity));
        if (_mm_movemask_pd(ok) == 3) {
            // A zero component stays exactly zero.
            _mm_storeu_pd(ux + j, _mm_andnot_pd(_mm_cmpeq_pd(vx, zero), _mm_mul_pd(vx, f)));
            _mm_storeu_pd(uy + j, _mm_andnot_pd(_mm_cmpeq_pd(vy, zero), _mm_mul_pd(vy, f)));
            continue;
        }
        for (int row = j; row <= j + 1; ++row) {
            CFloatPoint u(x[row], y[row], 0.0);
            u.UnitVector();
            ux[row] = u.x;
            uy[row] = u.y;
        }
    }
#endif
    for (; j < end; ++j) {
        CFloatPoint u(x[j], y[j], 0.0);
        u.UnitVector();
        ux[j] = u.x;
        uy[j] = u.y;
    }
}

} // namespace

// ---- Fixed charges in the grid ------------------------------------------------------------

void CQuorvaneDoc::ApplyToGrid(CElectricCharge* charge, int direction) {
    const CVisibleBlock block = VisibleBlock();
    const bool addPotential = (charge->m_tableSign == ChargeSign::Positive) == (direction > 0);
    const CFieldTable& table = charge->m_table;
    for (int i = 0; i < block.columns; ++i) {
        const double* potential = table.Potentials(i);
        const double* fieldX = table.FieldsX(i);
        const double* fieldY = table.FieldsY(i);
        for (int j = kGridNodes - 1; j >= block.LowestRow(); --j) {
            CFieldNode& n = *m_grid[i][j];
            const CFloatPoint field(fieldX[j], fieldY[j], 0.0);
            n.m_field = direction > 0 ? n.m_field + field : n.m_field - field;
            n.m_potential =
                addPotential ? n.m_potential + potential[j] : n.m_potential - potential[j];
            RefreshNode(n);
        }
    }
}

// With the last charge gone the superposition is zero. Setting it outright, rather than
// subtracting, also clears what a rebuild still pending would have corrected (a dragged charge's
// older table) but no longer will, since a rebuild with no charge listed leaves the grid alone.
void CQuorvaneDoc::ClearVisibleBlock() {
    const CVisibleBlock block = VisibleBlock();
    for (int i = 0; i < block.columns; ++i) {
        for (int j = kGridNodes - 1; j >= block.LowestRow(); --j) {
            CFieldNode& n = *m_grid[i][j];
            n.m_potential = 0.0;
            n.m_field = CFloatPoint();
            RefreshNode(n);
        }
    }
}

void CQuorvaneDoc::AddToGrid(CElectricCharge* charge) {
    std::lock_guard<CCriticalSection> lock(m_gridLock);
    if (charge->m_inGrid)
        return;
    ApplyToGrid(charge, +1);
    charge->m_inGrid = true;
}

void CQuorvaneDoc::SubtractFromGrid(CElectricCharge* charge) {
    std::lock_guard<CCriticalSection> lock(m_gridLock);
    if (!charge->m_inGrid)
        return;
    ApplyToGrid(charge, -1);
    charge->m_inGrid = false;
}

void CQuorvaneDoc::RecomputeFieldTable(CElectricCharge* charge) {
    std::lock_guard<CCriticalSection> lock(m_gridLock);
    charge->RecomputeFieldTable(VisibleBlock());
}

// ---- Background grid rebuild --------------------------------------------------------------

void CQuorvaneDoc::RequestGridRecompute() {
    m_rebuildWorker.Request();
}

BOOL CQuorvaneDoc::RecomputeGrid(std::uint64_t request) {
    const CVisibleBlock block = VisibleBlock();
    for (int i = 0; i < block.columns; ++i) {
        if (m_rebuildWorker.IsSuperseded(request))
            return FALSE;
        // Each column is rebuilt whole under the lock from the charges listed now, so that an
        // add or subtract made on the interface thread between two columns is neither lost nor
        // counted twice.
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        if (!m_charges.IsEmpty())
            SumColumn(i, block.LowestRow(), kGridNodes);
    }
    return TRUE;
}

void CQuorvaneDoc::SumColumn(int i, int lowest, int end) {
    // The same per-node sums, in the same charge order, as AddToGrid onto a zero grid, gathered
    // in the column's own arrays: each charge's column is read straight through. Direction and
    // colour depend only on the final sums, so they are set once at the end.
    double potential[kGridNodes];
    double fieldX[kGridNodes];
    double fieldY[kGridNodes];
    std::fill(potential + lowest, potential + end, 0.0);
    std::fill(fieldX + lowest, fieldX + end, 0.0);
    std::fill(fieldY + lowest, fieldY + end, 0.0);
    // The column of the charge a few places ahead is fetched while this one is summed: the
    // columns of different charges lie far apart, too short for the processor to foresee.
    auto nextInGrid = [this](POSITION& p) -> const CElectricCharge* {
        while (p) {
            const CElectricCharge* c = m_charges.GetNext(p);
            if (c->m_inGrid)
                return c;
        }
        return nullptr;
    };
    POSITION ahead = m_charges.GetHeadPosition();
    for (int k = 0; k < kPrefetchAhead; ++k)
        if (const CElectricCharge* c = nextInGrid(ahead))
            PrefetchColumn(c->m_table, i, lowest);
    POSITION pos = m_charges.GetHeadPosition();
    while (const CElectricCharge* charge = nextInGrid(pos)) {
        if (const CElectricCharge* c = nextInGrid(ahead))
            PrefetchColumn(c->m_table, i, lowest);
        const double* p = charge->m_table.Potentials(i);
        const double* fx = charge->m_table.FieldsX(i);
        const double* fy = charge->m_table.FieldsY(i);
        if (charge->m_tableSign == ChargeSign::Positive)
            for (int j = lowest; j < end; ++j)
                potential[j] += p[j];
        else
            for (int j = lowest; j < end; ++j)
                potential[j] -= p[j];
        for (int j = lowest; j < end; ++j) {
            fieldX[j] += fx[j];
            fieldY[j] += fy[j];
        }
    }
    double directionX[kGridNodes];
    double directionY[kGridNodes];
    UnitVectors(fieldX, fieldY, directionX, directionY, lowest, end);
    CFieldNode* const* column = m_grid[i];
    for (int j = end - 1; j >= lowest; --j) {
        CFieldNode& n = *column[j];
        n.m_potential = potential[j];
        n.m_field = CFloatPoint(fieldX[j], fieldY[j], 0.0);
        n.m_direction = CFloatPoint(directionX[j], directionY[j], 0.0);
        n.m_color = PotentialColor(n.m_potential);
    }
}

// ---- The visible block --------------------------------------------------------------------

void CQuorvaneDoc::SetVisibleBlock(CVisibleBlock block) {
    ChangeVisibleBlock(block);
}

void CQuorvaneDoc::GrowVisibleBlock(CVisibleBlock block) {
    const CVisibleBlock now = VisibleBlock();
    ChangeVisibleBlock({std::max(block.columns, now.columns), std::max(block.rows, now.rows)});
}

void CQuorvaneDoc::ChangeVisibleBlock(CVisibleBlock block) {
    const CVisibleBlock from = VisibleBlock();
    const CVisibleBlock to = block.Clamped();
    // The nodes that join the block, column by column: in a column it already had, the rows
    // below its lowest row; in a new column, all its rows. The workers read the tables and the
    // grid only inside the block they read when they started, and only under the grid lock; the
    // new counts are published once every new node is complete, so that a job that reads them
    // finds the tables and the grid filled in.
    for (int i = 0; i < to.columns; ++i) {
        const int lowest = to.LowestRow();
        const int end = i < from.columns ? std::max(from.LowestRow(), lowest) : kGridNodes;
        if (lowest >= end)
            continue;
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        for (POSITION pos = m_charges.GetHeadPosition(); pos;)
            m_charges.GetNext(pos)->RecomputeTableRows(i, lowest, end);
        SumColumn(i, lowest, end);
    }
    m_visibleBlock.store(to);
}
