// The few services that the window-free layers ask of the interface: a message box, a file name
// prompt and the recent-file list. The interface layer installs the real ones at start-up; until
// then (and in window-free tests) messages go to standard error, questions are answered IDCANCEL,
// prompts are refused and the recent-file list is ignored. Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <string>

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONERROR = 0x10;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

using MessageBoxHandler = std::function<int(const std::string& text, UINT type)>;
// open: true for an open dialog, false for a save dialog. Returns false when cancelled.
using FilePromptHandler = std::function<bool(bool open, std::string& path)>;
using RecentFileHandler = std::function<void(const std::string& path)>;

// Returns the button chosen: IDOK for MB_OK; IDYES, IDNO or IDCANCEL for MB_YESNOCANCEL.
int AfxMessageBox(const std::string& text, UINT type = MB_OK);
bool AfxPromptForFileName(bool open, std::string& path);
void AfxAddToRecentFileList(const std::string& path);

void AfxSetMessageBoxHandler(MessageBoxHandler handler);
void AfxSetFilePromptHandler(FilePromptHandler handler);
void AfxSetRecentFileHandler(RecentFileHandler handler);
