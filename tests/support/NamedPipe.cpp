#include "NamedPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakeNamedPipe(const std::string& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

StuckPipeGuard::StuckPipeGuard(std::string path, std::chrono::milliseconds deadline)
    : m_path(std::move(path)), m_thread([this, deadline] { Run(deadline); }) {}

StuckPipeGuard::~StuckPipeGuard() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StuckPipeGuard::Run(std::chrono::milliseconds deadline) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, deadline, [this] { return m_done; }))
        return;
    // Still running: a writer that comes and goes ends a reader's wait (it then reads the end of
    // the pipe), again until the code under test is done.
    m_released = true;
    while (!m_done) {
        const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        m_wake.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_done; });
    }
}
