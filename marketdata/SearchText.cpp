/*
 * Sorts typed code-page-936 text into a kind and cleans it for matching, and searches name lists
 * for a piece of text. One pass lowers letters, keeps double-byte characters whole and stops at
 * the first byte it rejects, leaving normalised partly filled; the flags it gathers then decide
 * the kind.
 */
#include "marketdata/SearchText.h"

#include <cctype>

int ClassifySearchText(const std::string& text, std::string& normalised, bool& spaceFlag)
{
    normalised.clear();
    bool chinese = false;
    bool letters = false;
    bool other = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte & 0x80) {
            if (i + 1 >= text.size())
                return kSearchRejected;
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (byte == 0xA1 && second == 0xA1)
                spaceFlag = false;
            else if (!(byte == 0xA3 && second == 0xAA) && (byte < 0xB0 || byte > 0xF7))
                return kSearchRejected;
            else if (byte >= 0xB0)
                chinese = true;
            normalised.push_back(static_cast<char>(byte));
            normalised.push_back(static_cast<char>(second));
            ++i;
            continue;
        }
        if (std::isalpha(byte)) {
            letters = true;
            normalised.push_back(static_cast<char>(std::tolower(byte)));
        } else if (byte == '*' || byte == ' ') {
            // The asterisk is tested before the punctuation check, which would reject it.
            letters = true;
            if (byte == ' ')
                spaceFlag = false;
            normalised.push_back(static_cast<char>(byte));
        } else if (std::ispunct(byte))
            return kSearchRejected;
        else {
            other = true;
            normalised.push_back(static_cast<char>(byte));
        }
    }
    // The strongest flag wins: "12" is other, "a1" is letters, and a Chinese character outweighs
    // both. Text of nothing but full-width spaces sets no flag and is rejected.
    if (chinese)
        return kSearchChinese;
    if (letters)
        return kSearchLetters;
    return other ? kSearchOther : kSearchRejected;
}

bool FindCodesByName(const std::wstring& text, const std::vector<CodeName>& names, std::set<int>& found)
{
    for (const CodeName& entry : names) {
        if (found.size() >= kMaxSearchResults)
            break;
        // An empty text is found in each name, so it fills the set up to the limit.
        if (entry.name.find(text) != std::wstring::npos)
            found.insert(entry.codeId);
    }
    return true;
}
