#pragma once
// The positions grid of the positions panel ("ChiCang", id 1370): one row per open position of the
// logged-in account, newest first, with its closing price, levels, commission, swap and floating
// profit, written from the trade store's position rows.
//
// A grid row keeps no address of a store record: its identity is the position id in column 11 (and
// its heading), and whoever needs the record (an action, a refresh) asks the store by that id, so a
// row that outlives its record (the store dropped it first) reads as "no record" and is skipped.
// Quote refreshes keep each row's answer, with the values its quote cells were written from, while
// the row shows the same id and the store's records stay the same (RowRecordCache); every other
// write of the rows lets them go. UI thread only.

#include "tradelists/RowRecordCache.h"

#include "outside/qkconnect/PositionRow.h"
#include "trading/QuoteRecord.h"
#include "trading/TradePositionRow.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CTradeData;

namespace WgtDll {
class CGridCtrl2;
}

namespace pxr9::tradelists {

class FormattedTexts;

class PositionsList final
{
public:
    static constexpr int kColumns = 12;
    static constexpr int kNameColumn = 0;
    static constexpr int kClosePriceColumn = 4;
    static constexpr int kStopLossColumn = 5;
    static constexpr int kTakeProfitColumn = 6;
    static constexpr int kProfitColumn = 9;
    static constexpr int kIdColumn = 11;

    PositionsList(WgtDll::CGridCtrl2& grid, CTradeData& store) : m_grid(grid), m_store(store) {}

    // Adds the position's row at the top (an already listed position is rewritten instead).
    void Insert(const PXR9_CHICANG_INDENT& row);
    // Rewrites the row of the record's position id; nothing when it is not listed.
    void Update(const PXR9_CHICANG_INDENT& row);
    // Removes every row (the records they were shown from are let go).
    void Clear();
    // Removes the row of the position id; true when there was one.
    bool Remove(const CString& positionId);
    struct ProductQuote
    {
        QuoteRecord quote;
        int codeId = 0;
    };
    // Products' quotes changed (keyed by product name): the closing prices and profits of their
    // rows, and the profits of the rows converted through them (codeId), in one pass over the rows;
    // only the cells whose values moved since the last refresh are formatted and redrawn.
    void RefreshQuotes(const std::map<std::wstring, ProductQuote>& quotes);
    void RefreshNames();
    void RefreshTimes();
    // Every row written again from its record (the language changed).
    void RefreshTexts();
    // Colours the closing prices and profits by their signs (theme or colour-mode change).
    void Recolour();

    [[nodiscard]] int RowCount() const;
    // The grid's current (last clicked) row; -1 when none.
    [[nodiscard]] int CurrentRow() const;
    // The row's first cell is selected.
    [[nodiscard]] bool IsRowSelected(int gridRow) const;
    // The store's record of a grid row; null for the header, an empty row or a position the
    // store no longer holds.
    [[nodiscard]] TradePositionRowPtr RecordAt(int gridRow) const;
    [[nodiscard]] int FindRow(const CString& positionId) const;
    // The code id of every row's product (one entry per row).
    [[nodiscard]] std::vector<int> CodeIds() const;

private:
    struct RowContext
    {
        TradeProductPtr product;
        int digits = 2;
        int pipsRatio = 0;
    };
    [[nodiscard]] RowContext ContextOf(const PXR9_CHICANG_INDENT& row) const;
    // What a quote refresh last wrote into a row's quote cells, as the bits of the values each
    // was written from: a cell is formatted and written again only when one of its values moved.
    struct ShownQuoteCells
    {
        std::optional<std::array<std::uint64_t, 3>> close;  // closing price, digits, colour sign + 1
        std::optional<std::array<std::uint64_t, 5>> levels; // stop-loss, take-profit, market, digits, pips
        std::optional<std::uint64_t> swap;
        std::optional<std::uint64_t> profit;
    };
    // A row as quote refreshes know it.
    struct QuotedRow
    {
        TradePositionRowPtr record; // null: the store holds no position of the row's id
        std::wstring code;          // the record's product code, as quotes name their products
        ShownQuoteCells shown;
    };
    // Writes the quote cells of a row whose values moved; true when a column had to grow.
    bool RefreshRow(int gridRow, QuotedRow& quoted, const ProductQuote* own, const RowContext& context,
                    FormattedTexts& texts);
    // The columns that quotes and later answers rewrite keep room, whenever the grid sizes its
    // columns, for what they will show: the price columns for any price of the row's product at its
    // digits (its opening price with every figure the widest), the money columns for amounts up to
    // 88888.88 either way or the row's own when wider. A closing price, swap or profit that comes
    // later wider still makes its column grow.
    void KeepRoomForQuotedValues(int gridRow, const PXR9_CHICANG_INDENT& row, int digits);
    // The column keeps room for `text` with every figure the widest; true when it had less.
    bool KeepRoomFor(int column, LPCTSTR text);
    // The closing-price and money columns keep room for what row `gridRow` shows; true when one grew.
    bool KeepRoomForWrittenValues(int gridRow);
    // The column keeps room for what the cell shows; true when it grew.
    bool KeepRoomForCell(int gridRow, int column);
    [[nodiscard]] RowContext ContextOfProduct(const TradeProductPtr& product, const std::string& code) const;
    // A row written when it is inserted or rewritten later: they differ in where the closing price
    // may come from and in how the amounts are rounded.
    enum class RowWrite
    {
        Insert,
        Update
    };
    void WriteRow(int gridRow, const PXR9_CHICANG_INDENT& row, RowWrite write);
    struct ClosingPrices
    {
        double buy = 0;
        double sale = 0;
    };
    // The product's own prices when it has both; otherwise `missingLine` (a format taking the buy
    // and the sale price) goes to the run log.
    [[nodiscard]] static std::optional<ClosingPrices> ProductPrices(const RowContext& context,
                                                                    const wchar_t* missingLine);
    // The prices a new row closes at: its product's when it has both, else its quote's in the quote
    // store (found by the product's code id, or by the translated product code in the dictionary);
    // none when neither source has a quote (the reason goes to the run log).
    [[nodiscard]] std::optional<ClosingPrices> InsertedRowPrices(const PXR9_CHICANG_INDENT& row,
                                                                 const RowContext& context) const;
    // A new row's closing price, when both prices are known; the run log gets what it shows.
    void WriteInsertedClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context);
    // The prices a row closes at when its quote lacks the closing side: its product's when it has
    // both, else the quote store's quote of the translated product code; none when neither has
    // one (the reason goes to the run log).
    [[nodiscard]] std::optional<ClosingPrices> RefetchedPrices(const PXR9_CHICANG_INDENT& row,
                                                               const RowContext& context) const;
    // The closing price from the refetched prices, when both are known; the run log gets the
    // outcome either way.
    void WriteRefetchedClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context,
                                  FormattedTexts& texts);
    [[nodiscard]] static double ClosingPrice(const PXR9_CHICANG_INDENT& row, double buy, double sale);
    // The cell's text in place ("" for no cell).
    [[nodiscard]] const wchar_t* CellText(int gridRow, int column) const;
    // Products quoted with this many digits or fewer colour a rewritten row's closing price by its
    // floating profit.
    static constexpr int kFewestPriceDigits = 1;
    // Whether the closing price shows a rise (1), a fall (-1) or no change (0): a new row's by the
    // price against the opening price; a rewritten row's the same way, except that for a product
    // quoted with 0 or 1 digits it follows the sign of the floating profit as column 9 shows it.
    [[nodiscard]] static int ClosePriceSign(const PXR9_CHICANG_INDENT& row, const RowContext& context, double close,
                                            RowWrite write);
    // The closing price and its rise, fall or flat colour. `texts` (when given) formats each
    // price once for all the rows of a pass.
    void WriteClosePrice(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context, double close,
                         RowWrite write, FormattedTexts* texts = nullptr);
    void WriteLevels(int gridRow, const PXR9_CHICANG_INDENT& row, const RowContext& context);
    void DecorateRow(int gridRow);

    WgtDll::CGridCtrl2& m_grid;
    CTradeData& m_store;
    RowRecordCache<QuotedRow> m_quotedRows;
};

} // namespace pxr9::tradelists
