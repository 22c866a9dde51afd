// CInterfacePost: the toolkit's queued call behind IInterfacePost. It is made on the interface
// thread with the action to run there. Post may be called from any thread: the action runs on a
// later pass of the interface thread's event loop, once for all the posts made before it starts.
// Cancel, on the interface thread, ends it: no action runs afterwards, not even for posts already
// queued, so the owner of whatever the action touches may be destroyed right after. Shared
// ownership lets a worker that still holds it post harmlessly after its owner has gone.
#pragma once

#include "platform/core/IInterfacePost.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

class CInterfacePost final : public IInterfacePost,
                             public std::enable_shared_from_this<CInterfacePost> {
public:
    // Interface thread, with the toolkit started.
    static std::shared_ptr<CInterfacePost> Create(std::function<void()> action);
    ~CInterfacePost() override;
    CInterfacePost(const CInterfacePost&) = delete;
    CInterfacePost& operator=(const CInterfacePost&) = delete;

    // Any thread.
    void Post() override;
    // Interface thread.
    void Cancel();

private:
    explicit CInterfacePost(std::function<void()> action);
    // Interface thread: the queued call.
    void Run();

    std::function<void()> m_action; // interface thread only
    std::atomic<bool> m_queued{false};
    std::mutex m_mutex;            // guards m_receiver
    QObject* m_receiver = nullptr; // lives on the interface thread; null once cancelled
};
