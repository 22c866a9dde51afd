// The Ver menu's "Ajustar el plano a la ventana": with the whole plane fitted to the window,
// clicks, drags, the properties dialog and the cursor land where the picture shows them, the map
// covers the whole plane, and the choice is kept in the application's settings.

#include "ViewFixture.h"

#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "dialogs/CSourceProperty.h"
#include "model/DocumentTestAccess.h"
#include "platform/core/CRecordingDC.h"
#include "platform/ui/CWinApp.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace {

class FitPlaneTest : public ViewTest {
protected:
    // Resizes the client area and fits the plane with the item's key, as the user does.
    void FitTo(int width, int height) {
        AfxResizeClient(view, width, height);
        if (!view->IsPlaneFitted())
            AfxSimulateKey(view, 'F', MK_CONTROL);
        ASSERT_TRUE(view->IsPlaneFitted());
        ASSERT_EQ(State(ID_VIEW_FIT_PLANE).GetCheck(), 1);
    }

    // The client pixel of a world point with the plane fitted: the plane spans the client's
    // smaller side, centred on the other axis.
    CPoint FitPixel(int x, int y) const {
        CRect client;
        view->GetClientRect(&client);
        const int side = std::min(client.Width(), client.Height());
        return WorldPixel(x, y, CPoint((client.Width() - side) / 2, (client.Height() - side) / 2),
                          side);
    }
};

TEST_F(FitPlaneTest, AClickLandsOnTheWorldPointThatTheFittedMappingGives) {
    struct Case {
        int width, height;
        CPoint pixel;
        CPoint world;
    };
    const Case cases[] = {
        // A laptop: the plane spans the 768-pixel height, 299 pixels in from the left edge.
        {1366, 768, {299, 0}, {0, 10000}},
        {1366, 768, {683, 384}, {5000, 5000}},
        {1366, 768, {400, 500}, {1315, 3490}},
        {1366, 768, {1066, 767}, {9987, 13}},
        // A projector's view, 700 pixels high.
        {1024, 700, {512, 350}, {5000, 5000}},
        {1024, 700, {169, 693}, {100, 100}},
        // Taller than wide: the plane spans the width, 150 pixels down from the top edge.
        {600, 900, {300, 450}, {5000, 5000}},
        {600, 900, {30, 165}, {500, 9750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                     std::to_string(c.pixel.x) + "," + std::to_string(c.pixel.y));
        FitTo(c.width, c.height);
        ClickCharge(*frame, *view, c.pixel);
        ASSERT_EQ(doc->Charges().GetCount(), 1u);
        EXPECT_EQ(doc->Charges().GetHead()->m_position, CFloatPoint(c.world.x, c.world.y, 0));
        doc->DeleteCharge(doc->Charges().GetHead());
    }
}

// A drag, the cursor's hit test and the properties dialog follow the fitted mapping too.
TEST_F(FitPlaneTest, DragCursorAndDialogFollowTheFittedMapping) {
    FitTo(1366, 768);
    ClickCharge(*frame, *view, FitPixel(5050, 2050));
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    CElectricCharge* charge = doc->Charges().GetHead();

    AfxSimulateMouse(view, TestMouse::Move, FitPixel(5050, 2050));
    EXPECT_FALSE(AfxGetWindowCursor(view).arrow); // the open hand over the charge
    AfxSimulateMouse(view, TestMouse::Move, FitPixel(7050, 2050));
    EXPECT_TRUE(AfxGetWindowCursor(view).arrow);

    AfxSimulateMouse(view, TestMouse::LeftDown, {683, 613}); // world (5000, 2018)
    AfxSimulateMouse(view, TestMouse::Move, {400, 500});     // world (1315, 3490)
    AfxSimulateMouse(view, TestMouse::LeftUp, {400, 500});
    EXPECT_EQ(charge->m_position, CFloatPoint(1315, 3490, 0));

    ModalDialogAnswer answering([](CDialog& d) {
        d.SetDlgItemText(IDC_NANOCOULOMBS, "4");
        ClickDialogButton(d, IDOK);
    });
    AfxSimulateMouse(view, TestMouse::RightDown, {400, 500});
    EXPECT_EQ(answering.Shown(), 1);
    EXPECT_EQ(charge->m_charge, 4.0);
}

// At the laptop size the fixed scale shows only the top 47 % of the plane; fitted, a charge in
// the lower half is seen with the map around it, the map reaches every edge of the plane, and
// the plane is centred between two white margins.
TEST_F(FitPlaneTest, AChargeInTheLowerHalfIsSeenWithItsMap) {
    view->ForgetFirstPaintForTesting();
    AfxResizeClient(view, 1366, 768);
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_TRUE(view->HasPainted());
    ASSERT_EQ(doc->VisibleBlock().rows, 56);

    FitTo(1366, 768);
    EXPECT_EQ(doc->VisibleBlock().columns, kGridNodes);
    EXPECT_EQ(doc->VisibleBlock().rows, kGridNodes);
    ClickCharge(*frame, *view, FitPixel(5050, 2050));
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    Settle();
    EXPECT_TRUE(ExpectModelSettled(*doc));

    auto image = RenderBackBuffer();
    // Each node's cell shows its colour, sampled 30 units in from the plane's edges.
    for (int i = 0; i <= 100; i += 10)
        for (int j = 0; j <= 100; j += 10) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            const int x = std::clamp(100 * i, 30, 9970);
            const int y = std::clamp(100 * j, 30, 9970);
            const CPoint p = FitPixel(x, y);
            EXPECT_EQ(image->GetPixel(p.x, p.y), doc->Node(i, j).m_color);
        }
    EXPECT_EQ(image->GetPixel(FitPixel(5000, 100).x, 767), doc->Node(50, 0).m_color);
    for (const int x : {0, 290, 1075, 1365})
        EXPECT_EQ(image->GetPixel(x, 400), RGB(255, 255, 255)) << x;
}

// In the fitted view the margins beside the plane stay white: zero lines that cross the plane
// from edge to edge and the grid lines stop at its edges, on a wide window and on a tall one.
TEST_F(FitPlaneTest, NothingIsDrawnOverTheMargins) {
    Command(ID_SHOW_GRID_LINES);
    const struct {
        int width, height;
        bool horizontalLine; // the dipole's zero line runs across the margins' side
    } cases[] = {{1366, 768, true}, {600, 900, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        doc->DeleteAllEquipotentials();
        while (!doc->Charges().IsEmpty())
            doc->DeleteCharge(doc->Charges().GetHead());
        FitTo(c.width, c.height);
        // Equal and opposite charges: the zero line between them runs straight off the plane.
        if (c.horizontalLine) {
            ::PlaceCharge(*doc, ChargeSign::Positive, 5000, 3000);
            ::PlaceCharge(*doc, ChargeSign::Negative, 5000, 7000);
            DocumentTestAccess::CreateEquipotential(*doc, CFloatPoint(2000, 5000));
        } else {
            ::PlaceCharge(*doc, ChargeSign::Positive, 3000, 5000);
            ::PlaceCharge(*doc, ChargeSign::Negative, 7000, 5000);
            DocumentTestAccess::CreateEquipotential(*doc, CFloatPoint(5000, 2000));
        }
        Settle();
        // The line itself is there, reaching both edges of the plane (seen without the grid,
        // whose line at 5000 would cover it).
        Command(ID_SHOW_GRID_LINES);
        auto image = RenderBackBuffer();
        const CPoint west = c.horizontalLine ? FitPixel(50, 5000) : FitPixel(5000, 50);
        const CPoint east = c.horizontalLine ? FitPixel(9950, 5000) : FitPixel(5000, 9950);
        EXPECT_EQ(image->GetPixel(west.x, west.y), RGB(0, 255, 0));
        EXPECT_EQ(image->GetPixel(east.x, east.y), RGB(0, 255, 0));
        Command(ID_SHOW_GRID_LINES);
        image = RenderBackBuffer();
        const CPoint topLeft = FitPixel(0, 10000), bottomRight = FitPixel(10000, 0);
        int drawn = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool margin = x < topLeft.x - 1 || x > bottomRight.x + 1 ||
                                    y < topLeft.y - 1 || y > bottomRight.y + 1;
                drawn += margin && image->GetPixel(x, y) != RGB(255, 255, 255);
            }
        EXPECT_EQ(drawn, 0);
    }
}

// With the client's edges outside the plane, the grid lines still fall on the world's hundreds,
// black on its thousands, the plane's own edges are among them, and none reaches the margins.
TEST_F(FitPlaneTest, GridLinesFallOnTheWorldsHundreds) {
    FitTo(1366, 768);
    Command(ID_SHOW_GRID_LINES);
    CRecordingDC dc;
    view->PrepareMapping(&dc);
    view->DrawContents(&dc);
    std::set<int> verticals;
    for (const auto& call : dc.Calls()) {
        if (call.kind != CRecordingDC::Kind::Line)
            continue;
        const bool vertical = call.rect.left == call.rect.right;
        const int at = vertical ? call.rect.left : call.rect.top;
        EXPECT_EQ(at % 100, 0) << at;
        EXPECT_EQ(call.pen.Color(), at % 1000 == 0 ? RGB(0, 0, 0) : RGB(192, 192, 192)) << at;
        if (vertical)
            verticals.insert(at);
        for (int end : {call.rect.left, call.rect.top, call.rect.right, call.rect.bottom}) {
            EXPECT_GE(end, 0) << at;
            EXPECT_LE(end, 10000) << at;
        }
    }
    EXPECT_EQ(*verticals.begin(), 0);
    EXPECT_EQ(*verticals.rbegin(), 10000);
}

// With the plane fitted, each object is grabbed as far from its centre on the screen as at the
// fixed scale (a charge of 1 nC 14 pixels, the mobile charge 11), and a seed point, two or three
// pixels there, five. On the laptop's view one pixel is about 13 units.
TEST_F(FitPlaneTest, ObjectsAreGrabbedAsFarOnTheScreenAsAtTheFixedScale) {
    enum class Object { Charge, Seed, Mobile };
    struct Case {
        Object object;
        int pixels; // to the right of the object's centre
        bool grabbed;
    };
    const Case cases[] = {
        {Object::Charge, 13, true}, {Object::Charge, 16, false}, {Object::Seed, 4, true},
        {Object::Seed, 7, false},   {Object::Mobile, 10, true},  {Object::Mobile, 13, false},
    };
    FitTo(1366, 768);
    const CFloatPoint centre(5000, 5000, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.object)) + " at " +
                     std::to_string(c.pixels) + " px");
        CElectricCharge* charge = nullptr;
        CEquipotentiel* line = nullptr;
        switch (c.object) {
        case Object::Charge:
            charge = doc->PlaceCharge(ChargeSign::Positive, centre);
            break;
        case Object::Seed:
            line = doc->PlaceEquipotential(centre);
            break;
        case Object::Mobile:
            doc->NewMobileCharge();
            doc->PlaceMobileCharge(centre);
            break;
        }
        const CPoint at = FitPixel(5000, 5000);
        AfxSimulateMouse(view, TestMouse::LeftDown, {at.x + c.pixels, at.y});
        AfxSimulateMouse(view, TestMouse::Move, {at.x + c.pixels, at.y + 100});
        AfxSimulateMouse(view, TestMouse::LeftUp, {at.x + c.pixels, at.y + 100});
        const bool moved = charge ? charge->m_position.y < 5000
                           : line ? line->m_seedY < 5000
                                  : doc->MobileCharge()->m_startPosition.y < 5000;
        EXPECT_EQ(moved, c.grabbed);
        if (charge)
            doc->DeleteCharge(charge);
        if (line)
            doc->DeleteEquipotential(line);
        if (doc->MobileCharge())
            doc->DeleteMobile();
    }
}

// In a fitted view one pixel high the plane is one pixel wide: a pixel of the view 300 to its
// right lies three million units out. A charge placed there stops at the coordinates a scene file
// holds, and the scene saved then opens again with it there.
TEST_F(FitPlaneTest, AChargePlacedFarOutsideATinyPlaneStaysWithinWhatAFileHolds) {
    FitTo(1000, 1);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_EQ(client.Height(), 1);
    ClickCharge(*frame, *view, CPoint(client.Width() / 2 + 300, 0));
    ASSERT_EQ(doc->Charges().GetCount(), 1u);
    const CFloatPoint placed = doc->Charges().GetHead()->m_position;
    EXPECT_EQ(placed.x, kSceneMaxCoordinate);
    const std::string file = ::testing::TempDir() + "lejos.qvn";
    ASSERT_TRUE(doc->OnSaveDocument(file));
    CQuorvaneDoc reopened;
    EXPECT_TRUE(reopened.OnOpenDocument(file));
    std::remove(file.c_str());
    ASSERT_EQ(reopened.Charges().GetCount(), 1u);
    EXPECT_EQ(reopened.Charges().GetHead()->m_position, placed);
}

// Until the user chooses, the plane is fitted exactly when it does not fit the plane's part of
// the view at the fixed scale (the legend's strip takes its part of the width), whatever the
// order of the sizes; once the item is chosen, the size no longer decides. With the whole plane in
// view, Home takes the keyboard cursor to its centre.
class AutoFitTest : public FitPlaneTest {
protected:
    void SetUp() override {
        m_chooseFixedScale = false;
        FitPlaneTest::SetUp();
    }
};

TEST_F(AutoFitTest, ThePlaneIsFittedExactlyWhenItDoesNotFitAtTheFixedScale) {
    struct Case {
        int width, height;
        bool legend;
        bool fitted;
    };
    const Case cases[] = {
        {1366, 661, false, true},  {1920, 973, false, true},  {1400, 1400, false, false},
        {1399, 1400, false, true}, {1400, 1399, false, true}, {1700, 1600, false, false},
        {1400, 1400, true, true},  {1700, 1600, true, false}, {300, 200, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) +
                     (c.legend ? " with the legend" : ""));
        if (view->IsLegendShown() != c.legend)
            Command(ID_VIEW_LEGEND);
        AfxResizeClient(view, c.width, c.height);
        Settle();
        EXPECT_EQ(view->IsPlaneFitted(), c.fitted);
        EXPECT_EQ(State(ID_VIEW_FIT_PLANE).GetCheck(), c.fitted ? 1 : 0);
        // Fitted or not, each of these views shows the whole plane.
        AfxSimulateKey(view, VK_HOME, 0);
        EXPECT_EQ(view->KeyCursor(), CPoint(5000, 5000));
    }
    if (view->IsLegendShown())
        Command(ID_VIEW_LEGEND);

    // The user's choice wins over the size, either way.
    AfxResizeClient(view, 1366, 661);
    ASSERT_TRUE(view->IsPlaneFitted());
    Command(ID_VIEW_FIT_PLANE);
    for (const CPoint size : {CPoint(1366, 661), CPoint(1700, 1700), CPoint(800, 600)}) {
        AfxResizeClient(view, size.x, size.y);
        EXPECT_FALSE(view->IsPlaneFitted()) << size.x << " x " << size.y;
    }
    Command(ID_VIEW_FIT_PLANE);
    AfxResizeClient(view, 1700, 1700);
    EXPECT_TRUE(view->IsPlaneFitted());
}

// The choice is written to the application's settings when it changes, and a view made by a
// later start of the application reads it back.
TEST_F(FitPlaneTest, TheChoiceSurvivesARestart) {
    EXPECT_FALSE(view->IsPlaneFitted());
    {
        CWinApp first("AjustePlano");
        first.SetRegistryKey("Pruebas de Quorvane");
        ASSERT_EQ(AfxGetApp(), &first);
        Command(ID_VIEW_FIT_PLANE);
        EXPECT_TRUE(view->IsPlaneFitted());
        CQuorvaneView sameStart;
        EXPECT_TRUE(sameStart.IsPlaneFitted());
    }
    {
        CWinApp second("AjustePlano");
        second.SetRegistryKey("Pruebas de Quorvane");
        CQuorvaneView restarted;
        EXPECT_TRUE(restarted.IsPlaneFitted());
        AfxSimulateKey(view, 'F', MK_CONTROL);
        EXPECT_FALSE(view->IsPlaneFitted());
    }
    CWinApp third("AjustePlano");
    third.SetRegistryKey("Pruebas de Quorvane");
    CQuorvaneView again;
    EXPECT_FALSE(again.IsPlaneFitted());
}

} // namespace
