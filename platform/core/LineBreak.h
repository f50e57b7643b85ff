#pragma once
// Where word-broken text may end a line without a space: before or after a CJK ideograph, kana, a
// full-width form or CJK punctuation.

namespace pxr9::core {

[[nodiscard]] constexpr bool BreaksAnywhere(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace pxr9::core
