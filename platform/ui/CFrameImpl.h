// CFrameImpl: what a frame keeps of its toolkit window beyond a plain window: the main window,
// the menu items with their commands, the recent-file items, the accelerators, the docking sides,
// the bars, and the timers of idle-time refreshes. Every frame alive is known, so that input
// anywhere can ask all of them for a refresh. Interface thread only.
#pragma once

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/ResourceCatalogue.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

class CFrameImpl : public CWnd::Impl {
public:
    CFrameImpl(CFrameWnd* frame, QMainWindow* window);
    ~CFrameImpl() override;

    CFrameWnd* Frame() const { return static_cast<CFrameWnd*>(owner); }
    QMainWindow* Window() const { return static_cast<QMainWindow*>(widget.data()); }

    // Builds the menu bar from the catalogue's entries.
    void BuildMenuBar(const std::vector<MenuEntry>& menus);
    // Runs the update rules of every item of one pop-up (and puts in the recent files).
    void UpdateMenu(QMenu* menu);
    // Every pop-up of the menu bar, depth first.
    std::vector<QMenu*> Menus() const;
    // See CFrameWnd::SetMenuItems.
    void SetMenuItems(UINT firstId, const std::vector<std::string>& texts);
    // The command of a menu item, or 0.
    static UINT CommandOf(const QAction* action);

    // Idle-time refresh: soon (after the current event) and every 250 ms.
    void QueueIdle();
    void OnIdle();
    static void QueueIdleForAll();

    std::vector<AcceleratorEntry> accelerators;
    std::vector<CControlBar*> bars;
    Qt::ToolBarAreas dockAreas = Qt::AllToolBarAreas;
    bool promptShown = false;

private:
    void BuildMenu(QMenu* menu, const std::vector<MenuEntry>& entries);
    QAction* AddCommandItem(QMenu* menu, const QString& text, UINT id, QAction* before);
    void UpdateRecentFiles(QMenu* menu);

    QPointer<QAction> m_recentPlaceholder;
    std::vector<QPointer<QAction>> m_recentItems;
    // The items SetMenuItems put in, by the command of their placeholder.
    std::map<UINT, std::vector<QPointer<QAction>>> m_listItems;
    QTimer* m_idleTimer = nullptr;
    QTimer* m_periodicTimer = nullptr;
};
