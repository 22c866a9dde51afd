/*
 * Replaces a file by writing a complete temporary one beside it and renaming that over the target.
 * Links are resolved first, so the temporary file lands in the real target's folder, because
 * rename cannot cross file systems. Data is flushed before the rename and the folder after it; a
 * failure before or at the rename removes the temporary file and returns its errno, which
 * AfxSystemErrorReason can turn into text.
 */
#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

std::string AfxSystemErrorReason(int err, bool writing) {
    switch (err) {
    // When writing, the file itself is created, so ENOENT points to a missing folder.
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

namespace {

// A name for the new file beside target that no other file has yet is found by trying.
std::string TemporaryName(const std::filesystem::path& folder, const std::string& name) {
    static std::mt19937_64 random{std::random_device{}()};
    // Part of the target's name (cut at a character boundary) keeps the name short enough.
    std::size_t keep = std::min<std::size_t>(name.size(), 100);
    // UTF-8 continuation bytes have the form 10xxxxxx. If a two-byte character starts at byte 99,
    // name[100] is a continuation byte, so keep drops to 99 and the whole character is left out.
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    // The suffix is 13 characters, so with the leading dot and at most 100 bytes of name the
    // result stays within 114 bytes.
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    std::string file(1, '.');
    file.append(name, 0, keep);
    file.append(suffix);
    return (folder / file).string();
}

} // namespace

int AfxWriteFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    std::string target = path;
    struct stat st {};
    // Through a symbolic link the file it points to is replaced, not the link.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Given a null buffer, realpath allocates the result, which must be freed.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = ::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const mode_t keptMode = st.st_mode & 0777;

    fs::path folder = fs::path(target).parent_path();
    // A bare file name has an empty parent path, which could not be opened as a folder below.
    if (folder.empty())
        folder = ".";
    const std::string name = fs::path(target).filename().string();
    std::string temporary;
    int fd = -1;
    // O_EXCL makes open fail with EEXIST when the name is taken, so only that error earns another
    // name.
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
    // A write may take fewer bytes than asked, so done advances by what was written; an
    // interrupted call is repeated.
    for (std::size_t done = 0; err == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    // Renaming before this flush could leave the target's name on incomplete data after a crash.
    if (err == 0 && ::fsync(fd) != 0)
        err = errno;
    // Runs even after a failure, to release the descriptor, but keeps the first error.
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        err = errno;
    // The errno is already copied, so unlink cannot change what is returned.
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
