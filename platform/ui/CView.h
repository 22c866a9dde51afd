// CView: the window that shows a document inside a frame. Its paint handler makes a CPaintDC
// and calls OnDraw. It is the first target of command routing; commands it does not handle go
// on to its document. Interface thread only.
#pragma once

#include "platform/ui/CWnd.h"

class CDC;
class CDocument;

class CView : public CWnd {
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }

    virtual void OnDraw(CDC* dc) = 0;
    // After the view is attached to its document and shown for the first time.
    virtual void OnInitialUpdate() {}

    void OnPaint() override;
    // The view's own handlers first, then the document's.
    BOOL OnCmdMsg(UINT id, CCmdUI* updateUI) override;

    // Called by the framework: creates the view's window inside the frame's client area.
    BOOL Create(CFrameWnd* frame, CDocument* document);

private:
    CDocument* m_document = nullptr;
};
