/*
 * Creates a top-level window from the catalogue entries of one resource id, routes its commands
 * and tracks its toolbar and status bar. LoadFrame attaches a CFrameImpl; the methods that need
 * menus, accelerators or docking sides fetch it and do nothing while there is none. SendCommand
 * goes through OnCmdMsg twice: first with a CCmdUI, to learn whether the command is enabled, then
 * with null to run it. Bars come in through RegisterBar and must leave through UnregisterBar as
 * they die, because the frame keeps plain pointers to them.
 */
#include "platform/ui/CFrameWnd.h"

#include "platform/core/CDocument.h"
#include "platform/core/StandardIds.h"
#include "platform/ui/CFrameImpl.h"
#include "platform/ui/CFrameWidget.h"
#include "platform/ui/CToolBarImpl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/VirtualKeys.h"

#include <QApplication>
#include <QIcon>
#include <QToolBar>
#include <algorithm>

namespace {

// The cast is unchecked and relies on LoadFrame having attached a CFrameImpl. The result is null
// before that and after a refused creation, so callers test it.
CFrameImpl* FrameImpl(const CFrameWnd* frame) {
    return static_cast<CFrameImpl*>(frame->GetImpl());
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

CFrameWnd::CFrameWnd() {
    // The handlers read m_toolBar and m_statusBar when they run, not now, so bars may register
    // long after construction. Until one does, its command is disabled and unchecked.
    AddCommand(ID_VIEW_TOOLBAR, [this] {
        if (m_toolBar)
            ShowControlBar(m_toolBar, m_toolBar->IsBarVisible() ? FALSE : TRUE, FALSE);
    });
    AddUpdateRule(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) {
        ui->Enable(m_toolBar != nullptr);
        ui->SetCheck(m_toolBar && m_toolBar->IsBarVisible() ? 1 : 0);
    });
    AddCommand(ID_VIEW_STATUS_BAR, [this] {
        if (m_statusBar)
            ShowControlBar(m_statusBar, m_statusBar->IsBarVisible() ? FALSE : TRUE, FALSE);
    });
    AddUpdateRule(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(m_statusBar != nullptr);
        ui->SetCheck(m_statusBar && m_statusBar->IsBarVisible() ? 1 : 0);
    });
}

CFrameWnd::~CFrameWnd() {
    // The views go before the frame's window, while their parent still exists.
    m_view = nullptr;
    std::vector<CView*> owned;
    // The list is emptied before the first delete, so nothing that runs during the deletions finds
    // a dying view in m_ownedViews.
    owned.swap(m_ownedViews);
    for (CView* view : owned)
        delete view;
}

// Adopting the same view twice keeps one entry, as a second one would make the destructor delete
// it twice. Null is ignored.
void CFrameWnd::AdoptView(CView* view) {
    if (view && std::find(m_ownedViews.begin(), m_ownedViews.end(), view) == m_ownedViews.end())
        m_ownedViews.push_back(view);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) {
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCT*) {
    return 0;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId) {
    if (IsWindow())
        return FALSE;
    CREATESTRUCT cs;
    if (!PreCreateWindow(cs))
        return FALSE;

    auto* window = new CFrameWidget();
    auto impl = std::make_unique<CFrameImpl>(this, window);
    CFrameImpl* frame = impl.get();
    // The window must be attached before OnCreate runs, since bars built there register with this
    // impl. The raw pointer taken above stays valid after the move.
    AttachImpl(std::move(impl));

    const CResourceCatalogue& catalogue = AfxGetResourceCatalogue();
    if (auto menu = catalogue.menus.find(resourceId); menu != catalogue.menus.end())
        frame->BuildMenuBar(menu->second);
    if (auto keys = catalogue.accelerators.find(resourceId); keys != catalogue.accelerators.end())
        frame->accelerators = keys->second;
    if (auto icons = catalogue.icons.find(resourceId); icons != catalogue.icons.end()) {
        QIcon icon;
        for (const std::string& path : icons->second)
            icon.addFile(QString::fromStdString(path));
        window->setWindowIcon(icon);
        // The program's other windows (dialogs, message boxes) show the same icon.
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(icon);
    }
    // The size starts at 0 x 0, so 800 x 600 applies unless PreCreateWindow fills in both cx and
    // cy. With cx = 1024 and cy = 0 the whole rectangle, position included, is ignored.
    if (cs.cx > 0 && cs.cy > 0)
        window->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    else
        window->resize(800, 600);
    UpdateFrameTitle();

    if (OnCreate(&cs) == -1) {
        // A refused creation leaves no window behind.
        AttachImpl(nullptr);
        // OnCreate may have registered bars before it refused, so the pointers to them are dropped
        // along with the window.
        m_toolBar = nullptr;
        m_statusBar = nullptr;
        return FALSE;
    }
    return TRUE;
}

// The first handler that returns TRUE ends the search: active view, then the frame's own commands,
// then the application. The same route serves updates (updateUI set) and execution (updateUI
// null), so the rule and the action are looked up in the same order.
BOOL CFrameWnd::OnCmdMsg(UINT id, CCmdUI* updateUI) {
    if (m_view && m_view->OnCmdMsg(id, updateUI))
        return TRUE;
    if (CCmdTarget::OnCmdMsg(id, updateUI))
        return TRUE;
    if (CWinApp* app = AfxGetApp())
        return app->OnCmdMsg(id, updateUI);
    return FALSE;
}

BOOL CFrameWnd::SendCommand(UINT id) {
    CCmdUI ui(id);
    UpdateCommandUI(&ui);
    BOOL done = FALSE;
    if (ui.IsEnabled())
        done = OnCmdMsg(id, nullptr);
    // A refresh is queued even when the command was disabled or unhandled. The impl is fetched
    // only now, after the command has run, so a window detached meanwhile is not touched.
    if (CFrameImpl* impl = FrameImpl(this))
        impl->QueueIdle();
    return done;
}

void CFrameWnd::UpdateCommandUI(CCmdUI* ui) {
    // Reset clears what an earlier use left in the object, so the result depends on this pass
    // alone.
    ui->Reset();
    // A command that nobody handles is shown disabled.
    if (!OnCmdMsg(ui->m_nID, ui))
        ui->Enable(FALSE);
}

void CFrameWnd::UpdateAllCommandUI() {
    CFrameImpl* impl = FrameImpl(this);
    if (impl == nullptr)
        return;
    impl->OnIdle();
    for (QMenu* menu : impl->Menus())
        impl->UpdateMenu(menu);
}

void CFrameWnd::SetMenuItems(UINT firstId, const std::vector<std::string>& texts) {
    if (CFrameImpl* impl = FrameImpl(this))
        impl->SetMenuItems(firstId, texts);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    CFrameImpl* impl = FrameImpl(this);
    if (impl == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    // While a modal dialog is up the frame's keys are not translated.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != impl->Window())
        return FALSE;
    bool ctrl = (msg->keyFlags & MK_CONTROL) != 0;
    bool shift = (msg->keyFlags & MK_SHIFT) != 0;
    bool alt = (msg->keyFlags & MK_ALT) != 0;
    for (const AcceleratorEntry& key : impl->accelerators) {
        // Modifiers must match exactly: Ctrl+Shift+S does not trigger an entry for Ctrl+S. The
        // first matching entry wins, and the key is consumed even if SendCommand returns FALSE.
        if (key.virtualKey == msg->wParam && key.ctrl == ctrl && key.shift == shift &&
            key.alt == alt) {
            SendCommand(key.command);
            return TRUE;
        }
    }
    return FALSE;
}

void CFrameWnd::EnableDocking(DWORD alignment) {
    CFrameImpl* impl = FrameImpl(this);
    if (impl == nullptr)
        return;
    // This only stores the sides; DockControlBar reads them, so call this first. Bars already
    // docked are not changed.
    impl->dockAreas = DockAreasOf(alignment);
}

void CFrameWnd::DockControlBar(CControlBar* bar) {
    CFrameImpl* impl = FrameImpl(this);
    if (impl == nullptr || bar == nullptr || bar->GetImpl() == nullptr)
        return;
    auto* toolBar = qobject_cast<QToolBar*>(bar->GetImpl()->widget.data());
    if (toolBar == nullptr)
        return;
    // The bar keeps only the sides that both it and the frame allow. Docking again can narrow this
    // set but not widen it.
    toolBar->setAllowedAreas(toolBar->allowedAreas() & impl->dockAreas);
    // The first allowed side wins, in the order top, left, bottom, right. If the frame allows left
    // and bottom and the bar allows all four, it goes left; with no common side it stays at the
    // top.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    for (Qt::ToolBarArea candidate :
         {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::BottomToolBarArea, Qt::RightToolBarArea}) {
        if (toolBar->isAreaAllowed(candidate)) {
            area = candidate;
            break;
        }
    }
    // isHidden is true only for a bar that was hidden itself or never shown, whereas isVisible
    // would also be false just because the frame is not on screen yet. The state is put back after
    // docking.
    bool visible = !toolBar->isHidden();
    impl->Window()->addToolBar(area, toolBar);
    toolBar->setVisible(visible);
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (bar == nullptr || bar->GetImpl() == nullptr || bar->GetImpl()->widget == nullptr)
        return;
    bar->GetImpl()->widget->setVisible(show != FALSE);
    if (CFrameImpl* impl = FrameImpl(this))
        impl->QueueIdle();
}

void CFrameWnd::SetMessageText(const std::string& text) {
    if (m_statusBar)
        m_statusBar->SetPaneText(0, text, TRUE);
}

void CFrameWnd::SetMessageText(UINT id) {
    SetMessageText(FirstLine(AfxLoadString(id)));
}

BOOL CFrameWnd::CanCloseFrame() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this)
        return app->SaveAllModified();
    // A frame with no active view, or whose view has no document, has nothing to save and may
    // close.
    CDocument* doc = m_view ? m_view->GetDocument() : nullptr;
    return doc ? doc->SaveModified() : TRUE;
}

void CFrameWnd::UpdateFrameTitle() {
    QWidget* window = GetImpl() ? GetImpl()->widget.data() : nullptr;
    if (window == nullptr)
        return;
    std::string appTitle;
    if (CWinApp* app = AfxGetApp())
        appTitle = app->GetAppName();
    if (appTitle.empty())
        appTitle = AfxLoadString(AFX_IDS_APP_TITLE);
    // Without a document the caption is the application title alone. A modified document "Plan" in
    // "Editor" gives "*Plan - Editor".
    std::string caption = appTitle;
    // Unsaved changes are marked as desktops mark them: an asterisk before the name. The window's
    // name, which screen readers tell, is the caption.
    if (const CDocument* doc = m_view ? m_view->GetDocument() : nullptr)
        caption = (doc->IsModified() ? "*" : "") + doc->GetTitle() + " - " + appTitle;
    window->setWindowTitle(QString::fromStdString(caption));
}

void CFrameWnd::RegisterBar(CControlBar* bar) {
    CFrameImpl* impl = FrameImpl(this);
    if (impl && std::find(impl->bars.begin(), impl->bars.end(), bar) == impl->bars.end())
        impl->bars.push_back(bar);
    // The bar must not be null. These two pointers are set even when there is no impl; a bar whose
    // class does not fit its id leaves the pointer null.
    if (bar->GetDlgCtrlID() == AFX_IDW_TOOLBAR)
        m_toolBar = dynamic_cast<CToolBar*>(bar);
    else if (bar->GetDlgCtrlID() == AFX_IDW_STATUS_BAR)
        m_statusBar = dynamic_cast<CStatusBar*>(bar);
}

void CFrameWnd::UnregisterBar(CControlBar* bar) {
    if (CFrameImpl* impl = FrameImpl(this))
        impl->bars.erase(std::remove(impl->bars.begin(), impl->bars.end(), bar), impl->bars.end());
    // Only addresses are compared, so this works for a bar already being destroyed.
    if (m_toolBar == bar)
        m_toolBar = nullptr;
    if (m_statusBar == bar)
        m_statusBar = nullptr;
}
