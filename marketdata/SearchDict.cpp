/*
 * Finds codes by up to three passes that add to one result set: lowered codes, pinyin initials of
 * simplified names, then display names as typed. Search first refuses text that the code page
 * cannot hold, then has Prepare rebuild the lists if the table's generation changed, and lets
 * ClassifySearchText choose the passes. NameSets and MatchesInitials work as a pair: the first
 * turns each name character into a set of possible letters, the second compares typed bytes with
 * those sets.
 */
#include "marketdata/SearchDict.h"

#include "foundation/RunLog.h"
#include "marketdata/DisplayLanguage.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/SearchText.h"
#include "platform/core/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cwctype>

namespace {

using pxr9::marketdata::PinyinInitials;

// Searches for more codes only while at most this many were found.
constexpr std::size_t kSearchMoreBelow = 48;

// The text in code page 936; false when it holds a character the code page cannot.
bool ToGbk(const CString& text, std::string& gbk)
{
    gbk = pxr9::core::EncodeText(text.Str(), pxr9::core::CodePage::Gbk);
    // This relies on a character the code page lacks coming out as '?': the text then has more
    // question marks after encoding than before, while those the user typed count the same on both
    // sides.
    const auto questionMarks = [](auto first, auto last) { return std::count(first, last, '?'); };
    return questionMarks(gbk.begin(), gbk.end()) == questionMarks(text.Str().begin(), text.Str().end());
}

} // namespace

std::vector<std::uint8_t> CSearchDict::NameSets(const CString& name)
{
    std::vector<std::uint8_t> sets;
    const std::string gbk = pxr9::core::EncodeText(name.Str(), pxr9::core::CodePage::Gbk);
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto first = static_cast<std::uint8_t>(gbk[i]);
        if (first < 0x80) {
            if (first == ' ')
                sets.push_back(PinyinInitials::kSpaceSet);
            else {
                const int set = PinyinInitials::SetOf(first, 0);
                // Zero rather than kNoSet, because kNoSet makes MatchesInitials give up on the
                // whole name.
                sets.push_back(static_cast<std::uint8_t>(set == PinyinInitials::kNoSet ? 0 : set));
            }
            continue;
        }
        // A lead byte at the very end is paired with 0 instead of reading past the string.
        const auto second = i + 1 < gbk.size() ? static_cast<std::uint8_t>(gbk[i + 1]) : std::uint8_t{0};
        ++i;
        // The full-width space gets the same set as the ASCII one, so both are skipped or matched
        // alike.
        if (first == 0xA1 && second == 0xA1)
            sets.push_back(PinyinInitials::kSpaceSet);
        else if (first == 0xA3 && second == 0xAA)
            sets.push_back(PinyinInitials::kAsteriskSet);
        else
            sets.push_back(static_cast<std::uint8_t>(PinyinInitials::SetOf(first, second)));
    }
    return sets;
}

// Scans the name once from its first character with a text position p: a character whose set holds
// the text byte at p advances both; a mismatch after a partial match starts the text again at the
// same character (never at an earlier one). Spaces are stepped over while `skipSpaces` is set.
bool CSearchDict::MatchesInitials(const std::vector<std::uint8_t>& nameSets, const std::string& text, bool skipSpaces)
{
    const std::size_t m = text.size();
    if (m == 0)
        return true;
    std::size_t p = 0;
    std::size_t i = 0;
    // Stops once fewer characters remain than typed bytes are still unmatched.
    while (i < nameSets.size() && nameSets.size() - i >= m - p) {
        const int set = nameSets[i];
        if (set == PinyinInitials::kSpaceSet && skipSpaces) {
            ++i;
            continue;
        }
        if (set == PinyinInitials::kNoSet)
            return false;
        // Text "ab" against initials A, A, B: the second A fails against b and resets p, is tried
        // again as a and matches, then B completes the text. Keeping i on a reset cannot loop for
        // ever, as a mismatch at p 0 moves i on.
        if (PinyinInitials::SetHolds(set, text[p])) {
            ++i;
            if (++p == m)
                return true;
        } else if (p == 0)
            ++i;
        else
            p = 0;
    }
    return false;
}

void CSearchDict::Prepare(const CodeTable& codes, std::uint64_t generation)
{
    // Without the flag a first table of generation 0 would pass for prepared.
    if (m_prepared && generation == m_generation)
        return;
    m_loweredCodes.clear();
    m_displayNames.clear();
    m_initials.clear();
    for (const auto& [codeId, info] : codes) {
        std::wstring lowered = info.strCode.Str();
        for (wchar_t& ch : lowered)
            ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
        m_loweredCodes.push_back(CodeName{codeId, std::move(lowered)});
        m_displayNames.push_back(CodeName{codeId, info.strDisplayName.Str()});
        m_initials.emplace_back(codeId, NameSets(info.strSimplifiedName));
    }
    m_generation = generation;
    m_prepared = true;
}

void CSearchDict::SearchByInitials(const std::string& text, bool skipSpaces, std::set<int>& found) const
{
    for (const auto& [codeId, sets] : m_initials) {
        if (found.size() >= kMaxSearchResults)
            break;
        if (MatchesInitials(sets, text, skipSpaces))
            found.insert(codeId);
    }
}

bool CSearchDict::Search(const CodeTable& codes, std::uint64_t generation, const CString& text, std::set<int>& found)
{
    found.clear();
    if (text.IsEmpty())
        return false;
    std::string gbk;
    if (!ToGbk(text, gbk))
        return false;
    Prepare(codes, generation);
    std::string normalised;
    // ClassifySearchText only ever clears this flag, so it must start out true.
    bool skipSpaces = true;
    const int kind = ClassifySearchText(gbk, normalised, skipSpaces);
    const std::wstring lowered(normalised.begin(), normalised.end()); // kinds 1 and 2 are ASCII
    if (kind == kSearchOther || kind == kSearchLetters)
        FindCodesByName(lowered, m_loweredCodes, found);
    const int language = pxr9::marketdata::GetDisplayLanguage();
    if (kind == kSearchLetters && (language == 0 || language == 1) && found.size() <= kSearchMoreBelow)
        SearchByInitials(normalised, skipSpaces, found);
    // Text of every kind gets here, even rejected text: "EUR/USD" fails the classification for its
    // slash, yet is still looked for in the display names, case as typed. With 49 or more codes
    // found the pass is skipped.
    if (found.size() <= kSearchMoreBelow)
        FindCodesByName(text.Str(), m_displayNames, found);
    return true;
}

// "a-1 b" gives "A1B": single-byte characters other than letters and digits leave nothing, as do
// double-byte spaces and asterisks and characters without initials.
CString CSearchDict::GetJianpinFromHanzi(const CString& text)
{
    const std::string gbk = pxr9::core::EncodeText(text.Str(), pxr9::core::CodePage::Gbk);
    std::wstring initials;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto first = static_cast<std::uint8_t>(gbk[i]);
        if (first < 0x80) {
            if (std::isalnum(first))
                initials.push_back(static_cast<wchar_t>(first));
            continue;
        }
        const auto second = i + 1 < gbk.size() ? static_cast<std::uint8_t>(gbk[i + 1]) : std::uint8_t{0};
        ++i;
        if ((first == 0xA1 && second == 0xA1) || (first == 0xA3 && second == 0xAA))
            continue;
        const int set = PinyinInitials::SetOf(first, second);
        if (set == PinyinInitials::kNoSet) {
            WriteRunLog(2, L"CSearchDict::GetJianpinFromHanzi error=%s, idx=%d.", text.GetString(), 255);
            continue;
        }
        initials.push_back(static_cast<wchar_t>(PinyinInitials::FirstLetter(set)));
    }
    CString result(std::move(initials));
    result.MakeUpper();
    return result;
}
