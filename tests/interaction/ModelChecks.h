// Checks of what the view and the document hold after user input: cheap ones of the view's drag
// and animation state, run after every event, and thorough ones of the whole model, run once the
// document's workers are idle. Interface thread only.
#pragma once

#include <string>

class CQuorvaneDoc;
class CQuorvaneView;

// What is wrong with the view's interaction state, or an empty text: a drag pointer that names an
// object the document no longer has, more than one drag object, a drag object without a drag,
// the animation flag and the timer disagreeing, the display toggles of view and document
// disagreeing, a tool or timer period out of range, a mobile charge with a value that is not a
// number or infinite.
std::string ViewStateProblem(const CQuorvaneView& view, const CQuorvaneDoc& doc);

// With the workers idle: every listed charge's table is what a fresh table for its position,
// charge and sign gives (bit for bit), and is in the grid with the charge's sign; every visible
// node equals the superposition of those tables onto a zero grid, in list order, as the grid
// updates make it (within rounding), with its direction and colour following its field and
// potential; no node anywhere holds NaN or an infinity; every line is exactly a fresh trace from
// the current charges and its seed. Failures are reported to the running test (at most a few
// per kind), prefixed with context; returns false when something failed.
bool ExpectModelSettled(const CQuorvaneDoc& doc, const std::string& context);
