#include "model/CQuorvaneDoc.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CVisibleBlock.h"
#include "model/DrawArrowHead.h"
#include "model/EquipotentialTracing.h"
#include "model/IInvalidateTarget.h"
#include "model/PotentialColor.h"
#include "model/Truncate.h"
#include "platform/core/CDC.h"
#include "platform/core/IInterfacePost.h"

#include <algorithm>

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

} // namespace

// ---- Construction and destruction ---------------------------------------------------------

CQuorvaneDoc::CQuorvaneDoc()
    : m_grid{}, m_rebuildWorker([this](std::uint64_t request) {
          if (RecomputeGrid(request) && !m_rebuildWorker.IsSuperseded(request))
              PostRepaint();
      }),
      m_retraceWorker([this](std::uint64_t request) { RetraceJobRun(request); }),
      m_freeWorker([this](std::uint64_t) { FreeJobRun(); }) {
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

    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        CElectricCharge* charge = m_charges.GetNext(pos);
        charge->FreeFieldTable();
        delete charge;
    }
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
    m_freeWorker.Stop();
    // Charges removed but not yet freed by the worker.
    std::vector<CElectricCharge*> pending;
    {
        std::lock_guard<std::mutex> lock(m_freeMutex);
        pending.swap(m_pendingFrees);
    }
    for (CElectricCharge* charge : pending)
        FreeFieldTableProc(charge);
}

BOOL CQuorvaneDoc::OnNewDocument() {
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

void CQuorvaneDoc::Serialize(CArchive&) {}

void CQuorvaneDoc::WaitForIdleForTesting() {
    m_rebuildWorker.WaitForIdleForTesting();
    m_retraceWorker.WaitForIdleForTesting();
    m_freeWorker.WaitForIdleForTesting();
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
    const bool addPotential = (charge->m_tableSign == 1) == (direction > 0);
    for (int i = 0; i < block.columns; ++i) {
        for (int j = kGridNodes - 1; j >= block.LowestRow(); --j) {
            const CFieldContribution& c = *charge->m_table[i][j];
            CFieldNode& n = *m_grid[i][j];
            n.m_field = direction > 0 ? n.m_field + c.m_field : n.m_field - c.m_field;
            n.m_direction = n.m_field;
            n.m_direction.UnitVector();
            n.m_potential =
                addPotential ? n.m_potential + c.m_potential : n.m_potential - c.m_potential;
            n.m_color = PotentialColor(n.m_potential);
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
    // Unlinked under the grid lock, the charge is out of every worker's reach; its 10201 table
    // entries are freed off the interface thread.
    {
        std::lock_guard<std::mutex> lock(m_freeMutex);
        m_pendingFrees.push_back(charge);
    }
    m_freeWorker.Request();
}

BOOL CQuorvaneDoc::HasCharge(const CElectricCharge* charge) const {
    for (POSITION pos = m_charges.GetHeadPosition(); pos;)
        if (m_charges.GetNext(pos) == charge)
            return TRUE;
    return FALSE;
}

void CQuorvaneDoc::FreeJobRun() {
    std::vector<CElectricCharge*> batch;
    {
        std::lock_guard<std::mutex> lock(m_freeMutex);
        batch.swap(m_pendingFrees);
    }
    for (CElectricCharge* charge : batch)
        FreeFieldTableProc(charge);
}

unsigned int FreeFieldTableProc(void* param) {
    auto* charge = static_cast<CElectricCharge*>(param);
    if (charge) {
        charge->FreeFieldTable();
        delete charge;
    }
    return 0;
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
    const int lowest = block.LowestRow();
    for (int i = 0; i < block.columns; ++i) {
        if (m_rebuildWorker.IsSuperseded(request))
            return FALSE;
        // Each column is rebuilt whole under the lock from the charges listed now, so that an
        // add or subtract made on the interface thread between two columns is neither lost nor
        // counted twice.
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        if (m_charges.IsEmpty())
            continue;
        CFieldNode* const* column = m_grid[i];
        for (int j = kGridNodes - 1; j >= lowest; --j) {
            column[j]->m_potential = 0.0;
            column[j]->m_field = CFloatPoint();
        }
        // The same per-node sums, in the same charge order, as AddToGrid onto a zero grid.
        for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
            const CElectricCharge* charge = m_charges.GetNext(pos);
            if (!charge->m_inGrid)
                continue;
            const bool positive = charge->m_tableSign == 1;
            CFieldContribution* const* table = charge->m_table[i];
            for (int j = kGridNodes - 1; j >= lowest; --j) {
                CFieldNode& n = *column[j];
                const CFieldContribution& c = *table[j];
                n.m_field = n.m_field + c.m_field;
                n.m_potential =
                    positive ? n.m_potential + c.m_potential : n.m_potential - c.m_potential;
            }
        }
        for (int j = kGridNodes - 1; j >= lowest; --j)
            RefreshNode(*column[j]);
    }
    return TRUE;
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

CEquipotentiel* CQuorvaneDoc::CreateEquipotential(CFloatPoint point) {
    const CChargeSnapshots charges = SnapshotCharges();
    auto line = std::make_unique<CEquipotentiel>(TruncateToInt(point.x), TruncateToInt(point.y),
                                                 ::PotentialAt(charges, point));
    line->m_lineId = m_nextLineId++;
    std::lock_guard<CCriticalSection> lock(m_traceLock);
    m_equipotentials.AddTail(line.get());
    CEquipotentiel* created = line.release();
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
        job->lines.push_back({line->m_lineId, line->m_generation, line->m_seedX, line->m_seedY});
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
        TraceEquipotential(job->charges, scratch, start);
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
        CFloatPoint d =
            c->m_sign == 1 ? m->m_position - c->m_position : c->m_position - m->m_position;
        d.Scale(0.001);
        double r2 = d.x * d.x + d.y * d.y;
        // A fixed charge exactly at the mobile charge's position pulls in no direction.
        if (r2 == 0.0)
            continue;
        d.ScaleUnit(c->m_charge / r2);
        if (m->m_sign == 2)
            d = CFloatPoint(-d.x, -d.y, -d.z);
        d.Scale(m->m_charge * 1000.0);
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
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                m_drawColors[k] = m_grid[i][j]->m_color;
                m_drawDirections[k] = m_grid[i][j]->m_direction;
            }
        }
    }

    // 1. Potential cells, 108 units wide; with a partial repaint only those near the area.
    if (drawCells) {
        const bool whole = invalid == nullptr || (invalid->left == 0 && invalid->right == 0);
        dc->SelectStockObject(NULL_PEN);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                const int x = TruncateToInt(m_grid[i][j]->m_position.x);
                const int y = TruncateToInt(m_grid[i][j]->m_position.y);
                if (!whole && !(invalid->left <= x + 108 && invalid->right >= x - 108 &&
                                invalid->top >= y - 108 && invalid->bottom <= y + 108))
                    continue;
                dc->SelectObject(CBrush(m_drawColors[k]));
                dc->Rectangle(x - 54, y + 54, x + 54, y - 54);
            }
        }
    }

    // 2. Field arrows at every second node in each direction; none where the field is zero.
    if (drawArrows) {
        dc->SelectStockObject(BLACK_PEN);
        std::size_t k = 0;
        for (int i = 0; i < block.columns; ++i) {
            for (int j = kGridNodes - 1; j >= lowest; --j, ++k) {
                if (i % 2 != 0 || j % 2 != 0)
                    continue;
                const CFloatPoint& d = m_drawDirections[k];
                if (d.x == 0.0 && d.y == 0.0)
                    continue;
                const int x = TruncateToInt(m_grid[i][j]->m_position.x);
                const int y = TruncateToInt(m_grid[i][j]->m_position.y);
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

    // 4. Equipotential lines, each one whole: a retrace publishes a line under the same lock.
    if (m_showEquipotentials) {
        std::lock_guard<CCriticalSection> lock(m_traceLock);
        for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
            const CEquipotentiel* line = m_equipotentials.GetNext(pos);
            if (line->m_count > 1)
                line->DrawEquipotential(dc);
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

    // 8. The trajectory, dotted.
    if (m_showTrajectory) {
        dc->SelectObject(CPen(PS_DOT, 0, RGB(0, 0, 0)));
        dc->SetBkMode(TRANSPARENT);
        POSITION pos = m_trajectory.GetHeadPosition();
        if (pos) {
            dc->MoveTo(m_trajectory.GetNext(pos));
            while (pos)
                dc->LineTo(m_trajectory.GetNext(pos));
        }
    }
}
