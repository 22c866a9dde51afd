// Small document, view, frame and application classes for the platform's interface tests, and a
// fixture that starts them through the document template as a program does. Every handler
// writes what it did into a shared log. Interface thread only.
#pragma once

#include "TestCatalogue.h"

#include "platform/core/AfxHooks.h"
#include "platform/core/CDocument.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Commands handled at one level of the routing chain, or at two of them.
inline constexpr UINT kViewAndDocument = 33001;
inline constexpr UINT kDocumentAndFrame = 33002;
inline constexpr UINT kFrameAndApplication = 33003;
inline constexpr UINT kApplicationOnly = 33004;

std::vector<std::string>& TestLog();

class TestDocument : public CDocument {
public:
    TestDocument();
    ~TestDocument() override;
    static int s_alive;
};

class TestView : public CView {
public:
    TestView();
    void OnDraw(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;

    bool alphaEnabled = true;
    bool alphaChecked = false;
    std::string alphaText;   // the menu item's text the rule sets; empty: none
    std::string alphaPrompt; // the prompt the rule sets; empty: none
    UINT cursor = 0;         // resource shown over the view, 0 for the standard arrow
    int draws = 0;
    int ticks = 0;
    std::vector<UINT_PTR> tickIds; // the timer of each tick, in order
    int TicksOf(UINT_PTR id) const;
    std::function<void(CDC*)> drawer;
    std::vector<CSize> sizes;
};

class TestFrame : public CFrameWnd {
public:
    TestFrame();
    int OnCreate(CREATESTRUCT* cs) override;
    static bool s_refuseCreation;

    CToolBar m_toolBar;
    CStatusBar m_statusBar;
};

class TestApp : public CWinApp {
public:
    TestApp();
    BOOL PreTranslateMessage(MSG* msg) override;

    // Decides whether PreTranslateMessage consumes a message; null consumes nothing.
    std::function<bool(const MSG&)> consume;
    std::vector<MSG> messages;
};

// Starts the test application with its template and first, untitled document; the frame is
// shown. Message boxes are recorded instead of shown.
class InterfaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TestFrame* Frame() const;
    TestView* View() const;
    CDocument* Document() const;

    std::unique_ptr<TestApp> m_app;
    std::vector<std::string> m_messages;
};
