/*
 * Checks the translation between Qt keys and Windows virtual-key codes in both directions: a table
 * gives the code expected for chosen keys and modifiers, and a sweep over the codes 1 to 0xFE
 * turns each into a Qt key and back, expecting the code it began with.
 */
#include "platform/gui/VirtualKeys.h"

#include <gtest/gtest.h>

#include <Qt>

namespace {

struct KeyCase
{
    // Printed on failure, as a single expectation in the loop serves every row.
    const char* name;
    int qtKey;
    unsigned modifiers;
    UINT virtualKey;
};

TEST(VirtualKeys, MapsQtKeysToWindowsCodes)
{
    const KeyCase cases[] = {
        {"letter", Qt::Key_Q, 0, 'Q'},
        {"digit in the main block", Qt::Key_7, 0, '7'},
        {"digit on the number pad", Qt::Key_7, Qt::KeypadModifier, VK_NUMPAD0 + 7},
        {"function key", Qt::Key_F12, 0, VK_F12},
        {"enter on the number pad", Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {"plus on the number pad", Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {"plus in the main block", Qt::Key_Plus, 0, VK_OEM_PLUS},
        {"minus in the main block", Qt::Key_Minus, 0, VK_OEM_MINUS},
        {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {"page down", Qt::Key_PageDown, 0, VK_NEXT},
        {"arrow", Qt::Key_Left, 0, VK_LEFT},
        {"escape", Qt::Key_Escape, 0, VK_ESCAPE},
        {"back tab", Qt::Key_Backtab, Qt::ShiftModifier, VK_TAB},
        {"control", Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {"no code", Qt::Key_VolumeUp, 0, 0},
    };
    for (const KeyCase& key : cases) {
        EXPECT_EQ(pxr9::gui::VirtualKeyFromQtKey(key.qtKey, key.modifiers), key.virtualKey) << key.name;
    }
}

TEST(VirtualKeys, RoundTripsEveryMappedCode)
{
    for (UINT code = 1; code < 0xFF; ++code) {
        const int qtKey = pxr9::gui::QtKeyFromVirtualKey(code);
        // Zero stands for a code without a Qt key, so there is nothing to turn back.
        if (qtKey == 0) {
            continue;
        }
        // Key_7 alone maps to '7' and with KeypadModifier to VK_NUMPAD0 + 7, so the way back needs
        // the modifier for this range.
        const bool numberPad = (code >= VK_NUMPAD0 && code <= VK_DIVIDE);
        EXPECT_EQ(pxr9::gui::VirtualKeyFromQtKey(qtKey, numberPad ? static_cast<unsigned>(Qt::KeypadModifier) : 0u),
                  code)
            << "code " << code;
    }
}

} // namespace
