// CDocument: the base of a program's document. It keeps the file path, the title and the
// modified flag, opens and saves files through Serialize, and answers the Save and Save As
// commands. Files that cannot be opened or written are reported with a Spanish message and the
// operation fails without changing the document. Interface thread only.
#pragma once

#include "platform/core/CArchive.h"
#include "platform/core/CCmdTarget.h"

#include <functional>
#include <string>

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override = default;

    // A fresh, untitled document: path cleared, title "Sin título", not modified.
    virtual BOOL OnNewDocument();
    // Opens path for reading, calls DeleteContents and Serialize(loading). A missing, unreadable
    // or directory path is reported and returns FALSE, leaving the document as it was.
    virtual BOOL OnOpenDocument(const std::string& path);
    // Creates or truncates path and calls Serialize(storing). Reported and FALSE on failure.
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    virtual void Serialize(CArchive&) {}

    // Sets the path, makes the file name the title and adds the path to the recent-file list.
    virtual void SetPathName(const std::string& path, BOOL addToRecentList = TRUE);
    const std::string& GetPathName() const { return m_pathName; }
    virtual void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    BOOL IsModified() const { return m_modified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_modified = modified; }

    // Save: to the current path, or through Save As when there is none. Returns FALSE when
    // cancelled or failed.
    BOOL DoFileSave();
    // Save As: asks for a name, saves there and takes it as the document's path.
    BOOL DoSave(const std::string& path);

    // Called whenever the title changes (the frame shows it in its caption).
    void SetTitleChangedCallback(std::function<void()> callback) {
        m_titleChanged = std::move(callback);
    }

    static const char* UntitledName() { return "Sin título"; }

private:
    std::string m_pathName;
    std::string m_title;
    BOOL m_modified = FALSE;
    std::function<void()> m_titleChanged;
};
