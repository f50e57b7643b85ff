// End-to-end: the trading session logged in to the broker program (pxr9-sim as a process) with the
// positions panel as its panel. The panel lists exactly the broker's positions and pending orders
// and the session's deals, after the login and after a full reload; orders placed, cancelled and
// closed through the request sender show in the right lists; the closing prices, floating profits
// and the account strip are the store's figures at the product's digits, and the strip's balance
// and margin are the broker's.

#include "tradelists/DlgIndent.h"
#include "tradelists/ListFormat.h"
#include "tradelists/OrdersList.h"
#include "tradelists/ListGridStyle.h"
#include "tradelists/TradeListWindows.h"
#include "tradelists/tests/PanelTestSupport.h"

#include "testsupport/CStringPrinter.h"
#include "ui/GridCellBase.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeRequestSender.h"
#include "testsupport/SourceTree.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/ClientDC.h"
#include "testsupport/OutsideBroker.h"
#include "testsupport/TradingTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DayHelpers.h"
#include "marketdata/DataInterface.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "trading/SymbolQueries.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <set>

namespace pxr9::tradelists::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

std::set<std::string> Ids(const std::vector<trading::session::testing::BrokerPosition>& positions)
{
    std::set<std::string> ids;
    for (const auto& position : positions)
        ids.insert(std::to_string(position.id));
    return ids;
}

std::set<std::string> Ids(const std::vector<std::uint32_t>& numbers)
{
    std::set<std::string> ids;
    for (const std::uint32_t number : numbers)
        ids.insert(std::to_string(number));
    return ids;
}

class PanelEndToEnd : public PanelSessionFixture
{
protected:
    // A figure of the broker's own account ("figures" of the control channel), as it prints it.
    std::string BrokerFigure(const std::string& name)
    {
        const std::string reply = Control("figures " + std::to_string(trading::session::testing::kAccountId));
        const std::size_t at = reply.find(" " + name + "=");
        if (at == std::string::npos)
            return {};
        const std::size_t from = at + name.size() + 2;
        return reply.substr(from, reply.find(' ', from) - from);
    }
};

TEST_F(PanelEndToEnd, TheListsHoldExactlyTheBrokersPositionsOrdersAndDeals)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    SendOrder({L"EURUSD", 2, kOrderMarket, 0.02}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetRowCount() == 3 && Panel().OrdersGrid().GetRowCount() == 2; }));

    const auto matchesBroker = [&] {
        const trading::session::testing::BrokerBook book = Book();
        return Column(Panel().PositionsGrid(), PositionsList::kIdColumn) == Ids(book.positions) &&
               Column(Panel().OrdersGrid(), OrdersList::kIdColumn) == Ids(book.orderIds) &&
               Panel().PositionsGrid().GetRowCount() == static_cast<int>(book.positions.size()) + 1 &&
               Panel().OrdersGrid().GetRowCount() == static_cast<int>(book.orderIds.size()) + 1;
    };
    EXPECT_TRUE(matchesBroker());
    EXPECT_EQ(StoreDealIds(), Column(Panel().DealsGrid(), DealsLists::kDealIdColumn));
    EXPECT_EQ(2u, Column(Panel().DealsGrid(), DealsLists::kDealIdColumn).size()) << "two opening deals";
    EXPECT_EQ(1, Panel().ResultsGrid().GetRowCount()) << "nothing closed yet";
    // The listed products' quotes are subscribed: gold by its position and its order.
    const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold);
    EXPECT_GE(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(gold->codeId), 2);

    // A full reload empties the panel and fills it again from the new login: still exactly the book.
    RequestAllIndentList();
    ASSERT_TRUE(PumpUntil([&] { return HandOvers() == 2; })) << "the reload never finished";
    EXPECT_TRUE(PumpUntil(matchesBroker)) << "after the reload";
    EXPECT_EQ(TabCaption(ListText(8633), 2), Panel().TabCaption(CDlgIndent::kPositionsTab));
    EXPECT_EQ(TabCaption(ListText(8641), 1), Panel().TabCaption(CDlgIndent::kOrdersTab));
}

TEST_F(PanelEndToEnd, PlacedCancelledAndClosedOrdersShowInTheirLists)
{
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([&] { return Panel().OrdersGrid().GetRowCount() == 2; }));
    const std::uint32_t orderId = Book().orderIds.at(0);
    EXPECT_EQ(L"1990.00", Panel().OrdersGrid().GetItemText(1, OrdersList::kPriceColumn));
    EXPECT_EQ(L"0.02", Panel().OrdersGrid().GetItemText(1, 2));
    CancelOrder(orderId);
    ASSERT_TRUE(PumpUntil([&] { return Panel().OrdersGrid().GetRowCount() == 1; })) << "the cancelled order left";

    SendOrder({L"XAUUSD", 2, kOrderMarket, 0.03}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Panel().PositionsGrid().GetRowCount() == 2; }));
    const std::uint32_t positionId = Book().positions.at(0).id;
    EXPECT_EQ(CString(std::to_wstring(positionId).c_str()),
              Panel().PositionsGrid().GetItemText(1, PositionsList::kIdColumn));
    EXPECT_EQ(L"0.03", Panel().PositionsGrid().GetItemText(1, 2));

    trading::session::testing::OrderRequest close{L"XAUUSD", 1, kOrderClose, 0.03, 2000.50};
    close.positionId = positionId;
    SendOrder(close, kRequestClosePosition);
    ASSERT_TRUE(PumpUntil([&] { return Panel().PositionsGrid().GetRowCount() == 1; })) << "the closed position left";
    ASSERT_TRUE(PumpUntil([&] { return Panel().ResultsGrid().GetRowCount() == 2; })) << "its result came in";
    EXPECT_EQ(CString(std::to_wstring(positionId).c_str()), Panel().ResultsGrid().GetItemText(1, 9));
    EXPECT_EQ(3, Panel().DealsGrid().GetRowCount()) << "the opening and the closing deal";
    EXPECT_FALSE(Panel().IsExpanded()) << "no position left: the summary view closed";
}

TEST_F(PanelEndToEnd, PricesProfitsAndTheAccountStripAreTheFiguresAtTheProductsDigits)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.10}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Panel().PositionsGrid().GetRowCount() == 2; }));
    // The broker and the terminal take the same quote.
    Control("quote XAUUSD 2010.00 2010.50");
    GiveQuote(L"XAUUSD", 2010.50F, 2010.00F);
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold);
    ASSERT_TRUE(PumpUntil([&] { return gold->sellPrice > 2005; }));
    const int digits = trading::SymbolQueries(*store).GetDigits(gold->codeId);
    const TradePositionRowPtr row = store->Book().GetPositionRows().begin()->second;
    auto& grid = Panel().PositionsGrid();
    EXPECT_EQ(FormatPrice(digits, gold->sellPrice), grid.GetItemText(1, PositionsList::kClosePriceColumn))
        << "a buy closes at the sale price";
    EXPECT_EQ(FormatMoney(row->row.totalprofit), grid.GetItemText(1, PositionsList::kProfitColumn));
    EXPECT_GT(row->row.totalprofit, 0);
    EXPECT_EQ(SignedColour(1), grid.GetItemFgColour(1, PositionsList::kProfitColumn)) << "a gain in the rise colour";

    const trading::session::testing::BrokerBook book = Book();
    const AccountStrip& strip = Panel().Account();
    EXPECT_EQ(FormatMoney(book.balance), strip.Value(AccountValue::Balance));
    EXPECT_EQ(FormatMoney(book.margin), strip.Value(AccountValue::Margin));
    EXPECT_EQ(FormatMoney(store->m_dFloatingProfitTotal), strip.Value(AccountValue::FloatingProfit));
    EXPECT_EQ(FormatMoney(RoundHalfUpCents(book.balance) + RoundHalfUpCents(store->m_dFloatingProfitTotal)),
              strip.Value(AccountValue::Equity));
    EXPECT_EQ(CString(BrokerFigure("equity").c_str()), strip.Value(AccountValue::Equity)) << "the broker's equity";
}

// The broker changes a product's figures (here its contract size): the positions' profits follow at
// once, as they follow a new quote, not only at the product's next quote.
TEST_F(PanelEndToEnd, AProductsChangedFiguresReachThePositionsProfits)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.10}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Panel().PositionsGrid().GetRowCount() == 2; }));
    Control("quote XAUUSD 2010.00 2010.50");
    GiveQuote(L"XAUUSD", 2010.50F, 2010.00F);
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    const auto profit = [&] { return store->Book().GetPositionRows().begin()->second->row.totalprofit; };
    ASSERT_TRUE(PumpUntil([&] { return profit() > 0; }));
    const double before = profit();

    // The broker doubles the contract size and sends the product's new record.
    const std::string doubled = std::to_string(static_cast<long long>(std::llround(2 * gold->symbol->contractsize)));
    ASSERT_EQ("ok", Control("symbol XAUUSD contractsize " + doubled));
    EXPECT_TRUE(PumpUntil([&] { return std::fabs(profit() - 2 * before) <= 0.02 * before; }))
        << "before " << before << ", now " << profit();
    EXPECT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetItemText(1, PositionsList::kProfitColumn) == FormatMoney(profit()); }));
}

TEST_F(PanelEndToEnd, ARenamedOrRemovedProductRenamesEveryRowNamingIt)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.02, 1990.0}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetRowCount() == 2 && Panel().OrdersGrid().GetRowCount() == 2; }));
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    const auto everyRowReads = [&](const CString& name) {
        bool all = Panel().PositionsGrid().GetItemText(1, PositionsList::kNameColumn) == name &&
                   Panel().OrdersGrid().GetItemText(1, OrdersList::kNameColumn) == name &&
                   Panel().PositionSummaryGrid().GetItemText(1, 0) == name;
        for (int row = 1; row < Panel().DealsGrid().GetRowCount(); ++row)
            all = all && Panel().DealsGrid().GetItemText(row, DealsLists::kDealNameColumn) == name;
        return all;
    };

    // The product list is loaded again with a new name: the store tells the panel.
    NameProducts({{L"XAUUSD", u"黄金"}, {L"EURUSD", u"欧元"}});
    store->NotifyWnds(TDN_SYMBOL_UPDATE, static_cast<LPARAM>(gold->symbol->id));
    EXPECT_TRUE(PumpUntil([&] { return everyRowReads(L"黄金"); })) << "renamed everywhere";

    // The product leaves the trade server's list while its position and order are open: the rows
    // stay (the broker still holds them) and name the trade code.
    ASSERT_EQ(1, store->DeleteProductBySymbolId(gold->symbol->id));
    store->NotifyWnds(TDN_SYMBOL_DELETE, 0);
    EXPECT_TRUE(PumpUntil([&] { return everyRowReads(L"XAUUSD"); })) << "no row keeps the removed name";
    EXPECT_EQ(2, Panel().PositionsGrid().GetRowCount());
    EXPECT_EQ(2, Panel().OrdersGrid().GetRowCount());
}

TEST_F(PanelEndToEnd, ALanguageSwitchRewritesTheTitlesAndTheRowsTexts)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 2, kOrderLimit, 0.02, 2050.0}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetRowCount() == 2 && Panel().OrdersGrid().GetRowCount() == 2; }));
    const CString chineseBuy = Panel().PositionsGrid().GetItemText(1, 1);
    CTextRes::GetInstance()->SetLangType(CTextRes::kEnglish);
    windows.ApplyLanguage();
    EXPECT_EQ(L"Buy", Panel().PositionsGrid().GetItemText(1, 1)) << "was " << chineseBuy.ToUtf8();
    EXPECT_EQ(L"Symbol", Panel().PositionsGrid().GetItemText(0, 0));
    EXPECT_EQ(L"Sell", Panel().OrdersGrid().GetItemText(1, 1));
    EXPECT_EQ(L"Limit", Panel().OrdersGrid().GetItemText(1, 3));
    EXPECT_EQ(L"Open", Panel().DealsGrid().GetItemText(1, 4));
    EXPECT_EQ(TabCaption(L"Position", 1), Panel().TabCaption(CDlgIndent::kPositionsTab));
    EXPECT_EQ(L"Hide or show the amounts", Panel().AccountHideButton().GetToolTipText()) << "the eye's tip";
    EXPECT_EQ(L"Trade records", Panel().TradeRecordButton().GetToolTipText());
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    windows.ApplyLanguage();
    EXPECT_EQ(chineseBuy, Panel().PositionsGrid().GetItemText(1, 1));
    EXPECT_EQ(L"\u9690\u85CF/\u663E\u793A\u91D1\u989D", Panel().AccountHideButton().GetToolTipText()); // 隐藏/显示金额
}

TEST_F(PanelEndToEnd, AnotherDisplayTimeZoneRewritesEveryTimeColumn)
{
    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 2, kOrderLimit, 0.02, 2050.0}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil(
        [&] { return Panel().PositionsGrid().GetRowCount() == 2 && Panel().OrdersGrid().GetRowCount() == 2; }));
    const int zone = marketdata::GetDisplayTimeZone();
    const TradePositionRowPtr row = CTradeData::GetInstance()->Book().GetPositionRows().begin()->second;
    marketdata::SetDisplayTimeZone(zone + 2);
    windows.ApplyTimeZone();
    EXPECT_EQ(trading::session::FormatTradeTime(row->row.opentime), Panel().PositionsGrid().GetItemText(1, 10));
    const auto order = CTradeData::GetInstance()->Book().GetOrders().begin()->second;
    EXPECT_EQ(trading::session::FormatTradeTime(order->time),
              Panel().OrdersGrid().GetItemText(1, OrdersList::kTimeColumn));
    const auto deal = CTradeData::GetInstance()->Book().GetDealList().front();
    EXPECT_EQ(trading::session::FormatTradeTime(deal->time), Panel().DealsGrid().GetItemText(1, 9));
    marketdata::SetDisplayTimeZone(zone);
}

// Every column of the positions list fits what its cells show from the first row on: the closing
// price that comes with the first quote after the row, a stop-loss and take-profit set later, and
// a quote far off that makes the profit seven figures long,
// in each language (and at 200 % when the test runs at double density). The widths are measured
// with the grid's own font on its device, and the picture is kept for a reader.
TEST_F(PanelEndToEnd, EveryPositionsColumnFitsItsCellsFromTheFirstRowOn)
{
    auto& grid = Panel().PositionsGrid();
    const auto expectFits = [&grid](const char* stage) {
        CClientDC dc(&grid);
        for (int column = 0; column < PositionsList::kColumns; ++column)
            for (int row = 0; row < grid.GetRowCount(); ++row) {
                CGridCellBase* cell = grid.GetCell(row, column);
                ASSERT_NE(nullptr, cell);
                // The text's width with the cell's margins either side.
                const int needed = cell->GetTextExtent(cell->GetText(), &dc).cx;
                EXPECT_GE(grid.GetColumnWidth(column), needed) << stage << ": column " << column << " row " << row
                                                               << " cuts " << CString(cell->GetText()).ToUtf8();
            }
    };
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish}) {
        SCOPED_TRACE(language);
        CTextRes::GetInstance()->SetLangType(language);
        windows.ApplyLanguage();
        Control("quote XAUUSD 1850.00 1850.50");
        SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
        ASSERT_TRUE(PumpUntil([&] { return grid.GetRowCount() == 2; }));
        expectFits("the new row");
        // The first quote of the product after the row brings its closing price.
        GiveQuote(L"XAUUSD", 1851.50F, 1851.00F);
        ASSERT_TRUE(PumpUntil([&] { return !grid.GetItemText(1, PositionsList::kClosePriceColumn).IsEmpty(); }));
        expectFits("the closing price");
        const std::uint32_t id = Book().positions.front().id;
        const auto position = CTradeData::GetInstance()->Book().GetPosition(id);
        ASSERT_TRUE(position);
        _st_Data2_Pos levels = *position;
        levels.stoploss = 1800.25;
        levels.takeprofit = 1900.75;
        trading::session::TradeRequestSender(*Dialog().Link(), *CTradeData::GetInstance()).SendStopLevels(levels);
        ASSERT_TRUE(PumpUntil([&] { return !grid.GetItemText(1, PositionsList::kTakeProfitColumn).IsEmpty(); }));
        expectFits("the levels set later");
        // A quote far off: a profit of seven figures and a closing price wider than any before.
        GiveQuote(L"XAUUSD", 1001851.50F, 1001851.00F);
        ASSERT_TRUE(PumpUntil([&] { return grid.GetItemText(1, PositionsList::kProfitColumn).GetLength() >= 10; }))
            << CString(grid.GetItemText(1, PositionsList::kProfitColumn)).ToUtf8();
        expectFits("a seven-figure profit");
        const QImage picture = gui::GrabWindow(grid);
        picture.save(QString::fromStdString(
            (pxr9::testing::PictureFolder("panel") / ("positions-fit-" + std::to_string(language) + ".png")).string()));
        SendOrder({L"XAUUSD", 2, kOrderClose, 0.01, 0, id}, kRequestClosePosition);
        ASSERT_TRUE(PumpUntil([&] { return grid.GetRowCount() == 1; }));
    }
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    windows.ApplyLanguage();
}

// A pending order's price cell shows where the order waits from the market side it watches: the
// up mark beside a sell limit's price (above the bid), the down mark beside a buy limit's (below
// the ask), in the theme's marks, and the column keeps room for the mark.
TEST_F(PanelEndToEnd, APendingOrdersPriceCellMarksWhereItWaitsFromTheMarket)
{
    const std::filesystem::path pictures = sandbox.Path("img") / "png";
    std::filesystem::create_directories(pictures);
    std::filesystem::copy(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "img" / "png", pictures,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    SendOrder({L"XAUUSD", 1, kOrderLimit, 0.01, 1900.0}, kRequestPendingOrder);
    SendOrder({L"XAUUSD", 2, kOrderLimit, 0.01, 2100.0}, kRequestPendingOrder);
    auto& grid = Panel().OrdersGrid();
    ASSERT_TRUE(PumpUntil([&] { return grid.GetRowCount() == 3; }));
    const int buyRow = grid.GetItemText(1, OrdersList::kPriceColumn) == L"1900.00" ? 1 : 2;
    const int sellRow = 3 - buyRow;
    ASSERT_EQ(L"2100.00", grid.GetItemText(sellRow, OrdersList::kPriceColumn));
    EXPECT_EQ(1, grid.GetCellProductStatus(sellRow, OrdersList::kPriceColumn));
    EXPECT_EQ(0, grid.GetCellProductStatus(buyRow, OrdersList::kPriceColumn));
    CBitmap* up = grid.GetShownCellImage(sellRow, OrdersList::kPriceColumn);
    CBitmap* down = grid.GetShownCellImage(buyRow, OrdersList::kPriceColumn);
    ASSERT_NE(nullptr, up) << "the marks ship beside the program";
    ASSERT_NE(nullptr, down);
    EXPECT_NE(up, down);

    // The dark theme's mark colour lies in the left part of each price cell, not over the price.
    grid.Invalidate(FALSE);
    const QImage picture = gui::GrabWindow(grid).convertToFormat(QImage::Format_RGB32);
    picture.save(QString::fromStdString((pxr9::testing::PictureFolder("panel") / "order-price-marks.png").string()));
    for (const int row : {buyRow, sellRow}) {
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(row, OrdersList::kPriceColumn, &cell));
        int marked = 0;
        for (int y = cell.top; y < cell.bottom; ++y)
            for (int x = cell.left; x < cell.left + 12; ++x) {
                const QColor colour = picture.pixelColor(x, y);
                marked +=
                    std::abs(colour.red() - 150) + std::abs(colour.green() - 172) + std::abs(colour.blue() - 204) < 40
                        ? 1
                        : 0;
            }
        EXPECT_GT(marked, 10) << "row " << row;
        CClientDC dc(&grid);
        CGridCellBase* price = grid.GetCell(row, OrdersList::kPriceColumn);
        EXPECT_GE(grid.GetColumnWidth(OrdersList::kPriceColumn), price->GetTextExtent(price->GetText(), &dc).cx + 9)
            << "room for the mark beside the price";
    }
}

} // namespace
} // namespace pxr9::tradelists::testing
