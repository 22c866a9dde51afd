/*
 * Passes each watched event to the stored function; without one, nothing is stopped.
 */
#include "platform/ui/CEventFilter.h"

CEventFilter::CEventFilter(QObject* parent, Handler handler)
    : QObject(parent), m_handler(std::move(handler)) {}

bool CEventFilter::eventFilter(QObject* watched, QEvent* event) {
    return m_handler && m_handler(watched, event);
}
