// A theme change reaches the panes of the main view: the quote board's grid and the chart page
// repaint in the new theme's background at once, and back again, on a main view filled as the
// program fills it.

#include "app/AppMessages.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "charts/kline/ChartPalette.h"
#include "charts/kline/KLineView.h"
#include "quotes/ReportView.h"
#include "quotes/logic/QuoteTheme.h"

#include "platform/gui/Screenshot.h"

#include <QColor>
#include <QImage>

#include <list>
#include <map>
#include <string>

namespace pxr9::app {
namespace {

// The colour most pixels of the picture have: the background of a window with little drawn on it.
QColor MostCommonColour(const QImage& picture)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000U];
    QRgb best = 0;
    int bestCount = -1;
    for (const auto& [colour, count] : counts) {
        if (count > bestCount) {
            best = colour;
            bestCount = count;
        }
    }
    return QColor::fromRgb(best);
}

QColor FromColorRef(COLORREF colour)
{
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// "#rrggbb", readable in a failure message.
std::string Name(const QColor& colour)
{
    return colour.name().toStdString();
}

class PaneThemeTest : public MainFrameTest
{
protected:
    void ShowFilledMainView()
    {
        frame->SetPaneContentMaker(&contents_);
        frame->ShowMainView();
        ASSERT_NE(nullptr, frame->MainView());
        pxr9::gui::MessagePump::ProcessPending();
    }

    template <typename Content>
    Content* FirstContent(int kind)
    {
        std::list<IBusinessWnd*> panes;
        frame->MainView()->CollectPanes(frame->MainView()->Root(), kind, panes);
        if (panes.empty())
            return nullptr;
        auto* content = static_cast<CContentPane*>(panes.front())->Content();
        return content == nullptr ? nullptr : dynamic_cast<Content*>(content->Window());
    }

    void TearDown() override
    {
        frame.reset(); // the frame and its panes go before the maker
        MainFrameTest::TearDown();
    }

    ProgramPaneContents contents_;
};

TEST_F(PaneThemeTest, TheQuoteBoardAndTheChartPageFollowEveryThemeSwitch)
{
    ShowFilledMainView();
    CReportView* board = FirstContent<CReportView>(kPaneQuoteBoard);
    ASSERT_NE(nullptr, board) << "the page shows a quote board";
    ASSERT_NE(nullptr, board->GetGridManager().GetGrid());
    CKLineView* chart = FirstContent<CKLineView>(kPaneChart);
    ASSERT_NE(nullptr, chart) << "the page shows a chart";

    const int mode = CUserUsageHabit::GetInstance()->GetUpDownColorMode();
    const QColor darkBoard = FromColorRef(pxr9::quotes::MakeQuoteTheme(0, mode).background);
    const QColor lightBoard = FromColorRef(pxr9::quotes::MakeQuoteTheme(1, mode).background);
    ASSERT_NE(darkBoard, lightBoard);
    ASSERT_LT(darkBoard.lightness(), lightBoard.lightness());

    struct Step
    {
        UINT command;
        int theme;
        QColor board;
    };
    const Step steps[] = {
        {ID_THEME_DARK, 0, darkBoard}, {ID_THEME_LIGHT, 1, lightBoard}, {ID_THEME_DARK, 0, darkBoard}};
    std::map<int, QColor> chartBackgrounds;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.theme == 0 ? "dark" : "light");
        Command(step.command);
        ASSERT_EQ(step.theme, frame->GetTheme());
        const QImage grid = pxr9::gui::GrabWindow(*board->GetGridManager().GetGrid());
        ASSERT_FALSE(grid.isNull());
        EXPECT_EQ(Name(step.board), Name(MostCommonColour(grid)));
        // The page strip under the grid takes the theme too: its light and dark pictures differ.
        const QImage strip = pxr9::gui::GrabWindow(board->GetPageWnd());
        ASSERT_FALSE(strip.isNull());
        if (step.theme == 0) {
            EXPECT_LT(MostCommonColour(strip).lightness(), 128);
        } else {
            EXPECT_GT(MostCommonColour(strip).lightness(), 128);
        }
        const QImage picture = pxr9::gui::GrabWindow(*chart);
        ASSERT_FALSE(picture.isNull());
        const QColor background = MostCommonColour(picture);
        EXPECT_EQ(Name(FromColorRef(pxr9::kline::LoadChartPalette().background)), Name(background));
        if (const auto [seen, added] = chartBackgrounds.emplace(step.theme, background); !added) {
            EXPECT_EQ(Name(seen->second), Name(background)) << "the same theme paints the same chart";
        }
    }
    EXPECT_NE(Name(chartBackgrounds[0]), Name(chartBackgrounds[1]));
}

} // namespace
} // namespace pxr9::app
