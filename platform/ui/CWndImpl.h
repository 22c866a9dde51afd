// CWnd::Impl: what a CWnd keeps of its toolkit window: the widget, the window timers and the
// paint state. Windows of richer kinds (frame, bars, dialog) derive their own Impl from it.
// The widget finds its CWnd again through a property, so that events reach the right object and
// stop reaching it once the window has been detached. Interface thread only.
#pragma once

#include "platform/ui/CWnd.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class QTimer;

struct CWnd::Impl {
    Impl(CWnd* owner, QWidget* widget);
    virtual ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // The CWnd a widget belongs to, or null.
    static CWnd* OwnerOf(const QObject* object);
    // The CWnd of a widget or of its nearest ancestor that has one.
    static CWnd* WindowFor(const QObject* object);
    // True while any window of the program is in its paint handler.
    static bool AnyPaintInProgress();

    // Cuts the widget and the timers loose from the owner and lets the toolkit free them once
    // their current events are over.
    void Detach();
    // Runs the owner's paint handler with the paint state set, for the widget's paint event.
    // With eraseQuery the owner's OnEraseBkgnd runs first; its FALSE clears the client area to
    // white, the windows' background.
    // area is the client-pixel rectangle the window system asks to have painted.
    void DeliverPaint(bool eraseQuery, const CRect& area);
    // Asks the owner for the cursor (OnSetCursor); the standard arrow when it declines.
    void QueryCursor(UINT hitTest, UINT message);

    CWnd* owner;
    QPointer<QWidget> widget;
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    bool painting = false;
    CRect paintArea; // while painting: what the window system asks to have painted
};
