/*
 * Works out which optional columns are shown and in what order, pairing each switch with the
 * kMiniColumns entry of the same index.
 */
#include "quotes/logic/MiniColumns.h"

#include <algorithm>

namespace pxr9::quotes {

std::vector<int> ApplyMiniColumnSwitches(const std::vector<int>& shown, const MiniColumnSwitches& on)
{
    std::vector<int> columns = shown;
    for (std::size_t index = 0; index < kMiniColumnCount; ++index) {
        const int id = kMiniColumns[index].id;
        // Searched anew each pass, since adding or erasing invalidates iterators. With high and
        // low on, {4005, 4003} becomes {4003, 4004}.
        const auto found = std::find(columns.begin(), columns.end(), id);
        if (on[index] && found == columns.end())
            columns.push_back(id);
        else if (!on[index] && found != columns.end())
            columns.erase(found);
    }
    return columns;
}

int MiniColumnIndex(int id)
{
    for (std::size_t index = 0; index < kMiniColumnCount; ++index) {
        if (kMiniColumns[index].id == id)
            return static_cast<int>(index);
    }
    return -1;
}

} // namespace pxr9::quotes
