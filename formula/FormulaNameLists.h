#pragma once
// Four sorted lists of names; list 0 holds the formula categories that the formula manager and the
// indicator menus show. A list is kept in ascending order of the names' UTF-16 code units,
// without duplicates or empty entries.

#include "platform/core/CString.h"

#include <array>
#include <vector>

namespace pxr9::formula {

class FormulaNameLists
{
public:
    static constexpr int kListCount = 4;
    static constexpr int kCategoryList = 0;

    // Inserts before the first entry that compares greater; nothing for an empty name, a name
    // already present or a list index out of range.
    void AddFormulaName(const CString& name, int list);
    // Removes the first entry equal to the name.
    void RemoveFormulaName(const CString& name, int list);
    void Clear(int list);
    // Appends without sorting (the first entry of the category list).
    void Append(const CString& name, int list);
    [[nodiscard]] const std::vector<CString>& List(int list) const;

private:
    std::array<std::vector<CString>, kListCount> m_lists;
};

} // namespace pxr9::formula

// True when the string is not empty.
[[nodiscard]] bool IsStringNotEmpty(const CString& text);
