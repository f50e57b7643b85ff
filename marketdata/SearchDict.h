#pragma once
// CSearchDict: finds symbols for the keyboard wizard and the product lookup. The user types digits,
// letters or Chinese characters and gets up to 50 codes whose code, display name or
// simplified-Chinese name matches; for Chinese names the letters may be the pinyin initials of the
// characters. Names are worked on in code page 936 (GBK).
//
// The dictionary owns one and calls Search under its lock. The object keeps the table prepared for
// matching (codes lowered, names turned into initial sets), rebuilt only when the table changed, so
// a keystroke costs one walk over contiguous arrays.

#include "marketdata/CodeInfo.h"
#include "marketdata/SearchText.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CSearchDict
{
public:
    // Fills `found` (emptied first) with at most 50 ascending code ids; false for an empty text or
    // one that code page 936 cannot hold. `generation` changes whenever the table does.
    bool Search(const CodeTable& codes, std::uint64_t generation, const CString& text, std::set<int>& found);
    // The upper-case initials of a text ("阿5" gives "A5").
    [[nodiscard]] static CString GetJianpinFromHanzi(const CString& text);
    // Whether the initials of a code-page-936 name match the typed letters (see the .cpp).
    [[nodiscard]] static bool MatchesInitials(const std::vector<std::uint8_t>& nameSets, const std::string& text,
                                              bool skipSpaces);
    // The initial sets of a name's characters (PinyinInitials::kNoSet where a character has none).
    [[nodiscard]] static std::vector<std::uint8_t> NameSets(const CString& name);

private:
    void Prepare(const CodeTable& codes, std::uint64_t generation);
    void SearchByInitials(const std::string& text, bool skipSpaces, std::set<int>& found) const;

    // The table in code-id order, prepared for matching; rebuilt when the generation changes.
    std::uint64_t m_generation = 0;
    bool m_prepared = false;
    std::vector<CodeName> m_loweredCodes;
    std::vector<CodeName> m_displayNames;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> m_initials; // simplified names' sets
};
