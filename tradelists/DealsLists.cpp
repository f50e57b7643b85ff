/*
 * Writes deals into two grids and later rewrites single columns in place. A row holds no pointer
 * to its deal: the id text in one cell is the only link, and DealAt turns it back into a store
 * lookup. Row 0 is the heading, so data loops start at 1 and the counts subtract one. The refresh
 * methods repeat the column numbers used by AddDeal and AddResult, so a moved column has to be
 * changed in both places. Rows whose deal the store no longer finds keep their old texts.
 */
#include "tradelists/DealsLists.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/TextConvert.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCtrl2.h"

#include <algorithm>
#include <cwchar>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::FormatTradeTime;

// The layout gives today's results' columns 7 to 9 (result, deal and position) this width.
constexpr int kLaidOutResultColumnsEnd = 9;
constexpr int kLaidOutResultColumnWidth = 100;

CString Number(std::uint32_t value)
{
    CString text;
    text.Format(L"%u", value);
    return text;
}

CString NumberOrEmpty(std::uint32_t value)
{
    return value == 0 ? CString() : Number(value);
}

// Inserting at index 1 puts the newest row directly under the heading and pushes the older rows
// down by one, which is why all rows are restyled and not just the new one. A negative result
// means that no row was added, and callers must stop there.
int InsertTopRow(WgtDll::CGridCtrl2& grid, const CString& heading)
{
    const int row = grid.InsertRow(heading, 1);
    if (row > 0)
        RestyleRows(grid);
    return row;
}

} // namespace

TradeProductPtr DealsLists::ProductOf(const PXR9_DATA_DEAL& deal) const
{
    return m_store.GetProductBySymbolName(CString(deal.Symbol.Get()));
}

CString DealsLists::NameOf(const PXR9_DATA_DEAL& deal) const
{
    const TradeProductPtr product = ProductOf(deal);
    // Points into the product, so the shared pointer above must stay alive until the name has been
    // fetched. Without a product the pointer is null and the lookup has only the symbol name to go
    // on.
    const int* codeId = product ? &product->codeId : nullptr;
    return pxr9::trading::TradeShowNames(m_store).GetShowNameInNameMode(codeId,
                                                                        CStringToAnsi(CString(deal.Symbol.Get())));
}

// Uses the product's code when the store knows the symbol, otherwise asks by symbol name, so
// prices of a symbol without a product still get a digit count.
int DealsLists::DigitsOf(const PXR9_DATA_DEAL& deal) const
{
    const pxr9::trading::SymbolQueries queries(m_store);
    const TradeProductPtr product = ProductOf(deal);
    return product ? queries.GetDigits(product->codeId)
                   : queries.GetDigitsByName(CStringToAnsi(CString(deal.Symbol.Get())));
}

// Relies on the cell holding the plain decimal id written by Number; grouping or a prefix would
// cut the parse short and look up another id. An empty cell gives null without asking the store.
std::shared_ptr<PXR9_DATA_DEAL> DealsLists::DealAt(const WgtDll::CGridCtrl2& grid, int row, int column) const
{
    const CString id = grid.GetItemText(row, column);
    return id.IsEmpty() ? nullptr : m_store.Book().GetDeal(static_cast<std::uint32_t>(std::wcstoul(id, nullptr, 10)));
}

int DealsLists::DealCount() const
{
    // A grid without even a heading row would give -1, so the count is held at 0.
    return std::max(m_deals.GetRowCount() - 1, 0);
}

int DealsLists::ResultCount() const
{
    return std::max(m_results.GetRowCount() - 1, 0);
}

void DealsLists::AddDeal(const PXR9_DATA_DEAL& deal)
{
    const int row = InsertTopRow(m_deals, Number(deal.id));
    if (row < 0)
        return;
    SetCellText(m_deals, row, kDealIdColumn, Number(deal.id));
    // Id 0 stands for no order and leaves the cell blank.
    SetCellText(m_deals, row, 1, NumberOrEmpty(deal.orderid));
    SetCellText(m_deals, row, kDealNameColumn, NameOf(deal));
    WriteDealTexts(row, deal);
    SetCellText(m_deals, row, 6, FormatLots(deal.volume));
    SetCellText(m_deals, row, 7, FormatMoney(deal.Commission));
    SetCellText(m_deals, row, 8, FormatListPrice(deal.price, DigitsOf(deal)));
    SetCellText(m_deals, row, 9, FormatTradeTime(deal.time));
    m_deals.AutoSizeColumns();
    m_deals.Invalidate(FALSE);
}

// Holds the language-dependent cells of a deal row, shared by AddDeal and RefreshTexts so that a
// language change gives the same words as a fresh row. For a closing deal, dr 1 is listed as
// direction 2 and any other dr as 1.
void DealsLists::WriteDealTexts(int row, const PXR9_DATA_DEAL& deal)
{
    const bool opening = IsOpeningDeal(deal.Reason);
    // A closing deal is listed with the direction of the position it closes.
    const int positionDirection = opening ? deal.dr : (deal.dr == 1 ? 2 : 1);
    SetCellText(m_deals, row, 3, ListText(DealReasonTextId(deal.Reason)));
    SetCellText(m_deals, row, 4, ListText(opening ? 7447 : 13720));
    SetCellText(m_deals, row, 5, ListText(DirectionTextId(positionDirection)));
    SetCellText(m_deals, row, 10, ListText(deal.Reason == 64 ? 8608 : 0));
}

// The results list shows dr as it is, without the reversal used in the deals list, just as
// AddResult writes it. Columns are resized at the end because the new words may differ in length.
void DealsLists::RefreshTexts()
{
    for (int row = 1; row < m_deals.GetRowCount(); ++row)
        if (const auto deal = DealAt(m_deals, row, kDealIdColumn))
            WriteDealTexts(row, *deal);
    for (int row = 1; row < m_results.GetRowCount(); ++row)
        if (const auto deal = DealAt(m_results, row, kResultIdColumn))
            SetCellText(m_results, row, 1, ListText(DirectionTextId(deal->dr)));
    m_deals.AutoSizeColumns();
    m_results.AutoSizeColumns();
}

// The figures are filled before the grid is touched, so the caller gets them even when the row
// cannot be inserted.
ResultFigures DealsLists::AddResult(const PXR9_DATA_DEAL& deal)
{
    ResultFigures figures;
    figures.product = CStringToAnsi(CString(deal.Symbol.Get()));
    figures.direction = deal.dr;
    figures.lots = deal.volume;
    figures.profit = deal.Profit;
    figures.swap = deal.Swap;
    figures.commission = deal.Commission;

    const int row = InsertTopRow(m_results, Number(deal.id));
    if (row < 0)
        return figures;
    const int digits = DigitsOf(deal);
    SetCellText(m_results, row, kResultNameColumn, NameOf(deal));
    SetCellText(m_results, row, 1, ListText(DirectionTextId(deal.dr)));
    SetCellText(m_results, row, 2, FormatLots(deal.volume));
    SetCellText(m_results, row, 3, FormatListPrice(deal.openprice, digits));
    SetCellText(m_results, row, 4, FormatListPrice(deal.price, digits));
    SetCellText(m_results, row, 5, FormatMoney(deal.Swap));
    SetCellText(m_results, row, 6, FormatMoney(deal.Commission));
    // The cell shows the net result: profit 120.50, swap -1.20 and commission -3.00 give 116.30.
    // The returned figures keep the three parts separate.
    SetCellText(m_results, row, kResultColumn, FormatMoney(deal.Profit + deal.Swap + deal.Commission));
    SetCellText(m_results, row, kResultIdColumn, Number(deal.id));
    SetCellText(m_results, row, 9, NumberOrEmpty(deal.posid));
    SetCellText(m_results, row, 10, FormatTradeTime(deal.opentime));
    SetCellText(m_results, row, 11, FormatTradeTime(deal.time));
    // Has to follow the writing of the result cell, since the colour is taken from that cell's
    // text.
    Recolour();
    m_results.AutoSizeColumns();
    m_results.Invalidate(FALSE);
    return figures;
}

// Reads the number back from the displayed text, so it needs no store lookup and also works for
// rows whose deal is gone.
void DealsLists::Recolour()
{
    for (int row = 1; row < m_results.GetRowCount(); ++row)
        m_results.SetItemFgColour(row, kResultColumn, SignedColour(CellNumber(m_results, row, kResultColumn)));
}

void DealsLists::LayOutResultColumns()
{
    if (m_results.GetSafeHwnd() == nullptr)
        return;
    // Each column is first fitted to its text and then raised to the minimum: a fitted width of 80
    // becomes 100, while 130 stays.
    for (int column = kResultColumn; column <= kLaidOutResultColumnsEnd; ++column) {
        m_results.AutoSizeColumn(column, GVS_BOTH, FALSE);
        m_results.SetColumnWidth(column, std::max(kLaidOutResultColumnWidth, m_results.GetColumnWidth(column)));
    }
    // Done once after the loop, as the scroll range depends on the final widths.
    m_results.ResetScrollBars();
}

// Looks each name up again through NameOf, so a changed name mode or product reaches rows already
// listed.
void DealsLists::RefreshNames()
{
    for (int row = 1; row < m_deals.GetRowCount(); ++row)
        if (const auto deal = DealAt(m_deals, row, kDealIdColumn))
            SetCellText(m_deals, row, kDealNameColumn, NameOf(*deal));
    for (int row = 1; row < m_results.GetRowCount(); ++row)
        if (const auto deal = DealAt(m_results, row, kResultIdColumn))
            SetCellText(m_results, row, kResultNameColumn, NameOf(*deal));
    m_deals.Invalidate(FALSE);
    m_results.Invalidate(FALSE);
}

// Formats again from the times in the store rather than converting the old cell text, so repeated
// calls cannot add up errors.
void DealsLists::RefreshTimes()
{
    for (int row = 1; row < m_deals.GetRowCount(); ++row)
        if (const auto deal = DealAt(m_deals, row, kDealIdColumn))
            SetCellText(m_deals, row, 9, FormatTradeTime(deal->time));
    for (int row = 1; row < m_results.GetRowCount(); ++row) {
        if (const auto deal = DealAt(m_results, row, kResultIdColumn)) {
            SetCellText(m_results, row, 10, FormatTradeTime(deal->opentime));
            SetCellText(m_results, row, 11, FormatTradeTime(deal->time));
        }
    }
}

} // namespace pxr9::tradelists
