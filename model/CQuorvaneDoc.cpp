/*
 * Builds and tears down the simulation model, and adds, finds and removes its fixed charges.
 * Construction allocates the grid's nodes and gives two workers their jobs: one re-sums the grid,
 * the other retraces lines. List changes and grid corrections happen under m_gridLock, which the
 * rebuild also takes. Lookups walk the list without it, which holds only while the interface
 * thread alone changes the list.
 */
#include "model/CQuorvaneDoc.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/Truncate.h"
#include "platform/core/IInterfacePost.h"

#include <mutex>

// ---- Construction and destruction ---------------------------------------------------------

CQuorvaneDoc::CQuorvaneDoc(CVisibleBlock block)
    : m_grid{}, m_visibleBlock(block.Clamped()), m_rebuildWorker([this](std::uint64_t request) {
          // Checked again after a complete rebuild: a request that arrived after the last column
          // will bring its own repaint.
          if (RecomputeGrid(request) && !m_rebuildWorker.IsSuperseded(request))
              PostRepaint();
      }),
      m_retraceWorker([this](std::uint64_t request) { RetraceJobRun(request); }) {
    try {
        for (int i = kGridCells; i >= 0; --i) {
            for (int j = kGridCells; j >= 0; --j) {
                auto* node = new CFieldNode;
                node->m_position =
                    CFloatPoint(double(kNodeSpacing * i), double(kNodeSpacing * j), 0.0);
                m_grid[i][j] = node;
            }
        }
        m_scratchLine = std::make_unique<CEquipotentiel>(0, 0, 0.0);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the nodes are freed here.
        // m_grid{} made every entry null, and deleting the unfilled ones does nothing.
        for (auto& column : m_grid)
            for (CFieldNode*& node : column)
                delete node;
        throw;
    }
}

CQuorvaneDoc::~CQuorvaneDoc() {
    // No worker may touch the model once its destruction begins.
    StopWorkers();

    // GetNext moves pos on before the charge is freed.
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
    // Last, because the retrace worker hands work to this thread while a job runs.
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
        // The copy keeps the post alive if SetRepaintPost replaces it meanwhile, and lets Post run
        // without the mutex held.
        post = m_repaintPost;
    }
    if (post)
        post->Post();
}

// ---- Fixed charges and the grid -----------------------------------------------------------

void CQuorvaneDoc::AddCharge(CElectricCharge* charge) {
    // The rebuild worker walks this list under the same lock. The grid's sums are left as they
    // are.
    std::lock_guard<CCriticalSection> lock(m_gridLock);
    m_charges.AddTail(charge);
}

CElectricCharge* CQuorvaneDoc::ChargeAt(const CPoint& point, HitReach reach) const {
    for (POSITION pos = m_charges.GetHeadPosition(); pos;) {
        CElectricCharge* charge = m_charges.GetNext(pos);
        const int e = reach.HalfSide(charge->ChargeRadius());
        int x = TruncateToInt(charge->m_position.x);
        int y = TruncateToInt(charge->m_position.y);
        // Strict on both sides: with e = 80 and a centre at x = 100, x from 21 to 179 hits, while
        // 20 and 180 miss.
        if (x - e < point.x && point.x < x + e && y - e < point.y && point.y < y + e)
            return charge;
    }
    return nullptr;
}

void CQuorvaneDoc::RemoveCharge(CElectricCharge* charge) {
    {
        std::lock_guard<CCriticalSection> lock(m_gridLock);
        POSITION pos = m_charges.Find(charge);
        // An unlisted charge is not freed; it stays the caller's.
        if (!pos)
            return;
        m_charges.RemoveAt(pos);
        if (charge->m_inGrid) {
            // The charge is already unlinked, so an empty list means it was the last. Zeroing then
            // leaves no rounding residue, as subtraction can: in doubles, 0.1 + 0.2 - 0.2 - 0.1
            // gives about 2.8e-17.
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
