// The per-user trade settings and order defaults files.

#include "testsupport/TradingTestSupport.h"

#include "trading/TradeSettingFiles.h"

namespace pxr9::trading::testing {
namespace {

// The five values differ from the zeros and false that a reset gives, so a field lost on the way
// to disk or back shows up in the first half.
TEST(TradeSettingFiles, LoadsSavedValuesAndResetsWithoutTheFile)
{
    TradingSandbox sandbox;
    const TradeSettingFiles files(L"8001");
    TradeSettings settings{2, 1, true, 0.5, 1.25};
    files.SaveTradeSetting(settings);

    TradeSettings loaded;
    ASSERT_TRUE(files.LoadTradeSetting(loaded));
    EXPECT_EQ(loaded.tradeMode, 2);
    EXPECT_EQ(loaded.closeMode, 1);
    EXPECT_TRUE(loaded.constVolumeOn);
    EXPECT_DOUBLE_EQ(loaded.constVolume, 0.5);
    EXPECT_DOUBLE_EQ(loaded.lastVolume, 1.25);

    // `loaded` still holds 2, on and 1.25 here, so the zeros below prove that a failed load
    // overwrites the caller's struct.
    std::filesystem::remove(sandbox.Path("UserData/8001/TradeSetting.ini"));
    EXPECT_FALSE(files.LoadTradeSetting(loaded));
    EXPECT_EQ(loaded.tradeMode, 0);
    EXPECT_FALSE(loaded.constVolumeOn);
    EXPECT_EQ(loaded.lastVolume, 0);
}

TEST(TradeSettingFiles, ReadsNonZeroAsOnAndWritesItBackAsOne)
{
    TradingSandbox sandbox;
    // The text abc reads as 0 and the keys left out do not make the load fail.
    sandbox.Write("UserData/8001/TradeSetting.ini", "[VOLSet]\nIsConstVol=2\nConstVol=abc\n");
    const TradeSettingFiles files(L"8001");
    TradeSettings settings;
    ASSERT_TRUE(files.LoadTradeSetting(settings));
    EXPECT_TRUE(settings.constVolumeOn);
    EXPECT_EQ(settings.constVolume, 0);
    files.SaveTradeSetting(settings);
    EXPECT_NE(sandbox.Read("UserData/8001/TradeSetting.ini").find("IsConstVol=1"), std::string::npos);
}

TEST(TradeSettingFiles, OrderDefaultsOfAProduct)
{
    TradingSandbox sandbox;
    const TradeSettingFiles files(L"8001");
    // Neither 0 nor -1, so an output the call left alone can be told from one it set.
    int digits = -5;
    int pips = -5;
    EXPECT_FALSE(files.GetOrderDigits(L"XAU", digits, pips));
    EXPECT_EQ(digits, -5);

    files.SaveOrderHands(0.1, L"XAUUSD");
    // Whatever this call without a symbol does, the 0.10 saved before it must survive.
    files.SaveOrderHands(0.2, L"");
    EXPECT_NE(sandbox.Read("UserData/8001/OrderInfo.ini").find("Hands=0.10"), std::string::npos);

    sandbox.Write("UserData/8001/OrderInfo.ini", "[XAG]\nDigit=3\n");
    // False does not mean untouched outputs: with only Digit present, digits becomes 3 and pips
    // goes from -5 to -1.
    EXPECT_FALSE(files.GetOrderDigits(L"XAG", digits, pips));
    EXPECT_EQ(digits, 3);
    EXPECT_EQ(pips, -1);

    auto symbol = MakeSymbol(1, L"XAUUSD", L"XAU");
    symbol.largepipsratio = 100;
    files.SaveOrderDigits({OrderDigitsOf(symbol), {L"", 4, 10}});
    // The lookup key is XAU, not the symbol's name XAUUSD.
    EXPECT_TRUE(files.GetOrderDigits(L"XAU", digits, pips));
    EXPECT_EQ(digits, 2);
    EXPECT_EQ(pips, 100);
}

TEST(TradeSettingFiles, AnUnsafeAccountWritesNothing)
{
    TradingSandbox sandbox;
    // Taken as a folder under UserData, this name would lead to the sandbox root, which is where
    // the last two checks look for stray files.
    const TradeSettingFiles files(L"..");
    files.SaveTradeSetting(TradeSettings{1, 1, true, 1, 1});
    files.SaveOrderHands(1, L"XAUUSD");
    TradeSettings settings;
    EXPECT_FALSE(files.LoadTradeSetting(settings));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("TradeSetting.ini")));
    EXPECT_FALSE(std::filesystem::exists(sandbox.Path("OrderInfo.ini")));
}

} // namespace
} // namespace pxr9::trading::testing
