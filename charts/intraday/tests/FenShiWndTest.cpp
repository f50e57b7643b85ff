// The intraday chart in a window of its own over the minute store: what it reads from the store,
// how it paints (in both themes, pictures for a person to look at), and its mouse and keys.

#include "charts/intraday/FenShiWnd.h"
#include "testsupport/SourceTree.h"

#include "charts/drawing/LineAnchors.h"
#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/IntradayPalette.h"
#include "formula/FormularContent.h"
#include "marketdata/FormulaLists.h"

#include "foundation/ColorManager.h"
#include "foundation/ColorScheme.h"
#include "foundation/Config.h"
#include "foundation/ReadableColour.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "marketdata/UptrendData.h"
#include "outside/barfetch/KDataRecords.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/WindowTestSupport.h"
#include "ui/VirtualScreen.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace pxr9::intraday;
using namespace pxr9::marketdata::testing;
using pxr9::ui::testing::PixelAt;

namespace {

constexpr int kCode = 1;
constexpr int kKey = 0x080301;
constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr float kClose = 100.0f;

std::int32_t Day()
{
    return static_cast<std::int32_t>(Utc(2024, 1, 2));
}

std::int32_t At(int hour, int minute)
{
    return static_cast<std::int32_t>(Utc(2024, 1, 2, hour, minute));
}

// A full trading day 09:00 to 15:00 UTC: prices waving around the previous close.
void DeliverDay()
{
    std::vector<FeedUptrendItem> minutes;
    for (int k = 0; k <= 360; ++k) {
        const float price = kClose + static_cast<float>(0.8 * std::sin(k / 40.0) + 0.002 * k);
        minutes.push_back({At(9, 0) + 60 * k, price, price, static_cast<float>(10 + (k * 37) % 90)});
    }
    UptrendDelivery header{kCode, Day(), kClose, {0, 0, 0}, static_cast<std::int32_t>(minutes.size())};
    const auto block = Block(header, minutes);
    CData::GetInstance()->GetUptrendData().OnRecvUptrend(kCode, Day(), As<UptrendDelivery>(block));
}

} // namespace

class FenShiWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CFenShiWnd::ClearLastState();          // every chart starts from the defaults
        ApplyTheme(CColorManager::kDarkTheme); // whatever theme an earlier test of the program left
        sandbox.SetServerTime(static_cast<std::uint32_t>(At(16, 0)));
        DeliverDict({MakeDictRecord(kCode, kKey, u"EURUSD", u"EURUSD", u"", 2)});
        sandbox.UseDaySession(kCode);
        AddVolumeAndMacdFormulas();
        DeliverDay();

        ASSERT_TRUE(frame.Create(CRect(0, 0, kWidth, kHeight)));
        ASSERT_TRUE(screen.CreateHost(CRect(0, 0, kWidth, kHeight), &frame, 1));
        for (int layer = 0; layer < 3; ++layer) {
            screen.CreateLayer(layer);
        }
        screen.AddChild(&chart, nullptr, TRUE, CRect(0, 0, kWidth, kHeight));
        chart.SetActive(1);
        chart.SetCode(kCode, 0);
        chart.SetPaneCount(3);
        chart.SetIndicator(L"VOL");                                        // the first indicator pane is the active one
        chart.OnLButtonDown(200, chart.Geometry().GetPaneBodyTop(2) + 20); // the second becomes active
        chart.SetIndicator(L"MACD");
    }

    QImage Paint()
    {
        screen.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(screen);
    }

    static void ApplyTheme(int theme)
    {
        pxr9::testing::UseProgramTheme(theme);
        CConfig* config = CConfig::GetInstance();
        config->m_nStyle = theme;
        pxr9::foundation::ApplyThemeColors(config->m_clrScheme, theme);
    }

    // The mouse at a point of the chart, as the window layer knows it too.
    void MoveMouse(CPoint point)
    {
        CPoint onScreen = point;
        screen.ClientToScreen(&onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        chart.OnMouseMove(point.x, point.y);
    }

    CPoint MinutePoint(int index) const
    {
        return CPoint(static_cast<int>(chart.Geometry().IndexToX(index)),
                      static_cast<int>(chart.Geometry().ValueToY(chart.Minutes()[index]->fPrice, 0)));
    }

    MarketSandbox sandbox;
    pxr9::ui::testing::TopLevelFrame frame;
    CVirtualScreen screen;
    CFenShiWnd chart;
};

TEST_F(FenShiWndTest, ReadsTheDayFromTheStoreAndScalesItsPanes)
{
    ASSERT_EQ(chart.GetDaysLoaded(), 1);
    ASSERT_EQ(chart.Minutes().size(), 361U);
    EXPECT_FLOAT_EQ(chart.GetPreviousClose(), kClose);
    const FenShiPane& prices = chart.Geometry().panes[0];
    EXPECT_NEAR(prices.maximum - kClose, kClose - prices.minimum, 1e-4) << "symmetric around the close";
    const double unit = std::pow(10.0, -chart.GetPriceDigits());
    EXPECT_EQ(std::lround((prices.maximum - kClose) / unit) % 5, 0) << "in whole fives of price units";
    // One slot a minute of the session and one more: the day's line ends at the right edge.
    EXPECT_NEAR(chart.Geometry().pixelsPerMinute, (kWidth - 2 * 65 - 2) / 361.0, 1e-9);
    EXPECT_EQ(chart.GetPaneCount(), 3);
    EXPECT_EQ(chart.PaneIndicator(1)->Name(), CString(L"VOL"));
    EXPECT_EQ(chart.PaneIndicator(2)->Name(), CString(L"MACD"));
    EXPECT_EQ(chart.PaneIndicator(2)->Output().lineCount, 3);
    const FenShiPane& volume = chart.Geometry().panes[1];
    EXPECT_EQ(volume.minimum, 0.0);
    EXPECT_GE(volume.maximum, 99.0);
    ASSERT_EQ(chart.LegendEntriesOf(2).size(), 4U) << "MACD's title and its three lines";
}

TEST_F(FenShiWndTest, KeysMoveTheCrossHairOverTheMinutesAndStopAtTheEnds)
{
    chart.OnKeyDown(VK_LEFT);
    ASSERT_TRUE(chart.IsCrossHairShown());
    EXPECT_EQ(chart.LegendValueIndex(), 360) << "Left shows the cross-hair on the last minute";
    chart.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(chart.LegendValueIndex(), 360) << "no move past the last minute";
    chart.OnKeyDown(VK_LEFT);
    EXPECT_EQ(chart.LegendValueIndex(), 359);
    EXPECT_FALSE(chart.InfoTexts().empty()) << "the data box describes the minute";
    EXPECT_EQ(chart.InfoTexts()[3].first, CString(L"14:59"));
    chart.OnKeyDown(VK_ESCAPE);
    EXPECT_FALSE(chart.IsCrossHairShown());
    EXPECT_TRUE(chart.InfoTexts().empty());
}

// With the cross-hair shown the legend reads the minute under the mouse, held to the minute list:
// left of the first minute it reads the first, right of the last the last.
TEST_F(FenShiWndTest, TheLegendReadsTheCrossHairsMinuteHeldToTheMinutes)
{
    chart.ToggleCrossHair();
    const struct
    {
        const char* name;
        int x;
        int minute;
    } cases[] = {
        {"left of the first minute", 20, 0},
        {"right of the last minute", kWidth - 20, 360},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveMouse(CPoint(c.x, 100));
        EXPECT_EQ(chart.LegendValueIndex(), c.minute);
    }
}

TEST_F(FenShiWndTest, ClicksSelectAnIndicatorLineAndTheLegendTurnsLinesOff)
{
    // A click on the MACD pane's DIF line selects the indicator.
    const IndicatorLine& dif = chart.PaneIndicator(2)->Output().lines[0];
    const int index = 200;
    const CPoint onLine(static_cast<int>(chart.Geometry().IndexToX(index)),
                        static_cast<int>(std::lround(chart.Geometry().ValueToY(dif.values[index], 2))));
    chart.OnMouseMove(onLine.x, onLine.y);
    chart.OnLButtonDown(onLine.x, onLine.y);
    EXPECT_EQ(chart.GetSelectedIndicatorName(), CString(L"MACD"));
    EXPECT_EQ(chart.GetSelectedPane(), 2);
    chart.DeleteSelectedIndicator();
    EXPECT_EQ(chart.GetPaneCount(), 2) << "deleting a pane's indicator hides the pane";
    EXPECT_EQ(chart.GetActivePane(), 1);

    const CRect entry = chart.LegendEntriesOf(1).at(1).rect;
    chart.OnLButtonDown(entry.CenterPoint().x, entry.CenterPoint().y);
    EXPECT_EQ(chart.LegendEntriesOf(1)[1].lineShown, 0);
}

// A hidden pane's legend takes no clicks: where its title and line names stood lies another pane's
// plot now, and a click there neither selects the hidden indicator nor turns its lines off.
TEST_F(FenShiWndTest, AHiddenPanesLegendTakesNoClicks)
{
    const LegendEntries hidden = chart.LegendEntriesOf(2);
    ASSERT_GE(hidden.size(), 2u);
    const IndicatorLine& dif = chart.PaneIndicator(2)->Output().lines[0];
    const CPoint onLine(static_cast<int>(chart.Geometry().IndexToX(200)),
                        static_cast<int>(std::lround(chart.Geometry().ValueToY(dif.values[200], 2))));
    chart.OnMouseMove(onLine.x, onLine.y);
    chart.OnLButtonDown(onLine.x, onLine.y);
    ASSERT_EQ(chart.GetSelectedPane(), 2);
    chart.DeleteSelectedIndicator();
    ASSERT_EQ(chart.GetPaneCount(), 2);
    for (const auto& entry : hidden) {
        chart.OnLButtonDown(entry.rect.CenterPoint().x, entry.rect.CenterPoint().y);
        EXPECT_NE(chart.GetSelectedPane(), 2) << "the hidden pane's indicator was selected";
    }
    for (const auto& entry : chart.LegendEntriesOf(2))
        EXPECT_NE(entry.lineShown, 0) << "a line of the hidden pane was turned off";
}

TEST_F(FenShiWndTest, AMouseOverTheAxisShowsNoLabelsAndTheDataBoxJumpsAwayFromTheMouse)
{
    chart.ToggleCrossHair();
    const CPoint nearLeft = MinutePoint(10);
    MoveMouse(nearLeft);
    QImage picture = Paint();
    // The data box sits on the right while the mouse is near the left edge.
    const int right = kWidth - 2 * 65 - 1;
    const COLORREF fill = RGB(20, 20, 20); // the dark theme's data-box fill
    EXPECT_EQ(PixelAt(picture, right + 30, 3), fill);
    EXPECT_NE(PixelAt(picture, 65 + 30, 3), fill);
    MoveMouse(CPoint(20, 100)); // the left axis: no cross-hair, no labels
    picture = Paint();
    EXPECT_TRUE(chart.InfoTexts().empty());
}

// The data box keeps out of the cross-hair's way also when the arrow keys move it: Right puts the
// cross-hair on the first minute, at the box on the left, and the box goes right; Left from there
// puts it on the last minute, and the box comes back.
TEST_F(FenShiWndTest, TheDataBoxKeepsOutOfTheWayOfTheCrossHairTheArrowKeysMove)
{
    const int right = kWidth - 2 * 65 - 1;
    const COLORREF fill = RGB(20, 20, 20); // the dark theme's data-box fill
    const struct
    {
        UINT key;
        bool boxOnRight;
    } steps[] = {{VK_RIGHT, true}, {VK_ESCAPE, true}, {VK_LEFT, false}};
    for (const auto& step : steps) {
        chart.OnKeyDown(step.key);
        if (!chart.IsCrossHairShown()) {
            continue;
        }
        const QImage picture = Paint();
        EXPECT_EQ(PixelAt(picture, right + 30, 3) == fill, step.boxOnRight) << "key " << step.key;
        EXPECT_EQ(PixelAt(picture, 65 + 30, 3) == fill, !step.boxOnRight) << "key " << step.key;
    }
}

// The data box writes a minute's price, change and percent in the rise, fall or neutral colour of
// its change against the previous close, each readable on the box's fill in both themes.
TEST_F(FenShiWndTest, TheDataBoxPriceRowsReadOnItsFillForARiseAFallAndNoChange)
{
    chart.ToggleCrossHair();
    struct Case
    {
        const char* name;
        int minute;
        int direction; // of its price against the previous close
    };
    const Case cases[] = {{"unchanged", 0, 0}, {"a rise", 20, 1}, {"a fall", 150, -1}};
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        chart.ApplyTheme();
        const COLORREF fill = pxr9::intraday::LoadIntradayPalette().dataBoxFill;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(theme == CColorManager::kDarkTheme ? "dark, " : "light, ") + c.name);
            const float change = chart.Minutes()[static_cast<std::size_t>(c.minute)]->fPrice - kClose;
            ASSERT_EQ(change > 0.0f ? 1 : change < 0.0f ? -1 : 0, c.direction);
            MoveMouse(MinutePoint(c.minute));
            const auto& texts = chart.InfoTexts();
            ASSERT_GE(texts.size(), 10u);
            for (const std::size_t row : {5u, 7u, 9u}) // the price, the change, the percent
                EXPECT_GE(pxr9::foundation::ContrastRatio(texts[row].second, fill), pxr9::foundation::kTextContrast)
                    << "row " << row << " \"" << texts[row].first.ToUtf8() << "\"";
        }
    }
}

// The cross-hair's label over an indicator pane writes the value with the decimals the format table
// gives the indicator's values (RSI: two), not with those of the pane's scale (none).
TEST_F(FenShiWndTest, TheCrossHairLabelWritesAnIndicatorsValueWithItsValueDecimals)
{
    AddFormula(L"RSI", L"RSI1:50+(CLOSE-100)*20;");
    chart.SetIndicator(L"RSI"); // into the second pane, the active one
    ASSERT_EQ(chart.PaneIndicator(2)->Name(), CString(L"RSI"));
    const auto& g = chart.Geometry();
    const int y = g.GetPaneDrawTop(2) + (g.GetPaneDrawBottom(2) - g.GetPaneDrawTop(2)) / 3;
    MoveMouse(CPoint(300, y));
    CString expected;
    expected.Format(L"%.2f", static_cast<double>(g.YToValue(y, 2)));
    EXPECT_EQ(chart.CrossHairValueText(), expected);
}

// Pictures of the chart with three panes and the cross-hair, in both themes, for a person to look
// at; each checked for what a reader needs: the price line and the average line in their colours,
// the volume columns, and axis labels that read against the background.
// The last price's box stands on the right axis over a percent label: the label is left out, not
// drawn half under the box (its lower half peeking out below it).
TEST_F(FenShiWndTest, TheLastPricesBoxCoversNoHalfOfAnAxisLabel)
{
    const FenShiPane& prices = chart.Geometry().panes[0];
    const float level = static_cast<float>(kClose + (prices.maximum - kClose) * 2 / 5); // a grid level's price
    CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, MakeQuote(kCode, kKey, level, At(15, 0)),
                                                        CMarketData::kModePageSingle);
    chart.UpdateData(kCode, 0);
    screen.InvalidateChild(0, &chart);
    const QImage picture = Paint();
    const int y = static_cast<int>(std::lround(chart.Geometry().ValueToY(level, 0)));
    const int axisLeft = kWidth - chart.Geometry().axisWidth;
    const COLORREF background = PixelAt(picture, kWidth - 2, y + 14);
    // The box's rows end at the line; the label's lower half would show in the rows below it.
    int ink = 0;
    for (int row = y + 1; row <= y + 5; ++row) {
        for (int x = axisLeft + 4; x < kWidth - 2; ++x)
            ink += PixelAt(picture, x, row) != background ? 1 : 0;
    }
    EXPECT_EQ(0, ink) << "the label under the box at row " << y;
}

// The ask and bid prices in boxes beside their lines, where the placement and the page's switches
// put them: the box's frame shows along its edge next to the line, and nowhere else in the plot.
TEST_F(FenShiWndTest, TheAskAndBidBoxesStandWhereThePlacementAndTheSwitchesPutThem)
{
    struct Case
    {
        const char* name;
        BidAskBoxes placement;
        int askShown;
        int bidShown;
        bool askBesideAxis;
        bool bidBesideAxis;
        bool askAtLeft;
    };
    const Case cases[] = {
        {"both beside the axis", BidAskBoxes::BesideAxis, 1, 1, true, true, false},
        {"ask switched off", BidAskBoxes::BesideAxis, 0, 1, false, true, false},
        {"bid switched off", BidAskBoxes::BesideAxis, 1, 0, true, false, false},
        {"the ask alone at the left", BidAskBoxes::AskAtPlotLeft, 1, 1, false, false, true},
        {"no boxes", BidAskBoxes::None, 1, 1, false, false, false},
    };
    constexpr float kAsk = 100.5f;
    constexpr float kBid = 99.5f;
    MarketInfo quote = MakeQuote(kCode, kKey, kClose, At(15, 0));
    quote.fBuy = kAsk;
    quote.fSell = kBid;
    CData::GetInstance()->GetMarketData().SaveOneMarket(kCode, quote, CMarketData::kModePageSingle);
    chart.UpdateData(kCode, 0);
    const int askY = pxr9::drawing::RoundFloatSnap(static_cast<float>(chart.Geometry().ValueToY(kAsk, 0)));
    const int bidY = pxr9::drawing::RoundFloatSnap(static_cast<float>(chart.Geometry().ValueToY(kBid, 0)));
    const int boxRight = kWidth - chart.Geometry().axisWidth - 4;
    const int plotLeft = chart.Geometry().GetPlotLeft();
    for (const Case& c : cases) {
        IntradayPalette palette = chart.Palette();
        palette.bidAskBoxes = c.placement;
        chart.SetPalette(palette);
        chart.SetShowAskLine(c.askShown);
        chart.SetShowBidLine(c.bidShown);
        chart.Redraw();
        const QImage picture = Paint();
        // Frame pixels along a row between two x positions.
        const auto frameAlong = [&](int row, int from, int to) {
            int count = 0;
            for (int x = from; x < to; ++x)
                count += PixelAt(picture, x, row) == palette.priceBoxFrame ? 1 : 0;
            return count;
        };
        // The ask box's lower edge one row above the gap over the ask line; the bid box's upper
        // edge two rows below the bid line; the left box's lower edge on the row over the line.
        EXPECT_EQ(frameAlong(askY - 2, boxRight - 20, boxRight - 3) > 10, c.askBesideAxis) << c.name;
        EXPECT_EQ(frameAlong(bidY + 2, boxRight - 20, boxRight - 3) > 10, c.bidBesideAxis) << c.name;
        EXPECT_EQ(frameAlong(askY - 1, plotLeft + 3, plotLeft + 20) > 10, c.askAtLeft) << c.name;
        int anywhere = 0;
        for (int y = chart.Geometry().GetPaneDrawTop(0); y < chart.Geometry().GetPaneDrawBottom(0); ++y)
            anywhere += frameAlong(y, plotLeft, boxRight + 1);
        EXPECT_EQ(anywhere > 0, c.askBesideAxis || c.bidBesideAxis || c.askAtLeft) << c.name;
        if (c.askBesideAxis && c.bidBesideAxis) {
            const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("charts").string());
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(folder + "/intraday-bid-ask-boxes.png"));
        }
    }
}

// The configuration's value axis side and price tag place choose the ask and bid boxes.
TEST(IntradayPalette, TheAxisSwitchesChooseTheBidAndAskBoxes)
{
    struct Case
    {
        bool axisOnRight;
        bool outerTags;
        BidAskBoxes boxes;
    };
    const Case cases[] = {
        {true, true, BidAskBoxes::BesideAxis},
        {true, false, BidAskBoxes::AskAtPlotLeft},
        {false, true, BidAskBoxes::None},
        {false, false, BidAskBoxes::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BidAskBoxesOf(c.axisOnRight, c.outerTags), c.boxes) << c.axisOnRight << c.outerTags;
}

// The white price of the last-price, ask and bid boxes reads against their fill in both themes.
TEST_F(FenShiWndTest, ThePriceBoxesTextReadsAgainstItsFillInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        chart.ApplyTheme();
        const IntradayPalette& palette = chart.Palette();
        EXPECT_GE(pxr9::foundation::ContrastRatio(palette.priceBoxText, palette.priceBoxFill), 4.5) << theme;
    }
    ApplyTheme(CColorManager::kDarkTheme);
}

TEST_F(FenShiWndTest, PicturesInBothThemes)
{
    const double ratio = qGuiApp->devicePixelRatio();
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("charts").string());
    QDir().mkpath(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        chart.ApplyTheme();
        chart.OnKeyDown(VK_LEFT);
        chart.OnKeyDown(VK_LEFT);
        const QImage picture = Paint();
        ASSERT_FALSE(picture.isNull());
        const QString name = QString("%1/intraday-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        const auto at = [&picture, ratio](int x, int y) {
            return PixelAt(picture, static_cast<int>(x * ratio), static_cast<int>(y * ratio));
        };
        const COLORREF background = at(kWidth / 2, chart.Geometry().timeAxisTop + 8);
        const bool light = theme == CColorManager::kLightTheme;
        // The price line is drawn in the theme's price colour where it crosses minute 100.
        const CPoint price = MinutePoint(100);
        int found = 0;
        for (int dy = -2; dy <= 2; ++dy) {
            found += at(price.x, price.y + dy) == (light ? RGB(0, 0, 0) : RGB(255, 255, 255)) ? 1 : 0;
        }
        EXPECT_GT(found, 0) << "price line, theme " << theme;
        // The volume pane shows its columns.
        const int volumeBottom = chart.Geometry().GetPaneDrawBottom(1);
        EXPECT_EQ(at(price.x, volumeBottom - 1), RGB(192, 192, 0)) << theme;
        // The left axis labels read against the background (4.5:1 for text).
        double best = 0.0;
        for (int y = 20; y < 170; ++y) {
            for (int x = 5; x < 60; ++x) {
                best = std::max(best, pxr9::foundation::ContrastRatio(at(x, y), background));
            }
        }
        EXPECT_GE(best, 4.5) << theme;
    }
    ApplyTheme(CColorManager::kDarkTheme);
}

TEST_F(FenShiWndTest, ANewChartStartsFromTheLastChangedViewAndALayoutBlockBringsItsOwnBack)
{
    chart.ToggleCrossHair();
    const std::vector<std::uint8_t> block = chart.SaveStateBlock(StateLines::Included);

    CFenShiWnd next;
    screen.AddChild(&next, nullptr, FALSE, CRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(next.GetPaneCount(), 3) << "the last state";
    EXPECT_TRUE(next.IsCrossHairShown());
    EXPECT_EQ(next.PaneIndicator(2)->Name(), CString(L"MACD"));

    CFenShiWnd::ClearLastState();
    CFenShiWnd fresh;
    screen.AddChild(&fresh, nullptr, FALSE, CRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(fresh.GetPaneCount(), 1) << "the defaults: the price pane alone";
    EXPECT_FALSE(fresh.IsCrossHairShown());
    fresh.LoadState(block);
    EXPECT_EQ(fresh.GetPaneCount(), 3);
    EXPECT_TRUE(fresh.IsCrossHairShown());
    EXPECT_EQ(fresh.GetActivePane(), 1);
    EXPECT_NEAR(fresh.Geometry().panes[1].weight, chart.Geometry().panes[1].weight, 1e-12);
}

TEST_F(FenShiWndTest, ASavedBlockBringsBackKnownMainChartIndicatorsEachOnceAndOneWithoutOverlay)
{
    for (const wchar_t* name : {L"AVGFIVE", L"AVGTEN"}) {
        AddFormula(name, L"M:MA(CLOSE,5);");
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(name)->m_fixed.mainChart = 1;
    }
    // A damaged or made-up layout: the same name a thousand times, an unknown one, a pane formula.
    FenShiStateContent content;
    content.mainIndicators.assign(1000, CString(L"AVGFIVE"));
    content.mainIndicators.push_back(L"NOSUCH");
    content.mainIndicators.push_back(L"MACD");
    content.mainIndicators.push_back(L"AVGTEN");
    chart.LoadState(WriteFenShiState(content));
    EXPECT_EQ(chart.GetMainIndicatorNames(), std::vector<CString>{L"AVGFIVE"}) << "overlay off: one";

    content.view.overlay = 1;
    chart.LoadState(WriteFenShiState(content));
    EXPECT_EQ(chart.GetMainIndicatorNames(), (std::vector<CString>{L"AVGFIVE", L"AVGTEN"}));
}
