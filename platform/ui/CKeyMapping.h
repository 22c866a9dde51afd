// CKeyMapping: translation between the toolkit's keys, buttons and modifiers and the program's
// virtual key codes and MK_ flags. Stateless; any thread.
#pragma once

#include "platform/core/Types.h"

#include <Qt>

class CKeyMapping {
public:
    // The virtual key of a toolkit key, or 0 when the program has none for it.
    static UINT VirtualKeyFromQt(int qtKey);
    // The toolkit key of a virtual key, or 0.
    static int QtKeyFromVirtualKey(UINT virtualKey);
    // MK_LBUTTON, MK_RBUTTON, MK_SHIFT and MK_CONTROL of a mouse event.
    static UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    // MK_SHIFT, MK_CONTROL and MK_ALT of the modifiers.
    static UINT ModifierFlags(Qt::KeyboardModifiers modifiers);
    static Qt::KeyboardModifiers QtModifiers(UINT flags);
};
