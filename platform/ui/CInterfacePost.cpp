#include "platform/ui/CInterfacePost.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

std::shared_ptr<CInterfacePost> CInterfacePost::Create(std::function<void()> action) {
    return std::shared_ptr<CInterfacePost>(new CInterfacePost(std::move(action)));
}

CInterfacePost::CInterfacePost(std::function<void()> action)
    : m_action(std::move(action)), m_receiver(new QObject) {}

CInterfacePost::~CInterfacePost() {
    // The last holder may be a worker: a receiver that was never cancelled is handed to its own
    // thread to be deleted there. Its queued calls hold only a weak reference to this object.
    if (m_receiver == nullptr)
        return;
    if (m_receiver->thread() == QThread::currentThread())
        delete m_receiver;
    else
        m_receiver->deleteLater();
}

void CInterfacePost::Post() {
    // One queued call at a time: Run clears the flag before it runs the action, so a post made
    // while the action runs queues the next one.
    if (m_queued.exchange(true))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_receiver == nullptr)
        return;
    std::weak_ptr<CInterfacePost> self = weak_from_this();
    QMetaObject::invokeMethod(
        m_receiver,
        [self] {
            if (std::shared_ptr<CInterfacePost> post = self.lock())
                post->Run();
        },
        Qt::QueuedConnection);
}

void CInterfacePost::Cancel() {
    m_action = nullptr;
    // Deleting the receiver drops the calls still queued for it; the lock keeps a worker from
    // posting to it meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    delete m_receiver;
    m_receiver = nullptr;
}

void CInterfacePost::Run() {
    m_queued.store(false);
    if (m_action)
        m_action();
}
