// The four-chart page of a user who chose four charts: every chart shows the primary chart's symbol
// from the start (the tick chart below, the weekly K-line chart beside and the intraday chart diagonally
// opposite the primary K-line chart), and a page saved that way comes back with its codes.

#include "app/HotKeyDispatch.h"
#include "app/ProgramPaneContents.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartPageDrawing.h"
#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/DlgDrawTool.h"
#include "charts/widgets/TitleWnd.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "outside/stashbook/Stashbook.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/MessagePump.h"
#include "quotes/logic/StockPublic.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/LoopbackFeedRig.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace pxr9::app {
namespace {

constexpr int kWeekPeriod = 6;

class FourChartPageTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(0, CStashbook::GetInstance()->OpenDb(L"80001"));
        static_cast<void>(CTradeData::GetInstance()); // it installs its own trade side; ours replaces it
        marketdata::SetTradeSide(&tradeSide_);
        CState::GetInstance()->SetAccept(true);
        std::string error;
        ASSERT_TRUE(feed_.Start(error)) << error;
        ASSERT_TRUE(feed_.Until([] { return CData::GetInstance()->GetDict().GetFirstQueryCodeId() > 0; }));
        ASSERT_TRUE(CUserUsageHabit::GetInstance()->SetChartMode(2));
    }
    void TearDown() override
    {
        frame.reset(); // the panes go before their maker
        CStashbook::ReleaseInstance();
        CTradeData::DestroyInstance();
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        CUserUsageHabit::GetInstance()->SetChartMode(0);
        for (int chartNumber = 1; chartNumber <= 4; ++chartNumber)
            CUserUsageHabit::GetInstance()->SetChartInt(chartNumber, L"MinuteType", -1);
        MainFrameTest::TearDown();
    }
    [[nodiscard]] std::vector<CKLineView*> ChartPages() const
    {
        std::vector<CKLineView*> pages;
        for (CContentPane* pane : ChartPanes()) {
            if (auto* page = dynamic_cast<CKLineView*>(pane->Content()->Window()); page != nullptr)
                pages.push_back(page);
        }
        return pages;
    }
    [[nodiscard]] static CKLineView* PageOfChartNumber(const std::vector<CKLineView*>& pages, int chartNumber)
    {
        for (CKLineView* page : pages) {
            if (page->GetChartNumber() == chartNumber)
                return page;
        }
        return nullptr;
    }

    // What one chart pane shows, in the main view's order of panes.
    struct ChartShown
    {
        int codeId;
        int chartMode;
        int klineType;
    };
    [[nodiscard]] std::vector<ChartShown> ChartsShown() const
    {
        pxr9::gui::MessagePump::ProcessPending(); // the pages' own restore requests
        std::vector<ChartShown> shown;
        for (CKLineView* page : ChartPages())
            shown.push_back({page->GetCodeId(), page->GetChartMode(), page->GetKLineWnd().GetKLineType()});
        return shown;
    }

    ProgramPaneContents contents_;
    quotes::testing::AllTradableSide tradeSide_;
    marketdata::testing::LoopbackFeedRig feed_;
};

TEST_F(FourChartPageTest, EveryChartOfTheDefaultPageShowsThePrimarySymbolInItsOwnChart)
{
    ShowMainViewWith(contents_);
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_EQ(4u, pages.size());
    const int shown = PageOfChartNumber(pages, 1)->GetCodeId();
    EXPECT_NE(0, shown);
    for (CKLineView* page : pages)
        EXPECT_EQ(shown, page->GetCodeId()) << "chart " << page->GetChartNumber();

    struct Expected
    {
        int chartNumber;
        int chartMode;
    };
    for (const Expected& c : {Expected{1, charts::kChartModeKLine}, Expected{2, charts::kChartModeTick},
                              Expected{3, charts::kChartModeKLine}, Expected{4, charts::kChartModeIntraday}}) {
        CKLineView* page = PageOfChartNumber(pages, c.chartNumber);
        ASSERT_NE(nullptr, page) << "chart " << c.chartNumber;
        EXPECT_EQ(c.chartMode, page->GetChartMode()) << "chart " << c.chartNumber;
    }
    EXPECT_EQ(kWeekPeriod, PageOfChartNumber(pages, 3)->GetKLineWnd().GetKLineType());
}

TEST_F(FourChartPageTest, ASavedFourChartPageComesBackWithTheCodesOfItsCharts)
{
    ShowMainViewWith(contents_);
    const std::vector<ChartShown> before = ChartsShown();
    ASSERT_EQ(4u, before.size());
    ASSERT_NE(0, before.front().codeId);
    CMainView& view = *frame->MainView();
    int size = 0;
    ASSERT_EQ(1, view.SavePage(L"Four", view.NextPageId(), 0, &size));
    view.PageList().push_back({L"Four", 0, 0});
    view.SetDefaultPage(L"Four");
    // Meanwhile the trader chose other periods on pages with the same numbers: the tick chart and
    // 5 minutes, by turns.
    for (int chartNumber = 1; chartNumber <= 4; ++chartNumber)
        CUserUsageHabit::GetInstance()->SetChartInt(chartNumber, L"MinuteType", chartNumber % 2 == 1 ? 14 : 3);

    frame.reset();
    frame = std::make_unique<CMainFrame>(host);
    ASSERT_TRUE(frame->CreateFrame());
    ShowMainViewWith(contents_);
    ASSERT_EQ("Four", frame->MainView()->CurrentPageName().ToUtf8());
    const std::vector<ChartShown> after = ChartsShown();
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t pane = 0; pane < before.size(); ++pane) {
        EXPECT_EQ(before[pane].codeId, after[pane].codeId) << "pane " << pane;
        EXPECT_EQ(before[pane].chartMode, after[pane].chartMode) << "pane " << pane;
        EXPECT_EQ(before[pane].klineType, after[pane].klineType) << "pane " << pane;
    }
}

// A new login in the same run builds the default page again: its charts keep the symbol the user
// looked at last instead of going back to the first symbol.
TEST_F(FourChartPageTest, ADefaultPageMadeAgainKeepsTheSymbolOfTheChartClosedLast)
{
    ShowMainViewWith(contents_);
    const int second = CData::GetInstance()->GetDict().GetSecondQueryCodeId();
    ASSERT_NE(0, second);
    CKLineView* primary = PageOfChartNumber(ChartPages(), 1);
    ASSERT_NE(nullptr, primary);
    primary->ShowChosenSymbol(second);
    ASSERT_EQ(second, primary->GetCodeId());

    frame->MainView()->InitDefaultPage();
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_EQ(4u, pages.size());
    for (CKLineView* page : pages)
        EXPECT_EQ(second, page->GetCodeId()) << "chart " << page->GetChartNumber();
}

// The intraday (Ctrl+1) and tick (0+Enter) hot keys switch the chart the page shows and keep its
// symbol: the pane stays, and the page does not go back to the first symbol of the dictionary.
TEST_F(FourChartPageTest, TheChartHotKeysSwitchThePagesChartAndKeepItsSymbol)
{
    ShowMainViewWith(contents_);
    CConfig::GetInstance()->LoadHotKeys();
    CContentPane* pane = nullptr;
    for (CContentPane* candidate : ChartPanes()) {
        if (auto* page = dynamic_cast<CKLineView*>(candidate->Content()->Window()); page && page->GetChartNumber() == 1)
            pane = candidate;
    }
    ASSERT_NE(nullptr, pane);
    const auto shownPage = [pane] { return dynamic_cast<CKLineView*>(pane->Content()->Window()); };
    ASSERT_EQ(charts::kChartModeKLine, shownPage()->GetChartMode());
    const int shownCode = CData::GetInstance()->GetDict().GetSecondQueryCodeId();
    ASSERT_GT(shownCode, 0);
    ASSERT_NE(shownCode, CData::GetInstance()->GetDict().GetFirstQueryCodeId());
    shownPage()->SetSymbol(shownCode, 0, -1, 0);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(shownPage()->GetCodeId(), shownCode);
    IBusinessWnd::SetActiveWnd(pane);

    const struct
    {
        const wchar_t* key;
        int chartMode;
    } keys[] = {{L"CTRL+1", charts::kChartModeIntraday}, {L"0+ENTER", charts::kChartModeTick}};
    for (const auto& key : keys) {
        const int index = CConfig::GetInstance()->FindHotKeyCommand(key.key);
        ASSERT_NE(index, 0) << key.key;
        DispatchHotKey(index, frame->GetHotKeyTargets());
        pxr9::gui::MessagePump::ProcessPending();
        pxr9::gui::MessagePump::ProcessPending(); // a request the pane hands on to the view
        const std::vector<CContentPane*> panes = ChartPanes();
        ASSERT_NE(std::find(panes.begin(), panes.end(), pane), panes.end()) << key.key << ": the pane went";
        ASSERT_NE(nullptr, shownPage());
        EXPECT_EQ(shownPage()->GetChartMode(), key.chartMode) << key.key;
        EXPECT_EQ(shownPage()->GetCodeId(), shownCode) << key.key << ": the page went back to the first symbol";
    }
    IBusinessWnd::SetActiveWnd(nullptr);
}

// A trader who turned the ask and bid lines off finds them off on the first charts of the next
// login, as the chart title's menu says, though the side toolbar is made after the first chart.
TEST_F(FourChartPageTest, TheFirstChartsOfALoginKeepTheAskAndBidLinesTheTraderTurnedOff)
{
    ASSERT_TRUE(WriteUserSettingInt(charts::kChartParasSection, charts::kAskPriceKey, 0));
    ASSERT_TRUE(WriteUserSettingInt(charts::kChartParasSection, charts::kBidPriceKey, 0));
    charts::LineSwitches().askPrice = 1; // as a new run of the program starts
    charts::LineSwitches().bidPrice = 1;
    ShowMainViewWith(contents_);
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_EQ(4u, pages.size());
    for (CKLineView* page : pages) {
        EXPECT_EQ(0, page->GetKLineWnd().IsAskLineShown()) << "chart " << page->GetChartNumber();
        EXPECT_EQ(0, page->GetKLineWnd().IsBidLineShown()) << "chart " << page->GetChartNumber();
    }
    charts::LineSwitches() = charts::ChartLineSwitches{};
}

// The colour picked in a chart's drawing palette is the colour of the next lines on the chart the
// trader works on: the active pane's chart, whichever of the four made the palette.
TEST_F(FourChartPageTest, ThePalettesColourReachesTheActiveChart)
{
    ShowMainViewWith(contents_);
    CContentPane* active = nullptr;
    CKLineView* palettePage = nullptr;
    for (CContentPane* pane : ChartPanes()) {
        auto* page = dynamic_cast<CKLineView*>(pane->Content()->Window());
        ASSERT_NE(nullptr, page);
        if (page->GetChartNumber() == 3)
            active = pane;
        if (page->GetChartNumber() == 1)
            palettePage = page;
    }
    ASSERT_NE(nullptr, active);
    ASSERT_NE(nullptr, palettePage);
    auto* activePage = dynamic_cast<CKLineView*>(active->Content()->Window());
    ASSERT_EQ(charts::kChartModeKLine, activePage->GetChartMode());
    IBusinessWnd::SetActiveWnd(active);

    constexpr COLORREF kChosen = RGB(10, 200, 30);
    ASSERT_NE(kChosen, activePage->GetDrawing()->Tool(0).GetColor());
    pxr9::gui::ScopedColorDialogPresenter presenter([](const pxr9::gui::ColorDialogRequest&, COLORREF& chosen) {
        chosen = kChosen;
        return IDOK;
    });
    palettePage->SendMessage(WM_COMMAND, widgets::kCmdDrawingPalette, 0); // the trader opens the palette
    CDlgDrawTool& palette = palettePage->GetDrawing()->Palette();
    ASSERT_NE(nullptr, palette.GetSafeHwnd());
    IBusinessWnd::SetActiveWnd(active); // then works on another chart
    palette.SendMessage(CDlgDrawTool::WM_DRAWTOOL_COLOR, CDlgDrawTool::kColorButtonId, 0);
    pxr9::gui::MessagePump::ProcessPending();
    pxr9::gui::MessagePump::ProcessPending(); // what the pane hands on to its page
    for (int pane = 0; pane < 5; ++pane)
        EXPECT_EQ(kChosen, activePage->GetDrawing()->Tool(pane).GetColor()) << "pane " << pane;
    IBusinessWnd::SetActiveWnd(nullptr);
}

} // namespace
} // namespace pxr9::app
