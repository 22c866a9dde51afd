/*
 * Locates the examples folder and turns its scene files into a sorted list of titles and paths.
 * The two public functions share no state; the caller hands the folder found by one to the other.
 * File system queries report through error codes, so a missing folder yields an empty list instead
 * of an exception.
 */
#include "app/ExampleScenes.h"

#include "model/SceneFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// Whether path lies inside folder (both made canonical; false when either cannot be).
bool IsInside(const fs::path& path, const fs::path& folder) {
    std::error_code ec;
    const fs::path canonicalFolder = fs::canonical(folder, ec);
    if (ec)
        return false;
    const fs::path canonicalPath = fs::canonical(path, ec);
    if (ec)
        return false;
    // Compares whole path components, not characters: /a/build2/x is not inside /a/build.
    return std::mismatch(canonicalFolder.begin(), canonicalFolder.end(), canonicalPath.begin(),
                         canonicalPath.end())
               .first == canonicalFolder.end();
}

// The first bytes of a file, up to limit + 1 (so that a longer file shows as such).
bool ReadStart(const fs::path& path, std::size_t limit, std::string& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A short file sets eof and fail but not bad, so it passes. With limit 10, an 11-byte file
    // fills the buffer and is rejected.
    return !in.bad() && bytes.size() <= limit;
}

} // namespace

std::string ExampleScenesFolder() {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && IsInside(program, QUORVANE_BUILD_TREE) && IsFolder(QUORVANE_EXAMPLES_SOURCE))
        return QUORVANE_EXAMPLES_SOURCE;
    if (!ec) {
        // Two steps up drop the program's name and its folder: /opt/q/bin/prog gives /opt/q.
        const fs::path beside = program.parent_path().parent_path() / QUORVANE_EXAMPLES_RELATIVE;
        if (IsFolder(beside))
            return beside.lexically_normal().string();
    }
    if (IsFolder(QUORVANE_EXAMPLES_INSTALLED))
        return QUORVANE_EXAMPLES_INSTALLED;
    return {};
}

std::vector<CExampleScene> FindExampleScenes(const std::string& folder, std::size_t maxCount) {
    std::vector<CExampleScene> examples;
    std::error_code ec;
    // A failed increment ends the loop, keeping the examples already found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.extension() != ".qvn")
            continue;
        std::string bytes;
        if (!ReadStart(path, kSceneFileMaxBytes, bytes))
            continue;
        std::string title = SceneFileTitle(bytes);
        if (title.empty())
            title = path.stem().string();
        examples.push_back({std::move(title), path.string()});
    }
    std::sort(examples.begin(), examples.end(), [](const auto& a, const auto& b) {
        return a.title != b.title ? a.title < b.title : a.path < b.path;
    });
    // Cut only after sorting, since directory order is unspecified and would otherwise decide
    // which examples remain.
    if (examples.size() > maxCount)
        examples.resize(maxCount);
    return examples;
}
