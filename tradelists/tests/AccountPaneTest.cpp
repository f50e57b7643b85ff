// The account pane against pxr9-sim as a process: its figures are the broker's own once the trade
// side is logged in, "---" before, and the margin warning sounds once per fall to the warning
// level; its picture in both themes.

#include "tradelists/DlgAccount.h"
#include "testsupport/SourceTree.h"
#include "tradelists/TradeListWindows.h"

#include "orders/tests/TradeSoundRecorder.h"
#include "testsupport/OutsideBroker.h"

#include "foundation/AppMessenger.h"
#include "foundation/ColorManager.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Screenshot.h"
#include "trading/TradeData.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeRequestSender.h"
#include "testsupport/ProgramTheme.h"

#include <QDir>
#include <QImage>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace pxr9::tradelists {
namespace {

using pxr9::trading::session::NewOrderRequest;
using pxr9::trading::session::OrderRequestKind;
using pxr9::trading::session::TradeRequestSender;
using pxr9::trading::session::testing::OutsideBrokerFixture;
using pxr9::trading::session::testing::PumpUntil;

// The grid cells of the values: (row, column).
struct Cell
{
    // Both numbers are handed unchanged to the pane's CellText, so they must follow the layout of
    // its grid.
    int row;
    int column;
};
// The values sit in columns 1 and 3. The account number is in row 0, column 1 and has no constant
// here, so the loops over these cells leave it out.
constexpr Cell kCurrency{1, 1}, kBalance{1, 3}, kEquity{2, 1}, kMargin{2, 3}, kWarning{3, 1}, kFree{3, 3},
    kProfit{4, 1}, kLevel{4, 3};

// Puts a hidden pane on a plain popup window for each test. The trade store, the state and the
// texts are reached through single instances, so a test that writes to them by hand puts its
// values back at its end.
class AccountPane : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it must be asked
        // for here before the sandbox is used.
        if (HasFatalFailure())
            return;
        // The link leads to the running test program; the language folder beside it is copied with
        // its subfolders. This overload of copy throws when the folder is missing, which fails the
        // test.
        const std::filesystem::path shipped = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(shipped, sandbox.Path("Glossa"), std::filesystem::copy_options::recursive);
        // Texts held from before the copy are dropped, and this must happen before the pane is
        // created.
        CTextRes::DestroyInstance();
        ASSERT_TRUE(host.CreateEx(0, nullptr, nullptr, WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0));
        ASSERT_TRUE(pane.CreateHidden(&host));
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when the pane may have no window yet. The
        // pane goes before its parent.
        if (pane.GetSafeHwnd() != nullptr)
            pane.DestroyWindow();
        host.DestroyWindow();
        OutsideBrokerFixture::TearDown();
        CTextRes::DestroyInstance();
        // The picture test ends in the light theme; the next test starts from the dark one again.
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
    }

    [[nodiscard]] CString Text(Cell cell) const { return pane.CellText(cell.row, cell.column); }
    static CString Money(double value) { return FormatPrice(2, value); }

    CWnd host;
    CDlgAccount pane;
    orders::testing::TradeSoundRecorder sounds; // the trade sounds played, the switch on
};

TEST_F(AccountPane, FiguresNotYetKnownReadAsDashes)
{
    pane.UpdateAccount();
    for (const Cell cell : {kCurrency, kBalance, kEquity, kMargin, kWarning, kFree, kProfit, kLevel})
        EXPECT_EQ(CString(L"---"), Text(cell)) << cell.row << "," << cell.column;
}

TEST_F(AccountPane, TheFiguresAreTheBrokersOwnAndFollowAnOpenPosition)
{
    LoginAndLoadDataHub();
    CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    ASSERT_TRUE(WaitUntilStoreMatchesBroker().empty());
    pane.UpdateAccount();
    // The book is read only after the store has caught up with the broker, so both sides of the
    // comparisons describe the same moment.
    const auto book = Book();
    EXPECT_EQ(Money(book.balance), Text(kBalance));
    EXPECT_EQ(CString(L"0.00"), Text(kMargin));
    EXPECT_EQ(CString(L"---"), Text(kLevel)) << "no margin, no margin level";
    EXPECT_EQ(CString(L"80001"), pane.CellText(0, 1));

    CTradeData* store = CTradeData::GetInstance();
    PXR9_DATA_ORDER order = NewOrderRequest(*store, OrderRequestKind::kMarket);
    order.dir = 1;
    order.type = qkconnect::kOrderMarket;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.5;
    order.price = 2000.5;
    order.range = 100;
    TradeRequestSender(*Dialog().Link(), *store).SendMarketOrder(order);
    ASSERT_TRUE(WaitForRows(1));
    // No UpdateAccount is called after the order: the wait below succeeds only if the pane
    // refreshes itself. The lambda reads the book anew at each pass, so a margin that still moves
    // is followed.
    ASSERT_TRUE(WaitUntilStoreMatchesBroker().empty());
    // The trade store's account notice refreshes the pane.
    ASSERT_TRUE(PumpUntil([&] { return Text(kMargin) == Money(Book().margin); }));
    const auto opened = Book();
    EXPECT_GT(opened.margin, 0);
    EXPECT_EQ(Money(opened.balance), Text(kBalance));
    // Each term is rounded to two decimals before it is added, so that the shown figures add up. A
    // balance of 1000.004 and a profit of 2.004 give 1002.00, while their raw sum 1002.008 would
    // read 1002.01.
    const double profit = RoundHalfUp(2, store->m_dFloatingProfitTotal);
    EXPECT_EQ(Money(RoundHalfUp(2, opened.balance) + profit), Text(kEquity));
    EXPECT_EQ(Money(RoundHalfUp(2, opened.balance) + profit - RoundHalfUp(2, opened.margin)), Text(kFree));
    EXPECT_NE(CString(L"---"), Text(kLevel));
}

TEST_F(AccountPane, ARecordOfAnotherAccountThanTheLoggedInOneReadsAsDashes)
{
    CTradeData* store = CTradeData::GetInstance();
    // A reference into the store: the assignments below change the record that the pane reads.
    PXR9_ACCOUNT_INFO& account = store->GetAccount();
    account.AccID = 80001;
    account.Balance = 1000;
    CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    pane.UpdateAccount();
    ASSERT_EQ(Money(1000), Text(kBalance));
    // A switch to 80002: its login is known before its record arrives.
    store->GetUser().loginAccountId = 80002;
    // The record still holds account 80001 with its balance of 1000, so the dashes can come only
    // from the differing login.
    pane.UpdateAccount();
    for (const Cell cell : {kCurrency, kBalance, kEquity, kMargin, kWarning, kFree, kProfit, kLevel})
        EXPECT_EQ(CString(L"---"), Text(cell)) << cell.row << "," << cell.column;
    store->GetUser().loginAccountId = 0;
    account = PXR9_ACCOUNT_INFO{};
    CState::GetInstance()->SetQuoteServerState(0);
}

TEST_F(AccountPane, TheMarginWarningSoundsOncePerFallToTheWarningLevel)
{
    CTradeData* store = CTradeData::GetInstance();
    PXR9_ACCOUNT_INFO& account = store->GetAccount();
    account.AccID = 80001;
    account.Balance = 1000;
    account.MarginAlarm = 500;
    store->m_dFloatingProfitTotal = -400;
    pane.UpdateAccount();
    EXPECT_EQ(0u, sounds.Names().size()) << "equity 600 is above the level";
    store->m_dFloatingProfitTotal = -500;
    pane.UpdateAccount();
    EXPECT_EQ(std::vector<std::string>{"margin_warn.wav"}, sounds.Names())
        << "equity equal to the level counts as reaching it, with the positions panel's sound";
    EXPECT_EQ(4, GetAppMessenger()->m_nLastSoundKind);
    // The equities are 490, 400 and 495, all below the level of 500. The rise from 400 to 495 does
    // not arm the warning again.
    for (const double profit : {-510.0, -600.0, -505.0}) {
        store->m_dFloatingProfitTotal = profit;
        pane.UpdateAccount();
    }
    EXPECT_EQ(1u, sounds.Names().size()) << "not again at every quote while it stays below";
    // Equity 900 is above the level and arms the warning; the next profit brings it to 300. The
    // recorder keeps the earlier sound, hence the count of two.
    store->m_dFloatingProfitTotal = -100;
    pane.UpdateAccount();
    store->m_dFloatingProfitTotal = -700;
    pane.UpdateAccount();
    EXPECT_EQ(2u, sounds.Names().size()) << "again after it rose above and fell back";
    account = PXR9_ACCOUNT_INFO{};
    store->m_dFloatingProfitTotal = 0;
}

TEST_F(AccountPane, ThePaneInBothThemes)
{
    LoginAndLoadDataHub();
    CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    ASSERT_TRUE(WaitUntilStoreMatchesBroker().empty());
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("tradelists").string());
    QDir().mkpath(folder);
    pane.ShowWindow(SW_SHOW);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // The theme must change before ApplySkin, which brings the pane to the new colours. The
        // balance is read again afterwards to show that the change keeps the cell texts.
        pxr9::testing::UseProgramTheme(theme);
        pane.ApplySkin();
        const QImage picture = pxr9::gui::GrabWindow(pane);
        ASSERT_FALSE(picture.isNull());
        picture.save(folder + "/account-pane-" + (theme == 1 ? "light" : "dark") + ".png");
        EXPECT_EQ(Money(Book().balance), Text(kBalance));
    }
}

} // namespace
} // namespace pxr9::tradelists
