/*
 * Keeps each list in order by placing a new name at its spot on insertion, so no sort is ever run.
 * Changes with an invalid list index are ignored, while List clamps the index instead. Append
 * skips the order and duplicate checks, which leaves both to its caller.
 */
#include "formula/FormulaNameLists.h"

#include <algorithm>
#include <string>

namespace pxr9::formula {
namespace {

// Ordinal order of UTF-16 code units: characters beyond the basic plane compare by their
// surrogates.
std::u16string Utf16Key(const CString& text)
{
    std::u16string units;
    for (const wchar_t ch : text.Str()) {
        const auto code = static_cast<std::uint32_t>(ch);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            // U+1F600 becomes 0xD83D, 0xDE00 and so sorts before U+FF01, though its code is
            // greater; comparing wchar_t values directly would reverse that where wchar_t has 32
            // bits.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

bool ValidList(int list)
{
    return list >= 0 && list < FormulaNameLists::kListCount;
}

} // namespace

void FormulaNameLists::AddFormulaName(const CString& name, int list)
{
    if (name.IsEmpty() || !ValidList(list)) {
        return;
    }
    std::vector<CString>& names = m_lists[static_cast<std::size_t>(list)];
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return;
    }
    const std::u16string key = Utf16Key(name);
    // When no entry is greater this is end(), and the name goes last.
    const auto greater =
        std::find_if(names.begin(), names.end(), [&key](const CString& entry) { return Utf16Key(entry) > key; });
    names.insert(greater, name);
}

void FormulaNameLists::RemoveFormulaName(const CString& name, int list)
{
    if (name.IsEmpty() || !ValidList(list)) {
        return;
    }
    std::vector<CString>& names = m_lists[static_cast<std::size_t>(list)];
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) {
        names.erase(found);
    }
}

void FormulaNameLists::Clear(int list)
{
    if (ValidList(list)) {
        m_lists[static_cast<std::size_t>(list)].clear();
    }
}

void FormulaNameLists::Append(const CString& name, int list)
{
    if (ValidList(list)) {
        m_lists[static_cast<std::size_t>(list)].push_back(name);
    }
}

// An index of -1 gives list 0 and 9 gives list 3, as a reference must always be returned.
const std::vector<CString>& FormulaNameLists::List(int list) const
{
    return m_lists[static_cast<std::size_t>(std::clamp(list, 0, kListCount - 1))];
}

} // namespace pxr9::formula

bool IsStringNotEmpty(const CString& text)
{
    return !text.IsEmpty();
}
