// The chart page's texts read whole and in the interface's script: the title bar over the K-line,
// intraday and tick charts, the intraday chart's legend, the indicator bar under them and the
// price and quote panels of the quick-trade column beside them, in each language, on a wide page
// and on a page as narrow as a quarter of a four-chart page.

#include "TitleBarFixture.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartCommands.h"
#include "charts/widgets/ZhiBiaoSwitchWnd.h"
#include "marketdata/MarketData.h"

#include "testsupport/WindowTextCheck.h"

#include <algorithm>

namespace pxr9::kline::testing {
namespace {

class ChartPageTexts : public TitleBarFixture
{
protected:
    void SetUp() override
    {
        TitleBarFixture::SetUp();
        if (view.GetPageFields().indicatorBarSwitch == 0) {
            view.OnChartCommand(kCmdIndicatorBar); // the indicator bar under the charts is shown too
        }
        // A quote of the page's symbol, as the feed stores it: the quick-trade column shows its
        // fields beside the charts.
        MarketInfo quote = MakeQuote(kCode, kCategoryKey, 1.101f, DayTime(5));
        quote.fPreClose = 1.102f;
        CMarketData& store = CData::GetInstance()->GetMarketData();
        store.SaveOneMarket(kCode, quote, CMarketData::kModePageSingle);
        store.FlushNotify();
        pxr9::gui::MessagePump::ProcessPending();
        view.GetTradeColumn().MarketWnd().Redraw();
    }

    void TearDown() override
    {
        EXPECT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        pxr9::gui::MessagePump::ProcessPending();
        TitleBarFixture::TearDown();
    }
};

struct ShownChart
{
    const char* name;
    int mode;
};

TEST_F(ChartPageTexts, EachChartsTextsFitAndAreInTheInterfacesScriptInEachLanguageAndWidth)
{
    constexpr ShownChart kCharts[] = {{"K-line", charts::kChartModeKLine},
                                      {"intraday", charts::kChartModeIntraday},
                                      {"tick", charts::kChartModeTick}};
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language.id)); // tells the page
        pxr9::gui::MessagePump::ProcessPending();
        for (const int width : {1200, 480}) {
            for (const ShownChart& chart : kCharts) {
                view.SwitchChart(chart.mode);
                Resize(width);
                view.GetTradeColumn().MarketWnd().Redraw();
                EXPECT_TRUE(ui::testing::TextsReadWell(view, language.script))
                    << language.name << ", " << chart.name << " chart, " << width << " pixels";
            }
        }
    }
}

bool Reports(const pxr9::gui::IPaintedTexts& window, const CString& text)
{
    const std::vector<pxr9::gui::PaintedCaption> texts = window.GetPaintedTexts();
    return std::any_of(texts.begin(), texts.end(),
                       [&text](const pxr9::gui::PaintedCaption& caption) { return caption.text == text; });
}

// Texts of the language tables the page paints itself.
constexpr UINT kSellLabelText = 20592;
constexpr UINT kBuyLabelText = 20596;
constexpr UINT kShownListText = 12097; // the indicator bar's first mode button
constexpr UINT kIntradayCaptionText = 20572;

TEST_F(ChartPageTexts, TheIntradayLegendPanelsAndIndicatorBarReportTheTextsTheyPaint)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language.id));
        pxr9::gui::MessagePump::ProcessPending();
        const CPriceWnd& price = view.GetTradeColumn().PriceWnd();
        EXPECT_TRUE(Reports(price, L"EURUSD")) << language.name;
        EXPECT_TRUE(Reports(price, LoadLangText(kSellLabelText))) << language.name;
        EXPECT_TRUE(Reports(price, LoadLangText(kBuyLabelText))) << language.name;
        EXPECT_TRUE(Reports(view.GetIndicatorBar(), LoadLangText(kShownListText))) << language.name;

        view.SwitchChart(charts::kChartModeIntraday);
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_TRUE(Reports(view.GetFenShiWnd(), LoadLangText(kIntradayCaptionText))) << language.name;
    }
}

TEST_F(ChartPageTexts, TheKLineCrossHairInformationSpeaksTheNewLanguageAtOnce)
{
    constexpr UINT kOpenLabelText = 20476;
    CKLineWnd& kline = view.GetKLineWnd();
    const KLineGeometry& g = kline.Geometry();
    const int x = g.IndexToX(kline.GetFirstShown() + 10) + g.barWidth / 2;
    kline.OnMouseEnter();
    kline.OnMouseMove(x, g.GetPaneTop(0) + 60);
    kline.ToggleCrossHair();
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language.id)); // tells the page
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_GT(kline.GetCrossInfo().size(), 2u) << language.name;
        EXPECT_EQ(kline.GetCrossInfo()[1].text, LoadLangText(kOpenLabelText)) << language.name;
    }
    kline.ToggleCrossHair();
}

} // namespace
} // namespace pxr9::kline::testing
