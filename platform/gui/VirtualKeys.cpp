/*
 * Translates between Qt key numbers and Windows virtual-key codes, in both directions. Letters,
 * digits and function keys are runs in both numberings and are converted by arithmetic; the rest
 * is looked up in two constant tables, first the one for keys that differ on the number pad, then
 * the general one. Several Qt keys can share a code, so going to a virtual key and back may give a
 * different Qt key. Both functions keep no state and answer 0 when nothing matches.
 */
#include "platform/gui/VirtualKeys.h"

#include <Qt>

#include <array>
#include <utility>

namespace pxr9::gui {
namespace {

// One row of the general table, read in both directions by a linear search, so the order of rows
// decides which Qt key a shared code gives back.
struct KeyPair
{
    int qtKey;
    UINT virtualKey;
};

// Keys whose code does not depend on the keypad flag. The first entry for a code is the one
// QtKeyFromVirtualKey answers.
constexpr std::array kKeys{
    KeyPair{Qt::Key_Backspace, VK_BACK},
    KeyPair{Qt::Key_Tab, VK_TAB},
    KeyPair{Qt::Key_Backtab, VK_TAB},
    KeyPair{Qt::Key_Clear, VK_CLEAR},
    KeyPair{Qt::Key_Return, VK_RETURN},
    KeyPair{Qt::Key_Enter, VK_RETURN},
    KeyPair{Qt::Key_Shift, VK_SHIFT},
    KeyPair{Qt::Key_Control, VK_CONTROL},
    KeyPair{Qt::Key_Alt, VK_MENU},
    KeyPair{Qt::Key_Pause, VK_PAUSE},
    KeyPair{Qt::Key_CapsLock, VK_CAPITAL},
    KeyPair{Qt::Key_Escape, VK_ESCAPE},
    KeyPair{Qt::Key_Space, VK_SPACE},
    KeyPair{Qt::Key_PageUp, VK_PRIOR},
    KeyPair{Qt::Key_PageDown, VK_NEXT},
    KeyPair{Qt::Key_End, VK_END},
    KeyPair{Qt::Key_Home, VK_HOME},
    KeyPair{Qt::Key_Left, VK_LEFT},
    KeyPair{Qt::Key_Up, VK_UP},
    KeyPair{Qt::Key_Right, VK_RIGHT},
    KeyPair{Qt::Key_Down, VK_DOWN},
    KeyPair{Qt::Key_Select, VK_SELECT},
    KeyPair{Qt::Key_Printer, VK_PRINT},
    KeyPair{Qt::Key_Print, VK_SNAPSHOT},
    KeyPair{Qt::Key_Insert, VK_INSERT},
    KeyPair{Qt::Key_Delete, VK_DELETE},
    KeyPair{Qt::Key_Help, VK_HELP},
    KeyPair{Qt::Key_Meta, VK_LWIN},
    KeyPair{Qt::Key_Super_L, VK_LWIN},
    KeyPair{Qt::Key_Super_R, VK_RWIN},
    KeyPair{Qt::Key_Menu, VK_APPS},
    KeyPair{Qt::Key_NumLock, VK_NUMLOCK},
    KeyPair{Qt::Key_ScrollLock, VK_SCROLL},
    KeyPair{Qt::Key_Semicolon, VK_OEM_1},
    KeyPair{Qt::Key_Colon, VK_OEM_1},
    KeyPair{Qt::Key_Equal, VK_OEM_PLUS},
    KeyPair{Qt::Key_Comma, VK_OEM_COMMA},
    KeyPair{Qt::Key_Less, VK_OEM_COMMA},
    KeyPair{Qt::Key_Underscore, VK_OEM_MINUS},
    KeyPair{Qt::Key_Greater, VK_OEM_PERIOD},
    KeyPair{Qt::Key_Question, VK_OEM_2},
    KeyPair{Qt::Key_QuoteLeft, VK_OEM_3},
    KeyPair{Qt::Key_AsciiTilde, VK_OEM_3},
    KeyPair{Qt::Key_BracketLeft, VK_OEM_4},
    KeyPair{Qt::Key_BraceLeft, VK_OEM_4},
    KeyPair{Qt::Key_Backslash, VK_OEM_5},
    KeyPair{Qt::Key_Bar, VK_OEM_5},
    KeyPair{Qt::Key_BracketRight, VK_OEM_6},
    KeyPair{Qt::Key_BraceRight, VK_OEM_6},
    KeyPair{Qt::Key_Apostrophe, VK_OEM_7},
    KeyPair{Qt::Key_QuoteDbl, VK_OEM_7},
    KeyPair{Qt::Key_Exclam, '1'},
    KeyPair{Qt::Key_At, '2'},
    KeyPair{Qt::Key_NumberSign, '3'},
    KeyPair{Qt::Key_Dollar, '4'},
    KeyPair{Qt::Key_Percent, '5'},
    KeyPair{Qt::Key_AsciiCircum, '6'},
    KeyPair{Qt::Key_Ampersand, '7'},
    KeyPair{Qt::Key_ParenLeft, '9'},
    KeyPair{Qt::Key_ParenRight, '0'},
};

// Keys that mean one thing on the number pad and another in the main block.
struct KeypadPair
{
    int qtKey;
    // Also the code that the reverse lookup compares with; inMainBlock is not searched there.
    UINT onKeypad;
    UINT inMainBlock;
};
// The asterisk's main-block code is '8' because it is Shift+8 on a US keyboard.
constexpr std::array kKeypadKeys{
    KeypadPair{Qt::Key_Asterisk, VK_MULTIPLY, '8'},       KeypadPair{Qt::Key_Plus, VK_ADD, VK_OEM_PLUS},
    KeypadPair{Qt::Key_Minus, VK_SUBTRACT, VK_OEM_MINUS}, KeypadPair{Qt::Key_Period, VK_DECIMAL, VK_OEM_PERIOD},
    KeypadPair{Qt::Key_Slash, VK_DIVIDE, VK_OEM_2},
};

} // namespace

UINT VirtualKeyFromQtKey(int qtKey, unsigned qtModifiers)
{
    // Qt reports the same key number for both blocks, so this flag is the sole way to tell them
    // apart.
    const bool keypad = (qtModifiers & Qt::KeypadModifier) != 0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Qt's digit keys have their ASCII values, which are also the virtual-key codes. Key_5
        // gives '5' (0x35) from the main block and 0x65 from the number pad.
        return keypad ? VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0) : static_cast<UINT>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // Both runs are contiguous: Key_F5 is 4 past Key_F1, giving 0x70 + 4 = 0x74.
        return VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1);
    }
    for (const KeypadPair& pair : kKeypadKeys) {
        if (pair.qtKey == qtKey) {
            return keypad ? pair.onKeypad : pair.inMainBlock;
        }
    }
    for (const KeyPair& pair : kKeys) {
        if (pair.qtKey == qtKey) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int QtKeyFromVirtualKey(UINT virtualKey)
{
    // Letters and digits have the same number in both systems, so the code passes through
    // unchanged. The shifted digit symbols in kKeys are therefore never reached from here.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) {
        return static_cast<int>(virtualKey);
    }
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) {
        // The keypad flag is not part of the answer: VK_NUMPAD5 and '5' both give Key_5, and a
        // caller that needs the difference must add the modifier itself.
        return Qt::Key_0 + static_cast<int>(virtualKey - VK_NUMPAD0);
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F24) {
        return Qt::Key_F1 + static_cast<int>(virtualKey - VK_F1);
    }
    for (const KeypadPair& pair : kKeypadKeys) {
        if (pair.onKeypad == virtualKey) {
            return pair.qtKey;
        }
    }
    for (const KeyPair& pair : kKeys) {
        // The first match wins: VK_RETURN gives Key_Return rather than Key_Enter, and VK_TAB gives
        // Key_Tab rather than Key_Backtab.
        if (pair.virtualKey == virtualKey) {
            return pair.qtKey;
        }
    }
    return 0;
}

} // namespace pxr9::gui
