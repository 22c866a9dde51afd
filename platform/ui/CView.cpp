#include "platform/ui/CView.h"

#include "platform/core/CDocument.h"
#include "platform/ui/AccessibleRoles.h"
#include "platform/ui/CDCs.h"
#include "platform/ui/CFrameImpl.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/CWndWidget.h"

#include <QMainWindow>

CView::CView() = default;

CView::~CView() = default;

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT id, CCmdUI* updateUI) {
    if (CWnd::OnCmdMsg(id, updateUI))
        return TRUE;
    return m_document ? m_document->OnCmdMsg(id, updateUI) : FALSE;
}

BOOL CView::Create(CFrameWnd* frame, CDocument* document) {
    if (frame == nullptr || frame->GetImpl() == nullptr || IsWindow())
        return FALSE;
    auto* window = qobject_cast<QMainWindow*>(frame->GetImpl()->widget.data());
    if (window == nullptr)
        return FALSE;
    auto* widget = new CWndWidget(window);
    // The paint handler covers every pixel it is asked for: nothing is erased before it.
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setMouseTracking(true);
    widget->setFocusPolicy(Qt::StrongFocus);
    // Screen readers see a drawing surface; the view names and describes what it shows.
    AfxSetAccessibleRole(widget, QAccessible::Canvas);
    // A right click is the view's own; it opens no toolkit menu.
    widget->setContextMenuPolicy(Qt::PreventContextMenu);
    SetParentWnd(frame);
    m_document = document;
    AttachImpl(std::make_unique<Impl>(this, widget));
    window->setCentralWidget(widget);
    frame->SetActiveView(this);
    widget->setFocus(Qt::OtherFocusReason);
    // The view's commands enable their buttons at the next idle time.
    static_cast<CFrameImpl*>(frame->GetImpl())->QueueIdle();
    return TRUE;
}
