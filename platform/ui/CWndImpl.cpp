/*
 * Ties a toolkit widget to its CWnd. The constructor stores the CWnd's address as a property of
 * the widget, and OwnerOf and WindowFor read it back; the destructor and Detach clear it to cut
 * the widget off. DeliverPaint and QueryCursor call the owner's handlers and supply the white
 * background or the arrow when these decline.
 */
#include "platform/ui/CWndImpl.h"

#include "platform/ui/CDCs.h"

#include <QCursor>
#include <QTimer>
#include <QVariant>

namespace {

const char* const kOwnerProperty = "quorvane_cwnd";
// Counts the paints running now in all windows together, so one nested in another does not end the
// outer one's mark.
int g_paintDepth = 0;

} // namespace

CWnd::Impl::Impl(CWnd* ownerWnd, QWidget* w) : owner(ownerWnd), widget(w) {
    if (w)
        w->setProperty(kOwnerProperty, QVariant::fromValue(static_cast<void*>(ownerWnd)));
}

CWnd::Impl::~Impl() {
    timers.clear();
    if (widget) {
        // From here on the widget's events no longer reach the CWnd.
        widget->setProperty(kOwnerProperty, QVariant());
        delete widget.data();
    }
}

void CWnd::Impl::Detach() {
    // One of these timers may be in its tick now, so each is handed to the event loop for deletion
    // instead of being deleted by clear.
    for (auto& [id, timer] : timers) {
        timer->stop();
        QObject::disconnect(timer.get(), nullptr, nullptr, nullptr);
        timer.release()->deleteLater();
    }
    timers.clear();
    if (QWidget* w = widget.data()) {
        widget = nullptr;
        w->setProperty(kOwnerProperty, QVariant());
        w->hide();
        w->deleteLater();
    }
}

CWnd* CWnd::Impl::OwnerOf(const QObject* object) {
    if (object == nullptr)
        return nullptr;
    QVariant v = object->property(kOwnerProperty);
    return v.isValid() ? static_cast<CWnd*>(v.value<void*>()) : nullptr;
}

CWnd* CWnd::Impl::WindowFor(const QObject* object) {
    // An inner widget without a mark of its own thus leads to the nearest enclosing CWnd.
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (CWnd* wnd = OwnerOf(o))
            return wnd;
    }
    return nullptr;
}

bool CWnd::Impl::AnyPaintInProgress() {
    return g_paintDepth > 0;
}

void CWnd::Impl::DeliverPaint(bool eraseQuery, const CRect& area) {
    painting = true;
    paintArea = area;
    ++g_paintDepth;
    if (eraseQuery) {
        CPaintDC dc(owner);
        if (!owner->OnEraseBkgnd(&dc)) {
            // OnEraseBkgnd may have left another mapping or origin in this DC; with them reset,
            // the client size in pixels covers the whole area.
            dc.SetMapMode(MM_TEXT);
            dc.SetWindowOrg(0, 0);
            dc.SetViewportOrg(0, 0);
            CRect client;
            owner->GetClientRect(&client);
            dc.PatBlt(0, 0, client.Width(), client.Height(), WHITENESS);
        }
    }
    owner->OnPaint();
    --g_paintDepth;
    painting = false;
}

void CWnd::Impl::QueryCursor(UINT hitTest, UINT message) {
    if (!owner->OnSetCursor(owner, hitTest, message) && widget)
        widget->setCursor(Qt::ArrowCursor);
}
