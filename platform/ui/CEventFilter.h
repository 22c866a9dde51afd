// CEventFilter: an event filter that hands the events of the objects it watches to a function,
// so that the platform can react to events of widgets that the toolkit creates itself (toolbar
// buttons). The function returns true to stop an event. Interface thread only.
#pragma once

#include <QObject>
#include <functional>

class CEventFilter : public QObject {
public:
    using Handler = std::function<bool(QObject* watched, QEvent* event)>;
    CEventFilter(QObject* parent, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};
