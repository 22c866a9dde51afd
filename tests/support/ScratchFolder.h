// A folder of a test's own for the files it writes: made empty under the system's temporary
// folder with a name that no other test or run shares, and removed with everything in it when
// the object goes. Every test that writes files makes its folders this way.
#pragma once

#include <filesystem>
#include <string_view>

class ScratchFolder {
public:
    // Makes the folder quorvane-<purpose>-XXXXXX, the X's chosen so that it is new. When the
    // environment variable keepVariable is set, the folder is left in place at the end, for a
    // look at what a failed test wrote. Throws std::filesystem::filesystem_error when no folder
    // can be made: the test fails with the reason.
    explicit ScratchFolder(std::string_view purpose, const char* keepVariable = nullptr);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // A path inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return m_path / name;
    }

private:
    std::filesystem::path m_path;
    bool m_keep = false;
};
