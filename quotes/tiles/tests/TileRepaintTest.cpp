// The tiles repaint only what a quote changed: after each burst the host's picture must equal the
// picture of a whole repaint, pixel for pixel, in both themes and at 100 % and 200 %.

#include "quotes/tiles/tests/TileHostRig.h"

#include "testsupport/WindowTestSupport.h"

#include "foundation/ColorManager.h"
#include "marketdata/MarketItem.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace pxr9::tradetiles::testing {
namespace {

struct TileQuote
{
    int code;
    const wchar_t* symbol;
    const wchar_t* name;
    double sell;
    double buy;
    double last;
    double high;
    double low;
    double previousClose;
    int time;
};

constexpr int kTiles = 4;

class TileRepaintTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        pxr9::testing::UseProgramTheme(GetParam());
        ASSERT_NO_FATAL_FAILURE(rig.Create(CRect(0, 0, 700, 340)));
    }

    void TearDown() override { pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme); }

    void Give(std::size_t tile, const TileQuote& quote)
    {
        MarketItem item;
        item.nCodeId = quote.code;
        item.strCode = quote.symbol;
        item.strDisplayName = quote.name;
        item.nValid = 1;
        item.quote.fSell = static_cast<float>(quote.sell);
        item.quote.fBuy = static_cast<float>(quote.buy);
        item.quote.fPrice = static_cast<float>(quote.last);
        item.quote.fHigh = static_cast<float>(quote.high);
        item.quote.fLow = static_cast<float>(quote.low);
        item.quote.fPreClose = static_cast<float>(quote.previousClose);
        item.quote.nTime = quote.time;
        tiles[tile]->OnMessage(CTradeCell::kQuoteMessage, reinterpret_cast<WPARAM>(&item), 0);
    }

    // The picture the burst's own repaint left, at 100 % and 200 %, against a whole repaint.
    void ExpectSameAsWholeRepaint(const std::string& when)
    {
        host.UpdateWindow();
        const QImage partial = gui::GrabWindow(host);
        const QImage partialDouble = gui::GrabWindowAtScale(host, 2.0);
        host.Invalidate(FALSE);
        host.UpdateWindow();
        EXPECT_TRUE(partial == gui::GrabWindow(host)) << when << " at 100 %";
        EXPECT_TRUE(partialDouble == gui::GrabWindowAtScale(host, 2.0)) << when << " at 200 %";
    }

    TileHostRig<kTiles> rig;
    CTradeVirtualWnd& host = rig.host;
    std::array<std::unique_ptr<CTradeCell>, kTiles>& tiles = rig.tiles;
};

TEST_P(TileRepaintTest, EachBurstLeavesThePictureOfAWholeRepaint)
{
    constexpr int kOpen = 1704067200;
    const std::array<TileQuote, kTiles> first{{
        {9001, L"XAUUSD", L"Gold", 2000.00, 2000.50, 2000.00, 2010.00, 1990.00, 2000.00, kOpen},
        {9002, L"XAGUSD", L"Silver", 23.105, 23.155, 23.105, 23.500, 22.800, 23.000, kOpen},
        {9003, L"EURUSD", L"Euro", 1.10512, 1.10530, 1.10512, 1.10600, 1.10400, 1.10500, kOpen},
        {9004, L"USDJPY", L"Yen", 141.250, 141.270, 141.250, 141.900, 140.800, 141.000, kOpen},
    }};
    for (std::size_t k = 0; k < first.size(); ++k)
        Give(k, first[k]);
    ExpectSameAsWholeRepaint("the first quotes");
    const QImage before = gui::GrabWindow(host);

    // The sell side rises and the buy side falls; only the time moves; another product takes the
    // tile; the previous close moves above the day's high (which turns to the falling colour) and
    // the spread widens.
    Give(0, {9001, L"XAUUSD", L"Gold", 2001.25, 1999.75, 2001.25, 2010.00, 1990.00, 2000.00, kOpen + 1});
    Give(1, {9002, L"XAGUSD", L"Silver", 23.105, 23.155, 23.105, 23.500, 22.800, 23.000, kOpen + 2});
    Give(2, {9005, L"GBPUSD", L"Pound", 1.27010, 1.27030, 1.27010, 1.27500, 1.26500, 1.27000, kOpen});
    Give(3, {9004, L"USDJPY", L"Yen", 141.250, 141.330, 141.250, 141.900, 140.800, 142.000, kOpen});
    ExpectSameAsWholeRepaint("a burst of changes");
    EXPECT_FALSE(before == gui::GrabWindow(host)) << "the burst changed the picture";

    // The sides turn back: each button takes another skin again.
    Give(0, {9001, L"XAUUSD", L"Gold", 2000.75, 2000.25, 1999.50, 2010.00, 1990.00, 2000.00, kOpen + 3});
    for (const auto& tile : tiles)
        tile->RefreshButtonSkins();
    ExpectSameAsWholeRepaint("the sides turning back");
}

INSTANTIATE_TEST_SUITE_P(Themes, TileRepaintTest,
                         ::testing::Values(CColorManager::kDarkTheme, CColorManager::kLightTheme),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == CColorManager::kDarkTheme ? std::string("Dark")
                                                                            : std::string("Light");
                         });

} // namespace
} // namespace pxr9::tradetiles::testing
