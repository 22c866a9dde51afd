#include "platform/core/CDocument.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/CExceptions.h"
#include "platform/core/StandardIds.h"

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

// What went wrong with a system call, as the user is told it.
std::string SystemReason(int err, bool writing) {
    switch (err) {
    case ENOENT:
        return writing ? "la carpeta no existe" : "no existe";
    case EACCES:
    case EPERM:
        return writing ? "no se tiene permiso para escribir en la carpeta"
                       : "no se tiene permiso para leerlo";
    case ENOTDIR:
        return "una parte de la ruta no es una carpeta";
    case ENOSPC:
    case EDQUOT:
        return "no queda espacio en el disco";
    case EROFS:
        return "el sistema de archivos es de solo lectura";
    case EFBIG:
        return "el archivo es demasiado grande para el sistema de archivos";
    case EISDIR:
        return "es una carpeta";
    case ENAMETOOLONG:
        return "el nombre es demasiado largo";
    case ELOOP:
        return "hay demasiados enlaces simbólicos en la ruta";
    case EIO:
        return "error de entrada o salida en el disco";
    case EMFILE:
    case ENFILE:
        return "hay demasiados archivos abiertos";
    case EBUSY:
    case ETXTBSY:
        return "el archivo está en uso";
    default:
        return "error del sistema " + std::to_string(err) + " (" + std::strerror(err) + ")";
    }
}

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
        return SystemReason(errno, false);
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
        return SystemReason(errno, false);
    std::string refusal;
    if (::fstat(fd, &st) != 0)
        refusal = SystemReason(errno, false);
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
                refusal = SystemReason(errno, false);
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

// A name for the new file beside target that no other file has yet is found by trying.
std::string TemporaryName(const std::filesystem::path& folder, const std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    // Part of the target's name (cut at a character boundary) keeps the name short enough.
    std::size_t keep = std::min<std::size_t>(name.size(), 100);
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    std::string file(1, '.');
    file.append(name, 0, keep);
    file.append(suffix);
    return (folder / file).string();
}

// Writes bytes to a new file in target's folder, flushes it to the disk and renames it over
// target. Returns 0, or the errno of the step that failed (the new file is then removed).
int WriteAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::string target = path;
    struct stat st {};
    // Through a symbolic link the file it points to is replaced, not the link.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const mode_t keptMode = st.st_mode & 0777;

    fs::path folder = fs::path(target).parent_path();
    if (folder.empty())
        folder = ".";
    const std::string name = fs::path(target).filename().string();
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = TemporaryName(folder, name);
        // 0666: the kernel takes the umask off, as for any new file.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;

    int err = 0;
    if (exists)
        (void)::fchmod(fd, keptMode); // best effort: some file systems keep no modes
    for (std::size_t done = 0; err == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(temporary.c_str());
        return err;
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return 0;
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
        Report((notAFile ? "No se puede abrir «" : "No se puede abrir el archivo «") + path +
               "»: " + Sentence(refusal));
        return FALSE;
    }
    try {
        CArchive ar{std::string_view(bytes)};
        Serialize(ar);
    } catch (const CArchiveException& e) {
        Report("No se puede abrir el archivo «" + path + "»: " + Sentence(e.what()));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        Report("No se puede guardar en «" + path + "»: es una carpeta.");
        return FALSE;
    }
    // The whole content first: a document that cannot store itself leaves no file behind.
    std::ostringstream out(std::ios::binary);
    try {
        CArchive ar(out);
        Serialize(ar);
    } catch (const CArchiveException& e) {
        Report("No se puede guardar el archivo «" + path + "»: " + Sentence(e.what()));
        return FALSE;
    }
    if (const int err = WriteAtomically(path, out.view()); err != 0) {
        Report("No se puede guardar el archivo «" + path +
               "»: " + Sentence(SystemReason(err, true)));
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

void CDocument::SetTitle(const std::string& title) {
    m_title = title;
    if (m_titleChanged)
        m_titleChanged();
}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    switch (AfxMessageBox("¿Desea guardar los cambios en «" + m_title + "»?",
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
    if (target.empty()) {
        target = m_pathName.empty() ? m_title : m_pathName;
        if (!AfxPromptForFileName(false, target))
            return FALSE;
    }
    if (!OnSaveDocument(target))
        return FALSE;
    SetPathName(target);
    return TRUE;
}
