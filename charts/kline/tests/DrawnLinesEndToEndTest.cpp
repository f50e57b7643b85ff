// Drawn lines through the real chart page: a tool picked on the palette arms the page, two clicks
// on the chart draw the line, the chart paints it, the pane's file brings it back on a page opened
// later, and the page's delete command removes it.

#include "KLineChartFixture.h"

#include "workspace/ContentPane.h"
#include "charts/drawing/DrawLineCommands.h"
#include "charts/kline/ChartPageDrawing.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/SystemSettings.h"
#include "charts/kline/ChartPageMaker.h"
#include "charts/kline/KLineDrawingChart.h"
#include "charts/widgets/DrawToolButtons.h"

#include "outside/glossa/TextRes.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace pxr9::kline::testing {
namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::Pump;

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The chart page as the main view's chart pane shows it.
class ChartContent final : public pxr9::workspace::IPaneContent
{
public:
    explicit ChartContent(std::unique_ptr<CKLineView> page) : m_page(std::move(page)) {}
    CWnd* Window() override { return m_page.get(); }
    std::vector<std::uint8_t> SaveState() override { return {}; }
    void LoadState(std::span<const std::uint8_t>) override {}
    CKLineView& Page() { return *m_page; }

private:
    std::unique_ptr<CKLineView> m_page;
};

class ChartContentMaker final : public pxr9::workspace::IPaneContentMaker
{
public:
    std::unique_ptr<pxr9::workspace::IPaneContent> MakeContent(int kind, CWnd& pane, int chartNumber) override
    {
        auto page = MakeChartPage(pane, CRect(0, 0, 600, 400), chartNumber);
        if (page == nullptr)
            return nullptr;
        auto content = std::make_unique<ChartContent>(std::move(page));
        made = content.get();
        return content;
    }
    ChartContent* made = nullptr;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DrawnLinesEndToEnd : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CopyLanguageTables(sandbox);
        CTextRes::DestroyInstance(); // read again from the tables just copied
        CLangPublic::FreeLanguage();
        ASSERT_TRUE(LogInTrader());
        DeliverDays(60, RisingBar);
        g_KLineDrawTool = pxr9::drawing::kToolNone;
    }
    void TearDown() override
    {
        IBusinessWnd::SetActiveWnd(nullptr);
        pane.reset();
        g_KLineDrawTool = pxr9::drawing::kToolNone; // process-wide: later tests click freely
        KLineChartFixture::TearDown();
    }

    // A chart pane in the frame, active, showing the test code.
    CKLineView& OpenPage(int kLineType = KLINE_DAY)
    {
        pane = std::make_unique<CContentPane>(kPaneChart, &maker, 1);
        EXPECT_TRUE(pane->CreatePane(&frame, CRect(0, 0, 600, 400)));
        IBusinessWnd::SetActiveWnd(pane.get());
        CKLineView& page = maker.made->Page();
        page.GetKLineWnd().SetPalette(TestPalette());
        page.SetSymbol(kCode, kCategoryKey, 0, 0);
        page.SetKLineType(kLineType); // a new page starts in the period of the page closed last
        Pump();
        PaintPage(page);
        return page;
    }
    void ClosePage()
    {
        IBusinessWnd::SetActiveWnd(nullptr);
        pane->DestroyWindow();
        pane.reset();
        maker.made = nullptr;
    }
    static QImage PaintPage(CKLineView& page)
    {
        page.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(page.GetScreen());
    }
    // The centre of the bar `offset` bars after the first in view, at its close.
    static CPoint BarPoint(CKLineView& page, int offset)
    {
        CKLineDrawingChart chart(page.GetKLineWnd());
        const int index = chart.GetFirstVisibleBar() + offset;
        const float close = page.GetKLineWnd().Bars().bars[static_cast<std::size_t>(index)].close;
        return CPoint(chart.IndexToX(index) + chart.GetBarWidth() / 2, static_cast<int>(chart.PriceToY(close, 0)));
    }
    static void ClickChart(CKLineView& page, CPoint point)
    {
        CWnd& screen = page.GetScreen();
        screen.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(point.x, point.y));
        screen.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(point.x, point.y));
        screen.SendMessage(WM_LBUTTONUP, 0, MouseMessage(point.x, point.y));
        Pump();
    }
    static int MagentaNear(const QImage& picture, CPoint point)
    {
        return CountColour(picture, CRect(point.x - 3, point.y - 3, point.x + 4, point.y + 4), kMagenta);
    }
    std::filesystem::path PaneFile(int kLineType = KLINE_DAY) const
    {
        return sandbox.Path("UserData/80001/DrawLineData/7_" + std::to_string(kLineType) + ".xml");
    }
    // Delivers hour bars 0 .. count - 1 of the test code, rising as the days of RisingBar do.
    static void DeliverHours(int count)
    {
        std::vector<FeedKLineBar> bars;
        for (int hour = 0; hour < count; ++hour) {
            const Ohlc p = RisingBar(hour);
            const auto time = static_cast<std::int32_t>(kFirstDay + 3600LL * hour);
            bars.push_back(FeedKLineBar{time, p.open, p.high, p.low, p.close, 100.0f + hour, 1000.0f});
        }
        const auto block = Block(KLineDelivery{kCode, KLINE_1HOUR, 0, count}, bars);
        CData::GetInstance()->GetKLineData().OnRecvKLine(kCode, KLINE_1HOUR, As<KLineDelivery>(block));
    }
    // Draws a trend line from the bar 5 after the first in view to the bar 25 after it, with the
    // palette's tool; returns the line's middle.
    CPoint DrawTrendLine(CKLineView& page)
    {
        page.SendMessage(WM_COMMAND, pxr9::widgets::kCmdDrawingPalette, 0);
        CDlgDrawTool& palette = page.GetDrawing()->Palette();
        const CPoint trend = pxr9::widgets::DrawToolButtonRect(0, 0).CenterPoint();
        Click(palette, trend.x, trend.y);
        Pump();
        const CPoint from = BarPoint(page, 5);
        const CPoint to = BarPoint(page, 25);
        ClickChart(page, from);
        ClickChart(page, to);
        return CPoint((from.x + to.x) / 2, (from.y + to.y) / 2);
    }

    // Moves the frame so that the title bar's link button ends at screen x `right`; the button's
    // screen rectangle then.
    CRect PlaceLinkButtonRightEdgeAt(CKLineView& page, int right)
    {
        const CRect button = page.GetTitleWnd().GetLinkButtonRect();
        CRect placed;
        frame.GetWindowRect(&placed);
        frame.MoveWindow(placed.left + right - button.right, placed.top, placed.Width(), placed.Height());
        Pump();
        return page.GetTitleWnd().GetLinkButtonRect();
    }

    ChartContentMaker maker;
    std::unique_ptr<CContentPane> pane;
};

TEST_F(DrawnLinesEndToEnd, ThePaletteFirstOpensBesideTheTitleBarsButton)
{
    CKLineView& page = OpenPage();
    pane->MoveWindow(0, 0, 1200, 400); // wide enough for the title bar to show the button
    Pump();
    const CRect area = GetWorkArea();
    const CRect button = PlaceLinkButtonRightEdgeAt(page, area.left + 100); // room for the palette beside it
    ASSERT_FALSE(button.IsRectEmpty());
    page.SendMessage(WM_COMMAND, pxr9::widgets::kCmdDrawingPalette, 0);
    CRect placed;
    page.GetDrawing()->Palette().GetWindowRect(&placed);
    EXPECT_EQ(CPoint(button.right, button.top), placed.TopLeft());
}

// Beside a link button near the screen's right edge the palette would reach past it, its close
// button out of reach: it opens moved left just enough to lie wholly on the screen.
TEST_F(DrawnLinesEndToEnd, ThePaletteOpensWhollyOnTheScreenBesideAButtonNearItsEdge)
{
    CKLineView& page = OpenPage();
    pane->MoveWindow(0, 0, 1200, 400);
    Pump();
    const CRect area = GetWorkArea();
    const CRect button = PlaceLinkButtonRightEdgeAt(page, area.right - 50);
    ASSERT_FALSE(button.IsRectEmpty());
    page.SendMessage(WM_COMMAND, pxr9::widgets::kCmdDrawingPalette, 0);
    CRect placed;
    page.GetDrawing()->Palette().GetWindowRect(&placed);
    EXPECT_EQ(area.right, placed.right) << "its right edge on the screen's";
    EXPECT_GE(placed.left, area.left);
    EXPECT_EQ(button.top, placed.top) << "still level with the button";
}

TEST_F(DrawnLinesEndToEnd, AColourChosenOnThePaletteReachesThePagesPaneTools)
{
    CKLineView& page = OpenPage();
    page.SendMessage(WM_COMMAND, pxr9::widgets::kCmdDrawingPalette, 0);
    CDlgDrawTool& palette = page.GetDrawing()->Palette();
    constexpr COLORREF kChosen = RGB(0, 200, 0);
    pxr9::gui::ScopedColorDialogPresenter presenter([](const pxr9::gui::ColorDialogRequest&, COLORREF& chosen) {
        chosen = kChosen;
        return IDOK;
    });
    palette.SendMessage(CDlgDrawTool::WM_DRAWTOOL_COLOR, CDlgDrawTool::kColorButtonId, 0);
    Pump();
    for (int pane = 0; pane < 5; ++pane)
        EXPECT_EQ(kChosen, page.GetDrawing()->Tool(pane).GetColor()) << "pane " << pane;
}

TEST_F(DrawnLinesEndToEnd, ALineDrawnWithThePaletteComesBackOnANewPageAndIsDeleted)
{
    CKLineView& page = OpenPage();
    ASSERT_GT(page.GetKLineWnd().GetBarCount(), 30);

    // The palette opens from the page's command and arms the trend line.
    page.SendMessage(WM_COMMAND, pxr9::widgets::kCmdDrawingPalette, 0);
    CDlgDrawTool& palette = page.GetDrawing()->Palette();
    ASSERT_TRUE(palette.IsWindowVisible());
    const CPoint trend = pxr9::widgets::DrawToolButtonRect(0, 0).CenterPoint();
    Click(palette, trend.x, trend.y);
    Pump();
    EXPECT_EQ(pxr9::drawing::kLineTrend, g_KLineDrawTool);
    EXPECT_EQ(0, palette.GetPressedGroup());

    // Two clicks on the main pane draw it.
    const CPoint from = BarPoint(page, 5);
    const CPoint to = BarPoint(page, 25);
    ClickChart(page, from);
    ClickChart(page, to);
    const auto& lines = page.GetDrawing()->Tool(0).GetLines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(pxr9::drawing::kLineTrend, lines.front().type);
    EXPECT_EQ(pxr9::drawing::kToolNone, g_KLineDrawTool) << "each line needs its tool picked again";
    EXPECT_EQ(-1, palette.GetPressedGroup()) << "the palette released its button";

    const CPoint middle((from.x + to.x) / 2, (from.y + to.y) / 2);
    EXPECT_GT(MagentaNear(PaintPage(page), middle), 0) << "the line is painted";
    EXPECT_EQ(0, MagentaNear(PaintPage(page), CPoint(middle.x, middle.y - 40)));
    EXPECT_NE(std::string::npos, ReadFile(PaneFile()).find("type=\"24\""));

    // A page opened later reads the pane's file.
    ClosePage();
    CKLineView& again = OpenPage();
    ASSERT_EQ(1u, again.GetDrawing()->Tool(0).GetLines().size());
    EXPECT_GT(MagentaNear(PaintPage(again), middle), 0) << "the line comes back where it was";

    // The mouse finds the line; the delete command removes it and rewrites the file.
    again.GetScreen().SendMessage(WM_MOUSEMOVE, 0, MouseMessage(middle.x, middle.y));
    Pump();
    EXPECT_TRUE(again.GetDrawing()->Tool(0).HasSelection());
    again.SendMessage(WM_COMMAND, pxr9::drawing::kCmdDeleteSelectedLine, 0);
    Pump();
    EXPECT_TRUE(again.GetDrawing()->Tool(0).GetLines().empty());
    EXPECT_EQ(0, MagentaNear(PaintPage(again), middle));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", ReadFile(PaneFile()));
}

// The 4-hour chart keeps its bars in the 4 x 1-hour series: a line drawn there is anchored on its
// bars, stays where it was drawn and comes back there on a page opened later.
TEST_F(DrawnLinesEndToEnd, ALineDrawnOnTheFourHourChartKeepsItsAnchorsAndComesBack)
{
    DeliverHours(400);
    CKLineView& page = OpenPage(KLINE_4HOUR);
    ASSERT_GT(page.GetKLineWnd().GetBarCount(), 30);
    const CPoint middle = DrawTrendLine(page);
    const auto& lines = page.GetDrawing()->Tool(0).GetLines();
    ASSERT_EQ(1u, lines.size());
    const DrawLineItem drawn = lines.front();
    EXPECT_GT(MagentaNear(PaintPage(page), middle), 0) << "the line stays where it was drawn";
    EXPECT_NE(std::string::npos, ReadFile(PaneFile(KLINE_4HOUR)).find("type=\"24\""));

    ClosePage();
    CKLineView& again = OpenPage(KLINE_4HOUR);
    const auto& read = again.GetDrawing()->Tool(0).GetLines();
    ASSERT_EQ(1u, read.size());
    EXPECT_EQ(drawn.begin_time, read.front().begin_time);
    EXPECT_EQ(drawn.end_time, read.front().end_time);
    EXPECT_DOUBLE_EQ(drawn.begin_offset, read.front().begin_offset);
    EXPECT_DOUBLE_EQ(drawn.end_offset, read.front().end_offset);
    EXPECT_GT(MagentaNear(PaintPage(again), middle), 0) << "the line comes back where it was";
}

} // namespace
} // namespace pxr9::kline::testing
