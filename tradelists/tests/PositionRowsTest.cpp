// The positions list's rows as the trading session writes them: a new position finds its closing
// price where the terminal has one (its product's prices, else the quote store's), and a position
// the server changed shows its amounts rounded as every later quote rounds them.

#include "tradelists/ListFormat.h"
#include "tradelists/tests/PanelBookScene.h"

#include "foundation/ConfigPaths.h"
#include "foundation/RunLog.h"
#include "marketdata/ClientSettings.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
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
};

TEST_F(PositionRows, ANewPositionWithoutPricesOfItsProductClosesAtTheQuoteStoresPrice)
{
    // The quote store knows the product's code and a quote-only code that the server's "Q99USD"
    // stands for, both visible to the brand; "Q77USD" is known nowhere.
    const std::filesystem::path settings((GetCompanyDir() + L"config/qkclt.ini").ToUtf8());
    ASSERT_FALSE(std::filesystem::exists(settings));
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings, std::ios::binary) << "[CONFIGVALUE]\ncompany-mode=1\n";
    marketdata::ClientSettings::Reload();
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
         {"InsertChiCangList: 0buy=0.00000,sale=0.00000."}},
        {"no product: the quote of the code the translated name finds", 12, "Q99USD", nullptr, L"101.00", {}},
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

} // namespace
} // namespace pxr9::tradelists
