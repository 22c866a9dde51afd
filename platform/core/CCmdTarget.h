// CCmdUI and CCmdTarget: command numbers and their handlers. A target keeps a table of command
// handlers and of update rules; the interface routes a command through a chain of targets (view,
// document, frame, application) until one handles it, and runs the update rules to decide each
// command's enabled and pressed state. Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

class CCmdUI {
public:
    explicit CCmdUI(UINT id = 0) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE) { m_enabled = on != FALSE; }
    // 0 not pressed, 1 pressed (a check mark in a menu). A command whose rule sets its check is
    // a switch or a tool, on or off: screen readers know its button as a toggle.
    virtual void SetCheck(int check = 1) {
        m_check = check;
        m_toggle = true;
        m_on = check != 0;
    }
    // A tool whose button and menu item are always drawn not pressed: only screen readers are
    // told whether it is the one in use.
    void SetCheckUndrawn(BOOL on) {
        m_check = 0;
        m_toggle = true;
        m_on = on != FALSE;
    }
    // The menu item's text (with its mnemonic and key hint) and its status-bar prompt, for an
    // item that names what it would do now; a rule that sets neither leaves the resource's.
    void SetText(std::string text) { m_text = std::move(text); }
    void SetPrompt(std::string prompt) { m_prompt = std::move(prompt); }
    // Enabled, not pressed, a plain command with the resource's texts: the state before a rule
    // runs.
    void Reset() {
        m_enabled = true;
        m_check = 0;
        m_toggle = false;
        m_on = false;
        m_text.clear();
        m_prompt.clear();
    }

    bool IsEnabled() const { return m_enabled; }
    // The pressed state drawn.
    int GetCheck() const { return m_check; }
    // A switch or a tool (the rule set a check), and whether screen readers hear it on.
    bool IsToggle() const { return m_toggle; }
    bool IsOn() const { return m_on; }
    // Empty: the resource's.
    const std::string& GetText() const { return m_text; }
    const std::string& GetPrompt() const { return m_prompt; }

    UINT m_nID;

private:
    bool m_enabled = true;
    int m_check = 0;
    bool m_toggle = false;
    bool m_on = false;
    std::string m_text;
    std::string m_prompt;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // With updateUI null: runs the handler of id and returns TRUE, or returns FALSE when this
    // target has none. With updateUI set: when this target has a handler or an update rule for
    // id, runs the rule (a handler without a rule leaves the command enabled and not pressed) and
    // returns TRUE; otherwise returns FALSE.
    virtual BOOL OnCmdMsg(UINT id, CCmdUI* updateUI);

    bool HasCommandHandler(UINT id) const { return m_handlers.count(id) != 0; }

protected:
    void AddCommand(UINT id, std::function<void()> handler);
    void AddUpdateRule(UINT id, std::function<void(CCmdUI*)> rule);

private:
    std::unordered_map<UINT, std::function<void()>> m_handlers;
    std::unordered_map<UINT, std::function<void(CCmdUI*)>> m_rules;
};
