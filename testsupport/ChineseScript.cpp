/*
 * Reduces a text to its Han characters, then keeps those that OpenCC alters when it converts each
 * one alone to traditional Chinese. One converter, opened on first use, serves the whole test
 * program, and SimplifiedOnlyCharacters checks that it opened before it converts anything.
 */
#include "testsupport/ChineseScript.h"

#include "platform/core/HanScript.h"
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>
#include <opencc/opencc.h>

#include <memory>

namespace pxr9::testing {

namespace {

struct ConverterCloser
{
    // A unique_ptr skips its deleter for null, so a converter that failed to open is not closed.
    void operator()(void* converter) const { opencc_close(static_cast<opencc_t>(converter)); }
};

// The simplified-to-traditional converter, opened once for the test program; null when OpenCC's
// tables cannot be read (opencc_open answers -1 then).
opencc_t SimplifiedToTraditional()
{
    static const std::unique_ptr<void, ConverterCloser> converter([] {
        const opencc_t opened = opencc_open("s2t.json");
        return opened == reinterpret_cast<opencc_t>(-1) ? nullptr : opened;
    }());
    return static_cast<opencc_t>(converter.get());
}

// The character as OpenCC writes it in traditional Chinese.
std::wstring InTraditional(wchar_t c)
{
    const std::string utf8 = core::WideToUtf8(std::wstring(1, c));
    const std::unique_ptr<char, decltype(&opencc_convert_utf8_free)> converted(
        opencc_convert_utf8(SimplifiedToTraditional(), utf8.data(), utf8.size()), &opencc_convert_utf8_free);
    // A failed conversion returns the character unchanged, which the caller reads as not
    // simplified.
    return converted == nullptr ? std::wstring(1, c) : core::Utf8ToWide(converted.get());
}

} // namespace

std::wstring HanCharacters(const CString& text)
{
    std::wstring han;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (core::IsHanCharacter(static_cast<char32_t>(text[i]))) {
            han += text[i];
        }
    }
    return han;
}

std::wstring SimplifiedOnlyCharacters(const CString& text)
{
    std::wstring simplified;
    if (SimplifiedToTraditional() == nullptr) {
        // Without this failure the empty result would look like a text free of simplified
        // characters.
        ADD_FAILURE() << "OpenCC's simplified-to-traditional table cannot be opened";
        return simplified;
    }
    // For "中国" the result is "国": 中 converts to itself, 国 becomes 國.
    for (const wchar_t c : HanCharacters(text)) {
        if (InTraditional(c) != std::wstring(1, c)) {
            simplified += c;
        }
    }
    return simplified;
}

} // namespace pxr9::testing
