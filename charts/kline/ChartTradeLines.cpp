// The trading session's trade-line reports handed to every open chart page.

#include "charts/kline/ChartTradeLines.h"

#include "charts/kline/KLineView.h"

#include <algorithm>

namespace pxr9::kline {

ChartTradeLines& ChartTradeLines::Instance()
{
    static ChartTradeLines instance;
    return instance;
}

void ChartTradeLines::AddPage(CKLineView& page)
{
    // Listed once even if added again; a second entry would deliver each report to the page twice.
    if (std::find(m_pages.begin(), m_pages.end(), &page) == m_pages.end()) {
        m_pages.push_back(&page);
    }
    page.GetTradeLines().SetActions(m_actions);
}

void ChartTradeLines::RemovePage(CKLineView& page)
{
    // Does nothing for a page that is not listed. The list holds plain pointers, so a page must be
    // removed before it is destroyed.
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), &page), m_pages.end());
}

void ChartTradeLines::SetActions(ITradeLineActions* actions)
{
    m_actions = actions;
    for (CKLineView* page : m_pages) {
        page->GetTradeLines().SetActions(actions);
    }
}

void ChartTradeLines::UpdateTradeLines(int codeId, std::uint32_t id, int kind, int show)
{
    // The code moves from first to last argument here. Handlers must not add or remove pages,
    // which would invalidate this loop.
    for (CKLineView* page : m_pages) {
        page->OnTradeEvent(id, kind, show, codeId);
    }
}

void ChartTradeLines::ReloadAllTradeLines()
{
    for (CKLineView* page : m_pages) {
        page->ReloadTradeLines();
    }
}

} // namespace pxr9::kline
