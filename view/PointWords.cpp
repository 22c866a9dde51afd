/*
 * Builds the Spanish phrases for a world point from the document's charges, lines, potential and
 * field. DescribePointParts fills four separate parts, and both public descriptions join them
 * through Append: DescribePoint takes all that have words, DescribeChange only those that differ
 * from an earlier set. Keeping the parts apart until the end is what makes that comparison
 * possible. Numbers become bands and compass sectors, with undefined and zero values answered
 * before any band or direction is worked out.
 */
#include "view/PointWords.h"

#include "geometry/CFloatPoint.h"
#include "model/CElectricCharge.h"
#include "model/CQuorvaneDoc.h"
#include "model/PhysicalConstants.h"
#include "model/PlaneGeometry.h"
#include "model/PotentialColor.h"
#include "model/Truncate.h"

#include <cmath>
#include <numbers>

namespace {

// Percent of the plane's side, rounded to the nearest whole number (halves up).
std::string Percent(long units) {
    // With a side of 10000, 5049 gives 509900 / 10000 = 50 and 5050 gives 51. The integer division
    // rounds properly only for units of 0 or more, which the bounds check in DescribePointParts
    // ensures.
    return std::to_string((units * 100 + kWorldSize / 2) / kWorldSize);
}

std::string Sign(ChargeSign sign) {
    return sign == ChargeSign::Negative ? "negativa" : "positiva";
}

// The object the move tool would take at the point, in the order it looks for them; empty when
// there is none.
std::string ObjectWords(const CQuorvaneDoc& doc, CPoint world, HitReach reach) {
    if (const CElectricCharge* charge = doc.ChargeAt(world, reach))
        return "carga " + Sign(charge->m_sign) + " de " +
               std::to_string(TruncateToInt(charge->m_charge)) + " nC";
    if (doc.EquipotentialAt(world, reach))
        return "línea equipotencial";
    if (doc.MobileChargeAt(world, reach))
        return "carga móvil";
    return {};
}

} // namespace

int PotentialBand(double potential, ColorScale scale) {
    if (std::isnan(potential))
        return 0;
    // The shade that the map paints: 255 is white, 0 the deepest red or blue.
    const COLORREF colour = PotentialColor(scale, potential);
    // Reads a channel that fades as the colour deepens: green for the reds of positive potentials,
    // red for the blues of negative ones. A shade of 150 gives band 2, or -2 when the potential is
    // negative.
    const int shade = potential > 0.0 ? GetGValue(colour) : GetRValue(colour);
    int band = 0;
    if (shade < 64)
        band = 4;
    else if (shade < 128)
        band = 3;
    else if (shade < 192)
        band = 2;
    else if (shade < 255)
        band = 1;
    return potential < 0.0 ? -band : band;
}

std::string PotentialWords(double potential, ColorScale scale) {
    // Tested here as well because PotentialBand returns 0 for it, which would read as neutral.
    if (std::isnan(potential))
        return "potencial indefinido";
    static const char* const strengths[] = {"", "débil", "medio", "fuerte", "muy fuerte"};
    const int band = PotentialBand(potential, scale);
    if (band == 0)
        return "potencial neutro";
    return std::string("potencial ") + (band > 0 ? "positivo " : "negativo ") +
           strengths[band > 0 ? band : -band];
}

std::string FieldWords(double ex, double ey) {
    if (!std::isfinite(ex) || !std::isfinite(ey))
        return "campo indefinido";
    const double magnitude = std::hypot(ex, ey);
    // Must come before the direction: atan2 of two zeros is 0 and would name the east.
    if (magnitude == 0.0)
        return "campo nulo";
    // One band per power of ten of volts per metre: 1 nC gives 9 V/m at 1 m and 900 V/m at
    // 10 cm.
    const char* strength = "muy débil";
    if (magnitude >= 1000.0)
        strength = "muy fuerte";
    else if (magnitude >= 100.0)
        strength = "fuerte";
    else if (magnitude >= 10.0)
        strength = "medio";
    else if (magnitude >= 1.0)
        strength = "débil";
    // Eight sectors of 45 degrees, each centred on its direction; y up is north.
    static const char* const directions[] = {"este",  "noreste",  "norte", "noroeste",
                                             "oeste", "suroeste", "sur",   "sureste"};
    const double turns = std::atan2(ey, ex) / (2.0 * std::numbers::pi); // -0.5 .. 0.5
    // Adding 8 keeps the rounded value between 4 and 12, so the remainder is a valid index. A
    // field of (1, 1) has turns 0.125, giving 9 and then 1, "noreste"; (0, -1) has -0.25, giving
    // 6, "sur".
    const int sector = static_cast<int>(std::lround(turns * 8.0 + 8.0)) % 8;
    return std::string("campo ") + strength + " hacia el " + directions[sector];
}

PointParts DescribePointParts(const CQuorvaneDoc& doc, CPoint world, HitReach reach) {
    PointParts parts;
    // The borders themselves belong to the plane. Outside it the other parts stay empty, so
    // nothing is looked up there.
    if (world.x < 0 || world.x > kWorldSize || world.y < 0 || world.y > kWorldSize) {
        parts.where = "fuera del plano";
        return parts;
    }
    parts.where = Percent(world.x) + " % desde la izquierda, " + Percent(kWorldSize - world.y) +
                  " % desde arriba";
    // Looked up before the test for charges, since an equipotential line can be found in a scene
    // that has none.
    parts.object = ObjectWords(doc, world, reach);
    if (doc.Charges().IsEmpty()) {
        parts.potential = "sin cargas";
        parts.field = "sin campo";
        return parts;
    }
    const CFloatPoint point(world);
    parts.potential = PotentialWords(doc.PotentialAt(point), doc.GetDisplay().colorScale);
    bool onCharge = false;
    const CFloatPoint field = doc.FieldAt(point, &onCharge);
    // The flag is checked first, so on a charge the returned vector is not used.
    parts.field = onCharge ? "campo indefinido sobre la carga" : FieldWords(field.x, field.y);
    return parts;
}

namespace {

// Skips empty parts, so no stray comma appears; in DescribeChange this also means that an object
// left behind is dropped silently.
void Append(std::string& words, const std::string& part) {
    if (part.empty())
        return;
    if (!words.empty())
        words += ", ";
    words += part;
}

} // namespace

std::string DescribePoint(const CQuorvaneDoc& doc, CPoint world, HitReach reach) {
    const PointParts parts = DescribePointParts(doc, world, reach);
    std::string words = parts.where;
    Append(words, parts.object);
    Append(words, parts.potential);
    Append(words, parts.field);
    return words;
}

std::string DescribeChange(const PointParts& before, const PointParts& now) {
    std::string words = now.where;
    if (now.object != before.object)
        Append(words, now.object);
    if (now.potential != before.potential)
        Append(words, now.potential);
    if (now.field != before.field)
        Append(words, now.field);
    return words;
}
