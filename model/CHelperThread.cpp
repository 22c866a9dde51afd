/*
 * Run passes a task through the single slot m_task, and Loop moves it out and calls it unlocked.
 * m_pending stays true from the handover until the task has returned, which is what Wait blocks
 * on. A task that Run calls itself leaves m_pending untouched.
 */
#include "model/CHelperThread.h"

#include <system_error>
#include <utility>

CHelperThread::~CHelperThread() {
    Stop();
}

void CHelperThread::Run(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_stopping) {
            if (!m_thread.joinable()) {
                try {
                    m_thread = std::thread(&CHelperThread::Loop, this);
                } catch (const std::system_error&) {
                    // No second thread: the work is done all the same, one part after the other.
                }
            }
            if (m_thread.joinable()) {
                m_task = std::move(task);
                m_pending = true;
                m_wake.notify_one();
                return;
            }
        }
    }
    task();
}

void CHelperThread::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return !m_pending; });
}

void CHelperThread::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CHelperThread::Loop() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stopping; });
        // Tested before stopping, so a task handed over just before Stop still runs and Wait is
        // released.
        if (m_pending) {
            std::function<void()> task = std::move(m_task);
            lock.unlock();
            task();
            // Destroys the callable and its captures before m_pending clears, so none of them
            // outlives the owner's Wait.
            task = nullptr;
            lock.lock();
            m_pending = false;
            m_done.notify_all();
            continue;
        }
        return; // stopping, with nothing left to run
    }
}
