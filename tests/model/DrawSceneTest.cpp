// Scene drawing, checked call by call on a recording device context.
#include "DocumentFixture.h"
#include "ModelChecks.h"

#include "model/CEquipotentiel.h"
#include "model/CFieldNode.h"
#include "model/CMobileCharge.h"
#include "model/DocumentTestAccess.h"
#include "model/DrawArrowHead.h"
#include "platform/core/CRecordingDC.h"

#include <numbers>

#include <cmath>
#include <vector>

namespace {

using Kind = CRecordingDC::Kind;
using Call = CRecordingDC::Call;

// Draws model objects or a whole document on a CRecordingDC and compares the recorded calls by
// kind, rectangle, pen, brush and background mode. The scene tests choose the layers, place
// charges, lines or a mobile charge, call DrawScene and pick calls out of the record, often
// through OfKind, which keeps their order. Calls pile up in the context, so a test that draws
// again clears it first. Scene coordinates grow upwards, which is why the top of an expected
// circle or cell is larger than its bottom.
std::vector<Call> OfKind(const CRecordingDC& dc, Kind kind) {
    std::vector<Call> calls;
    for (const Call& c : dc.Calls())
        if (c.kind == kind)
            calls.push_back(c);
    return calls;
}

// A line is recorded with its start as the top left corner and its end as the bottom right. The
// corners are not sorted, so a comparison also checks the direction of the stroke.
CRect Line(int x1, int y1, int x2, int y2) {
    return CRect(x1, y1, x2, y2);
}

class DrawSceneTest : public DocumentFixture {
protected:
    CRecordingDC m_dc;

    // Hides every optional layer, so a test sees only what it switches on.
    void HideOptionalLayers() {
        DisplaySettings display = m_doc.GetDisplay();
        display.showVoltage = display.showField = display.showEquipotentials = false;
        display.showControlPoints = display.showForces = false;
        m_doc.SetDisplay(display);
        // The trajectory's switch is a member of the document and not of DisplaySettings, so
        // SetDisplay does not reach it.
        m_doc.m_showTrajectory = FALSE;
    }
    // Shows one layer of the display settings.
    void Show(bool DisplaySettings::*layer) {
        // Starts from the current settings and changes one flag, so several calls in a row add up
        // their layers.
        DisplaySettings display = m_doc.GetDisplay();
        display.*layer = true;
        m_doc.SetDisplay(display);
    }
};

TEST_F(DrawSceneTest, PositiveAndNegativeCharges) {
    CElectricCharge plus(ChargeSign::Positive, CFloatPoint(500, 500), 1.0);
    plus.DrawCharge(&m_dc);
    const auto& calls = m_dc.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::Ellipse);
    // A charge of 1.0 has a radius of 100: 500 - 100 = 400 and 500 + 100 = 600.
    EXPECT_EQ(calls[0].rect, CRect(400, 600, 600, 400));
    EXPECT_EQ(calls[0].brush.Color(), RGB(255, 0, 0));
    EXPECT_EQ(calls[0].pen, CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    // Each stroke of the sign starts half a radius before the centre and ends one unit past half a
    // radius after it: 500 - 50 = 450 and 500 + 50 + 1 = 551.
    EXPECT_EQ(calls[1].rect, Line(450, 500, 551, 500));
    EXPECT_EQ(calls[2].rect, Line(500, 550, 500, 449));
    for (int k : {1, 2}) {
        // The geometric pen is what later tests use to tell a charge's sign from arrows.
        EXPECT_TRUE(calls[k].pen.IsGeometric());
        EXPECT_EQ(calls[k].pen.EndCap(), PS_ENDCAP_SQUARE);
        EXPECT_EQ(calls[k].pen.DashStyle(), PS_SOLID);
        EXPECT_EQ(calls[k].pen.Width(), 16);
        EXPECT_EQ(calls[k].pen.Color(), RGB(255, 255, 255));
    }

    m_dc.Clear();
    CElectricCharge minus(ChargeSign::Negative, CFloatPoint(1234.9, 777.2), 3.0);
    minus.DrawCharge(&m_dc);
    ASSERT_EQ(m_dc.Calls().size(), 2u);
    // The fractions are dropped and the radius is 300: 1234.9 gives 1234 - 300 = 934 on the left
    // and 1234 + 300 = 1534 on the right.
    EXPECT_EQ(m_dc.Calls()[0].rect, CRect(934, 1077, 1534, 477));
    EXPECT_EQ(m_dc.Calls()[0].brush.Color(), RGB(0, 0, 255));
    EXPECT_EQ(m_dc.Calls()[1].rect, Line(1084, 777, 1385, 777));
}

TEST_F(DrawSceneTest, WholeSceneDrawsACellPerVisibleNode) {
    // The block is 60 columns by 46 rows from the top left: columns 0 to 59, rows 100 down to 55.
    // That makes node (59, 55) the last cell.
    m_doc.SetVisibleBlock({60, 46});
    HideOptionalLayers();
    Show(&DisplaySettings::showVoltage);
    // Cells need at least one charge; a scene without charges draws none.
    Place(ChargeSign::Positive, 5000, 8000);
    m_doc.DrawScene(&m_dc, kWholeScene);
    const auto cells = OfKind(m_dc, Kind::Rectangle);
    ASSERT_EQ(cells.size(), 60u * 46u);
    // Column 0 first, from the top row down.
    EXPECT_EQ(cells[0].rect, CRect(-54, 10054, 54, 9946));
    // Nodes stand 100 units apart and a cell reaches 54 to each side of its node, so neighbouring
    // cells overlap by 8 units.
    EXPECT_EQ(cells[1].rect, CRect(-54, 9954, 54, 9846));
    EXPECT_TRUE(cells[0].pen.IsNull());
    EXPECT_EQ(cells[0].brush.Color(), m_doc.Node(0, 100).m_color);
    EXPECT_EQ(cells.back().brush.Color(), m_doc.Node(59, 55).m_color);
}

// A square of side 400 centred on a node draws the 7 x 7 cells within 300 units of it.
TEST_F(DrawSceneTest, PartialRepaintDrawsOnlyTheCellsNearTheArea) {
    HideOptionalLayers();
    Show(&DisplaySettings::showVoltage);
    Place(ChargeSign::Positive, 5000, 8000);
    CRect area(4800, 7200, 5200, 6800); // centred on node (50, 70)
    m_doc.DrawScene(&m_dc, area);
    const auto cells = OfKind(m_dc, Kind::Rectangle);
    ASSERT_EQ(cells.size(), 49u);
    // Node (47, 73) stands at (4700, 7300), so its cell begins at 4700 - 54 = 4646 and at 7300 +
    // 54 = 7354.
    EXPECT_EQ(cells.front().rect, CRect(4646, 7354, 4754, 7246)); // node (47, 73)
    EXPECT_EQ(cells.back().rect, CRect(5246, 6754, 5354, 6646));  // node (53, 67)
    // Adding 54 to the left edge gives back the node's x. The columns at 4600 and 5400 are exactly
    // 400 away and must stay out.
    for (const Call& c : cells)
        EXPECT_LT(std::abs((c.rect.left + 54) - 5000), 400);
}

TEST_F(DrawSceneTest, WithoutChargesNoCellsOrArrowsButEverythingElse) {
    Show(&DisplaySettings::showField);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 3000));
    ASSERT_EQ(line->m_count, 11);
    DocumentTestAccess::CreateMobileCharge(m_doc)->PlaceAt(CFloatPoint(6000, 6000));
    DocumentTestAccess::ComputeMobileForces(m_doc);
    DocumentTestAccess::Trajectory(m_doc).AddTail(CPoint(6000, 6000));
    DocumentTestAccess::Trajectory(m_doc).AddTail(CPoint(6000, 5940));
    m_doc.DrawScene(&m_dc, kWholeScene);
    EXPECT_TRUE(OfKind(m_dc, Kind::Rectangle).empty());
    const auto ellipses = OfKind(m_dc, Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 2u);
    EXPECT_EQ(ellipses[0].rect, CRect(2980, 3020, 3020, 2980)); // the seed
    EXPECT_EQ(ellipses[0].brush.Color(), RGB(0, 255, 0));
    EXPECT_EQ(ellipses[0].pen, CPen(PS_SOLID, 0, RGB(0, 255, 0)));
    EXPECT_EQ(ellipses[1].rect, CRect(5920, 6080, 6080, 5920)); // the mobile charge
    const auto lines = OfKind(m_dc, Kind::Line);
    // 9 segments of the equipotential line, the weight arrow (3) and the trajectory (1).
    ASSERT_EQ(lines.size(), 9u + 3u + 1u);
    EXPECT_EQ(lines[0].pen.Color(), RGB(0, 255, 0));
    EXPECT_EQ(lines.back().rect, Line(6000, 6000, 6000, 5940));
    EXPECT_EQ(lines.back().pen.DashStyle(), PS_DOT);
    // With an opaque background GDI would fill the gaps between the dots with the background
    // colour.
    EXPECT_EQ(lines.back().bkMode, TRANSPARENT);
}

// The polyline leaves out the last stored point: one or two points draw nothing, though the
// seed is drawn whatever the count.
TEST_F(DrawSceneTest, ShortLinesAndTheirSeeds) {
    HideOptionalLayers();
    Show(&DisplaySettings::showEquipotentials);
    Show(&DisplaySettings::showControlPoints);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 3000));
    for (int count : {0, 1, 2, 3, 4}) {
        m_dc.Clear();
        // Shortens the line by hand after tracing; the points themselves stay in the array, so
        // each count draws a prefix of the same square.
        line->m_count = count;
        m_doc.DrawScene(&m_dc, kWholeScene);
        EXPECT_EQ(OfKind(m_dc, Kind::Line).size(), std::size_t(count > 2 ? count - 2 : 0)) << count;
        EXPECT_EQ(OfKind(m_dc, Kind::Ellipse).size(), 1u) << count;
    }
    // Still the record of the last round, count 4: points 0 to 2 are drawn, and the second segment
    // joins points 1 and 2.
    EXPECT_EQ(OfKind(m_dc, Kind::Line)[1].rect, Line(2980, 2980, 2980, 3000));
}

// An open line runs from the far end of its second branch back through the seed and on along
// its first branch; each branch leaves out its last stored point.
TEST_F(DrawSceneTest, AnOpenLineIsDrawnAcrossItsSeed) {
    HideOptionalLayers();
    Show(&DisplaySettings::showEquipotentials);
    CEquipotentiel* line = DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(3000, 3000));
    line->m_open = true;
    // Overwrites the traced points with two straight branches, the first going down from the seed
    // at y = 3000 and the reverse one going up, so that each segment shows its branch.
    for (int k = 0; k < 3; ++k) {
        line->m_points[k] = CPoint(3000, 2980 - 20 * k);
        line->m_reversePoints[k] = CPoint(3000, 3020 + 20 * k);
    }
    // A branch with n points draws n - 1 of them, or none when n is 0. Counts of 1 and 1 leave the
    // seed alone and no segment; 3 and 3 give 2 + 1 + 2 points joined by 4 segments.
    struct Case {
        int first, second;
        std::vector<CRect> segments;
    } cases[] = {
        {0, 0, {}},
        {1, 1, {}},
        {2, 0, {Line(3000, 3000, 3000, 2980)}},
        {0, 2, {Line(3000, 3020, 3000, 3000)}},
        {3,
         3,
         {Line(3000, 3040, 3000, 3020), Line(3000, 3020, 3000, 3000), Line(3000, 3000, 3000, 2980),
          Line(3000, 2980, 3000, 2960)}},
    };
    for (const Case& k : cases) {
        m_dc.Clear();
        line->m_count = k.first;
        line->m_reverseCount = k.second;
        m_doc.DrawScene(&m_dc, kWholeScene);
        std::vector<CRect> drawn;
        for (const Call& c : OfKind(m_dc, Kind::Line))
            drawn.push_back(c.rect);
        // Comparing whole vectors checks the order and direction of the segments as well as their
        // number.
        EXPECT_EQ(drawn, k.segments) << k.first << " + " << k.second;
    }
}

TEST(DrawArrowHeadTest, BarbsRunBackAtFortyFiveDegrees) {
    struct Case {
        double angle;
        CRect first, second;
    } cases[] = {
        {0.0, Line(80, 220, 100, 200), Line(100, 200, 80, 180)},
        {std::numbers::pi / 2, Line(80, 180, 100, 200), Line(100, 200, 120, 180)},
    };
    for (const Case& k : cases) {
        CRecordingDC dc;
        // The tip drops its fractions and becomes (100, 200). At angle 0 each barb ends 20 back
        // and 20 to one side, at (80, 220) and (80, 180). The first stroke runs to the tip and the
        // second away from it.
        DrawArrowHead(&dc, 20, k.angle, 100.7, 200.2);
        ASSERT_EQ(dc.Calls().size(), 2u);
        EXPECT_EQ(dc.Calls()[0].rect, k.first) << k.angle;
        EXPECT_EQ(dc.Calls()[1].rect, k.second) << k.angle;
    }
}

// Arrows stand at every second node; a node where the field cancels draws none.
TEST_F(DrawSceneTest, FieldArrowsSkipNodesWithoutField) {
    HideOptionalLayers();
    Show(&DisplaySettings::showField);
    // The charges stand 50 units either side of node (50, 50), so their fields cancel there, and
    // neither charge lies on a node itself.
    Place(ChargeSign::Positive, 4950, 5000);
    Place(ChargeSign::Positive, 5050, 5000);
    // The cancellation has to be exact: the test counts on this node having no arrow, so a tiny
    // remainder must stop it here.
    ASSERT_EQ(m_doc.Node(50, 50).m_field, CFloatPoint());
    m_doc.DrawScene(&m_dc, kWholeScene);
    std::vector<Call> lines; // the arrows, leaving out the charges' white signs
    for (const Call& c : OfKind(m_dc, Kind::Line))
        if (!c.pen.IsGeometric())
            lines.push_back(c);
    int shafts = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k].pen, CPen(PS_SOLID, 0, RGB(0, 0, 0)));
        EXPECT_NE(lines[k].rect.TopLeft(), CPoint(5000, 5000));
        // Node (50, 60). A shaft starts at its node and its two barbs are recorded right after it,
        // hence k + 1 and k + 2 below.
        if (lines[k].rect.TopLeft() == CPoint(5000, 6000)) {
            // Straight up, away from both charges: shaft and the two barbs.
            ++shafts;
            EXPECT_EQ(lines[k].rect, Line(5000, 6000, 5000, 6100));
            EXPECT_EQ(lines[k + 1].rect, Line(4980, 6080, 5000, 6100));
            EXPECT_EQ(lines[k + 2].rect, Line(5000, 6100, 5020, 6080));
        }
    }
    EXPECT_EQ(shafts, 1);
    // Every second node from 0 to 100 gives 51 a side. Without the cancelled node that is 2600
    // arrows of 3 lines each, 7800 in all.
    EXPECT_EQ(lines.size(), (51u * 51u - 1u) * 3u);
}

TEST_F(DrawSceneTest, MobileChargeWithoutForcesShowsOnlyTheWeightHead) {
    HideOptionalLayers();
    Show(&DisplaySettings::showForces);
    CMobileCharge* m = DocumentTestAccess::CreateMobileCharge(m_doc);
    m->PlaceAt(CFloatPoint(5000.7, 5000.2));
    // A zero weight still draws its arrow: the shaft shrinks to a point and the head keeps its
    // size of 30, pointing down. With no charges placed, no electric or resultant arrow follows.
    m->m_weight = 0.0;
    m->m_sign = ChargeSign::Negative;
    DocumentTestAccess::ComputeMobileForces(m_doc);
    m_doc.DrawScene(&m_dc, kWholeScene);
    const auto ellipses = OfKind(m_dc, Kind::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].rect, CRect(4920, 5080, 5080, 4920));
    EXPECT_EQ(ellipses[0].brush.Color(), RGB(0, 0, 255));
    EXPECT_EQ(ellipses[0].pen.Color(), RGB(255, 255, 255));
    const auto lines = OfKind(m_dc, Kind::Line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rect, Line(5000, 5000, 5000, 5000));
    EXPECT_EQ(lines[1].rect, Line(4970, 5030, 5000, 5000));
    EXPECT_EQ(lines[2].rect, Line(5000, 5000, 5030, 5030));
}

TEST_F(DrawSceneTest, ForcesWeightElectricResultantAndTheDottedClosure) {
    HideOptionalLayers();
    Show(&DisplaySettings::showForces);
    Place(ChargeSign::Positive, 5000, 4000);
    DocumentTestAccess::CreateMobileCharge(m_doc)->PlaceAt(CFloatPoint(5000, 5000));
    DocumentTestAccess::ComputeMobileForces(m_doc); // electric (0, 1000), resultant (0, 900)
    m_dc.Clear();
    // Called directly and not through DrawScene, so the record holds force lines and no circles or
    // other layers.
    m_doc.MobileCharge()->DrawForces(&m_dc);
    const auto& c = m_dc.Calls();
    ASSERT_EQ(c.size(), 3u + 3u + 3u + 2u);
    // The arrow heads point up; turned by the double-precision right angle, two of their offsets
    // land a hair short of 30 and truncate toward zero.
    const CPen black(PS_SOLID, 16, RGB(0, 0, 0));
    const CPen yellow(PS_SOLID, 16, RGB(255, 255, 0));
    // The weight arrow goes 100 down to 4900, the electric one 1000 up to 6000, and the resultant
    // 1000 - 100 = 900 up to 5900. The last two entries are the dotted lines.
    const CRect expected[] = {
        Line(5000, 5000, 5000, 4900), Line(4970, 4930, 5000, 4900), Line(5000, 4900, 5030, 4930),
        Line(5000, 5000, 5000, 6000), Line(4970, 5971, 5000, 6000), Line(5000, 6000, 5029, 5970),
        Line(5000, 5000, 5000, 5900), Line(4970, 5871, 5000, 5900), Line(5000, 5900, 5029, 5870),
        Line(4970, 4930, 5000, 5900), Line(5000, 5900, 5000, 6000),
    };
    for (std::size_t k = 0; k < c.size(); ++k) {
        EXPECT_EQ(c[k].rect, expected[k]) << k;
        // Entries 0 to 5 are the weight and electric arrows, 6 to 8 the resultant, and 9 and 10
        // the dotted closure.
        if (k < 6)
            EXPECT_EQ(c[k].pen, black) << k;
        else if (k < 9)
            EXPECT_EQ(c[k].pen, yellow) << k;
        else
            EXPECT_EQ(c[k].pen.DashStyle(), PS_DOT) << k;
    }
    EXPECT_EQ(c.back().bkMode, TRANSPARENT);
}

// A trajectory and an equipotential line that leave the plane are drawn up to its edge and on
// again from where they come back, never beyond it; the parts on the plane are unchanged.
TEST_F(DrawSceneTest, LinesAndTrajectoryStopAtThePlanesEdges) {
    HideOptionalLayers();
    m_doc.m_showTrajectory = TRUE;
    for (const CPoint p : {CPoint(9000, 5000), CPoint(9500, 5000), CPoint(11000, 5000),
                           CPoint(11000, 6000), CPoint(9000, 7000), CPoint(-1000, 7000)})
        DocumentTestAccess::Trajectory(m_doc).AddTail(p);
    m_doc.DrawScene(&m_dc, kWholeScene);
    std::vector<CRect> drawn;
    for (const Call& c : m_dc.Calls())
        drawn.push_back(c.rect);
    // Six points make five segments, but the one from (11000, 5000) to (11000, 6000) lies wholly
    // outside and leaves no call. The next one crosses x = 10000 halfway between y = 6000 and y =
    // 7000, so it starts again at 6500.
    const std::vector<CRect> expected = {Line(9000, 5000, 9500, 5000),
                                         Line(9500, 5000, 10000, 5000),
                                         Line(10000, 6500, 9000, 7000), Line(9000, 7000, 0, 7000)};
    EXPECT_EQ(drawn, expected);

    // The dipole's zero line runs far off the plane at both ends: cut at y = 0 and y = 10000.
    m_dc.Clear();
    // Also switches the trajectory off again; its points are still stored in the document.
    HideOptionalLayers();
    Show(&DisplaySettings::showEquipotentials);
    Place(ChargeSign::Positive, 3000, 5000);
    Place(ChargeSign::Negative, 7000, 5000);
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(5000, 5000));
    m_doc.DrawScene(&m_dc, kWholeScene);
    // Both limits start at the seed's y, so the checks at the end fail if no green line was
    // recorded.
    int lowest = 5000, highest = 5000;
    for (const Call& c : m_dc.Calls()) {
        if (c.kind != Kind::Line || c.pen.Color() != RGB(0, 255, 0))
            continue; // the charges
        for (int x : {c.rect.left, c.rect.right})
            EXPECT_EQ(x, 5000);
        lowest = std::min({lowest, c.rect.top, c.rect.bottom});
        highest = std::max({highest, c.rect.top, c.rect.bottom});
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 10000);
}

TEST_F(DrawSceneTest, LayersComeInOrder) {
    Show(&DisplaySettings::showField);
    Place(ChargeSign::Negative, 2000, 9000);
    DocumentTestAccess::CreateEquipotential(m_doc, CFloatPoint(2000, 9500));
    DocumentTestAccess::CreateMobileCharge(m_doc)->PlaceAt(CFloatPoint(7000, 7000));
    DocumentTestAccess::ComputeMobileForces(m_doc);
    DocumentTestAccess::Trajectory(m_doc).AddTail(CPoint(7000, 7000));
    DocumentTestAccess::Trajectory(m_doc).AddTail(CPoint(7010, 6950));
    m_doc.DrawScene(&m_dc, kWholeScene);

    // Each call's layer, from its kind and tools.
    auto layer = [](const Call& c) {
        // The numbers stand for 1 voltage cells, 2 field arrows, 3 charges and their signs, 4
        // equipotential lines, 5 seeds, 6 the mobile charge, 7 forces and 8 the trajectory.
        if (c.kind == Kind::Rectangle)
            return 1;
        if (c.kind == Kind::Ellipse)
            return c.brush.Color() == RGB(0, 0, 255)   ? 3
                   : c.brush.Color() == RGB(0, 255, 0) ? 5
                                                       : 6;
        // Has to come before the width test, because the sign strokes of a charge of 1.0 are 16
        // wide too, like the force arrows.
        if (c.pen.IsGeometric())
            return 3;
        // A dotted force line can start at the left barb of the weight arrow, 30 units left of the
        // mobile charge: 7000 - 30 = 6970.
        if (c.pen.Width() == 16 ||
            (c.pen.DashStyle() == PS_DOT && c.bkMode == TRANSPARENT && c.rect.left == 6970))
            return 7;
        if (c.pen.DashStyle() == PS_DOT)
            return 8;
        return c.pen.Color() == RGB(0, 255, 0) ? 4 : 2;
    };
    int previous = 0;
    // Nine slots let the layer numbers 1 to 8 serve as indexes; slot 0 stays unused.
    std::vector<int> seen(9, 0);
    for (const Call& c : m_dc.Calls()) {
        int l = layer(c);
        // Equal is allowed, since one layer can make many calls; a step back to a lower layer is
        // what fails.
        EXPECT_GE(l, previous);
        previous = l;
        ++seen[l];
    }
    // A layer that drew nothing would pass the order check unnoticed, so each one must have been
    // seen.
    for (int l = 1; l <= 8; ++l)
        EXPECT_GT(seen[l], 0) << "layer " << l;
}

} // namespace
