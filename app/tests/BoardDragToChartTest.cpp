// A row of the quote board dragged with the mouse onto a chart page of the same main view: the
// chart page shows the dragged code; released anywhere else, the drag changes no chart page. The
// board's menus there carry the hot keys of their items.
// The board is filled by the broker's feed service in this process over loopback.

#include "app/ProgramPaneContents.h"
#include "app/ShellNeighbours.h"
#include "app/tests/FrameKeyHandling.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"

#include "charts/kline/KLineView.h"
#include "foundation/Config.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/FenLei.h"
#include "marketdata/MarketData.h"
#include "marketdata/TradeSide.h"
#include "outside/barfetch/KDataClient.h"
#include "platform/gui/Menu.h"
#include "quotes/DlgKeyAngel.h"
#include "quotes/KBWizard.h"
#include "quotes/ReportView.h"
#include "marketdata/Dict.h"
#include "quotes/tiles/TradeCell.h"
#include "quotes/tiles/TradeVirtualWnd.h"
#include "quotes/logic/StockPublic.h"
#include "sim/lib/SimServer.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/QuietNeighbours.h"
#include "testsupport/TradeModuleWithShell.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

#include <QTest>

#include <algorithm>
#include <list>

namespace pxr9::app {
namespace {

using namespace std::chrono_literals;

barfetch::KDataClientOptions QuickFeed(barfetch::LibraryRole role)
{
    barfetch::KDataClientOptions options;
    options.role = role;
    options.reconnectDelay = 50ms;
    options.keepAliveInterval = 200ms;
    options.idleTimeout = 120s;
    return options;
}

// The views' part of the program's shell, as the trading dialog reaches it; the rest stays quiet.
class ViewsShell final : public trading::testing::QuietShell
{
public:
    void ShowSymbolInViews(int codeId, int value) override { m_program.ShowSymbolInViews(codeId, value); }

private:
    ShellNeighbours m_program;
};

class BoardDragToChartTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        static_cast<void>(CTradeData::GetInstance()); // it installs its own trade side; ours replaces it
        marketdata::SetTradeSide(&tradeSide_);
        CState::GetInstance()->SetAccept(true);
        sim::SimOptions options;
        options.feedPort = 0;
        options.seed = 5;
        options.quoteInterval = 60s; // quiet rows: the test drags, the feed only fills
        server_ = std::make_unique<sim::SimServer>(options);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&history_, &market_);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", server_->FeedPort());
        servers.AddServer(2, L"127.0.0.1", server_->FeedPort());
        feed.InitInterfaces(servers);
        ASSERT_TRUE(
            PumpUntil([] { return CData::GetInstance()->GetFenLei().GetVisibleCodeCount(quotes::kKeyIndices) > 3; }));

        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        boardPane_ = FirstContentPane(kPaneQuoteBoard);
        chartPane_ = FirstContentPane(kPaneChart);
        ASSERT_NE(nullptr, boardPane_);
        ASSERT_NE(nullptr, chartPane_);
        board_ = dynamic_cast<CReportView*>(boardPane_->Content()->Window());
        chart_ = dynamic_cast<CKLineView*>(chartPane_->Content()->Window());
        ASSERT_NE(nullptr, board_);
        ASSERT_NE(nullptr, chart_);
        // The indices page, which the broker fills.
        CPageWnd& pages = board_->GetPageWnd();
        for (int position = 0; position < pages.GetPageCount() && pages.GetCurPage().pageId != quotes::kKeyIndices;
             ++position)
            pages.SetCurPage(position);
        ASSERT_EQ(quotes::kKeyIndices, pages.GetCurPage().pageId);
        board_->OnShowTypeInner(true);
        ASSERT_TRUE(Until([this] { return Grid().GetRowCount() > Grid().GetFixedRowCount() + 3 && CodeAt(3) != 0; }))
            << "rows " << Grid().GetRowCount();
    }

    void TearDown() override
    {
        frame.reset(); // the panes go before their maker
        CDataInterface::DestroyInstance();
        server_.reset();
        CTradeData::DestroyInstance();
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        CData::DestroyInstance();
        MainFrameTest::TearDown();
    }

    static bool Until(const std::function<bool()>& done)
    {
        return PumpUntil([&done] {
            CData::GetInstance()->GetMarketData().FlushNotify();
            return done();
        });
    }

    CContentPane* FirstContentPane(int kind) const { return dynamic_cast<CContentPane*>(FirstPane(kind)); }

    CGridCtrl& Grid() { return *board_->GetGridManager().GetGrid(); }
    int CodeAt(int row) { return static_cast<int>(Grid().GetItemData(row, 0)); }
    int ChartCode() { return chart_->GetKLineWnd().GetCodeId(); }
    int TickListCode()
    {
        const auto* ticks = dynamic_cast<CContentPane*>(frame->MainView()->TickListPane());
        return ticks != nullptr ? ticks->GetCodeId() : 0;
    }

    // The centre of `window` in the client coordinates of `source`.
    static QPoint PointOver(CWnd& source, CWnd& window)
    {
        CRect rect;
        window.GetWindowRect(&rect);
        CPoint centre = rect.CenterPoint();
        source.ScreenToClient(&centre);
        return {centre.x, centre.y};
    }
    QPoint GridPointOver(CWnd& window) { return PointOver(Grid(), window); }

    // Comes over `from` in the source window, presses there, moves the mouse in steps to `to` and releases it
    // there (both in the source's client coordinates); then waits for the drag picture to come
    // to rest.
    void Drag(CWnd& source, QPoint from, QPoint to)
    {
        QWidget* widget = source.GetWidget();
        QTest::mouseMove(widget, from); // the mouse comes over what it presses
        pxr9::gui::MessagePump::ProcessPending();
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
        pxr9::gui::MessagePump::ProcessPending();
        constexpr int kSteps = 8;
        for (int step = 1; step <= kSteps; ++step) {
            QTest::mouseMove(widget, from + (to - from) * step / kSteps);
            pxr9::gui::MessagePump::ProcessPending();
        }
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
        pxr9::gui::MessagePump::ProcessPending();
        ASSERT_TRUE(PumpUntil([this] { return !board_->GetDragWnd().IsFlying(); }));
    }
    void DragRow(int row, QPoint to)
    {
        CRect cell;
        ASSERT_TRUE(Grid().GetCellRect(row, 0, &cell));
        Drag(Grid(), QPoint(cell.CenterPoint().x, cell.CenterPoint().y), to);
    }
    // The first row whose code the chart page does not show, nor the tick list, nor the board's focus;
    // 0 without one.
    int RowNotOnChart()
    {
        for (int row = Grid().GetFixedRowCount(); row < Grid().GetRowCount(); ++row)
            if (CodeAt(row) != 0 && CodeAt(row) != ChartCode() && CodeAt(row) != TickListCode() &&
                CodeAt(row) != board_->GetSelectedSymbol())
                return row;
        return 0;
    }

    ProgramPaneContents contents_;
    quotes::testing::AllTradableSide tradeSide_;
    std::unique_ptr<sim::SimServer> server_;
    barfetch::KDataClient history_{QuickFeed(barfetch::LibraryRole::History)};
    barfetch::KDataClient market_{QuickFeed(barfetch::LibraryRole::Market)};
    CContentPane* boardPane_ = nullptr;
    CContentPane* chartPane_ = nullptr;
    CReportView* board_ = nullptr;
    CKLineView* chart_ = nullptr;
};

// The row's code follows the mouse onto the chart page; the page keeps its own settings.
TEST_F(BoardDragToChartTest, ARowDroppedOnTheChartPageShowsItsCodeThere)
{
    const int row = RowNotOnChart();
    ASSERT_NE(0, row) << "a row whose code the chart page does not show";
    const int dragged = CodeAt(row);
    const int period = chart_->GetKLineWnd().GetKLineType();

    DragRow(row, GridPointOver(*chartPane_));

    EXPECT_EQ(dragged, ChartCode());
    EXPECT_EQ(period, chart_->GetKLineWnd().GetKLineType());
    EXPECT_FALSE(board_->GetDragWnd().IsWindowVisible());
}

// In the depth view a quick-trade tile is dragged by its title the same way.
TEST_F(BoardDragToChartTest, ATileDroppedOnTheChartPageShowsItsCodeThere)
{
    board_->ShowDeepReport(0);
    CDeepReportWnd& depth = board_->GetDeepReport();
    ASSERT_TRUE(Until([&] {
        for (int index = 0; CTradeCell* tile = depth.GetCell(index); ++index)
            if (tile->GetCodeId() != 0 && tile->GetCodeId() != ChartCode())
                return true;
        return false;
    }));
    int index = 0;
    while (depth.GetCell(index)->GetCodeId() == 0 || depth.GetCell(index)->GetCodeId() == ChartCode())
        ++index;
    CTradeCell& tile = *depth.GetCell(index);
    const int dragged = tile.GetCodeId();
    const QPoint title(tile.GetRect().left + 12, tile.GetRect().top + 6);

    Drag(depth.GetHost(), title, PointOver(depth.GetHost(), *chartPane_));

    EXPECT_EQ(dragged, ChartCode());
}

// A symbol's code typed while the board has the focus opens the board's keyboard wizard; Enter shows
// the symbol on the board, on the page's linked chart and on its tick list.
TEST_F(BoardDragToChartTest, ASymbolChosenInTheBoardsKeyboardWizardMovesTheLinkedChartAndTheTickList)
{
    ASSERT_NE(0, chartPane_->m_bLinkage) << "the default page's chart follows the board";
    ASSERT_NE(nullptr, frame->MainView()->TickListPane()) << "the default page has a tick list";
    const int row = RowNotOnChart();
    ASSERT_NE(0, row);
    const int chosen = CodeAt(row);
    CodeInfo info;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(chosen, info));
    const QString code = QString::fromStdWString(info.strCode.GetString());
    ASSERT_GE(code.size(), 2);

    // The first character passes the application's key handling, which opens the wizard of the
    // active board; the rest goes to the wizard's edit box.
    const testing::InstalledKeyHandling keys([this] { return frame->GetHotKeyTargets(); });
    IBusinessWnd::SetActiveWnd(boardPane_);
    testing::ActivateWindow(*frame);
    Grid().SetFocus();
    const QChar first = code.front().toUpper();
    testing::PressKey(Grid().GetWidget(), static_cast<Qt::Key>(first.unicode()), Qt::NoModifier, QString(first));
    CDLGKeyAngel* popup = board_->GetKeyWizard();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->IsWindowVisible());
    QWidget* edit = popup->GetWizard().GetEdit().GetWidget();
    QTest::keyClicks(edit, code.mid(1));
    ASSERT_EQ(popup->GetWizard().GetSelectedData(), chosen);
    QTest::keyClick(edit, Qt::Key_Return);

    EXPECT_TRUE(Until([&] { return board_->GetSelectedSymbol() == chosen; }));
    EXPECT_TRUE(Until([&] { return ChartCode() == chosen; })) << "the linked chart shows the chosen symbol";
    EXPECT_TRUE(Until([&] { return TickListCode() == chosen; })) << "the tick list shows " << TickListCode();
}

// A page of the board's strip clicked for the first time: once its rows come in, the page's linked
// chart shows the symbol under the board's focus.
TEST_F(BoardDragToChartTest, APageShownForTheFirstTimeMovesTheLinkedChartToItsSymbol)
{
    const trading::testing::TradeModuleWithShell<ViewsShell> module;
    ASSERT_NE(nullptr, GetTradeDialog());
    ASSERT_TRUE(Until([&] { return ChartCode() != 0; }));
    const int before = ChartCode();
    CPageWnd& pages = board_->GetPageWnd();
    const int current = pages.GetCurPosition();
    const std::vector<pxr9::gui::PaintedCaption> tabs = pages.GetPaintedTexts();
    // Another category page the broker fills.
    const std::map<int, PageInfo> pageMap = pages.GetPageMap();
    const auto filled = [&](const CString& text) {
        return std::any_of(pageMap.begin(), pageMap.end(), [&](const auto& page) {
            const int id = page.second.pageId;
            return page.second.caption == text && id != CPageWnd::kWatchListPageId &&
                   CData::GetInstance()->GetFenLei().GetVisibleCodeCount(id & 0xFFFFFF) > 0;
        });
    };
    const auto other = std::find_if(tabs.begin(), tabs.end(), [&](const pxr9::gui::PaintedCaption& tab) {
        return tab.text != pages.GetPageText(current) && filled(tab.text);
    });
    ASSERT_NE(tabs.end(), other) << "another filled page in the strip";

    QTest::mouseClick(pages.GetWidget(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(other->box.CenterPoint().x, other->box.CenterPoint().y));
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_NE(current, pages.GetCurPosition());

    EXPECT_TRUE(Until([&] {
        const int shown = board_->GetSelectedSymbol();
        return shown > 0 && shown != before && ChartCode() == shown;
    })) << "board "
        << board_->GetSelectedSymbol() << ", chart " << ChartCode() << ", before " << before;
}

// Released anywhere but on a chart page, or before the mouse went past the drag threshold, the
// drag leaves the chart page as it was.
TEST_F(BoardDragToChartTest, ADropElsewhereChangesNoChartPage)
{
    const int before = ChartCode();
    const int row = RowNotOnChart();
    ASSERT_NE(0, row);
    CRect cell;
    ASSERT_TRUE(Grid().GetCellRect(row, 0, &cell));
    const QPoint onRow(cell.CenterPoint().x, cell.CenterPoint().y);
    const struct
    {
        const char* where;
        QPoint to;
    } cases[] = {
        {"on the board itself", GridPointOver(*boardPane_)},
        {"moved less than the drag threshold", onRow + QPoint(4, 0)},
        {"outside the main view", GridPointOver(*frame->MainView()) + QPoint(0, 2000)},
    };
    for (const auto& c : cases) {
        DragRow(row, c.to);
        EXPECT_EQ(before, ChartCode()) << c.where;
        EXPECT_FALSE(board_->GetDragWnd().IsWindowVisible()) << c.where;
    }
}

// The board's menus in the main view carry the hot keys of their items as the main menu does.
using BoardMenusInMainView = BoardDragToChartTest;

// The hot-key command of the quote list and its language text.
constexpr int kQuoteListHotKey = 32;
constexpr UINT kQuoteListHotKeyText = 15724;

TEST_F(BoardMenusInMainView, TheGridAndTilesMenusNameTheKeyTheUserGaveTheQuoteList)
{
    ASSERT_TRUE(CConfig::GetInstance()->AddHotKeyIfMissing(kQuoteListHotKey, L"F6"));
    CConfig::GetInstance()->UpdateHotKeyNames();
    // The caption of the quote-list item of the next menu the board shows.
    const auto quoteListCaption = [](const std::function<void()>& rightClick) {
        CString caption;
        const pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
            request.menu->GetMenuString(CReportView::kCmdShowQuoteList, caption, MF_BYCOMMAND);
            return 0U;
        });
        rightClick();
        pxr9::gui::MessagePump::ProcessPending();
        return caption;
    };
    const CString expected = LoadLangText(kQuoteListHotKeyText) + L"\tF6";

    EXPECT_EQ(quoteListCaption([this] {
                  GV_NOTIFY click;
                  click.hdr.idFrom = CGridManager::kGridId;
                  click.hdr.code = NM_RCLICK;
                  click.iRow = 1;
                  click.iColumn = 1;
                  board_->SendMessage(WM_NOTIFY, CGridManager::kGridId, reinterpret_cast<LPARAM>(&click));
              }),
              expected)
        << "the grid menu";

    board_->ShowDeepReport(0);
    ASSERT_TRUE(Until([this] {
        const CTradeCell* tile = board_->GetDeepReport().GetCell(0);
        return tile != nullptr && tile->GetCodeId() != 0;
    }));
    EXPECT_EQ(quoteListCaption([this] {
                  CTradeVirtualWnd& tiles = board_->GetDeepReport().GetHost();
                  tiles.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
                  tiles.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
                  tiles.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
              }),
              expected)
        << "the tiles menu";
}

} // namespace
} // namespace pxr9::app
