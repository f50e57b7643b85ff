/*
 * Builds a map from id to text out of two-field records, read from a file or from bytes in memory,
 * and answers lookups with an empty string for unknown ids.
 */
#include "outside/glossa/TextTable.h"

#include "outside/glossa/TableLines.h"

#include <vector>

namespace pxr9::glossa {
namespace {

constexpr std::size_t kIdField = 0;
constexpr std::size_t kTextField = 1;
constexpr std::size_t kFieldCount = 2;

std::unordered_map<UINT, CString> CollectTexts(const std::vector<detail::TableRecord>& records)
{
    std::unordered_map<UINT, CString> texts;
    for (const auto& record : records) {
        UINT id = 0;
        if (record.size() == kFieldCount && detail::ParseTableId(record[kIdField], id)) {
            // try_emplace leaves an existing entry alone, which is what makes the first record of
            // an id win.
            texts.try_emplace(id, CString(record[kTextField]));
        }
    }
    return texts;
}

} // namespace

TextTable TextTable::Load(const CString& path)
{
    TextTable table;
    table.m_texts = CollectTexts(detail::ReadTableFile(path));
    return table;
}

TextTable TextTable::Parse(std::string_view bytes)
{
    TextTable table;
    table.m_texts = CollectTexts(detail::ParseTableLines(bytes));
    return table;
}

CString TextTable::Find(UINT id) const
{
    const auto found = m_texts.find(id);
    // An id stored with an empty text looks the same to the caller as an unknown id.
    return found == m_texts.end() ? CString() : found->second;
}

} // namespace pxr9::glossa
