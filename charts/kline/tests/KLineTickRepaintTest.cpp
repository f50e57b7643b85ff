// A tick of the shown code repaints only what follows it, and what it repaints matches a full
// repaint: the newest price's line moves with the price and leaves nothing behind. A live update
// repaints older bars where they changed: the place of a highest mark that moved, the bars an
// indicator rewrote, and the segments of lines drawn between listed points.

#include "KLineChartFixture.h"
#include "formula/FormularContent.h"
#include "marketdata/Data.h"
#include "marketdata/MarketData.h"
#include "platform/gui/tests/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

    // A formula drawn in its own pane (or, with `main`, over the bars).
    static void AddChartFormula(const wchar_t* name, const wchar_t* text, bool main)
    {
        AddFormula(name, text);
        CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name);
        ASSERT_NE(formula, nullptr);
        formula->m_fixed.mainChart = main ? 1 : 0;
    }

    // The store's newest bars change (built by `make`) and the chart takes them as a live update,
    // after a full paint: what the update marks for repaint is read before anything is painted.
    void LiveUpdate(const std::function<Ohlc(int)>& make)
    {
        Paint();
        DeliverDays(100, make);
        view.GetKLineWnd().UpdateData(kCode, 0);
    }

    // The column of a shown bar in a pane is marked for repaint on the chart's picture layer.
    bool BarColumnDirty(int pane, int shownBar)
    {
        CKLineWnd& kline = view.GetKLineWnd();
        const auto& g = kline.Geometry();
        const int x = g.IndexToX(g.firstShown + shownBar);
        const CRect column(x - 1, g.GetPaneTop(pane), x + 2, g.GetPaneBottom(pane));
        return view.GetScreen().IsChildDirty(0, &kline, &column) != FALSE;
    }

    // The shown bar whose high is the given one; -1 when none.
    int ShownBarWithHigh(float high)
    {
        const CKLineWnd& kline = view.GetKLineWnd();
        for (int i = 0; i < kline.GetBarCount(); ++i) {
            if (kline.Bars().bars[static_cast<std::size_t>(kline.GetFirstShown() + i)].high == high) {
                return i;
            }
        }
        return -1;
    }
};

constexpr float kSpikeHigh = 1.25f;
constexpr float kNewHigh = 1.3f;

// A day whose high stands above every other.
Ohlc SpikeAtSixty(int day)
{
    Ohlc bar = RisingBar(day);
    if (day == 60) {
        bar.high = kSpikeHigh;
    }
    return bar;
}

// The same days, the newest one climbing above the spike.
Ohlc NewestAboveTheSpike(int day)
{
    Ohlc bar = SpikeAtSixty(day);
    if (day == 99) {
        bar.high = kNewHigh;
        bar.close = kNewHigh;
    }
    return bar;
}

// A new high on the newest bar takes the highest mark away from the older bar that held it, while a
// band over the bars keeps the price pane's range: the update repaints the old mark's place too.
TEST_F(KLineTickRepaintTest, ANewHighRepaintsWhereTheOldHighestMarkStood)
{
    AddChartFormula(L"BAND", L"TOP:CLOSE*0+1.4;", true);
    DeliverDays(100, SpikeAtSixty);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.AddMainIndicator(L"BAND");
    Paint();
    const double top = kline.Geometry().panes[0].maximum;
    const int spike = ShownBarWithHigh(kSpikeHigh);
    ASSERT_GE(spike, 0);
    ASSERT_LT(spike, kline.GetBarCount() - 10) << "the spike stands among the older bars";

    LiveUpdate(NewestAboveTheSpike);
    ASSERT_EQ(ShownBarWithHigh(kNewHigh), kline.GetBarCount() - 1) << "the newest bar holds the new high";
    ASSERT_EQ(kline.Geometry().panes[0].maximum, top) << "the band keeps the price pane's range";
    EXPECT_TRUE(BarColumnDirty(0, spike)) << "the old highest mark would stay";
}

// An indicator that marks the bars before a signal (BACKSET) rewrites older bars when the newest
// bar gives the signal: the update repaints its pane whole, the rewritten bars among them.
TEST_F(KLineTickRepaintTest, AnIndicatorThatRewroteOlderBarsRepaintsItsPaneWhole)
{
    AddChartFormula(L"REACH", L"SIG:BACKSET(CLOSE>1.25,8);TOP:CLOSE*0+1;", false);
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.SetPaneCount(2);
    kline.SetIndicator(1, L"REACH");
    Paint();
    const auto before = kline.Geometry().panes[1];

    LiveUpdate(NewestAboveTheSpike);
    const int rewritten = kline.GetBarCount() - 6;
    const IndicatorObject* reach = kline.GetPaneIndicator(1);
    ASSERT_NE(reach, nullptr);
    const IndicatorLine& signal = reach->Output().lines[0];
    ASSERT_EQ(signal.values[signal.end - 6], 1.0) << "the signal reached back over the sixth bar from the newest";
    ASSERT_EQ(kline.Geometry().panes[1].minimum, before.minimum) << "the pane's range stays";
    ASSERT_EQ(kline.Geometry().panes[1].maximum, before.maximum);
    EXPECT_TRUE(BarColumnDirty(1, rewritten)) << "the bars the signal reached back over keep their old values";
}

// The newest bar's close moves up a little: highs and lows stay, so do the panes' ranges.
Ohlc NewestCloseUp(int day)
{
    Ohlc bar = RisingBar(day);
    if (day == 99) {
        bar.close += 0.0005f;
    }
    return bar;
}

// A line drawn between listed points (a trend line from day 60 to the newest day) lays its
// segment over older bars and the newest ones alike: a tick of the newest bar repaints it as a
// full repaint would, the piece over the newest bars included.
TEST_F(KLineTickRepaintTest, ALineFromAnOlderBarIntoTheNewestRepaintsAsAFullRepaintWould)
{
    struct Case
    {
        const wchar_t* function;
        const wchar_t* text;
    };
    // Day 60 closes at 1.164, day 99 at 1.203 (1.2035 after the tick); the line runs 0.02 above
    // the closes, clear of the bars, and a band keeps the price pane's range.
    const Case cases[] = {
        {L"DRAWLINE", L"TREND:DRAWLINE((CLOSE>1.1635)*(CLOSE<1.1645),CLOSE+0.02,CLOSE>1.2025,CLOSE+0.02,0);"
                      L"TOP:CLOSE*0+1.25;BOTTOM:CLOSE*0+1.1;"},
        {L"POLYLINE", L"TREND:POLYLINE((CLOSE>1.1635)*(CLOSE<1.1645)+(CLOSE>1.2025),CLOSE+0.02);"
                      L"TOP:CLOSE*0+1.25;BOTTOM:CLOSE*0+1.1;"},
    };
    DeliverDays(100, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "line drawn by " << c.function);
        AddChartFormula(c.function, c.text, true);
        kline.AddMainIndicator(c.function);
        DeliverDays(100, RisingBar);
        Paint(); // the store's notices taken, everything painted
        const IndicatorLine& trend = kline.GetMainIndicators().back()->Output().lines[0];
        ASSERT_EQ(trend.points.size(), 2u) << "one segment from day 60 to the newest day";
        const auto before = kline.Geometry().panes[0];

        // The tick: the newest bar changes and the page hears of it; the repaint it causes is
        // taken before any other notice of the store can ask for a full one.
        DeliverDays(100, NewestCloseUp);
        kline.UpdateData(kCode, 0);
        ASSERT_EQ(kline.Geometry().panes[0].minimum, before.minimum) << "the price pane's range stays";
        ASSERT_EQ(kline.Geometry().panes[0].maximum, before.maximum);
        view.GetScreen().UpdateWindow();
        const QImage ticked = pxr9::gui::GrabWindow(view.GetScreen());
        Paint();
        kline.Redraw();
        EXPECT_EQ(ticked, Paint()) << "the tick's repaint differs from a full repaint";
    }
}

// A new listing shows two bars. A tick of the newer one repaints from the middle of the older one
// on: the older bar's right half and the indicator line from it to the newer bar are drawn again,
// so the picture is the one a full repaint gives.
TEST_F(KLineTickRepaintTest, ATwoBarChartsTickRepaintsAsAFullRepaintWould)
{
    // Bands keep both panes' ranges while the newer close moves.
    AddChartFormula(L"BAND", L"TOP:CLOSE*0+1.12;BOTTOM:CLOSE*0+1.09;", true);
    AddChartFormula(L"JOIN", L"LINE:CLOSE;TOP:CLOSE*0+1.12;BOTTOM:CLOSE*0+1.09;", false);
    DeliverDays(2, RisingBar);
    ShowChart();
    CKLineWnd& kline = view.GetKLineWnd();
    kline.AddMainIndicator(L"BAND");
    kline.SetPaneCount(2);
    kline.SetIndicator(1, L"JOIN");
    Paint();
    ASSERT_EQ(kline.GetBarCount(), 2);
    const auto before = kline.Geometry().panes;

    DeliverDays(2, [](int day) {
        Ohlc bar = RisingBar(day);
        if (day == 1) {
            bar.close += 0.001f; // below its high
        }
        return bar;
    });
    kline.UpdateData(kCode, 0);
    for (const int pane : {0, 1}) {
        ASSERT_EQ(kline.Geometry().panes[pane].minimum, before[pane].minimum) << "pane " << pane << " keeps its range";
        ASSERT_EQ(kline.Geometry().panes[pane].maximum, before[pane].maximum) << "pane " << pane;
    }
    view.GetScreen().UpdateWindow();
    const QImage ticked = pxr9::gui::GrabWindow(view.GetScreen());
    Paint();
    kline.Redraw();
    EXPECT_EQ(ticked, Paint()) << "the tick's repaint differs from a full repaint";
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
