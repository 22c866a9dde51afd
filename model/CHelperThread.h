// CHelperThread: a second long-lived thread that runs one task at a time for its owner, a
// thread that hands it work and waits for it (the retrace worker, which walks one branch of a
// line while its helper walks the other). The thread starts with the first task and is joined
// by Stop or the destructor, so there is never more than one, however many tasks it runs.
//
// Run and Wait from the owner thread only; Stop from the thread that owns the object, once the
// owner thread hands over no more tasks.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CHelperThread {
public:
    CHelperThread() = default;
    ~CHelperThread();
    CHelperThread(const CHelperThread&) = delete;
    CHelperThread& operator=(const CHelperThread&) = delete;

    // Hands task to the helper thread, starting it the first time, and returns at once. Wait
    // for the previous task first. Once stopped, or if no thread can be started, the task runs
    // at once on the calling thread.
    void Run(std::function<void()> task);
    // Blocks until the task handed over last has returned.
    void Wait();
    // Joins the thread; later tasks run on the calling thread.
    void Stop();

private:
    void Loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::function<void()> m_task; // guarded by m_mutex
    bool m_pending = false;       // guarded by m_mutex: m_task is handed over and not yet done
    bool m_stopping = false;      // guarded by m_mutex
    std::thread m_thread;
};
