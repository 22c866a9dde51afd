// The whole model as raw bytes, for checks that two models are equal bit for bit (a scene saved
// and opened again): every charge's sign, magnitude, position and field table, and the grid, both
// over the visible block (the model keeps nothing outside it up to date), every line's seed,
// potential and traced points on both branches, the mobile charge with its forces, the
// trajectory, the display toggles and the animation period. Doubles are compared by
// their bytes, so 0.0 and -0.0 differ and a NaN equals itself. Call it with the workers idle.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CQuorvaneDoc;

// Named parts ("charge 3", "grid", "line 2", ...), each the bytes of what it holds.
using ModelImage = std::vector<std::pair<std::string, std::string>>;

ModelImage CaptureModel(const CQuorvaneDoc& doc);
// Empty when the two are equal; otherwise names the first part that differs.
std::string ModelImageDifference(const ModelImage& expected, const ModelImage& actual);
