/*
 * Each service has one replaceable handler, which the public functions call when it is set and
 * otherwise replace with a fixed answer.
 */
#include "platform/core/AfxHooks.h"

#include <iostream>

namespace {

// A function-local static is built on first use, so a handler can be installed even during static
// initialization.
MessageBoxHandler& MessageHandler() {
    static MessageBoxHandler handler;
    return handler;
}
FilePromptHandler& PromptHandler() {
    static FilePromptHandler handler;
    return handler;
}
RecentFileHandler& RecentHandler() {
    static RecentFileHandler handler;
    return handler;
}

} // namespace

int AfxMessageBox(const std::string& text, UINT type) {
    if (MessageHandler())
        return MessageHandler()(text, type);
    // MB_YESNOCANCEL | MB_ICONEXCLAMATION is 0x33; the mask leaves 0x3, so the result is IDCANCEL.
    std::cerr << text << '\n';
    // Nobody can answer a question here: the answer that changes nothing.
    return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

bool AfxPromptForFileName(bool open, std::string& path) {
    return PromptHandler() ? PromptHandler()(open, path) : false;
}

void AfxAddToRecentFileList(const std::string& path) {
    if (RecentHandler())
        RecentHandler()(path);
}

void AfxSetMessageBoxHandler(MessageBoxHandler handler) {
    // An empty handler brings the fallback back.
    MessageHandler() = std::move(handler);
}
void AfxSetFilePromptHandler(FilePromptHandler handler) {
    PromptHandler() = std::move(handler);
}
void AfxSetRecentFileHandler(RecentFileHandler handler) {
    RecentHandler() = std::move(handler);
}
