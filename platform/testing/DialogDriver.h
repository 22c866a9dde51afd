// Test support for modal dialogs: answering each dialog, message box and file dialog that the
// code under test opens, and acting on a dialog as the user would (buttons, keys) or reading what
// the user sees of it (the focused control, where a control lies, a message box's text and
// buttons, a file dialog's filters). Nothing of this is in the program: a dialog is found
// through the toolkit when its window is shown, and the answer runs inside its modal loop.
// Interface thread only.
#pragma once

#include "platform/core/CRect.h"
#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialog;

// While the object lives, every dialog that DoModal shows is handed to answer once, from inside
// its modal loop, to type, click and close; a dialog that the answer leaves open is cancelled so
// that the test goes on.
class ModalDialogAnswer {
public:
    explicit ModalDialogAnswer(std::function<void(CDialog&)> answer);
    ~ModalDialogAnswer();
    ModalDialogAnswer(const ModalDialogAnswer&) = delete;
    ModalDialogAnswer& operator=(const ModalDialogAnswer&) = delete;

    // Dialogs answered so far.
    int Shown() const;

    class Watcher;

private:
    std::unique_ptr<Watcher> m_watcher;
};

// Runs dialog modally with answer acting on it; returns what DoModal returns.
int RunModalWith(CDialog& dialog, std::function<void(CDialog&)> answer);

// Clicks a button or radio button of the dialog as the user would (IDOK and IDCANCEL included).
void ClickDialogButton(CDialog& dialog, int id);
// Presses a key in the dialog's focused control as the user would (VK_RETURN, VK_ESCAPE, VK_TAB,
// digits and letters).
void PressDialogKey(CDialog& dialog, UINT virtualKey);
// True while the dialog's window is shown and the dialog has not been ended.
bool IsDialogOpen(const CDialog& dialog);
// The control that has the keyboard focus, or 0.
int FocusedDialogControl(const CDialog& dialog);
// Where a control lies in the dialog's client area, in pixels; empty for an unknown id.
CRect DialogControlRect(const CDialog& dialog, int id);

// While the object lives, every message box shown (AfxToolkitMessageBox) is answered from inside
// its modal loop by clicking the button that answer(text) names (IDOK, IDYES, IDNO, IDCANCEL), as
// the user would; an answer the box does not offer closes it as Escape does. What each box
// showed is recorded.
class MessageBoxAnswer {
public:
    explicit MessageBoxAnswer(std::function<int(const std::string& text)> answer);
    // Every box is answered with the same button.
    explicit MessageBoxAnswer(int button);
    ~MessageBoxAnswer();
    MessageBoxAnswer(const MessageBoxAnswer&) = delete;
    MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

    struct Shown {
        std::string text;
        std::vector<std::string> buttons; // as labelled, without the mnemonic marks, in the
                                          // platform's order
    };
    const std::vector<Shown>& Boxes() const;

    class Watcher;

private:
    std::unique_ptr<Watcher> m_watcher;
};

// While the object lives, every file dialog shown (AfxToolkitPromptForFileName) is answered from
// inside its modal loop: path is typed as the chosen name and the dialog accepted, or, with an
// empty path, the dialog is cancelled. What each dialog offered is recorded.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::string path);
    ~FileDialogAnswer();
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    struct Shown {
        bool open = false; // an Open dialog, else a Save dialog
        std::vector<std::string> filters;
    };
    const std::vector<Shown>& Dialogs() const;

    class Watcher;

private:
    std::unique_ptr<Watcher> m_watcher;
};
