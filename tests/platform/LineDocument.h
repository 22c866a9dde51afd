// A document for the platform's tests that keeps one line of text. It stores the line and a
// newline; loading accepts an empty file (an empty line) or exactly one line ending in a newline,
// checks it whole before replacing anything, and refuses anything else with the line at fault.
#pragma once

#include "platform/core/CDocument.h"
#include "platform/core/CExceptions.h"

#include <functional>
#include <string>
#include <string_view>

class LineDocument : public CDocument {
public:
    void DeleteContents() override {
        line.clear();
        ++deletes;
    }

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            if (whileStoring)
                whileStoring();
            *ar.OutStream() << line << '\n';
            return;
        }
        const std::string_view bytes = ar.Bytes();
        const std::size_t end = bytes.find('\n');
        if (!bytes.empty() && end == std::string_view::npos)
            throw CArchiveException("línea 1: falta el final de línea");
        if (!bytes.empty() && end + 1 != bytes.size())
            throw CArchiveException("línea 2: sobra texto");
        const std::string read(bytes.substr(0, bytes.empty() ? 0 : end));
        DeleteContents();
        line = read;
    }

    std::string line;
    int deletes = 0;
    // Runs inside a storing Serialize: a test's way to change the world mid-save.
    std::function<void()> whileStoring;
};
