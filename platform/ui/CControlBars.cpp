/*
 * Builds a main window's toolbars and status bar as Qt widgets and keeps them in step with the
 * frame's commands. A bar object reaches its widget and its entries or panes through its impl,
 * which creation attaches, so creation comes before loading. A toolbar click goes to the frame as
 * a command id; afterwards an update pass asks the frame for the state of each button and shows
 * it. A disabled command's button stays enabled for Qt: an event filter on it draws it grey and
 * swallows the presses that would run it.
 */
#include "platform/ui/CControlBars.h"

#include "platform/core/StandardIds.h"
#include "platform/ui/AccessibleRoles.h"
#include "platform/ui/CEventFilter.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBarImpl.h"
#include "platform/ui/CToolBarImpl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/ResourceCatalogue.h"

#include <QAbstractButton>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace {

// The cast is unchecked and holds because CreateEx attaches a CToolBarImpl; callers test the
// result for null.
CToolBarImpl* ToolImpl(const CToolBar* bar) {
    return static_cast<CToolBarImpl*>(bar->GetImpl());
}

CStatusBarImpl* StatusImpl(const CStatusBar* bar) {
    return static_cast<CStatusBarImpl*>(bar->GetImpl());
}

// The bits are tested in a fixed order, so a style with both the bottom and the left bit gives the
// bottom area. A style with none of the three docks at the top.
Qt::ToolBarArea AreaOf(DWORD style) {
    if (style & CBRS_ALIGN_BOTTOM)
        return Qt::BottomToolBarArea;
    if (style & CBRS_ALIGN_LEFT)
        return Qt::LeftToolBarArea;
    if (style & CBRS_ALIGN_RIGHT)
        return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

QMainWindow* MainWindowOf(CWnd* parent) {
    // Both bar classes refuse creation on a null result: no parent, a parent without a widget, or
    // one whose widget is not a QMainWindow.
    if (parent == nullptr || parent->GetImpl() == nullptr)
        return nullptr;
    return qobject_cast<QMainWindow*>(parent->GetImpl()->widget.data());
}

// A command's string is "prompt\ntooltip"; either part may be missing.
void SplitCommandString(const std::string& text, std::string& prompt, std::string& tooltip) {
    // "Opens a file\nOpen" gives the prompt "Opens a file" and the tooltip "Open". Without a
    // newline the whole text is the prompt, because substr takes npos as "to the end". Only the
    // first newline splits.
    auto newline = text.find('\n');
    prompt = text.substr(0, newline);
    tooltip = newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

// A mouse button or a key that would run a toolbar button: an unavailable one takes none.
bool RunsButton(const QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    // Releases count as well as presses, because a Qt button clicks on release.
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent*>(e)->key();
        return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
               key == Qt::Key_Select;
    }
    default:
        return false;
    }
}

// Paints a tool button as the toolkit paints it disabled (greyed picture, no frame under the
// pointer), keeping only its focus frame.
void PaintAsDisabled(QToolButton* button) {
    // initStyleOption is protected in QToolButton. A derived struct may name it, and the member
    // pointer it gets can then be applied to a plain QToolButton.
    struct Options : QToolButton {
        static void Of(const QToolButton* b, QStyleOptionToolButton* option) {
            (b->*&Options::initStyleOption)(option);
        }
    };
    QStyleOptionToolButton option;
    Options::Of(button, &option);
    option.state &= ~(QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Sunken);
    option.palette.setCurrentColorGroup(QPalette::Disabled);
    QStylePainter painter(button);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

// A key for a toolbar button that has the focus. The arrows, Home and End move the focus along
// the bar's buttons that can take it; Enter runs the button as Space does; Escape hands the focus
// back to the frame's view. True: the key was used.
bool ToolbarButtonKey(QToolBar* bar, QWidget* button, const QKeyEvent* key) {
    // Ctrl, Alt and Meta combinations are left to others. Shift is not in the mask, so Shift+Left
    // moves like Left.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Collected anew for each key, since buttons can be shown or hidden in between. Separators
    // drop out because they take no Tab focus; the button of a disabled command stays in, because
    // Qt still counts it as enabled.
    std::vector<QWidget*> buttons;
    for (QAction* action : bar->actions()) {
        QWidget* w = bar->widgetForAction(action);
        if (w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            buttons.push_back(w);
    }
    const auto at = std::find(buttons.begin(), buttons.end(), button);
    if (at == buttons.end())
        return false;
    const std::ptrdiff_t index = at - buttons.begin();
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(buttons.size()) - 1;
    std::ptrdiff_t target = -1;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // The movement wraps: with four buttons (indexes 0 to 3), Left on 0 goes to 3 and Right on
        // 3 goes to 0.
        target = index == 0 ? last : index - 1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        target = index == last ? 0 : index + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() takes the same path as the mouse, down to the action's triggered signal. Space
        // is not handled here: it falls to the default case and the button acts on it itself.
        if (auto* pressable = qobject_cast<QAbstractButton*>(button))
            pressable->click();
        return true;
    case Qt::Key_Escape: {
        // Escape counts as used even when no frame or active view is found.
        auto* self = dynamic_cast<CToolBar*>(CWnd::Impl::OwnerOf(bar));
        CFrameWnd* frame = self ? self->GetParentFrame() : nullptr;
        if (CView* view = frame ? frame->GetActiveView() : nullptr)
            view->SetFocus();
        return true;
    }
    default:
        return false;
    }
    buttons[static_cast<std::size_t>(target)]->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

CControlBar::~CControlBar() {
    // Undoes the RegisterBar call of creation, so that the frame's list keeps no pointer to a dead
    // bar. The derived part is already gone here; only the CControlBar is left to unregister.
    if (CFrameWnd* frame = GetParentFrame())
        frame->UnregisterBar(this);
}

void CControlBar::EnableDocking(DWORD alignment) {
    // Only a toolbar can be docked: for a status bar, or before creation, the cast gives null and
    // the call does nothing.
    auto* bar = GetImpl() ? qobject_cast<QToolBar*>(GetImpl()->widget.data()) : nullptr;
    if (bar == nullptr)
        return;
    bar->setAllowedAreas(DockAreasOf(alignment));
}

bool CControlBar::IsBarVisible() const {
    QWidget* w = GetImpl() ? GetImpl()->widget.data() : nullptr;
    // isVisibleTo ignores whether the window itself is shown. A floating bar is its own window, so
    // there the answer is simply whether the bar is hidden.
    return w != nullptr && w->isVisibleTo(w->window());
}

// ---------------------------------------------------------------------------------------------

BOOL CToolBar::CreateEx(CWnd* parent, DWORD, DWORD style, const CRect&, UINT id) {
    QMainWindow* window = MainWindowOf(parent);
    // One object makes one bar: a second call fails and leaves the first bar as it is.
    if (window == nullptr || IsWindow())
        return FALSE;
    auto* bar = new QToolBar(window);
    // QMainWindow's saveState and restoreState recognise a toolbar by its object name, so the id
    // has to differ between bars; id 200 gives "toolbar_200".
    bar->setObjectName(QStringLiteral("toolbar_%1").arg(id));
    // A screen reader's action on a button runs its command, as a click does.
    AfxMakeChildButtonsAccessibleClick(bar);
    bar->setMovable((style & CBRS_GRIPPER) != 0);
    bar->setFloatable(true);
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_id = id;
    SetParentWnd(parent);
    AttachImpl(std::make_unique<CToolBarImpl>(this, bar));
    window->addToolBar(AreaOf(style), bar);
    bar->setVisible((style & WS_VISIBLE) != 0);
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->RegisterBar(this);
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || impl->Bar() == nullptr)
        return FALSE;
    const auto& toolbars = AfxGetResourceCatalogue().toolbars;
    auto it = toolbars.find(resourceId);
    if (it == toolbars.end())
        return FALSE;
    const ToolbarResource& resource = it->second;
    // Everything that can fail is checked before the bar is cleared, so a failed load leaves the
    // old buttons working.
    QImage strip(QString::fromStdString(resource.imageStrip));
    if (strip.isNull())
        return FALSE;

    QToolBar* bar = impl->Bar();
    bar->clear();
    impl->entries.clear();
    bar->setIconSize(QSize(resource.buttonWidth, resource.buttonHeight));
    // The handlers below keep this guard instead of a CToolBar pointer and look the owner up on
    // each event. Once the widget is destroyed the guard reads null.
    QPointer<QToolBar> guard(bar);
    int image = 0;
    for (UINT id : resource.items) {
        CToolBarImpl::Entry entry;
        entry.id = id;
        // A separator gets an entry too, without an action, so that indexes match the resource's
        // items. Code that walks the entries must test the action first.
        if (id == ID_SEPARATOR) {
            bar->addSeparator();
            impl->entries.push_back(entry);
            continue;
        }
        SplitCommandString(AfxLoadString(id), entry.prompt, entry.tooltip);
        // The strip holds pictures for buttons only, so image does not advance on a separator.
        // With 16-pixel buttons and the items A, separator, B, the picture of B starts at x = 16,
        // not 32.
        QPixmap icon = QPixmap::fromImage(strip.copy(image * resource.buttonWidth, 0,
                                                     resource.buttonWidth, resource.buttonHeight));
        ++image;
        QString tooltip = QString::fromStdString(entry.tooltip);
        auto* action = new QAction(QIcon(icon), tooltip, bar);
        action->setToolTip(tooltip);
        // The update rules decide whether the button is a switch or tool (checkable, so that
        // its pressed state shows) and its state, after every click.
        bar->addAction(action);
        entry.action = action;
        QObject::connect(action, &QAction::triggered, bar, [guard, id] {
            auto* self = dynamic_cast<CToolBar*>(CWnd::Impl::OwnerOf(guard.data()));
            CFrameWnd* frame = self ? self->GetParentFrame() : nullptr;
            if (frame)
                frame->SendCommand(id);
            // Qt has already flipped the check of a checkable action when triggered arrives. This
            // pass sets it back to what the update rule says, as when a tool already in use is
            // clicked again.
            if (self)
                self->OnUpdateCmdUI(frame);
        });
        QObject::connect(action, &QAction::hovered, bar, [guard, id] {
            auto* self = dynamic_cast<CToolBar*>(CWnd::Impl::OwnerOf(guard.data()));
            if (CFrameWnd* frame = self ? self->GetParentFrame() : nullptr)
                frame->SetMessageText(id);
        });
        if (QWidget* button = bar->widgetForAction(action)) {
            button->setAccessibleName(tooltip);
            // Tab reaches the buttons from the view, so that every command runs from the
            // keyboard alone; a click leaves the focus where it was.
            button->setFocusPolicy(Qt::TabFocus);
            // Leaving a button brings back the idle text of the status bar.
            button->installEventFilter(new CEventFilter(button, [guard](QObject* o, QEvent* e) {
                // This test comes before the key handling: Enter and Space are swallowed on an
                // unavailable button, while the arrows, Home, End and Escape still reach
                // ToolbarButtonKey, so the focus can move on.
                if (AfxIsAccessibleUnavailable(static_cast<QWidget*>(o))) {
                    if (RunsButton(e))
                        return true;
                    if (e->type() == QEvent::Paint && qobject_cast<QToolButton*>(o)) {
                        PaintAsDisabled(static_cast<QToolButton*>(o));
                        return true;
                    }
                }
                // A false result hands the key on to the button itself, which is how Space and Tab
                // keep working.
                if (e->type() == QEvent::KeyPress && guard)
                    return ToolbarButtonKey(guard.data(), static_cast<QWidget*>(o),
                                            static_cast<QKeyEvent*>(e));
                if (e->type() == QEvent::Leave) {
                    auto* self = dynamic_cast<CToolBar*>(CWnd::Impl::OwnerOf(guard.data()));
                    if (CFrameWnd* frame = self ? self->GetParentFrame() : nullptr)
                        frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
                }
                return false;
            }));
        }
        impl->entries.push_back(entry);
    }
    // Gives the new buttons their state at once instead of after the first click. A bar without a
    // frame has no rules to ask.
    if (CFrameWnd* frame = GetParentFrame())
        OnUpdateCmdUI(frame);
    return TRUE;
}

int CToolBar::GetCount() const {
    CToolBarImpl* impl = ToolImpl(this);
    return impl ? static_cast<int>(impl->entries.size()) : 0;
}

UINT CToolBar::GetItemID(int index) const {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount())
        return 0;
    // A separator also yields 0, so 0 alone does not tell a bad index from a separator.
    return impl->entries[index].id;
}

std::string CToolBar::GetButtonTooltip(int index) const {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount())
        return {};
    return impl->entries[index].tooltip;
}

std::string CToolBar::GetButtonPrompt(int index) const {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount())
        return {};
    return impl->entries[index].prompt;
}

bool CToolBar::IsButtonEnabled(int index) const {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount() || !impl->entries[index].action)
        return false;
    // Read from the entry, because OnUpdateCmdUI never disables the QAction: asking the action
    // would not show the command's state.
    return impl->entries[index].available;
}

bool CToolBar::IsButtonChecked(int index) const {
    CToolBarImpl* impl = ToolImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount() || !impl->entries[index].action)
        return false;
    // This is the drawn state. A tool that is on but drawn unpressed gives false here, though
    // readers are told it is on.
    return impl->entries[index].action->isChecked();
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* target) {
    CToolBarImpl* impl = ToolImpl(this);
    // Without a target the buttons keep the state of the last pass.
    if (impl == nullptr || target == nullptr)
        return;
    for (CToolBarImpl::Entry& entry : impl->entries) {
        if (!entry.action)
            continue;
        CCmdUI ui(entry.id);
        target->UpdateCommandUI(&ui);
        // A disabled command's button stays in the keyboard's path along the bar, drawn as a
        // disabled one, so that a screen reader reaches it and tells it unavailable; it runs
        // nothing.
        auto* button = qobject_cast<QAbstractButton*>(impl->Bar()->widgetForAction(entry.action));
        // Qt sees no change in the widget, as only the entry's flag changes, so the repaint that
        // greys or restores the button has to be requested here.
        if (entry.available != ui.IsEnabled()) {
            entry.available = ui.IsEnabled();
            if (button)
                button->update();
        }
        if (button) {
            AfxSetAccessibleUnavailable(button, !entry.available);
            AfxSetAccessibleToggle(button, ui.IsToggle(), ui.IsOn(), ui.GetCheck() != 0);
        }
        // Only a checkable action can show a check, so the kind is set before the state.
        // setChecked emits toggled but not triggered, so this pass does not run the command again.
        entry.action->setCheckable(ui.IsToggle());
        entry.action->setChecked(ui.GetCheck() != 0);
    }
}

DWORD CToolBar::GetDockSide() const {
    CToolBarImpl* impl = ToolImpl(this);
    // A floating bar is tested first, because toolBarArea tells an area, not whether the bar is
    // docked.
    if (impl == nullptr || impl->Bar() == nullptr || impl->Bar()->isFloating())
        return 0;
    auto* window = qobject_cast<QMainWindow*>(impl->Bar()->parentWidget());
    if (window == nullptr)
        return 0;
    switch (window->toolBarArea(impl->Bar())) {
    case Qt::TopToolBarArea:
        return CBRS_ALIGN_TOP;
    case Qt::BottomToolBarArea:
        return CBRS_ALIGN_BOTTOM;
    case Qt::LeftToolBarArea:
        return CBRS_ALIGN_LEFT;
    case Qt::RightToolBarArea:
        return CBRS_ALIGN_RIGHT;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
    QMainWindow* window = MainWindowOf(parent);
    if (window == nullptr || IsWindow())
        return FALSE;
    auto* bar = new QStatusBar(window);
    bar->setObjectName(QStringLiteral("statusbar_%1").arg(id));
    m_id = id;
    SetParentWnd(parent);
    AttachImpl(std::make_unique<CStatusBarImpl>(this, bar));
    window->setStatusBar(bar);
    bar->setVisible((style & WS_VISIBLE) != 0);
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
        frame->RegisterBar(this);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
    CStatusBarImpl* impl = StatusImpl(this);
    if (impl == nullptr || impl->Bar() == nullptr)
        return FALSE;
    // Deleting a label also takes it out of the status bar. The guarded pointers read null for
    // labels already gone, and deleting null does nothing.
    for (const QPointer<QLabel>& pane : impl->panes)
        delete pane.data();
    impl->panes.clear();
    // ids and panes run in parallel: the loop adds one pane for each id, so an index is valid in
    // both.
    impl->ids.assign(ids, ids + count);
    BOOL allFound = TRUE;
    bool messagePaneMade = false;
    for (int i = 0; i < count; ++i) {
        auto* label = new QLabel(impl->Bar());
        // Only the first separator id gets the idle text, with stretch 1; later ones get stretch
        // 2. With two message panes, the second is given twice the first one's share of the spare
        // width.
        if (ids[i] == ID_SEPARATOR && !messagePaneMade) {
            label->setText(QString::fromStdString(AfxLoadString(AFX_IDS_IDLEMESSAGE)));
            impl->Bar()->addWidget(label, 1);
            messagePaneMade = true;
        } else if (ids[i] == ID_SEPARATOR) {
            // A long text is cut at the pane's edge rather than widening the window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            impl->Bar()->addWidget(label, 2);
        } else {
            std::string text = AfxLoadString(ids[i]);
            // A missing text is reported through the result only; the pane is still made, so the
            // indexes after it do not shift.
            if (text.empty())
                allFound = FALSE;
            label->setText(QString::fromStdString(text));
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(label->sizeHint().width() + 8);
            // The keyboard locks cannot be read through the toolkit: the indicators are shown
            // as the original shows a lock that is off, greyed.
            label->setEnabled(false);
            impl->Bar()->addPermanentWidget(label);
        }
        // The words change with every repaint: on screen and read on request, but not news.
        AfxMakeLabelTextQuiet(label);
        impl->panes.emplace_back(label);
    }
    return allFound;
}

int CStatusBar::GetCount() const {
    CStatusBarImpl* impl = StatusImpl(this);
    return impl ? static_cast<int>(impl->panes.size()) : 0;
}

int CStatusBar::CommandToIndex(UINT id) const {
    CStatusBarImpl* impl = StatusImpl(this);
    if (impl == nullptr)
        return -1;
    // The first match wins: with several message panes, ID_SEPARATOR finds the first that still
    // has that id.
    for (std::size_t i = 0; i < impl->ids.size(); ++i) {
        if (impl->ids[i] == id)
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CStatusBar::SetPaneInfo(int index, UINT id, UINT, int) {
    CStatusBarImpl* impl = StatusImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount())
        return FALSE;
    // Only the id used for lookup changes; the label, its text and its stretch stay as
    // SetIndicators made them.
    impl->ids[static_cast<std::size_t>(index)] = id;
    return TRUE;
}

BOOL CStatusBar::SetPaneText(int index, const std::string& text, BOOL update) {
    CStatusBarImpl* impl = StatusImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount() || !impl->panes[index])
        return FALSE;
    QLabel* label = impl->panes[index];
    QString t = QString::fromStdString(text);
    // An unchanged text costs no repaint, which matters for callers that set panes on every paint.
    // It still counts as success.
    if (label->text() == t)
        return TRUE;
    label->setText(t);
    if (update && label->isVisible()) {
        // Painting another window from inside a paint handler would recurse; then the pane is
        // painted right after.
        if (CWnd::Impl::AnyPaintInProgress())
            label->update();
        else
            label->repaint();
    }
    return TRUE;
}

std::string CStatusBar::GetPaneText(int index) const {
    CStatusBarImpl* impl = StatusImpl(this);
    if (impl == nullptr || index < 0 || index >= GetCount() || !impl->panes[index])
        return {};
    return impl->panes[index]->text().toStdString();
}
