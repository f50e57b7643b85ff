/*
 * Judges a text by its characters alone: the Han test scans the whole string, while the English
 * test first rules out Han text and addresses, then looks for one run of letters and digits that
 * counts as a word.
 */
#include "ui/TextLanguage.h"

#include "platform/core/HanScript.h"

#include <algorithm>

namespace pxr9::ui {
namespace {

constexpr int kShortestWord = 2;

bool IsLatinLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

bool IsSmallLetter(char32_t c)
{
    return c >= U'a' && c <= U'z';
}

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsAddress(std::u32string_view text)
{
    return text.find(U"://") != std::u32string_view::npos || text.find(U"www.") != std::u32string_view::npos ||
           text.find(U'@') != std::u32string_view::npos;
}

} // namespace

bool HasHanCharacter(std::u32string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return core::IsHanCharacter(c); });
}

bool IsEnglishText(std::u32string_view text)
{
    if (HasHanCharacter(text) || IsAddress(text))
        return false;
    // Runs of letters and digits: a run is a word when it holds no digit, two or more letters and
    // a small letter.
    std::size_t start = 0;
    while (start < text.size()) {
        // Digits open a run just as letters do, so "30ms" is taken whole and fails on its digits;
        // otherwise "ms" would pass as a word.
        if (!IsLatinLetter(text[start]) && !IsDigit(text[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < text.size() && (IsLatinLetter(text[end]) || IsDigit(text[end])))
            ++end;
        const std::u32string_view run = text.substr(start, end - start);
        if (run.size() >= kShortestWord && std::none_of(run.begin(), run.end(), IsDigit) &&
            std::any_of(run.begin(), run.end(), IsSmallLetter))
            return true;
        // The run holds at least the character at start, so this step moves forward.
        start = end;
    }
    return false;
}

} // namespace pxr9::ui
