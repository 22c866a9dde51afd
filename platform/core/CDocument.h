// CDocument: the base of a program's document. It keeps the file path, the title and the
// modified flag, opens and saves files through Serialize, asks whether to save the changes before
// they would be lost, and answers the Save and Save As commands. Files that cannot be opened or
// written are reported with a Spanish message naming the file (escaped by AfxEscapeText, so that
// a name's control characters and bytes that are not UTF-8 show as escapes) and the reason, and
// the operation fails without changing the document. Interface thread only.
#pragma once

#include "platform/core/CArchive.h"
#include "platform/core/CCmdTarget.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CDocument : public CCmdTarget {
public:
    CDocument();
    ~CDocument() override = default;

    // A fresh, untitled document: DeleteContents, path cleared, title "Sin título", not modified.
    virtual BOOL OnNewDocument();
    // Reads path into memory and hands it to Serialize(loading); on success the document is not
    // modified. Refused with a message and FALSE, before anything is read: a path that does not
    // exist or cannot be read, anything but a regular file (a folder, a named pipe, a device, a
    // socket: never waited on) and a file over MaxFileSize(). A CArchiveException from
    // Serialize is reported with its reason and also returns FALSE. The path, title and modified
    // flag are not touched here (the caller takes the path on success).
    //
    // A loading Serialize must read and check the whole archive first and only then replace the
    // document's contents itself (calling DeleteContents): a refusal must leave the document
    // exactly as it was. The base does not call DeleteContents before Serialize.
    virtual BOOL OnOpenDocument(const std::string& path);
    // Hands bytes that come from no file (a copy on the clipboard) to Serialize(loading), as
    // OnOpenDocument does with a file's: on success the document is not modified; a
    // CArchiveException is reported as "No se puede abrir <source>: <reason>." and returns FALSE
    // with the document as it was. Path and title are not touched here.
    BOOL OnOpenBytes(std::string_view bytes, const std::string& source);
    // Serialize(storing) into memory, then written atomically: a new file in the same folder,
    // flushed to the disk, renamed over path. On any failure the new file is removed, the old
    // one stays as it was, the user is told the file and the reason, and FALSE comes back with
    // the document still modified. A new file gets the usual permissions (0666 less the umask);
    // an existing one keeps its permission bits. A path that is a symbolic link writes the file
    // it points to.
    virtual BOOL OnSaveDocument(const std::string& path);
    virtual void DeleteContents() {}
    // Storing: writes the contents into ar.OutStream(). Loading: reads ar.Bytes(); throws
    // CArchiveException with a Spanish reason to refuse them (see OnOpenDocument).
    virtual void Serialize(CArchive&) {}

    // Sets the path, makes the file name the title and adds the path to the recent-file list.
    virtual void SetPathName(const std::string& path, BOOL addToRecentList = TRUE);
    const std::string& GetPathName() const { return m_pathName; }
    // No path and the title "Sin título": the contents came from somewhere that Save must never
    // write to (a copy of another file, the clipboard), so that Save asks for a name.
    void ClearPathName();
    virtual void SetTitle(const std::string& title);
    const std::string& GetTitle() const { return m_title; }
    BOOL IsModified() const { return m_modified; }
    // A change of the flag changes the caption too (it marks unsaved changes).
    void SetModifiedFlag(BOOL modified = TRUE);

    // Before the contents would be lost (New, Open, a recent file, closing the program): when
    // the document is modified, asks "¿Desea guardar los cambios en «<título>»?" with Sí, No and
    // Cancelar. Sí saves (DoFileSave) and goes on only if the save succeeded; No goes on;
    // Cancelar (or closing the question) stops. TRUE: go on.
    virtual BOOL SaveModified();

    // Save: to the current path, or through Save As when there is none. Returns FALSE when
    // cancelled or failed.
    BOOL DoFileSave();
    // path empty (Save As): asks for a name first. Saves there and takes it as the document's
    // path. When a given path cannot be written, the message says so and the Save As dialog
    // follows, once.
    BOOL DoSave(const std::string& path);

    // Called whenever the title or the modified flag changes (the frame shows both in its
    // caption).
    void SetTitleChangedCallback(std::function<void()> callback) {
        m_titleChanged = std::move(callback);
    }

    static const char* UntitledName() { return "Sin título"; }
    // Files larger than this are refused by OnOpenDocument without being read.
    static constexpr std::size_t MaxFileSize() { return std::size_t{4} << 20; }

private:
    std::string m_pathName;
    std::string m_title;
    BOOL m_modified = FALSE;
    std::function<void()> m_titleChanged;
    // The last OnSaveDocument failed writing the file (not storing the contents); a save to a
    // given path is under way, whose message then tells that another place will be asked.
    bool m_couldNotWrite = false;
    bool m_offerAnotherPlace = false;
};
