#pragma once
// The text helpers of the symbol search: classifying what the user typed, and finding codes whose
// code or name contains it.

#include "marketdata/CodeInfo.h"

#include <set>
#include <string>
#include <vector>

// Kinds of a search text.
enum SearchTextKind : int
{
    kSearchRejected = 0, // empty, or with punctuation or an unknown two-byte character
    kSearchOther = 1,    // digits and other characters only
    kSearchLetters = 2,  // letters, "*" or spaces (no Chinese)
    kSearchChinese = 3,  // with a GB2312 Chinese character
};

// Classifies a code-page-936 text and copies it to `normalised` with ASCII letters lowered. A space
// (ASCII or ideographic) clears `spaceFlag`.
int ClassifySearchText(const std::string& text, std::string& normalised, bool& spaceFlag);

// The largest number of codes a search returns.
inline constexpr std::size_t kMaxSearchResults = 50;

// A searchable name of a code.
struct CodeName
{
    int codeId;
    std::wstring name;
};

// Adds, in list order, the codes whose name contains `text`, until `found` holds 50 codes.
bool FindCodesByName(const std::wstring& text, const std::vector<CodeName>& names, std::set<int>& found);
