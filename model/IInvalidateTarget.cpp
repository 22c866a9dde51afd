/*
 * Defines the interface's destructor out of line, which anchors its vtable here.
 */
#include "model/IInvalidateTarget.h"

IInvalidateTarget::~IInvalidateTarget() = default;
