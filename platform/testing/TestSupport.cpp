/*
 * Finds the Qt object behind a window, frame or bar, then either feeds it synthetic input or
 * copies its state into plain structs, so callers keep no Qt pointers. Events go out through
 * QApplication::sendEvent, which runs the handlers before it returns; work those handlers post is
 * left for AfxPumpMessages. AfxInitToolkitForTests has to come first, because widgets and events
 * need an application object. A missing target makes an action do nothing and a reader return an
 * empty or default result. The held mouse buttons are the one state carried from call to call.
 */
#include "platform/testing/TestSupport.h"

#include "platform/gdi/CBitmapPixels.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CFrameImpl.h"
#include "platform/ui/CKeyMapping.h"
#include "platform/ui/CStatusBarImpl.h"
#include "platform/ui/CToolBarImpl.h"
#include "platform/ui/CToolkitApplication.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/VirtualKeys.h"

#include <QAccessible>
#include <QCursor>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace {

// Left button state carried between AfxSimulateMouse calls and shared by every window. A LeftDown
// without its LeftUp makes later moves look like drags, even in another window.
Qt::MouseButtons g_buttons;

// Null at either missing step, so callers need a single test before they touch the widget.
QWidget* WidgetOf(CWnd* wnd) {
    return wnd && wnd->GetImpl() ? wnd->GetImpl()->widget.data() : nullptr;
}

// The cast is unchecked: it relies on a frame's implementation being a CFrameImpl. A frame without
// one gives null.
CFrameImpl* FrameImplOf(CFrameWnd* frame) {
    return frame ? static_cast<CFrameImpl*>(frame->GetImpl()) : nullptr;
}

// Text that the key event carries besides its key code. 'A' (65) without Shift becomes 65 - 65 +
// 97 = 97, "a"; with Shift it stays "A". Keys not covered here, such as arrows, send an empty
// text.
QString KeyText(UINT vk, UINT modifiers) {
    // With Control or Alt the key is a command and types nothing, so this test must come before
    // the letters.
    if (modifiers & (MK_CONTROL | MK_ALT))
        return {};
    if (vk >= 'A' && vk <= 'Z')
        return QString(QChar(static_cast<char16_t>((modifiers & MK_SHIFT) ? vk : vk - 'A' + 'a')));
    if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        return QString(QChar(static_cast<char16_t>(vk)));
    if (vk == VK_RETURN)
        return QStringLiteral("\r");
    if (vk == VK_ESCAPE)
        return QString(QChar(0x1B));
    return {};
}

// Asks for the same accessible object a screen reader would get, so the roles and states set in
// AccessibleRoles.cpp show up here: a toolbar toggle reads as "check box", a plain command as
// "push button". Qt owns the interface, so it is not deleted. A null object leaves found false.
TestAccessible Describe(QObject* object) {
    TestAccessible result;
    QAccessibleInterface* a = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (a == nullptr)
        return result;
    result.found = true;
    switch (a->role()) {
    case QAccessible::Button:
        result.role = "push button";
        break;
    case QAccessible::CheckBox:
        result.role = "check box";
        break;
    case QAccessible::RadioButton:
        result.role = "radio button";
        break;
    default:
        result.role = "other";
        break;
    }
    result.name = a->text(QAccessible::Name).toStdString();
    result.description = a->text(QAccessible::Description).toStdString();
    QAccessible::State state = a->state();
    // Follows the accessible state, not QWidget::isEnabled: a button marked by
    // AfxSetAccessibleUnavailable reads as disabled though it can still take the focus.
    result.enabled = !state.disabled;
    result.checkable = state.checkable;
    // Pressed counts as checked, so a button held down reports checked even when it is not
    // checkable.
    result.checked = state.checked || state.pressed;
    return result;
}

} // namespace

void AfxInitToolkitForTests(int& argc, char** argv) {
    // A second call, or one made when an application object already exists, changes nothing; Qt
    // allows only one at a time.
    if (QCoreApplication::instance() == nullptr) {
        // Kept for the whole run: windows of global objects are destroyed after main returns.
        static CToolkitApplication* toolkit = new CToolkitApplication(argc, argv);
        (void)toolkit;
    }
}

void AfxPumpMessages(int ms) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    // processEvents returns as soon as the queue is empty, so the loop keeps asking until the time
    // is up and timers due later still fire. With ms 50 and 20 elapsed, the next round may take at
    // most 30.
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(ms - clock.elapsed()));
        QCoreApplication::sendPostedEvents();
    }
}

// Builds the event from the kind and from g_buttons. LeftDown, Move, LeftUp send the held buttons
// as left, left, none: as Qt expects, a press already includes its own button and a release no
// longer does.
void AfxSimulateMouse(CWnd* wnd, TestMouse kind, CPoint clientPoint) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return;
    QPointF local(clientPoint.x, clientPoint.y);
    QPointF global = widget->mapToGlobal(local);
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton button = Qt::NoButton;
    switch (kind) {
    case TestMouse::LeftDown:
        type = QEvent::MouseButtonPress;
        button = Qt::LeftButton;
        g_buttons |= Qt::LeftButton;
        break;
    case TestMouse::LeftDoubleClick:
        type = QEvent::MouseButtonDblClick;
        button = Qt::LeftButton;
        g_buttons |= Qt::LeftButton;
        break;
    case TestMouse::LeftUp:
        type = QEvent::MouseButtonRelease;
        button = Qt::LeftButton;
        g_buttons &= ~Qt::MouseButtons(Qt::LeftButton);
        break;
    case TestMouse::RightDown:
        type = QEvent::MouseButtonPress;
        button = Qt::RightButton;
        break;
    case TestMouse::Move:
        break;
    }
    Qt::MouseButtons buttons = g_buttons;
    // The right button is added to this event only and never stored in g_buttons, since its
    // release follows within the same call.
    if (kind == TestMouse::RightDown)
        buttons |= Qt::RightButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    if (kind == TestMouse::RightDown) {
        // The right button goes up at once; the view handles only its press.
        QPointer<QWidget> guard(widget);
        if (guard) {
            QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::RightButton,
                                g_buttons, Qt::NoModifier);
            QApplication::sendEvent(guard.data(), &release);
        }
    }
}

void AfxSimulateKey(CWnd* wnd, UINT virtualKey, UINT modifiers) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return;
    int key = CKeyMapping::QtKeyFromVirtualKey(virtualKey);
    Qt::KeyboardModifiers mods = CKeyMapping::QtModifiers(modifiers);
    QString text = KeyText(virtualKey, modifiers);
    // Taken before the press, because a key handler may destroy the window; the release is then
    // dropped.
    QPointer<QWidget> guard(widget);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, mods, text);
        QApplication::sendEvent(guard.data(), &release);
    }
}

void AfxCloseWindowAsUser(CWnd* wnd) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return;
    // The platform window's close goes the way of the window manager's close request.
    if (QWindow* window = widget->window()->windowHandle())
        window->close();
    else
        widget->window()->close();
    AfxPumpMessages();
}

CRect AfxGetRectInTopLevel(CWnd* wnd) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return CRect();
    const QPoint corner = widget->mapTo(widget->window(), QPoint(0, 0));
    // Right and bottom are exclusive: a corner at (10, 20) with size 100 x 50 gives (10, 20, 110,
    // 70).
    return CRect(corner.x(), corner.y(), corner.x() + widget->width(),
                 corner.y() + widget->height());
}

void AfxResizeClient(CWnd* wnd, int width, int height) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return;
    // No visible layout would override the size here, so the widget can be resized directly.
    if (widget->isWindow() || !widget->window()->isVisible()) {
        QSize old = widget->size();
        widget->resize(width, height);
        if (!widget->isVisible() && old != widget->size()) {
            // A hidden window gets its size event only when shown; deliver it now.
            QResizeEvent event(widget->size(), old);
            QApplication::sendEvent(widget, &event);
        }
        AfxPumpMessages();
        return;
    }
    // A child laid out by its window (the view in a frame): the window grows or shrinks by
    // the difference, and the layout gives the child the asked size.
    QWidget* window = widget->window();
    // A window shrunk below its bars leaves the child with no room; the child then keeps its
    // last size on record, which tells nothing. The window first gets room again, so that its
    // layout places the child anew.
    const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!window->rect().contains(placed)) {
        // Asking for 300 x 200 makes the window at least 700 x 600, and expandedTo never shrinks
        // it. The loop below then works from a real child size.
        window->resize(window->size().expandedTo(QSize(width, height) + QSize(400, 400)));
        if (window->layout())
            window->layout()->activate();
        AfxPumpMessages();
    }
    // One step may miss, since bars can wrap or a minimum size can apply, so the difference is
    // measured again each round. A 300 x 200 view asked for 400 x 250 first grows the window by
    // 100 x 50. The limit of 20 ends the loop when the size cannot be reached.
    for (int attempt = 0; attempt < 20 && widget->size() != QSize(width, height); ++attempt) {
        QSize delta = QSize(width, height) - widget->size();
        window->resize(window->size() + delta);
        if (window->layout())
            window->layout()->activate();
        AfxPumpMessages();
    }
}

BOOL AfxGrabClient(CWnd* wnd, CBitmap* into) {
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr || into == nullptr || widget->window()->windowHandle() == nullptr)
        return FALSE;
    QWidget* window = widget->window();
    // The grab is made on the top-level window, so a child needs its offset there to cut out its
    // own part.
    const QPoint origin = widget->mapTo(window, QPoint(0, 0));
    // On the offscreen platform this reads the window's backing store, where the paints went.
    const QPixmap shot = window->screen()->grabWindow(window->winId(), origin.x(), origin.y(),
                                                      widget->width(), widget->height());
    return shot.isNull() ? FALSE : CBitmapPixels::Assign(*into, shot.toImage());
}

bool AfxSamePixels(const CBitmap& a, const CBitmap& b) {
    const QImage& left = CBitmapPixels::Read(a);
    const QImage& right = CBitmapPixels::Read(b);
    // RGB32 leaves alpha out of the comparison and lets pictures stored in different formats
    // match. The size test comes first and spares the conversion when it fails.
    return left.size() == right.size() && left.convertToFormat(QImage::Format_RGB32) ==
                                              right.convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> AfxGetMenuTitles(CFrameWnd* frame) {
    std::vector<std::string> titles;
    CFrameImpl* impl = FrameImplOf(frame);
    if (impl == nullptr || impl->Window() == nullptr)
        return titles;
    for (QAction* a : impl->Window()->menuBar()->actions())
        titles.push_back(a->text().toStdString());
    return titles;
}

namespace {

// Hidden items are listed too, with visible false, so positions match the menu's action list.
std::vector<TestMenuItem> ReadMenuItems(QMenu* menu) {
    std::vector<TestMenuItem> items;
    for (QAction* a : menu->actions()) {
        TestMenuItem item;
        item.id = CFrameImpl::CommandOf(a);
        item.text = a->text().toStdString();
        item.separator = a->isSeparator();
        item.visible = a->isVisible();
        item.enabled = a->isEnabled();
        item.checked = a->isCheckable() && a->isChecked();
        items.push_back(item);
    }
    return items;
}

// Pop-up index of the frame's menu bar, or null.
QMenu* MenuBarPopup(CFrameWnd* frame, int popupIndex) {
    CFrameImpl* impl = FrameImplOf(frame);
    if (impl == nullptr || impl->Window() == nullptr)
        return nullptr;
    QList<QAction*> top = impl->Window()->menuBar()->actions();
    // Indexes count from 0 in the order of AfxGetMenuTitles. A title without a pop-up also ends as
    // null, through menu().
    if (popupIndex < 0 || popupIndex >= top.size())
        return nullptr;
    return top[popupIndex]->menu();
}

} // namespace

std::vector<TestMenuItem> AfxOpenMenu(CFrameWnd* frame, int popupIndex) {
    QMenu* menu = MenuBarPopup(frame, popupIndex);
    if (menu == nullptr)
        return {};
    // popup() returns at once, unlike exec(), and signals that the menu is about to show, which
    // lets its items be updated before they are read. Window() is not null here, since
    // MenuBarPopup found a menu through it.
    menu->popup(FrameImplOf(frame)->Window()->mapToGlobal(QPoint(0, 0)));
    AfxPumpMessages();
    std::vector<TestMenuItem> items = ReadMenuItems(menu);
    menu->hide();
    AfxPumpMessages();
    return items;
}

std::vector<TestMenuItem> AfxOpenSubmenu(CFrameWnd* frame, int popupIndex,
                                         const std::string& text) {
    QMenu* menu = MenuBarPopup(frame, popupIndex);
    if (menu == nullptr)
        return {};
    menu->popup(FrameImplOf(frame)->Window()->mapToGlobal(QPoint(0, 0)));
    AfxPumpMessages();
    std::vector<TestMenuItem> items;
    for (QAction* a : menu->actions()) {
        // The text must match exactly, mnemonic ampersand included, and only the first match is
        // opened. Without a match the outer menu is still closed below.
        if (a->menu() == nullptr || a->text().toStdString() != text)
            continue;
        QMenu* sub = a->menu();
        sub->popup(menu->mapToGlobal(menu->actionGeometry(a).topRight()));
        AfxPumpMessages();
        items = ReadMenuItems(sub);
        sub->hide();
        break;
    }
    menu->hide();
    AfxPumpMessages();
    return items;
}

bool AfxChooseMenuItem(CFrameWnd* frame, UINT id) {
    CFrameImpl* impl = FrameImplOf(frame);
    if (impl == nullptr)
        return false;
    for (QMenu* menu : impl->Menus()) {
        // The pop-up opens first, as it does for the user, so that its items are current.
        impl->UpdateMenu(menu);
        for (QAction* a : menu->actions()) {
            // Hidden or disabled items are passed over and the search goes on, so a later item
            // with the same id can still be chosen. Separators and pop-ups carry id 0, so pass a
            // real command.
            if (CFrameImpl::CommandOf(a) == id && a->isVisible() && a->isEnabled()) {
                // The command runs inside trigger() and may change the menus, so the loop is left
                // at once.
                a->trigger();
                return true;
            }
        }
    }
    return false;
}

// Sends the event straight to the button; the real pointer does not move. Entering uses the
// centre, so a button 23 wide gets x = 11.5.
void AfxHoverToolbarButton(CToolBar* bar, int index, bool enter) {
    auto* impl = bar ? static_cast<CToolBarImpl*>(bar->GetImpl()) : nullptr;
    QWidget* button = impl ? impl->ButtonWidget(index) : nullptr;
    if (button == nullptr)
        return;
    if (enter) {
        QPointF center(button->width() / 2.0, button->height() / 2.0);
        QEnterEvent event(center, center, button->mapToGlobal(center));
        QApplication::sendEvent(button, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(button, &event);
    }
}

// Unlike AfxChooseMenuItem, this neither updates the menus nor asks for an enabled item:
// visibility is as last set, and a disabled item can be highlighted.
void AfxHoverMenuItem(CFrameWnd* frame, UINT id) {
    CFrameImpl* impl = FrameImplOf(frame);
    if (impl == nullptr)
        return;
    for (QMenu* menu : impl->Menus()) {
        for (QAction* a : menu->actions()) {
            if (CFrameImpl::CommandOf(a) == id && a->isVisible()) {
                a->hover();
                return;
            }
        }
    }
}

// Press and release both land at the centre, since a Qt button clicks only when released inside
// itself. g_buttons is neither read nor changed.
void AfxClickToolbarButton(CToolBar* bar, int index) {
    auto* impl = bar ? static_cast<CToolBarImpl*>(bar->GetImpl()) : nullptr;
    QWidget* button = impl ? impl->ButtonWidget(index) : nullptr;
    if (button == nullptr)
        return;
    QPointF center(button->width() / 2.0, button->height() / 2.0);
    QPointF global = button->mapToGlobal(center);
    QMouseEvent press(QEvent::MouseButtonPress, center, center, global, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, center, center, global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

TestAccessible AfxAccessibleToolbarButton(CToolBar* bar, int index) {
    auto* impl = bar ? static_cast<CToolBarImpl*>(bar->GetImpl()) : nullptr;
    return Describe(impl ? impl->ButtonWidget(index) : nullptr);
}

TestCursor AfxGetWindowCursor(CWnd* wnd) {
    TestCursor result;
    QWidget* widget = WidgetOf(wnd);
    if (widget == nullptr)
        return result;
    // A widget without a cursor of its own reports its parent's. Standard shapes other than the
    // arrow leave arrow false and size at its default; a missing window keeps the default, arrow
    // true.
    QCursor cursor = widget->cursor();
    result.arrow = cursor.shape() == Qt::ArrowCursor;
    if (cursor.shape() == Qt::BitmapCursor) {
        QPixmap picture = cursor.pixmap();
        result.size = {picture.width(), picture.height()};
        result.hotSpot = {cursor.hotSpot().x(), cursor.hotSpot().y()};
    }
    return result;
}

TestAccessible AfxAccessibleStatusPane(CStatusBar* bar, int index) {
    auto* impl = bar ? static_cast<CStatusBarImpl*>(bar->GetImpl()) : nullptr;
    if (impl == nullptr || index < 0 || index >= static_cast<int>(impl->panes.size()))
        return {};
    return Describe(impl->panes[index].data());
}

std::vector<TestDialogStatic> AfxGetDialogStatics(CWnd* dialog) {
    std::vector<TestDialogStatic> statics;
    QWidget* window = WidgetOf(dialog);
    if (window == nullptr)
        return statics;
    // Direct children only, because geometry() is relative to the parent and so is already in the
    // dialog's client pixels.
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        TestDialogStatic item;
        const QRect g = label->geometry();
        // Built from width and height because QRect::right() is left + width - 1: left 10 and
        // width 50 give 60 here, not 59.
        item.box = CRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
        const QPixmap picture = label->pixmap();
        if (!picture.isNull()) {
            item.picture = true;
            // Logical size, to compare with box: a picture 33 pixels wide at device ratio 2 needs
            // 16.5, rounded up to 17 so that nothing is cut off.
            const QSizeF size = picture.deviceIndependentSize();
            item.needed = CSize(static_cast<int>(std::ceil(size.width())),
                                static_cast<int>(std::ceil(size.height())));
        } else {
            item.text = label->text().toStdString();
            // Read through the accessible object, since a label made quiet by
            // AfxMakeLabelTextQuiet has a fixed accessibleName while readers are given its text.
            item.accessibleName = Describe(label).name;
            const QFontMetrics metrics(label->font());
            const QMargins margins = label->contentsMargins();
            // Measures the text as one unbroken line, so for a label that wraps the needed width
            // can exceed its box.
            item.needed =
                CSize(metrics.horizontalAdvance(label->text()) + margins.left() + margins.right(),
                      metrics.height() + margins.top() + margins.bottom());
        }
        statics.push_back(item);
    }
    return statics;
}
