// The positions list's rows as the trading session writes them: a new position finds its closing
// price where the terminal has one (its product's prices, else the quote store's), a position
// the server changed shows its amounts rounded as every later quote rounds them, and the closing
// price of a product quoted in whole or tenth points takes the colour of the position's profit.

#include "tradelists/ListFormat.h"
#include "tradelists/ListGridStyle.h"
#include "tradelists/tests/PanelBookScene.h"

#include "foundation/ConfigPaths.h"
#include "foundation/RunLog.h"
#include "marketdata/ClientSettings.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace pxr9::tradelists {
namespace {

class PositionRows : public testing::PanelBookScene
{
protected:
    PositionRows() : PanelBookScene(1, 1) {}

    void SetUp() override
    {
        PanelBookScene::SetUp();
        if (HasFatalFailure())
            return;
        std::filesystem::create_directories(sandbox.Path("log"));
        ASSERT_TRUE(OpenRunLog(L"positions-test.txt"));
        SetRunLogLevel(2);
    }
    void TearDown() override
    {
        foundation::ResetRunLogForTesting();
        PanelBookScene::TearDown();
    }

    WgtDll::CGridCtrl2& Positions() { return Panel().PositionsGrid(); }

    // A new position of the product code, bought at 100, with the amount as its commission and
    // profit and its negative as its swap, as the session hands it to the panel.
    TradePositionRowPtr Open(std::uint32_t id, const std::string& code, const TradeProductPtr& product,
                             double amount = 0)
    {
        auto record = std::make_shared<TradePositionRow>();
        record->row.commission = amount;
        record->row.swap = -amount;
        record->row.totalprofit = amount;
        record->row.id.Set(std::to_wstring(id));
        record->row.code.Set(code);
        record->row.lots = 1;
        record->row.dir = 1;
        record->row.openprice = testing::kOpenPrice;
        if (product)
            record->SetProduct(product);
        CTradeData::GetInstance()->Book().AddPositionRow(record);
        Session().InsertChiCangList(record->row);
        return record;
    }

    int RowOf(std::uint32_t id)
    {
        return Positions().FindRow(PositionsList::kIdColumn, std::to_wstring(id).c_str(), 1);
    }

    static bool LogHas(const std::string& part)
    {
        std::ifstream file(std::filesystem::path(foundation::GetRunLogPath().ToUtf8()));
        for (std::string line; std::getline(file, line);)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The run log's lines written since the last call.
    std::vector<std::string> NewLogLines()
    {
        std::ifstream file(std::filesystem::path(foundation::GetRunLogPath().ToUtf8()), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        std::istringstream added(text.substr(std::min(m_logRead, text.size())));
        for (std::string line; std::getline(added, line);)
            lines.push_back(line);
        m_logRead = text.size();
        return lines;
    }

    // The brand sees every code of the dictionary (the codes the tests deliver are visible to all).
    void ShowEveryCode()
    {
        const std::filesystem::path settings((GetCompanyDir() + L"config/qkclt.ini").ToUtf8());
        ASSERT_FALSE(std::filesystem::exists(settings));
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream(settings, std::ios::binary) << "[CONFIGVALUE]\ncompany-mode=1\n";
        marketdata::ClientSettings::Reload();
    }

    // The product's quote as the trading session hands it on, taken when the panel's refresh comes.
    void GiveQuote(const TradeProduct& product, double buy, double sell)
    {
        QuoteRecord quote;
        quote.buy = buy;
        quote.sell = sell;
        quote.codeId = product.codeId;
        quote.symbolName = AnsiToCString(product.name);
        Session().RefreshChiCangList(quote, quote.codeId, quote.symbolName);
        gui::MessagePump::ProcessPending();
    }
    void GiveQuote(double buy, double sell) { GiveQuote(*products[0], buy, sell); }

private:
    std::size_t m_logRead = 0;
};

TEST_F(PositionRows, ANewPositionWithoutPricesOfItsProductClosesAtTheQuoteStoresPrice)
{
    // The quote store knows the product's code and a quote-only code that the server's "Q99USD"
    // stands for, both visible to the brand; "Q77USD" is known nowhere.
    SetRunLogLevel(4);
    ShowEveryCode();
    if (HasFatalFailure())
        return;
    const int quoteOnlyCode = KeyToId("Q99");
    trading::testing::DeliverDictionary({{products[0]->codeId, u"Q10"}, {quoteOnlyCode, u"Q99"}});
    trading::testing::StoreQuote(products[0]->codeId, 100.75f, 100.25f);
    trading::testing::StoreQuote(quoteOnlyCode, 101.5f, 101.0f);
    CTradeData::GetInstance()->AddAlias("Q99USD", "Q99");
    // The product's own prices have not come yet.
    products[0]->buyPrice = 0;
    products[0]->sellPrice = 0;

    struct Case
    {
        const char* name;
        std::uint32_t id;
        std::string code;
        TradeProductPtr product;
        CString shown;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"a product without prices: its code's quote",
         11,
         CStringToAnsi(testing::SymbolName(0)),
         products[0],
         L"100.25",
         {"InsertChiCangList: 0buy=0.00000,sale=0.00000.", "Indent : insert chicnag str=100.25",
          "InsertChicangList: get close price str=100.25"}},
        {"no product: the quote of the code the translated name finds",
         12,
         "Q99USD",
         nullptr,
         L"101.00",
         {"Indent : insert chicnag str=101.00", "InsertChicangList: get close price str=101.00"}},
        {"no product and a code no one knows: no price",
         13,
         "Q77USD",
         nullptr,
         L"",
         {"Indent: insert chicang list NOT find symbol source(Q77USD)",
          "Indent: insert chicang list symbol(Q77USD) GetOneStockInfo ERROR.",
          "InsertChiCangList: id(13) can NOT find pingcang price."}},
    };
    for (const Case& c : cases) {
        Open(c.id, c.code, c.product);
        const int row = RowOf(c.id);
        ASSERT_GT(row, 0) << c.name;
        EXPECT_EQ(c.shown, Positions().GetItemText(row, PositionsList::kClosePriceColumn)) << c.name;
        for (const std::string& line : c.logged)
            EXPECT_TRUE(LogHas(line)) << c.name << ": " << line;
    }
}

TEST_F(PositionRows, APositionChangedByTheServerShowsItsAmountsRoundedFromHalfACentOn)
{
    // 1.005 is held as a little less than it: half up gives 1.00 at insertion, the rule of the
    // later writes (0.501 added to the cents) 1.01.
    const std::string code = CStringToAnsi(testing::SymbolName(0));
    const TradePositionRowPtr record = Open(21, code, products[0]);
    record->row.commission = 1.005;
    record->row.swap = -1.005;
    record->row.totalprofit = 1.005;
    Session().UpdateChiCangList(record->row);
    const int changed = RowOf(21);
    ASSERT_GT(changed, 0);
    EXPECT_EQ(CString(L"1.01"), Positions().GetItemText(changed, 7)) << "commission";
    EXPECT_EQ(CString(L"-1.01"), Positions().GetItemText(changed, 8)) << "swap";
    EXPECT_EQ(CString(L"1.01"), Positions().GetItemText(changed, PositionsList::kProfitColumn)) << "profit";

    // A new position keeps half up.
    Open(22, code, products[0], 1.005);
    const int inserted = RowOf(22);
    ASSERT_GT(inserted, 0);
    EXPECT_EQ(CString(L"1.00"), Positions().GetItemText(inserted, 7)) << "commission";
    EXPECT_EQ(CString(L"-1.00"), Positions().GetItemText(inserted, 8)) << "swap";
    EXPECT_EQ(CString(L"1.00"), Positions().GetItemText(inserted, PositionsList::kProfitColumn)) << "profit";
}

// A quote refresh writes the closing price its quote gives and says so in the run log; a quote
// without the closing side has the price asked of the product, else of the quote store by the
// product's code, and the run log tells where the price came from or why there was none.
TEST_F(PositionRows, AQuoteWithoutTheClosingSideTakesThePriceFromTheProductOrTheQuoteStore)
{
    SetRunLogLevel(4);
    ShowEveryCode();
    if (HasFatalFailure())
        return;
    const int storeCode = KeyToId("Q00");
    const int row = RowOf(1); // the scene's position: bought at 100
    ASSERT_GT(row, 0);
    struct Case
    {
        const char* name;
        std::function<void()> before;
        double productBuy;
        double productSale;
        double quoteBuy;
        double quoteSell;
        CString shown;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"the quote's closing side",
         [] {},
         100.5,
         100,
         102.5,
         102,
         L"102.00",
         {"update MarketChicangList:curprice=102.00000, close_pirce=102.00"}},
        {"no closing side: the product's prices",
         [] {},
         101.5,
         101,
         102.5,
         0,
         L"101.00",
         {"update chicang:buy_price=101.50000, sale_price=101.00000, close_pirce=101.00"}},
        {"nor the product's: a code the dictionary does not know keeps the price",
         [] {},
         0,
         0,
         102.5,
         0,
         L"101.00",
         {"UpdateChiCangList: 0buy=0.00000,sale=0.00000.", "indent3: GetOneStockInfo error.code=Q00USD",
          "indent4: ERROR bOK."}},
        {"a code without a quote keeps the price",
         [&] {
             trading::testing::DeliverDictionary({{storeCode, u"Q00USD"}});
         },
         0,
         0,
         102.5,
         0,
         L"101.00",
         {"indent2: GetOneMarket error.id=" + std::to_string(storeCode), "indent4: ERROR bOK."}},
        {"a quote store's price of 0 keeps the price",
         [&] { trading::testing::StoreQuote(storeCode, 104.5f, 0); },
         0,
         0,
         102.5,
         0,
         L"101.00",
         {"update chicang: more than one price is ZEOR. buy_price=104.50000, sale_price=0.00000, scale=2"}},
        {"the quote store's prices",
         [&] {
             // The store keeps a stored quote's prices: the quote is stored afresh.
             CData::GetInstance()->GetMarketData().Clear();
             trading::testing::StoreQuote(storeCode, 103.5f, 103.0f);
         },
         0,
         0,
         102.5,
         0,
         L"103.00",
         {"update chicang:buy_price=103.50000, sale_price=103.00000, close_pirce=103.00"}},
        {"the quote's closing side again",
         [] {},
         0,
         0,
         105.5,
         105,
         L"105.00",
         {"update MarketChicangList:curprice=105.00000, close_pirce=105.00"}},
    };
    NewLogLines();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        products[0]->buyPrice = c.productBuy;
        products[0]->sellPrice = c.productSale;
        GiveQuote(c.quoteBuy, c.quoteSell);
        EXPECT_EQ(c.shown, Positions().GetItemText(row, PositionsList::kClosePriceColumn));
        const std::vector<std::string> lines = NewLogLines();
        std::string written;
        for (const std::string& line : lines)
            written += line + "\n";
        for (const std::string& expected : c.logged)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return line.find(expected) != std::string::npos; }))
                << expected << "\nwritten:\n"
                << written;
    }
}

// A new position's closing price is coloured by its move from the opening price. Once a quote or
// the server rewrites the row, a product quoted with 0 or 1 digits takes the colour of the
// floating profit's sign instead (a tenth of a point up may still be no profit, or a loss once the
// swap is counted); products with more digits keep the price's colour.
TEST_F(PositionRows, AOneDigitProductsClosingPriceFollowsTheProfitOnceTheRowIsRewritten)
{
    // The index as the broker quotes it: one digit.
    PXR9_DATA_SYMBOL symbol = trading::testing::MakeSymbol(90, L"DJ30", L"DJ30");
    symbol.digits = 1;
    CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
    CTradeData::GetInstance()->UpdateProductFromSymbol(symbol);
    const TradeProductPtr index = CTradeData::GetInstance()->GetProductBySymbolName(L"DJ30");
    ASSERT_TRUE(index);
    index->codeId = KeyToId("DJ30");
    // Every buy below stands a tenth of a point up.
    for (const TradeProductPtr& product : {index, products[0]}) {
        product->buyPrice = testing::kOpenPrice + 0.3;
        product->sellPrice = testing::kOpenPrice + 0.1;
    }

    const COLORREF rise = SignedColour(1);
    const COLORREF flat = SignedColour(0);
    const COLORREF fall = SignedColour(-1);
    ASSERT_NE(rise, flat);
    ASSERT_NE(fall, flat);
    struct Case
    {
        const char* name;
        std::uint32_t id;
        TradeProductPtr product;
        double profit;            // as the session keeps it
        COLORREF rewrittenColour; // after a quote and after a change by the server
    };
    const Case cases[] = {
        {"one digit, a profit that shows as 0.00: flat", 31, index, 0.004, flat},
        {"one digit, a loss: fall", 32, index, -1.5, fall},
        {"one digit, a profit: rise", 33, index, 0.1, rise},
        {"two digits, a loss: the price's rise", 34, products[0], -1.5, rise},
    };
    const auto colourOf = [&](const Case& c) {
        const int row = RowOf(c.id);
        EXPECT_GT(row, 0) << c.name;
        return Positions().GetItemFgColour(row, PositionsList::kClosePriceColumn);
    };
    std::vector<TradePositionRowPtr> records;
    for (const Case& c : cases) {
        records.push_back(Open(c.id, c.product->name, c.product, c.profit));
        EXPECT_EQ(rise, colourOf(c)) << c.name << ": a new row, by its price";
    }
    for (const TradeProductPtr& product : {index, products[0]})
        GiveQuote(*product, testing::kOpenPrice + 0.3, testing::kOpenPrice + 0.1);
    for (const Case& c : cases)
        EXPECT_EQ(c.rewrittenColour, colourOf(c)) << c.name << ": after a quote";

    // The profit turns to a loss at the same prices (the swap was charged): the next quote
    // recolours the one-digit rows, not the others.
    for (const TradePositionRowPtr& record : records)
        record->row.totalprofit = -2;
    for (const TradeProductPtr& product : {index, products[0]})
        GiveQuote(*product, testing::kOpenPrice + 0.3, testing::kOpenPrice + 0.1);
    for (const Case& c : cases)
        EXPECT_EQ(c.product == index ? fall : rise, colourOf(c)) << c.name << ": after a loss";

    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i]->row.totalprofit = cases[i].profit;
        Session().UpdateChiCangList(records[i]->row);
        EXPECT_EQ(cases[i].rewrittenColour, colourOf(cases[i])) << cases[i].name << ": after a change by the server";
    }
}

} // namespace
} // namespace pxr9::tradelists
