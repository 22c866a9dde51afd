/*
 * Builds and owns one document with its frame and view, and reuses them for later opens. The first
 * OpenDocumentFile creates all three through the factories and keeps them only once loading has
 * succeeded. Later calls, and the copy and bytes variants, load into the same document and end in
 * ShowNewContents. The document's title callback holds a plain pointer to the frame, so it is
 * cleared before the frame goes.
 */
#include "platform/ui/CSingleDocTemplate.h"

#include "platform/core/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ResourceCatalogue.h"
#include "platform/ui/VirtualKeys.h"

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, std::function<CDocument*()> newDocument,
                                       std::function<CFrameWnd*()> newFrame,
                                       std::function<CView*()> newView)
    : m_resourceId(resourceId), m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)), m_newView(std::move(newView)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The frame (with its view) goes first: the view may still look at its document.
    if (m_document)
        m_document->SetTitleChangedCallback(nullptr);
    // The application's pointer is cleared while the frame still exists, so it never points to a
    // deleted window.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == m_frame.get())
        app->m_pMainWnd = nullptr;
    m_frame.reset();
    m_document.reset();
}

CDocument* CSingleDocTemplate::GetDocument() const {
    return m_document.get();
}

CFrameWnd* CSingleDocTemplate::GetFrame() const {
    return m_frame.get();
}

// Returns the piece at the given index of the newline-separated resource string. For "a\nb\nc",
// index 1 removes "a\n" and returns "b"; index 3 runs out of newlines and returns an empty string.
std::string CSingleDocTemplate::GetDocString(int index) const {
    std::string text = AfxLoadString(m_resourceId);
    for (int i = 0; i < index; ++i) {
        auto newline = text.find('\n');
        if (newline == std::string::npos)
            return {};
        text.erase(0, newline + 1);
    }
    return text.substr(0, text.find('\n'));
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const std::string& path, BOOL makeVisible) {
    if (m_document) {
        // One document for the program's whole life: New and Open work on it again.
        CDocument* doc = m_document.get();
        if (path.empty()) {
            if (!doc->OnNewDocument())
                return nullptr;
        } else {
            if (!doc->OnOpenDocument(path))
                return nullptr;
            // The path is set only after a successful load. On this branch makeVisible is not
            // used.
            doc->SetPathName(path);
        }
        return ShowNewContents();
    }

    // Locals are destroyed in reverse order, so on an early return the frame and its view go
    // before the document, as in the destructor.
    std::unique_ptr<CDocument> doc(m_newDocument ? m_newDocument() : nullptr);
    if (!doc)
        return nullptr;
    std::unique_ptr<CFrameWnd> frame(m_newFrame ? m_newFrame() : nullptr);
    if (!frame || !frame->LoadFrame(m_resourceId))
        return nullptr;
    CView* view = m_newView ? m_newView() : nullptr;
    if (view == nullptr)
        return nullptr;
    // The frame takes the view before Create is tried, so a failed Create does not leak it.
    frame->AdoptView(view);
    if (!view->Create(frame.get(), doc.get()))
        return nullptr;
    // The plain pointer stays valid when the unique_ptr moves into m_frame below.
    CFrameWnd* framePtr = frame.get();
    doc->SetTitleChangedCallback([framePtr] { framePtr->UpdateFrameTitle(); });

    if (path.empty()) {
        if (!doc->OnNewDocument()) {
            doc->SetTitleChangedCallback(nullptr);
            return nullptr;
        }
    } else {
        if (!doc->OnOpenDocument(path)) {
            doc->SetTitleChangedCallback(nullptr);
            return nullptr;
        }
        doc->SetPathName(path);
    }

    // Ownership moves only here, so a failed first open leaves the template empty and the next
    // call builds everything afresh.
    m_document = std::move(doc);
    m_frame = std::move(frame);
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == nullptr)
        app->m_pMainWnd = m_frame.get();
    view->OnInitialUpdate();
    m_frame->UpdateFrameTitle();
    if (makeVisible) {
        int show = SW_SHOW;
        // The application's start-up show state is used once, by its main window; -1 marks it as
        // spent and SW_SHOW applies from then on.
        if (app && app->m_pMainWnd == m_frame.get() && app->m_nCmdShow != -1) {
            show = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        m_frame->ShowWindow(show);
    }
    return m_document.get();
}

CDocument* CSingleDocTemplate::OpenDocumentCopy(const std::string& path) {
    if (!m_document || !m_document->OnOpenDocument(path))
        return nullptr;
    // Cleared after loading, so the document is not left tied to the file it was copied from. This
    // needs a document already made by OpenDocumentFile.
    m_document->ClearPathName();
    return ShowNewContents();
}

CDocument* CSingleDocTemplate::OpenDocumentBytes(std::string_view bytes,
                                                 const std::string& source) {
    if (!m_document || !m_document->OnOpenBytes(bytes, source))
        return nullptr;
    m_document->ClearPathName();
    return ShowNewContents();
}

CDocument* CSingleDocTemplate::ShowNewContents() {
    if (m_frame && m_frame->GetActiveView())
        m_frame->GetActiveView()->OnInitialUpdate();
    if (m_frame)
        m_frame->UpdateFrameTitle();
    return m_document.get();
}
