#pragma once
// A page of one of the broker's paged lists: the records of a run of the list, where the run
// starts and how many records the whole list holds. The lists make only the records a page asks
// for, so each page request of a long list costs its own page, not the whole list.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

namespace pxr9::sim {

// A run of a list: at most count records from the first one (records past the end are left out).
struct ListRange
{
    std::size_t first = 0;
    std::size_t count = std::numeric_limits<std::size_t>::max();
};

template <typename Record>
struct ListPage
{
    std::vector<Record> records;
    std::size_t first = 0; // index of records.front() in the whole list
    std::size_t total = 0; // records of the whole list
};

// The page of a container that the range covers; make(element) gives the record of an element.
template <typename Record, typename Container, typename Make>
ListPage<Record> MakePage(Container& all, ListRange range, Make make)
{
    ListPage<Record> page;
    page.total = all.size();
    page.first = std::min(range.first, page.total);
    const std::size_t count = std::min(range.count, page.total - page.first);
    page.records.reserve(count);
    auto element = std::next(all.begin(), static_cast<std::ptrdiff_t>(page.first));
    for (std::size_t i = 0; i < count; ++i, ++element)
        page.records.push_back(make(*element));
    return page;
}

// The page of a list of records that the range covers.
template <typename Record>
ListPage<Record> PageOf(const std::vector<Record>& all, ListRange range)
{
    return MakePage<Record>(all, range, [](const Record& record) -> const Record& { return record; });
}

} // namespace pxr9::sim
