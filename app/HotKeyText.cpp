/*
 * Spells pressed keys and typed key texts in one upper-case form joined with "+", so that two hot
 * keys can be compared as plain strings. MakeHotKeyName builds the text from a virtual key and its
 * modifiers, while NormalizeHotKey parses what was typed and CheckKeyEdit adds the length and
 * duplicate checks to it. The typed form is the narrower one: a press can give "CTRL+SHIFT+F5",
 * but typed text may hold one "+". No state is kept between calls.
 */
#include "app/HotKeyText.h"

#include "foundation/HotKeyRecord.h"

namespace pxr9::app {
namespace {

constexpr UINT kKeyEnter = 13;
constexpr UINT kKeyPageUp = 33;
constexpr UINT kKeyPageDown = 34;

// Empty for a key without a name. Enter, Page Up and Page Down also come back empty here, which
// MakeHotKeyName relies on.
CString KeyName(UINT key)
{
    switch (key) {
    case 27:
        return L"ESC";
    case 35:
        return L"END";
    case 36:
        return L"HOME";
    case 37:
        return L"LEFT";
    case 38:
        return L"UP";
    case 39:
        return L"RIGHT";
    case 40:
        return L"DOWN";
    case 45:
        return L"INSERT";
    default:
        break;
    }
    if (key >= '0' && key <= '9')
        return CString(static_cast<wchar_t>(key));
    // Key 101 gives '0' + 5, so "5" on the pad and in the main block are one hot key.
    if (key >= 96 && key <= 105) // numeric pad digits
        return CString(static_cast<wchar_t>('0' + (key - 96)));
    if (key >= 'A' && key <= 'Z')
        return CString(static_cast<wchar_t>(key));
    if (key >= 112 && key <= 123) {
        CString name;
        name.Format(L"F%u", key - 111);
        return name;
    }
    return CString();
}

// The name of a key that counts only after a modifier.
CString ModifierOnlyKeyName(UINT key)
{
    switch (key) {
    case kKeyPageUp:
        return L"PAGE UP";
    case kKeyPageDown:
        return L"PAGE DOWN";
    case kKeyEnter:
        return L"ENTER";
    default:
        return CString();
    }
}

// Expects text already in upper case; a lower-case letter fails.
bool IsOneCharacterKey(const CString& part)
{
    if (part.GetLength() != 1)
        return false;
    const wchar_t c = part[0];
    return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z');
}

// "F1" to "F12".
bool IsFunctionKey(const CString& part)
{
    if (part.GetLength() == 2)
        return part[0] == L'F' && part[1] >= L'1' && part[1] <= L'9';
    if (part.GetLength() == 3)
        return part[0] == L'F' && part[1] == L'1' && part[2] >= L'0' && part[2] <= L'2';
    return false;
}

bool IsModifier(const CString& part)
{
    return part == L"CTRL" || part == L"ALT" || part == L"SHIFT";
}

} // namespace

CString MakeHotKeyName(UINT virtualKey, KeyModifiers modifiers)
{
    CString name;
    const auto append = [&name](const CString& part) {
        if (!name.IsEmpty())
            name += L"+";
        name += part;
    };
    if (modifiers.control)
        append(L"CTRL");
    if (modifiers.shift)
        append(L"SHIFT");
    if (modifiers.alt)
        append(L"ALT");
    const CString key = KeyName(virtualKey);
    if (!key.IsEmpty())
        append(key);
    // KeyName gave nothing for these three keys, so a name that is not empty here means a modifier
    // is held: Shift with Page Up gives "SHIFT+PAGE UP", Page Up alone stays empty.
    const CString modifierOnly = ModifierOnlyKeyName(virtualKey);
    if (!name.IsEmpty() && !modifierOnly.IsEmpty())
        append(modifierOnly);
    return name;
}

std::optional<CString> NormalizeHotKey(const CString& typed)
{
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return typed;
    text.MakeUpper();
    // Splits at the first "+"; "CTRL+ALT+S" leaves "ALT+S" on the right, which the checks below
    // refuse.
    const int plus = text.Find(L'+');
    if (plus < 0) {
        if (IsFunctionKey(text) || text == L"ESC")
            return text;
        return std::nullopt;
    }
    CString left = text.Left(plus);
    CString right = text.Mid(plus + 1);
    left.Trim();
    right.Trim();
    if (left.IsEmpty() || right.IsEmpty())
        return std::nullopt;
    // After a modifier comes one letter, digit or function key, so "CTRL+ENTER" is refused;
    // without a modifier the one accepted pair is a letter or digit before ENTER.
    const bool valid = IsModifier(left) ? IsOneCharacterKey(right) || IsFunctionKey(right)
                                        : right == L"ENTER" && IsOneCharacterKey(left);
    if (!valid)
        return std::nullopt;
    return left + L"+" + right;
}

bool FitsHotKeyField(const CString& text)
{
    return text.GetLength() < HotKeyRecord::kKeysCapacity;
}

} // namespace pxr9::app

namespace pxr9::app {

KeyEditResult CheckKeyEdit(const std::vector<CString>& keys, std::size_t edited, const CString& typed)
{
    // Blank text comes back untrimmed, so even a cleared key is invalid when its spaces exceed the
    // field.
    const std::optional<CString> normalised = NormalizeHotKey(typed);
    if (!normalised || !FitsHotKeyField(*normalised))
        return {KeyEditVerdict::Invalid, CString()};
    CString trimmed = *normalised;
    trimmed.Trim();
    if (!trimmed.IsEmpty()) {
        for (std::size_t row = 0; row < keys.size(); ++row) {
            if (row != edited && keys[row] == *normalised)
                return {KeyEditVerdict::Duplicate, CString()};
        }
    }
    return {KeyEditVerdict::Accepted, *normalised};
}

} // namespace pxr9::app
