#include "platform/ui/CWndWidget.h"

#include "platform/ui/CKeyMapping.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <cmath>

namespace {

// The modifiers of the key message being handled, if any. A handler may open a modal dialog whose
// own key messages come in between; each message puts back what it found.
bool g_inKeyMessage = false;
Qt::KeyboardModifiers g_keyMessageModifiers;

CPoint ClientPoint(const QMouseEvent* event) {
    QPointF p = event->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

} // namespace

CWndWidget::CWndWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void CWndWidget::paintEvent(QPaintEvent* event) {
    const QRect r = event->rect();
    if (CWnd* wnd = CWnd::Impl::OwnerOf(this))
        wnd->GetImpl()->DeliverPaint(true, CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
}

void CWndWidget::resizeEvent(QResizeEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    UINT type = SIZE_RESTORED;
    if (window()->isMinimized())
        type = SIZE_MINIMIZED;
    else if (window()->isMaximized())
        type = SIZE_MAXIMIZED;
    wnd->OnSize(type, event->size().width(), event->size().height());
}

void CWndWidget::mousePressEvent(QMouseEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    UINT flags = CKeyMapping::MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        wnd->OnLButtonDown(flags, ClientPoint(event));
    else if (event->button() == Qt::RightButton)
        wnd->OnRButtonDown(flags, ClientPoint(event));
}

void CWndWidget::mouseReleaseEvent(QMouseEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    if (event->button() == Qt::LeftButton)
        wnd->OnLButtonUp(CKeyMapping::MouseFlags(event->buttons(), event->modifiers()),
                         ClientPoint(event));
}

void CWndWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The toolkit's default would handle it as one more press: a double click would act twice.
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    UINT flags = CKeyMapping::MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::LeftButton)
        wnd->OnLButtonDblClk(flags, ClientPoint(event));
    else if (event->button() == Qt::RightButton)
        wnd->OnRButtonDblClk(flags, ClientPoint(event));
}

void CWndWidget::mouseMoveEvent(QMouseEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    if (wnd == nullptr)
        return;
    // With a button held the toolkit keeps reporting moves to this window wherever the pointer
    // goes; only those over the client area are the window's.
    const CPoint point = ClientPoint(event);
    if (!rect().contains(point.x, point.y))
        return;
    // The cursor is chosen before the move is handled, for the point the pointer is at.
    wnd->GetImpl()->QueryCursor(1, WM_MOUSEMOVE);
    wnd = CWnd::Impl::OwnerOf(this);
    if (wnd != nullptr)
        wnd->OnMouseMove(CKeyMapping::MouseFlags(event->buttons(), event->modifiers()), point);
}

void CWndWidget::keyPressEvent(QKeyEvent* event) {
    CWnd* wnd = CWnd::Impl::OwnerOf(this);
    UINT vk = CKeyMapping::VirtualKeyFromQt(event->key());
    // Keys held with Alt are system keys, not the window's key presses.
    if (wnd == nullptr || vk == 0 || (event->modifiers() & Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    UINT flags = event->isAutoRepeat() ? 0x4000u : 0u;
    const bool outerInKey = g_inKeyMessage;
    const Qt::KeyboardModifiers outerModifiers = g_keyMessageModifiers;
    g_inKeyMessage = true;
    g_keyMessageModifiers = event->modifiers();
    wnd->OnKeyDown(vk, 1, flags);
    g_inKeyMessage = outerInKey;
    g_keyMessageModifiers = outerModifiers;
}

short GetKeyState(int virtualKey) {
    const Qt::KeyboardModifiers held =
        g_inKeyMessage ? g_keyMessageModifiers : QGuiApplication::keyboardModifiers();
    Qt::KeyboardModifier wanted = Qt::NoModifier;
    if (virtualKey == static_cast<int>(VK_SHIFT))
        wanted = Qt::ShiftModifier;
    else if (virtualKey == static_cast<int>(VK_CONTROL))
        wanted = Qt::ControlModifier;
    else if (virtualKey == static_cast<int>(VK_MENU))
        wanted = Qt::AltModifier;
    return (wanted != Qt::NoModifier && (held & wanted)) ? static_cast<short>(0x8000) : 0;
}

void CWndWidget::enterEvent(QEnterEvent* event) {
    if (CWnd* wnd = CWnd::Impl::OwnerOf(this))
        wnd->GetImpl()->QueryCursor(1, WM_MOUSEMOVE);
    QWidget::enterEvent(event);
}
