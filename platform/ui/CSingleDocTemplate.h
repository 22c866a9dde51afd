// CSingleDocTemplate: ties one document class, one frame class and one view class to a resource
// number. The first OpenDocumentFile creates the document, the frame (LoadFrame) and the view;
// later calls reuse the same document object: New calls OnNewDocument, Open calls
// OnOpenDocument and takes the path. The frame's caption follows the document's title.
// Interface thread only.
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <string>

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
    // The name part of the document template string (string resourceId).
    std::string GetDocString(int index) const;

    CDocument* GetDocument() const;
    CFrameWnd* GetFrame() const;
    UINT GetResourceId() const { return m_resourceId; }

private:
    UINT m_resourceId;
    std::function<CDocument*()> m_newDocument;
    std::function<CFrameWnd*()> m_newFrame;
    std::function<CView*()> m_newView;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame; // owns the view through the frame
};
