// The watch list's held-symbols block against pxr9-sim as a process: the products of the positions
// the broker opens come into the block once each, and a product leaves it with its last position.

#include "testsupport/OutsideBroker.h"

#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "trading/TradeData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pxr9::trading::session::testing {
namespace {

using qkconnect::kOrderClose;
using qkconnect::kOrderMarket;

class HeldSymbolsEndToEnd : public OutsideBrokerFixture
{
protected:
    // The block's codes, in order.
    static std::vector<int> Held()
    {
        std::vector<int> codes;
        CData::GetInstance()->GetZiXuan().GetCodes(CZiXuan::kHeldBlockName, codes);
        return codes;
    }
    static int CodeOf(const wchar_t* symbol)
    {
        const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(symbol);
        return !product ? 0 : product->codeId != 0 ? product->codeId : KeyToId(product->source);
    }
    // The store's positions of the product.
    static std::vector<std::uint32_t> PositionsOf(const std::string& symbol)
    {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, row] : CTradeData::GetInstance()->Book().GetPositionRows())
            if (row->row.code.Get() == symbol)
                ids.push_back(static_cast<std::uint32_t>(std::stoul(id.ToUtf8())));
        return ids;
    }
};

TEST_F(HeldSymbolsEndToEnd, TheBlockListsTheProductsOfTheOpenPositions)
{
    LoginAndLoadDataHub();
    ASSERT_TRUE(CData::GetInstance()->GetZiXuan().HasBlock(CZiXuan::kHeldBlockName));
    EXPECT_TRUE(Held().empty());
    const int gold = CodeOf(L"XAUUSD");
    const int euro = CodeOf(L"EURUSD");
    ASSERT_NE(0, gold);
    ASSERT_NE(0, euro);

    SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(std::vector<int>{gold}, Held());
    SendOrder({L"XAUUSD", 2, kOrderMarket, 0.02}, kRequestMarketOrder);
    SendOrder({L"EURUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(WaitForRows(3));
    std::vector<int> held = Held();
    std::sort(held.begin(), held.end());
    std::vector<int> both{gold, euro};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(both, held) << "each product once";

    // Gold stays while one of its positions is open and goes with the last.
    const std::vector<std::uint32_t> golds = PositionsOf("XAUUSD");
    ASSERT_EQ(2u, golds.size());
    SendOrder({L"XAUUSD", 2, kOrderClose, 0.01, 0, golds[0]}, kRequestClosePosition);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(2u, Held().size());
    SendOrder({L"XAUUSD", 1, kOrderClose, 0.02, 0, golds[1]}, kRequestClosePosition);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(std::vector<int>{euro}, Held());
}

} // namespace
} // namespace pxr9::trading::session::testing
