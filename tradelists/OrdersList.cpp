/*
 * Shows orders in a grid, one row per order id. The id text in kIdColumn is the link back to the
 * store: refreshes read it, fetch the order from the position book and rewrite the cells
 * concerned. Insert and Update take the record from the caller and share WriteChangingCells. Quote
 * bursts enter through MarkPrices, which recolours price cells near the market and remembers each
 * row's order between calls. Because RestyleRows clears text colours, price marks have to be set
 * after it.
 */
#include "tradelists/OrdersList.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCellBase.h"
#include "ui/GridCtrl2.h"
#include "ui/PngImage.h"
#include "foundation/ColorManager.h"

#include <cmath>
#include <map>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::FormatTradeTime;

// The same unsigned decimal form is written to the id cell, searched for by FindRow and parsed
// back with base 10, so these places must change together.
CString IdText(std::uint32_t orderId)
{
    CString text;
    text.Format(L"%u", orderId);
    return text;
}

} // namespace

int OrdersList::DigitsOf(const PXR9_DATA_ORDER& order, const TradeProduct* product) const
{
    const pxr9::trading::SymbolQueries queries(m_store);
    // The fallback by symbol name matters for Update, which goes on writing the cells when the
    // order's product is not found.
    return product != nullptr ? queries.GetDigits(product->codeId)
                              : queries.GetDigitsByName(CStringToAnsi(CString(order.symbol.Get())));
}

int OrdersList::RowCount() const
{
    return std::max(m_grid.GetRowCount() - 1, 0);
}

int OrdersList::CurrentRow() const
{
    return m_grid.GetCurrentRow();
}

bool OrdersList::IsRowSelected(int gridRow) const
{
    return m_grid.IsCellSelected(gridRow, 0) != FALSE;
}

int OrdersList::FindRow(std::uint32_t orderId) const
{
    // Callers treat a result below 1 as not found, since row 0 is the heading.
    return m_grid.FindRow(kIdColumn, IdText(orderId), 1);
}

pxr9::trading::PositionBook::OrderPtr OrdersList::RecordAt(int gridRow) const
{
    // Callers must test the result: it is null for the heading, for a row out of range and for an
    // empty id cell, and it is whatever the book answers for an id it may no longer hold.
    if (gridRow < 1 || gridRow >= m_grid.GetRowCount())
        return nullptr;
    // Every refresh asks this of every row: the id is read in place, not copied.
    const CGridCellBase* cell = m_grid.GetCell(gridRow, kIdColumn);
    const wchar_t* id = cell != nullptr ? cell->GetText() : nullptr;
    return id == nullptr || *id == L'\0'
               ? nullptr
               : m_store.Book().GetOrder(static_cast<std::uint32_t>(std::wcstoul(id, nullptr, 10)));
}

std::vector<int> OrdersList::CodeIds() const
{
    // One entry per row whose product is found, in row order, so a product with two orders appears
    // twice.
    std::vector<int> codes;
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        if (const auto order = RecordAt(gridRow))
            if (const TradeProductPtr product = m_store.GetProductOfOrder(*order))
                codes.push_back(product->codeId);
    }
    return codes;
}

std::pair<CBitmap*, CBitmap*> OrdersList::DirectionPictures()
{
    if (!m_picturesRead) {
        // Set before loading, so a picture that fails to load is not tried again on later calls.
        m_picturesRead = true;
        const UINT ids[] = {471, 472, 678, 679};
        for (std::size_t i = 0; i < m_directionPictures.size(); ++i)
            LoadPngResource(ids[i], m_directionPictures[i]);
    }
    // The panel's colours and pictures follow one theme: the colour manager's.
    const std::size_t first = CColorManager::GetInstance()->IsLightTheme() ? 2 : 0;
    return {m_directionPictures[first].get(), m_directionPictures[first + 1].get()};
}

void OrdersList::ApplyTheme()
{
    // The pictures are read at their first use: an empty list leaves them unread.
    if (RowCount() == 0)
        return;
    const auto [up, down] = DirectionPictures();
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow)
        m_grid.SetCellTextLeftRightImage(gridRow, kPriceColumn, up, down, nullptr);
    // The pictures can be assigned without a window; the redraw needs one.
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.Invalidate(FALSE);
}

void OrdersList::Insert(const PXR9_DATA_ORDER& order)
{
    // An id that is already listed is updated in place, which keeps ids unique in the grid;
    // FindRow and Remove act on a single row and rely on that.
    if (FindRow(order.id) > 0) {
        Update(order);
        return;
    }
    const TradeProductPtr product = m_store.GetProductOfOrder(order);
    // Without a product there is no row at all, so a later Update for this id finds nothing to
    // change. The log line is the remaining trace.
    if (!product) {
        WriteRunLog(2, L"InsertOrderList: no product for order id=%u symbol=%s", order.id,
                    CString(order.symbol.Get()).GetString());
        return;
    }
    const int digits = DigitsOf(order, product.get());
    const int gridRow = m_grid.InsertRow(IdText(order.id), 1);
    if (gridRow < 0)
        return;
    // The new row shifts the ones below it and with them the alternating backgrounds, so the whole
    // grid is restyled before any cell is coloured.
    RestyleRows(m_grid);
    const pxr9::trading::TradeShowNames names(m_store);
    SetCellText(m_grid, gridRow, kNameColumn,
                names.GetShowNameInNameMode(&product->codeId, CStringToAnsi(CString(order.symbol.Get()))));
    SetCellText(m_grid, gridRow, 1, ListText(DirectionTextId(order.dir)));
    SetCellText(m_grid, gridRow, 3, ListText(OrderTypeTextId(order.type)));
    SetCellText(m_grid, gridRow, kIdColumn, IdText(order.id));
    WriteChangingCells(gridRow, order, digits);
    // The price cell's marks: up while the order waits above the market side, down while below.
    const auto [up, down] = DirectionPictures();
    m_grid.SetCellTextLeftRightImage(gridRow, kPriceColumn, up, down, nullptr);
    for (const int column : {kPriceColumn, kStopLossColumn, kTakeProfitColumn})
        m_grid.SetItemMouseOnAndClickFrame(gridRow, column, kHoverFrameColour);
    // Marks the rows of this product, not just the new one. The orders are looked up in the book,
    // so the new row gets its mark here if the book already holds the order.
    MarkPrices({product->name});
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

void OrdersList::Update(const PXR9_DATA_ORDER& order)
{
    const int gridRow = FindRow(order.id);
    // An id that is not listed is ignored; Update does not add rows.
    if (gridRow < 1)
        return;
    const TradeProductPtr product = m_store.GetProductOfOrder(order);
    WriteChangingCells(gridRow, order, DigitsOf(order, product.get()));
    // Without a product there is no market price to compare with, so the price cell keeps its
    // present colour while the texts are still renewed.
    if (product)
        MarkPrice(gridRow, order, *product);
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

void OrdersList::WriteChangingCells(int gridRow, const PXR9_DATA_ORDER& order, int digits)
{
    // Name, direction, order type and id are left out here: Insert writes them once, and the
    // Refresh methods renew them except for the id.
    SetCellText(m_grid, gridRow, 2, FormatLots(order.volume));
    SetCellText(m_grid, gridRow, kPriceColumn, FormatListPrice(order.price, digits));
    m_grid.SetCellProductStatusEnable(gridRow, kPriceColumn, PriceCellStatus(order.type, order.dir));
    // One flag governs both levels. With it set, a losspoint of 50 shows "50", while a take-profit
    // with neither price nor distance stays empty.
    const bool points = order.usedip != 0;
    SetCellText(m_grid, gridRow, kStopLossColumn, OrderLevelText(order.stoploss, order.losspoint, points, digits));
    SetCellText(m_grid, gridRow, kTakeProfitColumn, OrderLevelText(order.takeprofit, order.winpoint, points, digits));
    // `Type` and `type` are two different fields: this one holds the validity, the lower-case one
    // tells limit from stop.
    SetCellText(m_grid, gridRow, 7, ListText(ValidityTextId(order.Type)));
    SetCellText(m_grid, gridRow, kTimeColumn, FormatTradeTime(order.time));
}

std::optional<TradeSymbolInfo> OrdersList::SymbolInfoOf(const TradeProduct& product) const
{
    TradeSymbolInfo info;
    // An empty result, not a default-filled one, lets MarkPrice tell missing symbol information
    // apart and leave the price unmarked.
    if (!pxr9::trading::SymbolQueries(m_store).GetSymbolInfo(product.codeId, info))
        return std::nullopt;
    return info;
}

void OrdersList::MarkPrice(int gridRow, const PXR9_DATA_ORDER& order, const TradeProduct& product)
{
    // For single rows: the symbol information is looked up here, whereas MarkPrices passes in what
    // it has already found.
    MarkPrice(gridRow, order, product, SymbolInfoOf(product));
}

void OrdersList::MarkPrice(int gridRow, const PXR9_DATA_ORDER& order, const TradeProduct& product,
                           const std::optional<TradeSymbolInfo>& info)
{
    // Direction 1 is measured against the buy price, any other against the sell price.
    const double reference = order.dir == 1 ? product.buyPrice : product.sellPrice;
    const bool near =
        info && IsLevelSet(reference) && IsNearMarket(reference, order.price, info->digits, info->pipsRatio);
    // A price that is not near takes the colour of the volume cell in column 2. That cell gets no
    // mark of its own, so it carries the row's normal text colour and an old warning is undone.
    SetCellColour(m_grid, gridRow, kPriceColumn, near ? kNearLevelColour : m_grid.GetItemFgColour(gridRow, 2));
}

void OrdersList::MarkPrices(const std::set<std::string>& productNames)
{
    // A burst moves few products under many orders: each order symbol's product, and each
    // product's symbol information, is looked up once per call.
    struct Marking
    {
        TradeProductPtr product;
        std::optional<TradeSymbolInfo> info;
    };
    // With three orders on two symbols and one moved product, this costs two product lookups and
    // one symbol information lookup, and two or fewer rows are recoloured if the symbols split
    // that way.
    std::map<std::wstring, Marking> markings;
    const pxr9::trading::PositionBook& book = m_store.Book();
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        // The number is read in place; the row's order is asked of the store only when the row or
        // the store's records changed since the last marking.
        const CGridCellBase* cell = m_grid.GetCell(gridRow, kIdColumn);
        const wchar_t* id = cell != nullptr ? cell->GetText() : nullptr;
        // A row without an id cannot be tied to an order and is passed over; the same goes below
        // for an id the book does not know.
        if (id == nullptr || *id == L'\0')
            continue;
        const MarkedRow& row = m_markedRows.At(gridRow, id, book.GetGeneration(), [&] {
            MarkedRow made{book.GetOrder(static_cast<std::uint32_t>(std::wcstoul(id, nullptr, 10))), {}};
            if (made.order)
                made.symbol = made.order->symbol.Get();
            return made;
        });
        if (!row.order)
            continue;
        // A symbol whose product did not move is stored as well, with a null product, so its
        // further rows are skipped without asking the store again.
        auto marking = markings.find(row.symbol);
        if (marking == markings.end()) {
            Marking found{m_store.GetProductOfOrder(*row.order), std::nullopt};
            if (found.product && productNames.count(found.product->name) != 0)
                found.info = SymbolInfoOf(*found.product);
            else
                found.product = nullptr; // not among the moved products: its orders stay as they are
            marking = markings.emplace(row.symbol, std::move(found)).first;
        }
        // The information may be empty here; MarkPrice then gives the cell the row's normal
        // colour.
        if (marking->second.product)
            MarkPrice(gridRow, *row.order, *marking->second.product, marking->second.info);
    }
}

void OrdersList::Clear()
{
    // The remembered orders are tied to row numbers, which are about to be used anew.
    m_markedRows.Drop();
    m_grid.DeleteNonFixedRows();
}

bool OrdersList::Remove(std::uint32_t orderId)
{
    const int gridRow = FindRow(orderId);
    if (gridRow < 1)
        return false;
    // Removes the row alone; the order's record in the book is not touched.
    m_grid.DeleteRow(gridRow);
    RestyleRows(m_grid);
    // Restyling wiped the warning colours of the remaining rows, so each row whose order and
    // product are found is marked again, whatever its product.
    for (int row = 1; row < m_grid.GetRowCount(); ++row)
        if (const auto order = RecordAt(row))
            if (const TradeProductPtr product = m_store.GetProductOfOrder(*order))
                MarkPrice(row, *order, *product);
    m_grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
    m_grid.Invalidate(FALSE);
    WriteRunLog(1, L"Remove Order List: id=%d", static_cast<int>(orderId));
    return true;
}

void OrdersList::RefreshNames()
{
    const pxr9::trading::TradeShowNames names(m_store);
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        const auto order = RecordAt(gridRow);
        if (!order)
            continue;
        const TradeProductPtr product = m_store.GetProductOfOrder(*order);
        // Points into the product held by `product`, so it is valid for this pass of the loop;
        // null leaves the name lookup with the symbol alone.
        const int* codeId = product ? &product->codeId : nullptr;
        SetCellText(m_grid, gridRow, kNameColumn,
                    names.GetShowNameInNameMode(codeId, CStringToAnsi(CString(order->symbol.Get()))));
    }
    m_grid.Invalidate(FALSE);
}

void OrdersList::RefreshTexts()
{
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        const auto order = RecordAt(gridRow);
        if (!order)
            continue;
        // These three columns hold words from the language texts; names and times have their own
        // refreshes.
        SetCellText(m_grid, gridRow, 1, ListText(DirectionTextId(order->dir)));
        SetCellText(m_grid, gridRow, 3, ListText(OrderTypeTextId(order->type)));
        SetCellText(m_grid, gridRow, 7, ListText(ValidityTextId(order->Type)));
    }
    // Words differ in length between languages, so the columns are measured again.
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

void OrdersList::RefreshTimes()
{
    // No redraw of the whole grid is needed, as SetCellText invalidates the cells whose text
    // changed.
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow)
        if (const auto order = RecordAt(gridRow))
            SetCellText(m_grid, gridRow, kTimeColumn, FormatTradeTime(order->time));
}

} // namespace pxr9::tradelists
