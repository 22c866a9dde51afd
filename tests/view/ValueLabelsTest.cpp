// "Muestra Valores": the numbers it shows (the labels over the plane and the readout of a point)
// against values worked out here from Coulomb's law, the way they are written, and labels that
// never overlap at any scale.

#include "DocumentFixture.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CMemoryDC.h"
#include "view/PlaneMapping.h"
#include "view/ValueLabels.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

class ValueLabelsTest : public DocumentFixture {};

struct Source {
    double x, y, q; // world units, nanocoulombs with sign
};

// 9 q / r volts, r in metres (1000 world units).
double Volts(const std::vector<Source>& sources, double x, double y) {
    double v = 0.0;
    for (const Source& s : sources)
        v += 9.0 * s.q / (std::hypot(x - s.x, y - s.y) / 1000.0);
    return v;
}

TEST(ValueFormatTest, SpanishDecimalsSignsAndUnits) {
    const struct {
        double value;
        const char* volts;
        const char* field;
    } cases[] = {
        {12.345, "+12,3 V", "12,3 V/m"},  {-0.5234, "-0,52 V", "0,52 V/m"},
        {9.0, "+9,00 V", "9,00 V/m"},     {170.4, "+170 V", "170 V/m"},
        {-290.0, "-290 V", "290 V/m"},    {1234.5, "+1,23 kV", "1,23 kV/m"},
        {999.6, "+1,00 kV", "1,00 kV/m"}, {-2.5e6, "-2,50 MV", "2,50 MV/m"},
        {0.001, "0 V", "0 V/m"},          {-0.004, "0 V", "0 V/m"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatVolts(c.value), c.volts) << c.value;
        EXPECT_EQ(FormatFieldStrength(std::fabs(c.value)), c.field) << c.value;
    }
    EXPECT_EQ(FormatDecimal(-0.001, 2), "0,00");
    EXPECT_EQ(FormatDecimal(1234.5678, 1), "1234,6");
}

// The readout of known scenes: the potential, the field's strength and its direction against the
// superposition worked out here.
TEST_F(ValueLabelsTest, TheReadoutGivesPotentialFieldAndDirection) {
    EXPECT_EQ(DescribeValues(m_doc, CPoint(100, 200)), "x 100, y 200: sin cargas");
    Place(ChargeSign::Positive, 5000, 5000);
    // 1 m above a 1 nC charge: 9 V, 9 V/m straight up; on a diagonal 1.41 m away, 6.36 V and
    // 4.5 V/m at 45 degrees; below it, at 270.
    EXPECT_EQ(DescribeValues(m_doc, CPoint(5000, 6000)), "x 5000, y 6000: +9,00 V; 9,00 V/m a 90°");
    EXPECT_EQ(DescribeValues(m_doc, CPoint(6000, 6000)), "x 6000, y 6000: +6,36 V; 4,50 V/m a 45°");
    EXPECT_EQ(DescribeValues(m_doc, CPoint(5000, 3000)),
              "x 5000, y 3000: +4,50 V; 2,25 V/m a 270°");
    EXPECT_EQ(DescribeValues(m_doc, CPoint(5030, 4960)), "x 5030, y 4960: sobre la carga");

    // A dipole of 2 nC: zero potential on the bisector, the field from + to - (0 degrees) at the
    // midpoint, 2 x 18 / 4 = 9 V/m.
    while (!m_doc.Charges().IsEmpty())
        m_doc.DeleteCharge(m_doc.Charges().GetHead());
    const std::vector<Source> dipole = {{3000, 5000, 2}, {7000, 5000, -2}};
    Place(ChargeSign::Positive, 3000, 5000, 2.0);
    Place(ChargeSign::Negative, 7000, 5000, 2.0);
    EXPECT_EQ(DescribeValues(m_doc, CPoint(5000, 5000)), "x 5000, y 5000: 0 V; 9,00 V/m a 0°");
    // Off the axis: the potential as superposed here, and a field that turns towards the
    // negative charge.
    const double v = Volts(dipole, 4000, 7000);
    const std::string readout = DescribeValues(m_doc, CPoint(4000, 7000));
    EXPECT_EQ(readout.substr(0, readout.find(';')), "x 4000, y 7000: " + FormatVolts(v));
    double ex = 0.0, ey = 0.0;
    for (const Source& s : dipole) {
        const double dx = (4000 - s.x) / 1000.0, dy = (7000 - s.y) / 1000.0;
        const double r = std::hypot(dx, dy);
        ex += 9.0 * s.q * dx / (r * r * r);
        ey += 9.0 * s.q * dy / (r * r * r);
    }
    const long degrees = std::lround(std::atan2(ey, ex) * 180.0 / std::numbers::pi + 360.0) % 360;
    EXPECT_EQ(readout.substr(readout.find(';') + 2),
              FormatFieldStrength(std::hypot(ex, ey)) + " a " + std::to_string(degrees) + "°");
    EXPECT_EQ(ValueWords(m_doc, CPoint(5000, 5000)), "potencial 0 V, campo 9,00 V/m");
    EXPECT_EQ(ValueWords(m_doc, CPoint(3000, 5000)), "");
}

// Between the capacitor's plates (rows of seven 5 nC charges at y = 6500 and 3500) the potential
// falls from the positive plate to the negative one; each readout against the superposition of
// the fourteen charges worked out here.
TEST_F(ValueLabelsTest, TheCapacitorsReadoutFallsFromPlateToPlate) {
    ASSERT_TRUE(m_doc.OnOpenDocument(QUORVANE_EXAMPLES_DIR "/condensador.qvn"));
    std::vector<Source> plates;
    for (int x = 2000; x <= 8000; x += 1000) {
        plates.push_back({double(x), 6500, 5});
        plates.push_back({double(x), 3500, -5});
    }
    double previous = 1e300;
    for (int y = 5900; y >= 4100; y -= 200) { // clear of the charges' discs
        const double v = Volts(plates, 5000, y);
        const std::string readout = DescribeValues(m_doc, CPoint(5000, y));
        EXPECT_EQ(readout.substr(0, readout.find(';')),
                  "x 5000, y " + std::to_string(y) + ": " + FormatVolts(v));
        // Between the plates the field points from + to -, straight down.
        EXPECT_NE(readout.find(" a 270°"), std::string::npos) << readout;
        EXPECT_LT(v, previous) << y;
        previous = v;
    }
}

// A memory context with the plane's mapping for a client area of the given size.
struct MappedContext {
    MappedContext(int width, int height, bool fitted) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateCompatibleBitmap(&dc, width, height);
        dc.SelectObject(&bitmap);
        SetPlaneMapping(&dc, 10000, width, height, fitted);
    }
    CMemoryDC dc;
    CBitmap bitmap;
};

// Each label is the exact potential at its lattice point, and no two labels' boxes meet: at the
// fixed scale (ten by ten), fitted to a laptop's view, and in a window smaller than a label row.
TEST_F(ValueLabelsTest, LabelsAreExactAndNeverOverlap) {
    const std::vector<Source> sources = {{2000, 6500, 5}, {8000, 3500, -5}, {5000, 5000, 1}};
    for (const Source& s : sources)
        Place(s.q > 0 ? ChargeSign::Positive : ChargeSign::Negative, s.x, s.y, std::fabs(s.q));
    const struct {
        int width, height;
        bool fitted;
        std::size_t atLeast, atMost;
    } cases[] = {
        {1400, 1400, false, 100, 100}, // every 1000 units
        {1366, 768, true, 25, 100},    // the plane 768 pixels high
        {300, 200, true, 1, 25},       // 200 pixels: a few labels only
        {60, 40, true, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        MappedContext mapped(c.width, c.height, c.fitted);
        const std::vector<ValueLabel> labels =
            LayoutValueLabels(&mapped.dc, m_doc.SnapshotCharges());
        EXPECT_GE(labels.size(), c.atLeast);
        EXPECT_LE(labels.size(), c.atMost);
        for (std::size_t a = 0; a < labels.size(); ++a) {
            const ValueLabel& l = labels[a];
            EXPECT_EQ(l.text, FormatVolts(Volts(sources, l.world.x, l.world.y)))
                << l.world.x << ", " << l.world.y;
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                const CRect& p = l.box;
                const CRect& q = labels[b].box;
                const bool apart = p.right <= q.left || q.right <= p.left || p.bottom <= q.top ||
                                   q.bottom <= p.top;
                EXPECT_TRUE(apart) << l.text << " and " << labels[b].text;
            }
        }
    }
}

} // namespace
