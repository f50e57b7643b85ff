#pragma once
// The texts of one language by id. A table file holds one "id<TAB>text" record per line in the
// format of TableLines.h. A record whose id is not a plain decimal number, or that has not exactly
// two fields, is skipped; when an id repeats, its first record wins.

#include "platform/core/CString.h"

#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace pxr9::glossa {

class TextTable final
{
public:
    // The table of a file; empty when the file is missing or unreadable.
    [[nodiscard]] static TextTable Load(const CString& path);
    [[nodiscard]] static TextTable Parse(std::string_view bytes);

    // The text of the id; empty when the table has none.
    [[nodiscard]] CString Find(UINT id) const;
    [[nodiscard]] std::size_t Size() const { return m_texts.size(); }

private:
    std::unordered_map<UINT, CString> m_texts;
};

} // namespace pxr9::glossa
