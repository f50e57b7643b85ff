#pragma once
// What a list keeps of each of its grid rows between quote bursts: the store record the row's id
// cell names, and whatever the list keeps beside it. A row's entry holds while the row shows the
// same id and the store's records have not changed since (the store's generation rises with every
// record added, replaced or removed): a row sorted, added or removed, or a record replaced under the
// same id, makes the list ask the store again. The list drops every entry whenever it writes its
// rows by another way. UI thread only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pxr9::tradelists {

template <class Entry>
class RowRecordCache final
{
public:
    // The entry of the grid row whose id cell reads `id`; `make()` gives it anew when the row showed
    // another id before, or the store's generation is not the one of the last call.
    template <class Make>
    Entry& At(int gridRow, std::wstring_view id, std::uint64_t storeGeneration, const Make& make)
    {
        if (storeGeneration != m_generation) {
            m_rows.clear();
            m_generation = storeGeneration;
        }
        const auto index = static_cast<std::size_t>(gridRow);
        if (index >= m_rows.size())
            m_rows.resize(index + 1);
        Row& row = m_rows[index];
        if (!row.entry || row.id != id) {
            row.entry.reset();
            row.id.assign(id);
            row.entry.emplace(make());
        }
        return *row.entry;
    }
    void Drop() { m_rows.clear(); }

private:
    struct Row
    {
        std::wstring id;
        std::optional<Entry> entry;
    };
    std::uint64_t m_generation = 0;
    std::vector<Row> m_rows; // by grid row
};

} // namespace pxr9::tradelists
