// Drawing on the chart page's intraday and tick charts as the user meets it: lines drawn with the
// mouse land on the minute (tick) and price clicked, are kept in the pane's file and come back with
// the symbol; the page sends the tool commands to the chart kind of its mode; a dragged end beyond
// the last tick shifts the whole line. Pictures of both charts with drawn lines are written beside
// the test program for a person to look at.

#include "KLineChartFixture.h"

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineFileFormat.h"
#include "charts/drawing/FenShiDrawLine.h"
#include "charts/drawing/LineAnchors.h"
#include "charts/drawing/TickDrawLine.h"
#include "charts/intraday/FenShiDrawingChart.h"
#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/TickDrawingChart.h"
#include "charts/kline/ChartPageDrawing.h"
#include "marketdata/DetailData.h"
#include "marketdata/UptrendData.h"
#include "outside/barfetch/KDataRecords.h"
#include "platform/core/Paths.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "testsupport/AnsweredMessages.h"

#include <QDir>

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace pxr9::kline::testing {
namespace {

using namespace pxr9::drawing;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;

constexpr float kClose = 1.2F;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

class ChartPageLineTools : public KLineChartFixture
{
protected:
    static std::int32_t MinuteAt(int hour, int minute)
    {
        return static_cast<std::int32_t>(kFirstDay + hour * 3600 + minute * 60);
    }

    void SetUp() override
    {
        CFenShiWnd::ClearLastState();
        CTickWnd::ClearLastState();
        KLineChartFixture::SetUp();
        ASSERT_TRUE(LogInTrader());
        sandbox.SetServerTime(static_cast<std::uint32_t>(MinuteAt(16, 0)));
        sandbox.UseDaySession(kCode);
        AddVolumeAndMacdFormulas();
        ResetKinds();
    }

    void TearDown() override
    {
        ResetKinds(); // the armed tools are process-wide: later tests click freely
        KLineChartFixture::TearDown();
    }

    static void ResetKinds()
    {
        for (const ChartKind kind : {ChartKind::KLine, ChartKind::Intraday, ChartKind::Tick}) {
            CurrentTool(kind) = kToolNone;
            SelectedPane(kind) = 0;
        }
        CFenShiDrawLine::g_HitShape = ShapeRecord{};
        CTickDrawLine::g_HitShape = ShapeRecord{};
    }

    // The first `count` minutes of a trading day 09:00 to 15:00 of the page's code: prices waving
    // around the previous close.
    static void DeliverMinutes(int count = 361)
    {
        const auto day = static_cast<std::int32_t>(kFirstDay);
        std::vector<FeedUptrendItem> minutes;
        for (int k = 0; k < count; ++k) {
            const float price = kClose + static_cast<float>(0.004 * std::sin(k / 40.0));
            minutes.push_back({MinuteAt(9, 0) + 60 * k, price, price, static_cast<float>(10 + (k * 37) % 90)});
        }
        UptrendDelivery header{kCode, day, kClose, {0, 0, 0}, static_cast<std::int32_t>(minutes.size())};
        const auto block = Block(header, minutes);
        CData::GetInstance()->GetUptrendData().OnRecvUptrend(kCode, day, As<UptrendDelivery>(block));
    }

    // Ticks first..last of the page's code, four a second.
    static void DeliverTicks(int first, int last) { DeliverWaveTicks(first, last, kClose); }

    void ShowIntraday(int panes = 1, int minutes = 361)
    {
        DeliverMinutes(minutes);
        ShowChart();
        view.OnChartCommand(kCmdIntradayChart);
        view.OnChartCommand(kCmdPaneCountFirst + static_cast<UINT>(panes - 1));
        Pump();
        Paint();
        ASSERT_EQ(view.GetChartMode(), charts::kChartModeIntraday);
        ASSERT_EQ(intraday().Minutes().size(), static_cast<std::size_t>(minutes));
    }

    void ShowTicks()
    {
        DeliverTicks(1, 400);
        ASSERT_NO_FATAL_FAILURE(ShowTickChart());
        ASSERT_GT(tick().GetTickCount(), 100);
    }

    void ShowTickChart()
    {
        ShowChart();
        view.OnChartCommand(kCmdTickChart);
        Pump();
        Paint();
        ASSERT_EQ(view.GetChartMode(), charts::kChartModeTick);
    }

    CFenShiWnd& intraday() { return view.GetFenShiWnd(); }
    CTickWnd& tick() { return view.GetTickWnd(); }
    ChartPageDrawing& Drawing() { return *view.GetDrawing(); }

    void Command(UINT command)
    {
        view.SendMessage(WM_COMMAND, command, 0);
        Pump();
    }
    void Move(CPoint point)
    {
        view.GetScreen().SendMessage(WM_MOUSEMOVE, 0, MouseMessage(point.x, point.y));
        Pump();
    }
    void Press(CPoint point)
    {
        view.GetScreen().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(point.x, point.y));
    }
    void Release(CPoint point) { view.GetScreen().SendMessage(WM_LBUTTONUP, 0, MouseMessage(point.x, point.y)); }
    void Click(CPoint point)
    {
        Move(point);
        Press(point);
        Release(point);
        Pump();
    }

    // Minute `index` at price `price` on the intraday price pane.
    CPoint MinutePoint(int index, float price)
    {
        const auto& geometry = intraday().Geometry();
        return CPoint(static_cast<int>(geometry.IndexToX(index)), static_cast<int>(geometry.ValueToY(price, 0)));
    }
    // Visible tick `offset` on the tick chart's price pane, at `price`.
    CPoint TickPoint(int offset, float price)
    {
        const auto& geometry = tick().GetGeometry();
        return CPoint(static_cast<int>(geometry.IndexToX(tick().GetFirstIndex() + offset)),
                      static_cast<int>(geometry.ValueToY(price, 0)));
    }

    CDrawLineCtrl& ToolOf(ChartKind kind, int pane)
    {
        if (kind == ChartKind::Tick)
            return Drawing().TickTool(pane);
        return Drawing().IntradayTool(pane);
    }

    // A horizontal line across the middle of a shown pane of the chart shown.
    template <typename Geometry>
    void DrawAcross(ChartKind kind, const Geometry& geometry, int pane)
    {
        ASSERT_GT(geometry.GetPaneDrawBottom(pane), geometry.GetPaneDrawTop(pane)) << "pane " << pane << " shown";
        const std::size_t before = ToolOf(kind, pane).GetLines().size();
        Command(kCmdDrawFirstTool + 3); // 702, the horizontal line
        Click(CPoint(300, (geometry.GetPaneDrawTop(pane) + geometry.GetPaneDrawBottom(pane)) / 2));
        ASSERT_EQ(ToolOf(kind, pane).GetLines().size(), before + 1) << "pane " << pane;
    }

    // A horizontal line across the middle of each of the five shown panes of the chart shown; 727
    // then deletes the selected line of the last pane, and 729 the lines of every pane and their
    // files' lines.
    template <typename Geometry>
    void ExpectDeleteCommandsReachEveryPane(ChartKind kind, const Geometry& geometry)
    {
        for (int pane = 0; pane < PaneDrawTools::kPaneCount; ++pane) {
            DrawAcross(kind, geometry, pane);
            ASSERT_EQ(ToolOf(kind, pane).GetLines().size(), 1U) << "pane " << pane;
        }
        constexpr int kLastPane = PaneDrawTools::kPaneCount - 1;
        Move(ToolOf(kind, kLastPane).GetLines().front().first_point);
        ASSERT_EQ(SelectedPane(kind), kLastPane);
        Command(kCmdDeleteSelectedLine);
        EXPECT_TRUE(ToolOf(kind, kLastPane).GetLines().empty()) << "727 reaches the last pane's tool";
        for (int pane = 0; pane < kLastPane; ++pane)
            EXPECT_EQ(ToolOf(kind, pane).GetLines().size(), 1U) << "only the selected line goes, pane " << pane;

        Command(kCmdDeleteAllLines);
        for (int pane = 0; pane < PaneDrawTools::kPaneCount; ++pane) {
            EXPECT_TRUE(ToolOf(kind, pane).GetLines().empty()) << "729 reaches pane " << pane;
            std::ifstream file(ToolOf(kind, pane).GetFilePath(kCode).ToUtf8(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            EXPECT_EQ(text.str(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") << "pane " << pane << "'s file";
        }
    }

    std::string FileText(const std::string& relative) const
    {
        std::ifstream in(sandbox.Path("UserData/80001/" + relative), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    void SavePicture(const QImage& image, const char* name) const
    {
        image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
    }
};

TEST_F(ChartPageLineTools, ALineDrawnOnTheIntradayChartLandsOnTheMinuteAndPriceClickedAndComesBackFromItsFile)
{
    ShowIntraday();
    const auto& minutes = intraday().Minutes();
    const CPoint first = MinutePoint(60, kClose + 0.002F);
    const CPoint second = MinutePoint(200, kClose - 0.002F);
    Command(kCmdDrawFirstTool); // the trend line
    EXPECT_EQ(CurrentTool(ChartKind::Intraday), kLineTrend);
    EXPECT_EQ(CurrentTool(ChartKind::KLine), kToolNone) << "the intraday page arms the intraday tool only";
    Click(first);
    Click(second);

    ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
    const DrawLineItem line = Drawing().IntradayTool(0).GetLines().front();
    EXPECT_EQ(line.type, kLineTrend);
    EXPECT_EQ(line.begin_time, minutes[60]->nTime) << "the minute clicked first";
    EXPECT_EQ(line.end_time, minutes[200]->nTime) << "the minute clicked second";
    EXPECT_EQ(line.begin_offset, 0.0);
    const float pricePerPixel =
        static_cast<float>((intraday().Geometry().panes[0].maximum - intraday().Geometry().panes[0].minimum) /
                           (intraday().Geometry().panes[0].height - 19));
    EXPECT_NEAR(line.begin_price, kClose + 0.002F, pricePerPixel);
    EXPECT_NEAR(line.end_price, kClose - 0.002F, pricePerPixel);
    EXPECT_EQ(line.first_point.x, first.x);
    EXPECT_EQ(CurrentTool(ChartKind::Intraday), kToolNone) << "each line needs its tool again";
    EXPECT_TRUE(Drawing().Tool(0).GetLines().empty()) << "nothing on the K-line chart";

    const std::string file = FileText(std::string("FenShi_DrawLineData/") + std::to_string(kCode) + ".xml");
    EXPECT_NE(file.find("type=\"24\""), std::string::npos) << file;
    EXPECT_NE(file.find("begin_time=\"" + std::to_string(minutes[60]->nTime) + "\""), std::string::npos) << file;
    EXPECT_EQ(file.find("pointX_offset"), std::string::npos) << "an intraday file has no K-line attribute";

    // The line is on the picture, in its colour, along the segment between the clicks.
    const QImage picture = Paint();
    SavePicture(picture, "chart_page_intraday_line.png");
    const CPoint middle((first.x + second.x) / 2, (first.y + second.y) / 2);
    bool onLine = false;
    for (int dy = -2; dy <= 2 && !onLine; ++dy)
        onLine = PixelAt(picture, middle.x, middle.y + dy) == kMagenta;
    EXPECT_TRUE(onLine) << "the drawn line crosses the middle of the two clicks";

    // Another symbol has no lines; the first one's come back from its file.
    view.SetSymbol(kCode + 1, kCategoryKey, -1, 0);
    Pump();
    EXPECT_TRUE(Drawing().IntradayTool(0).GetLines().empty());
    view.SetSymbol(kCode, kCategoryKey, -1, 0);
    Pump();
    Paint();
    ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
    const DrawLineItem back = Drawing().IntradayTool(0).GetLines().front();
    EXPECT_EQ(back.begin_time, line.begin_time);
    EXPECT_EQ(back.end_time, line.end_time);
    EXPECT_FLOAT_EQ(back.begin_price, line.begin_price);
    EXPECT_EQ(back.first_point, line.first_point) << "placed where it was drawn";
}

TEST_F(ChartPageLineTools, ASecondClickBeyondTheLastMinuteEndsTheLineOnIt)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(MinuteAt(11, 0)));
    ShowIntraday(1, 121); // 09:00 to 11:00: the rest of the session is still empty
    const auto& minutes = intraday().Minutes();
    const int last = static_cast<int>(minutes.size()) - 1;
    Command(kCmdDrawFirstTool + 1); // 700, the segment
    Click(MinutePoint(30, kClose));
    Click(MinutePoint(250, kClose + 0.002F));
    ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
    const DrawLineItem line = Drawing().IntradayTool(0).GetLines().front();
    EXPECT_EQ(line.end_time, minutes.back()->nTime);
    EXPECT_EQ(line.second_point.x, MinutePoint(last, kClose).x);
}

// A line placed right of the last minute (the rest of the session still empty) stands on the last
// minute and shows at once, not only when the next minute arrives.
TEST_F(ChartPageLineTools, ALinePlacedRightOfTheLastMinuteStandsOnItAndShowsAtOnce)
{
    sandbox.SetServerTime(static_cast<std::uint32_t>(MinuteAt(11, 0)));
    ASSERT_NO_FATAL_FAILURE(ShowIntraday(1, 121)); // 09:00 to 11:00
    const auto& minutes = intraday().Minutes();
    const int last = static_cast<int>(minutes.size()) - 1;
    const int lastX = MinutePoint(last, kClose).x;
    struct Case
    {
        const char* tool;
        UINT command;
        int pixelsRight; // of the last minute
    };
    const Case cases[] = {
        {"horizontal line, far right", kCmdDrawFirstTool + 3, 200},
        {"horizontal line, one minute right", kCmdDrawFirstTool + 3,
         static_cast<int>(std::ceil(intraday().Geometry().pixelsPerMinute))},
        {"up arrow, far right", kCmdDrawFirstTool + 21, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        Command(kCmdDeleteAllLines);
        Command(c.command);
        const CPoint at(lastX + c.pixelsRight, MinutePoint(60, kClose + 0.002F).y);
        Click(at);
        ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
        const DrawLineItem line = Drawing().IntradayTool(0).GetLines().front();
        EXPECT_EQ(line.begin_time, minutes.back()->nTime) << "placed on the last minute";
        EXPECT_EQ(line.begin_offset, 0.0);
        const QImage picture = Paint();
        if (line.type == kLineHorizontal) {
            EXPECT_EQ(PixelAt(picture, MinutePoint(30, kClose).x, line.first_point.y), kMagenta) << "drawn";
        } else {
            EXPECT_EQ(line.first_point.x, lastX - kArrowTipShift) << "the tip on the last minute";
            int shaft = 0; // the arrow's shaft, x 6..10 of its cell, y 6..14
            for (int y = line.first_point.y + 6; y < line.first_point.y + 15; ++y) {
                for (int x = line.first_point.x + 6; x < line.first_point.x + 11; ++x)
                    shaft += PixelAt(picture, x, y) == kMagenta ? 1 : 0;
            }
            EXPECT_GT(shaft, 10) << "drawn";
        }
    }
}

TEST_F(ChartPageLineTools, IntradayTextAndArrowsShowInTheirColourOverTheChartBackground)
{
    ShowIntraday();
    Command(kCmdDrawFirstTool + 21); // 720, the up arrow
    ASSERT_EQ(CurrentTool(ChartKind::Intraday), kLineUpArrow);
    const CPoint at = MinutePoint(100, kClose);
    Click(at);
    ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
    const DrawLineItem arrow = Drawing().IntradayTool(0).GetLines().front();
    EXPECT_EQ(arrow.color, kNewLineColor);
    EXPECT_EQ(arrow.display_color, XorColor(kNewLineColor, intraday().Palette().background))
        << "mixed with the background for the inverting blit";
    EXPECT_EQ(arrow.first_point.x, at.x - kArrowTipShift) << "the tip stands on the minute";
    const QImage picture = Paint();
    // The arrow's shaft (x 6..10 of its cell, y 6..14) shows the line colour.
    EXPECT_EQ(PixelAt(picture, arrow.first_point.x + 8, arrow.first_point.y + 10), kMagenta);
}

// A theme change mixes the texts and the placed arrows of the intraday and tick charts with the new
// background, as their painter blits them; other lines keep their own colour.
TEST_F(ChartPageLineTools, AThemeChangeMixesIntradayTextsAndArrowsWithTheNewBackground)
{
    ShowIntraday();
    DrawLineItem text;
    text.type = kLineText;
    text.text = L"note";
    text.font = DefaultTextFont();
    text.begin_time = intraday().Minutes()[100]->nTime;
    text.begin_price = kClose;
    text.color = text.display_color = RGB(255, 0, 0);
    DrawLineItem arrow = text;
    arrow.type = kLineUpArrow;
    arrow.text.Empty();
    DrawLineItem trend = arrow;
    trend.type = kLineTrend;
    trend.end_time = intraday().Minutes()[150]->nTime;
    trend.end_price = kClose;
    const std::array<DrawLineItem, 3> lines{text, arrow, trend};
    Drawing().IntradayTool(0).AddRestoredLines(std::span(lines));
    Drawing().TickTool(0).AddRestoredLines(std::span(lines));

    for (const int theme : {1, 0}) {
        ApplyTheme(theme);
        const COLORREF background = intraday().Palette().background;
        for (CDrawLineCtrl* tool :
             std::initializer_list<CDrawLineCtrl*>{&Drawing().IntradayTool(0), &Drawing().TickTool(0)}) {
            ASSERT_EQ(tool->GetLines().size(), 3U);
            for (const DrawLineItem& line : tool->GetLines()) {
                const COLORREF shown = line.type == kLineTrend ? RGB(255, 0, 0) : XorColor(RGB(255, 0, 0), background);
                EXPECT_EQ(line.display_color, shown) << "theme " << theme << " type " << line.type;
                EXPECT_EQ(line.color, RGB(255, 0, 0)) << "the chosen colour stays";
            }
        }
    }
}

TEST_F(ChartPageLineTools, DeleteCommandsRemoveTheLinesOfEveryIntradayAndTickPane)
{
    ShowIntraday(5);
    ExpectDeleteCommandsReachEveryPane(ChartKind::Intraday, intraday().Geometry());
    ShowTicks();
    tick().SetPaneCount(5);
    Pump();
    Paint();
    ExpectDeleteCommandsReachEveryPane(ChartKind::Tick, tick().GetGeometry());
}

// The snail calendar belongs to the K-line chart: deleting the intraday or tick chart's lines leaves
// it on; deleting the K-line chart's lines turns it off.
TEST_F(ChartPageLineTools, OnlyDeletingTheKLineLinesTurnsTheSnailCalendarOff)
{
    ShowChart();
    Pump();
    ASSERT_EQ(view.GetChartMode(), charts::kChartModeKLine);
    g_SnailCalendarShown = 0;
    Command(kCmdSnailCalendar);
    ASSERT_EQ(g_SnailCalendarShown, 1);
    ShowIntraday();
    Command(kCmdDeleteAllLines);
    EXPECT_EQ(g_SnailCalendarShown, 1) << "the intraday chart's delete all";
    ShowTickChart();
    Command(kCmdDeleteAllLines);
    EXPECT_EQ(g_SnailCalendarShown, 1) << "the tick chart's delete all";
    view.OnChartCommand(kCmdKLineChart);
    Pump();
    Command(kCmdDeleteAllLines);
    EXPECT_EQ(g_SnailCalendarShown, 0) << "the K-line chart's delete all";
    g_SnailCalendarShown = 0;
}

// Lines alike whether their anchors were placed on their slots yet or not, and whether their prices
// went through a file's decimals or not: the same pane, type, text, colour and prices.
void ExpectSameLines(const std::vector<PaneDrawnLine>& lines, const std::vector<PaneDrawnLine>& expected,
                     const char* what)
{
    ASSERT_EQ(lines.size(), expected.size()) << what;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const DrawLineItem& line = lines[k].line;
        const DrawLineItem& wanted = expected[k].line;
        EXPECT_EQ(std::make_tuple(lines[k].pane, line.type, line.text.ToUtf8(), line.color),
                  std::make_tuple(expected[k].pane, wanted.type, wanted.text.ToUtf8(), wanted.color))
            << what << ", line " << k;
        EXPECT_NEAR(line.begin_price, wanted.begin_price, 1e-5) << what << ", line " << k;
        EXPECT_NEAR(line.end_price, wanted.end_price, 1e-5) << what << ", line " << k;
    }
}

TEST_F(ChartPageLineTools, APageLayoutBringsItsIntradayAndTickLinesIntoAnotherPageOnceEach)
{
    ShowIntraday(3);
    DrawAcross(ChartKind::Intraday, intraday().Geometry(), 0);
    DrawAcross(ChartKind::Intraday, intraday().Geometry(), 2);
    ShowTicks();
    tick().SetPaneCount(4);
    Pump();
    Paint();
    DrawAcross(ChartKind::Tick, tick().GetGeometry(), 0);
    DrawAcross(ChartKind::Tick, tick().GetGeometry(), 3);
    // A text line on a pane without a file: it reaches another page by the layout alone.
    DrawLineItem note;
    note.type = kLineText;
    note.text = L"支撑 here";
    note.font = DefaultTextFont();
    note.begin_time = intraday().Minutes()[100]->nTime;
    note.begin_price = kClose;
    note.color = RGB(255, 0, 0);
    Drawing().IntradayTool(1).AddRestoredLines(std::span(&note, 1));
    const std::vector<PaneDrawnLine> intradayLines = intraday().DrawTools().CollectLines();
    const std::vector<PaneDrawnLine> tickLines = tick().DrawTools().CollectLines();
    ASSERT_EQ(intradayLines.size(), 3U);
    ASSERT_EQ(tickLines.size(), 2U);
    const std::vector<std::uint8_t> layout = view.SaveLayout();

    // Another page shows another symbol, with a line in that symbol's intraday file.
    CKLineView page;
    ASSERT_TRUE(page.Create(CRect(0, 0, 600, 400), &frame, 1, 2));
    page.SetSymbol(kCode + 1, kCategoryKey, charts::kChartModeIntraday, 0);
    Pump();
    CDrawLineCtrl& otherSymbolsTool = page.GetDrawing()->IntradayTool(0);
    DrawLineItem other = note;
    other.type = kLineHorizontal;
    other.text.Empty();
    otherSymbolsTool.AddRestoredLines(std::span(&other, 1));
    ASSERT_TRUE(otherSymbolsTool.SaveLines());
    const std::string otherSymbolsFile = FileText("FenShi_DrawLineData/" + std::to_string(kCode + 1) + ".xml");

    for (const int round : {1, 2}) {
        page.LoadLayout(layout);
        Pump();
        ASSERT_EQ(page.GetCodeId(), kCode);
        // The panes with a file show its lines (the layout's copies of them are not added again),
        // the pane without one the layout's line; none of the other symbol stays.
        ExpectSameLines(page.GetFenShiWnd().DrawTools().CollectLines(), intradayLines, "intraday");
        ExpectSameLines(page.GetTickWnd().DrawTools().CollectLines(), tickLines, "tick");
        const DrawLineItem& text = page.GetDrawing()->IntradayTool(1).GetLines().front();
        EXPECT_EQ(text.display_color, XorColor(note.color, page.GetFenShiWnd().Palette().background))
            << "round " << round << ": the text shows in its colour over the chart";
    }

    // What is changed now goes to the files of the layout's symbol.
    page.OnChartCommand(kCmdIntradayChart);
    Pump();
    ASSERT_EQ(page.GetChartMode(), charts::kChartModeIntraday);
    page.SendMessage(WM_COMMAND, kCmdDeleteAllLines, 0);
    Pump();
    EXPECT_EQ(FileText("FenShi_DrawLineData/" + std::to_string(kCode) + ".xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    EXPECT_EQ(FileText("FenShi_DrawLineData/" + std::to_string(kCode + 1) + ".xml"), otherSymbolsFile)
        << "the other symbol keeps its line";
}

TEST_F(ChartPageLineTools, ALayoutBlockGivesAPaneNoMoreLinesThanItsFileCouldHold)
{
    ShowIntraday();
    intraday::FenShiStateContent content;
    for (int k = 0; k <= kMaxDrawLinesPerFile; ++k) {
        PaneDrawnLine saved;
        saved.line.type = kLineHorizontal;
        saved.line.begin_time = intraday().Minutes()[0]->nTime + k;
        saved.line.begin_price = kClose;
        content.drawnLines.push_back(saved);
    }
    intraday().LoadState(intraday::WriteFenShiState(content));
    EXPECT_EQ(Drawing().IntradayTool(0).GetLines().size(), static_cast<std::size_t>(kMaxDrawLinesPerFile));
    Paint(); // and the chart still paints
}

TEST_F(ChartPageLineTools, ToolCommandsDoNothingWhileTheFullTickListIsShown)
{
    ShowIntraday();
    Command(kCmdDrawFirstTool + 3);
    Click(MinutePoint(50, kClose));
    ASSERT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U);
    view.OnChartCommand(kCmdFullTickList);
    Pump();
    ASSERT_EQ(view.GetChartMode(), charts::kChartModeFullTickList);

    for (UINT command = kCmdDrawFirst; command <= kCmdDrawLast; ++command) {
        if (command == kCmdSelectedLineProperties)
            continue; // would open a dialog if it did act
        Command(command);
    }
    for (const ChartKind kind : {ChartKind::KLine, ChartKind::Intraday, ChartKind::Tick})
        EXPECT_EQ(CurrentTool(kind), kToolNone) << "no kind's tool is armed";
    EXPECT_EQ(g_SnailCalendarShown, 0);
    EXPECT_EQ(Drawing().IntradayTool(0).GetLines().size(), 1U) << "729 deletes nothing";
}

// A tick chart without ticks has no slot to anchor a line to: an armed tool's clicks make none and
// write no file, as on the intraday chart without minutes.
TEST_F(ChartPageLineTools, AnArmedToolMakesNoLineOnATickChartWithoutTicks)
{
    ASSERT_NO_FATAL_FAILURE(ShowTickChart());
    ASSERT_EQ(tick().GetTickCount(), 0);
    Command(kCmdDrawFirstTool + 3); // 702, the horizontal line
    Click(CPoint(300, 200));
    Click(CPoint(400, 260));
    for (int pane = 0; pane < 5; ++pane) {
        EXPECT_TRUE(Drawing().TickTool(pane).GetLines().empty()) << pane;
        EXPECT_FALSE(pxr9::core::FileExists(Drawing().TickTool(pane).GetFilePath(kCode))) << pane;
    }
}

TEST_F(ChartPageLineTools, ATickLineIsKeptByItsTicksAndADraggedEndBeyondTheLastTickShiftsTheWholeLine)
{
    ShowTicks();
    const int lastOffset = tick().GetTickCount() - 1;
    const CPoint first = TickPoint(lastOffset - 60, kClose);
    const CPoint second = TickPoint(lastOffset - 20, kClose + 0.002F);
    Command(kCmdDrawFirstTool); // the trend line
    EXPECT_EQ(CurrentTool(ChartKind::Tick), kLineTrend);
    Click(first);
    Click(second);
    ASSERT_EQ(Drawing().TickTool(0).GetLines().size(), 1U);
    DrawLineItem line = Drawing().TickTool(0).GetLines().front();
    EXPECT_EQ(line.begin_time, tick().GetTick(lastOffset - 60).nTime);
    EXPECT_EQ(line.end_time, tick().GetTick(lastOffset - 20).nTime);
    EXPECT_NE(FileText(std::string("TickDrawLineData/") + std::to_string(kCode) + ".xml").find("type=\"24\""),
              std::string::npos);
    const QImage drawn = Paint();
    SavePicture(drawn, "chart_page_tick_line.png");

    // The second end is dragged well right of the last tick: the whole line moves left until that
    // end lies on the last tick, and keeps its length.
    const int length = line.second_point.x - line.first_point.x;
    Move(CPoint(line.second_point.x, line.second_point.y + 40)); // away from the line, then onto the end's handle
    Move(line.second_point);
    Press(line.second_point);
    Release(line.second_point);
    const int lastX = static_cast<int>(tick().GetGeometry().IndexToX(tick().GetFirstIndex() + lastOffset));
    const CPoint beyond(lastX + 30, line.second_point.y);
    Move(beyond);
    Press(beyond);
    Release(beyond);
    Pump();
    line = Drawing().TickTool(0).GetLines().front();
    EXPECT_EQ(line.second_point.x, lastX);
    EXPECT_NEAR(line.second_point.x - line.first_point.x, length, tick().GetGeometry().pixelsPerTick + 1);
    EXPECT_EQ(line.end_time, tick().GetTick(lastOffset).nTime);
}

// With an indicator selected the Delete key asks about the indicator, even while the mouse rests
// on a drawn line; the line stays.
TEST_F(ChartPageLineTools, TheDeleteKeyWithASelectedIndicatorAsksAboutItAndKeepsTheLineUnderTheMouse)
{
    ShowTicks();
    tick().SetPaneCount(2);
    Pump();
    Paint();
    const auto& g = tick().GetGeometry();
    DrawAcross(ChartKind::Tick, g, 0);
    const IndicatorObject* indicator = tick().GetPaneIndicator(1);
    ASSERT_NE(indicator, nullptr);
    const IndicatorLine& indicatorLine = indicator->Output().lines[0];
    const int index = g.firstIndex + tick().GetTickCount() / 2;
    const int x = static_cast<int>(g.IndexToX(index));
    const int y = static_cast<int>(std::lround(g.ValueToY(indicatorLine.values[index], 1)));
    tick().OnLButtonDown(x, y);
    tick().OnLButtonUp(x, y);
    ASSERT_EQ(tick().GetSelectedIndicatorName(), indicator->Name());
    Move(Drawing().TickTool(0).GetLines().front().first_point);
    ASSERT_TRUE(Drawing().TickTool(0).HasSelection()) << "the mouse rests on the drawn line";

    int asked = 0;
    ::pxr9::testing::ScopedAnsweredMessages boxes([&asked](const pxr9::gui::MessageBoxRequest&) {
        ++asked;
        return IDNO;
    });
    tick().OnKeyDown(VK_DELETE); // the page hands its keys to the chart
    Pump();
    EXPECT_EQ(asked, 1) << "the page asks whether to delete the indicator";
    EXPECT_EQ(Drawing().TickTool(0).GetLines().size(), 1U) << "the drawn line stays";
}

// A click on a drawn line leaves nothing but the line selected, on the intraday and on the tick
// chart: with an indicator selected, or with the line across the indicator's line (where the press
// would select the indicator too), the Delete key then removes the line, keeps the indicator and
// asks nothing.
TEST_F(ChartPageLineTools, AClickOnADrawnLineTakesTheSelectionFromTheIndicatorForTheDeleteKey)
{
    struct Row
    {
        const char* what;
        int pane;            // of the line: across the price pane's middle, or the indicator's line
        bool selectedBefore; // the indicator, before the click on the line
    };
    const Row rows[] = {
        {"an indicator selected", 0, true},
        {"the line across the indicator's line", 1, false},
        {"the line across the selected indicator's line", 1, true},
    };
    for (const ChartKind kind : {ChartKind::Intraday, ChartKind::Tick}) {
        SCOPED_TRACE(kind == ChartKind::Intraday ? "intraday" : "tick");
        const bool intradayChart = kind == ChartKind::Intraday;
        CPoint onIndicator;
        if (intradayChart) {
            ASSERT_NO_FATAL_FAILURE(ShowIntraday(2));
            intraday().SetIndicator(L"MACD");
            const auto& g = intraday().Geometry();
            const IndicatorLine& dif = intraday().PaneIndicator(1)->Output().lines[0];
            onIndicator = CPoint(static_cast<int>(g.IndexToX(200)),
                                 static_cast<int>(std::lround(g.ValueToY(dif.values[200], 1))));
        } else {
            ASSERT_NO_FATAL_FAILURE(ShowTicks());
            tick().SetPaneCount(2);
            Pump();
            Paint();
            const auto& g = tick().GetGeometry();
            const IndicatorLine& line = tick().GetPaneIndicator(1)->Output().lines[0];
            const int index = g.firstIndex + tick().GetTickCount() / 2;
            onIndicator = CPoint(static_cast<int>(g.IndexToX(index)),
                                 static_cast<int>(std::lround(g.ValueToY(line.values[index], 1))));
        }
        const auto selectedName = [&] {
            return intradayChart ? intraday().GetSelectedIndicatorName() : tick().GetSelectedIndicatorName();
        };
        // A right press selects what lies under the point, without the drawing tools.
        const auto selectUnder = [&](CPoint point) {
            Move(point);
            if (intradayChart)
                intraday().OnRButtonDown(point.x, point.y);
            else
                tick().OnRButtonDown(point.x, point.y);
            return selectedName();
        };
        const CString indicator = selectUnder(onIndicator);
        ASSERT_FALSE(indicator.IsEmpty()) << "a press on the indicator's line selects it";
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            if (row.pane == 0) {
                if (intradayChart)
                    DrawAcross(kind, intraday().Geometry(), 0);
                else
                    DrawAcross(kind, tick().GetGeometry(), 0);
            } else {
                Command(kCmdDrawFirstTool + 3); // 702, the horizontal line
                Click(onIndicator);
            }
            ASSERT_EQ(ToolOf(kind, row.pane).GetLines().size(), 1U);
            const CPoint onTheLine(row.pane == 0 ? ToolOf(kind, 0).GetLines().front().first_point.x : onIndicator.x,
                                   ToolOf(kind, row.pane).GetLines().front().first_point.y);
            EXPECT_TRUE(selectedName().IsEmpty()) << "placing the line selects nothing else";
            if (row.selectedBefore)
                ASSERT_EQ(selectUnder(row.pane == 0 ? onIndicator : onTheLine), indicator);

            Move(CPoint(onTheLine.x, onTheLine.y + 20)); // the pointer comes to the line
            Click(onTheLine);
            EXPECT_TRUE(selectedName().IsEmpty()) << "the click on the drawn line takes the selection";
            int asked = 0;
            ::pxr9::testing::ScopedAnsweredMessages boxes([&asked](const pxr9::gui::MessageBoxRequest&) {
                ++asked;
                return IDYES;
            });
            if (intradayChart)
                intraday().OnKeyDown(VK_DELETE); // the page hands its keys to the chart
            else
                tick().OnKeyDown(VK_DELETE);
            Pump();
            EXPECT_EQ(asked, 0) << "nobody asks about the indicator";
            EXPECT_TRUE(ToolOf(kind, row.pane).GetLines().empty()) << "the drawn line goes";
            if (intradayChart) {
                EXPECT_EQ(intraday().GetPaneCount(), 2) << "the indicator's pane stays";
                EXPECT_EQ(intraday().PaneIndicator(1)->Name(), indicator);
            } else {
                EXPECT_EQ(tick().GetPaneCount(), 2) << "the indicator's pane stays";
                EXPECT_EQ(tick().GetPaneIndicator(1)->Name(), indicator);
            }
            if (row.pane == 1) // the press on the line was over the indicator's line
                ASSERT_EQ(selectUnder(onTheLine), indicator);
        }
    }
}

} // namespace
} // namespace pxr9::kline::testing
