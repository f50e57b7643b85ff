/*
 * Judges typed keys one at a time and reads the finished text strictly, so the box may pass
 * through unfinished states such as "-" or "." that yield no number.
 */
#include "formulaui/FloatEditRules.h"

#include <cmath>
#include <cwchar>

namespace pxr9::formulaui {
namespace {

constexpr UINT kBackspace = 8;

[[nodiscard]] bool IsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

} // namespace

FloatKey JudgeFloatKey(const CString& textBefore, UINT character)
{
    if (character == kBackspace || IsDigit(static_cast<wchar_t>(character))) {
        return FloatKey::Accepted;
    }
    if (character == L'-' || character == L'.') {
        return textBefore.Find(static_cast<wchar_t>(character)) < 0 ? FloatKey::Accepted : FloatKey::Refused;
    }
    return FloatKey::Refused;
}

std::optional<CString> WithoutStrayMinus(const CString& text)
{
    // JudgeFloatKey does not know where the caret stands, so "-" typed inside "12" gives "1-2" and
    // a 5 typed before "-3" gives "5-3"; both are mended here, to "12" and "53".
    const int stray = text.Find(L'-', 1);
    if (stray < 0) {
        return std::nullopt;
    }
    CString mended = text.Left(1);
    CString rest = text.Mid(1);
    rest.Remove(L'-');
    mended += rest;
    return mended;
}

std::optional<float> ParseFloatText(const CString& text)
{
    CString trimmed = text;
    trimmed.Trim();
    int digits = 0;
    int points = 0;
    for (int i = 0; i < trimmed.GetLength(); ++i) {
        const wchar_t character = trimmed[i];
        if (IsDigit(character)) {
            ++digits;
        } else if (character == L'.') {
            ++points;
        } else if (character != L'-' || i != 0) {
            return std::nullopt;
        }
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    // The loop has let through only a form that wcstof reads to its end: "-.5" gives -0.5 and "5."
    // gives 5.
    const float value = std::wcstof(static_cast<LPCTSTR>(trimmed), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt; // more digits than a float holds
    }
    return value;
}

} // namespace pxr9::formulaui
