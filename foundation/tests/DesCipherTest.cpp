/*
 * Checks the block cipher against a known vector and then the string functions built on it. The
 * block tests pass the key to DesCipher directly, and Transform changes the given string in place.
 * The string tests take their key from config/keys.ini in an AppDirSandbox, so the sandbox has to
 * exist before DesEncryptString or DesDecryptString is called.
 */
#include "foundation/DesCipher.h"

#include "testsupport/AppDirSandbox.h"
#include "foundation/KeySettings.h"

#include <gtest/gtest.h>

namespace {

using pxr9::foundation::DesCipher;
using pxr9::foundation::testing::AppDirSandbox;

TEST(DesCipher, MatchesTheStandardTestVector)
{
    const DesCipher cipher("\x13\x34\x57\x79\x9B\xBC\xDF\xF1");
    // No literal here holds a zero byte, so a std::string made from a plain literal keeps all
    // eight bytes of the block.
    std::string block = "\x01\x23\x45\x67\x89\xAB\xCD\xEF";
    ASSERT_TRUE(cipher.Transform(DesCipher::Direction::Encrypt, block));
    EXPECT_EQ(block, "\x85\xE8\x13\x54\x0F\x0A\xB4\x05");
    ASSERT_TRUE(cipher.Transform(DesCipher::Direction::Decrypt, block));
    EXPECT_EQ(block, "\x01\x23\x45\x67\x89\xAB\xCD\xEF");
}

TEST(DesCipher, RefusesPartialBlocksAndShortKeys)
{
    std::string partial = "1234567";
    EXPECT_FALSE(DesCipher("KEYKEY12").Transform(DesCipher::Direction::Encrypt, partial));
    std::string block = "12345678";
    EXPECT_FALSE(DesCipher("SHORT").Transform(DesCipher::Direction::Encrypt, block));
}

TEST(DesCipher, StringsRoundTripWithSixteenDigitsPerBlock)
{
    AppDirSandbox sandbox; // the shipped keys.ini
    struct Case
    {
        const wchar_t* text;
        // Eight characters fill one block (16 digits) and a ninth opens a second (32), so a full
        // block gets no extra padding block. The Chinese case fits one block although its UTF-8
        // form takes nine bytes.
        int digits;
    } const cases[] = {{L"Passw0rd", 16}, {L"Passw0rd9", 32}, {L"a", 16}, {L"密码abc", 16}, {L"", 0}};
    for (const Case& c : cases) {
        const CString hex = DesEncryptString(c.text);
        EXPECT_EQ(hex.GetLength(), c.digits) << CString(c.text).ToUtf8();
        EXPECT_EQ(hex.FindOneOf(L"abcdef"), -1);
        EXPECT_EQ(DesDecryptString(hex), CString(c.text));
    }
}

TEST(DesCipher, LowerCaseDigitsDoNotDecryptToThePassword)
{
    AppDirSandbox sandbox;
    CString hex = DesEncryptString(L"Secret12");
    // Without a letter among the digits MakeLower would change nothing, and the last check would
    // fail for the wrong reason.
    ASSERT_NE(hex.FindOneOf(L"ABCDEF"), -1) << "the test needs a letter among the digits";
    hex.MakeLower();
    EXPECT_NE(DesDecryptString(hex), CString(L"Secret12"));
}

TEST(DesCipher, EmptyOrOddInputDecryptsToNothing)
{
    AppDirSandbox sandbox;
    EXPECT_TRUE(DesDecryptString(L"").IsEmpty());
    EXPECT_TRUE(DesDecryptString(L"ABC").IsEmpty());
}

TEST(DesCipher, KeyComesFromTheKeySettings)
{
    AppDirSandbox sandbox;
    const CString withShippedKey = DesEncryptString(L"Passw0rd");
    EXPECT_EQ(pxr9::foundation::KeySettings::DesKey(), "PXRTERM9");

    sandbox.Write("config/keys.ini", "[keys]\ndes-key=OTHERKEY\n");
    EXPECT_EQ(pxr9::foundation::KeySettings::DesKey(), "OTHERKEY");
    const CString withOtherKey = DesEncryptString(L"Passw0rd");
    EXPECT_NE(withOtherKey, withShippedKey);
    EXPECT_EQ(DesDecryptString(withOtherKey), CString(L"Passw0rd"));

    // The section is there but holds no key entry, so encryption gives an empty string.
    sandbox.Write("config/keys.ini", "[keys]\n");
    EXPECT_TRUE(DesEncryptString(L"Passw0rd").IsEmpty()) << "no key, no cipher text";
}

TEST(DesCipher, HexToBytesReadsUpperCasePairs)
{
    EXPECT_EQ(HexToBytes(L"0AFF10"), std::string("\x0A\xFF\x10", 3));
    EXPECT_TRUE(HexToBytes(L"0AF").empty());
    EXPECT_TRUE(HexToBytes(L"").empty());
}

} // namespace
