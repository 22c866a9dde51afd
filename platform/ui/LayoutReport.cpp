#include "platform/ui/LayoutReport.h"

#include "platform/ui/CToolBarImpl.h"
#include "platform/ui/CWndImpl.h"
#include "platform/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Where the report's positions are measured from. On X11 the window system tells every window's
// place on the screen. A Wayland client never learns where its window is: when the window
// covers the whole output its positions are the output's; otherwise they are measured from the
// window's own top-left corner, its client-side frame included. A frame as large as the output can
// only lie at its corner: so does a full-screen window, and a window that a tiling compositor gives
// the whole output.
struct Origin {
    const char* space;
    QPoint surface;        // where the top-level window starts, its frame included
    QPoint windowOnScreen; // where its client area starts
};

Origin OriginOf(QWidget* window) {
    if (!AfxOnWayland())
        return {"screen", AfxFrameGeometry(window).topLeft(), window->mapToGlobal(QPoint(0, 0))};
    QPoint corner;
    if (const QWindow* handle = window->windowHandle())
        corner = QPoint(handle->frameMargins().left(), handle->frameMargins().top());
    const QScreen* screen = window->screen();
    const bool covers = screen != nullptr && ((window->windowState() & Qt::WindowFullScreen) ||
                                              AfxFrameGeometry(window).size() == screen->size());
    if (covers) {
        const QPoint output = screen->geometry().topLeft();
        return {"output", output, output + corner};
    }
    return {"window", QPoint(0, 0), corner};
}

std::string Report(CToolBar* toolBar, QWidget* view) {
    auto* impl = static_cast<CToolBarImpl*>(toolBar->GetImpl());
    if (impl == nullptr)
        return {};
    QWidget* window = view->window();
    const Origin origin = OriginOf(window);
    auto onScreen = [&](const QWidget* w, QPoint p) {
        return origin.windowOnScreen + w->mapTo(window, p);
    };
    std::ostringstream out;
    out << "space " << origin.space << '\n';
    const QPoint corner = onScreen(view, QPoint(0, 0));
    out << "view " << corner.x() << ' ' << corner.y() << ' ' << view->width() << ' '
        << view->height() << '\n';
    QRect frame = AfxFrameGeometry(window);
    frame.moveTopLeft(origin.surface);
    out << "frame " << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' '
        << frame.height() << '\n';
    for (int i = 0; i < static_cast<int>(impl->entries.size()); ++i) {
        QWidget* button = impl->ButtonWidget(i);
        if (button == nullptr || !button->isVisible())
            continue;
        const QPoint centre = onScreen(button, button->rect().center());
        out << "button " << impl->entries[i].id << ' ' << centre.x() << ' ' << centre.y() << '\n';
    }
    // The pop-ups drawn inside the main window (the splash picture on Wayland).
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!AfxIsPopupInsideOwner(child) || !child->isVisible())
            continue;
        const QPoint p = onScreen(child, QPoint(0, 0));
        out << "popup " << p.x() << ' ' << p.y() << ' ' << child->width() << ' ' << child->height()
            << '\n';
    }
    // The program's other windows on the screen (the splash picture, a dialog). On Wayland only
    // their size is known.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible())
            continue;
        const QRect g = AfxFrameGeometry(top);
        if (AfxOnWayland())
            out << "window " << g.width() << ' ' << g.height() << '\n';
        else
            out << "popup " << g.x() << ' ' << g.y() << ' ' << g.width() << ' ' << g.height()
                << '\n';
    }
    out << "end\n";
    return out.str();
}

// Writes the report after every paint of the view that changed it: the first one is written
// once the view has painted at the size it keeps.
class LayoutReporter : public QObject {
public:
    LayoutReporter(std::string path, CToolBar* toolBar, QWidget* view)
        : QObject(view), m_path(std::move(path)), m_toolBar(toolBar),
          m_bar(toolBar->GetImpl()->widget), m_view(view) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        bool changed = false;
        switch (event->type()) {
        case QEvent::Paint:
            if (object == m_view.data())
                changed = m_viewPainted = true;
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            changed =
                object->isWidgetType() && (static_cast<QWidget*>(object)->isWindow() ||
                                           AfxIsPopupInsideOwner(static_cast<QWidget*>(object)));
            break;
        default:
            break;
        }
        if (changed && !m_queued) {
            m_queued = true;
            QTimer::singleShot(0, this, [this] { Write(); });
        }
        return false;
    }

private:
    void Write() {
        m_queued = false;
        // Nothing before the view's first paint at the size it keeps.
        if (!m_bar || !m_view || !m_viewPainted)
            return;
        const std::string report = Report(m_toolBar, m_view.data());
        if (report.empty() || report == m_written)
            return;
        // Written to a side file and renamed, so that a reader never sees half a report.
        const std::string partial = m_path + ".part";
        {
            std::ofstream out(partial, std::ios::trunc);
            out << report;
        }
        std::rename(partial.c_str(), m_path.c_str());
        m_written = report;
    }

    std::string m_path;
    CToolBar* m_toolBar;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_view;
    std::string m_written;
    bool m_queued = false;
    bool m_viewPainted = false;
};

} // namespace

void AfxScheduleLayoutReport(CToolBar* toolBar, CWnd* view) {
    const char* path = std::getenv("QUORVANE_LAYOUT_FILE");
    if (path == nullptr || *path == '\0' || toolBar == nullptr || view == nullptr ||
        toolBar->GetImpl() == nullptr || view->GetImpl() == nullptr ||
        view->GetImpl()->widget == nullptr)
        return;
    new LayoutReporter(path, toolBar, view->GetImpl()->widget.data());
}
