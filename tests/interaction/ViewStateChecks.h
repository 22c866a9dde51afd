// Cheap checks of what the view holds after user input, run after every event of the randomized
// interaction run. Interface thread only.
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
