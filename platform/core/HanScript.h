#pragma once
// Whether a character is a Han character (a CJK ideograph of the unified blocks, their extensions
// and the compatibility block): the script a Chinese interface writes in.

namespace pxr9::core {

[[nodiscard]] constexpr bool IsHanCharacter(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3134F);
}

} // namespace pxr9::core
