// The positions panel keeps what it knows of each row between quote bursts (the row's record, the
// values its quote cells were written from, the summary's lines): whatever changes between two
// bursts (rows sorted, a position closed or an order cancelled while a burst waits, a record
// replaced under the same id, a stop-loss or swap changed in the store, a theme change), every
// row then shows its own record and every cell what a complete rewrite of the lists shows.

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"
#include "tradelists/tests/PanelBookScene.h"

#include "testsupport/CStringPrinter.h"
#include "ui/GridCellBase.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pxr9::tradelists {
namespace {

// What a grid shows: every cell's text and text colour, row by row.
using Shown = std::vector<std::pair<CString, COLORREF>>;

Shown ShownBy(WgtDll::CGridCtrl2& grid)
{
    Shown shown;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            shown.emplace_back(grid.GetItemText(row, column), grid.GetItemFgColour(row, column));
    return shown;
}

// Rows in order of the number their id cell reads, smallest first (the lists show the newest first).
int SmallerIdFirst(const CGridCellBase* a, const CGridCellBase* b, LPARAM)
{
    return static_cast<int>(std::wcstol(a->GetText(), nullptr, 10) - std::wcstol(b->GetText(), nullptr, 10));
}

class PanelQuoteCaches : public testing::PanelBookScene
{
protected:
    PanelQuoteCaches() : PanelBookScene(3, 4) {}

    WgtDll::CGridCtrl2& Positions() { return Panel().PositionsGrid(); }
    WgtDll::CGridCtrl2& Orders() { return Panel().OrdersGrid(); }
    WgtDll::CGridCtrl2& Summary() { return Panel().PositionSummaryGrid(); }

    // The store's record of the id a positions grid row shows.
    TradePositionRowPtr RecordOfRow(int gridRow)
    {
        return CTradeData::GetInstance()->Book().GetPositionRow(
            Positions().GetItemText(gridRow, PositionsList::kIdColumn));
    }

    // Every position row shows the closing price and profit of its own record.
    void ExpectRowsShowTheirRecords()
    {
        ASSERT_EQ(static_cast<int>(CTradeData::GetInstance()->Book().GetPositionRows().size()) + 1,
                  Positions().GetRowCount());
        for (int gridRow = 1; gridRow < Positions().GetRowCount(); ++gridRow) {
            const TradePositionRowPtr record = RecordOfRow(gridRow);
            ASSERT_TRUE(record) << "row " << gridRow;
            EXPECT_EQ(FormatListPrice(record->row.closeprice, 2),
                      Positions().GetItemText(gridRow, PositionsList::kClosePriceColumn))
                << "row " << gridRow;
            EXPECT_EQ(FormatCentsBiased(record->row.totalprofit),
                      Positions().GetItemText(gridRow, PositionsList::kProfitColumn))
                << "row " << gridRow;
        }
    }

    // The positions list and the summary show what writing them afresh from the store shows.
    void ExpectWhatACompleteRewriteShows()
    {
        const Shown positions = ShownBy(Positions());
        const Shown summary = ShownBy(Summary());
        Panel().RefreshAllProductNames();
        Panel().ChangeLanguage();
        gui::MessagePump::ProcessPending();
        EXPECT_EQ(ShownBy(Positions()), positions);
        EXPECT_EQ(ShownBy(Summary()), summary);
    }

    // The orders of the first product get their symbol's digits and pips from the dictionary, and
    // every other one of them is moved far from the market.
    void SpreadTheFirstProductsOrders()
    {
        std::vector<std::pair<int, std::u16string>> codes;
        for (std::size_t product = 0; product < products.size(); ++product)
            codes.emplace_back(products[product]->codeId,
                               u"Q1" + std::u16string(1, static_cast<char16_t>(u'0' + product)));
        trading::testing::DeliverDictionary(codes);
        CTradeData& store = *CTradeData::GetInstance();
        for (std::uint32_t id = 1001; id < 1001 + static_cast<std::uint32_t>(m_rowsPerProduct); id += 2)
            MoveOrder(id, 50.0);
        for (const auto& [id, order] : store.Book().GetOrders())
            Session().UpdateOrderRow(*order);
    }

    // The store's order takes another price (a new record under the same number).
    static void MoveOrder(std::uint32_t id, double price)
    {
        CTradeData& store = *CTradeData::GetInstance();
        PXR9_DATA_ORDER moved = *store.Book().GetOrder(id);
        moved.price = price;
        store.Book().AddOrUpdateOrder(moved);
    }

    // Every order row's price is marked exactly when its own order stands near its product's quote
    // (a quote at the open price minus 4 is near 95 and far from 50); `marked` counts them.
    void ExpectOrderMarksFollowTheirOrders(int marked)
    {
        int count = 0;
        for (int gridRow = 1; gridRow < Orders().GetRowCount(); ++gridRow) {
            const auto id = std::wcstoul(Orders().GetItemText(gridRow, OrdersList::kIdColumn), nullptr, 10);
            const auto order = CTradeData::GetInstance()->Book().GetOrder(static_cast<std::uint32_t>(id));
            ASSERT_TRUE(order) << "row " << gridRow;
            const bool near = order->price == testing::kOpenPrice - 5;
            const bool shownNear = Orders().GetItemFgColour(gridRow, OrdersList::kPriceColumn) == kNearLevelColour;
            EXPECT_EQ(near, shownNear) << "order " << id;
            count += shownNear ? 1 : 0;
        }
        EXPECT_EQ(marked, count);
    }
};

// The store keeps its floating total by adding each change rounded to cents, so it may lie a cent
// from the exact sum of the rows: the summary's totals line shows the store's total, as the account
// strip does.
TEST_F(PanelQuoteCaches, TheSummaryTotalsShowTheStoresFloatingTotal)
{
    Quote(0.25);
    CTradeData& store = *CTradeData::GetInstance();
    store.m_dFloatingProfitTotal += 0.01;
    Panel().RefreshAllProductNames();
    gui::MessagePump::ProcessPending();
    const int totals = Summary().GetRowCount() - 1;
    ASSERT_GT(totals, 0);
    EXPECT_EQ(FormatCentsBiased(store.m_dFloatingProfitTotal), Summary().GetItemText(totals, 4));
}

TEST_F(PanelQuoteCaches, RowsSortedBetweenBurstsShowTheirOwnRecords)
{
    Quote(0.25);
    // Reversed, each row holds a position of the other direction than the row there before.
    ASSERT_TRUE(Positions().SortItemsWith(SmallerIdFirst, PositionsList::kIdColumn, TRUE));
    ASSERT_EQ(CString(L"1"), Positions().GetItemText(1, PositionsList::kIdColumn));
    Quote(0.5);
    ExpectRowsShowTheirRecords();
    ExpectWhatACompleteRewriteShows();
}

TEST_F(PanelQuoteCaches, ARecordReplacedUnderTheSameIdIsShownAtTheNextBurst)
{
    Quote(0.25);
    // The store's record of position 1 is replaced: a sell of 3 lots now.
    CTradeData& store = *CTradeData::GetInstance();
    auto replaced = std::make_shared<TradePositionRow>();
    replaced->row.id.Set(L"1");
    replaced->row.code.Set(CStringToAnsi(testing::SymbolName(0)));
    replaced->row.lots = 3;
    replaced->row.dir = 0;
    replaced->row.openprice = testing::kOpenPrice;
    replaced->SetProduct(products[0]);
    store.Book().RemovePositionRow(L"1");
    store.Book().AddPositionRow(replaced);
    rows[0] = replaced;
    Quote(0.5);
    ExpectRowsShowTheirRecords();
    const int row = Positions().FindRow(PositionsList::kIdColumn, L"1", 1);
    ASSERT_GT(row, 0);
    EXPECT_EQ(FormatListPrice(testing::kOpenPrice + 1.0, 2),
              Positions().GetItemText(row, PositionsList::kClosePriceColumn))
        << "a sell closes at the buy price";
    // The summary's totals line counts the new record's lots.
    EXPECT_EQ(FormatLots(3 + 11.0), Summary().GetItemText(Summary().GetRowCount() - 1, 2));
}

TEST_F(PanelQuoteCaches, APositionClosedWhileABurstWaitsLeavesTheOthersTheirOwnValues)
{
    Quote(0.25);
    QueueQuote(-0.5);
    CTradeData& store = *CTradeData::GetInstance();
    for (const wchar_t* id : {L"2", L"7"}) {
        store.Book().RemovePositionRow(id);
        ASSERT_TRUE(Session().RemoveChiCangList(id));
    }
    gui::MessagePump::ProcessPending();
    Panel().UpdateWindow();
    ExpectRowsShowTheirRecords();
    EXPECT_EQ(FormatLots(10.0), Summary().GetItemText(Summary().GetRowCount() - 1, 2));
    ExpectWhatACompleteRewriteShows();
}

TEST_F(PanelQuoteCaches, LevelsAndSwapsChangedInTheStoreAreShownAtTheNextBurst)
{
    Quote(0.25);
    CTradeData& store = *CTradeData::GetInstance();
    TradePositionRow& record = *store.Book().GetPositionRow(L"3");
    const int row = Positions().FindRow(PositionsList::kIdColumn, L"3", 1);
    ASSERT_GT(row, 0);
    // Each change alone, under a quote that did not move.
    record.row.stoploss = 97.5;
    Quote(0.25);
    EXPECT_EQ(CString(L"97.50"), Positions().GetItemText(row, PositionsList::kStopLossColumn));
    record.row.takeprofit = 104.25;
    Quote(0.25);
    EXPECT_EQ(CString(L"104.25"), Positions().GetItemText(row, PositionsList::kTakeProfitColumn));
    record.row.swap = -1.25;
    Quote(0.25);
    EXPECT_EQ(FormatCentsBiased(-1.25), Positions().GetItemText(row, 8));
    record.row.stoploss = 0;
    Quote(0.25);
    EXPECT_EQ(CString(), Positions().GetItemText(row, PositionsList::kStopLossColumn));
    EXPECT_EQ(CString(L"104.25"), Positions().GetItemText(row, PositionsList::kTakeProfitColumn));
    ExpectWhatACompleteRewriteShows();
}

TEST_F(PanelQuoteCaches, ARowRewrittenByAnAnswerIsWrittenAgainByTheNextBurst)
{
    Quote(0.25);
    // An answer rewrites position 1 from its product's price, which has moved before its quote came.
    products[0]->sellPrice = testing::kOpenPrice + 0.75;
    Session().UpdateChiCangList(rows[0]->row);
    const int row = Positions().FindRow(PositionsList::kIdColumn, L"1", 1);
    ASSERT_GT(row, 0);
    ASSERT_EQ(CString(L"100.75"), Positions().GetItemText(row, PositionsList::kClosePriceColumn));
    // The burst brings the quote the row showed before the answer.
    Quote(0.25);
    EXPECT_EQ(CString(L"100.25"), Positions().GetItemText(row, PositionsList::kClosePriceColumn));
    ExpectRowsShowTheirRecords();
}

TEST_F(PanelQuoteCaches, OrderMarksFollowTheirOwnOrdersAfterRowsMovedOrOrdersChanged)
{
    SpreadTheFirstProductsOrders();
    Quote(-4);
    ExpectOrderMarksFollowTheirOrders(10);

    // Rows sorted the other way: each row now holds an order of the other price.
    ASSERT_TRUE(Orders().SortItemsWith(SmallerIdFirst, OrdersList::kIdColumn, TRUE));
    ASSERT_EQ(CString(L"1001"), Orders().GetItemText(1, OrdersList::kIdColumn));
    Quote(-4);
    ExpectOrderMarksFollowTheirOrders(10);

    // An order cancelled while a burst waits: the rows below it move up.
    QueueQuote(-4);
    CTradeData& store = *CTradeData::GetInstance();
    const PXR9_DATA_ORDER cancelled = *store.Book().GetOrder(1002);
    store.Book().RemoveOrder(1002);
    Session().RemoveOrderList(cancelled);
    gui::MessagePump::ProcessPending();
    ExpectOrderMarksFollowTheirOrders(9);

    // A far order replaced in the store by a near one under the same number.
    MoveOrder(1003, testing::kOpenPrice - 5);
    Quote(-4);
    ExpectOrderMarksFollowTheirOrders(10);
}

// Emptied at a logout, the panel keeps no record the store let go of.
TEST_F(PanelQuoteCaches, AClearedPanelKeepsNoRecord)
{
    Quote(0.25);
    CTradeData& store = *CTradeData::GetInstance();
    const std::weak_ptr<TradePositionRow> position = rows[0];
    const std::weak_ptr<PXR9_DATA_ORDER> order = store.Book().GetOrder(1001);
    ASSERT_FALSE(order.expired());
    store.Book().ClearPositionRows();
    store.Book().ClearOrders();
    windows.ClearPanel();
    rows.clear();
    EXPECT_TRUE(position.expired());
    EXPECT_TRUE(order.expired());
    EXPECT_EQ(1, Positions().GetRowCount());
    EXPECT_EQ(1, Orders().GetRowCount());
}

} // namespace
} // namespace pxr9::tradelists
