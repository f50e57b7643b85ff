#pragma once
// The paging of a query result list as the query page bar keeps it: the current page (from 1) and
// the page count, the four page links and a typed page number, which move the current page only
// while no query is out; and where the bar's items lie for its width. Plain values, no window.

#include "platform/core/Geometry.h"

namespace pxr9::orders {

enum class PageLink
{
    First,
    Previous,
    Next,
    Last,
};

class QueryPaging final
{
public:
    [[nodiscard]] int Current() const { return m_current; }
    [[nodiscard]] int Count() const { return m_count; }
    [[nodiscard]] bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }
    // The page count of an answer (at least 1); a current page beyond it becomes the last page.
    void SetCount(int count);
    // Back to page 1 (a new query).
    void Restart() { m_current = 1; }

    // Moves by a link; true when the current page changed (never while busy).
    bool Follow(PageLink link);
    // Goes to a typed page; true when it changed (never while busy or outside 1 to the count).
    bool GoTo(int page);

private:
    int m_current = 1;
    int m_count = 1;
    bool m_busy = false;
};

// The page count of a total number of records, `perPage` to a page (at least 1).
[[nodiscard]] int PageCountOf(long long total, int perPage);

// Where the bar's items lie in a client area `width` wide; wide texts (English, Vietnamese) get
// wider items.
struct QueryPageLayout
{
    CRect links[4]; // first, previous, next, last
    CRect go;
    CRect edit;
    CRect label;
    CRect indicator;
    CRect status;
};
[[nodiscard]] QueryPageLayout LayOutQueryPage(int width, bool wideTexts);

} // namespace pxr9::orders
