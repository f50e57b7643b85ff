// The positions panel's row actions against the broker program: clicks, double clicks and context
// menus of the positions and pending-orders grids (real mouse messages to the real grids) open the
// order-entry dialogs as the close mode says, cancel a pending order only after the user confirmed
// it, and act on nothing when the row's record is gone: a row the store dropped before the panel,
// a burst of closes while the grid paints, a menu left open while its position closes.

#include "tradelists/tests/PanelTestSupport.h"

#include "testsupport/CStringPrinter.h"

#include "foundation/ColorManager.h"
#include "foundation/ConfigLogin.h"
#include "foundation/ConfigPaths.h"
#include "foundation/Config.h"
#include "platform/core/Profile.h"
#include "testsupport/SourceTree.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "quotes/DlgMiniMode.h"
#include "platform/gui/Menu.h"
#include "testsupport/GridGesture.h"
#include "testsupport/ModalDriver.h"
#include "trading/session/DlgTradeMZSM.h"
#include "trading/session/TradeModule.h"
#include "orders/DlgTradeSetting.h"
#include "tradelists/ListGridStyle.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>

#include <algorithm>

namespace pxr9::tradelists::testing {
namespace {

using pxr9::testing::Gesture;
using pxr9::testing::ModalDriver;
using qkconnect::kOrderClose;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

// What a menu does when it is shown: the item chosen (0 dismisses it).
constexpr UINT kNoChoice = 0;

// The eye's pictures among the program's PNG resources, with their state counts.
struct EyePicture
{
    UINT id;
    int states;
};
constexpr EyePicture kEyeDark{659, 4};
constexpr EyePicture kEyeLightOpen{654, 4};
constexpr EyePicture kEyeLightClosed{662, 3};

// The pixels of a picture's first state, drawn on black at its own size.
std::vector<COLORREF> FirstState(const CImageObj& image)
{
    const CSize size = image.GetStateSize();
    CDC screen;
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap target;
    target.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
    CBitmap* previous = memory.SelectObject(&target);
    memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
    image.DrawPng(&memory, CRect(CPoint(0, 0), size), 0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(memory.GetPixel(x, y));
    memory.SelectObject(previous);
    return pixels;
}

std::vector<COLORREF> FirstState(const EyePicture& picture)
{
    CImageObj image;
    EXPECT_TRUE(image.SetImage(picture.id, picture.states, CImageObj::kStacked, L"png")) << picture.id;
    return FirstState(image);
}

class PanelActions : public PanelSessionFixture
{
protected:
    void SetUp() override
    {
        // The panel's own pictures (the eye, the order marks), read where the program reads them.
        std::filesystem::create_directories(sandbox.Path("img"));
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources/img/png", sandbox.Path("img/png"),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        PanelSessionFixture::SetUp();
        if (HasFatalFailure())
            return;
        SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
        SendOrder({L"XAUUSD", 2, kOrderLimit, 0.02, 2050.0}, kRequestPendingOrder);
        ASSERT_TRUE(PumpUntil(
            [&] { return Panel().PositionsGrid().GetRowCount() == 2 && Panel().OrdersGrid().GetRowCount() == 2; }));
        positionId = Panel().PositionsGrid().GetItemText(1, PositionsList::kIdColumn).ToUtf8();
        orderId = Panel().OrdersGrid().GetItemText(1, OrdersList::kIdColumn).ToUtf8();
    }

    // The logged-in user's settings file can be written, as after the login window's login (the
    // amounts' hiding is kept there).
    static void UseUserSettings()
    {
        CConfig::GetInstance()->SetLoginAccount(L"80001", L"", 0);
        ASSERT_TRUE(foundation::EnsureCurrentUserDir());
    }

    // The gesture on the cell, as the mouse gives it to the grid; then what it posted is handled.
    static void Use(WgtDll::CGridCtrl2& grid, int row, int column, Gesture gesture)
    {
        pxr9::testing::UseGridCell(grid, row, column, gesture);
    }

    // "{p}" and "{o}" stand for the position id and the order number.
    std::vector<std::string> Expand(std::vector<std::string> calls) const
    {
        for (std::string& call : calls) {
            if (const auto at = call.find("{p}"); at != std::string::npos)
                call.replace(at, 3, positionId);
            if (const auto at = call.find("{o}"); at != std::string::npos)
                call.replace(at, 3, orderId);
        }
        return calls;
    }

    std::string positionId;
    std::string orderId;
    std::vector<std::string> boxes;
};

struct ActionCase
{
    const char* name;
    int tab;
    int closeMode;
    Gesture gesture;
    int row;
    int column;
    UINT menuChoice;
    std::vector<std::string> calls;
};

TEST_F(PanelActions, GesturesOpenTheDialogsTheCloseModeAndTheCellSay)
{
    using L = PositionsList;
    using O = OrdersList;
    const ActionCase cases[] = {
        {"close price, mode 0: the close dialog at the row's price",
         0,
         0,
         Gesture::Click,
         1,
         L::kClosePriceColumn,
         kNoChoice,
         {"Close {p} auto at-price"}},
        {"close price, mode 1: the same (the dialog closes at once)",
         0,
         1,
         Gesture::Click,
         1,
         L::kClosePriceColumn,
         kNoChoice,
         {"Close {p} auto at-price"}},
        {"close price, mode 2: a click opens nothing", 0, 2, Gesture::Click, 1, L::kClosePriceColumn, kNoChoice, {}},
        {"close price, mode 2: a double click closes",
         0,
         2,
         Gesture::DoubleClick,
         1,
         L::kClosePriceColumn,
         kNoChoice,
         {"Close {p} auto at-price"}},
        {"close price, mode 0: a double click opens nothing",
         0,
         0,
         Gesture::DoubleClick,
         1,
         L::kClosePriceColumn,
         kNoChoice,
         {}},
        {"stop loss: the stop-loss dialog", 0, 0, Gesture::Click, 1, L::kStopLossColumn, kNoChoice, {"Stops {p}"}},
        {"take profit: the stop-loss dialog", 0, 0, Gesture::Click, 1, L::kTakeProfitColumn, kNoChoice, {"Stops {p}"}},
        {"a double click elsewhere: the close dialog", 0, 0, Gesture::DoubleClick, 1, 2, kNoChoice, {"Close {p}"}},
        {"menu: close", 0, 0, Gesture::RightClick, 1, 0, kClosePositionCommand, {"Close {p}"}},
        {"menu: levels", 0, 0, Gesture::RightClick, 1, 0, kStopLevelsCommand, {"Stops {p}"}},
        {"menu dismissed", 0, 0, Gesture::RightClick, 1, 0, kNoChoice, {}},
        {"the header of the product column renames, opens nothing", 0, 0, Gesture::Click, 0, 0, kNoChoice, {}},
        {"a right click on the header: no menu", 0, 0, Gesture::RightClick, 0, 0, kClosePositionCommand, {}},
        {"order price: the order dialog", 1, 0, Gesture::Click, 1, O::kPriceColumn, kNoChoice, {"Modify {o}"}},
        {"order stop loss: the order dialog", 1, 0, Gesture::Click, 1, O::kStopLossColumn, kNoChoice, {"Modify {o}"}},
        {"order menu: modify", 1, 0, Gesture::RightClick, 1, 0, kModifyOrderCommand, {"Modify {o}"}},
        {"a double click on the order price cancels nothing",
         1,
         0,
         Gesture::DoubleClick,
         1,
         O::kPriceColumn,
         kNoChoice,
         {}},
    };
    for (const ActionCase& c : cases) {
        CTradeData::GetInstance()->m_tradeSettings.closeMode = c.closeMode;
        Panel().SelectTab(c.tab);
        entry.calls.clear();
        bool menuShown = false;
        gui::ScopedPopupMenuPresenter menu([&](const gui::PopupMenuRequest&) {
            menuShown = true;
            return c.menuChoice;
        });
        ::pxr9::testing::ScopedAnsweredMessages box([&](const gui::MessageBoxRequest& request) {
            boxes.push_back(request.text.ToUtf8());
            return IDCANCEL;
        });
        auto& grid = c.tab == 0 ? Panel().PositionsGrid() : Panel().OrdersGrid();
        Use(grid, c.row, c.column, c.gesture);
        EXPECT_EQ(Expand(c.calls), entry.calls) << c.name;
        EXPECT_EQ(c.gesture == Gesture::RightClick && c.row > 0, menuShown) << c.name;
    }
    EXPECT_TRUE(boxes.empty()) << "no question or refusal on a tradable product";
}

TEST_F(PanelActions, AClickOnTheClosingPriceOfAProductThatCannotBeClosedIsRefusedInEveryCloseMode)
{
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(product && product->symbol);
    // The product is closed to trading: neither opening nor closing is allowed.
    product->symbol->tradestate = 0;
    Panel().SelectTab(CDlgIndent::kPositionsTab);
    for (const int closeMode : {0, 1, 2}) {
        CTradeData::GetInstance()->m_tradeSettings.closeMode = closeMode;
        entry.calls.clear();
        boxes.clear();
        ::pxr9::testing::ScopedAnsweredMessages box([&](const gui::MessageBoxRequest& request) {
            boxes.push_back(request.text.ToUtf8());
            return IDOK;
        });
        Use(Panel().PositionsGrid(), 1, PositionsList::kClosePriceColumn, Gesture::Click);
        EXPECT_EQ(1u, boxes.size()) << "the refusal, close mode " << closeMode;
        EXPECT_TRUE(entry.calls.empty()) << "no close dialog, close mode " << closeMode;
    }
}

TEST_F(PanelActions, APendingOrderIsCancelledOnlyAfterTheUserConfirmed)
{
    Panel().SelectTab(CDlgIndent::kOrdersTab);
    const std::string requestsBefore = Control("count order-request");
    int answer = IDCANCEL;
    ::pxr9::testing::ScopedAnsweredMessages box([&](const gui::MessageBoxRequest& request) {
        boxes.push_back(request.text.ToUtf8());
        return answer;
    });
    Use(Panel().OrdersGrid(), 1, 0, Gesture::DoubleClick);
    ASSERT_EQ(1u, boxes.size()) << "the question";
    Settle();
    EXPECT_EQ(requestsBefore, Control("count order-request")) << "Cancel sends nothing";
    EXPECT_EQ(1u, Book().orderIds.size());

    answer = IDOK;
    Use(Panel().OrdersGrid(), 1, 0, Gesture::DoubleClick);
    ASSERT_TRUE(PumpUntil([&] { return Book().orderIds.empty(); })) << "OK cancels it at the broker";
    EXPECT_TRUE(PumpUntil([&] { return Panel().OrdersGrid().GetRowCount() == 1; })) << "and its row goes";
}

// A cancel the broker refuses leaves the order in the list, in the store and at the broker; a later
// cancel the broker carries out removes it.
TEST_F(PanelActions, ACancelTheBrokerRefusedLeavesTheOrderInItsList)
{
    Panel().SelectTab(CDlgIndent::kOrdersTab);
    ASSERT_EQ("ok", Control("cancels refuse 7"));
    const pxr9::trading::RequestTable& requests = CTradeData::GetInstance()->Requests();
    const std::size_t requestsBefore = requests.GetCount();
    const std::string sentBefore = Control("count order-request");
    ::pxr9::testing::ScopedAnsweredMessages box([&](const gui::MessageBoxRequest& request) {
        boxes.push_back(request.text.ToUtf8());
        return IDOK;
    });
    Use(Panel().OrdersGrid(), 1, 0, Gesture::DoubleClick);
    ASSERT_EQ(1u, boxes.size()) << "the question";
    ASSERT_TRUE(PumpUntil([&] { return Control("count order-request") != sentBefore; })) << "the cancel went out";
    // The request is forgotten once both of the broker's answers (its cancel command and its
    // response) were handled.
    ASSERT_TRUE(PumpUntil([&] { return requests.GetCount() == requestsBefore; })) << "the broker answered";
    EXPECT_EQ(1u, Book().orderIds.size()) << "the broker keeps the order";
    EXPECT_EQ(2, Panel().OrdersGrid().GetRowCount()) << "so does its list";
    EXPECT_EQ(orderId, Panel().OrdersGrid().GetItemText(1, OrdersList::kIdColumn).ToUtf8());
    EXPECT_TRUE(CTradeData::GetInstance()->Book().GetOrder(static_cast<std::uint32_t>(std::stoul(orderId))));

    // Once the broker carries cancels out again the same gesture cancels it.
    ASSERT_EQ("ok", Control("clear"));
    Use(Panel().OrdersGrid(), 1, 0, Gesture::DoubleClick);
    ASSERT_TRUE(PumpUntil([&] { return Book().orderIds.empty(); }));
    EXPECT_TRUE(PumpUntil([&] { return Panel().OrdersGrid().GetRowCount() == 1; }));
}

TEST_F(PanelActions, ARowWhoseRecordTheStoreDroppedFirstActsOnNothing)
{
    CTradeData* store = CTradeData::GetInstance();
    const CString id(positionId.c_str());
    const TradePositionRowPtr kept = store->Book().GetPositionRow(id);
    ASSERT_TRUE(kept);
    // The store lets go of the record before the panel hears of it.
    store->Book().RemovePositionRow(id);
    Panel().SelectTab(CDlgIndent::kPositionsTab);
    EXPECT_FALSE(gui::GrabWindow(Panel()).isNull()) << "painting reads the row's texts only";
    gui::ScopedPopupMenuPresenter menu([](const gui::PopupMenuRequest&) { return kClosePositionCommand; });
    for (const Gesture gesture : {Gesture::Click, Gesture::DoubleClick, Gesture::RightClick})
        for (const int column : {PositionsList::kClosePriceColumn, PositionsList::kStopLossColumn, 2})
            Use(Panel().PositionsGrid(), 1, column, gesture);
    EXPECT_TRUE(entry.calls.empty()) << "no action read a record that is gone";
    EXPECT_TRUE(Panel().RemoveChiCangList(id));
    EXPECT_EQ(1, Panel().PositionsGrid().GetRowCount());
}

TEST_F(PanelActions, PositionsClosedWhilePaintingAndWhileTheMenuIsOpenLeaveNothingToActOn)
{
    SendOrder({L"EURUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    SendOrder({L"EURUSD", 2, kOrderMarket, 0.02}, kRequestMarketOrder);
    SendOrder({L"XAUUSD", 2, kOrderMarket, 0.03}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Panel().PositionsGrid().GetRowCount() == 5; }));
    Panel().SelectTab(CDlgIndent::kPositionsTab);

    int paints = 0;
    gui::ScopedPopupMenuPresenter menu([&](const gui::PopupMenuRequest&) {
        // While the menu is open every position is closed at the broker; the grid paints between
        // each of the removals.
        for (const auto& position : Book().positions) {
            trading::session::testing::OrderRequest close{position.symbol == "XAUUSD" ? L"XAUUSD" : L"EURUSD",
                                                          static_cast<std::uint8_t>(position.direction == 1 ? 2 : 1),
                                                          kOrderClose, position.volume, position.price};
            close.positionId = position.id;
            SendOrder(close, kRequestClosePosition);
        }
        const int rows = Panel().PositionsGrid().GetRowCount();
        PumpUntil([&] {
            paints += gui::GrabWindow(Panel().PositionsGrid()).isNull() ? 0 : 1;
            return Panel().PositionsGrid().GetRowCount() < rows;
        });
        PumpUntil([&] {
            paints += gui::GrabWindow(Panel().PositionsGrid()).isNull() ? 0 : 1;
            return Panel().PositionsGrid().GetRowCount() == 1;
        });
        return kClosePositionCommand;
    });
    Use(Panel().PositionsGrid(), 2, 0, Gesture::RightClick);
    EXPECT_EQ(1, Panel().PositionsGrid().GetRowCount()) << "every row went with its position";
    EXPECT_GT(paints, 0);
    EXPECT_TRUE(entry.calls.empty()) << "the menu's command found no position to close";
    EXPECT_TRUE(Book().positions.empty());
}

TEST_F(PanelActions, TheMarginWarningSoundsOncePerShortfallNotAtEveryQuote)
{
    const auto warnings = [&] { return sounds.Names().size(); };
    PXR9_ACCOUNT_INFO& account = CTradeData::GetInstance()->GetAccount();
    account.MarginAlarm = 1e9; // far above the equity: short
    GiveQuote(L"XAUUSD", 2001.5F, 2001.0F);
    // The panel and the account pane each warn once with the same sound (a sound playing is not
    // interrupted by the second, so the trader hears one); the pane hears of the account through
    // its own notice.
    ASSERT_TRUE(PumpUntil([&] { return warnings() >= 2; })) << warnings() << " warnings";
    for (const float bid : {2002.0F, 2003.0F, 2004.0F})
        GiveQuote(L"XAUUSD", bid + 0.5F, bid);
    EXPECT_EQ((std::vector<std::string>{"margin_warn.wav", "margin_warn.wav"}), sounds.Names())
        << "once for the shortfall, not at every quote";
    const std::size_t once = warnings();
    account.MarginAlarm = 0; // the equity rose above the level
    GiveQuote(L"XAUUSD", 2005.5F, 2005.0F);
    account.MarginAlarm = 1e9;
    GiveQuote(L"XAUUSD", 2006.5F, 2006.0F);
    GiveQuote(L"XAUUSD", 2007.5F, 2007.0F);
    EXPECT_TRUE(PumpUntil([&] { return warnings() > once; })) << "again after it was above and fell back";
}

TEST_F(PanelActions, ClearingThePanelLeavesNoFigureOfTheAccount)
{
    ASSERT_NE(L"---", Panel().Account().Value(AccountValue::Balance));
    windows.ClearPanel();
    for (const CString& value : Panel().Account().Values())
        EXPECT_EQ(L"---", value);
    EXPECT_EQ(1, Panel().PositionsGrid().GetRowCount());
    EXPECT_EQ(1, Panel().OrdersGrid().GetRowCount());
}

TEST_F(PanelActions, TheCloseModeButtonStepsThroughTheModesAfterTheStatementOfRisk)
{
    CTradeData* store = CTradeData::GetInstance();
    store->m_tradeSettings.closeMode = 0;
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(false);
    Panel().ApplyCloseMode();
    Panel().SelectTab(CDlgIndent::kPositionsTab);
    EXPECT_FALSE(Panel().CloseRangeButton().IsWindowVisible());
    const struct
    {
        const char* name;
        int answer; // to the statement of risk; 0: it must not be shown
        int mode;
        bool rangeShown;
    } steps[] = {
        {"declined: the mode stays", IDCANCEL, 0, false},
        {"accepted: double click closes", IDOK, 2, true},
        {"accepted again: a click closes", IDOK, 1, true},
        {"back to the dialog without asking", 0, 0, false},
    };
    for (const auto& step : steps) {
        bool asked = false;
        ModalDriver driver({[&] {
            CDlgTradeMZSM* statement = ModalDriver::Find<CDlgTradeMZSM>();
            if (statement == nullptr)
                return false;
            asked = true;
            statement->SendMessage(WM_COMMAND, static_cast<WPARAM>(step.answer == 0 ? IDCANCEL : step.answer), 0);
            return true;
        }});
        Panel().SendMessage(CDlgIndent::kCloseModeMessage, 0, 0);
        EXPECT_EQ(step.answer != 0, asked) << step.name;
        EXPECT_EQ(step.mode, store->m_tradeSettings.closeMode) << step.name;
        EXPECT_EQ(step.rangeShown, Panel().CloseRangeButton().IsWindowVisible() != FALSE) << step.name;
        CString caption;
        Panel().CloseModeButton().GetWindowText(caption);
        EXPECT_EQ(ListText(step.mode == 0 ? 13270 : (step.mode == 1 ? 13274 : 13346)), caption) << step.name;
    }
    EXPECT_TRUE(Panel().IsCloseRange());
    Panel().SendMessage(CDlgIndent::kCloseRangeMessage, 0, 0);
    EXPECT_FALSE(Panel().IsCloseRange());
}

// A close mode saved in the trade settings window shows on the panel at once: the close-mode
// caption, the close-range button and the closing price's tip, as the panel's own button shows it.
TEST_F(PanelActions, ACloseModeSavedInTheTradeSettingsShowsOnThePanelAtOnce)
{
    CTradeData* store = CTradeData::GetInstance();
    store->m_tradeSettings.closeMode = 0;
    Panel().ApplyCloseMode();
    Panel().SelectTab(CDlgIndent::kPositionsTab);
    CDlgTradeSetting& settings = windows.TradeSetting();
    const struct
    {
        UINT choice;
        int mode;
        bool rangeShown;
        int caption;
    } steps[] = {{892, 1, true, 13274}, {891, 0, false, 13270}};
    for (const auto& step : steps) {
        windows.ShowTradeSettings();
        settings.Page1().Choose(step.choice);
        ModalDriver driver({[&] {
            CDlgTradeMZSM* statement = ModalDriver::Find<CDlgTradeMZSM>();
            if (statement == nullptr)
                return false;
            statement->SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        }});
        settings.SendMessage(CDlgTradeSetting::WM_SETTING_OK, CDlgTradeSetting::kOkId, 0);
        ASSERT_EQ(step.mode, store->m_tradeSettings.closeMode) << step.choice;
        CString caption;
        Panel().CloseModeButton().GetWindowText(caption);
        EXPECT_EQ(ListText(step.caption), caption) << step.choice;
        EXPECT_EQ(step.rangeShown, Panel().CloseRangeButton().IsWindowVisible() != FALSE) << step.choice;
        ASSERT_FALSE(Panel().PositionsGrid().CellTipRanges().empty());
        EXPECT_EQ(ListText(step.caption), Panel().PositionsGrid().CellTipRanges().front().text) << step.choice;
    }
}

// The eye hides every line of the account strip, the account line (login and currency) with the
// amounts, and its picture turns to the closed eye; a second press shows them again.
TEST_F(PanelActions, TheEyeButtonHidesTheAmountsAndTheAccountLineAndTogglingTwiceShowsThemAgain)
{
    UseUserSettings();
    ASSERT_FALSE(Panel().IsAccountHidden());
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (int line = 0; line < kAccountValueCount; ++line)
            texts.push_back(Panel().ShownAccountValue(static_cast<AccountValue>(line)).ToUtf8());
        return texts;
    };
    const CString account = Panel().Account().Value(AccountValue::Account);
    ASSERT_NE(account.Find(L"80001"), -1) << "the login heads the account line";
    EXPECT_EQ(shown().front(), account.ToUtf8());

    Panel().SendMessage(CDlgIndent::kAccountHideMessage, 0, 0);
    EXPECT_TRUE(Panel().IsAccountHidden());
    EXPECT_EQ(shown(), std::vector<std::string>(kAccountValueCount, "******"));
    EXPECT_EQ(Panel().AccountHideButton().m_image.GetStateCount(), 3) << "the closed eye";

    Panel().SendMessage(CDlgIndent::kAccountHideMessage, 0, 0);
    EXPECT_FALSE(Panel().IsAccountHidden());
    EXPECT_EQ(shown().front(), account.ToUtf8());
    EXPECT_EQ(Panel().AccountHideButton().m_image.GetStateCount(), 4) << "the open eye";
    EXPECT_TRUE(Panel().AccountHideButton().m_image.HasImage());
}

// A theme switch gives the pending orders' price cells the marks of the theme, and the eye the
// theme's picture: the dark theme's eye, the light theme's open eye, or its closed eye while the
// amounts are hidden.
TEST_F(PanelActions, AThemeSwitchGivesTheOrdersPriceMarksAndTheEyeTheThemesPictures)
{
    UseUserSettings();
    ASSERT_NE(FirstState(kEyeDark), FirstState(kEyeLightOpen));
    ASSERT_NE(FirstState(kEyeLightOpen), FirstState(kEyeLightClosed));
    ASSERT_NE(FirstState(kEyeDark), FirstState(kEyeLightClosed));
    const CImageObj& eye = Panel().AccountHideButton().m_image;
    const auto useTheme = [&](int theme) {
        pxr9::testing::UseProgramTheme(theme);
        Panel().ApplyTheme();
    };
    useTheme(CColorManager::kDarkTheme);
    auto& grid = Panel().OrdersGrid();
    CBitmap* dark = grid.GetShownCellImage(1, OrdersList::kPriceColumn);
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(FirstState(eye), FirstState(kEyeDark)) << "the dark theme's eye";
    EXPECT_EQ(eye.GetStateCount(), kEyeDark.states);

    useTheme(CColorManager::kLightTheme);
    CBitmap* light = grid.GetShownCellImage(1, OrdersList::kPriceColumn);
    EXPECT_NE(light, nullptr);
    EXPECT_NE(light, dark) << "the light theme's mark";
    EXPECT_EQ(FirstState(eye), FirstState(kEyeLightOpen)) << "the light theme's open eye";
    EXPECT_EQ(eye.GetStateCount(), kEyeLightOpen.states);
    Panel().SendMessage(CDlgIndent::kAccountHideMessage, 0, 0);
    useTheme(CColorManager::kLightTheme);
    EXPECT_EQ(FirstState(eye), FirstState(kEyeLightClosed)) << "the light theme's closed eye while hidden";
    EXPECT_EQ(eye.GetStateCount(), kEyeLightClosed.states);

    useTheme(CColorManager::kDarkTheme);
    EXPECT_EQ(FirstState(eye), FirstState(kEyeDark)) << "back to the dark theme's eye";
    EXPECT_EQ(grid.GetShownCellImage(1, OrdersList::kPriceColumn), dark) << "back to the dark theme's mark";
}

// The mini mode's eye switches the same stored setting as the panel's: amounts hidden there stay
// hidden in the panel at its next account update, and the panel's eye turns what is stored, not
// what the panel showed last.
TEST_F(PanelActions, AmountsHiddenInTheMiniModeAreHiddenInThePanelAndItsEyeTurnsTheStoredState)
{
    UseUserSettings();
    CDlgMiniMode mini;
    ASSERT_TRUE(mini.CreateHidden(nullptr));
    ASSERT_FALSE(Panel().IsAccountHidden());
    const auto stored = [] { return ReadUserSettingInt(L"IndentInfo", L"AccountHide", -1); };

    mini.SendMessage(CDlgMiniMode::WM_MINI_MASK, 0, 0);
    ASSERT_EQ(1, stored()) << "the mini mode hid the amounts";
    GiveQuote(L"XAUUSD", 2011.5F, 2011.0F); // the next update of the account strip
    EXPECT_TRUE(Panel().IsAccountHidden());
    for (const AccountValue value : {AccountValue::Account, AccountValue::Balance, AccountValue::Equity})
        EXPECT_EQ(L"******", Panel().ShownAccountValue(value));
    EXPECT_EQ(FirstState(Panel().AccountHideButton().m_image), FirstState(kEyeLightClosed)) << "the closed eye";

    Panel().SendMessage(CDlgIndent::kAccountHideMessage, 0, 0);
    EXPECT_EQ(0, stored());
    EXPECT_FALSE(Panel().IsAccountHidden());
    EXPECT_NE(L"******", Panel().ShownAccountValue(AccountValue::Balance));

    // Hidden in the mini mode again, then the panel's eye is pressed before any update: the
    // stored state turns (the amounts show), the panel's last look does not.
    mini.SendMessage(CDlgMiniMode::WM_MINI_MASK, 0, 0);
    ASSERT_EQ(1, stored());
    Panel().SendMessage(CDlgIndent::kAccountHideMessage, 0, 0);
    EXPECT_EQ(0, stored());
    EXPECT_FALSE(Panel().IsAccountHidden());
}

// The product header of each list switches between Chinese and English product names.
TEST_F(PanelActions, TheProductHeaderOfEveryListSwitchesTheNames)
{
    const struct
    {
        const char* name;
        int tab;
        WgtDll::CGridCtrl2& grid;
        int column;
    } headers[] = {
        {"positions", CDlgIndent::kPositionsTab, Panel().PositionsGrid(), PositionsList::kNameColumn},
        {"orders", CDlgIndent::kOrdersTab, Panel().OrdersGrid(), OrdersList::kNameColumn},
        {"deals", CDlgIndent::kDealsTab, Panel().DealsGrid(), DealsLists::kDealNameColumn},
        {"results", CDlgIndent::kResultsTab, Panel().ResultsGrid(), DealsLists::kResultNameColumn},
    };
    const int& mode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    for (const auto& header : headers) {
        Panel().SelectTab(header.tab);
        const int before = mode;
        Use(header.grid, 0, header.column, Gesture::Click);
        EXPECT_NE(mode, before) << header.name;
        Use(header.grid, 0, header.column, Gesture::Click);
        EXPECT_EQ(mode, before) << header.name << ": a second click switches back";
    }
}

// A click on a list's product header switches the names of the panel's products with the board's:
// the Chinese interface shows the English names after it, and the Chinese names again after a
// second click.
TEST_F(PanelActions, AProductHeaderClickRenamesTheProductsOfEveryList)
{
    int& mode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    struct KeptMode
    {
        int& mode;
        const int saved;
        ~KeptMode() { mode = saved; }
    } kept{mode, mode};
    mode = CConfig::kNamesSimplified;
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    NameProducts({{L"XAUUSD", u"\u9EC4\u91D1"}}); // 黄金; its English name is the code
    store->NotifyWnds(TDN_SYMBOL_UPDATE, static_cast<LPARAM>(gold->symbol->id));
    std::string shown;
    const auto everyRowReads = [&](const CString& name) {
        std::vector<CString> texts{Panel().PositionsGrid().GetItemText(1, PositionsList::kNameColumn),
                                   Panel().OrdersGrid().GetItemText(1, OrdersList::kNameColumn),
                                   Panel().PositionSummaryGrid().GetItemText(1, 0)};
        for (int row = 1; row < Panel().DealsGrid().GetRowCount(); ++row)
            texts.push_back(Panel().DealsGrid().GetItemText(row, DealsLists::kDealNameColumn));
        shown.clear();
        for (const CString& text : texts)
            shown += "[" + text.ToUtf8() + "]";
        return std::all_of(texts.begin(), texts.end(), [&](const CString& text) { return text == name; });
    };
    ASSERT_TRUE(PumpUntil([&] { return everyRowReads(L"\u9EC4\u91D1"); })) << shown;

    Panel().SelectTab(CDlgIndent::kPositionsTab);
    Use(Panel().PositionsGrid(), 0, PositionsList::kNameColumn, Gesture::Click);
    EXPECT_TRUE(PumpUntil([&] { return everyRowReads(L"XAUUSD"); })) << "the English names: " << shown;
    Panel().SelectTab(CDlgIndent::kOrdersTab);
    Use(Panel().OrdersGrid(), 0, OrdersList::kNameColumn, Gesture::Click);
    EXPECT_TRUE(PumpUntil([&] { return everyRowReads(L"\u9EC4\u91D1"); })) << "the Chinese names: " << shown;
}

// After a switch of the name mode, a closing deal of one product writes the results summary
// again: every product keeps the name the switch gave it, not the one of its last deal.
TEST_F(PanelActions, AClosingDealAfterANameSwitchKeepsTheNewNamesInTheResultsSummary)
{
    int& mode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    struct KeptMode
    {
        int& mode;
        const int saved;
        ~KeptMode() { mode = saved; }
    } kept{mode, mode};
    mode = CConfig::kNamesSimplified;
    NameProducts({{L"XAUUSD", u"\u9EC4\u91D1"}, {L"EURUSD", u"\u6B27\u5143"}}); // 黄金, 欧元
    windows.RefreshNames();
    const auto closeEverything = [&] {
        for (const auto& position : Book().positions) {
            trading::session::testing::OrderRequest close{position.symbol == "XAUUSD" ? L"XAUUSD" : L"EURUSD",
                                                          static_cast<std::uint8_t>(position.direction == 1 ? 2 : 1),
                                                          kOrderClose, position.volume, position.price};
            close.positionId = position.id;
            SendOrder(close, kRequestClosePosition);
        }
    };
    WgtDll::CGridCtrl2& summary = Panel().ResultSummaryGrid();
    std::string shown;
    // The product rows of the results summary read these names (the totals row last).
    const auto summaryReads = [&](std::set<std::string> names) {
        std::set<std::string> rows;
        for (int row = 1; row + 1 < summary.GetRowCount(); ++row)
            rows.insert(summary.GetItemText(row, 0).ToUtf8());
        shown.clear();
        for (const std::string& row : rows)
            shown += "[" + row + "]";
        return rows == names;
    };
    SendOrder({L"EURUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Book().positions.size() == 2; }));
    closeEverything();
    ASSERT_TRUE(PumpUntil([&] { return summaryReads({"\u9EC4\u91D1", "\u6B27\u5143"}); })) << shown;

    Panel().SelectTab(CDlgIndent::kResultsTab);
    Use(Panel().ResultsGrid(), 0, DealsLists::kResultNameColumn, Gesture::Click);
    ASSERT_TRUE(PumpUntil([&] { return summaryReads({"XAUUSD", "EURUSD"}); })) << "the switch: " << shown;

    // One more closing deal, of the euro only.
    SendOrder({L"EURUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
    ASSERT_TRUE(PumpUntil([&] { return Book().positions.size() == 1; }));
    const int closingDeals = Panel().ResultsGrid().GetRowCount();
    closeEverything();
    ASSERT_TRUE(PumpUntil([&] { return Panel().ResultsGrid().GetRowCount() > closingDeals; }));
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(summaryReads({"XAUUSD", "EURUSD"})) << "after the deal: " << shown;
}

// The deposit button shows the broker's picture and leads where the environment's settings say:
// the customer centre's deposit page, the registration of a real account, or nowhere (then there
// is no button).
TEST_F(PanelActions, TheDepositButtonShowsTheBrokersPictureAndNamesWhereItLeads)
{
    const CString serverIni = foundation::CurrentLogin().GetServerIniPath();
    const std::filesystem::path pictures = std::filesystem::path(GetCompanyDir().ToUtf8()) / "img";
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(pxr9::testing::SourceDir() / "resources/company/1/img/gofront_black.png",
                               pictures / "deposit-test.png", std::filesystem::copy_options::overwrite_existing);
    core::WriteProfileString(serverIni, L"INDENT", L"gofrontimage_black", L"deposit-test.png");
    const struct
    {
        const wchar_t* target;
        bool shown;
        UINT tip;
    } cases[] = {{L"1", true, 13599}, {L"0", true, 13740}, {L"7", false, 0}};
    for (const auto& c : cases) {
        core::WriteProfileString(serverIni, L"INDENT", L"gofrontid", c.target);
        Panel().ApplyTheme();
        CPngButtonEx& button = Panel().DepositButton();
        EXPECT_EQ(c.shown, button.IsWindowVisible() != FALSE) << CString(c.target).ToUtf8();
        EXPECT_TRUE(button.m_image.HasImage()) << "the broker's picture";
        CString caption;
        button.GetWindowText(caption);
        EXPECT_TRUE(caption.IsEmpty()) << "a picture, no caption";
        if (c.shown) {
            EXPECT_EQ(button.GetToolTipText(), ListText(c.tip)) << CString(c.target).ToUtf8();
        }
    }
    core::WriteProfileString(serverIni, L"INDENT", L"gofrontid", L"0");
    core::WriteProfileString(serverIni, L"INDENT", L"gofrontimage_black", L"");
    Panel().ApplyTheme();
}

// Pressed, the deposit button leads where the environment's settings say: the customer centre's
// deposit page (signed on, code 100) or the registration of a real account at the configuration
// centre.
TEST_F(PanelActions, TheDepositButtonLeadsToTheDepositPageOrTheRealAccountsRegistration)
{
    const CString serverIni = foundation::CurrentLogin().GetServerIniPath();
    const std::string registration = "ConfigCenter https://config.example/loginApi?user=80001&demo 7704 4";
    const struct
    {
        const wchar_t* target;
        int depositPages;
        int registrations;
    } cases[] = {{L"0", 1, 0}, {L"1", 0, 1}};
    for (const auto& c : cases) {
        core::WriteProfileString(serverIni, L"INDENT", L"gofrontid", c.target);
        Panel().ApplyTheme();
        web.calls.clear();
        logic.calls.clear();
        ASSERT_TRUE(Panel().DepositButton().IsWindowVisible());
        Panel().SendMessage(CDlgIndent::kDepositMessage, 0, 0);
        EXPECT_EQ(c.depositPages, web.Count("SignOn 0 100")) << CString(c.target).ToUtf8();
        EXPECT_EQ(c.registrations, logic.Count(registration)) << CString(c.target).ToUtf8();
    }
    core::WriteProfileString(serverIni, L"INDENT", L"gofrontid", L"0");
    Panel().ApplyTheme();
}

TEST_F(PanelActions, TheTradeRecordButtonAsksForThePanelsTradeRecordUnderItsCaption)
{
    ASSERT_TRUE(Panel().TradeRecordButton().IsWindowVisible());
    EXPECT_EQ(Panel().TradeRecordButton().GetToolTipText(), ListText(8496));
    CRect overlap;
    EXPECT_FALSE(
        overlap.IntersectRect(Panel().CurrentLayout().tradeRecordButton, Panel().CurrentLayout().depositButton))
        << "beside the deposit button, not over it";
    Panel().SendMessage(CDlgIndent::kTradeRecordMessage, 0, 0);
    EXPECT_EQ(1, web.Count("PanelTradeRecord 3 0"));
}

TEST_F(PanelActions, ATabOrTheLatestMessageIsChosenWithTheMouse)
{
    const auto clickAt = [&](CPoint point) {
        const LPARAM at = MAKELPARAM(point.x, point.y);
        Panel().SendMessage(WM_MOUSEMOVE, 0, at);
        Panel().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Panel().SendMessage(WM_LBUTTONUP, 0, at);
    };
    clickAt(Panel().CurrentLayout().tabs[CDlgIndent::kOrdersTab].CenterPoint());
    EXPECT_EQ(CDlgIndent::kOrdersTab, Panel().CurrentTab());
    EXPECT_TRUE(Panel().OrdersGrid().IsWindowVisible());
    EXPECT_FALSE(Panel().PositionsGrid().IsWindowVisible());
    TradeMsgInfo message;
    message.logtype = 1;
    message.content = message.contentTrad = L"done";
    windows.InsertRealInfo(message);
    clickAt(Panel().CurrentLayout().latestMessageText.CenterPoint());
    EXPECT_EQ(CDlgIndent::kMessagesTab, Panel().CurrentTab());
    EXPECT_EQ(L"done", Panel().MessagesGrid().GetItemText(1, 2));
}

// While the trade side is not logged in, a click on the latest message leaves the tab as it is.
TEST_F(PanelActions, TheLatestMessageOpensTheMessagesTabOnlyWhileTheTradeSideIsLoggedIn)
{
    Control("trade drop");
    ASSERT_TRUE(PumpUntil([] { return IsTradeLoggedOut() != 0; }));
    TradeMsgInfo message;
    message.logtype = 1;
    message.content = message.contentTrad = L"done";
    windows.InsertRealInfo(message);
    ASSERT_EQ(2, Panel().MessagesGrid().GetRowCount()) << "the latest message is kept";
    Panel().SelectTab(CDlgIndent::kOrdersTab);
    const CPoint point = Panel().CurrentLayout().latestMessageText.CenterPoint();
    const LPARAM at = MAKELPARAM(point.x, point.y);
    Panel().SendMessage(WM_MOUSEMOVE, 0, at);
    Panel().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Panel().SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(CDlgIndent::kOrdersTab, Panel().CurrentTab());
    EXPECT_FALSE(Panel().MessagesGrid().IsWindowVisible());
}

// A panel's close-range button reads its first caption from the building on (the session's panel
// has taken the language since), and the caption of the language switch once a language is applied.
TEST_F(PanelActions, TheCloseRangeButtonIsCaptionedAsBuiltAndAgainAfterALanguageSwitch)
{
    ASSERT_FALSE(ListText(7547).IsEmpty()) << "the language table has the first caption";
    CDlgIndent built;
    ASSERT_TRUE(built.CreatePanel(nullptr));
    CString caption;
    built.CloseRangeButton().GetWindowText(caption);
    EXPECT_EQ(ListText(7547), caption);
    built.ChangeLanguage();
    built.CloseRangeButton().GetWindowText(caption);
    EXPECT_EQ(ListText(13695), caption);
    built.DestroyWindow();
}

// Laid out, today's results give their result, deal and position columns 100 pixels, and more
// only where a text of the column needs it.
TEST_F(PanelActions, TodaysResultsLayOutTheirResultDealAndPositionColumnsAHundredPixelsWide)
{
    WgtDll::CGridCtrl2& grid = Panel().ResultsGrid();
    const CString wide = L"A title far wider than a hundred pixels in any face";
    for (const bool wideTitle : {false, true}) {
        if (wideTitle)
            grid.SetItemText(0, DealsLists::kResultIdColumn, wide);
        Panel().SelectTab(CDlgIndent::kResultsTab);
        CClientDC dc(&grid);
        CFont* previous = dc.SelectObject(grid.GetFont());
        for (int column = DealsLists::kResultColumn; column <= 9; ++column) {
            if (wideTitle && column == DealsLists::kResultIdColumn) {
                EXPECT_GE(grid.GetColumnWidth(column), dc.GetTextExtent(wide).cx) << "the wide title is whole";
                continue;
            }
            int widest = 0;
            for (int row = 0; row < grid.GetRowCount(); ++row)
                widest = std::max(widest, static_cast<int>(dc.GetTextExtent(grid.GetItemText(row, column)).cx));
            ASSERT_LT(widest, 100) << "column " << column << ": the broker's texts are narrow";
            EXPECT_EQ(100, grid.GetColumnWidth(column)) << "column " << column;
        }
        dc.SelectObject(previous);
        Panel().SelectTab(CDlgIndent::kPositionsTab);
    }
}

} // namespace
} // namespace pxr9::tradelists::testing
