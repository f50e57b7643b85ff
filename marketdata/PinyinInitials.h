#pragma once
// The sets of pinyin initial letters of GB2312 Chinese characters, as the symbol search matches
// them: a character with several readings matches any of their initials. Sets 0 to 113 are the
// sets that occur among Chinese characters ("a", "a/e", ... "z"), 114 to 123 the digits 0 to 9,
// 124 "*", 125 a space, 126 "i", 127 "u", 128 "v".

#include <cstdint>

namespace pxr9::marketdata {

class PinyinInitials final
{
public:
    static constexpr int kSetCount = 129;
    static constexpr int kDigitSets = 114;
    static constexpr int kAsteriskSet = 124;
    static constexpr int kSpaceSet = 125;
    // No set: the character cannot be matched by initials.
    static constexpr int kNoSet = 255;

    // The set of a GB2312 character given by its one or two code-page-936 bytes (second 0 for a
    // single byte): ASCII and full-width letters and digits, and level-1/2 Chinese characters;
    // kNoSet for anything else.
    [[nodiscard]] static int SetOf(std::uint8_t first, std::uint8_t second);
    // Whether the set holds the (lower-case letter, digit, '*' or ' ') byte.
    [[nodiscard]] static bool SetHolds(int set, char byte);
    // The set's first letter ('a' ... 'z', or the digit, '*', ' ').
    [[nodiscard]] static char FirstLetter(int set);
};

} // namespace pxr9::marketdata
