#include "platform/core/CDocument.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CExceptions.h"
#include "platform/core/StandardIds.h"
#include "platform/core/TextEscape.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a file of this type is not opened, or empty for a regular file.
std::string NotARegularFile(mode_t mode) {
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "es una carpeta, no un archivo";
    if (S_ISFIFO(mode))
        return "es una tubería con nombre, no un archivo";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "es un dispositivo, no un archivo";
    if (S_ISSOCK(mode))
        return "es un socket, no un archivo";
    return "no es un archivo normal";
}

std::string TooLarge() {
    return "es demasiado grande (el límite es " + std::to_string(CDocument::MaxFileSize() >> 20) +
           " MiB)";
}

void Report(const std::string& text) {
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

std::string Sentence(std::string text) {
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

// Reads the whole file into bytes without ever waiting on it: anything but a regular file of at
// most MaxFileSize() bytes is refused before it is read. Returns the refusal, empty on success;
// notAFile tells a refusal for the kind of file.
std::string ReadWholeFile(const std::string& path, std::string& bytes, bool& notAFile) {
    notAFile = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return AfxSystemErrorReason(errno, false);
    if (std::string why = NotARegularFile(st.st_mode); !why.empty()) {
        notAFile = true;
        return why;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > CDocument::MaxFileSize())
        return TooLarge();
    // The path may have been replaced since: no blocking open, and the type is checked again on
    // what was actually opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return AfxSystemErrorReason(errno, false);
    std::string refusal;
    if (::fstat(fd, &st) != 0)
        refusal = AfxSystemErrorReason(errno, false);
    else
        notAFile = !(refusal = NotARegularFile(st.st_mode)).empty();
    if (refusal.empty()) {
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                refusal = AfxSystemErrorReason(errno, false);
                break;
            }
            if (n == 0)
                break;
            // The file may grow while it is read.
            if (bytes.size() + static_cast<std::size_t>(n) > CDocument::MaxFileSize()) {
                refusal = TooLarge();
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return refusal;
}

} // namespace

CDocument::CDocument() : m_title(UntitledName()) {
    AddCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    AddCommand(ID_FILE_SAVE_AS, [this] { DoSave(std::string()); });
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_pathName.clear();
    SetTitle(UntitledName());
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const std::string& path) {
    std::string bytes;
    bool notAFile = false;
    if (std::string refusal = ReadWholeFile(path, bytes, notAFile); !refusal.empty()) {
        Report((notAFile ? "No se puede abrir «" : "No se puede abrir el archivo «") +
               AfxEscapeText(path) + "»: " + Sentence(refusal));
        return FALSE;
    }
    return OnOpenBytes(bytes, "el archivo «" + AfxEscapeText(path) + "»");
}

BOOL CDocument::OnOpenBytes(std::string_view bytes, const std::string& source) {
    try {
        CArchive ar{bytes};
        Serialize(ar);
    } catch (const CArchiveException& e) {
        Report("No se puede abrir " + source + ": " + Sentence(e.what()));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path) {
    m_couldNotWrite = false;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Report("No se puede guardar en «" + AfxEscapeText(path) + "»: es una carpeta.");
        return FALSE;
    }
    // The whole content first: a document that cannot store itself leaves no file behind.
    std::ostringstream out(std::ios::binary);
    try {
        CArchive ar(out);
        Serialize(ar);
    } catch (const CArchiveException& e) {
        Report("No se puede guardar el archivo «" + AfxEscapeText(path) +
               "»: " + Sentence(e.what()));
        return FALSE;
    }
    if (const int err = AfxWriteFileAtomically(path, out.view()); err != 0) {
        m_couldNotWrite = true;
        Report("No se puede guardar el archivo «" + AfxEscapeText(path) +
               "»: " + Sentence(AfxSystemErrorReason(err, true)) +
               (m_offerAnotherPlace ? " Elija otro lugar donde guardarlo." : ""));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::SetPathName(const std::string& path, BOOL addToRecentList) {
    m_pathName = path;
    SetTitle(std::filesystem::path(path).filename().string());
    if (addToRecentList)
        AfxAddToRecentFileList(path);
}

void CDocument::SetModifiedFlag(BOOL modified) {
    const BOOL flag = modified ? TRUE : FALSE;
    if (flag == m_modified)
        return;
    m_modified = flag;
    if (m_titleChanged)
        m_titleChanged();
}

void CDocument::ClearPathName() {
    m_pathName.clear();
    SetTitle(UntitledName());
}

void CDocument::SetTitle(const std::string& title) {
    m_title = title;
    if (m_titleChanged)
        m_titleChanged();
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    switch (AfxMessageBox("¿Desea guardar los cambios en «" + AfxEscapeText(m_title) + "»?",
                          MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES:
        return DoFileSave();
    case IDNO:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDocument::DoFileSave() {
    if (m_pathName.empty())
        return DoSave(std::string());
    return DoSave(m_pathName);
}

BOOL CDocument::DoSave(const std::string& path) {
    std::string target = path;
    const bool named = !target.empty();
    if (!named) {
        target = m_pathName.empty() ? m_title : m_pathName;
        if (!AfxPromptForFileName(false, target))
            return FALSE;
    }
    // A save to the document's own path that cannot write the file or its folder (an example
    // opened from a read-only folder, a folder gone meanwhile) offers another place: after the
    // message the Save As dialog opens, in the user's home folder, and the old file is untouched.
    m_offerAnotherPlace = named;
    const BOOL saved = OnSaveDocument(target);
    m_offerAnotherPlace = false;
    if (!saved) {
        if (!named || !m_couldNotWrite)
            return FALSE;
        std::filesystem::path elsewhere = std::filesystem::path(target).filename();
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
            elsewhere = std::filesystem::path(home) / elsewhere;
        target = elsewhere.string();
        if (!AfxPromptForFileName(false, target) || !OnSaveDocument(target))
            return FALSE;
    }
    SetPathName(target);
    return TRUE;
}
