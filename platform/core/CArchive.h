// CArchive: the stream a document is stored into or loaded from. Documents that keep no content
// ignore it. Interface thread only.
#pragma once

#include <istream>
#include <ostream>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    explicit CArchive(std::ostream& out) : m_mode(store), m_out(&out) {}
    explicit CArchive(std::istream& in) : m_mode(load), m_in(&in) {}

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }
    std::ostream* OutStream() const { return m_out; }
    std::istream* InStream() const { return m_in; }

private:
    Mode m_mode;
    std::ostream* m_out = nullptr;
    std::istream* m_in = nullptr;
};
