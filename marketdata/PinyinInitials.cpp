/*
 * Maps a character's bytes to a set of pinyin initials and tests search letters against that set.
 * SetOf turns the bytes into a set number through the letter or character table, and SetHolds and
 * FirstLetter take that number. Both rely on LettersOf, which builds the text of each set once, on
 * first use.
 */
#include "marketdata/PinyinInitials.h"

#include <array>
#include <cstring>

namespace pxr9::marketdata {
namespace {

// The initial sets 0..113, in table order.
constexpr const char* kLetterSets[] = {
    "a",  "ae", "ahk", "ah", "an",  "as",  "ay", "b",  "bf",  "bg", "bh", "bm", "bp", "bs",  "c",  "cd", "cds",
    "cj", "cq", "cs",  "ct", "cx",  "cz",  "d",  "dh", "ds",  "dt", "dy", "dz", "e",  "en",  "eo", "ew", "ey",
    "f",  "fp", "g",   "gh", "ghx", "gjq", "gj", "gk", "gkl", "gl", "gq", "gw", "gx", "gyz", "gy", "gz", "h",
    "hk", "hm", "hs",  "hw", "hx",  "hy",  "j",  "jk", "jl",  "jn", "jq", "jx", "jy", "jz",  "k",  "kq", "kw",
    "l",  "lm", "ls",  "lt", "lx",  "ly",  "m",  "mn", "ms",  "mw", "n",  "nr", "ns", "ny",  "nz", "o",  "oq",
    "p",  "q",  "qs",  "qt", "qx",  "qy",  "qz", "r",  "rs",  "ry", "s",  "st", "sx", "sy",  "sz", "t",  "tx",
    "ty", "tz", "w",   "wx", "wy",  "wz",  "x",  "xy", "xz",  "y",  "yz", "z",
};
static_assert(std::size(kLetterSets) == 114);

// The set of each ASCII letter's own reading.
constexpr std::uint8_t kLetterSet[26] = {0,  7,  14, 23, 29, 34, 36,  50,  126, 57,  65,  68,  74,
                                         78, 83, 85, 86, 92, 95, 100, 127, 128, 104, 108, 111, 113};

// One entry per GB2312 Chinese character in code order.
constexpr std::uint8_t kCharacterSets[] = {
#include "marketdata/PinyinInitialsTable.inc"
};
static_assert(std::size(kCharacterSets) == 6763);

// Expects a set in 0 to kSetCount - 1; the public callers check that first. The rows start zeroed
// and at most 3 letters are copied, so each text ends in a null.
const char* LettersOf(int set)
{
    static const std::array<std::array<char, 4>, PinyinInitials::kSetCount> letters = [] {
        std::array<std::array<char, 4>, PinyinInitials::kSetCount> table{};
        for (int i = 0; i < 114; ++i)
            std::strncpy(table[i].data(), kLetterSets[i], 3);
        for (int d = 0; d < 10; ++d)
            table[PinyinInitials::kDigitSets + d][0] = static_cast<char>('0' + d);
        table[PinyinInitials::kAsteriskSet][0] = '*';
        table[PinyinInitials::kSpaceSet][0] = ' ';
        // These three letters have no single-letter set in kLetterSets, so they get sets of their
        // own after the space.
        table[126][0] = 'i';
        table[127][0] = 'u';
        table[128][0] = 'v';
        return table;
    }();
    return letters[static_cast<std::size_t>(set)].data();
}

// The bit of a search-text byte in a set's mask; -1 for a byte no set holds.
int BitOf(char byte)
{
    // Letters take bits 0 to 25, digits 26 to 35, then '*' and ' '. Upper case has no bit, so
    // search text must be lower-cased first.
    if (byte >= 'a' && byte <= 'z')
        return byte - 'a';
    if (byte >= '0' && byte <= '9')
        return 26 + (byte - '0');
    if (byte == '*')
        return 36;
    if (byte == ' ')
        return 37;
    return -1;
}

int AsciiSet(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return kLetterSet[ch - 'a'];
    if (ch >= 'A' && ch <= 'Z')
        return kLetterSet[ch - 'A'];
    if (ch >= '0' && ch <= '9')
        return PinyinInitials::kDigitSets + (ch - '0');
    return PinyinInitials::kNoSet;
}

} // namespace

int PinyinInitials::SetOf(std::uint8_t first, std::uint8_t second)
{
    if (first < 0x80)
        return AsciiSet(static_cast<char>(first));
    if (first == 0xA3) {
        // Full-width letters and digits are their ASCII codes plus 0x80 in the second byte: 0xC1
        // becomes 0x41, 'A', which is set 0.
        if ((second >= 0xC1 && second <= 0xDA) || (second >= 0xE1 && second <= 0xFA) ||
            (second >= 0xB0 && second <= 0xB9))
            return AsciiSet(static_cast<char>(second - 0x80));
        return kNoSet;
    }
    if (first < 0xB0 || first > 0xF7 || second < 0xA1 || second > 0xFE)
        return kNoSet;
    const int code = first << 8 | second;
    if (code >= 0xD7FA && code <= 0xD7FE)
        return kNoSet;
    // Each lead byte spans 94 characters. The five codes 0xD7FA to 0xD7FE hold no character and
    // have no table entry, so later indices move down by 5: 0xD7F9 is 3754, 0xD8A1 is 3760 - 5 =
    // 3755, and 0xF7FE is 6762, the last entry.
    int index = (first - 0xB0) * 94 + (second - 0xA1);
    if (code >= 0xD7FF)
        index -= 5;
    return kCharacterSets[index];
}

bool PinyinInitials::SetHolds(int set, char byte)
{
    if (set < 0 || set >= kSetCount)
        return false;
    // Each set as a bit mask over the bytes a search text may hold: a-z, 0-9, '*' and ' '.
    static const std::array<std::uint64_t, kSetCount> masks = [] {
        std::array<std::uint64_t, kSetCount> table{};
        // A letter added to a set needs a bit in BitOf, because shifting by its -1 is undefined.
        for (int i = 0; i < kSetCount; ++i)
            for (const char* letter = LettersOf(i); *letter; ++letter)
                table[static_cast<std::size_t>(i)] |= std::uint64_t{1} << BitOf(*letter);
        return table;
    }();
    const int bit = BitOf(byte);
    return bit >= 0 && (masks[static_cast<std::size_t>(set)] >> bit & 1) != 0;
}

char PinyinInitials::FirstLetter(int set)
{
    if (set < 0 || set >= kSetCount)
        return '\0';
    return LettersOf(set)[0];
}

} // namespace pxr9::marketdata
