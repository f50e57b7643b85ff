// The list the chart page's code came from (a watch-list block or a category) and the steps through
// it: PageUp and PageDown on the charts, a trade symbol that was removed, a code chosen elsewhere.

#include "charts/kline/KLineView.h"

#include "charts/kline/ChartCommands.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/ZiXuan.h"
#include "platform/core/Utf16Field.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace {

constexpr int kCategoryKeyBytes = 0xFFFFFF;

} // namespace

CString CKLineView::GetListBlockName() const
{
    return pxr9::core::Utf16FieldToCString(m_pageFields.listName, kPageListNameChars);
}

void CKLineView::SetListBlock(bool isBlock, const CString& name)
{
    m_pageFields.nonCategory = isBlock ? 1 : 0;
    pxr9::core::CStringToUtf16Field(name, m_pageFields.listName, kPageListNameChars);
}

void CKLineView::ShowSymbolInList(int codeId, int categoryKey)
{
    const int key = (categoryKey & kCategoryKeyBytes) != 0 ? categoryKey : m_nCategoryKey;
    SetSymbol(codeId, key, -1, 0);
}

int CKLineView::StepCategoryKey() const
{
    if ((m_nCategoryKey & kCategoryKeyBytes) != 0 &&
        CData::GetInstance()->GetFenLei().HasCode(m_nCategoryKey, m_nCodeId)) {
        return m_nCategoryKey;
    }
    // A code shown without its list, or outside it (the configured first code, a code another
    // view chose), steps through its own category.
    CodeInfo info;
    return CData::GetInstance()->GetDict().GetCodeInfo(m_nCodeId, info) ? info.CategoryKey() & kCategoryKeyBytes : 0;
}

int CKLineView::NextCodeInList(bool forward) const
{
    const CString block = GetListBlockName();
    const bool inBlock = IsListBlock();
    const int categoryKey = StepCategoryKey();
    const auto neighbour = [&](int code) {
        if (inBlock) {
            const CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
            return forward ? watchList.GetNextCode(block, code) : watchList.GetPrevCode(block, code);
        }
        const CFenLei& categories = CData::GetInstance()->GetFenLei();
        return forward ? categories.NextTradableCode(code, categoryKey)
                       : categories.PrevTradableCode(code, categoryKey);
    };
    const auto hasProduct = [](int code) { return CTradeData::GetInstance()->GetProduct(IdToKey(code)) != nullptr; };
    const int code = pxr9::kline::StepThroughList(m_nCodeId, neighbour, hasProduct);
    return code != 0 ? code : pxr9::marketdata::ClientSettings::FirstQueryId();
}

void CKLineView::StepSymbol(int direction)
{
    const int codeId = NextCodeInList(direction != 0);
    if (!IsPageLinked()) {
        SetSymbol(codeId, StepCategoryKey(), -1, 0);
        return;
    }
    ShowOnLinkedPages(codeId, IsListBlock(), GetListBlockName(), StepCategoryKey());
}

void CKLineView::ShowOnLinkedPages(int codeId, bool isBlock, const CString& block, int categoryKey)
{
    // Every linked page shows the code in the list given; this page is one of them even when the
    // main view has not entered it yet.
    std::vector<CKLineView*> pages = m_pPageHost->LinkedChartPages();
    if (std::find(pages.begin(), pages.end(), this) == pages.end()) {
        pages.push_back(this);
    }
    for (CKLineView* page : pages) {
        page->SetListBlock(isBlock, block);
        page->m_nCategoryKey = categoryKey & kCategoryKeyBytes;
    }
    // The main view shows the code once on every linked page, in the list just given to it, and on
    // the quote board and the tick list.
    m_pPageHost->ShowSymbolOnLinkedPages(codeId);
}

void CKLineView::OnSymbolRemoved(int codeId)
{
    if (codeId != m_nCodeId || codeId == 0) {
        return;
    }
    StepSymbol(1);
    if (m_nCodeId != codeId) {
        return;
    }
    // No other code of the list can be shown: the dictionary's first code, with its live quotes.
    const CDict& dict = CData::GetInstance()->GetDict();
    const int first = dict.GetFirstQueryCodeId();
    CodeInfo info;
    if (first > 0 && first != codeId && dict.GetCodeInfo(first, info)) {
        SetSymbol(first, info.CategoryKey(), -1, 0);
    }
}

void CKLineView::OnTradeViewsRefreshed()
{
    ReloadTradeLines();
    m_title.RebuildBlockSets(); // the products and their names, and the shown one's name
}
