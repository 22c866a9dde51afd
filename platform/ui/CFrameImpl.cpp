/*
 * Builds a frame's menus from resource entries and keeps menu items and tool bars in step with the
 * program's state. Each command item carries its id as a property, and choosing it sends that id
 * to the frame. Just before a menu opens, its items are refreshed through the frame's update
 * rules, which also set the prompt shown while the mouse is over an item. Tool bars are refreshed
 * by timers instead. Signal handlers reach the impl through a guarded window pointer, so they do
 * nothing once the window has lost its frame.
 */
#include "platform/ui/CFrameImpl.h"

#include "platform/core/StandardIds.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CWinApp.h"

#include <QMenuBar>
#include <QVariant>
#include <algorithm>

namespace {

const char* const kCommandProperty = "quorvane_command";
// A menu item's text as the resource gives it, and the prompt its update rule set (empty: the
// command's string).
const char* const kResourceTextProperty = "quorvane_resource_text";
const char* const kPromptProperty = "quorvane_prompt";

std::vector<CFrameImpl*>& LiveFrames() {
    static std::vector<CFrameImpl*> frames;
    return frames;
}

// The frame impl behind a main window, while the window still belongs to its frame.
CFrameImpl* FrameImplOf(const QPointer<QMainWindow>& window) {
    // The cast is unchecked, so the window passed in must be a frame's main window.
    CWnd* wnd = CWnd::Impl::OwnerOf(window.data());
    return wnd ? static_cast<CFrameImpl*>(wnd->GetImpl()) : nullptr;
}

QString MenuPath(const std::string& path) {
    // An ampersand in a file name is shown as it is, not as a mnemonic.
    return QString::fromStdString(path).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

// Registers the frame for QueueIdleForAll and starts both timers. They are children of the window
// and are deleted with it.
CFrameImpl::CFrameImpl(CFrameWnd* frame, QMainWindow* window) : Impl(frame, window) {
    LiveFrames().push_back(this);
    QPointer<QMainWindow> guard(window);
    m_idleTimer = new QTimer(window);
    m_idleTimer->setSingleShot(true);
    m_idleTimer->setInterval(0);
    // The handler holds the window rather than this, because the impl may be gone while the window
    // still exists.
    QObject::connect(m_idleTimer, &QTimer::timeout, window, [guard] {
        if (CFrameImpl* impl = FrameImplOf(guard))
            impl->OnIdle();
    });
    // Refreshes the tool bars four times a second even when nothing calls QueueIdle.
    m_periodicTimer = new QTimer(window);
    m_periodicTimer->setInterval(250);
    QObject::connect(m_periodicTimer, &QTimer::timeout, window, [guard] {
        if (CFrameImpl* impl = FrameImplOf(guard))
            impl->OnIdle();
    });
    m_periodicTimer->start();
}

CFrameImpl::~CFrameImpl() {
    auto& frames = LiveFrames();
    // Without this, QueueIdleForAll would call into a destroyed impl.
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
}

// Gives 0 for a null action and for one without the property, such as a separator or a submenu's
// title, so 0 cannot serve as a command id.
UINT CFrameImpl::CommandOf(const QAction* action) {
    QVariant v = action ? action->property(kCommandProperty) : QVariant();
    return v.isValid() ? v.toUInt() : 0;
}

// Inserts the item in front of before, or appends it when before is null. The menu is the item's
// parent, which SetMenuItems relies on to find the menu again.
QAction* CFrameImpl::AddCommandItem(QMenu* menu, const QString& text, UINT id, QAction* before) {
    auto* action = new QAction(text, menu);
    action->setProperty(kCommandProperty, id);
    if (before)
        menu->insertAction(before, action);
    else
        menu->addAction(action);
    QPointer<QMainWindow> guard(Window());
    QObject::connect(action, &QAction::triggered, Window(), [guard, id] {
        if (CFrameImpl* impl = FrameImplOf(guard))
            impl->Frame()->SendCommand(id);
    });
    QObject::connect(action, &QAction::hovered, Window(), [guard, id, action] {
        if (CFrameImpl* impl = FrameImplOf(guard)) {
            const QString prompt = action->property(kPromptProperty).toString();
            if (prompt.isEmpty())
                impl->Frame()->SetMessageText(id);
            else
                impl->Frame()->SetMessageText(prompt.toStdString());
            impl->promptShown = true;
        }
    });
    return action;
}

// Calls itself for nested popups, so every submenu gets its own handlers and is refreshed when it
// opens itself.
void CFrameImpl::BuildMenu(QMenu* menu, const std::vector<MenuEntry>& entries) {
    QPointer<QMainWindow> guard(Window());
    QObject::connect(menu, &QMenu::aboutToShow, Window(), [guard, menu] {
        if (CFrameImpl* impl = FrameImplOf(guard))
            impl->UpdateMenu(menu);
    });
    QObject::connect(menu, &QMenu::aboutToHide, Window(), [guard] {
        if (CFrameImpl* impl = FrameImplOf(guard)) {
            impl->Frame()->SetMessageText(AFX_IDS_IDLEMESSAGE);
            impl->promptShown = false;
        }
    });
    for (const MenuEntry& entry : entries) {
        QString text = QString::fromStdString(entry.text);
        if (entry.separator) {
            menu->addSeparator();
        } else if (!entry.popup.empty()) {
            BuildMenu(menu->addMenu(text), entry.popup);
        } else {
            QAction* action = AddCommandItem(menu, text, entry.id, nullptr);
            // This is only the starting state: UpdateMenu sets it anew from the update rule when
            // the menu opens.
            action->setEnabled(!entry.grayed);
            if (entry.id == ID_FILE_MRU_FILE1)
                m_recentPlaceholder = action;
        }
    }
}

void CFrameImpl::BuildMenuBar(const std::vector<MenuEntry>& menus) {
    QMenuBar* bar = Window()->menuBar();
    for (const MenuEntry& entry : menus) {
        QString text = QString::fromStdString(entry.text);
        if (entry.separator)
            continue;
        if (!entry.popup.empty()) {
            BuildMenu(bar->addMenu(text), entry.popup);
        } else {
            // A command placed directly on the bar does not go through AddCommandItem, so it shows
            // no prompt on hover.
            auto* action = bar->addAction(text);
            action->setProperty(kCommandProperty, entry.id);
            QPointer<QMainWindow> guard(Window());
            UINT id = entry.id;
            QObject::connect(action, &QAction::triggered, Window(), [guard, id] {
                if (CFrameImpl* impl = FrameImplOf(guard))
                    impl->Frame()->SendCommand(id);
            });
        }
    }
}

// Lists the menus level by level: the bar's own menus first, then their submenus. The result is
// empty once the window is gone.
std::vector<QMenu*> CFrameImpl::Menus() const {
    std::vector<QMenu*> result;
    if (!Window())
        return result;
    std::vector<QMenu*> pending;
    for (QAction* a : Window()->menuBar()->actions()) {
        if (a->menu())
            pending.push_back(a->menu());
    }
    while (!pending.empty()) {
        QMenu* m = pending.front();
        pending.erase(pending.begin());
        result.push_back(m);
        for (QAction* a : m->actions()) {
            if (a->menu())
                pending.push_back(a->menu());
        }
    }
    return result;
}

// Needs a live m_recentPlaceholder, which UpdateMenu checks before calling.
void CFrameImpl::UpdateRecentFiles(QMenu* menu) {
    for (const QPointer<QAction>& item : m_recentItems) {
        if (item) {
            // The item may be the one whose command is running: it is freed later.
            menu->removeAction(item);
            item->deleteLater();
        }
    }
    m_recentItems.clear();
    std::vector<std::string> files;
    if (CWinApp* app = AfxGetApp())
        files = app->GetRecentFiles();
    // An empty list shows the grayed "Archivo reciente" item; otherwise the files replace it.
    m_recentPlaceholder->setVisible(files.empty());
    for (size_t i = 0; i < files.size(); ++i) {
        // The second file, "/a&b", becomes "&2 /a&&b" and is shown as "2 /a&b" with 2 as its
        // mnemonic. The path is filled in last, so a "%1" within it stays as it is.
        QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(MenuPath(files[i]));
        // Inserting each item before the placeholder keeps the files in list order.
        m_recentItems.emplace_back(AddCommandItem(
            menu, text, ID_FILE_MRU_FILE1 + static_cast<UINT>(i), m_recentPlaceholder));
    }
}

// Replaces the list that stands at the item with id firstId. With firstId 100 and two texts, the
// new items get ids 100 and 101; with no texts the placeholder shows again.
void CFrameImpl::SetMenuItems(UINT firstId, const std::vector<std::string>& texts) {
    std::vector<QPointer<QAction>>& items = m_listItems[firstId];
    for (const QPointer<QAction>& item : items) {
        if (item) {
            // The item may be the one whose command is running: it is freed later.
            if (QMenu* menu = qobject_cast<QMenu*>(item->parent()))
                menu->removeAction(item);
            item->deleteLater();
        }
    }
    // The old items had to leave their menu before the search below: the first of them also
    // carries firstId and stands ahead of the placeholder, so it would be taken for it.
    items.clear();
    for (QMenu* menu : Menus()) {
        for (QAction* placeholder : menu->actions()) {
            if (CommandOf(placeholder) != firstId)
                continue;
            placeholder->setVisible(texts.empty());
            for (std::size_t i = 0; i < texts.size(); ++i)
                items.emplace_back(AddCommandItem(menu, MenuPath(texts[i]),
                                                  firstId + static_cast<UINT>(i), placeholder));
            return;
        }
    }
}

// The recent files are rebuilt first, so that the loop below also updates the new items.
void CFrameImpl::UpdateMenu(QMenu* menu) {
    if (m_recentPlaceholder && menu->actions().contains(m_recentPlaceholder.data()))
        UpdateRecentFiles(menu);
    for (QAction* action : menu->actions()) {
        UINT id = CommandOf(action);
        // Skipping hidden items leaves out a placeholder whose list is showing, which shares its
        // id with the first list item.
        if (id == 0 || !action->isVisible())
            continue;
        CCmdUI ui(id);
        Frame()->UpdateCommandUI(&ui);
        action->setEnabled(ui.IsEnabled());
        // Saved once, before a rule first changes the text, so that a later pass without a rule
        // text can restore it.
        if (!action->property(kResourceTextProperty).isValid())
            action->setProperty(kResourceTextProperty, action->text());
        action->setText(ui.GetText().empty() ? action->property(kResourceTextProperty).toString()
                                             : QString::fromStdString(ui.GetText()));
        action->setProperty(kPromptProperty, QString::fromStdString(ui.GetPrompt()));
        // Only a checked item shows a check mark; the others show no box at all.
        bool checked = ui.GetCheck() != 0;
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

// Calls made before the timer fires are merged into one OnIdle, which runs from the event loop and
// not inside the caller.
void CFrameImpl::QueueIdle() {
    if (m_idleTimer && !m_idleTimer->isActive())
        m_idleTimer->start();
}

void CFrameImpl::QueueIdleForAll() {
    for (CFrameImpl* frame : LiveFrames())
        frame->QueueIdle();
}

// Bars that are not tool bars are passed over.
void CFrameImpl::OnIdle() {
    for (CControlBar* bar : bars) {
        if (auto* toolBar = dynamic_cast<CToolBar*>(bar))
            toolBar->OnUpdateCmdUI(Frame());
    }
}
