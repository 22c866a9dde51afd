// The words that tell what lies at a point of the plane: where it is, the object there, the
// potential's colour band and the field's direction and strength, for scenes whose potential and
// field are known.

#include "DocumentFixture.h"

#include "model/PotentialColor.h"
#include "view/PointWords.h"

#include <cmath>
#include <limits>

namespace {

class PointWordsTest : public DocumentFixture {};

// One positive charge of 1 nC in the middle: 1 m away (1000 units) its potential is 9 V and its
// field 9 V/m, pointing away from it; 1.41 m away on a diagonal, 6.4 V and 4.5 V/m.
TEST_F(PointWordsTest, FieldPointsAwayFromAPositiveChargeInEachOfEightDirections) {
    Place(ChargeSign::Positive, 5000, 5000);
    const struct {
        CPoint at;
        const char* words;
    } cases[] = {
        {{6000, 5000},
         "60 % desde la izquierda, 50 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el este"},
        {{6000, 6000},
         "60 % desde la izquierda, 40 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el noreste"},
        {{5000, 6000},
         "50 % desde la izquierda, 40 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el norte"},
        {{4000, 6000},
         "40 % desde la izquierda, 40 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el noroeste"},
        {{4000, 5000},
         "40 % desde la izquierda, 50 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el oeste"},
        {{4000, 4000},
         "40 % desde la izquierda, 60 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el suroeste"},
        {{5000, 4000},
         "50 % desde la izquierda, 60 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el sur"},
        {{6000, 4000},
         "60 % desde la izquierda, 60 % desde arriba, potencial positivo muy "
         "fuerte, campo débil hacia el sureste"},
        // Farther, the potential pales and the field weakens: 2.6 V and 0.7 V/m at 3.5 m, 1.8 V at
        // 4.9 m.
        {{8500, 5000},
         "85 % desde la izquierda, 50 % desde arriba, potencial positivo medio, "
         "campo muy débil hacia el este"},
        {{5000, 9900},
         "50 % desde la izquierda, 1 % desde arriba, potencial positivo débil, "
         "campo muy débil hacia el norte"},
        // Near, the field is strong: 900 V/m at 10 cm.
        {{5100, 5000},
         "51 % desde la izquierda, 50 % desde arriba, potencial positivo muy "
         "fuerte, campo fuerte hacia el este"},
        // 5 cm away is on the charge's disc: 3600 V/m.
        {{5000, 4950},
         "50 % desde la izquierda, 51 % desde arriba, carga positiva de 1 nC, "
         "potencial positivo muy fuerte, campo muy fuerte hacia el sur"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribePoint(m_doc, c.at), c.words) << c.at.x << ", " << c.at.y;
}

TEST_F(PointWordsTest, KnownScenes) {
    // The field points towards a negative charge, and its potential is negative.
    Place(ChargeSign::Negative, 2000, 2000);
    EXPECT_EQ(DescribePoint(m_doc, CPoint(2000, 3000)),
              "20 % desde la izquierda, 70 % desde arriba, potencial negativo muy fuerte, campo "
              "débil hacia el sur");

    // A dipole: midway, the potentials cancel and the fields add, from + to -: 18 V/m east.
    CQuorvaneDoc dipole(CVisibleBlock::Whole());
    PlaceCharge(dipole, ChargeSign::Positive, 4000, 5000);
    PlaceCharge(dipole, ChargeSign::Negative, 6000, 5000);
    EXPECT_EQ(DescribePoint(dipole, CPoint(5000, 5000)),
              "50 % desde la izquierda, 50 % desde arriba, potencial neutro, campo medio hacia el "
              "este");
    // Two equal charges: midway the fields cancel exactly.
    CQuorvaneDoc pair(CVisibleBlock::Whole());
    PlaceCharge(pair, ChargeSign::Positive, 4000, 5000);
    PlaceCharge(pair, ChargeSign::Positive, 6000, 5000);
    EXPECT_EQ(DescribePoint(pair, CPoint(5000, 5000)),
              "50 % desde la izquierda, 50 % desde arriba, potencial positivo muy fuerte, campo "
              "nulo");

    // The empty plane has no potential and no field, and its corners are still on the plane.
    CQuorvaneDoc empty(CVisibleBlock::Whole());
    EXPECT_EQ(DescribePoint(empty, CPoint(5000, 5000)),
              "50 % desde la izquierda, 50 % desde arriba, sin cargas, sin campo");
    EXPECT_EQ(DescribePoint(empty, CPoint(0, kWorldSize)),
              "0 % desde la izquierda, 0 % desde arriba, sin cargas, sin campo");
    EXPECT_EQ(DescribePoint(empty, CPoint(kWorldSize, 0)),
              "100 % desde la izquierda, 100 % desde arriba, sin cargas, sin campo");
    for (CPoint outside :
         {CPoint(-1, 5000), CPoint(5000, kWorldSize + 1), CPoint(kWorldSize + 100, -100)})
        EXPECT_EQ(DescribePoint(m_doc, outside), "fuera del plano");
}

TEST_F(PointWordsTest, ObjectUnderThePointAsTheMoveToolFindsIt) {
    CElectricCharge* charge = m_doc.PlaceCharge(ChargeSign::Positive, CFloatPoint(3000, 7000));
    m_doc.EditCharge(charge, ChargeSign::Positive, 3.0);
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(8000, 8000));
    // On the charge itself the field has no direction.
    EXPECT_EQ(DescribePoint(m_doc, CPoint(3000, 7000)),
              "30 % desde la izquierda, 30 % desde arriba, carga positiva de 3 nC, potencial "
              "positivo muy fuerte, campo indefinido sobre la carga");
    // Within its hit square, beside it: the charge, and a field that points away from it.
    EXPECT_EQ(DescribePoint(m_doc, CPoint(3000, 7050)),
              "30 % desde la izquierda, 30 % desde arriba, carga positiva de 3 nC, potencial "
              "positivo muy fuerte, campo muy fuerte hacia el norte");
    EXPECT_NE(DescribePoint(m_doc, CPoint(8000, 8000)).find("carga negativa de 1 nC"),
              std::string::npos);

    // A seed point, then the mobile charge; a charge on the same spot comes first.
    m_doc.PlaceEquipotential(CFloatPoint(1000, 2000));
    EXPECT_NE(DescribePoint(m_doc, CPoint(1010, 2010)).find(", línea equipotencial, "),
              std::string::npos);
    m_doc.NewMobileCharge();
    m_doc.PlaceMobileCharge(CFloatPoint(6000, 2000));
    EXPECT_NE(DescribePoint(m_doc, CPoint(6000, 2000)).find(", carga móvil, "), std::string::npos);
    m_doc.PlaceCharge(ChargeSign::Negative, CFloatPoint(6000, 2000));
    const std::string both = DescribePoint(m_doc, CPoint(6000, 2000));
    EXPECT_NE(both.find(", carga negativa de 1 nC, "), std::string::npos) << both;
    EXPECT_EQ(both.find("carga móvil"), std::string::npos) << both;
}

// The bands follow the map's shade: white is neutral, and every deeper shade is at least as
// strong a band, up to the saturated colour.
// A step of a carried object: where, always, then only the parts that are not as before.
TEST(DescribeChangeTest, TellsWhereAndThePartsThatChanged) {
    const PointParts carried{"30 % desde la izquierda, 50 % desde arriba", "carga positiva de 3 nC",
                             "potencial positivo muy fuerte", "campo indefinido sobre la carga"};
    PointParts moved = carried;
    moved.where = "31 % desde la izquierda, 50 % desde arriba";
    PointParts weaker = moved;
    weaker.potential = "potencial positivo fuerte";
    weaker.field = "campo fuerte hacia el este";
    PointParts outside;
    outside.where = "fuera del plano";
    const struct {
        const char* what;
        PointParts before, now;
        const char* words;
    } cases[] = {
        {"nothing but the place changed", carried, moved,
         "31 % desde la izquierda, 50 % desde arriba"},
        {"the potential and the field changed", moved, weaker,
         "31 % desde la izquierda, 50 % desde arriba, potencial positivo fuerte, campo fuerte "
         "hacia el este"},
        {"nothing told before: everything", PointParts{}, carried,
         "30 % desde la izquierda, 50 % desde arriba, carga positiva de 3 nC, potencial positivo "
         "muy fuerte, campo indefinido sobre la carga"},
        {"a part gone is not told", carried, outside, "fuera del plano"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeChange(c.before, c.now), c.words) << c.what;
}

TEST(PotentialBandTest, FollowsTheMapsColour) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        double volts;
        int band;
        const char* words;
    } cases[] = {
        {0.0, 0, "potencial neutro"},
        {1.0, 0, "potencial neutro"},
        {-1.0, 0, "potencial neutro"},
        {1.5, 1, "potencial positivo débil"},
        {-2.5, -2, "potencial negativo medio"},
        {5.0, 3, "potencial positivo fuerte"},
        {20.0, 4, "potencial positivo muy fuerte"},
        {infinity, 4, "potencial positivo muy fuerte"},
        {-infinity, -4, "potencial negativo muy fuerte"},
        {std::nan(""), 0, "potencial indefinido"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PotentialBand(c.volts), c.band) << c.volts;
        EXPECT_EQ(PotentialWords(c.volts), c.words) << c.volts;
    }
    int previous = 0;
    for (double v = 0.0; v < 30.0; v += 0.01) {
        const int band = PotentialBand(v);
        EXPECT_EQ(band == 0, PotentialColor(v) == RGB(255, 255, 255)) << v;
        EXPECT_GE(band, previous) << v;
        EXPECT_EQ(PotentialBand(-v), -band) << v;
        previous = band;
    }
    EXPECT_EQ(previous, 4);
}

// Under the logarithmic rule the shade is 255 (1 - log10 |V| / 3), so its quarters begin at 1 V,
// 10^0.741 = 5.5 V, 10^1.494 = 31 V and 10^2.247 = 177 V; the normal rule's words stay as they
// were.
TEST(PotentialBandTest, FollowsTheLogarithmicRulesShade) {
    const struct {
        double volts;
        int normal, logarithmic;
    } cases[] = {
        {0.5, 0, 0},    {-1.0, 0, 0},  {1.5, 1, 1},   {5.0, 3, 1},
        {-6.0, -4, -2}, {18.0, 4, 2},  {30.0, 4, 2},  {-32.0, -4, -3},
        {170.0, 4, 3},  {180.0, 4, 4}, {999.0, 4, 4}, {-5000.0, -4, -4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PotentialBand(c.volts), c.normal) << c.volts;
        EXPECT_EQ(PotentialBand(c.volts, ColorScale::Normal), c.normal) << c.volts;
        EXPECT_EQ(PotentialBand(c.volts, ColorScale::Logarithmic), c.logarithmic) << c.volts;
    }
    // Every band change falls where the shade crosses a quarter of its range.
    int previous = 0;
    for (double decades = -1.0; decades < 4.0; decades += 0.0007) {
        const double v = std::pow(10.0, decades);
        const double shade = 255.0 * (1.0 - decades / 3.0);
        const int expected = shade >= 255.0   ? 0
                             : shade >= 192.0 ? 1
                             : shade >= 128.0 ? 2
                             : shade >= 64.0  ? 3
                                              : 4;
        const int band = PotentialBand(v, ColorScale::Logarithmic);
        EXPECT_EQ(band, expected) << v;
        EXPECT_GE(band, previous) << v;
        EXPECT_EQ(PotentialBand(-v, ColorScale::Logarithmic), -band) << v;
        previous = band;
    }
    EXPECT_EQ(previous, 4);
}

// The point's words follow the document's rule: two charges of 1 nC 1 m either side of the
// middle give it 2 x 8.99 = 18 V, the deepest red under the normal rule and a middle shade under
// the logarithmic one (255 (1 - log10(18) / 3) = 148).
TEST_F(PointWordsTest, ThePotentialsWordsFollowTheDocumentsRule) {
    Place(ChargeSign::Positive, 4000, 5000);
    Place(ChargeSign::Positive, 6000, 5000);
    const double volts = 2.0 * kVoltMetresPerNanocoulomb * 1.0 / (1000 * kMetresPerWorldUnit);
    ASSERT_NEAR(m_doc.PotentialAt(CFloatPoint(5000, 5000)), volts, 1e-9);
    ASSERT_NEAR(255.0 * (1.0 - std::log10(volts) / 3.0), 148.5, 1.0);
    const std::string where = "50 % desde la izquierda, 50 % desde arriba, ";
    EXPECT_EQ(DescribePoint(m_doc, CPoint(5000, 5000)),
              where + "potencial positivo muy fuerte, campo nulo");
    DisplaySettings display = m_doc.GetDisplay();
    display.colorScale = ColorScale::Logarithmic;
    m_doc.SetDisplay(display);
    EXPECT_EQ(DescribePoint(m_doc, CPoint(5000, 5000)),
              where + "potencial positivo medio, campo nulo");
}

TEST(FieldWordsTest, StrengthBandsAndDirections) {
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    const double d = std::sqrt(0.5);
    const struct {
        double ex, ey;
        const char* words;
    } cases[] = {
        {0.0, 0.0, "campo nulo"},
        {nan, 1.0, "campo indefinido"},
        {infinity, 0.0, "campo indefinido"},
        {0.99, 0.0, "campo muy débil hacia el este"},
        {1.0, 0.0, "campo débil hacia el este"},
        {0.0, 10.0, "campo medio hacia el norte"},
        {-100.0, 0.0, "campo fuerte hacia el oeste"},
        {-1000.0 * d, -1000.0 * d, "campo muy fuerte hacia el suroeste"},
        // The sectors are 45 degrees wide, centred on their directions.
        {std::cos(0.39), std::sin(0.39), "campo débil hacia el este"},
        {std::cos(0.40), std::sin(0.40), "campo débil hacia el noreste"},
        {std::cos(-0.39), std::sin(-0.39), "campo débil hacia el este"},
        {std::cos(-0.40), std::sin(-0.40), "campo débil hacia el sureste"},
        {-1.0, -0.0, "campo débil hacia el oeste"},
        {-1.0, 0.0, "campo débil hacia el oeste"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldWords(c.ex, c.ey), c.words) << c.ex << ", " << c.ey;
}

} // namespace
