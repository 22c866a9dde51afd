// CToolBarImpl: what a toolbar keeps of its toolkit bar: for each entry its command, its action
// (null for a separator), its tooltip and its status prompt. Interface thread only.
#pragma once

#include "platform/ui/CControlBars.h"
#include "platform/ui/CWndImpl.h"

#include <QAction>
#include <QPointer>
#include <QToolBar>
#include <string>
#include <vector>

// The toolkit's dock areas for a CBRS_ALIGN_* combination.
inline Qt::ToolBarAreas DockAreasOf(DWORD alignment) {
    Qt::ToolBarAreas areas;
    if (alignment & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (alignment & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    if (alignment & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (alignment & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    return areas;
}

class CToolBarImpl : public CWnd::Impl {
public:
    struct Entry {
        UINT id = 0;
        QPointer<QAction> action;
        std::string tooltip;
        std::string prompt;
        // The command can run now. An unavailable button keeps its focus (a screen reader
        // tells it is unavailable): it is painted as a disabled one rather than disabled.
        bool available = true;
    };

    using CWnd::Impl::Impl;

    QToolBar* Bar() const { return static_cast<QToolBar*>(widget.data()); }
    // The button widget of entry index, or null for a separator or a wrong index.
    QWidget* ButtonWidget(int index) const {
        if (index < 0 || index >= static_cast<int>(entries.size()) || !entries[index].action ||
            Bar() == nullptr)
            return nullptr;
        return Bar()->widgetForAction(entries[index].action);
    }

    std::vector<Entry> entries;
    Qt::ToolBarAreas allowedAreas = Qt::AllToolBarAreas;
};
