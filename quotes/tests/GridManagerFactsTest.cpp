// The quote board's row facts hold the texts its state and no-quote cells show: the state column of
// an exchange page and the sell price a market-2 broker marks as missing read as the language says;
// in the English name mode a contract product is named by its contract, as the trade windows name it.

#include "quotes/GridManager.h"
#include "quotes/logic/QuoteRowFormat.h"
#include "quotes/logic/ReportFields.h"

#include "foundation/Config.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketItem.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TradingTestSupport.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace pxr9::quotes {
namespace {

constexpr int kStateMarket = 3;
constexpr int kNoQuoteMarket = 2;
constexpr float kMissingSell = 1000000000.0f;
constexpr int kContractSymbolType = 2;

class GridManagerFacts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "Glossa", folder.Path("Glossa"),
                              std::filesystem::copy_options::recursive);
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        item.nCodeId = 9001;
        item.nValid = 1;
        item.strCode = L"SYN";
        item.quote.fBuy = 101.0f;
        item.quote.fSell = 100.0f;
        item.quote.fPreClose = 100.0f;
    }

    void TearDown() override
    {
        nameMode = savedNameMode;
        // The stores a case fills go with it (the trade store takes its trade side along).
        CTradeData::DestroyInstance();
        CData::DestroyInstance();
        CTextRes::DestroyInstance();
        CLangPublic::FreeLanguage();
    }

    // The cell's text as the board formats it with the facts its grid manager collects.
    [[nodiscard]] CString CellText(int fieldId, int market)
    {
        const QuoteRowFormatter formatter(theme, memory);
        const std::optional<QuoteCellLook> look =
            formatter.FormatCell(item, fieldId, market, manager.CollectFacts(item));
        return look ? look->text : CString(L"(left as it is)");
    }

    core::testing::TempProgramFolder folder{"pxr9-grid-facts"};
    CGridManager manager;
    QuoteTheme theme = MakeQuoteTheme(0, 0);
    CQuoteMemory memory;
    MarketItem item;
    int& nameMode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    const int savedNameMode = nameMode;
};

TEST_F(GridManagerFacts, TheStateColumnOfAnExchangePageReadsTradingOrSuspended)
{
    item.quote.szStatus80[0] = 1;
    EXPECT_EQ(CellText(kFieldState, kStateMarket), CString(L"\u4EA4\u6613")); // "交易"
    item.quote.szStatus80[0] = 0;
    EXPECT_EQ(CellText(kFieldState, kStateMarket), CString(L"\u505C\u724C")); // "停牌"
}

TEST_F(GridManagerFacts, AMissingSellPriceOnMarketTwoReadsNoQuote)
{
    item.quote.fSell = kMissingSell;
    EXPECT_EQ(CellText(kFieldSell, kNoQuoteMarket), CString(L"\u65E0\u62A5\u4EF7")); // "无报价"
}

// A crude-oil contract ("CLH5") in the English name mode: the board names it as the trade windows
// do, not by its raw English name; in the Chinese name mode it keeps the dictionary's name.
TEST_F(GridManagerFacts, AContractProductIsNamedByItsContractInTheEnglishNameMode)
{
    constexpr int kContractCode = 9002;
    const CString english = L"CLH5";
    trading::testing::DeliverDictionary({{kContractCode, u"CLH5"}});
    auto product = std::make_shared<TradeProduct>();
    product->source = IdToKey(kContractCode);
    product->name = "USOil/CLH5";
    product->symbol = std::make_shared<PXR9_DATA_SYMBOL>();
    product->symbol->type = kContractSymbolType;
    CTradeData::GetInstance()->AddProduct(product);
    item.nCodeId = kContractCode;
    CString contract;
    ASSERT_TRUE(FormatContractName(english, contract));
    ASSERT_NE(contract, english);

    nameMode = CConfig::kNamesEnglish;
    EXPECT_EQ(manager.CollectFacts(item).nameText, contract);
    nameMode = 0;
    EXPECT_NE(manager.CollectFacts(item).nameText, contract);
}

} // namespace
} // namespace pxr9::quotes
