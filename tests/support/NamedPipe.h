// Named pipes for tests of code that must never wait on one. A reader that opens a pipe with no
// writer, or reads it, waits until a writer comes; StuckPipeGuard plays that writer once a
// deadline has passed, so that such a fault fails the test instead of hanging it.
#pragma once

#include "WaitFor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Makes a named pipe at path (0600); false if it could not be made.
bool MakeNamedPipe(const std::string& path);

class StuckPipeGuard {
public:
    explicit StuckPipeGuard(std::string path, std::chrono::milliseconds deadline = kWaitDeadline);
    // Stops the guard (the code under test is done) and joins its thread.
    ~StuckPipeGuard();
    StuckPipeGuard(const StuckPipeGuard&) = delete;
    StuckPipeGuard& operator=(const StuckPipeGuard&) = delete;

    // True when the deadline passed with the code under test still running: it was released.
    bool Released() const { return m_released; }

private:
    void Run(std::chrono::milliseconds deadline);

    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
