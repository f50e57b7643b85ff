// The order dialog against pxr9-sim as a process: it is opened through the trade windows as the
// trading session opens it, typed into and clicked with the messages a user's keys and clicks
// make, and the broker's own book shows what was sent. The 60-second time-out runs on the
// platform clock.

#include "orders/DlgOdd.h"
#include "testsupport/SourceTree.h"
#include "orders/DlgOrderSpeed.h"
#include "orders/tests/OrderEntryTestSupport.h"
#include "orders/tests/TradeSoundRecorder.h"
#include "tradelists/TradeListWindows.h"

#include "testsupport/OutsideBroker.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/WindowTextCheck.h"

#include "foundation/AppMessenger.h"
#include "ui/MySkinCheckBox.h"
#include "foundation/ConfigPaths.h"
#include "foundation/ConfigLogin.h"
#include "foundation/UserUsageHabit.h"
#include "marketdata/DataInterface.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigLogin.h"
#include "foundation/TextConvert.h"
#include "marketdata/PriceText.h"
#include "outside/glossa/TextRes.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/core/Profile.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "platform/gui/WindowAccess.h"
#include "marketdata/CodeKey.h"
#include "testsupport/TradingTestSupport.h"
#include "trading/InterfaceSymbol.h"
#include "trading/MarginEstimate.h"
#include "trading/TradeNameTranslation.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "sim/lib/SymbolRecords.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "trading/session/TradeModule.h"
#include "trading/session/TradeTexts.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <vector>

namespace pxr9::orders {
namespace {

using trading::session::LangText;
using trading::session::testing::BrokerBook;
using trading::session::testing::OutsideBrokerFixture;
using trading::session::testing::PumpUntil;
using trading::session::testing::Settle;

constexpr double kBid = 2000.00;
constexpr double kAsk = 2000.50;

// A buy limit of 0.01 lots of gold at 1990.00, as the pending-orders list holds it.
PXR9_DATA_ORDER GoldBuyLimit()
{
    PXR9_DATA_ORDER order;
    order.id = 100001;
    order.symbol.Set(L"XAUUSD");
    order.type = 2;
    order.dir = 1;
    order.price = 1990.00;
    order.volume = 0.01;
    return order;
}

class OrderDialog : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The language tables shipped beside the test program, so the dialog shows its texts.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(shipped, std::filesystem::path(GetAppDir().ToUtf8()) / "Glossa",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        CTextRes::DestroyInstance();
        // The login window names the account whose UserData folder keeps the order defaults.
        CConfig::GetInstance()->m_strUserName = account;
        // The session answers and refreshes the order dialog of the trade windows.
        orderWindows = &windows;
        windows.CreateAll(nullptr);
        LoginReadyForOrders(L"XAUUSD", code, account);
    }
    void TearDown() override
    {
        windows.DestroyAll();
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        CUserUsageHabit::GetInstance()->SetTheme(CColorManager::kDarkTheme);
        OutsideBrokerFixture::TearDown();
    }

    CDlgOdd& Dialog() { return windows.OrderDialog(); }

    // The account the session logs in to.
    const wchar_t* account = L"80001";

    // The user's theme, as the main window switches it: the user's setting, the colour table and
    // the trade windows' skins.
    void UseTheme(int theme)
    {
        CUserUsageHabit::GetInstance()->SetTheme(theme);
        pxr9::testing::UseProgramTheme(theme);
        windows.ApplySkin();
    }

    // The trading session hands the dialogs the product's current quote.
    void GiveQuote()
    {
        QuoteRecord quote;
        quote.buy = kAsk;
        quote.sell = kBid;
        quote.last = kBid;
        quote.codeId = code;
        quote.symbolName = L"XAUUSD";
        windows.RefreshOrderQuote(quote, quote.symbolName);
    }
    // What the trading session does to open the dialog, with the product's current quote.
    void Open(bool buy, bool pending)
    {
        GiveQuote();
        trading::session::OrderWndParam param;
        param.codeId = code;
        param.tradeName = L"XAUUSD";
        param.orderKind = pending ? 1 : 0;
        param.direction = buy ? qkconnect::TradeDirection::kBuy : qkconnect::TradeDirection::kSell;
        windows.OpenOrder(param);
        Pump();
        ASSERT_TRUE(Dialog().IsWindowVisible());
    }
    void Type(UINT itemId, const wchar_t* text)
    {
        CWnd* item = Dialog().GetDlgItem(itemId);
        ASSERT_NE(nullptr, item);
        item->SetWindowText(text);
    }
    [[nodiscard]] CString Text(UINT itemId)
    {
        CString text;
        Dialog().GetDlgItem(itemId)->GetWindowText(text);
        return text;
    }
    // A click on the page's action button: the submit button, or the result button that stands in
    // its place while an answer is awaited and after none came.
    void ClickSubmit()
    {
        CWnd& button = Dialog().SubmitButton().IsWindowVisible() ? static_cast<CWnd&>(Dialog().SubmitButton())
                                                                 : static_cast<CWnd&>(Dialog().ResultButton());
        ASSERT_TRUE(button.IsWindowVisible()) << "no action button shown";
        ui::testing::Click(button, 5, 5);
        Pump();
    }
    // Keys typed into an item (the edit's key filter sees them).
    void TypeKeys(UINT itemId, const char* text)
    {
        CWnd* item = Dialog().GetDlgItem(itemId);
        ASSERT_NE(nullptr, item);
        item->SetWindowText(L"");
        item->SetFocus();
        QTest::keyClicks(item->GetWidget(), text);
        Pump();
        ASSERT_EQ(CString(text), Text(itemId)) << "the edit refused keys";
    }
    // Enter in the lots edit; `repeated` marks the repeats of a held key.
    void PressEnter(bool repeated)
    {
        MSG msg{};
        msg.hwnd = Dialog().GetDlgItem(CDlgOdd::kLotsEditId)->GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = VK_RETURN;
        msg.lParam = repeated ? (1 << 30) | 1 : 1;
        gui::detail::WindowAccess::PreTranslate(*Dialog().GetDlgItem(CDlgOdd::kLotsEditId), msg);
        Pump();
    }
    static void Pump()
    {
        for (int round = 0; round < 3; ++round)
            core::PumpMessages();
    }
    bool WaitForState(int state)
    {
        return PumpUntil([&] { return Dialog().Model().State() == state; });
    }
    // Whether the page shows the shipped picture of the id with its top left corner at (x, y): nine
    // in ten of its opaque pixels are there.
    static bool ShowsPicture(const QImage& page, const char* id, int x, int y)
    {
        const std::filesystem::path file =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "img" / "png" / (std::string(id) + ".png");
        const QImage picture = QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, matching = 0;
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                const QColor want = picture.pixelColor(px, py);
                if (want.alpha() < 255)
                    continue;
                ++opaque;
                const QColor got = page.pixelColor(x + px, y + py);
                matching += std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                                std::abs(got.blue() - want.blue()) <
                            30;
            }
        return opaque > 0 && matching * 10 >= opaque * 9;
    }
    // How many pixels of the picture inside the rectangle are near the colour.
    static int PixelsNear(const QImage& picture, const CRect& place, COLORREF colour)
    {
        int count = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                count += std::abs(pixel.red() - GetRValue(colour)) + std::abs(pixel.green() - GetGValue(colour)) +
                                     std::abs(pixel.blue() - GetBValue(colour)) <
                                 90
                             ? 1
                             : 0;
            }
        return count;
    }
    // Saves the dialog's picture for a person to look at, and checks that each text of the page
    // lies inside its box and stands out from its background.
    void Save(const char* name)
    {
        const std::filesystem::path folder = pxr9::testing::PictureFolder("orders");
        Dialog().Invalidate(TRUE);
        Pump();
        const QImage picture = gui::GrabWindow(Dialog());
        EXPECT_TRUE(picture.save(QString::fromStdString((folder / (std::string(name) + ".png")).string())));
        ASSERT_FALSE(Dialog().ShownTexts().empty()) << name;
        for (const std::string& fault : testing::UnreadableTexts(picture, Dialog().ShownTexts()))
            ADD_FAILURE() << name << ": " << fault;
    }

    // The pictures shipped beside the test program, in the program folder before the dialog is
    // made (it loads them then).
    struct ShippedPictures
    {
        ShippedPictures()
        {
            const std::filesystem::path folder = std::filesystem::path(GetAppDir().ToUtf8()) / "img" / "png";
            std::filesystem::create_directories(folder);
            std::filesystem::copy(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "img" / "png", folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    } pictures;
    tradelists::TradeListWindows windows;
    int code = 0;
    std::vector<std::string> boxes; // the message boxes the dialog showed
    ::pxr9::testing::ScopedAnsweredMessages presenter{[this](const gui::MessageBoxRequest& request) {
        boxes.push_back(request.text.ToUtf8());
        return IDOK;
    }};
};

TEST_F(OrderDialog, MarketBuyOpensOnePositionAndShowsIt)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "0.05");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    EXPECT_TRUE(Dialog().Model().ResultOk());
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.positions.size());
    EXPECT_EQ("XAUUSD", book.positions[0].symbol);
    EXPECT_EQ(1, book.positions[0].direction);
    EXPECT_NEAR(0.05, book.positions[0].volume, 1e-9);
    // The fill may show before its position arrives; the page takes the position when it does.
    EXPECT_TRUE(PumpUntil([&] { return !Dialog().Model().Row().idText.IsEmpty(); }));
    EXPECT_NEAR(0.05, Dialog().Model().Row().lots, 1e-9);
    EXPECT_EQ(CString(std::to_wstring(book.positions[0].id).c_str()), Dialog().Model().Row().idText);
    // The margin line showed what the order would add.
    EXPECT_GT(Dialog().Margin(), 0.0);
    EXPECT_NEAR(trading::MarginEstimate(*CTradeData::GetInstance()).CalcMargin(code, 1, 0.05), Dialog().Margin(), 1e-9);
}

TEST_F(OrderDialog, StopLossAndTakeProfitReachTheBroker)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
    for (const UINT check : {CDlgOdd::kStopLossCheckId, CDlgOdd::kTakeProfitCheckId}) {
        Dialog().GetDlgItem(check)->SendMessage(WM_LBUTTONDOWN, 0, 0);
        Dialog().GetDlgItem(check)->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    Pump();
    // Checking a level proposes the nearest allowed price.
    EXPECT_EQ(CString(L"2000.40"), Text(CDlgOdd::kStopLossEditId));
    TypeKeys(CDlgOdd::kStopLossEditId, "1990.00");
    TypeKeys(CDlgOdd::kTakeProfitEditId, "2010.00");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.positions.size());
    EXPECT_NEAR(1990.00, book.positions[0].stopLoss, 1e-9);
    EXPECT_NEAR(2010.00, book.positions[0].takeProfit, 1e-9);
}

TEST_F(OrderDialog, ProgressTextCyclesWhileWaiting)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Control("answers hold");
    ClickSubmit();
    std::vector<std::string> shown;
    for (int step = 0; step < 4; ++step) {
        Advance(300, 300);
        shown.push_back(Dialog().ResultButtonText().ToUtf8());
    }
    EXPECT_EQ((std::vector<std::string>{LangText(13828).ToUtf8(), LangText(13832).ToUtf8(), LangText(13836).ToUtf8(),
                                        LangText(13828).ToUtf8()}),
              shown);
    Control("answers release");
    ASSERT_TRUE(WaitForState(kResultShown));
}

TEST_F(OrderDialog, SubmitPressedTwiceSendsOneOrder)
{
    Open(false, false);
    Type(CDlgOdd::kLotsEditId, L"0.02");
    Dialog().PostMessage(CDlgOdd::WM_ODD_SUBMIT, CDlgOdd::kSubmitButtonId, 0);
    Dialog().PostMessage(CDlgOdd::WM_ODD_SUBMIT, CDlgOdd::kSubmitButtonId, 0);
    Pump();
    ASSERT_TRUE(WaitForState(kResultShown));
    Settle();
    EXPECT_EQ(1u, Book().positions.size());
}

// A held Enter repeats its key: the repeats must not leave the result page and send again.
TEST_F(OrderDialog, EnterHeldDownSendsOneOrder)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    PressEnter(false);
    ASSERT_TRUE(WaitForState(kResultShown));
    for (int repeat = 0; repeat < 4; ++repeat)
        PressEnter(true);
    Settle();
    EXPECT_EQ(1u, Book().positions.size());
    EXPECT_EQ(kResultShown, Dialog().Model().State());
}

TEST_F(OrderDialog, SubmitWhileTheTradeChannelReconnectsSendsNothing)
{
    Open(true, false);
    Control("trade drop");
    ASSERT_TRUE(PumpUntil([] { return IsTradeLoggedOut() == 1; }));
    ClickSubmit();
    EXPECT_EQ(kEditing, Dialog().Model().State());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(LangText(10697).ToUtf8(), boxes[0]);
    Settle();
    EXPECT_TRUE(Book().positions.empty());
}

struct RefusedInput
{
    const char* name;
    bool pending;
    const wchar_t* lots;
    const wchar_t* price;    // empty: as the dialog proposes
    const wchar_t* stopLoss; // empty: no stop-loss
};

class OrderDialogRefuses : public OrderDialog, public ::testing::WithParamInterface<RefusedInput>
{};

// Nothing goes out with a price or lots that are no finite positive number, lots off the product's
// grid, or a price or level outside its window; the dialog tells why and stays editable.
TEST_P(OrderDialogRefuses, ShowsWhyAndSendsNothing)
{
    const RefusedInput& input = GetParam();
    Open(true, input.pending);
    Type(CDlgOdd::kLotsEditId, input.lots);
    if (*input.price != L'\0')
        Type(CDlgOdd::kPriceEditId, input.price);
    if (*input.stopLoss != L'\0') {
        Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
        Dialog().GetDlgItem(CDlgOdd::kStopLossCheckId)->SendMessage(WM_LBUTTONDOWN, 0, 0);
        Dialog().GetDlgItem(CDlgOdd::kStopLossCheckId)->SendMessage(WM_LBUTTONUP, 0, 0);
        Pump();
        Type(CDlgOdd::kStopLossEditId, input.stopLoss);
    }
    ClickSubmit();
    EXPECT_EQ(kEditing, Dialog().Model().State());
    EXPECT_EQ(1u, boxes.size());
    Settle();
    const BrokerBook book = Book();
    EXPECT_TRUE(book.positions.empty());
    EXPECT_TRUE(book.orders.empty());
}

INSTANTIATE_TEST_SUITE_P(DlgOdd, OrderDialogRefuses,
                         ::testing::Values(RefusedInput{"LotsNotANumber", false, L"nan", L"", L""},
                                           RefusedInput{"LotsInfinite", false, L"inf", L"", L""},
                                           RefusedInput{"LotsZero", false, L"0", L"", L""},
                                           RefusedInput{"LotsNegative", false, L"-1", L"", L""},
                                           RefusedInput{"LotsEmpty", false, L"", L"", L""},
                                           RefusedInput{"LotsOffTheStep", false, L"0.015", L"", L""},
                                           RefusedInput{"LotsAboveTheMaximum", false, L"100000", L"", L""},
                                           RefusedInput{"SlippageNotANumber", false, L"0.01", L"nan", L""},
                                           RefusedInput{"PendingPriceZero", true, L"0.01", L"0", L""},
                                           RefusedInput{"PendingPriceNegative", true, L"0.01", L"-2000", L""},
                                           RefusedInput{"PendingPriceNotANumber", true, L"0.01", L"nan", L""},
                                           // A buy limit lies below the ask by at least the stop level.
                                           RefusedInput{"BuyLimitAboveTheMarket", true, L"0.01", L"2100.00", L""},
                                           RefusedInput{"BuyLimitTooNearTheMarket", true, L"0.01", L"2000.45", L""},
                                           RefusedInput{"StopLossAboveTheBuyPrice", false, L"0.01", L"", L"2001.00"},
                                           RefusedInput{"StopLossNotANumber", false, L"0.01", L"", L"nan"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase
{
    const char* name;
    int state;   // the dialog's state when the account switch starts
    bool closes; // the dialog is closed by the switch
};

class OrderDialogAtAnAccountSwitch : public OrderDialog, public ::testing::WithParamInterface<SwitchCase>
{};

// As an account switch starts, the order dialog being filled in for the old account closes, so
// nothing typed for it can go out on the new one; a dialog waiting for its answer or showing a
// result stays, and the answer still reaches it.
TEST_P(OrderDialogAtAnAccountSwitch, OnlyADialogBeingFilledInCloses)
{
    const SwitchCase& at = GetParam();
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    if (at.state == kWaiting)
        Control("answers hold");
    if (at.state != kEditing) {
        ClickSubmit();
        ASSERT_TRUE(WaitForState(at.state));
    }

    windows.CloseUnsentOrders();
    EXPECT_EQ(!at.closes, static_cast<bool>(Dialog().IsWindowVisible()));
    EXPECT_EQ(at.state, Dialog().Model().State());
    if (at.state == kWaiting) {
        Control("answers release");
        EXPECT_TRUE(WaitForState(kResultShown)) << "the answer reached the dialog";
    }
    Settle();
    EXPECT_EQ(at.state == kEditing ? 0u : 1u, Book().positions.size());
}

INSTANTIATE_TEST_SUITE_P(DlgOdd, OrderDialogAtAnAccountSwitch,
                         ::testing::Values(SwitchCase{"BeingFilledIn", kEditing, true},
                                           SwitchCase{"WaitingForItsAnswer", kWaiting, false},
                                           SwitchCase{"ShowingItsResult", kResultShown, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderDialog, PendingWindowIsShownWhenThePriceIsRefused)
{
    Open(true, true);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Type(CDlgOdd::kPriceEditId, L"2100.00");
    ClickSubmit();
    ASSERT_EQ(1u, boxes.size());
    const PriceWindow window = Dialog().Model().CurrentPendingWindow();
    EXPECT_NE(std::string::npos, boxes[0].find(FormatWindow({window.low, window.high}, 2).ToUtf8())) << boxes[0];
}

TEST_F(OrderDialog, TheResultPageKeepsItsOwnAnswerWhenAnotherWindowPlacesAnOrder)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "0.05");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    ASSERT_TRUE(PumpUntil([&] { return !Dialog().Model().Row().idText.IsEmpty(); }));
    const CString own = Dialog().Model().Row().idText;

    // Another window of this terminal places a sell limit; the lists take it, the page does not.
    SendOrder({L"XAUUSD", 2, qkconnect::kOrderLimit, 0.07, 2010.00}, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([] { return !CTradeData::GetInstance()->Book().GetOrders().empty(); }));
    Settle();
    ASSERT_EQ(1u, Book().orders.size());
    EXPECT_EQ(kResultShown, Dialog().Model().State());
    EXPECT_TRUE(Dialog().Model().ResultOk());
    EXPECT_FALSE(Dialog().Model().IsPending()) << "the page turned into the other window's order";
    EXPECT_EQ(own, Dialog().Model().Row().idText);
    EXPECT_NEAR(0.05, Dialog().Model().Row().lots, 1e-9);
}

TEST_F(OrderDialog, APendingOrderWaitingForItsAnswerTakesOnlyItsOwn)
{
    Control("answers hold");
    Open(true, true);
    TypeKeys(CDlgOdd::kLotsEditId, "0.03");
    TypeKeys(CDlgOdd::kPriceEditId, "1990.00");
    ClickSubmit();
    ASSERT_EQ(kWaiting, Dialog().Model().State());
    // An order made elsewhere arrives while this one waits.
    SendOrder({L"XAUUSD", 2, qkconnect::kOrderLimit, 0.07, 2010.00}, kRequestPendingOrder);
    Control("answers release");
    ASSERT_TRUE(WaitForState(kResultShown));
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 2; }));
    Settle();
    EXPECT_NEAR(0.03, Dialog().Model().Row().lots, 1e-9) << "the page shows the other order";
    EXPECT_NEAR(1990.00, Dialog().Model().Row().openPrice, 1e-9);
}

TEST_F(OrderDialog, ARealAccountShortOfMoneyIsOfferedTheDepositPageOnTheCloseButton)
{
    for (const bool demo : {false, true}) {
        foundation::CurrentLogin().m_byEnvironment = demo ? 1 : 0;
        web.calls.clear();
        Open(true, false);
        TypeKeys(CDlgOdd::kLotsEditId, "50"); // far beyond the demo account's money
        ClickSubmit();
        ASSERT_TRUE(WaitForState(kResultShown)) << demo;
        // The broker refuses an order its free margin does not cover with code 39, and the
        // failure page names the refusal.
        ASSERT_EQ(39, Dialog().Model().ResultCode()) << demo;
        const int shownLanguage = CTextRes::GetInstance()->GetLangType();
        CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
        EXPECT_EQ(CString(L"资金不足(39)"), trading::session::GetErrorText(39)) << demo;
        CTextRes::GetInstance()->SetLangType(shownLanguage);
        CString close;
        Dialog().GetDlgItem(CDlgOdd::kCloseButtonId)->GetWindowText(close);
        EXPECT_EQ(LangText(demo ? 12597 : 7096), close) << demo;
        ui::testing::Click(Dialog().CloseButton(), 5, 5);
        Pump();
        EXPECT_EQ(demo ? 0 : 1, web.Count("SignOn 0 100")) << "the deposit page " << demo;
        EXPECT_EQ(!demo, Dialog().IsWindowVisible()) << "the dialog stays for the trader's return " << demo;
        if (Dialog().IsWindowVisible())
            Dialog().SendMessage(CDlgOdd::WM_ODD_RESULT, 0, 0);
    }
    foundation::CurrentLogin().m_byEnvironment = 0;
    EXPECT_TRUE(Book().positions.empty());
}

TEST_F(OrderDialog, BuyLimitIsPlacedAtTheTypedPriceAndValidity)
{
    Open(true, true);
    TypeKeys(CDlgOdd::kLotsEditId, "0.03");
    TypeKeys(CDlgOdd::kPriceEditId, "1990.00");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    EXPECT_TRUE(Dialog().Model().ResultOk());
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.orders.size());
    EXPECT_EQ(2, book.orders[0].type);
    EXPECT_EQ(1, book.orders[0].direction);
    EXPECT_NEAR(1990.00, book.orders[0].price, 1e-9);
    EXPECT_NEAR(0.03, book.orders[0].volume, 1e-9);
}

TEST_F(OrderDialog, ModifyMovesThePendingOrdersPriceAndRefusesNoChange)
{
    Open(false, true);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Type(CDlgOdd::kPriceEditId, L"2010.00");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown));
    ClickSubmit(); // back to editing
    ASSERT_TRUE(PumpUntil([] { return !CTradeData::GetInstance()->Book().GetOrders().empty(); }));
    const PXR9_DATA_ORDER stored = *CTradeData::GetInstance()->Book().GetOrders().begin()->second;

    windows.ModifyOrder(stored);
    Pump();
    ASSERT_TRUE(Dialog().Model().IsModify());
    ClickSubmit();
    ASSERT_EQ(1u, boxes.size()); // nothing changed
    EXPECT_EQ(LangText(11593).ToUtf8(), boxes[0]);

    Type(CDlgOdd::kPriceEditId, L"2020.00");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << boxes.back();
    ASSERT_TRUE(PumpUntil([&] {
        const BrokerBook book = Book();
        return book.orders.size() == 1 && std::fabs(book.orders[0].price - 2020.00) < 1e-9;
    }));
}

// The speed-order window's update button opens this dialog on the order; the price typed there
// reaches the broker as a change of that order, never a second one, and the window's row follows.
TEST_F(OrderDialog, TheSpeedOrderWindowsUpdateModifiesTheOrderAtTheBroker)
{
    trading::session::testing::OrderRequest limit;
    limit.type = qkconnect::kOrderLimit;
    limit.price = 1990.00;
    SendOrder(limit, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));
    GiveQuote();
    CDlgOrderSpeed speed(&windows);
    ASSERT_TRUE(speed.CreateHidden(nullptr));
    speed.ShowCentred();
    ASSERT_EQ(1u, speed.Rows().size());
    const std::uint32_t id = speed.Rows()[0].id;

    const CPoint at = speed.ButtonRect(0, CDlgOrderSpeed::RowButton::Update).CenterPoint();
    speed.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    speed.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
    ASSERT_TRUE(Dialog().IsWindowVisible()) << "the update opened no order dialog";
    ASSERT_TRUE(Dialog().Model().IsModify());
    Type(CDlgOdd::kPriceEditId, L"1985.00");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    EXPECT_TRUE(Dialog().Model().ResultOk()) << Dialog().Model().ResultCode();
    ASSERT_TRUE(PumpUntil([&] {
        const BrokerBook book = Book();
        return book.orders.size() == 1 && book.orders[0].id == id && std::fabs(book.orders[0].price - 1985.00) < 1e-9;
    })) << "the broker's order did not move";
    Settle();
    EXPECT_EQ(1u, Book().orders.size());
    EXPECT_TRUE(Book().positions.empty());
    ASSERT_TRUE(PumpUntil([&] {
        speed.RefreshRows();
        return speed.Rows().size() == 1 && std::fabs(speed.Rows()[0].price - 1985.00) < 1e-9;
    })) << "the window's row kept the old price";
    speed.DestroyWindow();
}

// The dialog waits for the answer to its change of a pending order, which the broker lost, when the
// order is cancelled from elsewhere: the broker answers the cancel with its cancel command and then
// its simple response. Both are the cancel's: the dialog keeps waiting for its own answer, and the
// trade messages announce no change of the order.
TEST_F(OrderDialog, TheCancelOfTheOrderItChangesIsNotTakenForTheAnswerOfTheChange)
{
    trading::session::testing::OrderRequest limit;
    limit.type = qkconnect::kOrderLimit;
    limit.price = 1990.00;
    SendOrder(limit, kRequestPendingOrder);
    ASSERT_TRUE(PumpUntil([] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));
    const PXR9_DATA_ORDER stored = *CTradeData::GetInstance()->Book().GetOrders().begin()->second;
    GiveQuote();
    windows.ModifyOrder(stored);
    Pump();
    ASSERT_TRUE(Dialog().Model().IsModify());
    Type(CDlgOdd::kPriceEditId, L"1985.00");
    Control("answers drop");
    ClickSubmit();
    ASSERT_EQ(kWaiting, Dialog().Model().State());
    ASSERT_TRUE(PumpUntil([&] {
        const BrokerBook book = Book();
        return book.orders.size() == 1 && std::fabs(book.orders[0].price - 1985.00) < 1e-9;
    })) << "the broker did not change the order";

    orders.calls.clear();
    CancelOrder(stored.id);
    ASSERT_TRUE(PumpUntil([&] { return !CTradeData::GetInstance()->Book().GetOrder(stored.id); }))
        << "the cancel command never came";
    // A second cancel of the order, now gone: its refusal comes after the first cancel's response.
    CancelOrder(stored.id);
    const std::string refused = "AddResponseMsg " + std::to_string(qkconnect::kResultNoSuchOrder) + " 8";
    ASSERT_TRUE(PumpUntil([&] { return orders.Has(refused); })) << "the second cancel was never answered";
    EXPECT_EQ(kWaiting, Dialog().Model().State()) << "the cancel's answer ended the change's wait";
    EXPECT_FALSE(orders.Has("AddResponseMsg 0 4")) << "the cancel announced as a change";
    EXPECT_TRUE(Book().orders.empty());
}

// No answer in 60 s: the time-out page; the late answer then shows there with its sound, and the
// position is the one the broker opened (never a second order).
TEST_F(OrderDialog, AnswerAfterTheTimeOutShowsOnTheResultPage)
{
    testing::TradeSoundRecorder recorder;
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Control("answers hold");
    ClickSubmit();
    ASSERT_EQ(kWaiting, Dialog().Model().State());
    Advance(59000);
    EXPECT_EQ(kWaiting, Dialog().Model().State());
    Advance(1500);
    ASSERT_EQ(kResultShown, Dialog().Model().State());
    EXPECT_EQ(kTimedOut, Dialog().Model().ResultCode());
    Save("market-timeout-dark");
    Control("answers release");
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Model().ResultOk(); }));
    EXPECT_EQ(kResultShown, Dialog().Model().State());
    EXPECT_EQ(1u, Book().positions.size());
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(std::vector<std::string>{"deal_build.wav"}, recorder.Names())
        << "the time-out is silent, the answer sounds once";
}

// The trader leaves the time-out page for a new order: the late answer still reaches the trader.
TEST_F(OrderDialog, AnswerAfterTheTimeOutPageWasLeftTellsTheTrader)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Control("answers hold");
    ClickSubmit();
    Advance(61000);
    ASSERT_EQ(kTimedOut, Dialog().Model().ResultCode());
    Open(false, false);
    ASSERT_EQ(kEditing, Dialog().Model().State());
    Control("answers release");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.positions.size());
    EXPECT_NE(std::string::npos, boxes[0].find(std::to_string(book.positions[0].id))) << boxes[0];
    EXPECT_EQ(kEditing, Dialog().Model().State());
    ASSERT_TRUE(WaitForRows(1));
}

// Opened before any price of its product has arrived, a pending order shows no price (never the
// product's largest slippage) and goes nowhere: its price's allowed range is not known yet.
TEST_F(OrderDialog, APendingOrderOpenedBeforeAnyPriceShowsNoPriceAndIsNotSent)
{
    trading::session::OrderWndParam param;
    param.codeId = code;
    param.tradeName = L"XAUUSD";
    param.orderKind = 1;
    param.direction = qkconnect::TradeDirection::kSell;
    windows.OpenOrder(param);
    Pump();
    ASSERT_TRUE(Dialog().IsWindowVisible());
    ASSERT_EQ(0.0, Dialog().Model().Ask()) << "a price arrived before the test";
    ASSERT_GT(Dialog().Model().Figures().maxSlippage, 0);
    EXPECT_EQ(CString(), Text(CDlgOdd::kPriceEditId));
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Type(CDlgOdd::kPriceEditId, L"1.00"); // far outside any range the market would allow
    const int before = OrderRequests();
    ClickSubmit();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(LangText(31604).ToUtf8(), boxes[0]);
    EXPECT_EQ(kEditing, Dialog().Model().State());
    Settle();
    EXPECT_EQ(before, OrderRequests()) << "a pending order went out unchecked";
}

// A late answer to a pending order or to its modification names the order with the result page's
// title and points to the pending-orders list, where the order stands (not to the positions).
TEST_F(OrderDialog, ALatePendingAnswerPointsToThePendingOrdersList)
{
    const struct
    {
        const char* name;
        bool modify;
        unsigned title;
    } cases[] = {{"new pending order", false, 11625}, {"modification", true, 11621}};
    for (const auto& c : cases) {
        boxes.clear();
        if (c.modify) {
            ASSERT_TRUE(PumpUntil([] { return !CTradeData::GetInstance()->Book().GetOrders().empty(); }));
            windows.ModifyOrder(*CTradeData::GetInstance()->Book().GetOrders().begin()->second);
            Pump();
            ASSERT_TRUE(Dialog().Model().IsModify()) << c.name;
            Type(CDlgOdd::kPriceEditId, L"2020.00");
        } else {
            Open(false, true);
            Type(CDlgOdd::kLotsEditId, L"0.01");
            Type(CDlgOdd::kPriceEditId, L"2010.00");
        }
        Control("answers hold");
        ClickSubmit();
        Advance(61000);
        ASSERT_EQ(kTimedOut, Dialog().Model().ResultCode()) << c.name;
        Open(false, false);
        Control("answers release");
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); })) << c.name;
        const BrokerBook book = Book();
        ASSERT_EQ(1u, book.orderIds.size()) << c.name;
        EXPECT_NE(std::string::npos, boxes[0].find(std::to_string(book.orderIds[0]))) << boxes[0];
        EXPECT_NE(std::string::npos, boxes[0].find(LangText(c.title).ToUtf8())) << boxes[0];
        EXPECT_NE(std::string::npos, boxes[0].find(LangText(8641).ToUtf8())) << boxes[0];
        EXPECT_EQ(std::string::npos, boxes[0].find(LangText(8633).ToUtf8())) << "not the positions: " << boxes[0];
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    }
}

// The time-out page's button reloads every trade list: the position the broker opened shows, and
// nothing is sent again.
TEST_F(OrderDialog, TimeOutPageReloadsTheListsWithoutASecondOrder)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Control("answers hold");
    ClickSubmit();
    Advance(61000);
    ASSERT_EQ(kTimedOut, Dialog().Model().ResultCode());
    ClickSubmit();
    EXPECT_FALSE(Dialog().IsWindowVisible());
    Control("answers release");
    Advance(10000);
    ASSERT_TRUE(WaitForRows(1));
    EXPECT_EQ(1u, Book().positions.size());
}

// The broker fills the order but its answer goes down with the trade channel: after the reconnect
// the lists hold the broker's position, the order went out once, and the dialog ends on the
// no-answer page (never a refusal or a second order), whose button reloads the lists.
TEST_F(OrderDialog, AMarketOrderWhoseAnswerWentDownWithTheChannelIsSentOnceAndEndsOnTheNoAnswerPage)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.03");
    const int before = OrderRequests();
    Control("answers hold");
    ClickSubmit();
    ASSERT_EQ(kWaiting, Dialog().Model().State());
    ASSERT_TRUE(PumpUntil([&] { return Book().positions.size() == 1; })) << "the broker never filled it";

    DropAndReconnect();
    Control("answers release");
    Settle();
    const std::vector<std::string> differences = WaitUntilStoreMatchesBroker();
    EXPECT_TRUE(differences.empty()) << (differences.empty() ? "" : differences.front());
    EXPECT_TRUE(Dialog().IsWindowVisible());
    EXPECT_EQ(kWaiting, Dialog().Model().State()) << "a result shown for an answer that never came";

    Advance(61'000, 1'000);
    ASSERT_EQ(kResultShown, Dialog().Model().State());
    EXPECT_EQ(kTimedOut, Dialog().Model().ResultCode());
    ClickSubmit();
    EXPECT_FALSE(Dialog().IsWindowVisible());
    Settle();
    EXPECT_EQ(before + 1, OrderRequests()) << "the order reached the broker again";
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.positions.size());
    EXPECT_NEAR(0.03, book.positions[0].volume, 1e-9);
}

TEST_F(OrderDialog, DialogHiddenWhileWaitingStillGetsItsAnswer)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.01");
    Control("answers hold");
    ClickSubmit();
    Dialog().ShowWindow(SW_HIDE);
    EXPECT_TRUE(windows.IsOrderDialogVisible());
    Control("answers release");
    ASSERT_TRUE(WaitForState(kResultShown));
    EXPECT_TRUE(Dialog().Model().ResultOk());
    EXPECT_TRUE(Dialog().IsWindowVisible());
}

// Every answer the result page shows sounds once before it is painted, a refusal too; with the
// sound switch off nothing plays, and the messenger records the kind either way.
// Answers no honest server sends while the dialog waits: broken figures and times, negative
// lots and prices, unknown, empty and over-long products, and result codes at the ends of their
// range; as a market fill's position, as the broker's copy before its position, as a pending
// order's record. Each ends the wait on a page that paints and shows no broken figure ("nan",
// "inf"), and the broker's own answer, released later, places nothing more.
TEST_F(OrderDialog, HostileAnswersEndTheWaitOnAPageWithoutBrokenFigures)
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::wstring longCode(4000, L'X');
    struct Hostile
    {
        const char* name;
        double lots;
        double price;
        std::int64_t time;
        std::wstring code;
    };
    const Hostile table[] = {
        {"not a number", kNaN, kNaN, -1, L"XAUUSD"},
        {"infinities", -kInfinity, kInfinity, LLONG_MIN, L"XAUUSD"},
        {"minus infinity prices", kInfinity, -kInfinity, 0, L"XAUUSD"},
        {"huge", 1e300, 1e300, LLONG_MAX, longCode},
        {"negative", -0.05, -2000.5, -1'700'000'000, L"XAUUSD"},
        {"unknown product", 0.05, 2000.5, 0, L"NOSUCH"},
        {"no product", 0.05, 2000.5, 0, L""},
    };
    const auto expectReadable = [&](const std::string& name, bool success) {
        EXPECT_EQ(kResultShown, Dialog().Model().State()) << name;
        EXPECT_EQ(success, Dialog().Model().ResultOk()) << name;
        Dialog().Invalidate(FALSE);
        Dialog().UpdateWindow();
        Pump();
        EXPECT_FALSE(gui::GrabWindow(Dialog()).isNull()) << name;
        EXPECT_FALSE(Dialog().ShownTexts().empty()) << name;
        for (const ShownText& shown : Dialog().ShownTexts()) {
            const std::string text = shown.text.ToUtf8();
            EXPECT_EQ(std::string::npos, text.find("nan")) << name << ": " << text;
            EXPECT_EQ(std::string::npos, text.find("inf")) << name << ": " << text;
        }
    };
    // Submits with the broker's answer held; the dialog waits.
    int sent = 0;
    const auto submitHeld = [&](bool pending) {
        Open(true, pending);
        Type(CDlgOdd::kLotsEditId, L"0.01");
        if (pending)
            Type(CDlgOdd::kPriceEditId, L"1990.00");
        Control("answers hold");
        ClickSubmit();
        ++sent;
        return Dialog().IsWaiting();
    };
    // The broker's own answer goes out; the dialog closes.
    const auto releaseAndClose = [&] {
        Control("answers release");
        Settle();
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    };
    for (const Hostile& hostile : table) {
        PXR9_CHICANG_INDENT row;
        row.id.Set(hostile.code);
        row.code.Set(CStringToAnsi(CString(hostile.code.c_str())));
        row.dir = 1;
        row.lots = hostile.lots;
        row.openprice = hostile.price;
        row.opentime = hostile.time;
        row.stoploss = hostile.price;
        row.takeprofit = hostile.price;
        PXR9_DATA_ORDER order;
        order.id = 100001;
        order.posid = 200001;
        order.symbol.Set(hostile.code);
        order.dir = 2;
        order.type = 2;
        order.volume = hostile.lots;
        order.price = hostile.price;
        order.stoploss = hostile.price;
        order.takeprofit = hostile.price;
        order.time = hostile.time;

        // The fill's position with the answer.
        ASSERT_TRUE(submitHeld(false)) << hostile.name;
        Dialog().OnMarketOrderSuccess(&row, 0);
        expectReadable(std::string(hostile.name) + " fill", true);
        releaseAndClose();

        // The broker's copy first, its position later.
        ASSERT_TRUE(submitHeld(false)) << hostile.name;
        order.requestid = Dialog().Model().SentRequestNumber();
        Dialog().SetServerCopy(order);
        Dialog().OnMarketOrderSuccess(nullptr, 0);
        expectReadable(std::string(hostile.name) + " copy", true);
        Dialog().OnMarketOrderSuccess(&row, 0);
        expectReadable(std::string(hostile.name) + " copy then position", true);
        releaseAndClose();

        // A pending order's record, its levels as prices and as points.
        for (const std::uint8_t points : {0, 1}) {
            ASSERT_TRUE(submitHeld(true)) << hostile.name;
            order.requestid = Dialog().Model().SentRequestNumber();
            order.usedip = points;
            order.losspoint = 65535;
            Dialog().OnPendOrderSuccess(&order, 0, 0);
            expectReadable(std::string(hostile.name) + " pending" + (points != 0 ? " in points" : ""), true);
            releaseAndClose();
        }
    }
    for (const int result : {INT_MIN, -1, 1, 99999, INT_MAX}) {
        ASSERT_TRUE(submitHeld(false)) << result;
        Dialog().OnMarketOrderSuccess(nullptr, result);
        expectReadable("result " + std::to_string(result), false);
        releaseAndClose();
    }
    const BrokerBook book = Book();
    EXPECT_EQ(sent, static_cast<int>(book.positions.size() + book.orders.size())) << "one order a submit, exactly";
}

TEST_F(OrderDialog, EachAnswerPlaysItsTradeSoundOnlyWhileTheSwitchIsOn)
{
    struct Case
    {
        const char* name;
        bool pending;
        const wchar_t* price; // the slippage of a market order, the price of a pending one
        bool refused;
        TradeSoundKind kind;
        const char* file;
    };
    const Case cases[] = {
        {"market fill", false, L"20", false, TradeSoundKind::DealOpened, "deal_build.wav"},
        {"pending order placed", true, L"1990.00", false, TradeSoundKind::PendingOrderResult, "pending_order.wav"},
        // The broker's price moved 5.00 and no slippage is allowed: the broker refuses.
        {"market refusal", false, L"0", true, TradeSoundKind::DealOpened, "deal_build.wav"},
    };
    testing::TradeSoundRecorder recorder;
    for (const int enabled : {1, 0}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (enabled != 0 ? " (switch on)" : " (switch off)");
            Control(c.refused ? "quote XAUUSD 2005.00 2005.50" : "quote XAUUSD 2000.00 2000.50");
            Open(true, c.pending);
            Type(CDlgOdd::kLotsEditId, L"0.01");
            Type(CDlgOdd::kPriceEditId, c.price);
            GetAppMessenger()->m_nSoundEnabled = enabled;
            GetAppMessenger()->m_nLastSoundKind = -1;
            recorder.sounds.clear();
            ClickSubmit();
            ASSERT_TRUE(WaitForState(kResultShown)) << name;
            EXPECT_EQ(c.refused, !Dialog().Model().ResultOk()) << name;
            EXPECT_EQ(static_cast<int>(c.kind), GetAppMessenger()->m_nLastSoundKind) << name;
            const std::vector<std::string> expected =
                enabled != 0 ? std::vector<std::string>{c.file} : std::vector<std::string>{};
            EXPECT_EQ(expected, recorder.Names()) << name;
            ClickSubmit(); // back to editing
        }
    }
}

TEST_F(OrderDialog, FirstUseStartsWithUsableLotsAndTheLargestSlippage)
{
    const CString file = GetAppDir() + L"UserData/80001/OrderInfo.ini";
    std::filesystem::remove(file.ToUtf8());
    Open(true, false);
    const auto lots = ReadNumber(Text(CDlgOdd::kLotsEditId));
    ASSERT_TRUE(lots.has_value());
    EXPECT_GT(*lots, 0.0);
    EXPECT_EQ(CString(std::to_wstring(Dialog().Model().Figures().maxSlippage).c_str()), Text(CDlgOdd::kPriceEditId));
    // After a market order the product's inputs are remembered.
    Type(CDlgOdd::kLotsEditId, L"0.04");
    Type(CDlgOdd::kPriceEditId, L"20");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown));
    EXPECT_EQ(CString(L"0.04"), core::ReadProfileString(file, L"XAUUSD", L"Hands", L""));
    EXPECT_EQ(CString(L"20"), core::ReadProfileString(file, L"XAUUSD", L"Band", L""));
}

TEST_F(OrderDialog, ArrowKeysAndQuickLotButtonsSetTheLots)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.05");
    CWnd& lots = *Dialog().GetDlgItem(CDlgOdd::kLotsEditId);
    lots.SetFocus();
    MSG up{};
    up.hwnd = lots.GetSafeHwnd();
    up.message = WM_KEYDOWN;
    up.wParam = VK_UP;
    up.lParam = 1;
    gui::detail::WindowAccess::PreTranslate(lots, up);
    EXPECT_EQ(CString(L"0.06"), Text(CDlgOdd::kLotsEditId));
    Dialog().SendMessage(CDlgOdd::WM_ODD_FIRST_QUICK_LOT + 2, 0, 0);
    ASSERT_GT(Dialog().Model().QuickLotCount(), 2);
    EXPECT_NEAR(std::max(Dialog().Model().Figures().minLots, Dialog().Model().QuickLots()[2]),
                ReadNumber(Text(CDlgOdd::kLotsEditId)).value_or(0), 1e-9);
    // A button beyond the product's presets does nothing.
    Type(CDlgOdd::kLotsEditId, L"0.07");
    Dialog().SendMessage(CDlgOdd::WM_ODD_FIRST_QUICK_LOT + Dialog().Model().QuickLotCount(), 0, 0);
    EXPECT_EQ(CString(L"0.07"), Text(CDlgOdd::kLotsEditId));
}

// A click on the pending tab switches to a pending order with its proposed price; the spin parts
// beside the lots step them; in modify mode the tabs do nothing.
TEST_F(OrderDialog, TabsAndSpinPartsAnswerTheMouse)
{
    Open(true, false);
    Type(CDlgOdd::kLotsEditId, L"0.05");
    const auto click = [this](int x, int y) {
        Dialog().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        Dialog().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Dialog().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        Pump();
    };
    click(210, 140); // lots up
    EXPECT_EQ(CString(L"0.06"), Text(CDlgOdd::kLotsEditId));
    click(210, 152); // lots down
    EXPECT_EQ(CString(L"0.05"), Text(CDlgOdd::kLotsEditId));
    click(120, 15); // the pending tab
    ASSERT_TRUE(Dialog().Model().IsPending());
    EXPECT_EQ(0, Dialog().Model().PendingKind());
    EXPECT_EQ(FormatPrice(2, Dialog().Model().CurrentDefaultPendingPrice()), Text(CDlgOdd::kPriceEditId));
    click(40, 15); // back to market
    EXPECT_FALSE(Dialog().Model().IsPending());
}

// The two tabs take a click while a new order is edited, and the pointer over them is the hand.
TEST_F(OrderDialog, TheTabsShowTheHandWhileANewOrderIsEdited)
{
    Open(true, false);
    const auto cursorAt = [this](int x, int y) {
        CPoint point(x, y);
        Dialog().ClientToScreen(&point);
        SetCursorPos(point.x, point.y);
        SetCursor(nullptr);
        Dialog().SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(Dialog().GetSafeHwnd()),
                             MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    EXPECT_EQ(hand, cursorAt(40, 15)) << "the market tab";
    EXPECT_EQ(hand, cursorAt(120, 15)) << "the pending tab";
    EXPECT_NE(hand, cursorAt(120, 200)) << "the body";
}

TEST_F(OrderDialog, ChoosingAnotherProductTakesItsFigures)
{
    Open(true, false);
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro && euro->symbol);
    int index = -1;
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == euro->symbol->id)
            index = i;
    }
    ASSERT_GE(index, 0);
    combo.SetCurSel(index);
    Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgOdd::kProductComboId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    EXPECT_EQ("EURUSD", Dialog().Model().Symbol());
    EXPECT_EQ(euro->symbol->digits, Dialog().Model().Figures().digits);
    EXPECT_TRUE(Dialog().Model().IsBuy());
}

// A pending order opened for modification names its product as the trade lists name it, in the
// interface's language: the dictionary's name of the language, not the broker's symbol name.
TEST_F(OrderDialog, AModifiedOrderNamesItsProductAsTheListsDoInEachLanguage)
{
    const sim::SymbolCatalog catalog;
    std::vector<DictRecord> records;
    for (const char* symbolCode : {"XAUUSD", "EURUSD"})
        records.push_back(sim::MakeDictRecord(*catalog.FindCode(symbolCode)));
    CData::GetInstance()->GetDict().OnRecvDict(static_cast<int>(records.size()), records.data());
    const sim::SymbolSpec& gold = *catalog.FindCode("XAUUSD");
    const std::pair<int, std::string> languages[] = {{CTextRes::kSimplifiedChinese, gold.simplifiedName},
                                                     {CTextRes::kTraditionalChinese, gold.traditionalName},
                                                     {CTextRes::kEnglish, gold.englishName}};
    for (const auto& [language, name] : languages) {
        CTextRes::GetInstance()->SetLangType(language);
        windows.ModifyOrder(GoldBuyLimit());
        Pump();
        ASSERT_TRUE(Dialog().Model().IsModify());
        const CString listed = trading::TradeShowNames(*CTradeData::GetInstance()).GetShowName(&code, "XAUUSD");
        EXPECT_EQ(name, listed.ToUtf8()) << "the lists' name of language " << language;
        Dialog().Invalidate(TRUE);
        Pump();
        (void)gui::GrabWindow(Dialog());
        const auto& shown = Dialog().ShownTexts();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const ShownText& text) { return text.text == listed; }))
            << "language " << language << ": no " << name;
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    }
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

// The caption says what the dialog is for: in English a new market or pending order reads "Open
// Position For " and the title text, also once the language was switched while the dialog showed;
// in Chinese it is the title text alone, and a modified order's caption names the order.
TEST_F(OrderDialog, ItsCaptionNamesANewOrderInEachLanguage)
{
    const auto caption = [this] {
        CString text;
        Dialog().GetWindowText(text);
        return text.ToUtf8();
    };
    const auto newOrderCaption = [](int language) {
        return (language == CTextRes::kEnglish ? CString(L"Open Position For ") : CString()) + LangText(11629);
    };
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish}) {
        CTextRes::GetInstance()->SetLangType(language);
        ASSERT_FALSE(LangText(11629).IsEmpty()) << "language " << language;
        for (const bool pending : {false, true}) {
            Open(true, pending);
            EXPECT_EQ(newOrderCaption(language).ToUtf8(), caption())
                << "language " << language << " pending " << pending;
        }
        const PXR9_DATA_ORDER order = GoldBuyLimit();
        windows.ModifyOrder(order);
        Pump();
        CString modify;
        modify.Format(L"%s #%u", LangText(26892).GetString(), order.id);
        EXPECT_EQ(modify.ToUtf8(), caption()) << "language " << language;
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    }
    // The terminal's language switched while a new order is being filled in.
    Open(false, false);
    for (const int language : {CTextRes::kEnglish, CTextRes::kSimplifiedChinese, CTextRes::kEnglish}) {
        CTextRes::GetInstance()->SetLangType(language);
        windows.ApplyLanguage();
        Pump();
        EXPECT_EQ(newOrderCaption(language).ToUtf8(), caption()) << "after the switch to language " << language;
    }
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

// The pending kind the trader ticks is the order that goes out, whatever happens to the product
// after the tick: another product chosen in the list, or the broker's update of the product's
// symbol. The radios keep showing the kind, its price window lies on its side of the market, the
// default price in it, and the broker records an order of the kind's type and side.
TEST_F(OrderDialog, EachPendingKindSurvivesAProductChangeAndReachesTheBrokerAsTicked)
{
    const TradeProductPtr silver = CTradeData::GetInstance()->GetProductBySymbolName(L"XAGUSD");
    ASSERT_TRUE(silver && silver->symbol);
    constexpr double kSilverBid = 23.450;
    constexpr double kSilverAsk = 23.480;
    Control("quote XAGUSD 23.450 23.480");
    QuoteRecord silverQuote;
    silverQuote.buy = kSilverAsk;
    silverQuote.sell = kSilverBid;
    silverQuote.last = kSilverBid;
    silverQuote.codeId = KeyToId(silver->source);
    silverQuote.symbolName = L"XAGUSD";
    windows.RefreshOrderQuote(silverQuote, silverQuote.symbolName);

    const auto chooseSilver = [&] {
        auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItemData(i) == silver->symbol->id)
                combo.SetCurSel(i);
        Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgOdd::kProductComboId, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    };
    struct Kind
    {
        const char* name;
        UINT radio;
        int type;      // as the broker records it: 2 limit, 4 stop
        int direction; // 1 buy, 2 sell
        bool above;    // the window lies above the market
    };
    const Kind kinds[] = {
        {"buy limit", CDlgOdd::kKind0RadioId, 2, 1, false},
        {"sell limit", CDlgOdd::kKind1RadioId, 2, 2, true},
        {"buy stop", CDlgOdd::kKind2RadioId, 4, 1, true},
        {"sell stop", CDlgOdd::kKind3RadioId, 4, 2, false},
    };
    const UINT radios[] = {CDlgOdd::kKind0RadioId, CDlgOdd::kKind1RadioId, CDlgOdd::kKind2RadioId,
                           CDlgOdd::kKind3RadioId};
    const struct
    {
        const char* name;
        std::function<void()> apply; // after the tick
    } changes[] = {
        {"another product chosen", [&] { chooseSilver(); }},
        {"the product's symbol updated",
         [&] {
             chooseSilver();
             Dialog().SendMessage(WM_DATA_NOTIFY, TDN_SYMBOL_UPDATE, static_cast<LPARAM>(silver->symbol->id));
         }},
    };
    std::size_t placed = 0;
    for (const auto& change : changes) {
        for (const Kind& kind : kinds) {
            const std::string name = std::string(kind.name) + ", " + change.name;
            // Opened on gold (a buy: the buy limit is ticked), the kind ticked on gold's page.
            Open(true, true);
            ui::testing::Click(*Dialog().GetDlgItem(kind.radio), 5, 5);
            Pump();
            change.apply();
            Pump();
            ASSERT_EQ("XAGUSD", Dialog().Model().Symbol()) << name;
            for (const UINT radio : radios)
                EXPECT_EQ(radio == kind.radio,
                          static_cast<CMySkinRadioButton*>(Dialog().GetDlgItem(radio))->GetCheck() != FALSE)
                    << name << ": radio " << radio;
            const PriceWindow window = Dialog().Model().CurrentPendingWindow();
            EXPECT_EQ(kind.above, window.low > kSilverBid) << name << ": " << window.low << " - " << window.high;
            const double price = pxr9::orders::ReadNumber(Text(CDlgOdd::kPriceEditId)).value_or(0);
            EXPECT_TRUE(price >= window.low - 1e-9 && price <= window.high + 1e-9)
                << name << ": " << price << " outside " << window.low << " - " << window.high;

            Type(CDlgOdd::kLotsEditId, L"0.01");
            ClickSubmit();
            ASSERT_TRUE(WaitForState(kResultShown)) << name << (boxes.empty() ? "" : ": " + boxes.back());
            EXPECT_TRUE(Dialog().Model().ResultOk()) << name << ": " << Dialog().Model().ResultCode();
            const BrokerBook book = Book();
            ASSERT_EQ(++placed, book.orders.size()) << name;
            const auto newest = std::max_element(book.orders.begin(), book.orders.end(),
                                                 [](const auto& a, const auto& b) { return a.id < b.id; });
            EXPECT_EQ("XAGUSD", newest->symbol) << name;
            EXPECT_EQ(kind.type, newest->type) << name;
            EXPECT_EQ(kind.direction, newest->direction) << name;
            EXPECT_NEAR(price, newest->price, 1e-9) << name;
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        }
    }
}

// Quotes of a product no window shows are not handed to the dialog: opened on a product whose
// last quote it was handed long ago, or never, it shows the newest quote the store holds.
TEST_F(OrderDialog, OpenedOnAProductItWasNotHandedOfLateItShowsTheNewestQuote)
{
    Open(true, false); // hands the dialog gold at kAsk / kBid
    Dialog().ShowWindow(SW_HIDE);
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro);
    const int euroCode = KeyToId(euro->source);
    trading::testing::StoreQuote(code, 2012.5f, 2012.0f);
    trading::testing::StoreQuote(euroCode, 1.25f, 1.24f);
    for (const int product : {code, euroCode}) {
        SCOPED_TRACE(product);
        MarketInfo stored{}; // the store's own read of its newest quote
        ASSERT_TRUE(GetMarketByCodeId(product, stored));
        trading::session::OrderWndParam param;
        param.codeId = product;
        param.tradeName = product == code ? L"XAUUSD" : L"EURUSD";
        param.direction = qkconnect::TradeDirection::kBuy;
        windows.OpenOrder(param);
        Pump();
        EXPECT_FLOAT_EQ(stored.fBuy, static_cast<float>(Dialog().Model().Ask()));
        EXPECT_FLOAT_EQ(stored.fSell, static_cast<float>(Dialog().Model().Bid()));
    }
    EXPECT_GT(Dialog().Model().Ask(), 1.2); // euro's newest, not a price of gold's
}

// The order dialog of the demo account the broker keeps in Chinese yuan.
class YuanOrderDialog : public OrderDialog
{
protected:
    YuanOrderDialog() { account = L"80005"; }

    // The terminal's quote store takes a quote of USDCNY at the rate, as from the feed, and the
    // session hands it on.
    void QuoteTheYuan(int yuanCode, float rate)
    {
        trading::testing::StoreQuote(yuanCode, rate, rate);
        CMarketData& quotes = CData::GetInstance()->GetMarketData();
        quotes.MarkChanged(yuanCode);
        quotes.FlushNotify();
        Pump();
    }
};

// A yuan account's margin is the product's USD margin at the USDCNY rate: each USDCNY quote moves
// the estimate, also while USDCNY is the very product the dialog orders.
TEST_F(YuanOrderDialog, AUsdCnyQuoteMovesTheMarginOfAUsdCnyOrder)
{
    CTradeData* store = CTradeData::GetInstance();
    ASSERT_EQ(CString(L"CNY"), CString(store->GetGroup().currency.Get()));
    const TradeProductPtr euro = store->GetProductBySymbolName(L"EURUSD");
    const TradeProductPtr yuan = store->GetProductBySymbolName(L"USDCNY");
    ASSERT_TRUE(euro && yuan && yuan->symbol);
    const int yuanCode = KeyToId(yuan->source);
    trading::testing::DeliverDictionary({{code, u"XAUUSD"}, {KeyToId(euro->source), u"EURUSD"}, {yuanCode, u"USDCNY"}});
    Pump();
    QuoteTheYuan(yuanCode, 7.1000f);

    trading::session::OrderWndParam param;
    param.codeId = yuanCode;
    param.tradeName = L"USDCNY";
    param.direction = qkconnect::TradeDirection::kBuy;
    windows.OpenOrder(param);
    Pump();
    ASSERT_TRUE(Dialog().IsWindowVisible());
    ASSERT_TRUE(Dialog().Model().ShowsProduct("USDCNY", yuanCode));
    TypeKeys(CDlgOdd::kLotsEditId, "2");
    const double perLotUsd = yuan->symbol->margininit;
    ASSERT_GT(perLotUsd, 0.0);
    EXPECT_NEAR(2 * perLotUsd * 7.1, Dialog().Margin(), 0.01);

    for (const float rate : {7.3000f, 6.9000f}) {
        QuoteTheYuan(yuanCode, rate);
        EXPECT_NEAR(2 * perLotUsd * rate, Dialog().Margin(), 0.01) << "the margin lags the rate " << rate;
    }
}

// No board shows USDCNY and the feed sends quotes of subscribed codes only: while a yuan account is
// logged in the session keeps the USDCNY rate subscribed, so gold's margin shows in yuan (the USD
// margin at the rate); the logout lets the rate go.
TEST_F(YuanOrderDialog, TheUsdCnyRateIsSubscribedWhileLoggedInSoGoldsMarginShowsInYuan)
{
    CTradeData* store = CTradeData::GetInstance();
    const TradeProductPtr euro = store->GetProductBySymbolName(L"EURUSD");
    const TradeProductPtr gold = store->GetProductBySymbolName(L"XAUUSD");
    const TradeProductPtr yuan = store->GetProductBySymbolName(L"USDCNY");
    ASSERT_TRUE(euro && gold && gold->symbol && yuan);
    const int yuanCode = KeyToId(yuan->source);
    trading::testing::DeliverDictionary({{code, u"XAUUSD"}, {KeyToId(euro->source), u"EURUSD"}, {yuanCode, u"USDCNY"}});
    Pump();
    CSubscribeSet& subscriptions = CDataInterface::GetInstance()->GetSubscribeSet();
    const std::vector<int> subscribed = subscriptions.GetSubscribedCodes();
    ASSERT_NE(subscribed.end(), std::find(subscribed.begin(), subscribed.end(), yuanCode))
        << "the feed would send no USDCNY quote";
    QuoteTheYuan(yuanCode, 7.1000f);

    Open(true, false);
    ASSERT_TRUE(Dialog().IsWindowVisible());
    TypeKeys(CDlgOdd::kLotsEditId, "2");
    const double perLotUsd = gold->symbol->margininit;
    ASSERT_GT(perLotUsd, 0.0);
    EXPECT_NEAR(2 * perLotUsd * 7.1, Dialog().Margin(), 0.01);
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    Pump();

    const int held = subscriptions.GetCount(yuanCode);
    store->ClearAll(); // what the logout does to the store
    EXPECT_EQ(held - 1, subscriptions.GetCount(yuanCode));
}

// The sweep asks the trade windows which products they show: the order dialog shows the product
// it is open on, and the rate its margin goes through, whatever its state.
TEST_F(OrderDialog, ShowsTheProductItIsOpenOnAndTheMarginRate)
{
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro);
    Open(true, false);
    EXPECT_TRUE(windows.ShowsProduct("XAUUSD", code));
    EXPECT_FALSE(windows.ShowsProduct("EURUSD", KeyToId(euro->source)));
    EXPECT_TRUE(windows.ShowsProduct("usdcny", 0));
    Dialog().ShowWindow(SW_HIDE);
    EXPECT_TRUE(windows.ShowsProduct("XAUUSD", code)); // a quote while hidden is kept for its return
}

// A stop-loss above a buy's price shows in red while typed.
TEST_F(OrderDialog, LevelOutsideItsWindowShowsRed)
{
    Open(true, false);
    Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
    Dialog().GetDlgItem(CDlgOdd::kStopLossCheckId)->SendMessage(WM_LBUTTONDOWN, 0, 0);
    Dialog().GetDlgItem(CDlgOdd::kStopLossCheckId)->SendMessage(WM_LBUTTONUP, 0, 0);
    Pump();
    const auto redPixels = [this] {
        const QImage picture = gui::GrabWindow(*Dialog().GetDlgItem(CDlgOdd::kStopLossEditId));
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor colour = picture.pixelColor(x, y);
                red += colour.red() > 200 && colour.green() < 80 && colour.blue() < 80 ? 1 : 0;
            }
        return red;
    };
    Type(CDlgOdd::kStopLossEditId, L"1990.00");
    Pump();
    EXPECT_EQ(0, redPixels());
    Type(CDlgOdd::kStopLossEditId, L"2001.00");
    Pump();
    EXPECT_GT(redPixels(), 10);
}

// In the user's first theme the header tabs are the tab pictures: the active tab's over the half of
// the order's kind (market left, pending right), the inactive tab's over the other half, each at
// its own height; a modified order's one tab takes the active picture over the left half. The
// other theme paints flat tabs, and a switch of the theme repaints the header.
TEST_F(OrderDialog, TheHeaderTabsArePicturesInTheUsersFirstTheme)
{
    const std::filesystem::path pictures =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "img" / "res";
    const auto load = [&](const char* id) {
        return QImage(QString::fromStdString((pictures / (std::string(id) + ".png")).string()))
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage activeTab = load("490");
    const QImage inactiveTab = load("488");
    ASSERT_FALSE(activeTab.isNull() || inactiveTab.isNull());
    constexpr int kTabWidth = 80;
    constexpr int kHeaderHeight = 30;
    // Whether the tab from `left` shows the picture: columns at its edges (clear of its caption)
    // against the picture's columns at the same place of its width, row by row below the dialog's
    // frame line.
    const auto showsPicture = [&](const QImage& page, int left, const QImage& tab) {
        const double ratio = page.devicePixelRatio();
        for (const int x : {3, 6, kTabWidth - 7, kTabWidth - 4})
            for (int y = 1; y < kHeaderHeight; ++y) {
                const QColor want = tab.pixelColor(x * tab.width() / kTabWidth, y * tab.height() / kHeaderHeight);
                const QColor got = page.pixelColor(static_cast<int>((left + x) * ratio), static_cast<int>(y * ratio));
                if (std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                        std::abs(got.blue() - want.blue()) >
                    24)
                    return false;
            }
        return true;
    };
    const auto page = [this] {
        Pump();
        return gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32);
    };
    UseTheme(CColorManager::kDarkTheme);
    Open(true, false);
    QImage shown = page();
    EXPECT_TRUE(showsPicture(shown, 0, activeTab)) << "market: the market tab is the active one";
    EXPECT_TRUE(showsPicture(shown, kTabWidth, inactiveTab)) << "market: the pending tab";
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    Open(true, true);
    shown = page();
    EXPECT_TRUE(showsPicture(shown, 0, inactiveTab)) << "pending: the market tab";
    EXPECT_TRUE(showsPicture(shown, kTabWidth, activeTab)) << "pending: the pending tab is the active one";
    windows.ModifyOrder(GoldBuyLimit());
    shown = page();
    EXPECT_TRUE(showsPicture(shown, 0, activeTab)) << "modify: the one tab";
    EXPECT_FALSE(showsPicture(shown, kTabWidth, inactiveTab)) << "modify: no second tab";

    // The light theme while the dialog shows, and back.
    UseTheme(CColorManager::kLightTheme);
    shown = page();
    EXPECT_FALSE(showsPicture(shown, 0, activeTab)) << "light: flat tabs";
    const QColor flat = shown.pixelColor(3, 1);
    EXPECT_EQ(flat, shown.pixelColor(3, kHeaderHeight - 2)) << "light: one flat colour";
    UseTheme(CColorManager::kDarkTheme);
    EXPECT_TRUE(showsPicture(page(), 0, activeTab)) << "dark again";
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
}

// Pictures of every page in both themes, written for a person to look at.
// The largest difference in brightness between the button's caption and its background.
int CaptionContrast(const CWnd& button)
{
    const QImage picture = gui::GrabWindow(button).convertToFormat(QImage::Format_RGB32);
    const int background = qGray(picture.pixel(2, 2));
    int contrast = 0;
    for (int y = 2; y < picture.height() - 2; ++y)
        for (int x = 2; x < picture.width() - 2; ++x)
            contrast = std::max(contrast, std::abs(qGray(picture.pixel(x, y)) - background));
    return contrast;
}

// In modify mode the quick-lot buttons are disabled: their figures show at a clearly lower
// contrast than while enabled, yet still readable, in both themes.
TEST_F(OrderDialog, DisabledQuickLotButtonsLookDisabled)
{
    PXR9_DATA_ORDER order = GoldBuyLimit();
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme);
        UseTheme(theme);
        Open(true, false);
        const CWnd& button = *Dialog().GetDlgItem(CDlgOdd::kFirstQuickLotId);
        ASSERT_TRUE(button.IsWindowEnabled());
        const int enabled = CaptionContrast(button);
        windows.ModifyOrder(order);
        Pump();
        ASSERT_FALSE(button.IsWindowEnabled());
        const int disabled = CaptionContrast(button);
        EXPECT_LT(2 * disabled, enabled) << "enabled " << enabled << ", disabled " << disabled;
        EXPECT_GE(disabled, 35) << "the disabled caption is too faint to read";
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    }
}

TEST_F(OrderDialog, PicturesOfItsPagesInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        UseTheme(theme);
        const std::string suffix = theme == CColorManager::kDarkTheme ? "-dark" : "-light";
        Open(true, false);
        Save(("market-entry" + suffix).c_str());
        Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
        Save(("market-entry-expanded" + suffix).c_str());
        Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
        Type(CDlgOdd::kLotsEditId, L"0.01");
        Control("answers hold");
        ClickSubmit();
        Save(("market-waiting" + suffix).c_str());
        Control("answers release");
        ASSERT_TRUE(WaitForState(kResultShown));
        Save(("market-success" + suffix).c_str());
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);

        Open(false, true);
        Save(("pending-entry" + suffix).c_str());
        Type(CDlgOdd::kLotsEditId, L"0.01");
        Type(CDlgOdd::kPriceEditId, L"2010.00");
        ClickSubmit();
        ASSERT_TRUE(WaitForState(kResultShown));
        Save(("pending-success" + suffix).c_str());
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        ASSERT_TRUE(PumpUntil([] { return !CTradeData::GetInstance()->Book().GetOrders().empty(); }));
        windows.ModifyOrder(*CTradeData::GetInstance()->Book().GetOrders().begin()->second);
        Pump();
        Save(("modify-entry" + suffix).c_str());
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);

        // A refusal of the server: lots above what the broker allows for the account.
        Open(true, false);
        Dialog().OnMarketOrderSuccess(nullptr, 0); // ignored: nothing waits
        Type(CDlgOdd::kLotsEditId, L"0.01");
        Control("answers hold");
        ClickSubmit();
        Dialog().OnMarketOrderSuccess(nullptr, 134);
        Save(("market-failure" + suffix).c_str());
        Control("answers release");
        Settle();
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        for (const auto& [id, order] : CTradeData::GetInstance()->Book().GetOrders())
            CancelOrder(id);
        Settle();
    }
}

// Every page of new and modified orders in the three display languages and both themes: the
// header tabs, the modified order's caption and the labels fit their places.
TEST_F(OrderDialog, PicturesInEachLanguage)
{
    PXR9_DATA_ORDER order = GoldBuyLimit();
    const std::pair<int, const char*> languages[] = {
        {CTextRes::kSimplifiedChinese, "gb"}, {CTextRes::kTraditionalChinese, "big5"}, {CTextRes::kEnglish, "en"}};
    for (const auto& [language, tag] : languages) {
        CTextRes::GetInstance()->SetLangType(language);
        windows.RefreshNames();
        for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
            UseTheme(theme);
            const std::string suffix =
                std::string("-") + tag + (theme == CColorManager::kDarkTheme ? "-dark" : "-light");
            Open(true, false);
            Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
            Save(("lang-market" + suffix).c_str());
            Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
            Type(CDlgOdd::kLotsEditId, L"0.01");
            ClickSubmit();
            ASSERT_TRUE(WaitForState(kResultShown));
            Save(("lang-market-success" + suffix).c_str());
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
            // A refusal of the server, and an answer that never came.
            Open(true, false);
            Control("answers hold");
            ClickSubmit();
            Dialog().OnMarketOrderSuccess(nullptr, 134);
            Save(("lang-market-failure" + suffix).c_str());
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
            Open(true, false);
            ClickSubmit();
            Advance(61000);
            ASSERT_TRUE(WaitForState(kResultShown));
            Save(("lang-market-timeout" + suffix).c_str());
            Control("answers release");
            Settle();
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
            Open(false, true);
            Save(("lang-pending" + suffix).c_str());
            windows.ModifyOrder(order);
            Pump();
            Save(("lang-modify" + suffix).c_str());
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        }
    }
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

// The captions of the dialog's buttons, check boxes and radio buttons fit their boxes and are in
// the script of the interface's language, on the market and the pending page.
TEST_F(OrderDialog, ItsControlsTextsFitAndAreInTheInterfacesScriptInEachLanguage)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        testing::UseLook(CColorManager::kDarkTheme, language.id);
        windows.RefreshNames();
        for (const bool pending : {false, true}) {
            Open(true, pending);
            EXPECT_TRUE(ui::testing::TextsReadWell(Dialog(), language.script))
                << language.name << (pending ? " pending" : " market");
            Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        }
    }
    testing::UseLook(CColorManager::kDarkTheme, CTextRes::kSimplifiedChinese);
}

// The dialog keeps its product's quotes subscribed while it shows it, so the price moves even when
// no other window shows the product: one reference however often it opens, moved to a product
// chosen in the list, let go when the dialog closes.
TEST_F(OrderDialog, ItsProductsQuotesAreSubscribedWhileItShowsTheProduct)
{
    CSubscribeSet& subscriptions = CDataInterface::GetInstance()->GetSubscribeSet();
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro && euro->symbol);
    const int euroCode = KeyToId(euro->source);
    const int goldBefore = subscriptions.GetCount(code);
    const int euroBefore = subscriptions.GetCount(euroCode);
    Open(true, false);
    Open(true, false);
    EXPECT_EQ(goldBefore + 1, subscriptions.GetCount(code)) << "one reference however often it opens";
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    for (int i = 0; i < combo.GetCount(); ++i)
        if (combo.GetItemData(i) == euro->symbol->id)
            combo.SetCurSel(i);
    Dialog().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgOdd::kProductComboId, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
    ASSERT_EQ("EURUSD", Dialog().Model().Symbol());
    EXPECT_EQ(goldBefore, subscriptions.GetCount(code));
    EXPECT_EQ(euroBefore + 1, subscriptions.GetCount(euroCode));
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
    Pump();
    ASSERT_FALSE(Dialog().IsWindowVisible());
    EXPECT_EQ(euroBefore, subscriptions.GetCount(euroCode));
    EXPECT_EQ(goldBefore, subscriptions.GetCount(code));
}

// The product list is refilled (a symbol update of another product): the product chosen keeps its
// place, and a list with nothing chosen selects its first product, whose figures the dialog takes.
TEST_F(OrderDialog, ARefilledProductListSelectsTheDialogsProduct)
{
    Open(true, false);
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro && euro->symbol);
    ASSERT_GE(combo.GetCount(), 2);
    const int gold = combo.GetCurSel();
    ASSERT_GE(gold, 0);
    const DWORD_PTR goldId = combo.GetItemData(gold);
    const auto refill = [&] {
        Dialog().SendMessage(WM_DATA_NOTIFY, TDN_SYMBOL_UPDATE, static_cast<LPARAM>(euro->symbol->id));
        Pump();
    };
    constexpr DWORD_PTR kUnlistedId = 0x7ffffff1;
    const struct
    {
        const char* what;
        int chosen;         // the selection before the list is filled again
        DWORD_PTR chosenId; // the product the selection stands for
        int expected;
    } cases[] = {
        {"the chosen product keeps its place", gold, goldId, gold},
        {"nothing chosen: the dialog's product", -1, 0, gold},
        {"a selection of no listed product: the dialog's product", gold, kUnlistedId, gold},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        combo.SetCurSel(row.chosen);
        if (row.chosen >= 0)
            combo.SetItemData(row.chosen, row.chosenId);
        refill();
        EXPECT_EQ(row.expected, combo.GetCurSel());
        if (row.expected < 0)
            continue;
        const auto listed =
            CInterfaceSymbol::GetInstance()->FindSymbol(static_cast<std::uint32_t>(combo.GetItemData(row.expected)));
        ASSERT_TRUE(listed);
        EXPECT_EQ(CString(listed->name.Get().c_str()).ToUtf8(), Dialog().Model().Symbol())
            << "the order goes for the product the list names";
    }
}

// The broker closes the dialog's product while a new order is typed: refills of the list keep
// naming that product, and the order stays on it.
TEST_F(OrderDialog, RefillsOfTheListKeepTheDialogsProductTheBrokerClosed)
{
    Open(true, false);
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(gold && gold->symbol && euro && euro->symbol);
    ASSERT_EQ("ok", Control("symbol XAUUSD tradestate 3"));
    ASSERT_TRUE(PumpUntil([&] { return gold->symbol->tradestate == 3; }));
    for (const char* refill : {"first refill", "second refill"}) {
        SCOPED_TRACE(refill);
        Dialog().SendMessage(WM_DATA_NOTIFY, TDN_SYMBOL_UPDATE, static_cast<LPARAM>(euro->symbol->id));
        Pump();
        const int selected = combo.GetCurSel();
        ASSERT_GE(selected, 0) << "the list names no product";
        EXPECT_EQ(gold->symbol->id, combo.GetItemData(selected));
        EXPECT_EQ("XAUUSD", Dialog().Model().Symbol());
    }
}

// A list filled before a product opened lacks it: the dialog opened for that product adds it and
// names it, and a later update of the product keeps the order on it.
TEST_F(OrderDialog, OpenedForAProductMissingFromAnEarlierListItNamesThatProduct)
{
    Open(true, false);
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    const TradeProductPtr euro = CTradeData::GetInstance()->GetProductBySymbolName(L"EURUSD");
    ASSERT_TRUE(euro && euro->symbol);
    // The list as an earlier fill left it: the euro not in it, a product closed since in its stead.
    for (int i = 0; i < combo.GetCount(); ++i) {
        if (combo.GetItemData(i) == euro->symbol->id)
            combo.SetItemData(i, 0x7ffffff1);
    }
    trading::session::OrderWndParam param;
    param.codeId = euro->codeId;
    param.tradeName = L"EURUSD";
    param.direction = qkconnect::TradeDirection::kBuy;
    windows.OpenOrder(param);
    Pump();
    ASSERT_EQ("EURUSD", Dialog().Model().Symbol());
    const int selected = combo.GetCurSel();
    ASSERT_GE(selected, 0) << "the list names no product";
    EXPECT_EQ(euro->symbol->id, combo.GetItemData(selected));
    Dialog().SendMessage(WM_DATA_NOTIFY, TDN_SYMBOL_UPDATE, static_cast<LPARAM>(euro->symbol->id));
    Pump();
    EXPECT_EQ("EURUSD", Dialog().Model().Symbol());
    EXPECT_EQ(euro->symbol->digits, Dialog().Model().Figures().digits);
}

// The broker changes the product's figures while the dialog is open: the dialog takes its new
// largest slippage and lot limits at once.
TEST_F(OrderDialog, ASymbolUpdateOfItsProductTakesTheNewFigures)
{
    Open(true, false);
    const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(gold && gold->symbol);
    PXR9_DATA_SYMBOL& symbol = *gold->symbol;
    const PXR9_DATA_SYMBOL before = symbol;
    symbol.range = 7;
    symbol.maxvolume = 3;
    Dialog().SendMessage(WM_DATA_NOTIFY, TDN_SYMBOL_UPDATE, static_cast<LPARAM>(symbol.id));
    Pump();
    const ProductFigures figures = Dialog().Model().Figures();
    symbol = before;
    EXPECT_EQ(7, figures.maxSlippage);
    EXPECT_DOUBLE_EQ(3, figures.maxLots);
    EXPECT_EQ(CString(L"7"), Text(CDlgOdd::kPriceEditId)) << "the slippage starts at the new largest";
    Type(CDlgOdd::kPriceEditId, L"8");
    ClickSubmit();
    ASSERT_EQ(1u, boxes.size()) << "a slippage above the new largest is refused";
    EXPECT_EQ(0, OrderRequests());
}

// The broker changes the product's figures while the trader types a new order: the figures are
// taken over and the typed lots, slippage and levels stay and reach the broker.
TEST_F(OrderDialog, ASymbolUpdateWhileANewOrderIsTypedKeepsWhatTheTraderTyped)
{
    Open(true, false);
    Dialog().SendMessage(CDlgOdd::WM_ODD_EXPAND, 0, 0);
    for (const UINT check : {CDlgOdd::kStopLossCheckId, CDlgOdd::kTakeProfitCheckId}) {
        Dialog().GetDlgItem(check)->SendMessage(WM_LBUTTONDOWN, 0, 0);
        Dialog().GetDlgItem(check)->SendMessage(WM_LBUTTONUP, 0, 0);
    }
    Pump();
    TypeKeys(CDlgOdd::kLotsEditId, "0.03");
    TypeKeys(CDlgOdd::kPriceEditId, "9");
    TypeKeys(CDlgOdd::kStopLossEditId, "1990.00");
    TypeKeys(CDlgOdd::kTakeProfitEditId, "2010.00");
    ASSERT_NE(77.0, Dialog().Model().Figures().minDistancePoints);
    ASSERT_EQ("ok", Control("symbol XAUUSD stoplevel 77"));
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Model().Figures().minDistancePoints == 77.0; }))
        << "the dialog kept the old figures";
    EXPECT_EQ(CString(L"0.03"), Text(CDlgOdd::kLotsEditId));
    EXPECT_EQ(CString(L"9"), Text(CDlgOdd::kPriceEditId));
    EXPECT_EQ(CString(L"1990.00"), Text(CDlgOdd::kStopLossEditId));
    EXPECT_EQ(CString(L"2010.00"), Text(CDlgOdd::kTakeProfitEditId));
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    const BrokerBook book = Book();
    ASSERT_EQ(1u, book.positions.size());
    EXPECT_NEAR(0.03, book.positions[0].volume, 1e-9);
    EXPECT_NEAR(1990.00, book.positions[0].stopLoss, 1e-9);
    EXPECT_NEAR(2010.00, book.positions[0].takeProfit, 1e-9);
}

// An order whose levels the broker keeps in points opens for modification with the points box
// ticked and its points in the level edits; an order with price levels shows its prices.
TEST_F(OrderDialog, AModifiedOrderShowsItsLevelsAsTheOrderGivesThem)
{
    PXR9_DATA_ORDER order = GoldBuyLimit();
    order.usedip = 1;
    order.losspoint = 300;
    const auto checked = [this](UINT id) {
        const auto* box = dynamic_cast<CMySkinCheckBox*>(Dialog().GetDlgItem(id));
        return box != nullptr && box->m_bChecked != FALSE;
    };
    windows.ModifyOrder(order);
    Pump();
    EXPECT_TRUE(checked(CDlgOdd::kPointsCheckId));
    EXPECT_TRUE(checked(CDlgOdd::kStopLossCheckId));
    EXPECT_FALSE(checked(CDlgOdd::kTakeProfitCheckId));
    EXPECT_EQ(CString(L"300"), Text(CDlgOdd::kStopLossEditId));
    EXPECT_EQ(LangText(11485), Text(CDlgOdd::kTakeProfitEditId));
    Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);

    order.usedip = 0;
    order.losspoint = 0;
    order.stoploss = 1980.5;
    windows.ModifyOrder(order);
    Pump();
    EXPECT_FALSE(checked(CDlgOdd::kPointsCheckId));
    EXPECT_TRUE(checked(CDlgOdd::kStopLossCheckId));
    EXPECT_EQ(CString(L"1980.50"), Text(CDlgOdd::kStopLossEditId));
}

// Contracts with a validity window (class 2 in the trade-symbol table) are listed after every other
// product, unless the broker's client settings keep the store's order ([FUNCCTL]
// orderlist-sequence=0) or the table does not hold the product's symbol (the table was emptied, the
// products kept their records).
TEST_F(OrderDialog, ContractsWithAValidityWindowComeLastUnlessTheBrokerKeepsTheStoresOrder)
{
    CTradeData& store = *CTradeData::GetInstance();
    TradeProductPtr first;
    std::vector<PXR9_DATA_SYMBOL> table;
    for (const auto& [name, product] : store.Products().GetBySymbolName()) {
        if (!first && product && product->symbol)
            first = product;
        if (product && product->symbol)
            table.push_back(*product->symbol);
    }
    ASSERT_TRUE(first);
    PXR9_DATA_SYMBOL& symbol = *first->symbol;
    const PXR9_DATA_SYMBOL before = symbol;
    symbol.type = 2;
    symbol.starttime = 0;
    symbol.endtime = std::numeric_limits<std::uint64_t>::max();
    const auto place = [&] {
        windows.ClearOrderProducts();
        Open(true, false);
        auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
        int index = -1;
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItemData(i) == symbol.id)
                index = i;
        const int count = combo.GetCount();
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        return std::pair{index, count};
    };
    const auto [last, count] = place();
    EXPECT_EQ(count - 1, last) << "a contract comes after every other product";
    const CString settings = foundation::CompanyFile(foundation::CurrentLogin().GetCompanyId(), L"config/qkclt.ini");
    ASSERT_TRUE(core::WriteProfileString(settings, L"FUNCCTL", L"orderlist-sequence", L"0"));
    const int kept = place().first;
    core::WriteProfileString(settings, L"FUNCCTL", L"orderlist-sequence", L"1");
    CInterfaceSymbol::GetInstance()->Clear();
    const int outsideTheTable = place().first;
    for (PXR9_DATA_SYMBOL& record : table)
        CInterfaceSymbol::GetInstance()->AddSymbol(std::move(record));
    symbol = before;
    EXPECT_EQ(0, kept) << "the store's first product stays first";
    EXPECT_EQ(0, outsideTheTable) << "a product the table does not hold stays where the store has it";
}

// The products the open dialog lists follow the broker's symbol updates: a product the broker stops
// trading leaves the list and comes back when trading resumes; a product of class 2 that becomes
// tradable joins at the end.
TEST_F(OrderDialog, TheOpenDialogsProductListFollowsTheBrokersSymbolUpdates)
{
    Open(true, false);
    auto& combo = static_cast<CComboBox&>(*Dialog().GetDlgItem(CDlgOdd::kProductComboId));
    const TradeProductPtr silver = CTradeData::GetInstance()->GetProductBySymbolName(L"XAGUSD");
    ASSERT_TRUE(silver && silver->symbol);
    const DWORD_PTR silverId = silver->symbol->id;
    const auto indexOfSilver = [&] {
        for (int i = 0; i < combo.GetCount(); ++i)
            if (combo.GetItemData(i) == silverId)
                return i;
        return -1;
    };
    ASSERT_GE(indexOfSilver(), 0);
    ASSERT_EQ("ok", Control("symbol XAGUSD tradestate 3"));
    EXPECT_TRUE(PumpUntil([&] { return indexOfSilver() < 0; })) << "a product the broker no longer opens";
    ASSERT_EQ("ok", Control("symbol XAGUSD tradestate 1"));
    EXPECT_TRUE(PumpUntil([&] { return indexOfSilver() >= 0; })) << "a product tradable again";

    ASSERT_EQ("ok", Control("symbol XAGUSD tradestate 3"));
    ASSERT_TRUE(PumpUntil([&] { return indexOfSilver() < 0; }));
    for (const char* field : {"starttime 0", "endtime 4000000000", "type 2"})
        ASSERT_EQ("ok", Control(std::string("symbol XAGUSD ") + field));
    ASSERT_TRUE(PumpUntil([&] { return silver->symbol->type == 2; }));
    ASSERT_EQ("ok", Control("symbol XAGUSD tradestate 1"));
    ASSERT_TRUE(PumpUntil([&] { return indexOfSilver() >= 0; })) << "a class-2 product tradable again";
    EXPECT_EQ(combo.GetCount() - 1, indexOfSilver()) << "listed after every other product";
    EXPECT_EQ(CString(L"XAUUSD"), CString(Dialog().Model().Symbol().c_str())) << "the dialog's own product stays";
}

// A symbol update of the dialog's product reaches the dialog in every state: on the result page
// the product's new figures are taken over, and the result stays.
TEST_F(OrderDialog, ASymbolUpdateOnTheResultPageTakesTheProductsNewFigures)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "0.01");
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown)) << (boxes.empty() ? "" : boxes.back());
    ASSERT_TRUE(Dialog().Model().ResultOk());
    ASSERT_NE(77.0, Dialog().Model().Figures().minDistancePoints);
    ASSERT_EQ("ok", Control("symbol XAUUSD stoplevel 77"));
    EXPECT_TRUE(PumpUntil([&] { return Dialog().Model().Figures().minDistancePoints == 77.0; }))
        << "the result page kept the old figures";
    EXPECT_EQ(kResultShown, Dialog().Model().State());
    EXPECT_TRUE(Dialog().Model().ResultOk());
}

// A refusal of the broker shows the refusal picture beside the failure title.
TEST_F(OrderDialog, ARefusalPageShowsTheRefusalPicture)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "50"); // far beyond the demo account's money
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown));
    ASSERT_FALSE(Dialog().Model().ResultOk());
    Dialog().Invalidate(TRUE);
    Pump();
    const QImage page = gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(ShowsPicture(page, "501", 130, 90));
    EXPECT_FALSE(ShowsPicture(page, "499", 130, 40)) << "the no-answer picture on a refusal";
}

// A refusal's text stands below the picture in its box of five 20-pixel lines; a text of more than
// 15 characters starts further left, left of the picture.
TEST_F(OrderDialog, ARefusalTextStandsInItsBoxBelowThePicture)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "50"); // far beyond the demo account's money
    ClickSubmit();
    ASSERT_TRUE(WaitForState(kResultShown));
    const int shownLanguage = CTextRes::GetInstance()->GetLangType();
    std::set<bool> lengths;
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kEnglish}) {
        CTextRes::GetInstance()->SetLangType(language);
        const bool longText = trading::session::GetErrorText(Dialog().Model().ResultCode()).GetLength() > 15;
        lengths.insert(longText);
        Dialog().Invalidate(TRUE);
        Pump();
        const QImage page = gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32);
        const QRgb paper = page.pixel(5, 125);
        QRect ink; // inside the window's border
        for (int y = 120; y < 240; ++y)
            for (int x = 2; x < page.width() - 2; ++x)
                if (page.pixel(x, y) != paper)
                    ink |= QRect(x, y, 1, 1);
        SCOPED_TRACE(language);
        ASSERT_FALSE(ink.isEmpty()) << "the refusal text is drawn";
        EXPECT_GE(ink.left(), longText ? 85 : 130);
        EXPECT_LT(ink.left(), longText ? 130 : 175) << "where the text starts";
        EXPECT_LE(ink.right(), page.width() - 40);
        EXPECT_GE(ink.top(), 130);
        EXPECT_LT(ink.bottom(), 230);
    }
    CTextRes::GetInstance()->SetLangType(shownLanguage);
    EXPECT_EQ(2u, lengths.size()) << "a short and a long refusal text were laid out";
}

// The no-answer page shows the no-answer picture and its help block in the interface language: in
// Chinese the heading's line ends with the start of the next text.
TEST_F(OrderDialog, TheNoAnswerPageShowsItsPictureAndTheHelpBlockOfTheLanguage)
{
    Open(true, false);
    TypeKeys(CDlgOdd::kLotsEditId, "0.01");
    Control("answers hold");
    ClickSubmit();
    Advance(61000);
    ASSERT_EQ(kTimedOut, Dialog().Model().ResultCode());
    for (const int language : {0, 1, 2}) {
        CTextRes::GetInstance()->SetLangType(language);
        Dialog().Invalidate(TRUE);
        Pump();
        const QImage page = gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(ShowsPicture(page, "499", 130, 40)) << "no-answer picture, language " << language;
        const CString heading = LangText(12934);
        const CString start = LangText(12938).Left(5);
        const pxr9::orders::ShownText* headingText = nullptr;
        const pxr9::orders::ShownText* startText = nullptr;
        for (const auto& shown : Dialog().ShownTexts()) {
            if (shown.text == heading)
                headingText = &shown;
            if (shown.text == start)
                startText = &shown;
        }
        if (language == 2) {
            EXPECT_EQ(nullptr, startText) << "English lays whole texts out";
            continue;
        }
        ASSERT_NE(nullptr, headingText) << "the heading on one line, language " << language;
        ASSERT_NE(nullptr, startText) << "the heading's line goes on, language " << language;
        EXPECT_EQ(headingText->box.top, startText->box.top);
        EXPECT_EQ(headingText->box.left + headingText->extent.cx + 3, startText->box.left);
        EXPECT_LE(startText->box.left + startText->extent.cx, 80 + 300) << "inside the help column";
        Save(language == 0 ? "timeout-help-zh-CN" : "timeout-help-zh-TW");
    }
    CTextRes::GetInstance()->SetLangType(2);
    Control("answers release");
    ASSERT_TRUE(PumpUntil([&] { return Dialog().Model().ResultOk(); }));
}

// A quote that moves the price draws an arrow of the move beside the bid and the ask, in the rise
// colour for a rise; a quote that leaves the price where it was draws none.
TEST_F(OrderDialog, TheMarketPricesShowTheArrowOfTheLastTick)
{
    Open(true, false);
    const auto quote = [this](double bid) {
        QuoteRecord record;
        record.buy = bid + 0.5;
        record.sell = bid;
        record.last = bid;
        record.codeId = code;
        record.symbolName = L"XAUUSD";
        windows.RefreshOrderQuote(record, record.symbolName);
        Dialog().Invalidate(TRUE);
        Pump();
        return gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32);
    };
    // The arrow's places: left of the bid (x 152) and of the ask (x 317), in the price line.
    const auto arrowPixels = [](const QImage& picture, int left, COLORREF colour) {
        return PixelsNear(picture, CRect(left, 69, left + 12, 93), colour);
    };
    quote(2000.00);
    const QImage flat = quote(2000.00);
    const QImage rise = quote(2001.00);
    const QImage fall = quote(2000.50);
    const bool redRises = CUserUsageHabit::GetInstance()->IsRedRising();
    const COLORREF red = RGB(215, 50, 50), green = RGB(67, 180, 49);
    const COLORREF up = redRises ? red : green;
    const COLORREF down = redRises ? green : red;
    for (const int left : {152, 317}) {
        SCOPED_TRACE(left);
        EXPECT_EQ(0, arrowPixels(flat, left, up) + arrowPixels(flat, left, down));
        EXPECT_GT(arrowPixels(rise, left, up), 10);
        EXPECT_GT(arrowPixels(fall, left, down), 10);
    }
}

// A change of the rise/fall colours in the default settings repaints the open dialog at once,
// though no quote or answer comes to repaint it: the prices of the last tick on the entry page and
// the mark of the result page take the new rise colour.
TEST_F(OrderDialog, ItsRiseColourFollowsTheDefaultSettingsWhileItShows)
{
    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    struct RestoreMode
    {
        CUserUsageHabit& habits;
        int mode;
        ~RestoreMode() { habits.SetUpDownColorMode(mode); }
    } restore{habits, habits.GetUpDownColorMode()};
    struct Case
    {
        const char* page;
        std::function<void()> show;
        CRect rising; // a place painted in the rise colour
    };
    const Case cases[] = {
        {"entry page after a rising tick",
         [this] {
             QuoteRecord quote;
             quote.buy = kAsk + 1.0;
             quote.sell = kBid + 1.0;
             quote.last = kBid + 1.0;
             quote.codeId = code;
             quote.symbolName = L"XAUUSD";
             windows.RefreshOrderQuote(quote, quote.symbolName);
         },
         CRect(152, 69, 256, 93)},
        {"result page of a market order",
         [this] {
             Type(CDlgOdd::kLotsEditId, L"0.01");
             ClickSubmit();
             ASSERT_TRUE(WaitForState(kResultShown));
         },
         CRect(100, 74, 124, 98)},
    };
    const COLORREF green = CColorManager::GetInstance()->GetUpColor(false);
    const COLORREF red = CColorManager::GetInstance()->GetUpColor(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        habits.SetUpDownColorMode(0);
        Open(true, false);
        c.show();
        Dialog().Invalidate(TRUE);
        Pump();
        const auto picture = [this] { return gui::GrabWindow(Dialog()).convertToFormat(QImage::Format_RGB32); };
        ASSERT_GT(PixelsNear(picture(), c.rising, green), 10);

        habits.SetUpDownColorMode(1); // what the default settings' OK does with "rise red"
        EXPECT_TRUE(PumpUntil([&] {
            const QImage shown = picture();
            return PixelsNear(shown, c.rising, red) > 10 && PixelsNear(shown, c.rising, green) == 0;
        }));
        Dialog().SendMessage(CDlgOdd::WM_ODD_CLOSE, 0, 0);
        Settle();
    }
}

} // namespace
} // namespace pxr9::orders
