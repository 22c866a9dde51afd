// ValueLabels: the numbers that "Muestra Valores" shows. Over the plane, the potential as labels
// at a regular lattice of points, each the exact potential there (superposed from the charges by
// Coulomb's law, not read off the grid's cells), spaced so that no two labels ever overlap at the
// present scale; in the status bar, a readout of the point under the pointer or the keyboard
// cursor: its position, the potential, and the field's strength and direction. Numbers are
// written as a Spanish locale writes them (decimal comma), whatever the process's locale.
// No toolkit; interface thread (it reads the document's charges), or a program that shows no
// window (the picture export).
#pragma once

#include "model/CChargeSnapshot.h"
#include "platform/core/CPoint.h"
#include "platform/core/CRect.h"

#include <string>
#include <vector>

class CDC;
class CQuorvaneDoc;

// value with the given number of decimals (rounded, halves away from zero) and a decimal comma,
// "-" for a negative value that does not round to zero.
std::string FormatDecimal(double value, int decimals);
// A potential with its sign, three significant figures (two below 10 of its unit) and the unit:
// "+12,3 V", "-0,52 V", "+1,23 kV", "+4,5 MV"; "0 V" below 0.005 V either way.
std::string FormatVolts(double volts);
// A field strength with three significant figures and the unit: "45,6 V/m", "1,23 kV/m",
// "2,50 MV/m"; "0 V/m" below 0.005 V/m.
std::string FormatFieldStrength(double voltsPerMetre);

// One label: the world point it stands for, its text and its box in device pixels.
struct ValueLabel {
    CPoint world;
    std::string text;
    CRect box;
};

// The lattice points, in world units, that labels stand for when spaced stride apart: the
// centres of the stride-wide squares that tile the plane (500, 1500, ... 9500 for 1000).
std::vector<CPoint> ValueLatticePoints(int stride);
// The labels for a context that carries the plane's mapping: the densest lattice (a stride of
// 1000, 2000, 5000 or 10000 world units) whose labels, at the context's scale, stand apart by
// more than the widest and the tallest of them, so that no two boxes meet. A point where the
// potential is not finite (on a charge) gets no label.
std::vector<ValueLabel> LayoutValueLabels(CDC* dc, const CChargeSnapshots& charges);
// Draws them, skipping those outside the context's clip box.
void DrawValueLabels(CDC* dc, const CChargeSnapshots& charges);

// The readout of a world point: "x 2500, y 6000: +12,3 V; 45,6 V/m a 135°" (the field's
// direction in degrees from the +x axis, counter-clockwise); "x 3000, y 5000: sobre la carga"
// over a charge's disc; "x 2500, y 6000: sin cargas" with none.
std::string DescribeValues(const CQuorvaneDoc& doc, CPoint world);
// The words a screen reader adds while the values are shown: "potencial +12,3 V, campo
// 45,6 V/m"; empty over a charge.
std::string ValueWords(const CQuorvaneDoc& doc, CPoint world);
