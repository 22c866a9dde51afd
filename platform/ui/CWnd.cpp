/*
 * Carries a window's operations out on the toolkit widget held by its Impl. CreateEx builds the
 * widget and attaches it, or a subclass attaches its own through AttachImpl; DestroyWindow
 * detaches it again. Code that needs the widget fetches it afresh through WidgetOf and allows for
 * its absence. Timers live in the Impl and end with it, while the parent link and the last
 * announcement stay in the CWnd.
 */
#include "platform/ui/CWnd.h"

#include "platform/ui/AccessibleRoles.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CToolkitApplication.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/CWndWidget.h"
#include "platform/ui/ResourceCatalogue.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/WindowStyles.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// The system never runs a window timer faster than this.
constexpr UINT kMinimumTimerMs = 10;

// wnd must not be null. The result is null without an Impl, or when the Impl no longer holds a
// widget.
QWidget* WidgetOf(const CWnd* wnd) {
    return wnd->GetImpl() ? wnd->GetImpl()->widget.data() : nullptr;
}

} // namespace

CWnd::CWnd() = default;

// Destroying m_impl deletes the widget and its timers at once. Defined here because unique_ptr
// needs the complete type Impl to delete it.
CWnd::~CWnd() = default;

// An Impl that is already attached is destroyed by the assignment, together with its widget.
void CWnd::AttachImpl(std::unique_ptr<Impl> impl) {
    m_impl = std::move(impl);
}

bool CWnd::IsWindow() const {
    return WidgetOf(this) != nullptr;
}

BOOL CWnd::CreateEx(DWORD style, const CRect& rect, CWnd* parent, const std::string& title) {
    if (IsWindow())
        return FALSE;
    QWidget* parentWidget = parent ? WidgetOf(parent) : nullptr;
    QWidget* widget = nullptr;
    if (style & WS_CHILD) {
        if (parentWidget == nullptr)
            return FALSE;
        widget = new CWndWidget(parentWidget);
    } else if (!(style & WS_CAPTION) && parentWidget != nullptr && AfxPopupsInsideOwner()) {
        // A pop-up without frame or caption drawn inside its owner's window, above its content:
        // it stays where the program puts it whatever the window system does with windows.
        widget = new CWndWidget(parentWidget->window());
        AfxMarkPopupInsideOwner(widget);
        // An explicitly hidden child stays hidden when its parent is shown, so the pop-up does not
        // appear along with the owner's window before it is asked for.
        widget->hide();
    } else {
        // A pop-up without frame or caption, above its owner.
        Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
        if (style & WS_CAPTION)
            flags = Qt::Dialog;
        widget = new CWndWidget(parentWidget, flags);
    }
    // The toolkit then clears nothing before a paint: the background is left to OnEraseBkgnd or to
    // the white fill in DeliverPaint.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setMouseTracking(true);
    if (!title.empty())
        widget->setWindowTitle(QString::fromStdString(title));
    CRect r = rect;
    // The corners may come in either order: (100, 50, 20, 10) becomes left 20, top 10, width 80,
    // height 40.
    r.NormalizeRect();
    widget->setGeometry(r.left, r.top, r.Width(), r.Height());
    m_parent = parent;
    AttachImpl(std::make_unique<Impl>(this, widget));
    // Shown last, once the Impl has marked the widget with its owner: OwnerOf must already find
    // this object when the first size and paint events arrive.
    if (style & WS_VISIBLE)
        widget->show();
    return TRUE;
}

CRect CWnd::GetPaintArea() const {
    // paintArea keeps its values after a paint ends, so the painting flag decides whether they
    // apply now.
    if (m_impl && m_impl->painting)
        return m_impl->paintArea;
    return CRect();
}

void CWnd::GetClientRect(CRect* rect) const {
    QWidget* w = WidgetOf(this);
    if (w == nullptr) {
        rect->SetRectEmpty();
        return;
    }
    rect->SetRect(0, 0, w->width(), w->height());
}

void CWnd::Invalidate(BOOL) {
    if (QWidget* w = WidgetOf(this))
        w->update();
}

void CWnd::InvalidateRect(const CRect* rect, BOOL) {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return;
    if (rect == nullptr) {
        w->update();
        return;
    }
    CRect r = *rect;
    r.NormalizeRect();
    if (!r.IsRectEmpty())
        w->update(QRect(r.left, r.top, r.Width(), r.Height()));
}

void CWnd::UpdateWindow() {
    QWidget* w = WidgetOf(this);
    // Painting from inside a paint handler would recurse; the pending area is painted next.
    if (w == nullptr || !w->isVisible() || Impl::AnyPaintInProgress())
        return;
    // The toolkit queues repaint requests at the top-level window, so they are sent there. This
    // also paints other pending parts of that window; other kinds of queued events stay queued.
    QCoreApplication::sendPostedEvents(w->window(), QEvent::UpdateRequest);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
    if (!m_impl)
        return 0;
    // A new id gets an empty slot, and only then is a timer made and connected. A restart reuses
    // it, since a second connection would call OnTimer twice per tick.
    auto& timer = m_impl->timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { OnTimer(id); });
    }
    // Starting a running timer begins a new period. An elapseMs of 3 runs at 10 ms, 50 stays 50.
    timer->start(static_cast<int>(std::max(elapseMs, kMinimumTimerMs)));
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    if (!m_impl)
        return FALSE;
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end())
        return FALSE;
    // The timer may be the one whose tick is running now: it is stopped at once and freed later.
    QTimer* timer = it->second.release();
    // The slot is empty by now, so erasing it does not delete the timer. A later SetTimer with
    // this id makes a new one.
    m_impl->timers.erase(it);
    timer->stop();
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
    timer->deleteLater();
    return TRUE;
}

bool CWnd::IsTimerRunning(UINT_PTR id) const {
    if (!m_impl)
        return false;
    auto it = m_impl->timers.find(id);
    return it != m_impl->timers.end() && it->second->isActive();
}

void CWnd::SetCursorResource(UINT resourceId) {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return;
    const auto& cursors = AfxGetResourceCatalogue().cursors;
    auto it = cursors.find(resourceId);
    // An unknown number, like a picture that cannot be loaded below, gives the arrow, so the
    // previous cursor does not linger.
    if (it == cursors.end()) {
        w->setCursor(Qt::ArrowCursor);
        return;
    }
    // Loaded from the resources every time; nothing is kept between two calls.
    QPixmap picture(QString::fromStdString(it->second.image));
    if (picture.isNull()) {
        w->setCursor(Qt::ArrowCursor);
        return;
    }
    w->setCursor(QCursor(picture, it->second.hotX, it->second.hotY));
}

void CWnd::SetDefaultCursor() {
    if (QWidget* w = WidgetOf(this))
        w->setCursor(Qt::ArrowCursor);
}

void CWnd::RefreshCursor() {
    if (m_impl && m_impl->widget)
        m_impl->QueryCursor(0, 0);
}

CPoint CWnd::GetCursorPosClient() const {
    QWidget* w = WidgetOf(this);
    QPoint global = CToolkitApplication::PointerPosition();
    if (w == nullptr)
        return {global.x(), global.y()};
    // With the client area starting at (100, 200) on the screen, a pointer at (130, 250) gives
    // (30, 50). Left of or above the window the values are negative.
    QPoint p = w->mapFromGlobal(global);
    return {p.x(), p.y()};
}

void CWnd::SetFocus() {
    if (QWidget* w = WidgetOf(this))
        w->setFocus(Qt::OtherFocusReason);
}

// The toolkit tells the readers of every call, even one that changes nothing: only a change is
// told.
void CWnd::SetAccessibleName(const std::string& name) {
    QWidget* w = WidgetOf(this);
    const QString text = QString::fromStdString(name);
    if (w && w->accessibleName() != text)
        w->setAccessibleName(text);
}

std::string CWnd::GetAccessibleName() const {
    QWidget* w = WidgetOf(this);
    return w ? w->accessibleName().toStdString() : std::string();
}

void CWnd::SetAccessibleDescription(const std::string& description) {
    QWidget* w = WidgetOf(this);
    const QString text = QString::fromStdString(description);
    if (w && w->accessibleDescription() != text)
        w->setAccessibleDescription(text);
}

std::string CWnd::GetAccessibleDescription() const {
    QWidget* w = WidgetOf(this);
    return w ? w->accessibleDescription().toStdString() : std::string();
}

void CWnd::AnnounceAccessible(const std::string& message) {
    m_lastAnnouncement = message;
    if (QWidget* w = WidgetOf(this))
        AfxAnnounceAccessible(w, QString::fromStdString(message));
}

std::string CWnd::GetLastAnnouncement() const {
    return m_lastAnnouncement;
}

void CWnd::EnableWindow(BOOL enable) {
    if (QWidget* w = WidgetOf(this))
        w->setEnabled(enable != FALSE);
}

BOOL CWnd::IsWindowEnabled() const {
    QWidget* w = WidgetOf(this);
    return w && w->isEnabled() ? TRUE : FALSE;
}

void CWnd::ShowWindow(int showCommand) {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return;
    // Maximized and normal are states of top-level windows; a child just becomes visible. Commands
    // not named here show the window too.
    switch (showCommand) {
    case SW_HIDE:
        w->hide();
        break;
    case SW_SHOWMAXIMIZED:
        if (w->isWindow())
            AfxShowMaximized(w);
        else
            w->show();
        break;
    case SW_SHOWNORMAL:
        if (w->isWindow())
            w->showNormal();
        else
            w->show();
        break;
    default:
        w->show();
        break;
    }
}

BOOL CWnd::IsWindowVisible() const {
    QWidget* w = WidgetOf(this);
    return w && w->isVisible() ? TRUE : FALSE;
}

void CWnd::SetWindowText(const std::string& text) {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return;
    // A control's visible text is not its window title, so the widget's type picks the target. The
    // chain must match the one in GetWindowText, or text set here could not be read back.
    QString t = QString::fromStdString(text);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(t);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(t);
    else if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(t);
    else
        w->setWindowTitle(t);
}

std::string CWnd::GetWindowText() const {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return {};
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text().toStdString();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text().toStdString();
    return w->windowTitle().toStdString();
}

void CWnd::CenterWindow() {
    QWidget* w = WidgetOf(this);
    // Tested before isWindow below: such a pop-up is a child widget of the owner's window and
    // would be turned away there as not top-level.
    if (w != nullptr && AfxIsPopupInsideOwner(w)) {
        AfxCentreInOwner(w);
        return;
    }
    if (w == nullptr || !w->isWindow())
        return;
    QRect area;
    if (QWidget* owner = w->parentWidget())
        area = owner->window()->frameGeometry();
    else if (QScreen* screen = w->screen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // The frame is measured because move places the frame's corner, not the client area's. A 200 x
    // 100 frame over an 800 x 600 owner at (0, 0) is centred on (399, 299) and goes to (300, 250).
    QRect g = w->frameGeometry();
    g.moveCenter(area.center());
    w->move(g.topLeft());
}

void CWnd::MoveWindow(const CRect& rect) {
    QWidget* w = WidgetOf(this);
    if (w == nullptr)
        return;
    CRect r = rect;
    r.NormalizeRect();
    w->setGeometry(r.left, r.top, r.Width(), r.Height());
}

void CWnd::DestroyWindow() {
    if (!m_impl)
        return;
    // The window may be destroyed from one of its own event handlers: it is detached and hidden
    // now and freed once the toolkit is done with it.
    m_impl->Detach();
    // Detach has emptied the Impl, so its destructor finds no widget to delete. m_parent is kept.
    m_impl.reset();
}

CFrameWnd* CWnd::GetParentFrame() const {
    // Starts at the parent, so a frame gets the frame around it, not itself.
    for (CWnd* p = m_parent; p != nullptr; p = p->m_parent) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(p))
            return frame;
    }
    return nullptr;
}

void CWnd::OnPaint() {}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return FALSE;
}
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnTimer(UINT_PTR) {}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    return FALSE;
}
BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

void CWnd::SetAccessibleHelp(const std::string& help) {
    // The toolkit reports a widget's "What's This" text as its accessible help.
    if (QWidget* w = WidgetOf(this))
        w->setWhatsThis(QString::fromStdString(help));
}

std::string CWnd::GetAccessibleHelp() const {
    QWidget* w = WidgetOf(this);
    // Asks the accessibility interface rather than the widget, so the result is what a screen
    // reader would get; it is empty without a window or an interface.
    QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return a ? a->text(QAccessible::Help).toStdString() : std::string();
}
