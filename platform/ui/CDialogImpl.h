// CDialogImpl: what a dialog keeps of its toolkit window while DoModal runs: the controls as
// CWnd objects by control id (in template order), the groups of radio buttons, the accessible
// stand-ins of painted pictures, and whether the dialog has been ended. Interface thread only.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/CWndImpl.h"

#include <QButtonGroup>
#include <QDialog>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class CDialogImpl : public CWnd::Impl {
public:
    struct Control {
        int id = -1;
        std::unique_ptr<CWnd> wnd;
    };

    using CWnd::Impl::Impl;
    ~CDialogImpl() override {
        // The controls' windows go before the dialog's own window.
        controls.clear();
    }

    QDialog* Dialog() const { return static_cast<QDialog*>(widget.data()); }
    CWnd* Find(int id) const {
        for (const Control& c : controls) {
            if (c.id == id && id != -1)
                return c.wnd.get();
        }
        return nullptr;
    }
    QWidget* WidgetOf(int id) const {
        CWnd* wnd = Find(id);
        return wnd && wnd->GetImpl() ? wnd->GetImpl()->widget.data() : nullptr;
    }

    std::vector<Control> controls;
    std::vector<QPointer<QButtonGroup>> radioGroups;
    // Pictures drawn by the paint handler, as screen readers see them, by the dialog's own ids.
    std::map<int, QPointer<QWidget>> pictures;
    bool ended = false;
};
