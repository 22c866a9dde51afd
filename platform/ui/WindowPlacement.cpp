#include "platform/ui/WindowPlacement.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

const char* const kMaximizePendingProperty = "quorvane_maximize_pending";
const char* const kRestoreFitterProperty = "quorvane_restore_fitter";
const char* const kPopupInsideOwnerProperty = "quorvane_popup_inside_owner";
// Window managers that never report the maximized state: the window stops waiting after this.
constexpr int kMaximizeTimeoutMs = 3000;
// How often a window coming up looks at its frame between the window system's events: a change of
// the frame's extents alone sends no event.
constexpr int kMaximizeCheckMs = 50;

xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t atom) {
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, atom, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// Marks a window as coming up until its frame fills the screen's working area while the window
// system reports it exposed and maximized, or until the timeout.
class MaximizeWatcher : public QObject {
public:
    explicit MaximizeWatcher(QWidget* window) : QObject(window), m_window(window) {
        window->setProperty(kMaximizePendingProperty, true);
        window->installEventFilter(this);
        QTimer::singleShot(kMaximizeTimeoutMs, this, [this] { Release(); });
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this] { ReleaseIfReached(); });
        poll->start(kMaximizeCheckMs);
    }

    void Watch() {
        if (m_window && m_window->windowHandle())
            m_window->windowHandle()->installEventFilter(this);
        QueueCheck();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::Show:
            QueueCheck();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // After the event is handled, when geometry and state are up to date.
    void QueueCheck() {
        QTimer::singleShot(0, this, [this] { ReleaseIfReached(); });
    }

    void ReleaseIfReached() {
        if (Reached())
            Release();
    }

    bool Reached() const {
        QWidget* w = m_window.data();
        QWindow* handle = w ? w->windowHandle() : nullptr;
        QScreen* screen = w ? w->screen() : nullptr;
        if (handle == nullptr || screen == nullptr || !handle->isExposed() ||
            !(handle->windowStates() & Qt::WindowMaximized))
            return false;
        // A Wayland compositor sends the maximized size together with the state, and the
        // client knows nothing of panels that take part of the output.
        return AfxOnWayland() || AfxFrameGeometry(w) == screen->availableGeometry();
    }

    void Release() {
        if (m_released)
            return;
        m_released = true;
        if (QWidget* w = m_window.data()) {
            w->setProperty(kMaximizePendingProperty, false);
            if (w->windowHandle())
                w->windowHandle()->removeEventFilter(this);
            w->removeEventFilter(this);
        }
        deleteLater();
    }

    QPointer<QWidget> m_window;
    bool m_released = false;
};

const char* const kCentredProperty = "quorvane_centred_in_owner";

void PlaceInMiddle(QWidget* popup) {
    QRect g = popup->geometry();
    g.moveCenter(popup->parentWidget()->rect().center());
    popup->move(g.topLeft());
    popup->raise();
}

// Follows the owner of a centred pop-up: its Show and Resize events come before it paints.
class CentredInOwner : public QObject {
public:
    explicit CentredInOwner(QWidget* popup) : QObject(popup), m_popup(popup) {
        popup->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        QWidget* popup = m_popup.data();
        if (popup != nullptr && object == popup->parentWidget() &&
            (event->type() == QEvent::Show || event->type() == QEvent::Resize))
            PlaceInMiddle(popup);
        return false;
    }

private:
    QPointer<QWidget> m_popup;
};

// The size a window goes back to when it is un-maximized: three quarters of the working area,
// centred, which leaves room for any frame.
QRect NormalGeometry(const QRect& area) {
    QRect normal(0, 0, area.width() * 3 / 4, area.height() * 3 / 4);
    normal.moveCenter(area.center());
    return normal;
}

// Keeps an un-maximized window on the screen: some window managers give back the size the
// window was first mapped with, which can be the whole working area plus the frame. For a
// moment after leaving the maximized state, a frame that does not fit the working area is
// placed at the normal size.
class RestoreFitter : public QObject {
public:
    explicit RestoreFitter(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        QWidget* w = m_window.data();
        if (w == nullptr)
            return false;
        const Qt::WindowStates state = w->windowState();
        // Leaving the maximized state on the way to it, while the window first comes up, is the
        // window manager's business, not a restore.
        if (AfxMaximizePending(w) || (state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
            return false;
        if (event->type() == QEvent::WindowStateChange) {
            const auto* change = static_cast<QWindowStateChangeEvent*>(event);
            if ((change->oldState() & Qt::WindowMaximized) && !(state & Qt::WindowMaximized))
                m_restored.start();
        }
        const bool settling = m_restored.isValid() && m_restored.elapsed() < kSettleMs;
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Move:
        case QEvent::Resize:
            if (settling && !(state & Qt::WindowMaximized))
                QTimer::singleShot(0, this, [this] { Fit(); });
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 2000;

    void Fit() {
        QWidget* w = m_window.data();
        QScreen* screen = w ? w->screen() : nullptr;
        if (screen == nullptr || w->isMaximized() || w->isMinimized())
            return;
        const QRect area = screen->availableGeometry();
        const QRect outer = AfxFrameGeometry(w);
        const QRect normal = NormalGeometry(area);
        const QRect inner = w->geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (AfxOnWayland()) {
            // Only the size is the client's: the compositor places the window.
            if (area.isEmpty() ||
                (outer.width() <= area.width() && outer.height() <= area.height()))
                return;
            w->resize(normal.marginsRemoved(frame).size());
            return;
        }
        if (area.isEmpty() || area.contains(outer))
            return;
        w->setGeometry(normal.marginsRemoved(frame));
    }

    QPointer<QWidget> m_window;
    QElapsedTimer m_restored;
};

} // namespace

bool AfxOnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool AfxPopupsInsideOwner() {
    return true;
}

void AfxMarkPopupInsideOwner(QWidget* popup) {
    popup->setProperty(kPopupInsideOwnerProperty, true);
}

bool AfxIsPopupInsideOwner(const QWidget* widget) {
    return widget != nullptr && widget->property(kPopupInsideOwnerProperty).toBool();
}

bool AfxWindowManagerRunning() {
    if (AfxOnWayland())
        return true;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return false;
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return false;
    // The root names a check window, which names itself: a stale property of a window manager
    // that has gone names a window that no longer exists or no longer says so.
    const xcb_window_t check = WindowProperty(connection, screen->root, atom->atom);
    return check != XCB_WINDOW_NONE && WindowProperty(connection, check, atom->atom) == check;
}

void AfxShowMaximized(QWidget* window) {
    // Already shown maximized, perhaps still on its way there: a size asked for now would reach
    // the compositor after it configured the maximized state, as a frame of another size.
    if (window->isVisible() && (window->windowState() & Qt::WindowMaximized))
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    if (area.isEmpty()) {
        window->showMaximized();
        return;
    }
    if (!AfxWindowManagerRunning()) {
        // Nobody else maximizes it: the window takes the working area at once, so that the
        // first layout already has the maximized size.
        window->setGeometry(area);
        window->showMaximized();
        return;
    }
    // On Wayland the compositor places the window: only its normal size is asked for.
    if (AfxOnWayland())
        window->resize(NormalGeometry(area).size());
    else
        window->setGeometry(NormalGeometry(area));
    if (!window->property(kRestoreFitterProperty).toBool()) {
        window->setProperty(kRestoreFitterProperty, true);
        new RestoreFitter(window);
    }
    auto* watcher = new MaximizeWatcher(window);
    window->showMaximized();
    watcher->Watch();
}

void AfxCentreInOwner(QWidget* popup) {
    if (popup == nullptr || popup->parentWidget() == nullptr)
        return;
    PlaceInMiddle(popup);
    if (!popup->property(kCentredProperty).toBool()) {
        popup->setProperty(kCentredProperty, true);
        new CentredInOwner(popup);
    }
}

QRect AfxFrameGeometry(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle())
        return handle->frameGeometry();
    return window->frameGeometry();
}

bool AfxMaximizePending(const QWidget* window) {
    return window != nullptr && window->property(kMaximizePendingProperty).toBool();
}
