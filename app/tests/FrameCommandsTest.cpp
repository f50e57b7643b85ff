// Every command the terminal offers acts in the running main frame: the commands of the menu bar
// the frame built for the shipped brand, of its toolbar's buttons, of the floating toolbar, of the
// hot keys that have keys, of the status bar's clicks and of the context menus each reach a handler
// that does something a trader can see (a window shown, a setting changed, an address opened, a
// request sent). An offered command that nothing takes fails the test by name, and so does a window
// that no entry offers.

#include "app/AppMessages.h"
#include "app/DlgMessage.h"
#include "app/HotKeyDispatch.h"
#include "app/MainMenuRules.h"
#include "app/ProgramPaneContents.h"
#include "app/TradeWindowHooks.h"
#include "app/QKStatusBar.h"
#include "app/QKToolBar.h"
#include "app/tests/CommandWitness.h"
#include "app/tests/MainFrameFixture.h"
#include "workspace/ContentPane.h"
#include "workspace/FloatingToolbar.h"
#include "workspace/PaneLayout.h"

#include "charts/kline/ChartCommands.h"
#include "charts/kline/KLineView.h"
#include "foundation/ClientConfig.h"
#include "foundation/ConfigHotKeys.h"
#include "foundation/ConfigLogin.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Clock.h"
#include "platform/core/Profile.h"
#include "platform/gui/DesktopBrowser.h"
#include "marketdata/Data.h"
#include "marketdata/ZiXuan.h"
#include "quotes/ReportView.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/QuietNeighbours.h"
#include "testsupport/SessionTestSupport.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace pxr9::app {
namespace {

using pxr9::app::testing::CommandWitness;
using pxr9::app::testing::RecordingPaneContents;

// Commands of the chart page and the quote board that act on bars or rows: this frame has no
// feed, so its chart holds no bars and its board no selected row, and what they do cannot be seen
// here. The chart's and the board's own tests drive them with data.
constexpr const char* kNeedsBars = "moves through or marks the chart's bars";
constexpr const char* kNeedsRow = "acts on the board's selected row";
const std::map<UINT, const char*> kNotSeenWithoutData{
    {32896, kNeedsBars}, // a period the default chart already shows
    {32971, kNeedsBars},
    {32975, kNeedsBars},
    {32976, kNeedsBars},
    {33479, kNeedsBars},
    {8000, kNeedsBars}, // a new order at the bar under the mouse
    {8001, kNeedsBars},
    {8002, kNeedsBars},
    {8003, kNeedsBars},
    {33340, kNeedsBars},
    {33341, kNeedsBars},
    {33342, kNeedsBars},
    {33343, kNeedsBars},
    {33344, kNeedsBars},
    {33346, kNeedsBars},
    {33363, kNeedsBars},
    {33414, kNeedsBars}, // the indicator menu's items act on a selected
                         // indicator line
    {33415, kNeedsBars},
    {33416, kNeedsBars},
    {33417, kNeedsBars},
    {33688, kNeedsBars},
    {33229, kNeedsRow},
    {50001, kNeedsRow},
    {50003, kNeedsRow},
    {50006, kNeedsRow},
    {50007, kNeedsRow},
    {32760, kNeedsRow},
    {32761, kNeedsRow},
    {32762, kNeedsRow},
    {32763, kNeedsRow},
    {32764, kNeedsRow},
    {32765, kNeedsRow},
    {52221, kNeedsRow}, // the selected row's contract specifications
};

// A command whose effect lies inside the chart's or the board's own state: their own tests see it.
constexpr const char* kOptionalColumn = "shows or hides an optional column of the board's list";
const std::map<UINT, const char*> kSeenByTheirOwnTests{
    {33347, "links the K-line chart to the other linked charts of its code"},
    {52222, kOptionalColumn},
    {52223, kOptionalColumn},
    {52224, kOptionalColumn},
    {52225, kOptionalColumn},
    {52226, kOptionalColumn},
    {52227, kOptionalColumn},
};

// Where the menu bar's commands are offered.
constexpr const char* kMenuBar = "menu bar";

// Where an offered command goes when it is used.
enum class Route
{
    MainWindow, // the menu bar, the toolbar, the floating toolbar and the frame's hot keys
    MainView,   // the main view's hot keys
    ChartPage,  // the chart page's context menus and hot keys
    QuoteBoard, // the quote board's context menu
};

struct OfferedCommand
{
    UINT id;
    Route route;
    std::string where;
};

void CollectMenuCommands(const std::vector<pxr9::glossa::MenuItem>& items, Route route, const std::string& where,
                         std::vector<OfferedCommand>& commands)
{
    for (const pxr9::glossa::MenuItem& item : items) {
        if (item.kind == pxr9::glossa::MenuItemKind::Command)
            commands.push_back({item.commandId, route, where});
        else if (item.kind == pxr9::glossa::MenuItemKind::Popup)
            CollectMenuCommands(item.children, route, where, commands);
    }
}

// The commands of a menu of the language tables, in the current language (the chart's indicator
// menu is shown as its template holds it).
void AddMenuCommands(UINT menuId, Route route, std::vector<OfferedCommand>& commands)
{
    const auto menu = CTextRes::GetInstance()->LoadMenuFromId(menuId);
    ASSERT_TRUE(menu.has_value()) << "menu " << menuId;
    CollectMenuCommands(menu->items, route, "menu " + std::to_string(menuId), commands);
}

// The commands of a menu the program built, its sub-menus too.
void AddBuiltMenuCommands(CMenu& menu, Route route, const std::string& where, std::vector<OfferedCommand>& commands)
{
    for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
        if (CMenu* sub = menu.GetSubMenu(position); sub != nullptr)
            AddBuiltMenuCommands(*sub, route, where, commands);
        else if (const UINT id = menu.GetMenuItemID(position); id != 0)
            commands.push_back({id, route, where});
    }
}

// Records the commands and keys posted to it, in place of a window the hot keys go to.
class PostedCommands final : public CWnd
{
public:
    std::vector<UINT> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            commands.push_back(LOWORD(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The speed-order window, telling the log when it is shown.
class SpeedOrders final : public ISpeedOrderHost
{
public:
    explicit SpeedOrders(std::vector<std::string>& log) : m_log(log) {}
    void ShowCentred() override { m_log.emplace_back("speed orders shown"); }

private:
    std::vector<std::string>& m_log;
};

class FrameCommands : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        CConfig::GetInstance()->LoadHotKeys();
        // The trade windows the program plugs in, here telling the log that they were asked for.
        SetTradeSettingsOpener([this] { contents_.log.emplace_back("trade settings shown"); });
        SetSpeedOrderMaker([this](CWnd*) { return std::make_unique<SpeedOrders>(contents_.log); });
        contents_.SetInner(&program_);
        ShowMainViewWith(contents_);
        ASSERT_NE(nullptr, frame->MainView());
        pxr9::trading::session::SessionNeighbours neighbours;
        neighbours.windows = &trade_;
        neighbours.orders = &trade_;
        neighbours.web = &trade_;
        StartTradeModule(frame.get(), L"80001", L"123456", 0, false, L"demo",
                         pxr9::trading::testing::WithQuietNeighbours(quiet_, neighbours));
        ASSERT_NE(nullptr, GetTradeDialog());
        // The trade side logged in: the speed-order command shows its window, not the login.
        GetTradeDialog()->Channels().MarkTradeLoggedIn();
        witness_ = std::make_unique<CommandWitness>(*frame, contents_, trade_, host.quits);
    }
    void TearDown() override
    {
        witness_.reset();
        DestroyTradeModule();
        SetTradeSettingsOpener(nullptr);
        SetSpeedOrderMaker(nullptr);
        IBusinessWnd::SetActiveWnd(nullptr);
        frame.reset();
        MainFrameTest::TearDown();
    }

    // The commands every offer of the running frame stands for, where each is offered: the menu bar
    // as the frame built it for the shipped brand (with the chart page active, so the analysis menu
    // is among its popups), the toolbar's shown buttons, the floating toolbar, the hot keys that have
    // keys, the status bar's clicks and the context menus of the chart page and the quote board.
    std::vector<OfferedCommand> OfferedCommands()
    {
        std::vector<OfferedCommand> offered;
        witness_->Reset(0);
        AddBuiltMenuCommands(frame->MainMenu(), Route::MainWindow, kMenuBar, offered);
        AddToolbarCommands(offered);
        AddFloatingToolbarCommands(offered);
        AddHotKeyCommands(offered);
        AddStatusBarCommands(offered);
        AddChartMenuCommands(offered);
        AddMenuCommands(pxr9::kline::kIndicatorMenu, Route::ChartPage, offered);
        AddQuoteBoardMenuCommands(offered);
        // The exit command ends the program, so it is used last.
        std::stable_partition(offered.begin(), offered.end(),
                              [](const OfferedCommand& command) { return command.id != ID_APP_EXIT; });
        return offered;
    }

    // The item of the menu bar is grayed as the bar shows it now.
    bool IsGrayedInTheMenuBar(UINT command)
    {
        CMenu& bar = frame->MainMenu();
        pxr9::gui::UpdateMenuCommands(bar, *frame, FALSE);
        return (bar.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    // The context menu of the chart page as a right click builds it over each of its charts.
    void AddChartMenuCommands(std::vector<OfferedCommand>& offered)
    {
        auto* page = dynamic_cast<CKLineView*>(witness_->ChartPage());
        ASSERT_NE(nullptr, page);
        const int shown = page->GetChartMode();
        for (const int mode :
             {pxr9::charts::kChartModeKLine, pxr9::charts::kChartModeIntraday, pxr9::charts::kChartModeTick}) {
            page->SwitchChart(mode);
            CMenu menu;
            ASSERT_TRUE(page->BuildChartMenu(menu)) << "chart " << mode;
            AddBuiltMenuCommands(menu, Route::ChartPage, "chart menu of chart " + std::to_string(mode), offered);
        }
        page->SwitchChart(shown);
    }

    // The context menu of the quote board as a right click builds it, in its list and in its tiles.
    void AddQuoteBoardMenuCommands(std::vector<OfferedCommand>& offered)
    {
        auto* board = dynamic_cast<CReportView*>(witness_->QuoteBoard());
        ASSERT_NE(nullptr, board);
        const bool list = board->IsGridMode();
        for (const bool grid : {true, false}) {
            board->SendMessage(WM_COMMAND, grid ? CReportView::kCmdShowQuoteList : CReportView::kCmdShowTradeCells, 0);
            ASSERT_EQ(grid, board->IsGridMode());
            CMenu menu;
            ASSERT_TRUE(menu.CreatePopupMenu());
            ASSERT_TRUE(grid ? board->BuildGridMenu(menu) : board->BuildDepthMenu(menu));
            AddBuiltMenuCommands(menu, Route::QuoteBoard, grid ? "board list menu" : "board tiles menu", offered);
        }
        board->SendMessage(WM_COMMAND, list ? CReportView::kCmdShowQuoteList : CReportView::kCmdShowTradeCells, 0);
    }

    // The buttons the frame's toolbar shows (the learn-more button's slot sends nothing).
    void AddToolbarCommands(std::vector<OfferedCommand>& offered)
    {
        for (const CQKToolBar::Button& button : frame->Toolbar().Buttons()) {
            if (!button.hidden && button.commandId != CQKToolBar::kLearnMoreSlotCommand)
                offered.push_back(
                    {button.commandId, Route::MainWindow, "toolbar button " + CQKToolBar::CaptionOf(button).ToUtf8()});
        }
    }

    // What a click on each part of the status bar sends to the frame.
    void AddStatusBarCommands(std::vector<OfferedCommand>& offered)
    {
        const CQKStatusBar& bar = frame->StatusBar();
        const StatusBarLayout& parts = bar.Layout();
        for (const CRect& part :
             {parts.messageArea, parts.messageIcon, parts.messageTime, parts.messageText, parts.tipText,
              parts.disclaimerLink, parts.networkIcon, parts.clock, parts.cornerGrip})
            if (const UINT command = bar.ClickCommand(part.CenterPoint()); command != 0)
                offered.push_back({command, Route::MainWindow, "status bar click"});
    }

    // The icons of the floating toolbar.
    void AddFloatingToolbarCommands(std::vector<OfferedCommand>& offered)
    {
        for (int icon = 0; icon < CFloatingToolbar::kIconCount; ++icon)
            offered.push_back({CFloatingToolbar::IconCommand(icon), Route::MainWindow,
                               "floating toolbar icon " + std::to_string(icon)});
    }

    // The hot keys of the user's list, each dispatched as a key press would be.
    void AddHotKeyCommands(std::vector<OfferedCommand>& offered)
    {
        PostedCommands window, view, pane;
        for (PostedCommands* target : {&window, &view, &pane})
            target->Create(nullptr, L"target", WS_CHILD, CRect(0, 0, 1, 1), frame.get(), 1);
        for (const auto& record : pxr9::foundation::CurrentHotKeys().GetHotKeyList()) {
            // A command of the list that ships with no key is offered by no key.
            if (record->GetKeys().IsEmpty())
                continue;
            DispatchHotKey(record->nId, {&window, &view, {&pane, kPaneChart}});
            pxr9::gui::MessagePump::ProcessPending();
            const std::string where = "hot key " + record->GetKeys().ToUtf8();
            for (const auto& [target, route] :
                 {std::pair{&window, Route::MainWindow}, {&view, Route::MainView}, {&pane, Route::ChartPage}}) {
                for (UINT command : target->commands)
                    offered.push_back({command, route, where});
                target->commands.clear();
            }
        }
    }

    // The commands of the list that do nothing a trader sees, one a line with where each is offered.
    std::string IdleCommands(const std::vector<OfferedCommand>& offered)
    {
        std::set<std::string> idle;
        for (const OfferedCommand& command : offered) {
            if (command.route != Route::MainWindow && command.route != Route::MainView &&
                kNotSeenWithoutData.contains(command.id))
                continue;
            if (kSeenByTheirOwnTests.contains(command.id))
                continue;
            witness_->Reset(command.id);
            // A grayed item of the menu bar cannot be chosen where the frame stands.
            if (command.where == kMenuBar && IsGrayedInTheMenuBar(command.id))
                continue;
            // A pane asks for its data again at most once in five seconds.
            clock_.Advance(6'000);
            const std::vector<std::string> effects = witness_->Watch([&] { Send(command); });
            if (effects.empty())
                idle.insert(std::to_string(command.id) + " (" + command.where + ")");
        }
        std::string names;
        for (const std::string& name : idle)
            names += name + "\n";
        return names;
    }

    void Send(const OfferedCommand& command)
    {
        CWnd* target = frame.get();
        if (command.route == Route::MainView)
            target = frame->MainView();
        else if (command.route == Route::ChartPage)
            target = witness_->ChartPage();
        else if (command.route == Route::QuoteBoard)
            target = witness_->QuoteBoard();
        ASSERT_NE(nullptr, target) << command.where;
        target->SendMessage(WM_COMMAND, command.id, 0);
    }

    // The frame's timers and the panes' request intervals run on this clock.
    pxr9::core::ManualClock clock_;
    RecordingPaneContents contents_;
    ProgramPaneContents program_;
    pxr9::trading::session::testing::RecordingWebAndWindows trade_;
    pxr9::trading::testing::QuietProgramNeighbours quiet_;
    std::unique_ptr<CommandWitness> witness_;
};

TEST_F(FrameCommands, EveryOfferedCommandDoesSomethingATraderSees)
{
    const std::string idle = IdleCommands(OfferedCommands());
    EXPECT_TRUE(idle.empty()) << "offered commands that do nothing:\n" << idle;
}

// The English menu bar has a layout of its own: each of its items acts too.
TEST_F(FrameCommands, EveryItemOfTheEnglishMenuBarDoesSomethingATraderSees)
{
    Command(ID_LANGUAGE_FIRST + 2);
    ASSERT_EQ(2, CLangPublic::CurrentLanguage());
    std::vector<OfferedCommand> offered;
    witness_->Reset(0);
    AddBuiltMenuCommands(frame->MainMenu(), Route::MainWindow, kMenuBar, offered);
    ASSERT_GT(offered.size(), 40U);
    std::stable_partition(offered.begin(), offered.end(),
                          [](const OfferedCommand& command) { return command.id != ID_APP_EXIT; });
    const std::string idle = IdleCommands(offered);
    EXPECT_TRUE(idle.empty()) << "English menu items that do nothing:\n" << idle;
}

// Every window and page the terminal makes has an entry in the shipped program: a menu item, a
// toolbar button, a hot key or a click of the status bar or the floating toolbar. An entry taken
// out fails the test by the window's name.
TEST_F(FrameCommands, EveryWindowAndPageHasAnEntryATraderFinds)
{
    const std::map<UINT, const char*> windows{
        {CQKStatusBar::kSpeedOrderCommand, "the speed-order window"},
        {pxr9::workspace::ID_NEW_ORDER, "the order dialog"},
        {ID_ACCOUNT_INFORMATION, "the account pane"},
        {ID_POSITIONS_PANEL, "the positions and orders panel"},
        {ID_TRADE_SETTINGS, "the trade settings"},
        {ID_SWAP_REPORT, "the swap report"},
        {ID_MESSAGE_CENTRE, "the message centre"},
        {33713, "the withdrawal page"},
        {33714, "the password page"},
        {33715, "the personal-details page"},
        {ID_SYSTEM_SETTINGS, "the system settings"},
        {ID_HOTKEY_SETTINGS, "the hot-key settings"},
        {ID_SERVER_SPEED_TEST, "the server speed test"},
        {ID_EDIT_COLUMNS, "the column editor"},
        {pxr9::workspace::ID_PERIOD_ORDER, "the period order"},
        {ID_FILE_PRINT_SETUP, "the print set-up"},
        {pxr9::workspace::ID_PRINT, "printing"},
        {pxr9::workspace::ID_PRINT_PREVIEW, "the print preview"},
        {pxr9::workspace::ID_PAGE_DEFAULT, "the system page"},
        {pxr9::workspace::ID_PAGE_DEFAULT2, "the wide system page"},
        {pxr9::workspace::ID_PAGE_EDGE_FIRST, "a pane left of the page"},
        {pxr9::workspace::ID_PAGE_EDGE_FIRST + 1, "a pane below the page"},
        {pxr9::workspace::ID_PAGE_EDGE_FIRST + 2, "a pane right of the page"},
        {pxr9::workspace::ID_PAGE_EDGE_FIRST + 3, "a pane above the page"},
        {pxr9::kline::kCmdChartLinkage, "linked K-line charts"},
        {ID_APP_ABOUT, "the about box"},
    };
    std::set<UINT> offered;
    for (const OfferedCommand& command : OfferedCommands())
        offered.insert(command.id);
    for (const auto& [command, window] : windows)
        EXPECT_TRUE(offered.contains(command)) << window << " (" << command << ") has no entry";
}

// The quote board's menu offers one add-to-block item per block the watch list holds, as the board
// builds it: the template's further block items are not offered.
TEST_F(FrameCommands, TheBoardMenuOffersTheWatchListsOwnBlocksOnly)
{
    std::vector<ZiXuanBlock> blocks;
    CData::GetInstance()->GetZiXuan().GetBlocks(blocks);
    ASSERT_LT(blocks.size(), 6U) << "the template's block items outnumber the watch list's blocks";
    std::set<UINT> expected;
    for (std::size_t block = 0; block < blocks.size(); ++block)
        expected.insert(CReportView::kCmdAddToBlockFirst + static_cast<UINT>(block));
    std::set<UINT> offered;
    for (const OfferedCommand& command : OfferedCommands())
        if (command.id >= CReportView::kCmdAddToBlockFirst && command.id <= CReportView::kCmdAddToBlockLast)
            offered.insert(command.id);
    EXPECT_EQ(expected, offered);
}

// The commands that had no handler before, each with what it must do.
TEST_F(FrameCommands, EachCommandReachesItsOwnWindowOrPage)
{
    struct Case
    {
        const char* name;
        UINT command;
        std::string traderSees; // a call of the trade side, or an effect the witness tells
    };
    const Case cases[] = {
        {"the toolbar's deposit button opens the deposit page", 51056, "SignOn 0 100"},
        {"the menu's deposit item opens the deposit page", 33712, "SignOn 0 100"},
        {"account information shows the account pane", 33722, "ShowAccount"},
        {"reports open the trading dialog's report page", 33723, "SignOn 0 0"},
        {"the positions command brings the positions panel", 51054, "CentrePanel"},
        {"the help menu's swap report shows the swap report", ID_SWAP_REPORT, "ShowInterestCentred"},
        {"data refresh asks every pane again", 33774, "data requested again"},
        {"the analysis menu's percent scale reaches the chart page", 33370, "frame or panes changed"},
        {"the pane command makes the active pane a quote board", 32978, "frame or panes changed"},
        {"the trade record opens in the trading dialog's first report window", 51055, "News 0 0"},
        {"the web index opens in the desktop's browser", 51065, "https://broker.example/index"},
        {"a real account's home opens the customer centre", 51053, "SignOn 0 500"},
    };
    trade_.webIndex = L"https://broker.example/index";
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        witness_->Reset(item.command);
        clock_.Advance(6'000);
        const std::size_t callsBefore = trade_.calls.size();
        const std::size_t openedBefore = trade_.opened.size();
        std::vector<std::string> seen = witness_->Watch([&] { frame->SendMessage(WM_COMMAND, item.command, 0); });
        seen.insert(seen.end(), trade_.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), trade_.calls.end());
        seen.insert(seen.end(), trade_.opened.begin() + static_cast<std::ptrdiff_t>(openedBefore), trade_.opened.end());
        EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), item.traderSees)) << ::testing::PrintToString(seen);
    }
}

// The quote board menu's commands for the windows around it: the news opens the trading dialog's
// news page through the active pane and the main view; the toolbar command slides the full-screen
// toolbar out of view.
TEST_F(FrameCommands, TheQuoteBoardMenusNewsAndToolbarCommandsActThroughTheMainView)
{
    witness_->Reset(50005);
    const std::size_t callsBefore = trade_.calls.size();
    witness_->Watch([&] { witness_->QuoteBoard()->SendMessage(WM_COMMAND, 50005, 0); });
    const std::vector<std::string> calls(trade_.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore),
                                         trade_.calls.end());
    EXPECT_EQ(calls, std::vector<std::string>{"News 2 2"});

    witness_->Reset(50004);
    ASSERT_TRUE(frame->IsFullScreen());
    CFloatingToolbar& bar = frame->MainView()->FloatingToolbar();
    ASSERT_EQ(bar.SlideStep(), 0) << "the toolbar rests in view";
    witness_->Watch([&] { witness_->QuoteBoard()->SendMessage(WM_COMMAND, 50004, 0); });
    EXPECT_LT(bar.SlideStep(), 0) << "the toolbar slides up out of view";
}

// The board's tiles menu offers to hide the floating toolbar only where there is one: in full-screen
// mode. Windowed, the item is greyed.
TEST_F(FrameCommands, TheQuoteBoardsHideToolbarItemIsGreyedOutsideFullScreen)
{
    auto* board = dynamic_cast<CReportView*>(witness_->QuoteBoard());
    ASSERT_NE(nullptr, board);
    board->SendMessage(WM_COMMAND, CReportView::kCmdShowTradeCells, 0);
    ASSERT_FALSE(board->IsGridMode());
    const auto greyed = [&] {
        CMenu menu;
        EXPECT_TRUE(menu.CreatePopupMenu());
        EXPECT_TRUE(board->BuildDepthMenu(menu));
        const UINT state = menu.GetMenuState(CReportView::kCmdHideFloatingToolbar, MF_BYCOMMAND);
        EXPECT_NE(state, static_cast<UINT>(-1)) << "the tiles menu offers the item";
        return (state & MF_GRAYED) != 0;
    };
    for (const bool fullScreen : {false, true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        if (frame->IsFullScreen() != fullScreen)
            frame->ToggleFullScreen();
        ASSERT_EQ(fullScreen, frame->IsFullScreen());
        EXPECT_EQ(!fullScreen, greyed());
    }
}

// The menu bar's trade popup, found by its first item.
CMenu* TradePopup(CMenu& bar)
{
    for (int position = 0; position < bar.GetMenuItemCount(); ++position)
        if (CMenu* popup = bar.GetSubMenu(position);
            popup != nullptr && popup->GetMenuItemID(0) == pxr9::workspace::ID_NEW_ORDER)
            return popup;
    return nullptr;
}

bool HasItem(CMenu& menu, UINT command)
{
    for (int position = 0; position < menu.GetMenuItemCount(); ++position)
        if (CMenu* sub = menu.GetSubMenu(position);
            sub != nullptr ? HasItem(*sub, command) : menu.GetMenuItemID(position) == command)
            return true;
    return false;
}

TEST_F(FrameCommands, TheTradePopupOfEveryLanguageOpensTheOrderTheAccountAndTheCustomerPages)
{
    // What each item of the popup makes the trade side do.
    const std::map<UINT, std::string> traderSees{
        {pxr9::workspace::ID_NEW_ORDER, "new order "},
        {ID_ACCOUNT_INFORMATION, "ShowAccount"},
        {33712, "SignOn 0 100"},
        {51056, "SignOn 0 100"},
        {33780, "SignOn 0 500"},
        {33713, "SignOn 0 200"},
        {33714, "SignOn 0 300"},
        {33715, "SignOn 0 400"},
        {33723, "SignOn 0 0"}, // the English Transaction menu's reports
    };
    for (const int language : {2, 1, 0}) {
        SCOPED_TRACE("language " + std::to_string(language));
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        ASSERT_EQ(language, CLangPublic::CurrentLanguage());
        EXPECT_TRUE(HasItem(frame->MainMenu(), ID_CALCULATOR)) << "the calculator item";
        CMenu* trade = TradePopup(frame->MainMenu());
        ASSERT_NE(nullptr, trade);
        ASSERT_GE(trade->GetMenuItemCount(), 2);
        EXPECT_EQ(ID_ACCOUNT_INFORMATION, trade->GetMenuItemID(1));
        // The deposit item is the toolbar's deposit button when the environment's toolbar has one,
        // named as the toolbar names it (the English bar's deposit stands in its Columns menu).
        if (const CString button = TradeButtonCaption();
            language != 2 && !button.IsEmpty() && trade->GetMenuItemCount() > 2) {
            CString caption;
            trade->GetMenuString(2, caption, MF_BYPOSITION);
            EXPECT_EQ(51056U, trade->GetMenuItemID(2));
            EXPECT_EQ(button, caption);
            const std::vector<CQKToolBar::Button>& buttons = frame->Toolbar().Buttons();
            const auto deposit = std::find_if(buttons.begin(), buttons.end(),
                                              [](const CQKToolBar::Button& b) { return b.commandId == 51056U; });
            ASSERT_NE(buttons.end(), deposit);
            EXPECT_EQ(CQKToolBar::CaptionOf(*deposit).ToUtf8(), caption.ToUtf8());
        }
        for (int position = 0; position < trade->GetMenuItemCount(); ++position) {
            const UINT command = trade->GetMenuItemID(position);
            CString caption;
            trade->GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
            SCOPED_TRACE(caption.ToUtf8());
            EXPECT_FALSE(caption.IsEmpty());
            const auto expected = traderSees.find(command);
            ASSERT_NE(traderSees.end(), expected) << command;
            const std::size_t callsBefore = trade_.calls.size();
            const std::size_t openedBefore = trade_.opened.size();
            std::vector<std::string> seen = witness_->Watch([&] { frame->SendMessage(WM_COMMAND, command, 0); });
            seen.insert(seen.end(), trade_.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore),
                        trade_.calls.end());
            seen.insert(seen.end(), trade_.opened.begin() + static_cast<std::ptrdiff_t>(openedBefore),
                        trade_.opened.end());
            EXPECT_NE(seen.end(),
                      std::find_if(seen.begin(), seen.end(),
                                   [&](const std::string& effect) { return effect.rfind(expected->second, 0) == 0; }))
                << expected->second << ::testing::PrintToString(seen);
        }
    }
}

// The menu bar of every language. The Chinese bars: the system, chart, trade, tools and help popups
// first, each with its items in order (the system popup's language and view submenus, speed test
// and exit; the view's style and skin submenus), then the layouts and news popups. The English bar:
// system, layouts, charts, transaction, the customer pages' columns, tools and help, then news. The
// demo environment takes the deposit and customer-centre items out, the toolbar's deposit button
// stands in the Chinese trade popup's deposit place, the Chinese help popup keeps online service
// and about while the English one keeps its user guide and questions too, and the news menus offer
// the live room.
TEST_F(FrameCommands, TheMenuBarOfEveryLanguageCarriesItsPopupsAndItems)
{
    // A popup's items as text: command ids, "-" for a separator, "[...]" around a submenu.
    const std::function<std::string(CMenu&)> items = [&items](CMenu& menu) {
        std::string text;
        for (int position = 0; position < menu.GetMenuItemCount(); ++position) {
            if (!text.empty())
                text += ' ';
            if (CMenu* sub = menu.GetSubMenu(position); sub != nullptr)
                text += "[" + items(*sub) + "]";
            else if (const UINT id = menu.GetMenuItemID(position); id == 0)
                text += "-";
            else
                text += std::to_string(id);
        }
        return text;
    };
    const bool demo = CConfig::GetInstance()->IsDemo();
    const std::string view = "[33226 33221 33222 - [33211] [33447 33448 33449 33450 33451 33452 33453]]";
    const std::string news = "51058 51060 - 33237 33429 33845 33793";
    const std::vector<std::string> chinese{
        "[32860 32861 32862] " + view + " 33738 57665",
        "33774 33775",
        demo ? "33763 33722 33713 33714 33715" : "33763 33722 51056 33780 33713 33714 33715",
        "32933 32936 33333 33454 - 33792 - 32935",
        "33753 57664",
        "33204 33205 33206 - 33208 33209 33210 33229 33230 - 32980 33227 - [33418 33419 33420 33421] - 57607 57609 "
        "57606",
        news,
    };
    const std::vector<std::string> english{
        "[32860 32861 32862] " + view + " 33738 57607 57609 57606 57665",
        "33204 33205 33206 - 33208 33209 33210 - 32980 33227 - [33418 33419 33420 33421]",
        "33230 33229 33233 33232 33231 - 33774 33775",
        "33763 33722 33723",
        demo ? "33713 33714 33715 33716 33719" : "33712 33780 33713 33714 33715 33716 33719",
        "32933 32935 33364 32936 33333 33454 - 33792",
        "32965 57664 33752 33753",
        news,
    };
    for (const int language : {2, 1, 0}) {
        SCOPED_TRACE("language " + std::to_string(language));
        Command(ID_LANGUAGE_FIRST + static_cast<UINT>(language));
        IBusinessWnd::SetActiveWnd(nullptr); // no chart page: no analysis menu among the popups
        CMenu& bar = frame->MainMenu();
        std::vector<std::string> popups;
        for (int position = 0; position < bar.GetMenuItemCount(); ++position) {
            CMenu* popup = bar.GetSubMenu(position);
            ASSERT_NE(nullptr, popup) << position;
            CString caption;
            bar.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
            EXPECT_FALSE(caption.IsEmpty()) << position;
            popups.push_back(items(*popup));
        }
        const std::vector<std::string>& expected = language == 2 ? english : chinese;
        // The layouts popup lists the saved pages after its items.
        const std::size_t layouts = language == 2 ? 1 : 5;
        if (popups.size() > layouts)
            popups[layouts] = popups[layouts].substr(0, expected[layouts].size());
        EXPECT_EQ(expected, popups);
    }
}

// The English bar's popups are titled as the English trader reads them, in their order.
TEST_F(FrameCommands, TheEnglishMenuBarTitlesItsSevenPopupsAndTheNewsMenu)
{
    Command(ID_LANGUAGE_FIRST + 2);
    IBusinessWnd::SetActiveWnd(nullptr);
    CMenu& bar = frame->MainMenu();
    std::vector<std::string> titles;
    for (int position = 0; position < bar.GetMenuItemCount(); ++position) {
        CString caption;
        bar.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
        titles.push_back(caption.ToUtf8());
    }
    EXPECT_EQ((std::vector<std::string>{"System(&S)", "Layouts(&Y)", "Charts(&C)", "Transaction(&T)", "Columns(&U)",
                                        "Tools(&O)", "Help(&H)", "News(&N)"}),
              titles);
}

// A language whose menu table cannot be read leaves the menu bar as it was (not an empty bar), and
// the terminal's message dialog tells the trader.
TEST_F(FrameCommands, AMenuTableThatCannotBeReadLeavesTheBarAsItWas)
{
    const std::filesystem::path table = (GetAppDir() + L"Glossa/GlossaEn.menus.txt").ToUtf8();
    std::string original;
    {
        std::ifstream in(table, std::ios::binary);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(original.empty());
    const auto captions = [this] {
        std::vector<std::string> titles;
        CMenu& bar = frame->MainMenu();
        for (int position = 0; position < bar.GetMenuItemCount(); ++position) {
            CString caption;
            bar.GetMenuString(static_cast<UINT>(position), caption, MF_BYPOSITION);
            titles.push_back(caption.ToUtf8());
        }
        return titles;
    };
    IBusinessWnd::SetActiveWnd(nullptr);
    const std::vector<std::string> before = captions();
    ASSERT_GE(before.size(), 5U);
    std::ofstream(table, std::ios::binary | std::ios::trunc) << "# no menus\n";
    CTextRes::DestroyInstance(); // the tables are read again
    const std::vector<std::string> seen = witness_->Watch([&] { Command(ID_LANGUAGE_FIRST + 2); });
    const std::vector<std::string> after = captions();
    std::ofstream(table, std::ios::binary | std::ios::trunc) << original;
    CTextRes::DestroyInstance();
    Command(ID_LANGUAGE_FIRST);
    EXPECT_EQ(before, after) << "the bar as it was";
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const std::string& effect) {
        return effect.find("CDlgMessage") != std::string::npos;
    })) << ::testing::PrintToString(seen);
}

TEST_F(FrameCommands, TheHelpCommandOpensTheUserGuideOrSaysItIsMissing)
{
    const std::string guide =
        (GetAppDir() + CClientConfig::GetInstance()->GetConfigText(CClientConfig::kHelpPdfKind)).ToUtf8();
    std::filesystem::remove(guide);
    const std::vector<std::string> missing = witness_->Watch([&] { Command(ID_HELP_FILE); });
    ASSERT_EQ(1U, missing.size());
    EXPECT_NE(std::string::npos, missing.front().find("CDlgMessage")) << "the terminal's message says so";

    std::ofstream(guide) << "%PDF-1.4\n";
    const std::vector<std::string> opened = witness_->Watch([&] { Command(ID_HELP_FILE); });
    EXPECT_EQ(std::vector<std::string>{"file opened: " + guide}, opened);
    std::filesystem::remove(guide);
}

// A client page the environment's settings name no address for, in no language: the trader is
// told so (the program's notice shows the message), and nothing goes to the desktop's browser.
TEST_F(FrameCommands, AClientPageWithNoAddressIsToldToTheTrader)
{
    const CString settings = pxr9::foundation::CurrentLogin().GetServerIniPath();
    std::vector<std::pair<const wchar_t*, CString>> saved;
    for (const wchar_t* section : {L"URL", L"URL2", L"URL3"}) {
        saved.emplace_back(section, pxr9::core::ReadProfileString(settings, section, L"CommonQuestion"));
        pxr9::core::WriteProfileString(settings, section, L"CommonQuestion", CString());
    }
    std::vector<std::string> told;
    std::vector<std::string> opened;
    pxr9::gui::SetWebAddressFailureNotice([&told](const CString& url) { told.push_back(url.ToUtf8()); });
    const pxr9::gui::ScopedWebAddressOpener browser([&opened](const CString& url) {
        opened.push_back(url.ToUtf8());
        return true;
    });
    Command(ID_COMMON_QUESTIONS);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 5000));
    EXPECT_EQ(told, std::vector<std::string>{""});
    EXPECT_TRUE(opened.empty());
    pxr9::gui::SetWebAddressFailureNotice({});
    for (const auto& [section, value] : saved)
        pxr9::core::WriteProfileString(settings, section, L"CommonQuestion", value);
}

TEST_F(FrameCommands, DataRefreshAsksEveryPaneOfThePageOnce)
{
    clock_.Advance(6'000);
    int panes = 0;
    CPaneLayout::ForEachPane(frame->MainView()->Root(), [&panes](IBusinessWnd& pane) {
        panes += dynamic_cast<CContentPane*>(&pane) != nullptr ? 1 : 0;
    });
    const std::vector<std::string> first = witness_->Watch([&] { Command(ID_REFRESH_DATA); });
    EXPECT_EQ(panes, std::count(first.begin(), first.end(), "data requested again"));
    // A second refresh within five seconds does not ask the feed again.
    const std::vector<std::string> second = witness_->Watch([&] { Command(ID_REFRESH_DATA); });
    EXPECT_EQ(0, std::count(second.begin(), second.end(), "data requested again"));
}

// The program search path for one test, restored afterwards.
class SearchPath final
{
public:
    explicit SearchPath(const std::string& path) : m_previous(qgetenv("PATH")) { qputenv("PATH", path.c_str()); }
    ~SearchPath() { qputenv("PATH", m_previous); }
    SearchPath(const SearchPath&) = delete;
    SearchPath& operator=(const SearchPath&) = delete;

private:
    QByteArray m_previous;
};

TEST_F(FrameCommands, TheCalculatorKeyStartsTheDesktopsCalculator)
{
    // A calculator of the desktop that leaves a mark when it starts.
    const std::filesystem::path bin = folder_.Path("bin");
    std::filesystem::create_directories(bin);
    const std::filesystem::path mark = folder_.Path("calculator-started");
    {
        std::ofstream script(bin / "galculator");
        script << "#!/bin/sh\n/usr/bin/touch '" << mark.string() << "'\n";
    }
    std::filesystem::permissions(bin / "galculator", std::filesystem::perms::owner_all);
    const SearchPath path(bin.string());
    const std::vector<std::string> effects = witness_->Watch([&] { Command(ID_CALCULATOR); });
    // No message that a calculator is missing.
    EXPECT_TRUE(std::none_of(effects.begin(), effects.end(),
                             [](const std::string& effect) { return effect.find("dialog") != std::string::npos; }));
    // The calculator is a program of its own: its start is seen in its mark.
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(mark); }));
}

TEST_F(FrameCommands, TheCalculatorKeyTellsWhenNoCalculatorIsInstalled)
{
    const std::filesystem::path empty = folder_.Path("empty-bin");
    std::filesystem::create_directories(empty);
    const SearchPath path(empty.string());
    CString shownText;
    const std::vector<std::string> effects = witness_->Watch([&] {
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (auto* box = pxr9::testing::ModalDriver::Find<CDlgMessage>(); box != nullptr)
                shownText = box->Text();
        });
        reader.start(1);
        Command(ID_CALCULATOR);
    });
    ASSERT_EQ(1U, effects.size());
    EXPECT_NE(std::string::npos, effects.front().find("CDlgMessage"));
    EXPECT_EQ(LoadLangText(90721), shownText);
    EXPECT_FALSE(shownText.IsEmpty());
}

// The print set-up: without a default printer the user is told so and no dialog opens; with one the
// set-up dialog opens over the frame.
TEST_F(FrameCommands, PrintSetupOpensItsDialogOnlyWhenThereIsADefaultPrinter)
{
    for (const bool hasPrinter : {false, true}) {
        SCOPED_TRACE(hasPrinter ? "a default printer" : "no default printer");
        witness_->hasDefaultPrinter = hasPrinter;
        CString shownText;
        const std::vector<std::string> effects = witness_->Watch([&] {
            QTimer reader;
            QObject::connect(&reader, &QTimer::timeout, [&] {
                if (auto* box = pxr9::testing::ModalDriver::Find<CDlgMessage>(); box != nullptr)
                    shownText = box->Text();
            });
            reader.start(1);
            Command(ID_FILE_PRINT_SETUP);
        });
        const bool setupShown =
            std::find(effects.begin(), effects.end(), "print setup shown over the frame") != effects.end();
        EXPECT_EQ(hasPrinter, setupShown);
        EXPECT_EQ(hasPrinter ? CString() : LoadLangText(18828), shownText);
    }
    EXPECT_FALSE(LoadLangText(18828).IsEmpty());
}

} // namespace
} // namespace pxr9::app
