// A document, a frame with a status bar and the simulation view, made through a single-document
// template with the program's resources, on the offscreen platform. Tests drive the real view with
// simulated mouse and key events and settle the model's workers before they look at the grid.
#pragma once

#include "ViewInput.h"
#include "ViewPicture.h"
#include "WaitFor.h"
#include "WorldPixels.h"

#include "model/CElectricCharge.h"
#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/DocumentTestAccess.h"
#include "model/PhysicalConstants.h"
#include "platform/core/StandardIds.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/CControlBars.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CSingleDocTemplate.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowStyles.h"
#include "resources/QuorvaneResources.h"
#include "resources/Resource.h"
#include "view/CQuorvaneView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A main window with the message pane, where the view writes its repaint text, and the pane
// where it writes the words for what lies under its keyboard cursor.
class ViewTestFrame : public CFrameWnd {
public:
    int OnCreate(CREATESTRUCT* cs) override {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
            return -1;
        const UINT panes[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
        m_statusBar.SetIndicators(panes, 3);
        m_statusBar.SetPaneInfo(1, ID_INDICATOR_POINT, SBPS_STRETCH, 0);
        m_statusBar.SetPaneInfo(2, ID_INDICATOR_VALUES, SBPS_NORMAL, 330);
        return 0;
    }
    CStatusBar m_statusBar;
};

class ViewTest : public ::testing::Test {
protected:
    // Client size of the view: 1400 x 1400 pixels show the whole world, one pixel per 50/7 units.
    static constexpr int kClientSize = kTestPlanePixels;

    void SetUp() override {
        InstallQuorvaneResources();
        m_template.reset(
            CSingleDocTemplate::Create<CQuorvaneDoc, ViewTestFrame, CQuorvaneView>(IDR_MAINFRAME));
        doc = dynamic_cast<CQuorvaneDoc*>(m_template->OpenDocumentFile(""));
        ASSERT_NE(doc, nullptr);
        frame = dynamic_cast<ViewTestFrame*>(m_template->GetFrame());
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CQuorvaneView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        view->ForgetFirstPaintForTesting();
        // The tests choose the fixed scale as a user would, so that a size they give the view
        // does not fit the plane by itself; the tests of that rule leave the choice unmade.
        if (m_chooseFixedScale)
            view->SetFitPlane(false);
        AfxResizeClient(view, kClientSize, kClientSize);
        Settle();
        CRect client;
        view->GetClientRect(&client);
        ASSERT_EQ(client.Width(), kClientSize);
        ASSERT_EQ(client.Height(), kClientSize);
    }

    void TearDown() override {
        if (doc)
            doc->WaitForIdleForTesting();
        m_template.reset();
    }

    // The client pixel of a world point (world points on multiples of 50 map to whole pixels).
    static CPoint Pixel(int x, int y) { return WorldPixel(x, y); }

    void Press(int x, int y) { AfxSimulateMouse(view, TestMouse::LeftDown, Pixel(x, y)); }
    void Release(int x, int y) { AfxSimulateMouse(view, TestMouse::LeftUp, Pixel(x, y)); }
    void Move(int x, int y) { AfxSimulateMouse(view, TestMouse::Move, Pixel(x, y)); }
    void Click(int x, int y) {
        Press(x, y);
        Release(x, y);
    }
    void RightClick(int x, int y) { AfxSimulateMouse(view, TestMouse::RightDown, Pixel(x, y)); }
    void Key(UINT vk) { AfxSimulateKey(view, vk); }
    void Command(UINT id) { ASSERT_TRUE(frame->SendCommand(id)); }
    // File New as the application does it: the template reuses the same document.
    void FileNew() { ASSERT_EQ(m_template->OpenDocumentFile(""), doc); }

    // Runs the command's update rule chain as the toolbar does.
    CCmdUI State(UINT id) {
        CCmdUI ui(id);
        frame->UpdateCommandUI(&ui);
        return ui;
    }

    // Shows or hides the seed points through their command, as the user does.
    void ShowControlPoints(bool show) {
        if (doc->GetDisplay().showControlPoints != show)
            Command(ID_SHOW_CONTROL_POINTS);
        ASSERT_EQ(doc->GetDisplay().showControlPoints, show);
    }

    // The document's animation period, which the view's timer takes when it starts.
    void SetAnimationPeriod(unsigned milliseconds) {
        DisplaySettings display = doc->GetDisplay();
        display.animationPeriod = milliseconds;
        doc->SetDisplay(display);
    }
    unsigned AnimationPeriod() const { return doc->GetDisplay().animationPeriod; }
    // Tests that call OnTimer themselves set the real timer so far apart that it never ticks.
    void QuietTimer() { SetAnimationPeriod(600000); }

    // Waits for the grid rebuild and the retrace, then delivers pending events (paints too).
    void Settle() {
        doc->WaitForIdleForTesting();
        AfxPumpMessages();
    }

    // A charge placed with the charge tool at a world point; null when none was placed.
    CElectricCharge* PlaceCharge(int x, int y, bool positive = true) {
        const std::size_t before = doc->Charges().GetCount();
        ClickCharge(*frame, *view, Pixel(x, y), positive);
        return doc->Charges().GetCount() > before ? doc->Charges().GetTail() : nullptr;
    }
    CEquipotentiel* PlaceLine(int x, int y) {
        const CQuorvaneView::ToolMode previous = view->Tool();
        view->SelectTool(CQuorvaneView::kToolEquipotential); // the button needs a charge
        Click(x, y);
        view->SelectTool(previous);
        return doc->Equipotentials().IsEmpty() ? nullptr : doc->Equipotentials().GetTail();
    }
    CMobileCharge* PlaceMobile(int x, int y) {
        Command(ID_TOOL_MOBILE);
        Click(x, y);
        return DocumentTestAccess::MobileCharge(*doc);
    }

    // The grid node's potential as the superposition of the charges at their current places.
    double ExpectedPotential(int i, int j) const {
        double v = 0.0;
        POSITION pos = doc->Charges().GetHeadPosition();
        while (pos) {
            const CElectricCharge* c = doc->Charges().GetNext(pos);
            const double dx = (100.0 * i - c->m_position.x) * kMetresPerWorldUnit;
            const double dy = (100.0 * j - c->m_position.y) * kMetresPerWorldUnit;
            const double r = std::sqrt(dx * dx + dy * dy);
            v += (c->m_sign == ChargeSign::Positive ? 1.0 : -1.0) * kVoltMetresPerNanocoulomb *
                 c->m_charge / r;
        }
        return v;
    }

    // Every visible node's potential equals the superposition of the charges where they are.
    void ExpectSettled() const {
        for (int i = 0; i <= 100; i += 7)
            for (int j = 100; j >= 0; j -= 9)
                ASSERT_NEAR(doc->Node(i, j).m_potential, ExpectedPotential(i, j), 1e-6)
                    << i << "," << j;
    }

    // The whole scene drawn afresh by the view's paint (see ViewPicture.h).
    std::unique_ptr<CBitmap> RenderBackBuffer() {
        std::unique_ptr<CBitmap> picture = DrawViewPicture(*view);
        EXPECT_NE(picture, nullptr);
        return picture;
    }
    static COLORREF At(const CBitmap& b, int x, int y) {
        const CPoint p = Pixel(x, y);
        return b.GetPixel(p.x, p.y);
    }

    std::string StatusText() const { return frame->m_statusBar.GetPaneText(0); }
    std::string PointPaneText() const { return frame->m_statusBar.GetPaneText(1); }

    CQuorvaneDoc* doc = nullptr;
    ViewTestFrame* frame = nullptr;
    CQuorvaneView* view = nullptr;
    // False in the tests of the fitted view's own rule, which run without the user's choice.
    bool m_chooseFixedScale = true;

private:
    std::unique_ptr<CSingleDocTemplate> m_template;
};
