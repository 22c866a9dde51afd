#include "platform/ui/LayoutReport.h"

#include "platform/ui/CToolBarImpl.h"
#include "platform/ui/CWndImpl.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void WriteReport(const std::string& path, CToolBar* toolBar, QWidget* view) {
    auto* impl = static_cast<CToolBarImpl*>(toolBar->GetImpl());
    if (impl == nullptr || view == nullptr)
        return;
    // Written to a side file and renamed, so that a reader never sees half a report.
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::trunc);
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        out << "view " << origin.x() << ' ' << origin.y() << ' ' << view->width() << ' '
            << view->height() << '\n';
        for (int i = 0; i < static_cast<int>(impl->entries.size()); ++i) {
            QWidget* button = impl->ButtonWidget(i);
            if (button == nullptr || !button->isVisible())
                continue;
            const QPoint centre = button->mapToGlobal(button->rect().center());
            out << "button " << impl->entries[i].id << ' ' << centre.x() << ' ' << centre.y()
                << '\n';
        }
        out << "end\n";
    }
    std::rename(partial.c_str(), path.c_str());
}

} // namespace

void AfxScheduleLayoutReport(CToolBar* toolBar, CWnd* view) {
    const char* path = std::getenv("QUORVANE_LAYOUT_FILE");
    if (path == nullptr || *path == '\0' || toolBar == nullptr || view == nullptr ||
        toolBar->GetImpl() == nullptr || view->GetImpl() == nullptr)
        return;
    QPointer<QWidget> bar = toolBar->GetImpl()->widget;
    QPointer<QWidget> viewWidget = view->GetImpl()->widget;
    const std::string file = path;
    for (int delayMs : {500, 1500}) {
        QTimer::singleShot(delayMs, bar.data(), [file, toolBar, bar, viewWidget] {
            if (bar && viewWidget)
                WriteReport(file, toolBar, viewWidget.data());
        });
    }
}
