#include "model/CQuorvaneDoc.h"

#include "model/ArithmeticPaths.h"
#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DrawArrowHead.h"
#include "model/EquipotentialTracing.h"
#include "model/IInvalidateTarget.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneClip.h"
#include "model/PotentialColor.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"
#include "platform/core/IInterfacePost.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

#if QUORVANE_USE_SSE2
#include <emmintrin.h>
#endif

namespace {

// The grid constants and the angle table are the same for every document; they are written
// once, so that a document built later never writes them while another one's workers read them.
void InitGridGlobalsOnce() {
    static std::once_flag once;
    std::call_once(once, InitGridGlobals);
}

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

// The stuck rule of the animation: a new position that repeats one of the last four recorded
// points, once more than ten are recorded, is taken back.
constexpr int kStuckHistory = 4;
constexpr std::size_t kStuckThreshold = 10;

bool IsAmongLastPoints(CList<CPoint, CPoint>& list, int x, int y, int count) {
    POSITION pos = list.GetTailPosition();
    for (int k = 0; k < count && pos; ++k) {
        const CPoint& pt = list.GetAt(pos);
        if (pt.x == x && pt.y == y)
            return true;
        list.GetPrev(pos);
    }
    return false;
}

} // namespace

// ---- Construction and destruction ---------------------------------------------------------

CQuorvaneDoc::CQuorvaneDoc()
    : m_grid{}, m_rebuildWorker([this](std::uint64_t request) {
          if (RecomputeGrid(request) && !m_rebuildWorker.IsSuperseded(request))
              PostRepaint();
      }),
      m_retraceWorker([this](std::uint64_t request) { RetraceJobRun(request); }) {
    InitGridGlobalsOnce();
    try {
        for (int i = g_gridCellsX; i >= 0; --i) {
            for (int j = g_gridCellsY; j >= 0; --j) {
                auto* node = new CFieldNode;
                node->m_position =
                    CFloatPoint(double(g_nodeSpacing * i), double(g_nodeSpacing * j), 0.0);
                m_grid[i][j] = node;
            }
        }
        m_scratchLine = std::make_unique<CEquipotentiel>(0, 0, 0.0);
    } catch (...) {
        for (auto& column : m_grid)
            for (CFieldNode*& node : column)
                delete node;
        throw;
    }
}

CQuorvaneDoc::~CQuorvaneDoc() {
    // No worker may touch the model once its destruction begins.
    StopWorkers();

    for (POSITION pos = m_charges.GetHeadPosition(); pos;)
        delete m_charges.GetNext(pos);
    DeleteMobileCharge();
    for (auto& column : m_grid) {
        for (CFieldNode*& node : column) {
            delete node;
            node = nullptr;
        }
    }
    m_trajectory.RemoveAll();
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;)
        delete m_equipotentials.GetNext(pos);
    m_equipotentials.RemoveAll();
    m_charges.RemoveAll();
}

void CQuorvaneDoc::StopWorkers() {
    m_rebuildWorker.Stop();
    m_retraceWorker.Stop();
    m_retraceHelper.Stop();
}

void CQuorvaneDoc::WaitForIdleForTesting() {
    m_rebuildWorker.WaitForIdleForTesting();
    m_retraceWorker.WaitForIdleForTesting();
}

void CQuorvaneDoc::WaitUntilSettled() {
    WaitForIdleForTesting();
}

void CQuorvaneDoc::SetLineTracedHookForTesting(std::function<void(std::uint64_t)> hook) {
    m_lineTracedHook = std::move(hook);
}

// ---- Repaint after background work --------------------------------------------------------

void CQuorvaneDoc::SetRepaintPost(std::shared_ptr<IInterfacePost> post) {
    std::lock_guard<std::mutex> lock(m_repaintMutex);
    m_repaintPost = std::move(post);
}

void CQuorvaneDoc::PostRepaint() {
    std::shared_ptr<IInterfacePost> post;
    {
        std::lock_guard<std::mutex> lock(m_repaintMutex);
        post = m_repaintPost;
    }
    if (post)
        post->Post();
}

// ---- Fixed charges and the grid -----------------------------------------------------------

void CQuorvaneDoc::AddCharge(CElectricCharge* charge) {
    std::lock_guard<CCriticalSection> lock(m_gridLock);
    m_charges.AddTail(charge);
}

void CQuorvaneDoc::ApplyToGrid(CElectricCharge* charge, int direction) {
    const CVisibleBlock block = CVisibleBlock::Current();
    const bool addPotential = (charge->m_tableSign == kPositiveSign) == (direction > 0);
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
    const CVisibleBlock block = CVisibleBlock::Current();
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
    charge->RecomputeFieldTable();
}

CElectricCharge* CQuorvaneDoc::ChargeAt(const CPoint& point) const {
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        CElectricCharge* charge = m_charges.GetNext(pos);
        int e = charge->ChargeRadius();
        int x = TruncateToInt(charge->m_position.x);
        int y = TruncateToInt(charge->m_position.y);
        if (x - e < point.x && point.x < x + e && y - e < point.y && point.y < y + e)
            return charge;
    }
    return nullptr;
}

void CQuorvaneDoc::RemoveCharge(CElectricCharge* charge) {
    {
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        POSITION pos = m_charges.Find(charge);
        if (!pos)
            return;
        m_charges.RemoveAt(pos);
        if (charge->m_inGrid) {
            if (m_charges.IsEmpty())
                ClearVisibleBlock();
            else
                ApplyToGrid(charge, -1);
            charge->m_inGrid = false;
        }
    }
    // Unlinked under the grid lock, the charge is out of every worker's reach: the rebuild reads
    // only listed charges, under that lock, and the retrace only its own copies. Its table is one
    // block, freed here at once.
    delete charge;
}

BOOL CQuorvaneDoc::HasCharge(const CElectricCharge* charge) const {
    for (POSITION pos = m_charges.GetHeadPosition(); pos;)
        if (m_charges.GetNext(pos) == charge)
            return TRUE;
    return FALSE;
}

// ---- Background grid rebuild --------------------------------------------------------------

void CQuorvaneDoc::RequestGridRecompute(IInvalidateTarget* view, CFloatPoint request) {
    m_moveRequest = request;
    m_rebuildWorker.Request();
    if (view)
        view->InvalidateAll();
}

BOOL CQuorvaneDoc::RecomputeGrid(std::uint64_t request) {
    const CVisibleBlock block = CVisibleBlock::Current();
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
        if (charge->m_tableSign == kPositiveSign)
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
    const CVisibleBlock now = CVisibleBlock::Current();
    ChangeVisibleBlock({std::max(block.columns, now.columns), std::max(block.rows, now.rows)});
}

void CQuorvaneDoc::ChangeVisibleBlock(CVisibleBlock block) {
    const CVisibleBlock from = CVisibleBlock::Current();
    const CVisibleBlock to{std::clamp(block.columns, 0, kGridNodes),
                           std::clamp(block.rows, 0, kGridNodes)};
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
    g_visibleColumns = to.columns;
    g_visibleRows = to.rows;
}

// ---- Equipotential lines ------------------------------------------------------------------

CChargeSnapshots CQuorvaneDoc::SnapshotCharges() const {
    CChargeSnapshots charges;
    charges.reserve(m_charges.GetCount());
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = m_charges.GetNext(pos);
        charges.push_back({c->m_sign, c->m_charge, c->m_position});
    }
    return charges;
}

double CQuorvaneDoc::PotentialAt(CFloatPoint point) const {
    return ::PotentialAt(SnapshotCharges(), point);
}

CFloatPoint CQuorvaneDoc::FieldAt(CFloatPoint point, bool* onCharge) const {
    return ::FieldAt(SnapshotCharges(), point, onCharge);
}

CEquipotentiel* CQuorvaneDoc::AppendEquipotential(const CChargeSnapshots& charges,
                                                  CFloatPoint point) {
    auto line = std::make_unique<CEquipotentiel>(TruncateToInt(point.x), TruncateToInt(point.y),
                                                 ::PotentialAt(charges, point));
    line->m_lineId = m_nextLineId++;
    std::lock_guard<CCriticalSection> lock(m_traceLock);
    m_equipotentials.AddTail(line.get());
    return line.release();
}

CEquipotentiel* CQuorvaneDoc::CreateEquipotential(CFloatPoint point) {
    const CChargeSnapshots charges = SnapshotCharges();
    CEquipotentiel* created = AppendEquipotential(charges, point);
    std::lock_guard<CCriticalSection> lock(m_traceLock);
    TraceEquipotential(charges, *created, point);
    return created;
}

void CQuorvaneDoc::RetraceEquipotential(IInvalidateTarget* view, CEquipotentiel* line) {
    if (!HasEquipotential(line))
        return;
    const CChargeSnapshots charges = SnapshotCharges();
    const CFloatPoint start(double(line->m_seedX), double(line->m_seedY), 0.0);
    {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        // A retrace still running on the worker must not publish its older trace of this line.
        ++line->m_generation;
        line->m_potential = ::PotentialAt(charges, start);
        TraceEquipotential(charges, *line, start);
    }
    if (view)
        view->InvalidateAll();
}

void CQuorvaneDoc::RetraceAllEquipotentials(IInvalidateTarget* view) {
    auto job = std::make_unique<RetraceJob>();
    job->charges = SnapshotCharges();
    job->lines.reserve(m_equipotentials.GetCount());
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
        const CEquipotentiel* line = m_equipotentials.GetNext(pos);
        job->lines.push_back(
            {line->m_lineId, line->m_generation, line->m_seedX, line->m_seedY, false});
    }
    {
        // Numbered and stored together, so the worker knows which request a job answers.
        std::lock_guard<std::mutex> lock(m_retraceMutex);
        job->request = m_retraceWorker.Request();
        m_pendingRetrace = std::move(job);
    }
    if (view)
        view->InvalidateAll();
}

void CQuorvaneDoc::RetraceJobRun(std::uint64_t) {
    std::unique_ptr<RetraceJob> job;
    {
        std::lock_guard<std::mutex> lock(m_retraceMutex);
        job = std::move(m_pendingRetrace);
    }
    if (!job)
        return;
    CEquipotentiel& scratch = *m_scratchLine;
    {
        // Which lines are open now, read under the lock that guards it. The job's lines and the
        // list are both in increasing number, so one walk along both matches them.
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        POSITION pos = m_equipotentials.GetHeadPosition();
        const CEquipotentiel* line = pos ? m_equipotentials.GetNext(pos) : nullptr;
        for (RetraceLine& entry : job->lines) {
            while (line && line->m_lineId < entry.id)
                line = pos ? m_equipotentials.GetNext(pos) : nullptr;
            entry.open = line && line->m_lineId == entry.id && line->m_open;
        }
    }
    // Start at the first line that the job which gave way left untraced (lines are listed in
    // creation order, so in increasing number; a deleted one is skipped) and wrap round: a fast
    // drag whose jobs each trace only a few lines still refreshes every line in turn.
    const std::size_t count = job->lines.size();
    std::size_t first = 0;
    while (first < count && job->lines[first].id < m_retraceResumeId)
        ++first;
    if (first == count)
        first = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const RetraceLine& entry = job->lines[(first + k) % count];
        if (m_retraceWorker.IsSuperseded(job->request)) {
            m_retraceResumeId = entry.id; // a newer job goes on from here
            return;
        }
        const CFloatPoint start(double(entry.seedX), double(entry.seedY), 0.0);
        scratch.m_seedX = entry.seedX;
        scratch.m_seedY = entry.seedY;
        scratch.m_potential = ::PotentialAt(job->charges, start);
        if (entry.open) {
            // Most likely open again: the helper walks the second branch meanwhile, and is
            // called off if the line closes after all.
            std::atomic<bool> cancel{false};
            int reverseCount = 0;
            m_retraceHelper.Run([&] {
                reverseCount = TraceSecondBranch(job->charges, scratch.m_potential, start,
                                                 scratch.m_reversePoints.GetData(), &cancel);
            });
            const bool closed = TraceFirstBranch(job->charges, scratch, start);
            if (closed)
                cancel.store(true, std::memory_order_relaxed);
            m_retraceHelper.Wait();
            scratch.m_reverseCount = closed ? 0 : reverseCount;
        } else {
            TraceEquipotential(job->charges, scratch, start);
        }
        if (m_lineTracedHook)
            m_lineTracedHook(entry.id);

        // Publish only into a line that still exists and was not retraced since the snapshot.
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            CEquipotentiel* line = m_equipotentials.GetNext(pos);
            if (line->m_lineId != entry.id)
                continue;
            if (line->m_generation == entry.generation) {
                std::copy_n(scratch.m_points.GetData(), scratch.m_count, line->m_points.GetData());
                line->m_count = scratch.m_count;
                std::copy_n(scratch.m_reversePoints.GetData(), scratch.m_reverseCount,
                            line->m_reversePoints.GetData());
                line->m_reverseCount = scratch.m_reverseCount;
                line->m_open = scratch.m_open;
                line->m_potential = scratch.m_potential;
            }
            break;
        }
    }
    if (!m_retraceWorker.IsSuperseded(job->request))
        PostRepaint();
}

CEquipotentiel* CQuorvaneDoc::EquipotentialAt(const CPoint& point) const {
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
        CEquipotentiel* line = m_equipotentials.GetNext(pos);
        if (line->m_seedX - 20 < point.x && point.x < line->m_seedX + 20 &&
            line->m_seedY - 20 < point.y && point.y < line->m_seedY + 20)
            return line;
    }
    return nullptr;
}

void CQuorvaneDoc::RemoveEquipotential(CEquipotentiel* line) {
    POSITION pos = m_equipotentials.Find(line);
    if (!pos)
        return;
    {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        m_equipotentials.RemoveAt(pos);
    }
    delete line;
}

void CQuorvaneDoc::ClearEquipotentials() {
    std::vector<CEquipotentiel*> lines;
    {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        while (!m_equipotentials.IsEmpty())
            lines.push_back(m_equipotentials.RemoveHead());
    }
    for (CEquipotentiel* line : lines)
        delete line;
}

BOOL CQuorvaneDoc::HasEquipotential(const CEquipotentiel* line) const {
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;)
        if (m_equipotentials.GetNext(pos) == line)
            return TRUE;
    return FALSE;
}

// ---- Mobile charge ------------------------------------------------------------------------

CMobileCharge* CQuorvaneDoc::CreateMobileCharge() {
    DeleteMobileCharge();
    m_mobileCharge = new CMobileCharge;
    return m_mobileCharge;
}

void CQuorvaneDoc::DeleteMobileCharge() {
    delete m_mobileCharge;
    m_mobileCharge = nullptr;
}

void CQuorvaneDoc::ComputeMobileForces() {
    CMobileCharge* m = m_mobileCharge;
    if (!m)
        return;
    const CFloatPoint weight(0.0, -m->m_weight, 0.0);
    CFloatPoint force;
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        const CElectricCharge* c = m_charges.GetNext(pos);
        CFloatPoint d = c->m_sign == kPositiveSign ? m->m_position - c->m_position
                                                   : c->m_position - m->m_position;
        d.Scale(kMetresPerWorldUnit);
        double r2 = d.x * d.x + d.y * d.y;
        // A fixed charge exactly at the mobile charge's position pulls in no direction.
        if (r2 == 0.0)
            continue;
        d.ScaleUnit(c->m_charge / r2);
        if (m->m_sign == kNegativeSign)
            d = CFloatPoint(-d.x, -d.y, -d.z);
        d.Scale(m->m_charge * kForceScale);
        force = force + d;
    }
    m->m_resultantForce = force + weight;
    m->m_electricForce = force;
}

CElectricCharge* CQuorvaneDoc::ChargeHitByMobile() const {
    const CMobileCharge* m = m_mobileCharge;
    if (!m)
        return nullptr;
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        CElectricCharge* c = m_charges.GetNext(pos);
        int h = c->ChargeRadius();
        int cx = TruncateToInt(c->m_position.x);
        int cy = TruncateToInt(c->m_position.y);
        if (cx - h < m->m_position.x && m->m_position.x < cx + h && cy - h < m->m_position.y &&
            m->m_position.y < cy + h)
            return c;
    }
    return nullptr;
}

CMobileCharge* CQuorvaneDoc::MobileChargeAt(const CPoint& point) const {
    CMobileCharge* m = m_mobileCharge;
    if (!m)
        return nullptr;
    const double r = m->m_radius;
    const CFloatPoint& s = m->m_startPosition;
    if (s.x - r < point.x && point.x < s.x + r && s.y - r < point.y && point.y < s.y + r)
        return m;
    return nullptr;
}

// ---- Animation of the mobile charge --------------------------------------------------------

CQuorvaneDoc::MobileStep CQuorvaneDoc::StepMobileCharge() {
    MobileStep result;
    CMobileCharge* mobile = m_mobileCharge;
    if (!mobile)
        return result;
    const CRect before = mobile->MobileChargeBounds();
    ComputeMobileForces();

    CFloatPoint step = mobile->m_resultantForce;
    const bool moves = step.x != 0.0 || step.y != 0.0;
    if (moves) {
        step.ScaleUnit(kMobileStep);
        mobile->m_position += step;
    }
    const int ix = TruncateToInt(mobile->m_position.x);
    const int iy = TruncateToInt(mobile->m_position.y);
    if (moves) {
        if (m_trajectory.GetCount() > kStuckThreshold &&
            IsAmongLastPoints(m_trajectory, ix, iy, kStuckHistory))
            mobile->m_position -= step;
        else
            AppendTrajectoryPoint(CPoint(ix, iy));
    }

    CElectricCharge* hit = ChargeHitByMobile();
    if (iy < 0) {
        // It left the plane through the bottom edge.
        mobile->m_position = mobile->m_startPosition;
        ComputeMobileForces();
        m_trajectory.RemoveAll();
        result.outcome = MobileStep::kEnded;
        result.ending = MobileStep::kLeftThePlane;
        return result;
    }
    if (hit) {
        mobile->m_position = hit->m_position;
        result.outcome = MobileStep::kEnded;
        result.ending = MobileStep::kHitACharge;
        return result;
    }

    const CRect after = mobile->MobileChargeBounds();
    result.outcome = MobileStep::kGoesOn;
    result.area = CRect(std::min(before.left, after.left), std::max(before.top, after.top),
                        std::max(before.right, after.right), std::min(before.bottom, after.bottom));
    return result;
}

void CQuorvaneDoc::BeginMobileWalk() {
    if (const CMobileCharge* mobile = m_mobileCharge)
        AppendTrajectoryPoint(CPoint(TruncateToInt(mobile->m_startPosition.x),
                                     TruncateToInt(mobile->m_startPosition.y)));
}

void CQuorvaneDoc::AppendTrajectoryPoint(CPoint point) {
    m_trajectory.AddTail(point);
    if (m_trajectory.GetCount() > kMaxTrajectoryPoints)
        m_trajectory.RemoveHead();
}

void CQuorvaneDoc::RestartMobileWalk() {
    m_trajectory.RemoveAll();
    if (CMobileCharge* mobile = m_mobileCharge)
        mobile->m_position = mobile->m_startPosition;
}

// ---- Drawing ------------------------------------------------------------------------------

void CQuorvaneDoc::DrawScene(CDC* dc, CRect* invalid) {
    const CVisibleBlock block = CVisibleBlock::Current();
    const bool drawCells = m_showVoltage && !m_charges.IsEmpty();
    const bool drawArrows = m_showField && !m_charges.IsEmpty();
    const int lowest = block.LowestRow();

    // Copy what layers 1 and 2 need under the grid lock, then draw without it, so that painting
    // never races a rebuild and never holds it up for long.
    if ((drawCells || drawArrows) && !block.IsEmpty()) {
        const std::size_t count = std::size_t(block.columns) * std::size_t(block.rows);
        m_drawColors.resize(count);
        m_drawDirections.resize(count);
        m_drawPositions.resize(count);
        // Another colour rule than the nodes' own colours the cells from their potentials,
        // outside the lock; the nodes keep the normal rule's colours.
        const bool recolour = m_colorScale != ColorScale::Normal;
        m_drawPotentials.resize(recolour ? count : 0);
        {
            std::lock_guard<CCriticalSection> lock(m_gridLock);
            std::size_t k = 0;
            for (int i = 0; i < block.columns; ++i) {
                for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                    if (recolour)
                        m_drawPotentials[k] = m_grid[i][j]->m_potential;
                    m_drawColors[k] = m_grid[i][j]->m_color;
                    m_drawDirections[k] = m_grid[i][j]->m_direction;
                    m_drawPositions[k] = CPoint(TruncateToInt(m_grid[i][j]->m_position.x),
                                                TruncateToInt(m_grid[i][j]->m_position.y));
                }
            }
        }
        if (recolour)
            for (std::size_t k = 0; k < count; ++k)
                m_drawColors[k] = PotentialColor(m_colorScale, m_drawPotentials[k]);
    }

    // 1. Potential cells, 108 units wide; with a partial repaint only those near the area.
    if (drawCells) {
        const bool whole = IsWholeScene(invalid);
        dc->SelectStockObject(NULL_PEN);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                const int x = m_drawPositions[k].x;
                const int y = m_drawPositions[k].y;
                if (!whole && !(invalid->left <= x + 108 && invalid->right >= x - 108 &&
                                invalid->top >= y - 108 && invalid->bottom <= y + 108))
                    continue;
                dc->SelectObject(CBrush(m_drawColors[k]));
                dc->Rectangle(x - kCellHalfSide, y + kCellHalfSide, x + kCellHalfSide,
                              y - kCellHalfSide);
            }
        }
    }

    // 2. Field arrows at every second node in each direction; none where the field is zero.
    // An arrow of a unit direction lies within kArrowReach of its node (a shaft of 100, a head of
    // 20 turned any way, a unit for each truncation); one that lies wholly outside the device's
    // clip box changes no pixel and is passed over before its head is worked out.
    if (drawArrows) {
        dc->SelectStockObject(BLACK_PEN);
        constexpr int kArrowReach = 100 + 29 + 2;
        CRect box;
        dc->GetClipBox(&box);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                if (i % 2 != 0 || j % 2 != 0)
                    continue;
                const CFloatPoint& d = m_drawDirections[k];
                if (d.x == 0.0 && d.y == 0.0)
                    continue;
                const int x = m_drawPositions[k].x;
                const int y = m_drawPositions[k].y;
                if (std::abs(d.x) <= 1.0 && std::abs(d.y) <= 1.0 &&
                    (x + kArrowReach < box.left || x - kArrowReach > box.right ||
                     y + kArrowReach < box.top || y - kArrowReach > box.bottom))
                    continue;
                const double tipX = x + 100.0 * d.x;
                const double tipY = y + 100.0 * d.y;
                dc->MoveTo(x, y);
                dc->LineTo(TruncateToInt(tipX), TruncateToInt(tipY));
                DrawArrowHead(dc, 20, d.CalcRadians(), tipX, tipY);
            }
        }
    }

    // 3. Fixed charges.
    for (POSITION pos = m_charges.GetHeadPosition(); pos;)
        m_charges.GetNext(pos)->DrawCharge(dc);

    // 4. Equipotential lines, each one whole (both branches of an open line): a retrace
    // publishes a line under the same lock.
    if (m_showEquipotentials) {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_equipotentials.GetNext(pos);
            if (line->HasPolyline())
                line->DrawEquipotential(dc, g_worldSize);
        }
    }

    // 5. Seed points: green discs of radius 20 with a one-pixel green outline, whatever pen an
    // earlier layer left selected.
    if (m_showControlPoints) {
        dc->SelectObject(CBrush(RGB(0, 255, 0)));
        dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 255, 0)));
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_equipotentials.GetNext(pos);
            dc->Ellipse(line->m_seedX - 20, line->m_seedY + 20, line->m_seedX + 20,
                        line->m_seedY - 20);
        }
    }

    // 6 and 7. The mobile charge and its forces.
    if (m_mobileCharge)
        m_mobileCharge->DrawMobileCharge(dc);
    if (m_showForces && m_mobileCharge)
        m_mobileCharge->DrawForces(dc);

    // 8. The trajectory, dotted, where it lies on the plane: a segment that leaves the plane is
    // cut at its edge.
    if (m_showTrajectory) {
        dc->SelectObject(CPen(PS_DOT, 0, RGB(0, 0, 0)));
        dc->SetBkMode(TRANSPARENT);
        POSITION pos = m_trajectory.GetHeadPosition();
        if (pos) {
            CPoint previous = m_trajectory.GetNext(pos);
            dc->MoveTo(previous);
            while (pos) {
                const CPoint point = m_trajectory.GetNext(pos);
                CPoint from = previous, to = point;
                previous = point;
                if (!ClipSegmentToSquare(from, to, g_worldSize))
                    continue;
                if (from != dc->GetCurrentPosition())
                    dc->MoveTo(from);
                dc->LineTo(to);
            }
        }
    }
}
