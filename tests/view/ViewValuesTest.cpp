// "Muestra Valores" in the view: the button toggles and shows its state, the plane gets its
// labels (following a drag), the values pane reads the point under the pointer or the keyboard
// cursor, and the state goes with the scene.

#include "ViewFixture.h"

#include "platform/core/CRecordingDC.h"
#include "view/ValueLabels.h"

#include <map>
#include <string>
#include <utility>

namespace {

class ViewValuesTest : public ViewTest {
protected:
    std::string ValuesPaneText() const { return frame->m_statusBar.GetPaneText(2); }

    // The labels' texts by world point, as the view draws them.
    std::map<std::pair<int, int>, std::string> Labels() {
        CRecordingDC dc;
        view->PrepareMapping(&dc);
        view->DrawContents(&dc);
        std::map<std::pair<int, int>, std::string> labels;
        for (const CRecordingDC::Call& c : dc.Calls())
            if (c.kind == CRecordingDC::Kind::Label)
                labels[{c.rect.left, c.rect.top}] = c.text;
        return labels;
    }
};

TEST_F(ViewValuesTest, TheCommandTogglesLabelsAndTheReadout) {
    EXPECT_TRUE(State(ID_SHOW_VALUES).IsEnabled());
    EXPECT_EQ(State(ID_SHOW_VALUES).GetCheck(), 0);
    EXPECT_TRUE(Labels().empty());
    CElectricCharge* charge = PlaceCharge(3000, 5000);
    ASSERT_NE(charge, nullptr);
    Settle();

    Command(ID_SHOW_VALUES);
    EXPECT_EQ(State(ID_SHOW_VALUES).GetCheck(), 1);
    EXPECT_TRUE(doc->GetDisplay().showValues);
    auto labels = Labels();
    EXPECT_EQ(labels.size(), 100u); // every 1000 units at the fixed scale
    EXPECT_EQ(labels[std::make_pair(3500, 5500)], FormatVolts(9.0 / std::hypot(0.5, 0.5)));

    // The pointer's point in the values pane; the pane follows each move.
    Move(5000, 6000);
    EXPECT_EQ(ValuesPaneText(), DescribeValues(*doc, CPoint(5000, 6000)));
    Move(3000, 5000);
    EXPECT_EQ(ValuesPaneText(), "x 3000, y 5000: sobre la carga");

    // The labels follow a drag while it lasts.
    Press(3000, 5000);
    Move(4000, 6000);
    labels = Labels();
    EXPECT_EQ(labels[std::make_pair(3500, 5500)], FormatVolts(9.0 / std::hypot(0.5, 0.5)));
    EXPECT_EQ(labels[std::make_pair(4500, 6500)], FormatVolts(9.0 / std::hypot(0.5, 0.5)));
    EXPECT_EQ(labels[std::make_pair(2500, 4500)], FormatVolts(9.0 / std::hypot(1.5, 1.5)));
    Release(4000, 6000);

    // Over the colour legend's strip beside the plane there is nothing to read.
    Command(ID_VIEW_LEGEND);
    ASSERT_TRUE(view->IsLegendShown());
    AfxSimulateMouse(view, TestMouse::Move, CPoint(kClientSize - 20, 300));
    EXPECT_EQ(ValuesPaneText(), "");
    Move(5000, 6000);
    EXPECT_EQ(ValuesPaneText(), DescribeValues(*doc, CPoint(5000, 6000)));
    Command(ID_VIEW_LEGEND);

    // Off: no labels, an empty pane, and the pointer no longer writes into it.
    Command(ID_SHOW_VALUES);
    EXPECT_EQ(State(ID_SHOW_VALUES).GetCheck(), 0);
    EXPECT_FALSE(doc->GetDisplay().showValues);
    EXPECT_TRUE(Labels().empty());
    EXPECT_EQ(ValuesPaneText(), "");
    Move(5000, 6000);
    EXPECT_EQ(ValuesPaneText(), "");
}

// With the keys, the readout follows the keyboard cursor and the words say the numbers too.
TEST_F(ViewValuesTest, TheKeyboardCursorReadsTheValuesAloud) {
    PlaceCharge(5000, 5000);
    Settle();
    Command(ID_SHOW_VALUES);
    AfxSimulateKey(view, VK_HOME); // the grid node nearest the visible plane's centre: 5000, 5000
    AfxSimulateKey(view, VK_UP, MK_CONTROL);
    ASSERT_EQ(view->KeyCursor(), CPoint(5000, 6000));
    EXPECT_EQ(ValuesPaneText(), "x 5000, y 6000: +9,00 V; 9,00 V/m a 90°");
    EXPECT_NE(PointPaneText().find("potencial +9,00 V, campo 9,00 V/m"), std::string::npos)
        << PointPaneText();

    // Another scene (renewed as Nuevo renews it): nothing read of the old one stays shown.
    ASSERT_TRUE(doc->OnNewDocument());
    view->OnInitialUpdate();
    EXPECT_TRUE(WaitFor([&] { return PointPaneText().empty() && ValuesPaneText().empty(); }))
        << PointPaneText() << " | " << ValuesPaneText();
}

} // namespace
