// A tick of the shown code repaints only what follows it, and what it repaints matches a full
// repaint: the newest price's line moves with the price and leaves nothing behind.

#include "KLineChartFixture.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "platform/gui/tests/TestCanvas.h"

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

// The host copies up and paints layer 2 only inside the ink the chart declares for it: everything
// the live layer draws (price lines and tags, the main axis and grid, the titles) lies inside.
TEST_F(KLineTickRepaintTest, WhatTheLiveLayerDrawsLiesInsideItsDeclaredInk)
{
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    ChartPalette palette = kline.Palette();
    palette.gridLines = true;
    kline.SetPalette(palette);
    view.SetShowAskLine(1);
    view.SetShowBidLine(1);
    Quote(PriceInShownRange(0.6f));
    kline.UpdateData(kCode, 0);
    Paint();

    std::vector<CRect> ink;
    ASSERT_TRUE(kline.GetLayerInk(2, ink));
    const int width = kline.Geometry().width;
    const int height = kline.Geometry().height;
    // Layer 2 painted again over a copy of layer 0, outside the host.
    pxr9::gui::test::Canvas canvas(width, height);
    CVirtualScreen& screen = view.GetScreen();
    CDC* layerZero = screen.GetChildDC(0, &kline);
    ASSERT_NE(layerZero, nullptr);
    canvas.dc().BitBlt(0, 0, width, height, layerZero, 0, 0, SRCCOPY);
    screen.ReleaseChildDC(0, layerZero);
    const std::vector<COLORREF> below = canvas.Pixels();
    kline.OnPaint(2, &canvas.dc());
    const std::vector<COLORREF> live = canvas.Pixels();

    int drawn = 0;
    long inkArea = 0;
    for (const CRect& rect : ink) {
        inkArea += static_cast<long>(rect.Width()) * rect.Height();
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            if (live[i] == below[i]) {
                continue;
            }
            ++drawn;
            const bool inside =
                std::any_of(ink.begin(), ink.end(), [x, y](const CRect& r) { return r.PtInRect(CPoint(x, y)); });
            ASSERT_TRUE(inside) << "layer 2 drew at " << x << "," << y << " outside its ink";
        }
    }
    EXPECT_GT(drawn, 500) << "the live layer must draw its lines, tags, axis and titles";
    EXPECT_LT(inkArea, static_cast<long>(width) * height / 2) << "the ink leaves most of the chart to layer 0";
}

} // namespace
} // namespace pxr9::kline::testing
