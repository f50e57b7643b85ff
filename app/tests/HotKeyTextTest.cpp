// The written form of hot keys: the names the keyboard hook makes, the texts the hot-key dialog
// accepts and normalises, and its check of an edited key against the other rows.

#include "app/HotKeyText.h"

#include <gtest/gtest.h>

namespace pxr9::app {
namespace {

struct NameCase
{
    const char* label;
    UINT key;
    KeyModifiers modifiers;
    const wchar_t* name;
};

TEST(HotKeyName, NamesTheModifiersInOrderAndThenTheKey)
{
    const KeyModifiers none;
    const KeyModifiers ctrl{.control = true};
    const KeyModifiers all{.control = true, .shift = true, .alt = true};
    const NameCase cases[] = {
        {"function key alone", 116, none, L"F5"},
        {"all modifiers in order", 116, all, L"CTRL+SHIFT+ALT+F5"},
        {"letter", 'A', none, L"A"},
        {"numeric pad digit names the digit", 102, none, L"6"},
        {"main block digit with ctrl", '1', ctrl, L"CTRL+1"},
        {"escape", 27, none, L"ESC"},
        {"arrows and block keys", 38, none, L"UP"},
        {"insert", 45, KeyModifiers{.shift = true}, L"SHIFT+INSERT"},
        {"enter alone has no name", 13, none, L""},
        {"ctrl enter", 13, ctrl, L"CTRL+ENTER"},
        {"page up alone has no name", 33, none, L""},
        {"ctrl page down", 34, ctrl, L"CTRL+PAGE DOWN"},
        {"an unnamed key with a modifier gives the modifier", 0x2E, ctrl, L"CTRL"},
        {"alt f4", 115, KeyModifiers{.alt = true}, L"ALT+F4"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(CString(c.name), MakeHotKeyName(c.key, c.modifiers)) << c.label;
}

TEST(HotKeyText, TypedKeysAreNormalised)
{
    const std::pair<const wchar_t*, const wchar_t*> accepted[] = {
        {L"ctrl + s", L"CTRL+S"}, {L"alt+f4", L"ALT+F4"}, {L"shift+f12", L"SHIFT+F12"}, {L"5+enter", L"5+ENTER"},
        {L"f11", L"F11"},         {L" esc ", L"ESC"},     {L"ctrl+f10", L"CTRL+F10"},
    };
    for (const auto& [typed, normal] : accepted) {
        const std::optional<CString> result = NormalizeHotKey(typed);
        ASSERT_TRUE(result.has_value()) << CString(typed).ToUtf8();
        EXPECT_EQ(CString(normal), *result) << CString(typed).ToUtf8();
    }
}

TEST(HotKeyText, TextsThatNameNoKeyAreRefused)
{
    for (const wchar_t* typed : {L"CTRL+F13", L"CTRL+AB", L"A+B", L"12+ENTER", L"F0", L"HOME", L"CTRL+", L"+ENTER",
                                 L"F", L"CTRL+ENTERX", L"WIN+A"})
        EXPECT_FALSE(NormalizeHotKey(typed).has_value()) << CString(typed).ToUtf8();
}

TEST(HotKeyText, AnEmptyOrBlankTextIsKeptAsTyped)
{
    EXPECT_EQ(CString(), NormalizeHotKey(CString()).value());
    EXPECT_EQ(CString(L"   "), NormalizeHotKey(L"   ").value());
}

TEST(HotKeyEdit, AKeyOfAnotherRowIsRefusedButTheRowsOwnKeyIsNot)
{
    const std::vector<CString> keys = {L"F5", L"CTRL+S", L"F12"};
    EXPECT_EQ(KeyEditVerdict::Duplicate, CheckKeyEdit(keys, 0, L"ctrl+s").verdict);
    const KeyEditResult same = CheckKeyEdit(keys, 1, L"ctrl + s");
    EXPECT_EQ(KeyEditVerdict::Accepted, same.verdict);
    EXPECT_EQ(CString(L"CTRL+S"), same.text);
    EXPECT_EQ(KeyEditVerdict::Invalid, CheckKeyEdit(keys, 0, L"HOME").verdict);
}

// Regression: a cleared key counted as the same key as every other cleared key, so only one command
// could ever be without a key.
TEST(HotKeyEdit, ClearingAKeyIsAllowedWhileAnotherRowIsEmptyToo)
{
    const std::vector<CString> keys = {L"", L"F5", L"  "};
    const KeyEditResult cleared = CheckKeyEdit(keys, 1, CString());
    EXPECT_EQ(KeyEditVerdict::Accepted, cleared.verdict);
    EXPECT_EQ(CString(), cleared.text);
    EXPECT_EQ(KeyEditVerdict::Accepted, CheckKeyEdit(keys, 1, L"   ").verdict);
}

// Regression: a blank text longer than the record's key field was accepted and cut when saved.
TEST(HotKeyEdit, ATextLongerThanTheKeyFieldIsRefused)
{
    const std::vector<CString> keys = {L"F5"};
    EXPECT_EQ(KeyEditVerdict::Invalid, CheckKeyEdit(keys, 0, CString(L' ', 40)).verdict);
    EXPECT_EQ(KeyEditVerdict::Accepted, CheckKeyEdit(keys, 0, CString(L' ', 39)).verdict);
}

} // namespace
} // namespace pxr9::app
