// CSingleDocTemplate: ties one document class, one frame class and one view class to a resource
// number. The first OpenDocumentFile creates the document, the frame (LoadFrame) and the view;
// later calls reuse the same document object: New calls OnNewDocument, Open calls
// OnOpenDocument and takes the path only when it succeeded (a refused file changes neither the
// document, nor its path and title, nor the recent-file list). It does not ask whether to save
// the changes: the commands that call it (CWinApp) do that first. The frame's caption follows the
// document's title.
// Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CDocument;
class CFrameWnd;
class CView;

class CSingleDocTemplate {
public:
    CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> newDocument,
                       std::function<CFrameWnd*()> newFrame, std::function<CView*()> newView);
    ~CSingleDocTemplate();

    template <class Doc, class Frame, class View>
    static CSingleDocTemplate* Create(UINT resourceId) {
        return new CSingleDocTemplate(
            resourceId, [] { return new Doc; }, [] { return new Frame; }, [] { return new View; });
    }

    // path empty: a new document. Returns null when creation or opening failed (a file that
    // cannot be opened has already been reported).
    CDocument* OpenDocumentFile(const std::string& path, BOOL makeVisible = TRUE);
    // Opens the file at path (OnOpenDocument, same refusals) as an untitled copy: the document
    // takes neither the path nor a recent-file entry, so that Save asks for a name and never
    // writes the original. Only once the document exists; null when refused (already reported).
    CDocument* OpenDocumentCopy(const std::string& path);
    // Opens bytes that come from no file (OnOpenBytes, refusals naming source) as an untitled
    // document. Only once the document exists; null when refused (already reported).
    CDocument* OpenDocumentBytes(std::string_view bytes, const std::string& source);
    // The fields of the document template string (string resourceId), in order, one a line:
    // filterName is the file dialogs' filter ("Escenas de Quorvane (*.qvn)"), filterExt the
    // extension with its dot (".qvn"), which Save As adds to a name that has none.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    // One field of the document template string; empty when the string has no such field.
    std::string GetDocString(int index) const;

    CDocument* GetDocument() const;
    CFrameWnd* GetFrame() const;
    UINT GetResourceId() const { return m_resourceId; }

private:
    // After the document was given new contents: the view starts over, the caption follows.
    CDocument* ShowNewContents();

    UINT m_resourceId;
    std::function<CDocument*()> m_newDocument;
    std::function<CFrameWnd*()> m_newFrame;
    std::function<CView*()> m_newView;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame; // owns the view through the frame
};
