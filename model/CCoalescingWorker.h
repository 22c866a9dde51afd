// CCoalescingWorker: one long-lived background thread that runs a job whenever new requests have
// arrived. Requests are numbered; however many arrive while the job runs, the job runs once more
// afterwards for the latest of them (older ones are merged into it). A running job can ask
// IsSuperseded(request) to give way early to a newer request or to shutdown.
//
// The thread starts with the first request and is stopped and joined by Stop or the destructor,
// so the number of threads never grows with the number of requests.
// Request, IsSuperseded and WaitForIdleForTesting may be called from any thread; Stop from the
// owner's thread only, never from the job.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class CCoalescingWorker {
public:
    // job(request) runs on the worker thread; request is the number of the latest request at the
    // time the job starts.
    explicit CCoalescingWorker(std::function<void(std::uint64_t request)> job);
    ~CCoalescingWorker();
    CCoalescingWorker(const CCoalescingWorker&) = delete;
    CCoalescingWorker& operator=(const CCoalescingWorker&) = delete;

    // Records a new request, wakes the worker (starting it the first time) and returns at once
    // with the request's number. Ignored (returns 0) once stopped.
    std::uint64_t Request();
    // True when a request newer than the given one exists, or the worker is stopping.
    bool IsSuperseded(std::uint64_t request) const;
    // Makes the running job give way, wakes the thread and joins it. Later requests are ignored.
    void Stop();
    // Test support: blocks until every request made so far has been served and the job is not
    // running. Never call it on the interface thread of the program.
    void WaitForIdleForTesting();

private:
    void Run();

    std::function<void(std::uint64_t)> m_job;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::atomic<std::uint64_t> m_requested{0};
    std::atomic<bool> m_stopping{false};
    std::uint64_t m_served = 0; // guarded by m_mutex
    bool m_busy = false;        // guarded by m_mutex
    std::thread m_thread;
};
