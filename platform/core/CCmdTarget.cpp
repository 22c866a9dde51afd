/*
 * Looks a command number up in two tables, one of handlers and one of update rules; registering a
 * number again replaces its earlier entry.
 */
#include "platform/core/CCmdTarget.h"

BOOL CCmdTarget::OnCmdMsg(UINT id, CCmdUI* updateUI) {
    if (updateUI == nullptr) {
        auto it = m_handlers.find(id);
        if (it == m_handlers.end())
            return FALSE;
        // Copy first: the handler may replace the table entry while it runs.
        auto handler = it->second;
        handler();
        return TRUE;
    }
    // Rules are tried before handlers, so a command with a rule but no handler still counts as
    // known here.
    auto rule = m_rules.find(id);
    if (rule != m_rules.end()) {
        updateUI->Reset();
        rule->second(updateUI);
        return TRUE;
    }
    if (m_handlers.count(id)) {
        updateUI->Reset();
        return TRUE;
    }
    return FALSE;
}

void CCmdTarget::AddCommand(UINT id, std::function<void()> handler) {
    m_handlers[id] = std::move(handler);
}

void CCmdTarget::AddUpdateRule(UINT id, std::function<void(CCmdUI*)> rule) {
    m_rules[id] = std::move(rule);
}
