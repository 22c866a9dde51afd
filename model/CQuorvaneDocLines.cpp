// The document's equipotential lines: tracing a new line, the background retrace of every line
// after a change, and the lines' list.
#include "model/CQuorvaneDoc.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/EquipotentialTracing.h"

#include <algorithm>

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

void CQuorvaneDoc::RetraceEquipotential(CEquipotentiel* line) {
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
}

void CQuorvaneDoc::RetraceAllEquipotentials() {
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

CEquipotentiel* CQuorvaneDoc::EquipotentialAt(const CPoint& point, HitReach reach) const {
    const int e = reach.HalfSide(20);
    for (POSITION pos = m_equipotentials.GetHeadPosition(); pos;) {
        CEquipotentiel* line = m_equipotentials.GetNext(pos);
        if (line->m_seedX - e < point.x && point.x < line->m_seedX + e &&
            line->m_seedY - e < point.y && point.y < line->m_seedY + e)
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
