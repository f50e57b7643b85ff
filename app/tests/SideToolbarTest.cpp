// The chart side toolbar in the program's main view: the default page's tool pane above the chart
// pages shows the toolbar under the mouse, its buttons reach every chart page of the page, the
// chart page's price-line items come back through it, and its column button collapses and
// restores the quote board.

#include "app/ProgramPaneContents.h"
#include "testsupport/SourceTree.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/ToolsView.h"
#include "workspace/WorkspaceMessages.h"

#include "charts/kline/KLineView.h"
#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ToolsWnd.h"
#include "formulaui/KlineIndicatorsManage.h"
#include "foundation/UserSetting.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/WindowTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <functional>
#include <list>

namespace pxr9::app {
namespace {

using pxr9::ui::testing::Click;
using pxr9::ui::testing::MouseMessage;

class SideToolbarTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        charts::LineSwitches() = charts::ChartLineSwitches{};
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        tools_ = frame->MainView()->ToolsView();
        ASSERT_NE(nullptr, tools_) << "the default page has its tool pane";
        strip_ = dynamic_cast<CToolsWnd*>(tools_->ToolsWnd());
        ASSERT_NE(nullptr, strip_);
    }
    void TearDown() override
    {
        charts::LineSwitches() = charts::ChartLineSwitches{};
        MainFrameTest::TearDown();
    }

    // Moves the mouse over the tool pane, so the toolbar shows.
    void Hover()
    {
        tools_->SendMessage(WM_MOUSEMOVE, 0, MouseMessage(20, 1));
        pxr9::gui::MessagePump::ProcessPending();
    }
    void ClickButton(int id)
    {
        const CPoint centre = strip_->FindButton(id)->GetRect().CenterPoint();
        Click(*strip_, centre.x, centre.y);
        pxr9::gui::MessagePump::ProcessPending();
    }
    [[nodiscard]] std::vector<CKLineView*> ChartPages() const
    {
        std::vector<CKLineView*> pages;
        for (CContentPane* chart : ChartPanes())
            pages.push_back(dynamic_cast<CKLineView*>(chart->Content()->Window()));
        return pages;
    }
    [[nodiscard]] CRect InView(CWnd& window) const
    {
        CRect rect;
        window.GetWindowRect(&rect);
        frame->MainView()->ScreenToClient(&rect);
        return rect;
    }

    ProgramPaneContents contents_;
    CToolsView* tools_ = nullptr;
    CToolsWnd* strip_ = nullptr;
};

TEST_F(SideToolbarTest, TheToolPaneLiesAboveTheChartsAndShowsTheToolbarUnderTheMouse)
{
    EXPECT_EQ(CToolsView::kFixedHeight, tools_->m_rcNode.Height());
    IBusinessWnd* chart = ChartPages().empty() ? nullptr : FirstPane(kPaneChart);
    ASSERT_NE(nullptr, chart);
    EXPECT_LE(tools_->m_rcNode.bottom, chart->m_rcNode.top) << "the tool pane is above the chart page";
    EXPECT_EQ(tools_->m_rcNode.left, chart->m_rcNode.left);
    EXPECT_FALSE(strip_->IsWindowVisible()) << "hidden until the mouse comes";

    Hover();
    ASSERT_TRUE(strip_->IsWindowVisible());
    const CRect shown = InView(*strip_);
    EXPECT_EQ(shown.top, tools_->m_rcNode.top + 1);
    EXPECT_EQ(shown.Height(), CToolsWnd::kStripHeight);
    EXPECT_EQ(shown.left, tools_->m_rcNode.left);
    EXPECT_EQ(shown.Width(), tools_->m_rcNode.Width());

    // A picture of the top of the charts with the toolbar shown, for a person to look at.
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("charts").string());
    QDir().mkpath(folder);
    const QImage picture = pxr9::gui::GrabWindow(*frame->MainView());
    ASSERT_FALSE(picture.isNull());
    const double ratio = qGuiApp->devicePixelRatio();
    const QRect band(static_cast<int>(shown.left * ratio), 0, static_cast<int>(shown.Width() * ratio),
                     static_cast<int>((shown.bottom + 60) * ratio));
    EXPECT_TRUE(
        picture.copy(band).save(QString("%1/side-toolbar-in-main-view-%2x.png").arg(folder).arg(qRound(ratio * 100))));

    strip_->SendMessage(WM_MOUSELEAVE, 0, 0);
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(strip_->IsWindowVisible());
}

TEST_F(SideToolbarTest, OverAMaximisedChartPageTheToolbarShowsAlongItsTopEdgeUnderTheMouse)
{
    IBusinessWnd* chart = FirstPane(kPaneChart);
    ASSERT_NE(nullptr, chart);
    frame->MainView()->SendMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestMaximise, reinterpret_cast<LPARAM>(chart));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(chart, frame->MainView()->Layout().m_pMaximised);
    ASSERT_FALSE(tools_->IsWindowVisible()) << "the tool pane is hidden behind the maximised page";

    // The mouse moves over the frame's windows as the input layer hands them on.
    const auto moveMouse = [this, chart](CPoint screen) {
        MSG msg{chart->GetSafeHwnd(), WM_MOUSEMOVE, 0, 0, 0, {screen.x, screen.y}};
        static_cast<CWnd&>(*frame).PreTranslateMessage(&msg);
        pxr9::gui::MessagePump::ProcessPending();
    };
    CRect page;
    chart->GetWindowRect(&page);
    moveMouse(CPoint(page.left + 40, page.bottom - 40));
    EXPECT_FALSE(strip_->IsWindowVisible()) << "nothing shows away from the top edge";

    moveMouse(CPoint(page.left + 40, page.top + 1));
    ASSERT_TRUE(strip_->IsWindowVisible()) << "the top edge of the maximised page brings the toolbar";
    CRect shown;
    strip_->GetWindowRect(&shown);
    EXPECT_EQ(page.top + 1, shown.top);
    EXPECT_EQ(page.left, shown.left);
    EXPECT_EQ(page.Width(), shown.Width());
    EXPECT_EQ(CToolsWnd::kStripHeight, shown.Height());

    // On its buttons it stays, and a button works; away from it, it goes.
    moveMouse(CPoint(shown.left + 40, shown.bottom - 2));
    EXPECT_TRUE(strip_->IsWindowVisible());
    ClickButton(charts::kToolAskLine);
    EXPECT_EQ(0, ReadUserSettingInt(charts::kChartParasSection, charts::kAskPriceKey, -1));
    moveMouse(CPoint(page.left + 40, page.bottom - 40));
    EXPECT_FALSE(strip_->IsWindowVisible());

    // Restored, the page gives the toolbar back to the tool pane above the charts.
    frame->MainView()->SendMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestRestore, reinterpret_cast<LPARAM>(chart));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_TRUE(tools_->IsWindowVisible());
    EXPECT_EQ(tools_->m_rcNode.top + 1, InView(*strip_).top);
}

// Four charts chosen on the strip over a maximised chart page: the page is given back and the four
// lie side by side in it, none over another (the maximised page covered the view while the new
// charts showed over it).
TEST_F(SideToolbarTest, AChartLayoutChosenOverAMaximisedPageGivesThePageBackWithTheChartsSideBySide)
{
    IBusinessWnd* chart = FirstPane(kPaneChart);
    ASSERT_NE(nullptr, chart);
    frame->MainView()->SendMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestMaximise, reinterpret_cast<LPARAM>(chart));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(chart, frame->MainView()->Layout().m_pMaximised);

    const pxr9::gui::ScopedPopupMenuPresenter presenter([](const pxr9::gui::PopupMenuRequest&) { return 4u; });
    ClickButton(charts::kToolChartLayout);
    EXPECT_EQ(nullptr, frame->MainView()->Layout().m_pMaximised);
    EXPECT_EQ(0, chart->m_bMaximised);
    EXPECT_TRUE(tools_->IsWindowVisible()) << "the tool pane is back above the charts";
    const std::vector<CContentPane*> charts = ChartPanes();
    ASSERT_EQ(4U, charts.size());
    std::vector<CRect> places;
    for (CContentPane* page : charts) {
        ASSERT_TRUE(page->IsWindowVisible());
        places.push_back(InView(*page));
    }
    for (std::size_t one = 0; one < places.size(); ++one)
        for (std::size_t other = one + 1; other < places.size(); ++other) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(places[one], places[other]))
                << "charts " << one << " and " << other << " lie over each other";
        }
}

TEST_F(SideToolbarTest, AButtonReachesEveryChartPageAndTheirMenuItemsComeBackThroughIt)
{
    Hover();
    // Four charts through the chart-layout menu.
    const pxr9::gui::ScopedPopupMenuPresenter presenter([](const pxr9::gui::PopupMenuRequest&) { return 4u; });
    ClickButton(charts::kToolChartLayout);
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_EQ(4U, pages.size());
    EXPECT_EQ(2, CUserUsageHabit::GetInstance()->GetChartMode());
    for (CKLineView* page : pages) {
        ASSERT_NE(nullptr, page);
        EXPECT_EQ(1, page->GetKLineWnd().IsAskLineShown());
    }

    Hover();
    ClickButton(charts::kToolAskLine);
    for (CKLineView* page : pages)
        EXPECT_EQ(0, page->GetKLineWnd().IsAskLineShown());
    EXPECT_EQ(0, ReadUserSettingInt(charts::kChartParasSection, charts::kAskPriceKey, -1));

    // The bid-line item of one chart page's menu goes through the toolbar to all four.
    pages.back()->SendMessage(WM_COMMAND, 40013, 0);
    pxr9::gui::MessagePump::ProcessPending();
    for (CKLineView* page : pages)
        EXPECT_EQ(0, page->GetKLineWnd().IsBidLineShown());
    EXPECT_EQ(0, ReadUserSettingInt(charts::kChartParasSection, charts::kBidPriceKey, -1));

    // The trade lines of the menu: on every page, with the pending orders.
    pages.front()->SendMessage(WM_COMMAND, 40023, 0);
    pxr9::gui::MessagePump::ProcessPending();
    for (CKLineView* page : pages) {
        EXPECT_TRUE(page->GetTradeLines().Switches().dealLines);
        EXPECT_TRUE(page->GetTradeLines().Switches().consignLines);
    }
}

// The price-line items act on the pages a trader opens from the Layouts menu as on the default page:
// the second default page (its four charts) and a page saved and read back, which also keeps its
// tick-list column.
TEST_F(SideToolbarTest, ThePriceLineItemsActOnTheSecondDefaultPageAndOnASavedPage)
{
    CMainView& view = *frame->MainView();
    const std::vector<std::uint8_t> saved = view.SerializePage();
    const struct
    {
        const char* name;
        std::function<void()> open;
        bool tickList;
    } pages[] = {
        {"the second default page", [&] { view.SendMessage(WM_COMMAND, pxr9::workspace::ID_PAGE_DEFAULT2, 0); }, false},
        {"a saved page read back", [&] { view.LoadPageFromBlob(saved); }, true},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        ASSERT_TRUE(WriteUserSettingInt(charts::kChartParasSection, charts::kBidPriceKey, 1));
        page.open();
        pxr9::gui::MessagePump::ProcessPending();
        EXPECT_EQ(page.tickList, view.TickListPane() != nullptr) << "the tick-list column";
        const std::vector<CKLineView*> charts = ChartPages();
        ASSERT_FALSE(charts.empty());
        charts.front()->SendMessage(WM_COMMAND, 40013, 0); // the price-line menu's bid line
        pxr9::gui::MessagePump::ProcessPending();
        for (CKLineView* chart : charts)
            EXPECT_EQ(0, chart->GetKLineWnd().IsBidLineShown()) << "the bid line stays on a chart";
        EXPECT_EQ(0, ReadUserSettingInt(charts::kChartParasSection, charts::kBidPriceKey, -1));
    }
}

TEST_F(SideToolbarTest, ThePriceLineItemsOfAChartPageGoThroughTheViewsToolStrip)
{
    ASSERT_EQ(strip_->GetSafeHwnd(), CMainView::GetToolWindowHandle()) << "the strip the tool pane keeps";
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_FALSE(pages.empty());
    CKLineView& page = *pages.front();
    CKLineWnd& kline = page.GetKLineWnd();
    const auto run = [&page](UINT command) {
        page.SendMessage(WM_COMMAND, command, 0);
        pxr9::gui::MessagePump::ProcessPending();
    };
    const auto saved = [](const wchar_t* key) { return ReadUserSettingInt(charts::kChartParasSection, key, -1); };
    const auto lines = [&page] { return page.GetTradeLines().Switches(); };

    run(40012);
    EXPECT_EQ(kline.IsAskLineShown(), 0);
    EXPECT_EQ(saved(charts::kAskPriceKey), 0);
    run(40013);
    EXPECT_EQ(kline.IsBidLineShown(), 0);
    EXPECT_EQ(saved(charts::kBidPriceKey), 0);
    run(40023);
    EXPECT_TRUE(lines().dealLines);
    EXPECT_TRUE(lines().consignLines);
    EXPECT_EQ(saved(charts::kDealLineKey), 1);
    run(40015);
    EXPECT_FALSE(lines().dealLines) << "the average line turns the deal lines off";
    EXPECT_TRUE(lines().dealAverageLines);
    run(40014);
    EXPECT_TRUE(lines().dealLines);
    EXPECT_FALSE(lines().dealAverageLines);
    run(40016);
    EXPECT_FALSE(lines().consignLines);
    run(40012);
    EXPECT_EQ(kline.IsAskLineShown(), 1);
    for (UINT silent = 40018; silent <= 40022; ++silent)
        run(silent);
    EXPECT_EQ(kline.IsAskLineShown(), 1);
    EXPECT_TRUE(lines().dealLines);
    run(40017);
    EXPECT_EQ(kline.IsAskLineShown(), 0);
    EXPECT_EQ(kline.IsBidLineShown(), 0);
    EXPECT_FALSE(lines().dealLines);
    for (const wchar_t* key : {charts::kDealLineKey, charts::kDealAverageLineKey, charts::kConsignLineKey,
                               charts::kAskPriceKey, charts::kBidPriceKey})
        EXPECT_EQ(saved(key), 0) << CString(key).ToUtf8();

    // With the strip gone the items do nothing.
    strip_->DestroyWindow();
    EXPECT_EQ(nullptr, CMainView::GetToolWindowHandle());
    run(40012);
    EXPECT_EQ(kline.IsAskLineShown(), 0);
    EXPECT_EQ(charts::LineSwitches().askPrice, 0);
}

// The right-blank-space button of a chart page's title bar is the tool strip's switch: it reaches
// the strip the view keeps, which takes the space away on every chart page of the view.
TEST_F(SideToolbarTest, AChartPagesRightBlankSpaceButtonTurnsTheStripsSwitchForEveryPage)
{
    // Two charts, each with the blank space right of its bars.
    const pxr9::gui::ScopedPopupMenuPresenter presenter([](const pxr9::gui::PopupMenuRequest&) { return 2u; });
    Hover();
    ClickButton(charts::kToolChartLayout);
    const std::vector<CKLineView*> pages = ChartPages();
    ASSERT_EQ(2U, pages.size());
    for (CKLineView* page : pages) {
        page->SwitchChart(charts::kChartModeKLine);
        ASSERT_EQ(CKLineWnd::kDefaultRightSpace, page->GetKLineWnd().GetRightSpace());
    }
    pxr9::gui::MessagePump::ProcessPending();

    CKLineView& first = *pages.front();
    ASSERT_NE(nullptr, first.GetTitleWnd().FindRowButton(36, charts::kChartModeKLine));
    first.GetTitleWnd().OnButtonClick(36);
    pxr9::gui::MessagePump::ProcessPending();
    for (CKLineView* page : pages)
        EXPECT_EQ(0, page->GetKLineWnd().GetRightSpace()) << "the space goes on every page";
    EXPECT_FALSE(first.GetTitleWnd().FindRowButton(36, charts::kChartModeKLine)->m_bSelected);
}

TEST_F(SideToolbarTest, TheColumnButtonCollapsesAndRestoresTheQuoteBoard)
{
    IBusinessWnd* board = FirstPane(kPaneQuoteBoard);
    ASSERT_NE(nullptr, board);
    const int width = board->m_rcNode.Width();
    ASSERT_GT(width, 100);
    Hover();
    ClickButton(charts::kToolQuoteBoardColumn);
    EXPECT_LE(board->m_rcNode.Width(), 1);
    EXPECT_EQ(0, ReadUserSettingInt(L"MainGrid", L"ReportViewShow", -1));
    EXPECT_GT(tools_->m_rcNode.Width(), 1280 - 20 - CMainView::kTickListWidth)
        << "the charts and their tool pane take the room beside the tick list";

    Hover();
    ClickButton(charts::kToolQuoteBoardColumn);
    EXPECT_EQ(width, board->m_rcNode.Width());
    EXPECT_EQ(1, ReadUserSettingInt(L"MainGrid", L"ReportViewShow", -1));

    // With a pane maximised the first click only restores it.
    IBusinessWnd* chart = FirstPane(kPaneChart);
    frame->MainView()->SendMessage(WM_PANE_COMMAND, pxr9::workspace::kRequestMaximise, reinterpret_cast<LPARAM>(chart));
    ASSERT_EQ(chart, frame->MainView()->MaximisedPane());
    Hover();
    ClickButton(charts::kToolQuoteBoardColumn);
    EXPECT_EQ(nullptr, frame->MainView()->MaximisedPane());
    EXPECT_EQ(width, board->m_rcNode.Width());
}

TEST_F(SideToolbarTest, TheFormulaManagerOpensFromTheButtonTheSystemMenuAndTheFrameCommands)
{
    // The system menu names the manager.
    bool listed = false;
    for (int i = 0; i < frame->MainMenu().GetMenuItemCount(); ++i) {
        if (CMenu* popup = frame->MainMenu().GetSubMenu(i); popup != nullptr) {
            for (int item = 0; item < popup->GetMenuItemCount(); ++item)
                listed = listed || popup->GetMenuItemID(item) == 33333;
        }
    }
    EXPECT_TRUE(listed);

    // Each way in opens the manager over the frame in its mode; the driver looks and closes it.
    std::vector<CString> captions;
    const auto lookAndClose = [&captions] {
        CKlineIndicatorsManage* manager = pxr9::testing::ModalDriver::Find<CKlineIndicatorsManage>();
        if (manager == nullptr)
            return false;
        CString caption;
        manager->GetWindowText(caption);
        captions.push_back(caption);
        manager->EndDialog(IDCANCEL);
        return true;
    };
    {
        pxr9::testing::ModalDriver driver({lookAndClose});
        Hover();
        ClickButton(charts::kToolFormulaManager);
        EXPECT_TRUE(driver.Finished());
    }
    for (const UINT command : {33265U, 33266U, 51061U}) {
        pxr9::testing::ModalDriver driver({lookAndClose});
        frame->SendMessage(WM_COMMAND, command, 0);
        EXPECT_TRUE(driver.Finished()) << command;
    }
    EXPECT_EQ(captions, (std::vector<CString>{LoadLangText(13286), LoadLangText(16396), LoadLangText(16408),
                                              LoadLangText(13286)}));
}

} // namespace
} // namespace pxr9::app
