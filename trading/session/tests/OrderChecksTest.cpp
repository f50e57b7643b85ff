// The checks in front of every new order: the module's order functions, the trade window's order
// request and the one-click market order, against the local broker after a login.

#include "testsupport/SessionTestSupport.h"

#include "marketdata/CodeKey.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/SessionMessages.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <string>
#include <utility>

namespace pxr9::trading::session::testing {
namespace {

using pxr9::trading::testing::DeliverDictionary;
using sim::CountedRequest;

// The category of reference codes (options) in the dictionary.
constexpr int kReferenceCategory = 0x030301;
constexpr int kUnknownCode = 0x5A5A5A;

class OrderChecks : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        LoginAndLoad();
        CState::GetInstance()->SetQuoteServerState(3);
        store = CTradeData::GetInstance();
        const TradeProductPtr product = store->GetProductBySymbolName(L"EURUSD");
        ASSERT_TRUE(product);
        eurUsd = KeyToId(product->source);
        DeliverDictionary({{eurUsd, u"EURUSD"}});
        web.calls.clear();
        neighbours.calls.clear();
    }

    // The opened order windows' lines.
    [[nodiscard]] int Opened() const { return web.Count("OpenOrder"); }
    // Text shown by the dialog's posted notices (WM_TRADE_SHOWTEXT) once they are delivered.
    [[nodiscard]] int Shown(int textId)
    {
        Settle();
        return neighbours.Count("ShowMessageDlg " + LangText(textId).ToUtf8());
    }

    CTradeData* store = nullptr;
    int eurUsd = 0;
};

TEST_F(OrderChecks, TheOrderWindowOpensForAKnownCodeAndOnlyThen)
{
    OpenOrderWindow(kUnknownCode, 0, 0);
    EXPECT_EQ(0, Opened());

    OpenOrderWindow(eurUsd, 1, 1); // sell, pending
    EXPECT_EQ(1, web.Count("OpenOrder " + std::to_string(eurUsd) + " EURUSD 2 1"));

    // An order window in use comes to the front and keeps its product.
    web.orderOpen = true;
    OpenOrderWindow(eurUsd, 0, 0);
    EXPECT_EQ(1, Opened());
    EXPECT_EQ(1, web.Count("RaiseOrder"));

    // Without the quote server nothing opens and the trader is told.
    web.orderOpen = false;
    CState::GetInstance()->SetQuoteServerState(0);
    OpenOrderWindow(eurUsd, 0, 0);
    EXPECT_EQ(1, Opened());
    EXPECT_EQ(1, Shown(12061));
}

TEST_F(OrderChecks, ReferenceCodesAreRefusedWhileTheReferenceSwitchIsOn)
{
    DeliverDictionary({{eurUsd, u"EURUSD"}}, kReferenceCategory);
    OpenOrderWindow(eurUsd, 0, 0);
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg " + LangText(10707).ToUtf8()));
    EXPECT_EQ(0, QuickMarketOrder(eurUsd, 0, 10, 0.1));
    EXPECT_EQ(2, neighbours.Count("ShowMessageDlg " + LangText(10707).ToUtf8()));
    // A chart line of the code meets the same refusal, as a notice.
    Dialog().OpenLineFromChart(eurUsd, 1, 4);
    EXPECT_EQ(3, Shown(10707));
    EXPECT_EQ(0, Opened());

    sandbox.Write("company/1/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=1\n[FUNCCTL]\nreferswitch=0\n");
    OpenOrderWindow(eurUsd, 0, 0);
    EXPECT_EQ(1, Opened());
}

TEST_F(OrderChecks, TheTradeWindowsOrderRequestOpensTheOrderWindowForItsProduct)
{
    // A click on the product's tile in the dialog's trade window strip (the login gave it one).
    CBrasswickWnd& strip = Dialog().TradeStrip();
    const auto& items = strip.GetItems();
    const auto eurUsdTile = std::find_if(items.begin(), items.end(),
                                         [](const CBrasswickWnd::Item& item) { return item.productName == "EURUSD"; });
    ASSERT_NE(items.end(), eurUsdTile);
    const CPoint tile = strip.GetTileRect(static_cast<std::size_t>(eurUsdTile - items.begin())).CenterPoint();
    strip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(tile.x), static_cast<WORD>(tile.y)));
    EXPECT_EQ(1, web.Count("OpenOrder " + std::to_string(eurUsd) + " EURUSD 0 0"));
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_OPENORDER, 0, 0); // no item: nothing
    EXPECT_EQ(1, Opened());

    Dialog().Reset(); // logged out: the trader is told instead
    const TradeWindowItem item{"EURUSD"};
    ::SendMessage(Dialog().GetSafeHwnd(), WM_TRADE_OPENORDER, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(1, Opened());
    EXPECT_EQ(1, Shown(10697));
}

TEST_F(OrderChecks, AOneClickOrderIsRefusedForNoVolumeOrAHundredOpenItems)
{
    const std::size_t sent = Count(CountedRequest::OrderRequest);
    EXPECT_EQ(0, QuickMarketOrder(eurUsd, 0, 10, 0.00001)); // 0 at four decimals
    EXPECT_EQ(1, neighbours.Count("ShowMessageDlg "));
    // The refusal in each language of the shipped tables.
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "Glossa", sandbox.Path("Glossa"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    const std::pair<int, const char*> refusals[] = {
        {CTextRes::kSimplifiedChinese, "闪电下单手数不能小于等于0！"},
        {CTextRes::kTraditionalChinese, "閃電下單手數不能小於等於0！"},
        {CTextRes::kEnglish, "The lots of a one-click order must be above 0."},
    };
    for (const auto& [language, refusal] : refusals) {
        SCOPED_TRACE(language);
        CTextRes::DestroyInstance();
        CTextRes::GetInstance()->SetLangType(language);
        EXPECT_EQ(0, QuickMarketOrder(eurUsd, 0, 10, 0.0));
        EXPECT_EQ(1, neighbours.Count(std::string("ShowMessageDlg ") + refusal));
    }
    CTextRes::DestroyInstance();

    // A hundred open items: a warning in the terminal's message dialog, nothing submitted.
    const std::size_t open = store->Book().GetPositions().size() + store->Book().GetOrders().size();
    for (std::uint32_t id = 1; open + id <= 100; ++id)
        store->Book().AddOrUpdateOrder(pxr9::trading::testing::MakeOrder(9000 + id, 2, 1));
    ASSERT_EQ(100u, store->Book().GetPositions().size() + store->Book().GetOrders().size());
    const int warnings = neighbours.Count("ShowMessageDlgEx ");
    EXPECT_EQ(0, QuickMarketOrder(eurUsd, 0, 10, 0.1));
    EXPECT_EQ(warnings + 1, neighbours.Count("ShowMessageDlgEx "));
    EXPECT_EQ(0, web.Count("SubmitFlashOrder"));

    // With 99 the order goes to the popup; a popup still busy refuses it and nothing is sent.
    store->Book().RemoveOrder(9001);
    web.flashAccepts = false;
    EXPECT_EQ(0, QuickMarketOrder(eurUsd, 0, 10, 0.1));
    EXPECT_EQ(1, web.Count("SubmitFlashOrder 1"));
    web.flashAccepts = true;
    EXPECT_EQ(1, QuickMarketOrder(eurUsd, 1, 10, 0.1));
    EXPECT_EQ(1, web.Count("SubmitFlashOrder 2"));
    EXPECT_TRUE(PumpUntil([&] { return Count(CountedRequest::OrderRequest) == sent + 1; }));
}

TEST_F(OrderChecks, ContractTermsAreShownForAKnownProductOnly)
{
    Dialog().ShowSymbolSpecifications(eurUsd);
    ASSERT_EQ(1u, web.contractTerms.size());
    EXPECT_NE(std::string::npos, web.contractTerms.front().find("EURUSD"));
    Dialog().ShowSymbolSpecifications(kUnknownCode);
    EXPECT_EQ(1u, web.contractTerms.size());
}

} // namespace
} // namespace pxr9::trading::session::testing
