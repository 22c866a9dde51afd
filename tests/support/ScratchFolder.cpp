/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction, unless the
 * environment asked to keep it.
 */
#include "ScratchFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

ScratchFolder::ScratchFolder(std::string_view purpose, const char* keepVariable)
    : m_keep(keepVariable != nullptr && std::getenv(keepVariable) != nullptr) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("quorvane-" + std::string(purpose) + "-XXXXXX"))
            .string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("no scratch folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!m_keep)
        std::filesystem::remove_all(m_path, ec);
}
