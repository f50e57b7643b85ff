// Positions, rows, orders, deals, per-product totals and pending requests of the trade store.

#include "testsupport/TradingTestSupport.h"

#include "foundation/RunLog.h"
#include "trading/PositionBook.h"
#include "trading/RequestTable.h"

namespace pxr9::trading::testing {
namespace {

// Checks the position book and the request table on their own, mostly without a sandbox or
// dispatcher. The book holds positions, display rows, orders, deals and per-product totals, each
// under its own key, and adding a key twice either keeps the first entry or updates it, depending
// on the kind. Rows are also listed in their product, so adding, removing and clearing rows must
// change both places. MakeRow sets the id and product before the row is handed to the book, which
// files it by that id.
TradePositionRowPtr MakeRow(const wchar_t* id, const TradeProductPtr& product, double lots = 1)
{
    auto row = std::make_shared<TradePositionRow>();
    row->row.id.Set(id);
    row->row.lots = lots;
    row->SetProduct(product);
    return row;
}

TEST(PositionBook, KeepsTheFirstPositionOfAnIdAndLogsTheSecond)
{
    TradingSandbox sandbox;
    sandbox.Write("log/test.txt", "");
    OpenRunLog(L"test.txt");
    SetRunLogLevel(1);
    PositionBook book;
    book.AddPosition(MakePosition(5, L"XAUUSD", 1, 1.0, 2000));
    // Same id, different symbol: the stored position wins and the second is only reported in the
    // run log.
    book.AddPosition(MakePosition(5, L"XAGUSD", 2, 3.0, 25));
    EXPECT_EQ(CString(book.GetPosition(5)->symbol.Get()), L"XAUUSD");
    EXPECT_NE(sandbox.Read("log/test.txt").find("Error pos info, posid existed, id:5"), std::string::npos);
}

TEST(PositionBook, FindsPositionsByExactIdText)
{
    PositionBook book;
    book.AddPosition(MakePosition(42, L"XAUUSD", 1, 1.0, 2000));
    _st_Data2_Pos found;
    EXPECT_TRUE(book.FindPositionByIdText(L"42", found));
    EXPECT_EQ(found.posid, 42u);
    // The id is compared as text, so a leading zero is enough to miss although the number is the
    // same.
    EXPECT_FALSE(book.FindPositionByIdText(L"042", found));
}

TEST(PositionBook, CountsADealOnce)
{
    PositionBook book;
    EXPECT_TRUE(book.AddOrUpdateDeal(MakeDeal(1, 10, 1)));
    auto changed = MakeDeal(1, 10, 8);
    // False means the deal was already known, so callers can avoid counting it twice; its fields
    // are still replaced, as the new Reason shows.
    EXPECT_FALSE(book.AddOrUpdateDeal(changed));
    ASSERT_EQ(book.GetDealList().size(), 1u);
    EXPECT_EQ(book.GetDealList().front()->Reason, 8);
}

TEST(PositionBook, OrdersReportWhetherTheyAreNew)
{
    PositionBook book;
    EXPECT_TRUE(book.AddOrUpdateOrder(MakeOrder(3, 2, 1)));
    EXPECT_FALSE(book.AddOrUpdateOrder(MakeOrder(3, 2, 3)));
    EXPECT_EQ(book.GetOrder(3)->status, 3);
    // The shared pointer keeps the order alive: removal takes it out of the book, but a holder can
    // still read it.
    const auto held = book.GetOrder(3);
    book.RemoveOrder(3);
    EXPECT_FALSE(book.GetOrder(3));
    EXPECT_EQ(held->id, 3u);
}

TEST(PositionBook, ProductTotalsDropEachSideAtZero)
{
    PositionBook book;
    // The fourth value is price times lots, not a price: 2 lots at 2000 give 4000.
    book.AddProductInfo({"XAUUSD", pxr9::qkconnect::TradeDirection::kBuy, 2.0, 4000, 10});
    book.AddProductInfo({"XAUUSD", pxr9::qkconnect::TradeDirection::kSell, 1.0, 2010, -5});
    book.DeleteProductInfo({"XAUUSD", pxr9::qkconnect::TradeDirection::kBuy, 2.0, 4000, 10});
    const ProductTotals* totals = book.GetProductInfo("XAUUSD");
    ASSERT_NE(totals, nullptr);
    // Compared exactly, since a side that runs out must be set to zero and not left with a
    // rounding remainder. The entry stays because the sell side still has a lot.
    EXPECT_EQ(totals->buyLots, 0);
    EXPECT_EQ(totals->buyPriceTimesLots, 0);
    EXPECT_EQ(totals->sellLots, 1.0);
    // With both sides empty the whole entry goes, so a lookup gives null; the pointer fetched
    // before must not be used any more.
    book.DeleteProductInfo({"XAUUSD", pxr9::qkconnect::TradeDirection::kSell, 1.0, 2010, -5});
    EXPECT_EQ(book.GetProductInfo("XAUUSD"), nullptr);
}

TEST(PositionBook, RowsStayInStepWithTheirProduct)
{
    PositionBook book;
    auto product = std::make_shared<TradeProduct>();
    book.AddPositionRow(MakeRow(L"1", product));
    book.AddPositionRow(MakeRow(L"2", product));
    book.AddPositionRow(MakeRow(L"1", product)); // an existing row id keeps its row
    // The rejected third row must not reach the product's list either, or the product would count
    // a row the book does not hold.
    EXPECT_EQ(product->positionRows.size(), 2u);

    book.RemovePositionRow(L"1");
    ASSERT_EQ(product->positionRows.size(), 1u);
    EXPECT_EQ(product->positionRows.front()->Id(), L"2");

    // Clearing the book also unlinks the rows from their product; otherwise the product would go
    // on listing rows the book has dropped.
    book.ClearPositionRows();
    EXPECT_TRUE(product->positionRows.empty());
    EXPECT_TRUE(book.GetPositionRows().empty());
}

// A row is found by its exact id text, whether asked with a CString or with a grid cell's text
// read in place; the rows stay in the order of their id texts.
TEST(PositionBook, RowsAreFoundByTheirExactIdText)
{
    PositionBook book;
    auto product = std::make_shared<TradeProduct>();
    for (const wchar_t* id : {L"12", L"9", L"120"})
        book.AddPositionRow(MakeRow(id, product));
    const wchar_t cellText[] = L"12";
    ASSERT_NE(book.FindPositionRow(cellText), nullptr);
    EXPECT_EQ(book.FindPositionRow(cellText)->Id(), L"12");
    EXPECT_EQ(book.GetPositionRow(L"120"), book.FindPositionRow(L"120"));
    // Near misses: a prefix, a longer text and a leading space must not match.
    for (const wchar_t* absent : {L"1", L"1200", L"", L" 12"})
        EXPECT_EQ(book.FindPositionRow(absent), nullptr) << absent;
    std::vector<CString> order;
    for (const auto& [id, row] : book.GetPositionRows())
        order.push_back(id);
    // Text order, not number order: 120 comes before 9 because 1 sorts before 9.
    EXPECT_EQ(order, (std::vector<CString>{L"12", L"120", L"9"}));
}

TEST(PositionBook, UpdatingARowCopiesOnlyItsNumbers)
{
    PositionBook book;
    auto product = std::make_shared<TradeProduct>();
    auto stored = MakeRow(L"1", product, 1);
    stored->row.code.Set("XAUUSD");
    book.AddPositionRow(stored);
    TradePositionRow update;
    update.row.id.Set(L"1");
    update.row.code.Set("OTHER");
    update.row.lots = 2.5;
    update.row.stoploss = 1990;
    // The update is matched by its row id. It carries another code and no product, so copying the
    // whole row would break the stored row's link.
    book.UpdatePositionRow(update);
    EXPECT_EQ(stored->row.lots, 2.5);
    EXPECT_EQ(stored->row.stoploss, 1990);
    EXPECT_EQ(stored->row.code.Get(), "XAUUSD");
    EXPECT_EQ(stored->product, product);
}

TEST(RequestTable, NumbersFollowOneAnotherAndTheFirstKindStays)
{
    const std::int32_t first = NextTradeRequestNumber();
    // The test compares with the number just drawn and not with a fixed one, because other code in
    // the same run may have drawn numbers before.
    EXPECT_EQ(NextTradeRequestNumber(), first + 1);
    RequestTable table;
    table.AddRequest({400, kRequestMarketOrder});
    // A request number keeps the kind it was first added with.
    table.AddRequest({400, kRequestCancelOrder});
    EXPECT_EQ(table.Find(400), kRequestMarketOrder);
    EXPECT_EQ(table.Find(401), std::nullopt);
    // Erasing an unknown number leaves the other request in place.
    table.Erase(401);
    EXPECT_EQ(table.GetCount(), 1u);
}

} // namespace
} // namespace pxr9::trading::testing
