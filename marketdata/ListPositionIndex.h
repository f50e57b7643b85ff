#pragma once
// The rows of the quote board's lists: list key (a 24-bit category key, or 255 for the watch-list
// blocks) -> code id -> 1-based row position. Written by the quote store's list operations and
// read by the chart title bar. Each listing replaces the positions of its list, so a code that
// left the list no longer reports an old row. Thread-safe.

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace pxr9::marketdata {

class ListPositionIndex final
{
public:
    using Positions = std::map<int, int>; // code id -> row position

    // Makes an empty list for the key when it has none.
    void AddList(int listKey);
    // Replaces the positions of the list (creating it).
    void ReplaceList(int listKey, Positions positions);
    // The row position of a code in a list; empty when unknown.
    [[nodiscard]] std::optional<int> GetPosition(int listKey, int codeId) const;
    // The keys of the lists held, ascending.
    [[nodiscard]] std::vector<int> GetListKeys() const;

private:
    mutable std::mutex m_mutex;
    std::map<int, Positions> m_lists;
};

} // namespace pxr9::marketdata
