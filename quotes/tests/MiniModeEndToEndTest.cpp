// End-to-end: the trading module logged in to the local broker's trade service over loopback makes
// the mini-mode window; the window shows the account the broker keeps and sounds the margin
// warning once when the positions' loss brings equity down to the broker's warning level.

#include "quotes/DlgMiniMode.h"
#include "quotes/tests/WindowPictures.h"

#include "testsupport/SessionTestSupport.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/ConfigPaths.h"
#include "foundation/DataBase.h"
#include "foundation/UserSetting.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DecimalMath.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "sim/lib/TradeService.h"
#include "testsupport/RestoredOnExit.h"
#include "testsupport/SourceTree.h"
#include "trading/TradeData.h"
#include "trading/TradeShowNames.h"
#include "trading/session/BrasswickerDlg.h"
#include "trading/session/TradeModule.h"
#include "ui/GridCellBase.h"
#include "ui/GridCtrl.h"
#include "ui/GridTypes.h"
#include "ui/LangPublic.h"
#include "testsupport/ProgramTheme.h"

#include <QIcon>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace pxr9::quotes {
namespace {

using trading::session::testing::BrokerFixture;
using trading::session::testing::PumpUntil;

constexpr int kSeededPositions = 12;

class MiniModeEndToEnd : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        const std::filesystem::path source = pxr9::testing::SourceDir();
        std::filesystem::copy(source / "resources/Glossa", sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(sandbox.Path("img"));
        std::filesystem::copy(source / "resources/img/main.ico", sandbox.Path("img/main.ico"));
        CTextRes::DestroyInstance(); // the tables read before the copy were empty
        testing::UseLanguage(2);
        SetMiniModeMaker([this](CWnd* host) -> std::unique_ptr<trading::session::IMiniModeWindow> {
            auto window = std::make_unique<CDlgMiniMode>();
            window->SetWarningSound([this] { ++warnings; });
            window->CreateHidden(host);
            return window;
        });
        // Buy positions over the broker's symbols, opened at its prices.
        OnService([](sim::TradeService& service) { service.SeedBook(80001, kSeededPositions, 0); });
    }

    void TearDown() override
    {
        BrokerFixture::TearDown();
        SetMiniModeMaker(nullptr);
    }

    CDlgMiniMode& Mini() { return *dynamic_cast<CDlgMiniMode*>(GetMiniModeWindow()); }

    // Steps the session's timers (it pages its lists on them) until the condition holds.
    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (int step = 0; step < 40 && !condition(); ++step) {
            Advance(500);
            PumpUntil(condition, std::chrono::milliseconds(100));
        }
        return condition();
    }

    // The seeded positions and the account with their margin arrive; the quote store learns the
    // positions' codes, and the positions get their rows.
    void LoadPositions()
    {
        CTradeData& store = *CTradeData::GetInstance();
        ASSERT_TRUE(AdvanceUntil([&] {
            return store.GetAccount().Margin > 0 &&
                   store.Book().GetPositions().size() == static_cast<std::size_t>(kSeededPositions);
        })) << store.Book().GetPositions().size()
            << " positions";
        std::vector<std::pair<int, std::u16string>> codes;
        for (const auto& [id, position] : store.Book().GetPositions()) {
            const TradeProductPtr product = store.GetProductBySymbolName(CString(position->symbol.Get()));
            ASSERT_TRUE(product);
            const int code = KeyToId(product->source);
            if (std::none_of(codes.begin(), codes.end(), [code](const auto& entry) { return entry.first == code; }))
                codes.emplace_back(code, std::u16string(product->name.begin(), product->name.end()));
        }
        pxr9::trading::testing::DeliverDictionary(codes);
        ASSERT_TRUE(AdvanceUntil([&] {
            return store.IsDictArrived() &&
                   store.Book().GetPositionRows().size() == static_cast<std::size_t>(kSeededPositions);
        })) << store.Book().GetPositionRows().size()
            << " position rows";
    }

    // The trade and the quote servers are both up.
    static void GoLive()
    {
        CState::GetInstance()->SetTradeReconnectState(2);
        CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);
    }

    // Every position's code is quoted at `share` of its opening price (1: where they opened).
    static void QuotePositionsAt(double share)
    {
        std::map<int, double> openPrices;
        for (const auto& [id, row] : CTradeData::GetInstance()->Book().GetPositionRows())
            openPrices.emplace(KeyToId(row->product->source), row->row.openprice);
        CMarketData& quotes = CData::GetInstance()->GetMarketData();
        for (const auto& [code, price] : openPrices) {
            const auto quote = static_cast<float>(price * share);
            pxr9::trading::testing::StoreQuote(code, quote, quote);
            quotes.MarkChanged(code);
        }
        quotes.FlushNotify();
    }

    int warnings = 0;
};

TEST_F(MiniModeEndToEnd, ShowsTheBrokersAccountAndWarnsOnceAtTheMarginLevel)
{
    LoginAndLoad();
    ASSERT_NE(GetMiniModeWindow(), nullptr) << "the module makes the mini mode when it starts";
    EXPECT_FALSE(Mini().IsWindowVisible()) << "made hidden";
    const PXR9_ACCOUNT_INFO& account = CTradeData::GetInstance()->GetAccount();
    LoadPositions();
    ASSERT_GT(account.Margin, 0.0) << "the seeded positions take margin";

    // Before both servers are up every amount reads "---".
    Mini().RefreshAccount();
    EXPECT_EQ(Mini().GetFigures().values[1], CString(L"---"));
    GoLive();
    QuotePositionsAt(1.0);
    ASSERT_TRUE(PumpUntil([&] {
        Mini().RefreshAccount();
        return Mini().GetFigures().values[4] == FormatPrice(2, RoundHalfUp(2, account.Margin));
    }));
    const MiniAccountFigures& figures = Mini().GetFigures();
    CString balance;
    balance.Format(L"%.2f", RoundHalfUp(2, account.Balance));
    EXPECT_EQ(figures.values[1], balance);
    EXPECT_EQ(figures.values[3], FormatPrice(2, RoundHalfUp(2, account.MarginAlarm)));
    EXPECT_GT(account.MarginAlarm, 0.0) << "the broker names a warning level";
    EXPECT_EQ(figures.values[0].Right(5), CString(L"(USD)"));
    EXPECT_EQ(warnings, 0) << "equity is far above the warning level";

    // The prices collapse: the loss takes equity below the warning level, once.
    QuotePositionsAt(0.05);
    ASSERT_TRUE(PumpUntil([&] { return warnings == 1; }))
        << "equity " << Mini().GetFigures().values[2].ToUtf8() << " level " << figures.values[3].ToUtf8();
    QuotePositionsAt(0.04);
    gui::MessagePump::ProcessPending();
    Mini().RefreshAccount();
    EXPECT_EQ(warnings, 1) << "still below: silent";

    // Back above the level, then down again: a new warning.
    QuotePositionsAt(1.0);
    ASSERT_TRUE(PumpUntil([&] { return CTradeData::GetInstance()->m_dFloatingProfitTotal > -1000; }));
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(warnings, 1);
    QuotePositionsAt(0.05);
    EXPECT_TRUE(PumpUntil([&] { return warnings == 2; }));
}

TEST_F(MiniModeEndToEnd, ListsTheWatchListsTradableProductsAndHandsOverWithTheMainWindow)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    QuotePositionsAt(1.0);
    // The main block holds a product of the broker and a code the trade side does not know.
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(11985);
    if (!watchList.HasBlock(block))
        watchList.Init();
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(product);
    watchList.AddCode(block, KeyToId(product->source));
    watchList.AddCode(block, 990'001);

    CDlgMiniMode& mini = Mini();
    mini.ShowMiniWindow(1);
    EXPECT_EQ(mini.GetCodes(), (std::vector<int>{KeyToId(product->source)})) << "only tradable products are listed";
    ASSERT_EQ(mini.GetGrid().GetRowCount(), 2);
    EXPECT_EQ(mini.GetGrid().GetItemText(1, 0), CString(L"XAUUSD"));
    EXPECT_NE(mini.GetGrid().GetItemText(1, 1), CString(L"---")) << "the sell price";
    EXPECT_TRUE(mini.IsWindowVisible());
    EXPECT_FALSE(mini.GetWidget()->windowIcon().isNull()) << "the terminal's icon, on the task bar too";
    mini.SendMessage(CDlgMiniMode::WM_MINI_BACK, 6502, 0);
    EXPECT_FALSE(mini.IsWindowVisible());

    // The chevron folds the account panel to three rows and the grid moves up.
    EXPECT_TRUE(mini.IsExpanded());
    mini.SendMessage(CDlgMiniMode::WM_MINI_CHEVRON, 6505, 0);
    EXPECT_FALSE(mini.IsExpanded());
    CRect grid;
    mini.GetGrid().GetWindowRect(&grid);
    mini.ScreenToClient(&grid);
    EXPECT_EQ(grid.top, CDlgMiniMode::kCollapsedGridTop);
}

// The first price move after the list is built colours the cell by its direction: the list keeps
// the prices it showed as the ones the next quote is compared with.
TEST_F(MiniModeEndToEnd, TheFirstMoveAfterTheListIsBuiltShowsItsDirection)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    QuotePositionsAt(1.0);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(11985);
    if (!watchList.HasBlock(block))
        watchList.Init();
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(product);
    const int code = KeyToId(product->source);
    watchList.AddCode(block, code);
    CDlgMiniMode& mini = Mini();
    mini.ShowMiniWindow(1);
    ASSERT_EQ(mini.GetGrid().GetRowCount(), 2);
    const CString listed = mini.GetGrid().GetItemText(1, 1);

    MarketItem item;
    DataRequestInfo slot;
    ASSERT_TRUE(CData::GetInstance()->GetMarketData().GetOneMarket(code, item, slot, false));
    const float risen = item.quote.fSell * 1.01f;
    pxr9::trading::testing::StoreQuote(code, item.quote.fBuy * 1.01f, risen);
    CData::GetInstance()->GetMarketData().MarkChanged(code);
    CData::GetInstance()->GetMarketData().FlushNotify();
    ASSERT_TRUE(PumpUntil([&] { return mini.GetGrid().GetItemText(1, 1) != listed; }, std::chrono::seconds(10)));

    const int digits = pxr9::marketdata::GetTradeSide().GetSymbolInfo(code)->digits;
    const COLORREF rise = GetUpDownColor(digits, risen, item.quote.fSell);
    ASSERT_NE(rise, 0u);
    const CGridCellBase* cell = mini.GetGrid().GetCell(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetBackClr(), rise) << "the rise is coloured, not left grey";
}

// In the English name mode a contract product (symbol type 2) is named as the board names it: by
// its contract, not by the dictionary's English name.
TEST_F(MiniModeEndToEnd, AContractProductIsNamedAsTheBoardNamesItInEnglish)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(11985);
    if (!watchList.HasBlock(block))
        watchList.Init();
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(product && product->symbol);
    const int code = KeyToId(product->source);
    watchList.AddCode(block, code);
    // The broker's product is an oil contract whose English name is its contract code.
    product->symbol->type = 2;
    pxr9::trading::testing::DeliverDictionary({{code, u"CLH5"}});
    QuotePositionsAt(1.0);
    CString contract;
    ASSERT_TRUE(FormatContractName(L"CLH5", contract));
    ASSERT_NE(contract, CString(L"CLH5"));
    int& nameMode = CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession];
    const pxr9::testing::RestoredOnExit restoreNameMode(nameMode);
    nameMode = CConfig::kNamesEnglish;

    CDlgMiniMode& mini = Mini();
    mini.ShowMiniWindow(1);
    ASSERT_EQ(mini.GetGrid().GetRowCount(), 2);
    EXPECT_EQ(mini.GetGrid().GetItemText(1, 0), contract);
}

// Right-clicks the grid and answers the menu with `choice`; the menu's items as (id, grayed,
// checked).
std::vector<std::tuple<UINT, bool, bool>> RightClick(CDlgMiniMode& mini, UINT choice)
{
    std::vector<std::tuple<UINT, bool, bool>> items;
    gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
        for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
            const UINT id = request.menu->GetMenuItemID(position);
            const UINT state = request.menu->GetMenuState(id, MF_BYCOMMAND);
            items.emplace_back(id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0);
        }
        return choice;
    });
    GV_NOTIFY click;
    click.hdr.idFrom = CDlgMiniMode::kGridId;
    click.hdr.code = NM_RCLICK;
    click.iRow = 1;
    click.iColumn = 1;
    mini.SendMessage(WM_NOTIFY, CDlgMiniMode::kGridId, reinterpret_cast<LPARAM>(&click));
    gui::MessagePump::ProcessPending();
    return items;
}

TEST_F(MiniModeEndToEnd, TheGridMenuSwitchesOptionalColumnsThatAStartReadsInTableOrder)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    QuotePositionsAt(1.0);
    // The user's folder holds the column switches.
    CConfig::GetInstance()->SetLoginAccount(L"80001", L"", 0);
    std::filesystem::create_directories(pxr9::foundation::UserDataDir(CConfig::GetInstance()->GetUserName()).ToUtf8());
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(11985);
    if (!watchList.HasBlock(block))
        watchList.Init();
    const TradeProductPtr product = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
    ASSERT_TRUE(product);
    watchList.AddCode(block, KeyToId(product->source));
    CDlgMiniMode& mini = Mini();
    mini.ShowMiniWindow(1);
    ASSERT_EQ(mini.GetGrid().GetRowCount(), 2);

    const auto items = RightClick(mini, kMiniColumnTime);
    ASSERT_EQ(items.size(), 7U);
    EXPECT_EQ(items[0], std::make_tuple(4002U, true, false)) << "no focused row: no specifications";
    for (std::size_t index = 1; index < items.size(); ++index)
        EXPECT_FALSE(std::get<2>(items[index])) << "a new user sees no optional column";
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnTime}));
    ASSERT_EQ(mini.GetGrid().GetColumnCount(), 5);
    EXPECT_EQ(mini.GetGrid().GetItemText(0, 4), LoadLangText(9966));
    EXPECT_EQ(mini.GetGrid().GetItemText(1, 4), CString(L"---")) << "the quote's time is not known";

    const auto checked = RightClick(mini, kMiniColumnHigh);
    EXPECT_TRUE(std::get<2>(checked[3])) << "the time column is checked";
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnTime, kMiniColumnHigh}));

    // A new window reads the switches in table order.
    CDlgMiniMode restarted;
    restarted.CreateHidden(nullptr);
    EXPECT_EQ(restarted.GetOptionalColumns(), (std::vector<int>{kMiniColumnHigh, kMiniColumnTime}));
    RightClick(restarted, kMiniColumnTime);
    EXPECT_EQ(restarted.GetOptionalColumns(), (std::vector<int>{kMiniColumnHigh}));
}

// The column switches are the logged-in account's: after a switch, and when the mini mode shows
// after a relogin of another account, the grid shows that account's columns, and a toggle writes
// only what that account shows.
TEST_F(MiniModeEndToEnd, EachAccountShowsItsOwnColumnsAndAToggleWritesOnlyThoseOfTheAccount)
{
    LoginAndLoad();
    CConfig* config = CConfig::GetInstance();
    const auto logIn = [config](const wchar_t* account, const wchar_t* storedColumn) {
        config->SetLoginAccount(account, L"", 0);
        std::filesystem::create_directories(pxr9::foundation::UserDataDir(config->GetUserName()).ToUtf8());
        ASSERT_TRUE(WriteUserSettingInt(L"MiniGridTitle", storedColumn, 1));
    };
    logIn(L"80001", L"HighPrice");
    CDlgMiniMode& mini = Mini();
    mini.ShowMiniWindow(1);
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnHigh}));

    logIn(L"90001", L"Time");
    mini.NotifySwitchAccount();
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnTime})) << "after the switch";
    RightClick(mini, kMiniColumnLow);
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnTime, kMiniColumnLow}));
    EXPECT_EQ(0, ReadUserSettingInt(L"MiniGridTitle", L"HighPrice", -1)) << "the first account's column written";
    EXPECT_EQ(1, ReadUserSettingInt(L"MiniGridTitle", L"Time", -1));
    EXPECT_EQ(1, ReadUserSettingInt(L"MiniGridTitle", L"LowPrice", -1));

    mini.ShowMiniWindow(0);
    config->SetLoginAccount(L"80001", L"", 0); // a relogin of the first account
    mini.ShowMiniWindow(1);
    EXPECT_EQ(mini.GetOptionalColumns(), (std::vector<int>{kMiniColumnHigh})) << "after the relogin";
}

TEST_F(MiniModeEndToEnd, TheMaskHidesEveryAmountAndTheChoiceOutlivesTheWindow)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    CConfig::GetInstance()->SetLoginAccount(L"80001", L"", 0);
    std::filesystem::create_directories(pxr9::foundation::UserDataDir(CConfig::GetInstance()->GetUserName()).ToUtf8());
    CDlgMiniMode& mini = Mini();
    mini.RefreshAccount();
    ASSERT_FALSE(mini.AreAmountsHidden());
    ASSERT_NE(mini.GetFigures().values[1], CString(kHiddenAmount));

    mini.SendMessage(CDlgMiniMode::WM_MINI_MASK, 6503, 0);
    EXPECT_TRUE(mini.AreAmountsHidden());
    for (const CString& value : mini.GetFigures().values)
        EXPECT_EQ(value, CString(kHiddenAmount));
    CDlgMiniMode restarted;
    restarted.CreateHidden(nullptr);
    restarted.RefreshAccount();
    EXPECT_TRUE(restarted.AreAmountsHidden()) << "the choice is kept in the user's settings";

    mini.SendMessage(CDlgMiniMode::WM_MINI_MASK, 6503, 0);
    EXPECT_FALSE(mini.AreAmountsHidden());
    EXPECT_EQ(mini.GetFigures().values[0].Right(5), CString(L"(USD)"));
}

TEST_F(MiniModeEndToEnd, PaintsReadablyInBothThemesAndLanguages)
{
    LoginAndLoad();
    LoadPositions();
    GoLive();
    QuotePositionsAt(1.0);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    const CString block = LoadLangText(11985);
    if (!watchList.HasBlock(block))
        watchList.Init();
    for (const auto& [id, row] : CTradeData::GetInstance()->Book().GetPositionRows())
        watchList.AddCode(block, KeyToId(row->product->source));
    testing::WritePictures(
        "mini",
        [] {
            auto mini = std::make_unique<CDlgMiniMode>();
            mini->SetWarningSound([] {});
            mini->CreateHidden(nullptr);
            mini->ShowWindow(SW_SHOW);
            mini->RefreshAccount();
            return std::unique_ptr<CWnd>(mini.release());
        },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            const std::string where = set.theme + " " + set.language + " " + std::to_string(set.percent);
            // Every label and value of the account panel stands out from its row; values start at
            // one left edge.
            for (int row = 0; row < 8; ++row) {
                const int top = (33 + 24 * row) * scale;
                EXPECT_GT(testing::StrongestContrast(set.picture, QRect(8 * scale, top, 80 * scale, 24 * scale)), 90)
                    << where << " label of row " << row;
                // (The rise and fall colours of equity and profit are less bright than the text.)
                EXPECT_GT(testing::StrongestContrast(set.picture, QRect(93 * scale, top, 110 * scale, 24 * scale)), 70)
                    << where << " value of row " << row;
                EXPECT_EQ(testing::StrongestContrast(set.picture, QRect(86 * scale, top + 2, 6 * scale, 20 * scale)), 0)
                    << where << " no text crosses into the values of row " << row;
            }
            // The grid's first product row (its name) and the chooser's caption are readable.
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(4 * scale, 253 * scale, 60 * scale, 22 * scale)),
                      90)
                << where << " grid";
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(60 * scale, 533 * scale, 120 * scale, 24 * scale)),
                      90)
                << where << " chooser button";
        });
}

// The brand's logo sits at the title bar's left, in the ink of the style's title bar, and swaps
// when the style does; no title text is drawn over it.
TEST_F(MiniModeEndToEnd, TheTitleBarShowsTheBrandsLogoOfTheStyle)
{
    const std::filesystem::path art = pxr9::testing::SourceDir() / "resources/company/1/img";
    std::filesystem::create_directories(sandbox.Path("company/1/img"));
    for (const char* name : {"mini-logo.png", "mini-logo@2x.png", "mini-logo-white.png", "mini-logo-white@2x.png"})
        std::filesystem::copy(art / name, sandbox.Path(std::string("company/1/img/") + name));
    sandbox.Write("company/1/config/qkclt.ini",
                  "[CONFIGVALUE]\nlogin-companyid=1\n"
                  "[TEXT]\nminidlg-title=MINI\nminidlg-titlew=MINI\n"
                  "[PIC]\nmini-logo=mini-logo.png\nmini-logo-white=mini-logo-white.png\n");
    LoginAndLoad();
    CDlgMiniMode& mini = Mini();
    mini.ShowWindow(SW_SHOW);
    struct Look
    {
        int theme;
        const char* name;
    };
    for (const Look look : {Look{CColorManager::kDarkTheme, "dark"}, Look{CColorManager::kLightTheme, "light"},
                            Look{CColorManager::kDarkTheme, "dark again"}}) {
        pxr9::testing::UseProgramTheme(look.theme);
        mini.ApplyStyle(); // what the frame does after a style switch
        const QImage picture = testing::GrabAtScale(mini, 1.0);
        // The logo's blue tile at its left.
        const QColor tile = picture.pixelColor(15, 15);
        EXPECT_GT(tile.blue(), tile.red() + 60) << look.name << ": the tile is blue";
        // The wordmark beside it in the ink of the style: light on the dark bar, dark on the light.
        int brightest = 0;
        int darkest = 255;
        for (int y = 9; y < 22; ++y) {
            for (int x = 32; x < 90; ++x) {
                brightest = std::max(brightest, qGray(picture.pixel(x, y)));
                darkest = std::min(darkest, qGray(picture.pixel(x, y)));
            }
        }
        if (look.theme == CColorManager::kDarkTheme)
            EXPECT_GT(brightest, 200) << look.name << ": light letters";
        else
            EXPECT_LT(darkest, 90) << look.name << ": dark letters";
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

// The title follows the interface language: at a switch while the window is up, and when the
// window shows again after one.
TEST_F(MiniModeEndToEnd, TheTitleFollowsTheLanguage)
{
    sandbox.Write("company/1/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=1\n"
                                                "[TEXT]\nmain-title=\xE4\xBA\xA4\xE6\x98\x93\nmain-titlew=Trader\n");
    testing::UseLanguage(0);
    LoginAndLoad();
    CDlgMiniMode& mini = Mini();
    const auto title = [&mini] {
        CString text;
        mini.GetWindowText(text);
        return text;
    };
    ASSERT_EQ(title(), CString(L"\u4EA4\u6613"));

    testing::UseLanguage(2);
    mini.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    EXPECT_EQ(title(), CString(L"Trader"));

    testing::UseLanguage(0);
    mini.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    mini.ShowMiniWindow(0);
    testing::UseLanguage(2);
    mini.ShowMiniWindow(1);
    EXPECT_EQ(title(), CString(L"Trader"));
}

TEST_F(MiniModeEndToEnd, TheDialogsCloseDestroysTheMiniMode)
{
    LoginAndLoad();
    ASSERT_NE(GetMiniModeWindow(), nullptr);
    Dialog().SendMessage(WM_CLOSE);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(GetMiniModeWindow(), nullptr);
}

} // namespace
} // namespace pxr9::quotes
