/*
 * Checks two record helpers of CCommTools on records built inside each test, so the tests share no
 * state. ZeroStruct has to bring a used order back to zeros and empty texts, and CopyStruct has to
 * fill a row from a position, converting types and adding up a total on the way.
 */
#include "outside/qkconnect/CommTools.h"

#include <gtest/gtest.h>

namespace pxr9::qkconnect {
namespace {

TEST(CommTools, ZeroStructClearsNumbersAndEmptiesTexts)
{
    PXR9_DATA_ORDER order;
    order.id = 5;
    order.price = 1.5;
    order.head[3] = 9;
    order.symbol.Set(L"XAUUSD");
    CCommTools::ZeroStruct(&order);
    EXPECT_EQ(0u, order.id);
    EXPECT_EQ(0.0, order.price);
    EXPECT_EQ(0, order.head[3]);
    EXPECT_TRUE(order.symbol.IsEmpty());
    // Nothing can be checked after this call: the test passes by coming back from a null record
    // without a crash.
    CCommTools::ZeroStruct(nullptr);
}

TEST(CommTools, CopyStructFillsARowFromAPosition)
{
    _st_Data2_Pos position;
    position.posid = 200001;
    position.dr = 2;
    position.Status = 1;
    position.volume = 0.3;
    position.price = 2000.35;
    position.time = 1704164645;
    position.symbol.Set(L"黄金/XAUUSD");
    position.stoploss = 2010;
    position.takeprofit = 1990;
    position.swap = -1.25;
    position.commission = -3;
    position.profit = 12.5;
    position.orderid = 100001;

    PXR9_CHICANG_INDENT row;
    CCommTools::CopyStruct(&row, &position);
    // The numeric posid becomes wide text, while the symbol becomes narrow GBK bytes: the two
    // Chinese characters turn into four bytes and the ASCII rest stays as it is.
    EXPECT_EQ(L"200001", row.id.Get());
    EXPECT_EQ(std::string("\xBB\xC6\xBD\xF0/XAUUSD"), row.code.Get()); // GBK
    EXPECT_DOUBLE_EQ(0.3, row.lots);
    EXPECT_DOUBLE_EQ(2000.35, row.openprice);
    EXPECT_EQ(1704164645, row.opentime);
    EXPECT_EQ(2, row.dir);
    EXPECT_DOUBLE_EQ(2010, row.stoploss);
    EXPECT_DOUBLE_EQ(1990, row.takeprofit);
    EXPECT_DOUBLE_EQ(-1.25, row.swap);
    EXPECT_DOUBLE_EQ(-3, row.commission);
    // The total takes in swap and commission on top of the position's profit: 12.5 - 1.25 - 3 =
    // 8.25.
    EXPECT_DOUBLE_EQ(12.5 - 1.25 - 3, row.totalprofit);
    EXPECT_EQ(100001, row.orderid);
    EXPECT_EQ(nullptr, row.product);
    EXPECT_DOUBLE_EQ(0.0, row.margin);
}

} // namespace
} // namespace pxr9::qkconnect
