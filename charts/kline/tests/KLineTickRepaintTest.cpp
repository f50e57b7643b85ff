// A tick of the shown code repaints only what follows it, and what it repaints matches a full
// repaint: the newest price's line moves with the price and leaves nothing behind.

#include "KLineChartFixture.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace pxr9::kline::testing {
namespace {

class KLineTickRepaintTest : public KLineChartFixture
{
protected:
    static void Quote(float price)
    {
        CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, MakeQuote(kCode, kCategoryKey, price, DayTime(99)),
                                                            CMarketData::kModePageSingle);
    }

    // The rows of the plot area that hold the price line's colour.
    std::set<int> PriceLineRows(const QImage& picture)
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        const QRgb colour = qRgb(GetRValue(kline.Palette().priceLine), GetGValue(kline.Palette().priceLine),
                                 GetBValue(kline.Palette().priceLine));
        std::set<int> rows;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = kline.Geometry().GetPlotLeft(); x < kline.Geometry().GetPlotRight(); ++x) {
                if (picture.pixel(x, y) == colour) {
                    rows.insert(y);
                    break;
                }
            }
        }
        return rows;
    }

    // A price a fraction of the way up the shown bars' range (inside it, so the range stays).
    float PriceInShownRange(float fraction)
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        float low = 1e9f;
        float high = -1e9f;
        for (int i = 0; i < kline.GetBarCount(); ++i) {
            const auto& bar = kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + i)];
            low = std::min(low, bar.low);
            high = std::max(high, bar.high);
        }
        return low + (high - low) * fraction;
    }
};

TEST_F(KLineTickRepaintTest, ATickMovesThePriceLineAndMatchesAFullRepaint)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    // Only the newest price's line: the ask and bid lines, in the same colour, stay where the
    // store keeps the quote's ask and bid.
    view.SetShowAskLine(0);
    view.SetShowBidLine(0);
    Paint();
    Quote(PriceInShownRange(0.7f));
    view.GetKLineWnd().UpdateData(kCode, 0);
    const std::set<int> rowsBefore = PriceLineRows(Paint());
    ASSERT_FALSE(rowsBefore.empty()) << "the newest price's line shows";

    Quote(PriceInShownRange(0.3f));
    view.GetKLineWnd().UpdateData(kCode, 0);
    const QImage afterTick = Paint();
    const std::set<int> rowsAfter = PriceLineRows(afterTick);
    ASSERT_FALSE(rowsAfter.empty());
    for (const int row : rowsBefore) {
        EXPECT_EQ(rowsAfter.count(row), 0u) << "the line's old row " << row << " was left behind";
    }

    view.GetKLineWnd().Redraw();
    EXPECT_EQ(afterTick, Paint()) << "the tick's repaint differs from a full repaint";
}

} // namespace
} // namespace pxr9::kline::testing
