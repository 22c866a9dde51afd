/*
 * Computes potentials and fields from the charges and turns them into text, either as labels over
 * the plane or as a readout of one point. For labels, LayoutValueLabels takes points from
 * ValueLatticePoints, formats and measures each value, and retries with a wider stride until the
 * boxes fit; DrawValueLabels then draws those that meet the clip box. DescribeValues and
 * ValueWords work on a single point and share the same formatters, so a value reads alike
 * everywhere. Boxes are in device pixels, points in world units.
 */
#include "view/ValueLabels.h"

#include "model/CQuorvaneDoc.h"
#include "model/ChargeField.h"
#include "model/PlaneGeometry.h"
#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Pixels kept free between neighbouring labels.
constexpr int kLabelGap = 4;
// The strides tried, densest first.
constexpr int kStrides[] = {1000, 2000, 5000, 10000};

// A value in the largest of the units (1, 1e3, 1e6) that keeps it below 1000 of that unit, with
// its prefix.
struct Scaled {
    double value;
    const char* prefix;
};
Scaled Scale(double v) {
    const double a = std::fabs(v);
    // The limits sit half a unit below 1000 because 999.5 would round to "1000" without decimals;
    // it becomes 1,00 k instead.
    if (a >= 999.5e3)
        return {v / 1e6, "M"};
    if (a >= 999.5)
        return {v / 1e3, "k"};
    return {v, ""};
}

// Three significant figures: two decimals below 10, one below 100, none from 100.
int Decimals(double magnitude) {
    // The limits allow for rounding: 9.996 with two decimals would print as 10,00, so it gets one
    // and prints as 10,0.
    if (magnitude < 9.995)
        return 2;
    if (magnitude < 99.95)
        return 1;
    return 0;
}

} // namespace

std::string FormatDecimal(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::fabs(value));
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = ',';
    // Only zeros and the comma are left when the value rounded to nothing, so -0.001 with two
    // decimals gives "0,00" without a minus.
    const bool zero = text.find_first_not_of("0,") == std::string::npos;
    return value < 0.0 && !zero ? "-" + text : text;
}

std::string FormatVolts(double volts) {
    if (!std::isfinite(volts))
        return "indefinido";
    // Smaller values would print as 0,00, and a positive one would still get its plus sign.
    if (std::fabs(volts) < 0.005)
        return "0 V";
    // For example, 12345 V scales to 12.345 with "k", takes one decimal and reads "+12,3 kV".
    const Scaled s = Scale(volts);
    const std::string digits = FormatDecimal(s.value, Decimals(std::fabs(s.value)));
    return (volts > 0.0 ? "+" : "") + digits + " " + s.prefix + "V";
}

std::string FormatFieldStrength(double voltsPerMetre) {
    if (!std::isfinite(voltsPerMetre))
        return "indefinido";
    if (std::fabs(voltsPerMetre) < 0.005)
        return "0 V/m";
    const Scaled s = Scale(voltsPerMetre);
    return FormatDecimal(s.value, Decimals(std::fabs(s.value))) + " " + s.prefix + "V/m";
}

std::vector<CPoint> ValueLatticePoints(int stride) {
    std::vector<CPoint> points;
    for (int y = kWorldSize - stride / 2; y > 0; y -= stride)
        for (int x = stride / 2; x < kWorldSize; x += stride)
            points.emplace_back(x, y);
    return points;
}

std::vector<ValueLabel> LayoutValueLabels(CDC* dc, const CChargeSnapshots& charges) {
    std::vector<ValueLabel> labels;
    for (const int stride : kStrides) {
        labels.clear();
        int widest = 0, tallest = 0;
        for (const CPoint& p : ValueLatticePoints(stride)) {
            const double v = PotentialAt(charges, CFloatPoint(p.x, p.y));
            if (!std::isfinite(v))
                continue;
            ValueLabel label{p, FormatVolts(v), CRect()};
            const CSize size = dc->GetLabelExtent(label.text);
            CPoint centre = p;
            dc->LPtoDP(&centre);
            // The far edges are the near ones plus the full size, so halving an odd size loses no
            // pixel: a width of 41 spans -20 to +21 around the centre.
            label.box = CRect(centre.x - size.cx / 2, centre.y - size.cy / 2,
                              centre.x - size.cx / 2 + size.cx, centre.y - size.cy / 2 + size.cy);
            widest = std::max(widest, int(size.cx));
            tallest = std::max(tallest, int(size.cy));
            labels.push_back(std::move(label));
        }
        // The spacing of the lattice in pixels. At 0.05 pixels a unit, stride 1000 gives 50, too
        // little for a widest label of 60 plus the gap; stride 2000 gives 100 and fits.
        const double apart = stride * dc->ScaleX();
        if (apart >= widest + kLabelGap && apart >= tallest + kLabelGap)
            return labels;
    }
    // Not even one label a side fits: the plane is smaller than a label.
    labels.clear();
    return labels;
}

void DrawValueLabels(CDC* dc, const CChargeSnapshots& charges) {
    CRect clip;
    const bool clipped = dc->GetClipBox(&clip) != FALSE;
    CRect pixels = clip;
    if (clipped)
        dc->LPtoDP(&pixels);
    // The mapping may flip an axis and swap the edges, which would defeat the comparisons below.
    pixels.NormalizeRect();
    for (const ValueLabel& label : LayoutValueLabels(dc, charges)) {
        if (clipped && (label.box.right < pixels.left || label.box.left > pixels.right ||
                        label.box.bottom < pixels.top || label.box.top > pixels.bottom))
            continue;
        dc->DrawLabel(label.world, label.text);
    }
}

std::string DescribeValues(const CQuorvaneDoc& doc, CPoint world) {
    const std::string where = "x " + std::to_string(world.x) + ", y " + std::to_string(world.y);
    if (doc.Charges().IsEmpty())
        return where + ": sin cargas";
    if (doc.ChargeAt(world))
        return where + ": sobre la carga";
    // Potential and field both come from this one snapshot, so they describe the same charges.
    const CChargeSnapshots charges = doc.SnapshotCharges();
    const CFloatPoint p(world.x, world.y);
    const CFloatPoint e = FieldAt(charges, p, nullptr);
    const double strength = std::hypot(e.x, e.y);
    std::string text =
        where + ": " + FormatVolts(PotentialAt(charges, p)) + "; " + FormatFieldStrength(strength);
    // A zero field has no direction, so the angle is left out.
    if (strength > 0.0 && std::isfinite(strength)) {
        double degrees = std::atan2(e.y, e.x) * 180.0 / std::numbers::pi;
        if (degrees < 0.0)
            degrees += 360.0;
        // The remainder comes after rounding, since 359.7 rounds to 360 and must read 0.
        const long rounded = std::lround(degrees) % 360;
        text += " a " + std::to_string(rounded) + "°";
    }
    return text;
}

std::string ValueWords(const CQuorvaneDoc& doc, CPoint world) {
    // Also empty when the document has no charges.
    if (doc.Charges().IsEmpty() || doc.ChargeAt(world))
        return {};
    const CChargeSnapshots charges = doc.SnapshotCharges();
    const CFloatPoint p(world.x, world.y);
    const CFloatPoint e = FieldAt(charges, p, nullptr);
    return "potencial " + FormatVolts(PotentialAt(charges, p)) + ", campo " +
           FormatFieldStrength(std::hypot(e.x, e.y));
}
