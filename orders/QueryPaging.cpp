/*
 * Keeps the current page between 1 and the page count, and places the page bar's items.
 * PageCountOf turns a record total into a count of the kind SetCount takes; while busy, Follow and
 * GoTo refuse to move.
 */
#include "orders/QueryPaging.h"

#include <algorithm>

namespace pxr9::orders {

void QueryPaging::SetCount(int count)
{
    // Raising the count to 1 first keeps the clamp below from giving page 0.
    m_count = std::max(count, 1);
    m_current = std::min(m_current, m_count);
}

bool QueryPaging::Follow(PageLink link)
{
    if (m_busy)
        return false;
    int page = m_current;
    switch (link) {
    case PageLink::First:
        page = 1;
        break;
    case PageLink::Previous:
        page = std::max(m_current - 1, 1);
        break;
    case PageLink::Next:
        page = std::min(m_current + 1, m_count);
        break;
    case PageLink::Last:
        page = m_count;
        break;
    }
    if (page == m_current)
        return false;
    m_current = page;
    return true;
}

bool QueryPaging::GoTo(int page)
{
    if (m_busy || page < 1 || page > m_count)
        return false;
    m_current = page;
    return true;
}

int PageCountOf(long long total, int perPage)
{
    if (total <= 0 || perPage <= 0)
        return 1;
    // Rounds up: 101 records at 20 a page give 120 / 20 = 6.
    return static_cast<int>((total + perPage - 1) / perPage);
}

QueryPageLayout LayOutQueryPage(int width, bool wideTexts)
{
    const int a = wideTexts ? 20 : 0;
    const auto leftOf = [](const CRect& right, int gap, int itemWidth, int top, int bottom) {
        return CRect(right.left - gap - itemWidth, top, right.left - gap, bottom);
    };
    QueryPageLayout layout;
    // Items are placed from the right edge leftward: at width 800 without wide texts the label
    // spans 770 to 790 and the edit 720 to 760.
    layout.label = CRect(width - 10 - (20 + a), 6, width - 10, 26);
    layout.edit = leftOf(layout.label, 10, 40 + a, 4, 26);
    layout.go = leftOf(layout.edit, 10, 60 + a, 6, 24);
    layout.links[3] = leftOf(layout.go, 6, 50 + a, 6, 26);
    layout.links[2] = leftOf(layout.links[3], 6, 50 + a, 6, 26);
    layout.links[1] = leftOf(layout.links[2], 6, 50 + a, 6, 26);
    layout.links[0] = leftOf(layout.links[1], 6, wideTexts ? 80 : 40, 6, 26);
    layout.indicator = leftOf(layout.links[0], 10, 40 + a, 6, 26);
    layout.status = CRect(10, 6, std::max(10, layout.indicator.left - 10), 26);
    return layout;
}

} // namespace pxr9::orders
