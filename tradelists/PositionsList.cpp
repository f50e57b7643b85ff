/*
 * Shows the open positions in a grid and keeps the cells in step with the trade store. Insert,
 * Update and RefreshTexts write whole rows through WriteRow, while quotes take the shorter path of
 * RefreshQuotes and RefreshRow, which rewrites only cells whose values differ from those
 * remembered in m_quotedRows. Methods that add, remove, recolour or wholly rewrite rows must drop
 * that memory first, or a quote would skip a cell it wrongly takes as current. Row 0 is the
 * header, and a row finds its record through the text of its id cell.
 */
#include "tradelists/PositionsList.h"

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"

#include "foundation/RunLog.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "trading/PriceEquality.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/TradeTexts.h"
#include "ui/GridCellBase.h"
#include "ui/GridCtrl2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include <set>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::FormatTradeTime;

// Direction 1 is a buy; every other value is handled as a sell.
bool IsBuy(const PXR9_CHICANG_INDENT& row)
{
    return row.dir == 1;
}

// The widest amount the money columns (commission, swap, profit) are made ready for.
constexpr const wchar_t* kWidestMoney = L"-88888.88";

// NaN, infinity and amounts smaller in size than kNoLevel count as no price. The sign is ignored,
// so a negative price is accepted.
bool HasPrice(double price)
{
    return std::isfinite(price) && std::fabs(price) >= kNoLevel;
}

// Comparing bits instead of numbers lets an unchanged NaN equal itself; compared as a double it
// would look new on every quote.
std::uint64_t Bits(double value)
{
    return std::bit_cast<std::uint64_t>(value);
}

// True when `shown` already holds `now`; otherwise it takes `now`.
template <class Values>
bool Unchanged(std::optional<Values>& shown, const Values& now)
{
    // An empty optional equals no value, so the first call after a reset reports a change and the
    // cell is written.
    if (shown == now)
        return true;
    shown = now;
    return false;
}

} // namespace

// The texts of one pass over the rows, each value formatted once: the rows of a product and
// direction share their closing price, and most rows share their swap. Values are told apart by
// their bits (0 and -0 may read differently). The colours of a rise, a fall and no change are
// worked out once a pass too.
class FormattedTexts final
{
public:
    // SignedColour of -1, 0 or 1.
    COLORREF Signed(int sign)
    {
        // The sign is shifted into the array: -1 uses slot 0, 0 slot 1 and 1 slot 2. Any other
        // sign would fall outside it.
        std::optional<COLORREF>& colour = m_signed[static_cast<std::size_t>(sign + 1)];
        if (!colour)
            colour = SignedColour(sign);
        return *colour;
    }
    // The reference stays valid while this object lives, because a std::map does not move its
    // entries when others are added.
    const CString& Price(double price, int digits)
    {
        // The digits belong to the key, since the same price reads differently with 2 digits than
        // with 5.
        const auto key = std::pair{std::bit_cast<std::uint64_t>(price), digits};
        auto found = m_prices.find(key);
        if (found == m_prices.end())
            found = m_prices.emplace(key, FormatListPrice(price, digits)).first;
        return found->second;
    }
    const CString& Cents(double amount)
    {
        const auto key = std::bit_cast<std::uint64_t>(amount);
        auto found = m_cents.find(key);
        if (found == m_cents.end())
            found = m_cents.emplace(key, FormatCentsBiased(amount)).first;
        return found->second;
    }

private:
    std::map<std::pair<std::uint64_t, int>, CString> m_prices;
    std::map<std::uint64_t, CString> m_cents;
    std::array<std::optional<COLORREF>, 3> m_signed; // fall, no change, rise
};

// The product is sought in three steps: on the stored position, by the row's code as a symbol
// name, then by the translated code. It may still be null, and the digits then come from the code
// alone.
PositionsList::RowContext PositionsList::ContextOf(const PXR9_CHICANG_INDENT& row) const
{
    TradeProductPtr product;
    const std::string code = row.code.Get();
    if (const TradePositionRowPtr stored = m_store.Book().GetPositionRow(CString(row.id.Get())))
        product = stored->product;
    if (!product)
        product = m_store.GetProductBySymbolName(AnsiToCString(code));
    if (!product)
        product = m_store.GetProductByName(m_store.TranslateName(code));
    return ContextOfProduct(product, code);
}

// Digits come from the symbol information if the store has it, else from the product's code id,
// else from the code text. pipsRatio is filled only in the first case and otherwise keeps
// RowContext's default.
PositionsList::RowContext PositionsList::ContextOfProduct(const TradeProductPtr& product, const std::string& code) const
{
    RowContext context;
    context.product = product;
    const pxr9::trading::SymbolQueries queries(m_store);
    TradeSymbolInfo info;
    if (product && queries.GetSymbolInfo(product->codeId, info)) {
        context.digits = info.digits;
        context.pipsRatio = info.pipsRatio;
    } else if (product) {
        context.digits = queries.GetDigits(product->codeId);
    } else {
        context.digits = queries.GetDigitsByName(code);
    }
    return context;
}

int PositionsList::RowCount() const
{
    // One row is the header; the lower bound keeps a grid without any row from answering -1.
    return std::max(m_grid.GetRowCount() - 1, 0);
}

int PositionsList::CurrentRow() const
{
    return m_grid.GetCurrentRow();
}

bool PositionsList::IsRowSelected(int gridRow) const
{
    return m_grid.IsCellSelected(gridRow, 0) != FALSE;
}

// Callers take any result below 1 as "not listed", which covers both -1 and the header row.
int PositionsList::FindRow(const CString& positionId) const
{
    return positionId.IsEmpty() ? -1 : m_grid.FindRow(kIdColumn, positionId, 1);
}

TradePositionRowPtr PositionsList::RecordAt(int gridRow) const
{
    if (gridRow < 1 || gridRow >= m_grid.GetRowCount())
        return nullptr;
    // Every refresh asks this of every row: the id is read in place, not copied.
    const CGridCellBase* cell = m_grid.GetCell(gridRow, kIdColumn);
    const wchar_t* id = cell != nullptr ? cell->GetText() : nullptr;
    return id == nullptr || *id == L'\0' ? nullptr : m_store.Book().FindPositionRow(id);
}

// A product is repeated once for each of its positions, in row order. Rows without a record or a
// product are left out.
std::vector<int> PositionsList::CodeIds() const
{
    std::vector<int> codes;
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        const TradePositionRowPtr record = RecordAt(gridRow);
        if (record && record->product)
            codes.push_back(record->product->codeId);
    }
    return codes;
}

void PositionsList::Insert(const PXR9_CHICANG_INDENT& row)
{
    // Inserting shifts the rows, so what was remembered by row number no longer fits.
    m_quotedRows.Drop();
    const CString id(row.id.Get());
    if (id.IsEmpty())
        return;
    // A position already listed is rewritten in place, which keeps one row per id.
    if (FindRow(id) > 0) {
        Update(row);
        return;
    }
    const int gridRow = m_grid.InsertRow(id, 1);
    if (gridRow < 0)
        return;
    RestyleRows(m_grid);
    DecorateRow(gridRow);
    // The rows below are recoloured first: the new row keeps the colours of an inserted row.
    Recolour();
    WriteRow(gridRow, row, RowWrite::Insert);
    KeepRoomForQuotedValues(gridRow, row, ContextOf(row).digits);
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

// Widens the columns in advance with the open price and a wide sample amount. Closing price and
// levels share the row's digits and so tend to be about as long as the open price; quotes can then
// fill these cells without a resize.
void PositionsList::KeepRoomForQuotedValues(int gridRow, const PXR9_CHICANG_INDENT& row, int digits)
{
    const CString price = FormatListPrice(row.openprice, digits);
    for (const int column : {3, kClosePriceColumn, kStopLossColumn, kTakeProfitColumn})
        KeepRoomFor(column, price);
    for (const int column : {7, 8, kProfitColumn})
        KeepRoomFor(column, kWidestMoney);
    // The samples are only an estimate, so what was really written is measured as well.
    KeepRoomForWrittenValues(gridRow);
}

// True means the kept text grew. Resizing is left to the caller, so a pass over many rows resizes
// the columns once at the end.
bool PositionsList::KeepRoomFor(int column, LPCTSTR text)
{
    // The usual case of a quote burst, a value no wider than the one kept, makes no copy.
    if (!NeedsMoreRoom(text, m_grid.GetColumnWidestText(column)))
        return false;
    m_grid.SetColumnWidestText(column, WidestFigures(text));
    return true;
}

bool PositionsList::KeepRoomForWrittenValues(int gridRow)
{
    bool grown = false;
    // The call stands left of the || so that it runs for each column; the other way round, the
    // first column that grew would keep the rest from being measured.
    for (const int column : {kClosePriceColumn, 7, 8, kProfitColumn})
        grown = KeepRoomForCell(gridRow, column) || grown;
    return grown;
}

bool PositionsList::KeepRoomForCell(int gridRow, int column)
{
    const CGridCellBase* cell = m_grid.GetCell(gridRow, column);
    return cell != nullptr && KeepRoomFor(column, cell->GetText());
}

// A position that is not listed is ignored, not added.
void PositionsList::Update(const PXR9_CHICANG_INDENT& row)
{
    m_quotedRows.Drop();
    const int gridRow = FindRow(CString(row.id.Get()));
    if (gridRow < 1)
        return;
    WriteRow(gridRow, row, RowWrite::Update);
    // New levels or lots may be wider than what the columns held.
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

void PositionsList::Clear()
{
    m_quotedRows.Drop();
    // The header row stays.
    m_grid.DeleteNonFixedRows();
}

bool PositionsList::Remove(const CString& positionId)
{
    m_quotedRows.Drop();
    const int gridRow = FindRow(positionId);
    if (gridRow < 1)
        return false;
    m_grid.DeleteRow(gridRow);
    // The rows below have moved up by one, so row styles are applied again, and the value colours
    // after them.
    RestyleRows(m_grid);
    Recolour();
    m_grid.Invalidate(FALSE);
    WriteRunLog(3, L"RemoveChiCangList: indent_id=%s", positionId.GetString());
    return true;
}

// Makes the closing price clickable and gives it and both levels their hover look. WriteRow does
// not repeat this, so it has to be done for every inserted row.
void PositionsList::DecorateRow(int gridRow)
{
    m_grid.SetItemUserData(gridRow, kClosePriceColumn, {WgtDll::CGridCtrl2::kClickableKind, 0});
    m_grid.SetCellMouseMoveShowPic(gridRow, kStopLossColumn, TRUE);
    m_grid.SetCellMouseMoveShowPic(gridRow, kTakeProfitColumn, TRUE);
    for (const int column : {kClosePriceColumn, kStopLossColumn, kTakeProfitColumn})
        m_grid.SetItemMouseOnAndClickFrame(gridRow, column, kHoverFrameColour);
}

void PositionsList::WriteRow(int gridRow, const PXR9_CHICANG_INDENT& row, RowWrite write)
{
    const RowContext context = ContextOf(row);
    const pxr9::trading::TradeShowNames names(m_store);
    // A null code id tells the name lookup that the row has no product.
    const int* codeId = context.product ? &context.product->codeId : nullptr;
    CString name = names.GetShowNameInNameMode(codeId, row.code.Get());
    if (name.IsEmpty())
        name = GetNameAfterSlash(row.code.Get());

    SetCellText(m_grid, gridRow, kNameColumn, name);
    SetCellText(m_grid, gridRow, 1, ListText(DirectionTextId(row.dir)));
    SetCellText(m_grid, gridRow, 2, FormatLots(row.lots));
    SetCellText(m_grid, gridRow, 3, FormatListPrice(row.openprice, context.digits));
    // A new row searches further for its prices, as its cell is still empty. A rewritten row uses
    // the product's prices only when both are there; otherwise the closing price already shown
    // stays.
    if (write == RowWrite::Insert)
        WriteInsertedClosePrice(gridRow, row, context);
    else if (context.product && HasPrice(context.product->buyPrice) && HasPrice(context.product->sellPrice))
        WriteClosePrice(gridRow, row, context, ClosingPrice(row, context.product->buyPrice, context.product->sellPrice),
                        write);
    WriteLevels(gridRow, row, context);
    // A new row's amounts are rounded half up; a rewritten row's as the quote refreshes round them.
    const auto money = write == RowWrite::Insert ? &FormatMoney : &FormatCentsBiased;
    SetCellText(m_grid, gridRow, 7, money(row.commission));
    SetCellText(m_grid, gridRow, 8, money(row.swap));
    // The colour follows the amount rounded to cents, so a profit that rounds to zero is shown as
    // no change and not as a small gain or loss.
    SetCellTextAndColour(m_grid, gridRow, kProfitColumn, money(row.totalprofit),
                         SignedColour(RoundCentsBiased(row.totalprofit)));
    SetCellText(m_grid, gridRow, 10, FormatTradeTime(row.opentime));
    // FindRow and RecordAt go by this cell; a row without it has no record for them.
    SetCellText(m_grid, gridRow, kIdColumn, CString(row.id.Get()));
}

// Gives both prices or none. `missingLine` is a log format that must take two doubles, buy then
// sale; it is written only when there is a product whose prices are incomplete.
std::optional<PositionsList::ClosingPrices> PositionsList::ProductPrices(const RowContext& context,
                                                                         const wchar_t* missingLine)
{
    if (!context.product)
        return std::nullopt;
    const ClosingPrices own{context.product->buyPrice, context.product->sellPrice};
    if (HasPrice(own.buy) && HasPrice(own.sale))
        return own;
    WriteRunLog(1, missingLine, own.buy, own.sale);
    return std::nullopt;
}

// Tries the product's own prices, then the quote store. That store is asked by the product's code
// id or, without a product, by the id the dictionary holds for the translated code. The quote is
// returned unchecked, so the caller must still test both prices.
std::optional<PositionsList::ClosingPrices> PositionsList::InsertedRowPrices(const PXR9_CHICANG_INDENT& row,
                                                                             const RowContext& context) const
{
    if (const auto own = ProductPrices(context, L"InsertChiCangList: 0buy=%.5f,sale=%.5f."))
        return own;
    // The product has no prices yet (or the position no product): the quote store may have them.
    const std::string code = row.code.Get();
    const std::string translated = m_store.TranslateName(code);
    // An unchanged name is only logged; the search goes on with it.
    if (translated == code)
        WriteRunLog(2, L"Indent: insert chicang list NOT find symbol source(%s)", AnsiToCString(code).GetString());
    CData& data = *CData::GetInstance();
    int quoteCodeId = 0;
    if (context.product) {
        quoteCodeId = context.product->codeId;
    } else {
        CodeInfo info;
        if (!data.GetDict().GetCodeInfoByName(AnsiToCString(translated), info)) {
            WriteRunLog(2, L"Indent: insert chicang list symbol(%s) GetOneStockInfo ERROR.",
                        AnsiToCString(translated).GetString());
            return std::nullopt;
        }
        quoteCodeId = info.nCodeId;
    }
    const auto quote = data.GetMarketData().GetQuotePrices(quoteCodeId);
    if (!quote) {
        WriteRunLog(2, L"Indent: insert chicang list dictinfo_id(%d) symbol(%s) GetOneMarket ERROR.", quoteCodeId,
                    AnsiToCString(translated).GetString());
        return std::nullopt;
    }
    return ClosingPrices{quote->buy, quote->sell};
}

void PositionsList::WriteInsertedClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context)
{
    const std::optional<ClosingPrices> prices = InsertedRowPrices(row, context);
    // The row stays listed with an empty closing price, which a later quote can fill.
    if (!prices) {
        WriteRunLog(2, L"InsertChiCangList: id(%s) can NOT find pingcang price.", CString(row.id.Get()).GetString());
        return;
    }
    // Without both prices the closing price stays empty.
    if (HasPrice(prices->buy) && HasPrice(prices->sale)) {
        WriteClosePrice(gridRow, row, context, ClosingPrice(row, prices->buy, prices->sale), RowWrite::Insert);
        WriteRunLog(4, L"Indent : insert chicnag str=%s", CellText(gridRow, kClosePriceColumn));
    }
    WriteRunLog(4, L"InsertChicangList: get close price str=%s", CellText(gridRow, kClosePriceColumn));
}

// Differs from the search for a new row in one point: after the product's own prices it goes by
// the translated code through the dictionary, even when the row has a product with a code id.
std::optional<PositionsList::ClosingPrices> PositionsList::RefetchedPrices(const PXR9_CHICANG_INDENT& row,
                                                                           const RowContext& context) const
{
    if (const auto own = ProductPrices(context, L"UpdateChiCangList: 0buy=%.5f,sale=%.5f."))
        return own;
    // The quote store's quote of the (translated) product code.
    const CString code = AnsiToCString(m_store.TranslateName(row.code.Get()));
    CData& data = *CData::GetInstance();
    CodeInfo info;
    if (!data.GetDict().GetCodeInfoByName(code, info)) {
        WriteRunLog(2, L"indent3: GetOneStockInfo error.code=%s", code.GetString());
        return std::nullopt;
    }
    const auto quote = data.GetMarketData().GetQuotePrices(info.nCodeId);
    if (!quote) {
        WriteRunLog(2, L"indent2: GetOneMarket error.id=%d", info.nCodeId);
        return std::nullopt;
    }
    return ClosingPrices{quote->buy, quote->sell};
}

// Used when a quote lacks the side this position closes at. Both prices must be found although
// only one is shown; otherwise the cell keeps its last text.
void PositionsList::WriteRefetchedClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context,
                                             FormattedTexts& texts)
{
    const std::optional<ClosingPrices> prices = RefetchedPrices(row, context);
    if (!prices) {
        WriteRunLog(2, L"indent4: ERROR bOK.");
        return;
    }
    if (!HasPrice(prices->buy) || !HasPrice(prices->sale)) {
        WriteRunLog(2, L"update chicang: more than one price is ZEOR. buy_price=%.5f, sale_price=%.5f, scale=%d",
                    prices->buy, prices->sale, context.digits);
        return;
    }
    WriteClosePrice(gridRow, row, context, ClosingPrice(row, prices->buy, prices->sale), RowWrite::Update, &texts);
    WriteRunLog(2, L"update chicang:buy_price=%.5f, sale_price=%.5f, close_pirce=%s", prices->buy, prices->sale,
                CellText(gridRow, kClosePriceColumn));
}

double PositionsList::ClosingPrice(const PXR9_CHICANG_INDENT& row, double buy, double sale)
{
    // A buy closes at the sale (bid) price, a sell at the buy (ask) price.
    return IsBuy(row) ? sale : buy;
}

// Never null, so the result can go straight into a %s of the log.
const wchar_t* PositionsList::CellText(int gridRow, int column) const
{
    const CGridCellBase* cell = m_grid.GetCell(gridRow, column);
    const wchar_t* text = cell != nullptr ? cell->GetText() : nullptr;
    return text != nullptr ? text : L"";
}

int PositionsList::ClosePriceSign(const PXR9_CHICANG_INDENT& row, const RowContext& context, double close,
                                  RowWrite write)
{
    if (write == RowWrite::Update && context.digits <= kFewestPriceDigits) {
        const double profit = RoundCentsBiased(row.totalprofit);
        return profit > 0 ? 1 : (profit < 0 ? -1 : 0);
    }
    const double difference = IsBuy(row) ? close - row.openprice : row.openprice - close;
    // Equality is judged at the row's digits, so a remainder finer than the shown price does not
    // colour it.
    if (IsPriceEqual(context.digits, difference, 0))
        return 0;
    return difference > 0 ? 1 : -1;
}

// `texts` is given during a quote pass to share formatted values between rows; without it the same
// text and colour are worked out on the spot.
void PositionsList::WriteClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context,
                                    double close, RowWrite write, FormattedTexts* texts)
{
    const int direction = ClosePriceSign(row, context, close, write);
    SetCellTextAndColour(m_grid, gridRow, kClosePriceColumn,
                         texts != nullptr ? texts->Price(close, context.digits)
                                          : FormatListPrice(close, context.digits),
                         texts != nullptr ? texts->Signed(direction) : SignedColour(direction));
}

void PositionsList::WriteLevels(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context)
{
    // Nearness is measured from the price the position would close at: the product's sell price
    // for a buy, its buy price for a sell.
    const double reference =
        context.product ? (IsBuy(row) ? context.product->sellPrice : context.product->buyPrice) : 0.0;
    const auto write = [&](int column, double level) {
        if (!IsLevelSet(level)) {
            // A level that is not set clears the cell, so one the user removed does not stay on
            // show.
            SetCellText(m_grid, gridRow, column, CString());
            return;
        }
        SetCellText(m_grid, gridRow, column, FormatListPrice(level, context.digits));
        const bool near = HasPrice(reference) && IsNearMarket(reference, level, context.digits, context.pipsRatio);
        // A level away from the market takes the colour of the lots cell beside it, which also
        // takes the mark off once the price has moved away. Without a usable reference price
        // nothing is marked.
        SetCellColour(m_grid, gridRow, column, near ? kNearLevelColour : m_grid.GetItemFgColour(gridRow, 2));
    };
    write(kStopLossColumn, row.stoploss);
    write(kTakeProfitColumn, row.takeprofit);
}

// A row is refreshed for one of two reasons: its own product was quoted, or its crossCodeId is
// among the quoted codes. In the second case only swap and profit can change, and price and levels
// are left alone.
void PositionsList::RefreshQuotes(const std::map<std::wstring, ProductQuote>& quotes)
{
    std::set<int> converting;
    // Code id 0 is left out, or rows whose crossCodeId is 0 would match it.
    for (const auto& [name, quote] : quotes)
        if (quote.codeId != 0)
            converting.insert(quote.codeId);
    // The rows of one product share its digits: they are looked up once per product.
    std::map<const TradeProduct*, RowContext> contexts;
    const auto contextOf = [&](const TradePositionRow& record) {
        // Rows without a product are worked out singly: they would all share the null key, though
        // their codes and digits may differ.
        if (!record.product)
            return ContextOf(record.row);
        auto found = contexts.find(record.product.get());
        if (found == contexts.end())
            found =
                contexts.emplace(record.product.get(), ContextOfProduct(record.product, record.row.code.Get())).first;
        return found->second;
    };
    const pxr9::trading::PositionBook& book = m_store.Book();
    bool grown = false;
    FormattedTexts texts;
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        // The id is read in place; the row's record is asked of the store only when the row or the
        // store's records changed since the last refresh.
        const CGridCellBase* cell = m_grid.GetCell(gridRow, kIdColumn);
        const wchar_t* id = cell != nullptr ? cell->GetText() : nullptr;
        if (id == nullptr || *id == L'\0')
            continue;
        // The lambda builds a fresh entry with nothing marked as shown, so the row's cells are
        // written again in full. The generation is part of the check because the store may have
        // replaced the record while the id stayed the same.
        QuotedRow& quoted = m_quotedRows.At(gridRow, id, book.GetGeneration(), [&] {
            QuotedRow made{book.FindPositionRow(id), {}, {}};
            if (made.record)
                made.code = AnsiToCString(made.record->row.code.Get()).GetString();
            return made;
        });
        if (!quoted.record)
            continue;
        const auto own = quotes.find(quoted.code);
        if (own == quotes.end() && converting.count(quoted.record->crossCodeId) == 0)
            continue;
        const ProductQuote* ownQuote = own == quotes.end() ? nullptr : &own->second;
        // The refresh stands left of the || so that every row is still written after one has
        // grown. A row without a quote of its own gets an empty context, which RefreshRow then
        // does not use.
        grown = RefreshRow(gridRow, quoted, ownQuote, ownQuote != nullptr ? contextOf(*quoted.record) : RowContext{},
                           texts) ||
                grown;
    }
    if (grown) {
        // A value wider than any before it: the columns grow rather than cut it.
        m_grid.AutoSizeColumns();
        m_grid.Invalidate(FALSE);
    }
}

// Swap and profit are taken as they stand in the store's record; nothing is calculated here, so
// the store has to be up to date before the quotes are passed in. Returns whether a column needs
// more width.
bool PositionsList::RefreshRow(int gridRow, QuotedRow& quoted, const ProductQuote* own, const RowContext& context,
                               FormattedTexts& texts)
{
    const PXR9_CHICANG_INDENT& row = quoted.record->row;
    ShownQuoteCells& shown = quoted.shown;
    const auto digits = static_cast<std::uint64_t>(context.digits);
    bool grown = false;
    if (own != nullptr) {
        // Only the side the position closes at has to be present; a buy is refreshed even if the
        // quote has no buy price.
        const double close = ClosingPrice(row, own->quote.buy, own->quote.sell);
        if (!HasPrice(close)) {
            // The quote lacks the closing side: the price is asked of the product, else of the
            // quote store; whatever it writes, the next quote writes its own again.
            shown.close.reset();
            WriteRefetchedClosePrice(gridRow, row, context, texts);
            grown = KeepRoomForCell(gridRow, kClosePriceColumn) || grown;
        } else if (const int sign = ClosePriceSign(row, context, close, RowWrite::Update);
                   !Unchanged(shown.close, {Bits(close), digits, static_cast<std::uint64_t>(sign + 1)})) {
            // Reached when price, digits or sign changed. The sign counts by itself, because with
            // few digits it follows the profit: the same price can turn from gain to loss and
            // needs its new colour.
            WriteClosePrice(gridRow, row, context, close, RowWrite::Update, &texts);
            WriteRunLog(4, L"update MarketChicangList:curprice=%.5f, close_pirce=%s", close,
                        CellText(gridRow, kClosePriceColumn));
            grown = KeepRoomForCell(gridRow, kClosePriceColumn) || grown;
        }
        // The market price colours a level near it; without a level it does not matter.
        const bool levels = IsLevelSet(row.stoploss) || IsLevelSet(row.takeprofit);
        // Taken from the product and not from the quote, to match the price WriteLevels measures
        // with. With no level set it stays 0, so price moves alone do not rewrite the empty cells.
        const double market =
            context.product && levels ? (IsBuy(row) ? context.product->sellPrice : context.product->buyPrice) : 0.0;
        if (!Unchanged(shown.levels, {Bits(row.stoploss), Bits(row.takeprofit), Bits(market), digits,
                                      static_cast<std::uint64_t>(context.pipsRatio)}))
            WriteLevels(gridRow, row, context);
    }
    // From here on the cells are checked for both kinds of refresh, since a conversion quote can
    // move them as well.
    if (!Unchanged(shown.swap, Bits(row.swap))) {
        SetCellText(m_grid, gridRow, 8, texts.Cents(row.swap));
        grown = KeepRoomForCell(gridRow, 8) || grown;
    }
    if (!Unchanged(shown.profit, Bits(row.totalprofit))) {
        // Rounded the same way as the text, so the colour agrees with the amount on show.
        const double cents = RoundCentsBiased(row.totalprofit);
        SetCellTextAndColour(m_grid, gridRow, kProfitColumn, texts.Cents(row.totalprofit),
                             texts.Signed(cents > 0 ? 1 : (cents < 0 ? -1 : 0)));
        grown = KeepRoomForCell(gridRow, kProfitColumn) || grown;
    }
    return grown;
}

// Names are not among the remembered quote cells, so the memory is kept. A row whose record is
// gone keeps its old name.
void PositionsList::RefreshNames()
{
    const pxr9::trading::TradeShowNames names(m_store);
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        const TradePositionRowPtr record = RecordAt(gridRow);
        if (!record)
            continue;
        const int* codeId = record->product ? &record->product->codeId : nullptr;
        CString name = names.GetShowNameInNameMode(codeId, record->row.code.Get());
        if (name.IsEmpty())
            name = GetNameAfterSlash(record->row.code.Get());
        SetCellText(m_grid, gridRow, kNameColumn, name);
    }
    m_grid.Invalidate(FALSE);
}

void PositionsList::RefreshTexts()
{
    // WriteRow is about to rewrite cells the quote path believes it knows.
    m_quotedRows.Drop();
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow)
        if (const TradePositionRowPtr record = RecordAt(gridRow))
            WriteRow(gridRow, record->row, RowWrite::Update);
    m_grid.AutoSizeColumns();
    m_grid.Invalidate(FALSE);
}

// Touches the time column alone, so the remembered quote cells stay true.
void PositionsList::RefreshTimes()
{
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        if (const TradePositionRowPtr record = RecordAt(gridRow))
            SetCellText(m_grid, gridRow, 10, FormatTradeTime(record->row.opentime));
    }
}

// Works from what the cells show, not from a new quote. The profit is coloured by its own text
// even when the store has no record of the row; closing price and levels need the record.
void PositionsList::Recolour()
{
    m_quotedRows.Drop();
    for (int gridRow = 1; gridRow < m_grid.GetRowCount(); ++gridRow) {
        ColourCellBySign(m_grid, gridRow, kProfitColumn);
        const TradePositionRowPtr record = RecordAt(gridRow);
        if (!record)
            continue;
        const RowContext context = ContextOf(record->row);
        // The number is read back from the text and so has only the digits shown, which is also
        // the precision ClosePriceSign compares at.
        const double close = CellNumber(m_grid, gridRow, kClosePriceColumn);
        // An empty cell holds no price to compare with the open price, so the row's price and
        // levels are left as they are.
        if (m_grid.GetItemText(gridRow, kClosePriceColumn).IsEmpty())
            continue;
        // Passing Update applies the rule for few digits, so the colour is the one a quote refresh
        // would give.
        SetCellColour(m_grid, gridRow, kClosePriceColumn,
                      SignedColour(ClosePriceSign(record->row, context, close, RowWrite::Update)));
        WriteLevels(gridRow, record->row, context);
    }
}

} // namespace pxr9::tradelists
