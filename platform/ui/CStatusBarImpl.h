// CStatusBarImpl: what a status bar keeps of its toolkit bar: one label per pane, pane 0 the
// stretching message pane. Interface thread only.
#pragma once

#include "platform/ui/CControlBars.h"
#include "platform/ui/CWndImpl.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <vector>

class CStatusBarImpl : public CWnd::Impl {
public:
    using CWnd::Impl::Impl;

    QStatusBar* Bar() const { return static_cast<QStatusBar*>(widget.data()); }

    std::vector<UINT> ids;
    std::vector<QPointer<QLabel>> panes;
};
