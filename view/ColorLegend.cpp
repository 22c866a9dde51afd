#include "view/ColorLegend.h"

#include "platform/core/CDC.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels from the strip's left edge to the bar, the bar's width, the ticks' length and the gap
// between a tick and its label.
constexpr int kBarLeft = 10;
constexpr int kBarWidth = 20;
constexpr int kTickLength = 6;
constexpr int kLabelGap = 3;
// The longest step between two marks, and the shortest (a very low window still shows a bar,
// cut off at the window's edge).
constexpr int kMaxStep = 40;
constexpr int kMinStep = 2;

std::string MarkText(double volts) {
    const std::string number = std::to_string(static_cast<long>(std::lround(std::fabs(volts))));
    if (volts > 0.0)
        return "+" + number + " V";
    if (volts < 0.0)
        return "-" + number + " V";
    return "0 V";
}

} // namespace

std::vector<double> LegendMarkVolts(ColorScale scale) {
    if (scale == ColorScale::Logarithmic)
        return {0.0, 1.0, 10.0, 100.0, 1000.0};
    return {0.0, 1.0, 2.0, 5.0, 10.0, 20.0};
}

LegendLayout LayoutColorLegend(const CRect& strip, ColorScale scale, int labelHeight) {
    LegendLayout layout;
    layout.markVolts = LegendMarkVolts(scale);
    const int n = static_cast<int>(layout.markVolts.size()) - 1;
    // Half a label's height above the top mark and below the bottom one, and half a step of
    // full colour beyond each.
    const int margin = std::max(8, labelHeight / 2 + 2);
    const int room = strip.Height() - 2 * margin;
    layout.step = std::clamp(room / (2 * n + 1), kMinStep, kMaxStep);
    const int cap = layout.step / 2;
    const int half = n * layout.step + cap;
    layout.zeroRow = strip.top + margin + half;
    layout.bar = CRect(strip.left + kBarLeft, layout.zeroRow - half,
                       strip.left + kBarLeft + kBarWidth, layout.zeroRow + half + 1);

    // Labels on every k-th mark counted from 0 V, k as small as lets two labels stand apart (on
    // a window too low for any two, 0 V alone).
    int every = 1;
    while (every * layout.step < labelHeight + 2 && every <= n)
        ++every;
    for (int k = n; k >= -n; --k) {
        const double volts = k < 0 ? -layout.markVolts[-k] : layout.markVolts[k];
        const bool labelled = k % every == 0;
        layout.marks.push_back(
            {volts, layout.zeroRow - k * layout.step, labelled ? MarkText(volts) : std::string()});
    }
    return layout;
}

double LegendPotentialAt(const LegendLayout& layout, int y) {
    const std::vector<double>& marks = layout.markVolts;
    const int n = static_cast<int>(marks.size()) - 1;
    const int half = layout.zeroRow - layout.bar.top;
    const int rows = std::clamp(layout.zeroRow - y, -half, half); // up from 0 V
    const int distance = std::abs(rows);
    const int segment = distance / layout.step;
    const double t = double(distance % layout.step) / layout.step;
    double volts;
    if (segment == 0)
        volts = marks[1] * t;
    else if (segment < n)
        volts = marks[segment] * std::pow(marks[segment + 1] / marks[segment], t);
    else // beyond the last mark the last step's growth goes on
        volts = marks[n] *
                std::pow(marks[n] / marks[n - 1], double(distance - n * layout.step) / layout.step);
    return rows < 0 ? -volts : volts;
}

void DrawColorLegend(CDC* dc, const CRect& strip, ColorScale scale) {
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    dc->PatBlt(strip.left, strip.top, strip.Width(), strip.Height(), WHITENESS);
    const int labelHeight = dc->GetLabelExtent("0 V").cy;
    const LegendLayout layout = LayoutColorLegend(strip, scale, labelHeight);
    const CRect& bar = layout.bar;

    // The bar, one rectangle per run of rows of the same colour.
    dc->SelectStockObject(NULL_PEN);
    int runTop = bar.top;
    COLORREF runColour = PotentialColor(scale, LegendPotentialAt(layout, bar.top));
    for (int y = bar.top + 1;; ++y) {
        const bool end = y == bar.bottom;
        const COLORREF colour =
            end ? runColour : PotentialColor(scale, LegendPotentialAt(layout, y));
        if (!end && colour == runColour)
            continue;
        dc->SelectObject(CBrush(runColour));
        dc->Rectangle(bar.left, runTop, bar.right, y);
        if (end)
            break;
        runTop = y;
        runColour = colour;
    }

    // Its outline, just outside it, and a tick at each mark.
    dc->SelectObject(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc->MoveTo(bar.left - 1, bar.top - 1);
    dc->LineTo(bar.right, bar.top - 1);
    dc->LineTo(bar.right, bar.bottom);
    dc->LineTo(bar.left - 1, bar.bottom);
    dc->LineTo(bar.left - 1, bar.top - 1);
    for (const LegendMark& mark : layout.marks) {
        dc->MoveTo(bar.right + 1, mark.y);
        dc->LineTo(bar.right + 1 + kTickLength, mark.y);
        if (mark.text.empty())
            continue;
        // The label's box starts a little right of the tick, centred on the tick's row.
        const CSize extent = dc->GetLabelExtent(mark.text);
        dc->DrawLabel(CPoint(bar.right + 1 + kTickLength + kLabelGap + extent.cx / 2, mark.y),
                      mark.text);
    }
}
