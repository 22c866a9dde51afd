// CArchive: what a document's Serialize works on. Storing, it is the stream the document writes
// into (kept in memory; the document base writes it to the file afterwards). Loading, it is the
// whole content of the file, already read into memory and checked to be a regular file of a
// bounded size. A document that refuses the content (or cannot store itself) throws
// CArchiveException with the reason. Interface thread only.
#pragma once

#include <ostream>
#include <string_view>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    // Storing into out.
    explicit CArchive(std::ostream& out) : m_mode(store), m_out(&out) {}
    // Loading from bytes, which must outlive the archive.
    explicit CArchive(std::string_view bytes) : m_mode(load), m_bytes(bytes) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    // The stream to write into; null when loading.
    std::ostream* OutStream() const { return m_out; }
    // The file's bytes; empty when storing.
    std::string_view Bytes() const { return m_bytes; }

private:
    Mode m_mode;
    std::ostream* m_out = nullptr;
    std::string_view m_bytes;
};
