// StartedApplication: test fixture that starts the real application object theApp once per test
// program on the offscreen platform, as a plain start without arguments, and gives the tests its
// frame, view and document. Message boxes are recorded instead of shown. Each test begins with
// the splash picture taken down and the record emptied. Interface thread only.
#pragma once

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class CMainFrame;
class CQuorvaneDoc;
class CQuorvaneView;
class CToolBar;

class StartedApplication : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // What start-up left behind, read before any test touched the interface.
    static bool SplashShownAtStart() { return s_splashShownAtStart; }
    static std::string PaneZeroAtStart() { return s_paneZeroAtStart; }

    CMainFrame* Frame() const;
    CQuorvaneView* View() const;
    CQuorvaneDoc* Doc() const;
    CToolBar& ToolBar() const;
    // Toolbar entry of a command, or -1.
    int ButtonIndex(unsigned int command) const;
    // Places a positive charge with a click of the charge tool at a client point of the view,
    // then goes back to the move tool.
    void ClickCharge(int x, int y);
    std::size_t ChargeCount() const;
    void RemoveAllCharges();
    // Texts of the message boxes shown since the test began.
    static std::vector<std::string>& Messages();

private:
    static bool s_splashShownAtStart;
    static std::string s_paneZeroAtStart;
};
