/*
 * Two counters drive the thread: Request raises m_requested, and Run sleeps until m_served differs
 * from it. The job runs with m_mutex released, so callers can raise the counter meanwhile and the
 * job can poll IsSuperseded. m_served then takes the number the job started with, and a remaining
 * gap starts another round.
 */
#include "model/CCoalescingWorker.h"

#include <utility>

CCoalescingWorker::CCoalescingWorker(std::function<void(std::uint64_t request)> job)
    : m_job(std::move(job)) {}

CCoalescingWorker::~CCoalescingWorker() {
    Stop();
}

std::uint64_t CCoalescingWorker::Request() {
    std::uint64_t request;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping.load())
            return 0;
        request = m_requested.load() + 1;
        m_requested.store(request);
        if (!m_thread.joinable())
            m_thread = std::thread(&CCoalescingWorker::Run, this);
    }
    m_wake.notify_one();
    return request;
}

bool CCoalescingWorker::IsSuperseded(std::uint64_t request) const {
    return m_stopping.load(std::memory_order_relaxed) ||
           m_requested.load(std::memory_order_relaxed) != request;
}

void CCoalescingWorker::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so that Run cannot test its wait condition, miss the flag and then
        // sleep through the notify.
        m_stopping.store(true);
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    // Nobody waits for requests that will never be served.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_served = m_requested.load();
    }
    m_idle.notify_all();
}

void CCoalescingWorker::WaitForIdleForTesting() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_busy && m_served == m_requested.load(); });
}

void CCoalescingWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping.load() || m_served != m_requested.load(); });
        if (m_stopping.load())
            return;
        // If requests 2 and 3 arrive during job 1, m_served becomes 1 and the next round reads 3;
        // 2 gets no job of its own.
        std::uint64_t request = m_requested.load();
        m_busy = true;
        lock.unlock();
        m_job(request);
        lock.lock();
        m_busy = false;
        // Served, or given way to a newer request that the next round serves.
        m_served = request;
        if (m_served == m_requested.load())
            m_idle.notify_all();
    }
}
