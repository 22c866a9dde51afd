/*
 * Converts keys, mouse buttons and modifiers in both directions between Qt values and virtual key
 * codes with MK_ flags. Letters, digits and function keys are contiguous in both sets and are
 * shifted by an offset; other keys go through one table that both directions search.
 */
#include "platform/ui/CKeyMapping.h"

#include "platform/ui/VirtualKeys.h"

namespace {

struct KeyPair {
    int qt;
    UINT vk;
};

// Order matters for codes that appear twice: Return and Enter both become VK_RETURN, and the way
// back yields Key_Return because it comes first.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, 0x09},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Pause, 0x13},     {Qt::Key_CapsLock, 0x14},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},  {Qt::Key_End, VK_END},     {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},      {Qt::Key_Up, VK_UP},       {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},      {Qt::Key_Print, 0x2C},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Menu, VK_APPS},   {Qt::Key_NumLock, 0x90},
    {Qt::Key_ScrollLock, 0x91},
};

} // namespace

UINT CKeyMapping::VirtualKeyFromQt(int qtKey) {
    // The offset from the first key of the range is carried over: Key_C is Key_A + 2, which gives
    // 'A' + 2 = 'C'.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<UINT>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    for (const KeyPair& k : kKeys) {
        if (k.qt == qtKey)
            return k.vk;
    }
    return 0;
}

int CKeyMapping::QtKeyFromVirtualKey(UINT virtualKey) {
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return Qt::Key_A + static_cast<int>(virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return Qt::Key_0 + static_cast<int>(virtualKey - '0');
    // The upper bound is exclusive: offsets 0 to 23 cover F1 to F24, matching the range in
    // VirtualKeyFromQt.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24)
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    for (const KeyPair& k : kKeys) {
        if (k.vk == virtualKey)
            return k.qt;
    }
    return 0;
}

// Alt and the other mouse buttons leave no trace in the result; ModifierFlags is the one that
// reports Alt.
UINT CKeyMapping::MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT CKeyMapping::ModifierFlags(Qt::KeyboardModifiers modifiers) {
    UINT flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        flags |= MK_ALT;
    return flags;
}

// Reverses ModifierFlags for Shift, Control and Alt. Other bits, such as MK_LBUTTON, are ignored,
// so flags from MouseFlags can be passed as well.
Qt::KeyboardModifiers CKeyMapping::QtModifiers(UINT flags) {
    Qt::KeyboardModifiers m;
    if (flags & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (flags & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (flags & MK_ALT)
        m |= Qt::AltModifier;
    return m;
}
