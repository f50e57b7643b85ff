// End-to-end: the broker's feed in this process with a long index category, the download libraries
// connected to it over loopback, the market-data stores, and the quote board as a real window
// (offscreen Qt) filled from them.

#include "quotes/DlgKeyAngel.h"
#include "quotes/DlgMiniMode.h"
#include "quotes/DlgMiniProduct.h"
#include "quotes/DlgEditBlockName.h"
#include "quotes/DlgProduct.h"
#include "quotes/EditBlockStock.h"
#include "quotes/EditColumn.h"
#include "quotes/KBWizard.h"
#include "quotes/logic/ProductChoice.h"
#include "quotes/ReportView.h"
#include "quotes/DeepReportWnd.h"
#include "testsupport/AllTradableSide.h"
#include "testsupport/ModalDriver.h"
#include "testsupport/QuietNeighbours.h"
#include "testsupport/TradeModuleWithShell.h"
#include "quotes/tests/BrokerRecordsSide.h"
#include "quotes/logic/StockPublic.h"

#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "foundation/StashbookBlob.h"
#include "foundation/TextConvert.h"
#include "foundation/UserSetting.h"
#include "foundation/UserUsageHabit.h"
#include "foundation/WatchListDefaults.h"
#include "formula/FormularContent.h"
#include "marketdata/BuySellData.h"
#include "marketdata/ClientSettings.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/DisplayLanguage.h"
#include "ui/TradeDraw.h"
#include "marketdata/Dict.h"
#include "marketdata/FenLei.h"
#include "marketdata/KLineData.h"
#include "marketdata/MarketData.h"
#include "marketdata/MarketRowCompare.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "marketdata/TradeSide.h"
#include "marketdata/ZiXuan.h"
#include "outside/barfetch/KDataClient.h"
#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"
#include "outside/stashbook/StashbookTypes.h"
#include "platform/core/Messages.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/VirtualKeys.h"
#include "sim/lib/SimServer.h"
#include "sim/lib/SymbolCatalog.h"
#include "trading/TradeData.h"
#include "trading/session/ShellLink.h"
#include "trading/session/TradeModule.h"
#include "ui/GridTypes.h"
#include "ui/LangPublic.h"
#include "ui/ShellServices.h"

// Qt's headers come after the trade store's records (one of them has a member Qt's "slots" macro eats).
#include "quotes/tests/WindowPictures.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QCoreApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pxr9::quotes {
namespace {

using namespace std::chrono_literals;

constexpr int kIndices = kKeyIndices;

barfetch::KDataClientOptions FastOptions(barfetch::LibraryRole role)
{
    barfetch::KDataClientOptions options;
    options.role = role;
    options.reconnectDelay = 50ms;
    options.keepAliveInterval = 200ms;
    options.idleTimeout = 120s; // quiet brokers (no live quotes) are not dropped
    return options;
}

// Delivers the board's messages, runs the quote flush as the main frame's timer does, and waits
// for a condition the feed's threads bring about (bounded).
bool Until(const std::function<bool()>& done, std::chrono::seconds bound = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < deadline) {
        gui::MessagePump::ProcessPending();
        CData::GetInstance()->GetMarketData().FlushNotify();
        gui::MessagePump::ProcessPending();
        QCoreApplication::processEvents();
        if (done())
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

void CopyResources(const core::testing::TempProgramFolder& folder)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    for (const char* part : {"Glossa", "company", "config", "img"}) {
        std::filesystem::copy(source / "resources" / part, folder.Path(part), std::filesystem::copy_options::recursive);
    }
}

// The feed client, counting the page requests and subscriptions that reach it.
class CountedFeed final : public IKDataInterface
{
public:
    explicit CountedFeed(IKDataInterface& feed) : m_feed(feed) {}

    int Init(IKDataCallBack* callBack, const FeedServerList* servers) override
    {
        return m_feed.Init(callBack, servers);
    }
    int ReqMarket(const MarketListRequest* request) override
    {
        ++pageRequests;
        return m_feed.ReqMarket(request);
    }
    int ReqZiXuan(const ZiXuanRequest* request) override { return m_feed.ReqZiXuan(request); }
    int ReqUptrend(const UptrendRequest* request) override { return m_feed.ReqUptrend(request); }
    int ReqKLine(const KLineRequest* request) override { return m_feed.ReqKLine(request); }
    int ReqTick(const TickRequest* request) override { return m_feed.ReqTick(request); }
    int ReqCancel(const CancelRequest* request) override { return m_feed.ReqCancel(request); }
    int Login(const wchar_t* userName) override { return m_feed.Login(userName); }
    int Exit() override { return m_feed.Exit(); }
    int ClearData(const ClearDataRequest* request) override { return m_feed.ClearData(request); }
    int Subscribe(const SubscriptionRequest* request) override
    {
        ++subscriptions;
        {
            std::lock_guard lock(m_heldMutex);
            if (m_holding) {
                m_held.assign(request->pCodeIds, request->pCodeIds + request->nCount);
                return 1;
            }
        }
        return m_feed.Subscribe(request);
    }
    int GetConnectedServer(FeedServerEntry* server) override { return m_feed.GetConnectedServer(server); }

    // From now on a subscription (the whole set of codes) waits here instead of reaching the broker,
    // so nothing it would bring arrives before the test has looked.
    void HoldSubscriptions()
    {
        std::lock_guard lock(m_heldMutex);
        m_holding = true;
    }
    // The codes of the subscription that waits.
    std::vector<std::int32_t> HeldCodes()
    {
        std::lock_guard lock(m_heldMutex);
        return m_held;
    }
    // Sends the subscription that waits and lets the next ones through.
    void ReleaseSubscriptions()
    {
        const std::vector<std::int32_t> codes = HeldCodes();
        {
            std::lock_guard lock(m_heldMutex);
            m_holding = false;
        }
        SubscriptionRequest request;
        request.nCount = static_cast<std::int32_t>(codes.size());
        request.pCodeIds = codes.data();
        m_feed.Subscribe(&request);
    }

    std::atomic<int> pageRequests{0};
    std::atomic<int> subscriptions{0};

private:
    IKDataInterface& m_feed;
    std::mutex m_heldMutex;
    bool m_holding = false;
    std::vector<std::int32_t> m_held;
};

// The change notices of the dictionary and of the market data, in the order they came.
class FeedNotices final : public core::IMessageTarget
{
public:
    FeedNotices() : m_handle(core::RegisterWindow(this))
    {
        CData::GetInstance()->GetDict().AddWnd(m_handle);
        CData::GetInstance()->GetMarketData().AddWnd(m_handle);
    }
    ~FeedNotices()
    {
        CData::GetInstance()->GetDict().RemoveWnd(m_handle);
        CData::GetInstance()->GetMarketData().RemoveWnd(m_handle);
        core::UnregisterWindow(m_handle);
    }
    FeedNotices(const FeedNotices&) = delete;
    FeedNotices& operator=(const FeedNotices&) = delete;

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_DATA_NOTIFY)
            m_kinds.push_back(static_cast<int>(wParam));
        return 0;
    }

    // Whether a notice of the kind came after one of the kind `after`.
    [[nodiscard]] bool CameAfter(int kind, int after) const
    {
        const auto first = std::find(m_kinds.begin(), m_kinds.end(), after);
        return first != m_kinds.end() && std::find(first, m_kinds.end(), kind) != m_kinds.end();
    }
    [[nodiscard]] bool Came(int kind) const { return std::find(m_kinds.begin(), m_kinds.end(), kind) != m_kinds.end(); }

private:
    HWND m_handle;
    std::vector<int> m_kinds;
};

class QuoteBoardEndToEndTest : public ::testing::Test
{
protected:
    // The broker lists `symbols` indices in all: its standard ones and synthetic contracts.
    void StartBoard(std::size_t symbols, std::chrono::milliseconds quoteInterval = 100ms)
    {
        ConnectFeed(symbols, quoteInterval);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(board.Create(CRect(0, 0, 460, 700), nullptr));
        board.ShowWindow(SW_SHOW);
        board.InitReportData();
        ShowPage(kIndices);
    }

    // The broker's feed connected and its dictionary in, as StartBoard has them; no window has
    // asked for a quote yet.
    void ConnectFeed(std::size_t symbols, std::chrono::milliseconds quoteInterval)
    {
        ReleaseStores(); // whatever an earlier test of the program left: the board starts afresh
        setenv("TZ", "UTC", 1);
        CopyResources(folder);
        CConfig::GetInstance()->Init();
        CConfig::GetInstance()->SetLoginAccount(L"demo.8001", L"", 0);
        CLangPublic::GetInstance()->SetLanguage(language);
        CStockPublic::GetInstance()->Init();
        // The trade store installs its own trade side when it is made; this one replaces it.
        static_cast<void>(CTradeData::GetInstance());
        marketdata::SetTradeSide(side);
        CState::GetInstance()->SetAccept(true);

        const std::size_t standard = sim::SymbolCatalog().InCategory(kIndices).size();
        sim::SimOptions options;
        options.feedPort = 0;
        options.seed = 11;
        options.quoteInterval = quoteInterval;
        options.syntheticSymbols = symbols - standard;
        server = std::make_unique<sim::SimServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;

        CDataInterface& feed = *CDataInterface::GetInstance();
        feed.SetInterfaces(&history, &countedMarket);
        FeedServerList servers;
        servers.AddServer(1, L"127.0.0.1", server->FeedPort());
        servers.AddServer(2, L"127.0.0.1", server->FeedPort());
        feed.InitInterfaces(servers);
        ASSERT_TRUE(Until([&] {
            return CData::GetInstance()->GetFenLei().GetVisibleCodeCount(kIndices) == static_cast<int>(symbols);
        })) << "the dictionary lists every index: "
            << CData::GetInstance()->GetFenLei().GetCodeCount(kIndices) << " codes, "
            << CData::GetInstance()->GetFenLei().GetVisibleCodeCount(kIndices) << " visible";
    }

    void TearDown() override
    {
        if (board.GetSafeHwnd() != nullptr)
            board.DestroyWindow();
        CDataInterface::DestroyInstance();
        server.reset();
        ReleaseStores();
        CStashbook::ReleaseInstance();
    }

    // The feed client, the stores, the configuration (and the company's client settings read from
    // it), the theme and the language, as before any board.
    static void ReleaseStores()
    {
        CDataInterface::DestroyInstance();
        CTradeData::DestroyInstance();
        marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        CData::DestroyInstance();
        CState::DestroyInstance();
        CConfig::ReleaseInstance();
        pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
        CLangPublic::FreeLanguage();
        CTextRes::DestroyInstance();
        marketdata::SetDisplayLanguage(marketdata::kLanguageNotRead);
        marketdata::ClientSettings::Reload();
    }

    void ShowPage(int pageId)
    {
        CPageWnd& pages = board.GetPageWnd();
        for (int position = 0; position < pages.GetPageCount(); ++position) {
            pages.SetCurPage(position);
            if (pages.GetCurPage().pageId == pageId)
                break;
        }
        ASSERT_EQ(pages.GetCurPage().pageId, pageId);
        board.OnShowTypeInner(true);
    }

    CGridCtrl& Grid() { return *board.GetGridManager().GetGrid(); }
    int CodeAt(int row) { return static_cast<int>(Grid().GetItemData(row, 0)); }
    int ColumnOf(int field) { return board.GetGridManager().GetColumnOfField(field); }

    // Every row shows a code with a price.
    bool Filled(int rows)
    {
        if (Grid().GetRowCount() - 1 != rows)
            return false;
        const int buy = ColumnOf(kFieldBuy);
        for (int row = 1; row <= rows; ++row) {
            if (CodeAt(row) == 0 || Grid().GetItemText(row, buy) == L"---")
                return false;
        }
        return true;
    }

    std::map<int, CString> VisibleBuyTexts()
    {
        std::map<int, CString> texts;
        const CGridCellRange visible = Grid().GetVisibleNonFixedCellRange();
        for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row)
            texts[CodeAt(row)] = Grid().GetItemText(row, ColumnOf(kFieldBuy));
        return texts;
    }

    // How many rows on screen show another buy price than they did in `before`.
    int RowsMovedSince(const std::map<int, CString>& before)
    {
        int moved = 0;
        for (const auto& [code, text] : VisibleBuyTexts()) {
            const auto old = before.find(code);
            moved += old != before.end() && old->second != text ? 1 : 0;
        }
        return moved;
    }

    core::testing::TempProgramFolder folder{"pxr9-quotes"};
    testing::AllTradableSide tradeSide;
    marketdata::ITradeSide* side = &tradeSide; // the trade side the stores ask
    int language = 2;                          // English texts and symbol names
    std::unique_ptr<sim::SimServer> server;
    barfetch::KDataClient history{FastOptions(barfetch::LibraryRole::History)};
    barfetch::KDataClient market{FastOptions(barfetch::LibraryRole::Market)};
    CountedFeed countedMarket{market};
    CReportView board;
};

class QuoteBoardPageSizes : public QuoteBoardEndToEndTest, public ::testing::WithParamInterface<int>
{};

TEST_P(QuoteBoardPageSizes, FillsEveryRowAndUpdatesTheRowsOnScreen)
{
    const int symbols = GetParam();
    StartBoard(static_cast<std::size_t>(symbols));
    ASSERT_TRUE(Until([&] { return Filled(symbols); })) << "rows " << Grid().GetRowCount();

    // The subscription covers exactly the rows on screen, never the whole page.
    const CGridCellRange visible = Grid().GetVisibleNonFixedCellRange();
    ASSERT_TRUE(visible.IsValid());
    const auto shown = static_cast<std::size_t>(visible.GetMaxRow() - visible.GetMinRow() + 1);
    EXPECT_EQ(board.GetSubscribedCodes().size(), std::min<std::size_t>(shown, CGridManager::kMaxSubscribedCodes));
    for (const int code : board.GetSubscribedCodes())
        EXPECT_GT(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(code), 0);

    const std::map<int, CString> before = VisibleBuyTexts();
    ASSERT_TRUE(Until([&] { return RowsMovedSince(before) > 0; })) << "a live quote reaches a row on screen";

    // Every tile shows the colour its own code remembers.
    const CQuoteMemory& memory = board.GetGridManager().GetMemory();
    const QuoteTheme theme = CurrentQuoteTheme();
    for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
        const CodeMemory* remembered = memory.Find(CodeAt(row));
        ASSERT_NE(remembered, nullptr);
        const COLORREF expected = remembered->buyTile == TileState::Rise   ? theme.rise
                                  : remembered->buyTile == TileState::Fall ? theme.fall
                                                                           : kNoDataGrey;
        EXPECT_EQ(Grid().GetCell(row, ColumnOf(kFieldBuy))->GetBackClr(), expected) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, QuoteBoardPageSizes, ::testing::Values(200, 1000));

TEST_F(QuoteBoardEndToEndTest, SortsByEachKindOfColumn)
{
    StartBoard(200, 60s); // no live quote moves a price while the order is checked
    CStockPublic::GetInstance()->SetColumns(kKeyForex, {{0, 70}, {8, 110}, {1, 75}, {4, 75}, {21, 45}, {2, 75}});
    ShowPage(kKeyForex);
    const int symbols = CData::GetInstance()->GetFenLei().GetVisibleCodeCount(kKeyForex);
    ASSERT_GT(symbols, 3);
    ASSERT_TRUE(Until([&] { return Filled(symbols); }));

    struct Kind
    {
        const char* name;
        int field;
    };
    // Text, price and spread columns: the broker ranks by code and last price, and the quote store
    // sorts spreads itself.
    const Kind kinds[] = {{"code text", kFieldCode}, {"last price", kFieldLast}, {"spread", kFieldSpread}};
    for (const Kind& kind : kinds) {
        for (const bool ascending : {true, false}) {
            Grid().SortItems(ColumnOf(kind.field), ascending, 0, TRUE);
            const marketdata::MarketRowCompare compare(kind.field, ascending ? 1 : 2);
            const auto sorted = [&] {
                const MarketItemList& page = board.GetGridManager().GetCurrentPage();
                std::vector<const MarketItem*> rows;
                for (int index = 0; index < page.nCount; ++index) {
                    if (page.rows[index].nCodeId != 0)
                        rows.push_back(&page.rows[index]);
                }
                if (static_cast<int>(rows.size()) != symbols)
                    return false;
                for (std::size_t index = 1; index < rows.size(); ++index) {
                    if (compare.Compare(*rows[index - 1], *rows[index]) > 0)
                        return false;
                }
                for (int row = 1; row <= symbols; ++row) {
                    if (CodeAt(row) != rows[static_cast<std::size_t>(row - 1)]->nCodeId)
                        return false;
                }
                return true;
            };
            EXPECT_TRUE(Until(sorted, 10s)) << kind.name << (ascending ? " ascending" : " descending");
            EXPECT_EQ(Grid().GetSortColumn(), ColumnOf(kind.field)) << kind.name;
        }
    }
}

TEST_F(QuoteBoardEndToEndTest, AllCodesChangedNoticeRereadsTheWholePage)
{
    StartBoard(200, 60s); // no live quote overwrites the quote this test stores
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    // The last row is off screen, so no live quote of it arrives to mix in.
    const int lastRow = Grid().GetRowCount() - 1;
    const int code = CodeAt(lastRow);
    MarketItem row;
    DataRequestInfo slot;
    ASSERT_TRUE(CData::GetInstance()->GetMarketData().GetOneMarket(code, row, slot, false));
    MarketInfo quote = row.quote;
    quote.fBuy = 4321.5f;
    CData::GetInstance()->GetMarketData().SaveOneMarket(code, quote, CMarketData::kModePageMulti);

    board.PostMessage(WM_DATA_NOTIFY, DN_ALL, -1);
    gui::MessagePump::ProcessPending();
    const int shownRow = board.GetGridManager().FindRowByCode(code, false);
    ASSERT_GT(shownRow, 0);
    EXPECT_EQ(Grid().GetItemText(shownRow, ColumnOf(kFieldBuy)), CString(L"4321.50"));
}

// The board of a terminal logged in to the broker: the trade side answers with the broker's symbol
// records, which carry no display names and put the whole spread above the feed's price.
class QuoteBoardWithBrokerRecords : public QuoteBoardEndToEndTest
{
protected:
    QuoteBoardWithBrokerRecords()
    {
        side = &brokerSide;
        language = 0; // the program's default: simplified-Chinese names, chosen before the dictionary comes
    }

    static double PriceOf(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

    testing::BrokerRecordsSide brokerSide;
};

TEST_F(QuoteBoardWithBrokerRecords, MetalsShowTheirNamesAndTheBrokersSellAndBuyPrices)
{
    StartBoard(sim::SymbolCatalog().InCategory(kIndices).size());
    ShowPage(kKeyMetals);
    const int symbols = CData::GetInstance()->GetFenLei().GetVisibleCodeCount(kKeyMetals);
    ASSERT_GE(symbols, 2);
    ASSERT_TRUE(Until([&] { return Filled(symbols); }));
    // Every row has had a live push (the prices of a page reply are the broker's page prices).
    ASSERT_TRUE(Until([&] {
        for (int row = 1; row <= symbols; ++row) {
            const CodeMemory* remembered = board.GetGridManager().GetMemory().Find(CodeAt(row));
            if (remembered == nullptr || remembered->buy == 0)
                return false;
        }
        return true;
    }));
    // The feed falls silent, so the board's text and the store's price are compared at rest (a live
    // push between the two reads would change the store and not yet the board).
    server->InjectFeedFault(sim::FeedFault::Stall);
    ASSERT_TRUE(Until([&] {
        for (int row = 1; row <= symbols; ++row) {
            const sim::TradeSymbol* symbol = brokerSide.Find(CodeAt(row));
            MarketItem quote;
            DataRequestInfo slot;
            if (symbol == nullptr ||
                !CData::GetInstance()->GetMarketData().GetOneMarket(CodeAt(row), quote, slot, false) ||
                std::abs(PriceOf(Grid().GetItemText(row, ColumnOf(kFieldSell))) - quote.quote.fPrice) >
                    std::pow(10.0, -symbol->spec->digits) / 2)
                return false;
        }
        return true;
    }));

    for (int row = 1; row <= symbols; ++row) {
        const sim::TradeSymbol* symbol = brokerSide.Find(CodeAt(row));
        ASSERT_NE(symbol, nullptr) << "row " << row;
        const sim::SymbolSpec& spec = *symbol->spec;
        EXPECT_EQ(Grid().GetItemText(row, ColumnOf(kFieldName)).ToUtf8(), spec.simplifiedName) << spec.code;

        // The broker sells at the feed's price and buys a spread above it, in the symbol's digits.
        const CString sell = Grid().GetItemText(row, ColumnOf(kFieldSell));
        const CString buy = Grid().GetItemText(row, ColumnOf(kFieldBuy));
        MarketItem quote;
        DataRequestInfo slot;
        ASSERT_TRUE(CData::GetInstance()->GetMarketData().GetOneMarket(CodeAt(row), quote, slot, false));
        EXPECT_NEAR(PriceOf(sell), quote.quote.fPrice, std::pow(10.0, -spec.digits) / 2) << spec.code;
        EXPECT_NEAR(PriceOf(buy) - PriceOf(sell), spec.spread, std::pow(10.0, -spec.digits) / 2) << spec.code;
        const int decimals = sell.GetLength() - sell.Find(L'.') - 1;
        EXPECT_EQ(decimals, spec.digits) << spec.code << " " << sell.ToUtf8() << " / " << buy.ToUtf8();
    }
}

// Pictures of the board in both themes, written beside the test program for a reader to look at.
TEST_F(QuoteBoardEndToEndTest, PaintsReadablyInBothThemes)
{
    const std::filesystem::path pictures = pxr9::testing::PictureFolder("quotes");
    std::filesystem::create_directories(pictures);
    StartBoard(200);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    const std::map<int, CString> filled = VisibleBuyTexts();
    ASSERT_TRUE(Until([&] { return RowsMovedSince(filled) >= 3; })) << "a few live updates colour the tiles";

    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        pxr9::testing::UseProgramTheme(theme);
        board.GetGridManager().Repaint();
        board.RequestMarketData(false);
        QCoreApplication::processEvents();
        const QImage picture = gui::GrabWindow(board);
        ASSERT_FALSE(picture.isNull());
        const std::string name = theme == CColorManager::kDarkTheme ? "board-dark.png" : "board-light.png";
        picture.save(QString::fromStdString((pictures / name).string()));

        const QuoteTheme colors = CurrentQuoteTheme();
        CRect nameCell;
        Grid().GetCellRect(3, ColumnOf(kFieldName), &nameCell); // an odd row, not the selected first one
        // The row's background and its text differ clearly somewhere in the name cell.
        const QColor background = picture.pixelColor(nameCell.left + 2, nameCell.top + 2);
        EXPECT_EQ(qRgb(background.red(), background.green(), background.blue()),
                  qRgb(GetRValue(colors.background), GetGValue(colors.background), GetBValue(colors.background)))
            << name;
        int strongest = 0;
        for (int x = nameCell.left; x < nameCell.right; ++x) {
            for (int y = nameCell.top; y < nameCell.bottom; ++y) {
                const QColor pixel = picture.pixelColor(x, y);
                strongest = std::max(strongest, std::abs(qGray(pixel.rgb()) - qGray(background.rgb())));
            }
        }
        EXPECT_GT(strongest, 100) << name << ": the name stands out from its row";
        CRect tile;
        Grid().GetCellRect(3, ColumnOf(kFieldBuy), &tile);
        const QColor tileColor = picture.pixelColor(tile.left + 2, tile.top + 2);
        const COLORREF tileRef = RGB(tileColor.red(), tileColor.green(), tileColor.blue());
        EXPECT_TRUE(tileRef == colors.rise || tileRef == colors.fall || tileRef == kNoDataGrey) << name;
    }
}

// The rise/fall colour convention switched as the settings dialog does (the setting, then every
// pane's skin reload) flips the buy and sell tiles of a rising and of a falling code, and
// switching back restores them.
TEST_F(QuoteBoardEndToEndTest, ColourConventionSwitchFlipsRisingAndFallingTiles)
{
    StartBoard(200, 60s); // no live quote moves a price between the pictures
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    struct Move
    {
        int row;
        float step;
    };
    const Move moves[] = {{3, 1.0f}, {5, -1.0f}};
    for (const Move& move : moves) {
        MarketItem row;
        DataRequestInfo slot;
        ASSERT_TRUE(CData::GetInstance()->GetMarketData().GetOneMarket(CodeAt(move.row), row, slot, false));
        MarketInfo quote = row.quote;
        quote.fBuy += move.step;
        quote.fSell += move.step;
        CData::GetInstance()->GetMarketData().SaveOneMarket(CodeAt(move.row), quote, CMarketData::kModePageMulti);
    }
    board.PostMessage(WM_DATA_NOTIFY, DN_ALL, -1);
    gui::MessagePump::ProcessPending();

    CUserUsageHabit& habits = *CUserUsageHabit::GetInstance();
    for (const int mode : {0, 1, 0}) {
        habits.SetUpDownColorMode(mode);
        board.UpdateSkin();
        const QImage picture = gui::GrabWindow(board);
        for (const Move& move : moves) {
            const bool rising = move.step > 0;
            const testing::Ink expected = rising == (mode == 0) ? testing::Ink::Green : testing::Ink::Red;
            for (const int field : {kFieldBuy, kFieldSell}) {
                CRect tile;
                Grid().GetCellRect(move.row, ColumnOf(field), &tile);
                EXPECT_EQ(testing::RiseFallInk(picture, QRect(tile.left, tile.top, tile.Width(), tile.Height())),
                          expected)
                    << "mode " << mode << " field " << field << (rising ? " rising" : " falling");
            }
        }
    }
}

// The messages shown while it lives, in order: those of the terminal's message dialog and those of
// the window layer's message box alike.
class ShownMessages
{
public:
    std::vector<CString> texts;

private:
    ::pxr9::testing::ScopedAnsweredMessages m_boxes{[this](const gui::MessageBoxRequest& request) {
        texts.push_back(request.text);
        return IDOK;
    }};
    pxr9::ui::ScopedMessageDialog m_dialogs{[this](const CString& text, const CString&, UINT, HWND) {
        texts.push_back(text);
        return 1;
    }};
};

// The texts the terminal's message dialog shows while it lives (the window layer's message box is
// not it).
class TerminalDialogMessages
{
public:
    std::vector<CString> texts;

private:
    pxr9::ui::ScopedMessageDialog m_dialogs{[this](const CString& text, const CString&, UINT, HWND) {
        texts.push_back(text);
        return 1;
    }};
};

struct MenuItem
{
    UINT id;
    bool greyed;
    bool checked;
    bool operator==(const MenuItem&) const = default;
};

std::vector<int> FieldsOf(const ReportColumnList& columns)
{
    std::vector<int> fields;
    for (const ReportColumn& column : columns)
        fields.push_back(column.fieldId);
    return fields;
}

// The default watch-list block, made as the terminal makes it at start-up.
CZiXuan& DefaultBlock(CString& name)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    name = LoadLangText(11985);
    if (!watchList.HasBlock(name))
        watchList.Init();
    return watchList;
}

// The first login of a user new on this machine: its local store opens and its blocks, none yet,
// are restored from it (the default block comes back empty), so the board may fill the default
// block and keep it there.
CZiXuan& NewUsersBlocks(CString& name)
{
    EXPECT_EQ(CStashbook::GetInstance()->OpenDb(L"demo.8001"), 1);
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    watchList.BeginRestore();
    name = LoadLangText(11985);
    return watchList;
}

// Right-clicks the grid and answers the menu with `choice`; the items the menu showed.
std::vector<MenuItem> RightClick(CReportView& board, UINT choice)
{
    std::vector<MenuItem> items;
    gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
        for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
            const UINT id = request.menu->GetMenuItemID(position);
            if (id == 0)
                continue; // a separator
            const UINT state = request.menu->GetMenuState(id, MF_BYCOMMAND);
            items.push_back({id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
        }
        return choice;
    });
    GV_NOTIFY click;
    click.hdr.idFrom = CGridManager::kGridId;
    click.hdr.code = NM_RCLICK;
    click.iRow = 2;
    click.iColumn = 1;
    board.SendMessage(WM_NOTIFY, CGridManager::kGridId, reinterpret_cast<LPARAM>(&click));
    gui::MessagePump::ProcessPending();
    return items;
}

TEST_F(QuoteBoardEndToEndTest, GridMenuTogglesOptionalColumnsOfThePage)
{
    StartBoard(200, 60s);
    CStockPublic::GetInstance()->SetColumns(kKeyForex, {{0, 70}, {8, 110}, {10, 65}, {2, 75}});
    ShowPage(kKeyForex);
    const int symbols = CData::GetInstance()->GetFenLei().GetVisibleCodeCount(kKeyForex);
    ASSERT_TRUE(Until([&] { return Filled(symbols); }));
    Grid().SelectRow(2);

    // Not the watch list: "add" first, the specifications, then the six columns with the high
    // column checked; choosing change percent appends that column.
    const std::vector<MenuItem> items = RightClick(board, 52227);
    const std::vector<MenuItem> expected{{50006, false, false}, {52221, false, false}, {52222, false, true},
                                         {52223, false, false}, {52224, false, false}, {52225, false, false},
                                         {52226, false, false}, {52227, false, false}, {50001, false, false},
                                         {50003, false, false}, {50009, false, false}, {33229, false, true},
                                         {33230, false, false}};
    EXPECT_EQ(items, expected) << "the quote list is the presentation shown";
    ASSERT_TRUE(Until([&] { return ColumnOf(kFieldChangePercent) >= 0; }, 5s)) << "the grid shows the new column";
    EXPECT_EQ(FieldsOf(CStockPublic::GetInstance()->GetColumnList(kKeyForex)), (std::vector<int>{0, 8, 10, 2, 14}));
    EXPECT_TRUE(RightClick(board, 0)[7].checked);

    // The high column goes; the other pages keep their lists.
    const ReportColumnList metals = CStockPublic::GetInstance()->GetColumnList(kKeyMetals);
    board.SendMessage(WM_COMMAND, 52222, 0);
    ASSERT_TRUE(Until([&] { return ColumnOf(kFieldHigh) < 0; }, 5s));
    EXPECT_EQ(FieldsOf(CStockPublic::GetInstance()->GetColumnList(kKeyForex)), (std::vector<int>{0, 8, 2, 14}));
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kKeyMetals), metals);
}

TEST_F(QuoteBoardEndToEndTest, WatchListMenuWithoutARowGreysSpecificationsAndTime)
{
    StartBoard(200, 60s);
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    ASSERT_TRUE(watchList.HasBlock(block));
    gui::MessagePump::ProcessPending(); // the new block's notice: the board fills it once
    while (watchList.GetCodeCount(block) > 0)
        watchList.RemoveCode(block, watchList.GetCodeAt(block, 0));
    ShowPage(kWatchListKey);
    gui::MessagePump::ProcessPending();

    const std::vector<MenuItem> items = RightClick(board, 0);
    ASSERT_EQ(items.size(), 13U);
    EXPECT_EQ(items[0], (MenuItem{50008, false, false})) << "the chooser in place of \"add\"";
    EXPECT_EQ(items[1], (MenuItem{52221, true, false}));
    EXPECT_EQ(items[4], (MenuItem{52224, true, false}));
    EXPECT_FALSE(items[2].greyed);
    EXPECT_EQ(items[8], (MenuItem{50001, true, false})) << "no row to chart";
    EXPECT_EQ(items[9], (MenuItem{50003, true, false}));
    EXPECT_EQ(items[10], (MenuItem{50009, false, false}));

    // Another page without a focused row greys neither: the grey belongs to the watch list.
    ShowPage(kKeyForex);
    ASSERT_TRUE(Until([&] { return Grid().GetRowCount() > Grid().GetFixedRowCount(); }));
    Grid().ResetSelectedRange();
    ASSERT_EQ(board.GetGridManager().GetFocusedItem(), nullptr);
    const std::vector<MenuItem> forex = RightClick(board, 0);
    ASSERT_GE(forex.size(), 5U);
    EXPECT_EQ(forex[0], (MenuItem{50006, false, false}));
    EXPECT_EQ(forex[1], (MenuItem{52221, false, false}));
    EXPECT_EQ(forex[4].id, 52224U);
    EXPECT_FALSE(forex[4].greyed);
}

TEST_F(QuoteBoardEndToEndTest, DefaultBlockRefusesATwentyFirstCodeBeforeTheWatchListIsAsked)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    ASSERT_TRUE(watchList.HasBlock(block));
    for (int row = 1; watchList.GetCodeCount(block) < 20; ++row)
        watchList.AddCode(block, CodeAt(row + 20));
    TerminalDialogMessages shown;
    const std::vector<CString>& messages = shown.texts;
    Grid().SelectRow(1);
    const int code = CodeAt(1);
    board.SendMessage(WM_COMMAND, CReportView::kCmdAddToDefaultBlock, 0);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], CString(L"The watch list holds at most 20 products."));
    EXPECT_EQ(watchList.GetCodeCount(block), 20);
    EXPECT_FALSE(watchList.HasCode(block, code));

    // With room the code goes in silently.
    watchList.RemoveCode(block, watchList.GetCodeAt(block, 0));
    board.SendMessage(WM_COMMAND, CReportView::kCmdAddToDefaultBlock, 0);
    EXPECT_EQ(messages.size(), 1U);
    EXPECT_TRUE(watchList.HasCode(block, code));
}

// A first start: the login made the user's default block, empty; the board fills it with the
// company's default watch list ([default] zixuan of the installed qkclt.ini), so its page has rows,
// in every interface language (the page's caption comes from qkclt.ini, "My watchlist" in all but
// simplified Chinese, the block keeps its simplified name). Removing the selected row takes the code
// out of the block. A list the user empties later stays empty.
class QuoteBoardWatchListLanguages : public QuoteBoardEndToEndTest, public ::testing::WithParamInterface<int>
{
protected:
    QuoteBoardWatchListLanguages() { language = GetParam(); }
};

TEST_P(QuoteBoardWatchListLanguages, ANewUsersWatchListPageListsTheCompanysDefaultCodesOnce)
{
    StartBoard(sim::SymbolCatalog().InCategory(kIndices).size(), 60s);
    CString block;
    CZiXuan& watchList = NewUsersBlocks(block);
    board.BuildPages();
    const int metals = static_cast<int>(sim::SymbolCatalog::MakeCodeId("101"));
    EXPECT_EQ(9, watchList.GetCodeCount(block));
    EXPECT_EQ(metals, watchList.GetCodeAt(block, 0)) << "the company's first code leads";
    ShowPage(kWatchListKey);
    const wchar_t* const names[] = {L"我的自选", L"我的自選", L"My watchlist"};
    EXPECT_EQ(board.GetCurrentCategory().name, CString(names[GetParam()])) << "the page's name in the language";
    EXPECT_TRUE(Until([&] { return Filled(9); }));

    Grid().SelectRow(1);
    const int removed = CodeAt(1);
    board.SendMessage(WM_COMMAND, CReportView::kCmdRemoveFromBlock, 0);
    EXPECT_FALSE(watchList.HasCode(block, removed));
    EXPECT_TRUE(Until([&] { return Filled(8); }));

    watchList.ClearBlock(block);
    board.BuildPages();
    EXPECT_EQ(0, watchList.GetCodeCount(block));
}

INSTANTIATE_TEST_SUITE_P(Languages, QuoteBoardWatchListLanguages, ::testing::Values(0, 1, 2));

// The dictionary of a login arrives before the login has restored the user's blocks (a relogin
// after a prompt): the board leaves the default block as it is and marks nothing, for the restore
// would empty it and its save is refused. Once the blocks are restored from the user's store the
// board fills the default block, the store keeps it, and only then the user's settings say so.
TEST_F(QuoteBoardEndToEndTest, TheCompanysDefaultCodesFillOnlyRestoredBlocksAndAreMarkedOnceKept)
{
    StartBoard(sim::SymbolCatalog().InCategory(kIndices).size(), 60s);
    const auto marked = [] { return ReadUserSettingInt(L"ZiXuan", L"DefaultCodesFilled", 0) != 0; };
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    board.BuildPages();
    EXPECT_EQ(0, watchList.GetCodeCount(block)) << "filled before the restore";
    EXPECT_FALSE(marked());

    NewUsersBlocks(block);
    board.BuildPages();
    EXPECT_EQ(9, watchList.GetCodeCount(block));
    EXPECT_TRUE(marked());
    const auto blob = foundation::LoadUserBlob(DB_CONFIG_WATCH_LIST);
    const auto stored = blob ? foundation::ParseWatchListBlob(*blob) : std::nullopt;
    ASSERT_TRUE(stored) << "the store keeps no blocks";
    // Stored under its simplified-Chinese name, whatever the interface language.
    const CString storedName = CTextRes::GetInstance()->LoadStringW(13764, CTextRes::kBaseLanguage);
    const auto kept =
        std::find_if(stored->begin(), stored->end(),
                     [&storedName](const foundation::WatchListBlock& each) { return each.strName == storedName; });
    ASSERT_NE(kept, stored->end());
    EXPECT_EQ(9U, kept->codes.size());
}

// The user orders the watch list by hand, dragging its first row below the third; the feed drops and
// comes back with its dictionary, which rebuilds the page strip: the page keeps the user's order.
TEST_F(QuoteBoardEndToEndTest, AWatchListOrderedByHandKeepsItsOrderAfterTheFeedReconnects)
{
    StartBoard(sim::SymbolCatalog().InCategory(kIndices).size(), 60s); // quiet prices
    CString block;
    CZiXuan& watchList = NewUsersBlocks(block);
    board.BuildPages();
    ShowPage(kWatchListKey);
    const int count = watchList.GetCodeCount(block);
    ASSERT_GE(count, 3);
    ASSERT_TRUE(Until([&] { return Filled(count); }));
    const auto rowCodes = [&] {
        std::vector<int> codes;
        for (int row = 1; row < Grid().GetRowCount(); ++row)
            codes.push_back(CodeAt(row));
        return codes;
    };

    const std::vector<int> shown = rowCodes();
    CRect from;
    CRect to;
    ASSERT_TRUE(Grid().GetCellRect(1, 1, &from));
    ASSERT_TRUE(Grid().GetCellRect(3, 1, &to));
    QWidget* widget = Grid().GetWidget();
    const QPoint start(from.CenterPoint().x, from.CenterPoint().y);
    const QPoint end(to.CenterPoint().x, to.CenterPoint().y);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, start);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(widget, start + (end - start) * step / 4);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, end);
    gui::MessagePump::ProcessPending();
    ASSERT_EQ(watchList.GetCodeAt(block, 2), shown[0]) << "the dragged code stands third in the block";
    ASSERT_TRUE(Until([&] { return Filled(count) && rowCodes()[2] == shown[0]; })) << "the rows show the new order";
    const std::vector<int> before = rowCodes();
    ASSERT_NE(before, shown);

    // The feed drops; its clients connect again and apply the dictionary once more.
    const FeedNotices notices;
    server->InjectFeedFault(sim::FeedFault::DropConnections);
    ASSERT_TRUE(Until([&] { return notices.Came(DN_DICT_APPLIED); })) << "the dictionary came again";
    // The board asks for its page again: a page of quotes stored after the new dictionary serves it.
    ASSERT_TRUE(Until([&] { return notices.CameAfter(DN_MARKET_PAGE_END, DN_DICT_APPLIED) && Filled(count); }))
        << "the board's requests after the new dictionary were served";
    EXPECT_EQ(rowCodes(), before);
    PageAttribute kept;
    board.GetPageWnd().GetPageAttr(kept, kWatchListKey);
    EXPECT_EQ(kept.firstValue, kFieldPosition) << "the block's own order";
}

// A board made again in the same run (a new login, the default page restored) starts on the page
// the board before it showed.
TEST_F(QuoteBoardEndToEndTest, ANewBoardStartsOnThePageTheLastBoardShowed)
{
    StartBoard(sim::SymbolCatalog().InCategory(kIndices).size()); // shows the indices' page
    board.DestroyWindow();
    CReportView next;
    ASSERT_TRUE(next.Create(CRect(0, 0, 460, 700), nullptr));
    next.InitReportData();
    EXPECT_EQ(kIndices, next.GetPageWnd().GetCurPage().pageId);
    next.DestroyWindow();
}

TEST_F(QuoteBoardEndToEndTest, KeyboardWizardFindsASymbolByCodeAndShowsItsPage)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    CodeInfo goldInfo;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfoByName(L"XAUUSD", goldInfo));
    const int gold = goldInfo.nCodeId;
    ASSERT_NE(board.GetCurrentCategory().pageId, kKeyMetals);

    // The main window's key handling opens the wizard with a letter typed over the board.
    board.OpenKeyWizard(L'X');
    gui::MessagePump::ProcessPending();
    CDLGKeyAngel* popup = board.GetKeyWizard();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    CKBWizard& wizard = popup->GetWizard();
    CString text;
    wizard.GetEdit().GetWindowText(text);
    EXPECT_EQ(text, CString(L"X"));
    const int found = wizard.GetList().GetItemCount();
    ASSERT_GT(found, 1);

    // Up from the first row wraps to the last, Down from there back to the first.
    QWidget* edit = wizard.GetEdit().GetWidget();
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(wizard.GetList().GetNextItem(-1, LVNI_SELECTED), found - 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(wizard.GetList().GetNextItem(-1, LVNI_SELECTED), 0);

    // The whole code selects that symbol's row; Enter shows it on the board, on its own page.
    QTest::keyClicks(edit, "auusd");
    wizard.GetEdit().GetWindowText(text);
    EXPECT_EQ(text, CString(L"XAUUSD"));
    EXPECT_EQ(wizard.GetSelectedKind(), CKBWizard::kSymbolKind);
    EXPECT_EQ(wizard.GetSelectedData(), gold);
    QTest::keyClick(edit, Qt::Key_Return);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(board.GetCurrentCategory().pageId, kKeyMetals);
    ASSERT_TRUE(Until([&] { return board.GetSelectedSymbol() == gold; }, 10s));

    // An editor inside the grid (a cell being edited) keeps its letters.
    popup->ShowWindow(SW_HIDE);
    CEdit cellEditor;
    ASSERT_TRUE(cellEditor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &Grid(), 7777));
    QTest::keyClick(cellEditor.GetWidget(), Qt::Key_A);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(popup->IsWindowVisible());
    CString edited;
    cellEditor.GetWindowText(edited);
    EXPECT_EQ(edited, CString(L"a"));
    cellEditor.DestroyWindow();

    // Typing again reopens it; deleting the text hides it.
    board.OpenKeyWizard(L'9');
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(popup->IsWindowVisible());
    QTest::keyClick(edit, Qt::Key_Backspace);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(QuoteBoardEndToEndTest, KeyboardWizardPaintsReadablyInBothThemesAndLanguages)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    testing::WritePictures(
        "wizard",
        [] {
            auto popup = std::make_unique<CDLGKeyAngel>(CDLGKeyAngel::Handlers{});
            EXPECT_TRUE(popup->Create(CDLGKeyAngel::kTemplateId, nullptr));
            popup->Open(L'X', CRect(0, 0, 800, 600));
            return std::unique_ptr<CWnd>(popup.release());
        },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            // The typed text in the edit box and the first row's code stand out from their ground.
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(1 * scale, 1 * scale, 40 * scale, 16 * scale)), 100)
                << set.theme << " " << set.language << " " << set.percent;
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(2 * scale, 19 * scale, 58 * scale, 14 * scale)),
                      100)
                << set.theme << " " << set.language << " " << set.percent;
        });
}

std::vector<int> CodesOf(CGridCtrl& list)
{
    std::vector<int> codes;
    for (int row = list.GetFixedRowCount(); row < list.GetRowCount(); ++row)
        codes.push_back(static_cast<int>(list.GetItemData(row, 0)));
    return codes;
}

void DoubleClick(CDlgMiniProduct& dialog, UINT listId, int row)
{
    GV_NOTIFY click;
    click.hdr.idFrom = listId;
    click.hdr.code = NM_DBLCLK;
    click.iRow = row;
    click.iColumn = 0;
    dialog.SendMessage(WM_NOTIFY, listId, reinterpret_cast<LPARAM>(&click));
}

class ProductChooserTest : public QuoteBoardEndToEndTest
{
protected:
    void SetUp() override
    {
        StartBoard(200, 60s);
        watchList = &DefaultBlock(block);
        ASSERT_TRUE(watchList->HasBlock(block));
        std::vector<int> stored;
        watchList->GetCodes(block, stored);
        for (const int code : stored)
            watchList->RemoveCode(block, code);
        metals = CData::GetInstance()->GetFenLei().GetCodeAt(kKeyMetals, 0);
        indices = {CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, 0),
                   CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, 1)};
        ASSERT_NE(metals, 0);
        for (const int code : indices)
            watchList->AddCode(block, code);
    }

    std::unique_ptr<CDlgMiniProduct> Open()
    {
        auto dialog = std::make_unique<CDlgMiniProduct>(&board);
        EXPECT_TRUE(dialog->Create(CDlgMiniProduct::kTemplateId, &board));
        return dialog;
    }

    std::vector<int> Block()
    {
        std::vector<int> codes;
        watchList->GetCodes(block, codes);
        return codes;
    }

    CString block;
    CZiXuan* watchList = nullptr;
    int metals = 0;
    std::vector<int> indices;
};

TEST_F(ProductChooserTest, MovesProductsAcrossAndOkWritesOnlyWhatTheUserChanged)
{
    const auto dialog = Open();
    ASSERT_GE(dialog->GetBlocks().size(), 2U);
    EXPECT_EQ(dialog->GetBlocks()[0].key, kKeyMetals);
    // Both indices are quoted (the board shows their page): the last place of the block first.
    EXPECT_EQ(CodesOf(dialog->GetRightList()), (std::vector<int>{indices[1], indices[0]}));
    const std::vector<int> offered = CodesOf(dialog->GetLeftList());
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), metals);

    // A metals product goes right and leaves the left list; the first index product goes left.
    DoubleClick(*dialog, CDlgMiniProduct::kLeftListId, 1);
    EXPECT_EQ(CodesOf(dialog->GetRightList()), (std::vector<int>{indices[1], indices[0], metals}));
    // The moved row reads as the chosen rows read when the dialog opens: the English name first.
    CodeInfo metal;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(metals, metal));
    EXPECT_EQ(dialog->GetRightList().GetItemText(3, 0), metal.strEnglishName);
    const std::vector<int> left = CodesOf(dialog->GetLeftList());
    EXPECT_EQ(std::count(left.begin(), left.end(), metals), 0);
    DoubleClick(*dialog, CDlgMiniProduct::kRightListId, 2);
    DoubleClick(*dialog, CDlgMiniProduct::kRightListId, 0); // the header row does nothing
    EXPECT_EQ(dialog->GetChosen(), (std::vector<int>{indices[1], metals}));
    EXPECT_EQ(Block(), indices) << "nothing is written before OK";

    // An index code the user never touched keeps its place; the removed one leaves.
    dialog->SendMessage(CDlgMiniProduct::WM_CHOOSER_OK, 0, 0);
    EXPECT_EQ(Block(), (std::vector<int>{indices[1], metals}));
}

// A trade side on which one code is no enabled trade product (a symbol the broker switched off).
class OneDisabledSide final : public testing::AllTradableSide
{
public:
    explicit OneDisabledSide(int disabled) : m_disabled(disabled) {}
    std::optional<marketdata::TradeSymbolSummary> GetSymbolInfo(int code) const override
    {
        return marketdata::TradeSymbolSummary{2, code != m_disabled, 1, {}};
    }

private:
    int m_disabled;
};

TEST_F(ProductChooserTest, OkKeepsTheBlocksCodesThatWereNeverListed)
{
    OneDisabledSide disabled(indices[0]);
    marketdata::SetTradeSide(&disabled);
    const auto dialog = Open();
    ASSERT_EQ(CodesOf(dialog->GetRightList()), (std::vector<int>{indices[1]})) << "a switched-off code is not listed";

    DoubleClick(*dialog, CDlgMiniProduct::kLeftListId, 1);
    dialog->SendMessage(CDlgMiniProduct::WM_CHOOSER_OK, 0, 0);
    EXPECT_EQ(Block(), (std::vector<int>{indices[0], indices[1], metals}))
        << "the user removed nothing: the switched-off code stays in the block";
    marketdata::SetTradeSide(side);
}

TEST_F(ProductChooserTest, CancelWritesNothingAndTheTwentyFirstProductIsRefused)
{
    const auto dialog = Open();
    DoubleClick(*dialog, CDlgMiniProduct::kLeftListId, 1);
    dialog->SendMessage(CDlgMiniProduct::WM_CHOOSER_CANCEL, 0, 0);
    EXPECT_EQ(Block(), indices);

    for (int position = 2; watchList->GetCodeCount(block) < kMaxChosenProducts; ++position)
        watchList->AddCode(block, CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, position));
    const auto full = Open();
    ASSERT_EQ(CodesOf(full->GetRightList()).size(), 20U);
    TerminalDialogMessages shown;
    const std::vector<CString>& messages = shown.texts;
    DoubleClick(*full, CDlgMiniProduct::kLeftListId, 1);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], CString(L"The watch list holds at most 20 products."));
    EXPECT_EQ(CodesOf(full->GetRightList()).size(), 20U);
}

// The web session as the chooser meets it through the configuration: whether it holds a session
// that stays valid, and the uploads asked of it.
class UploadRecorder final : public pxr9::foundation::ISelectInfoLink, public core::IMessageTarget
{
public:
    UploadRecorder() : m_window(core::RegisterWindow(this)) {}
    ~UploadRecorder() { core::UnregisterWindow(m_window); }
    std::vector<UINT> GetDefaultCodes() const override { return {}; }
    std::vector<UINT> GetSelectedCodes() const override { return {}; }
    bool IsKnownProduct(UINT) const override { return true; }
    void CopyDefaultIntoSelected() override {}
    bool HasLoginToken() const override { return remainingMs > 0; }
    std::int64_t GetTokenRemainingMs() const override { return remainingMs; }
    HWND GetLoginApiWindow() const override { return m_window; }
    void StartLoginApi() override { ++webLogins; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 6725 && wParam == 2 && lParam == 1)
            ++uploads;
        return 0;
    }

    std::int64_t remainingMs = 0;
    int uploads = 0;
    int webLogins = 0;

private:
    HWND m_window;
};

TEST_F(ProductChooserTest, OkAsksTheWebSessionForAnUploadAndCancelDoesNot)
{
    UploadRecorder web;
    CConfig::GetInstance()->SetLinks({.selectInfo = &web});
    const struct
    {
        const char* name;
        UINT button;
        std::int64_t remainingMs;
        int uploads;
        int webLogins;
    } cases[] = {
        {"a valid session uploads at once", CDlgMiniProduct::WM_CHOOSER_OK, 60'000, 1, 0},
        {"a session about to end logs in first", CDlgMiniProduct::WM_CHOOSER_OK, 1000, 0, 1},
        {"cancel writes nothing anywhere", CDlgMiniProduct::WM_CHOOSER_CANCEL, 60'000, 0, 0},
    };
    for (const auto& c : cases) {
        web.remainingMs = c.remainingMs;
        web.uploads = 0;
        web.webLogins = 0;
        const auto dialog = Open();
        dialog->SendMessage(c.button, 0, 0);
        core::PumpMessages();
        EXPECT_EQ(web.uploads, c.uploads) << c.name;
        EXPECT_EQ(web.webLogins, c.webLogins) << c.name;
    }
    CConfig::GetInstance()->SetLinks({});
}

TEST_F(ProductChooserTest, PaintsReadablyInBothThemesAndLanguages)
{
    testing::WritePictures(
        "chooser",
        [this] {
            auto dialog = Open();
            dialog->ShowWindow(SW_SHOW);
            return std::unique_ptr<CWnd>(dialog.release());
        },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            // The first product of each list stands out from its row.
            for (const int left : {15, 275}) {
                EXPECT_GT(testing::StrongestContrast(set.picture,
                                                     QRect((left + 2) * scale, 62 * scale, 66 * scale, 20 * scale)),
                          100)
                    << set.theme << " " << set.language << " " << set.percent << " list at " << left;
            }
        });
}

// The row the trader picks in either list stands out as the one OK and the arrows act on, in both
// themes.
TEST_F(ProductChooserTest, APickedRowReadsAsSelectedInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        CColorManager::GetInstance()->SetTheme(theme);
        const auto dialog = Open();
        dialog->ShowWindow(SW_SHOW);
        const bool light = theme == CColorManager::kLightTheme;
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(dialog->GetLeftList(), 1, light)) << "left list, theme " << theme;
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(dialog->GetRightList(), 1, light))
            << "right list, theme " << theme;
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

// The mini mode over the broker's feed, with no other window asking for quotes: an index the
// trader picks in the product chooser has no quote yet (the start-up requests never ask for the
// indices).
class MiniModeChooserEndToEnd : public QuoteBoardEndToEndTest
{
protected:
    void SetUp() override
    {
        ConnectFeed(sim::SymbolCatalog().InCategory(kIndices).size(), 60s);
        if (HasFatalFailure())
            return;
        CZiXuan& watchList = DefaultBlock(block);
        std::vector<int> stored;
        watchList.GetCodes(block, stored);
        for (const int code : stored)
            watchList.RemoveCode(block, code);
        gold = CData::GetInstance()->GetFenLei().GetCodeAt(kKeyMetals, 0);
        ASSERT_NE(gold, 0);
        watchList.AddCode(block, gold);
    }

    // Opens the chooser from the mini mode's bottom button and moves the first index across: OK.
    // The index chosen; 0 when the chooser did not offer one.
    int ChooseTheFirstIndex(CDlgMiniMode& mini)
    {
        int chosen = 0;
        pxr9::testing::ModalDriver driver({[&] {
            CDlgMiniProduct* chooser = pxr9::testing::ModalDriver::Find<CDlgMiniProduct>();
            if (chooser == nullptr)
                return false;
            const std::vector<SelectBlock>& tabs = chooser->GetBlocks();
            const auto indices =
                std::find_if(tabs.begin(), tabs.end(), [](const SelectBlock& tab) { return tab.key == kIndices; });
            if (indices != tabs.end()) {
                chooser->SendMessage(CDlgMiniProduct::WM_CHOOSER_TAB, indices - tabs.begin(), 0);
                DoubleClick(*chooser, CDlgMiniProduct::kLeftListId, 1);
                if (chooser->GetChosen().size() == 2)
                    chosen = chooser->GetChosen().back();
            }
            chooser->SendMessage(CDlgMiniProduct::WM_CHOOSER_OK, 0, 0);
            return true;
        }});
        mini.SendMessage(CDlgMiniMode::WM_MINI_PRODUCTS, 6506, 0);
        EXPECT_TRUE(driver.Finished());
        gui::MessagePump::ProcessPending();
        return chosen;
    }

    CString block;
    int gold = 0;
};

// A product row picked in the mini mode's list (the row the specifications item acts on) stands out
// from the others, in both themes.
TEST_F(MiniModeChooserEndToEnd, APickedRowOfTheMiniListReadsAsSelectedInBothThemes)
{
    CZiXuan& watchList = DefaultBlock(block);
    const int index = CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, 0);
    ASSERT_NE(index, 0);
    watchList.AddCode(block, index);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        CColorManager::GetInstance()->SetTheme(theme);
        CDlgMiniMode mini;
        mini.SetWarningSound([] {});
        mini.CreateHidden(nullptr);
        mini.ShowMiniWindow(1);
        CGridCtrl& grid = mini.GetGrid();
        ASSERT_TRUE(Until([&] { return grid.GetRowCount() == 3; })) << "both products listed";
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(grid, 1, theme == CColorManager::kLightTheme))
            << "theme " << theme;
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

// The chosen index gets its row at once, after the quoted gold, with "---" for its prices and
// spread; the mini mode subscribes it, and the broker's first quote fills the row.
TEST_F(MiniModeChooserEndToEnd, AnIndexWithoutAQuoteShowsDashesUntilTheBrokersQuoteFillsItsRow)
{
    CDlgMiniMode mini;
    mini.SetWarningSound([] {});
    mini.CreateHidden(nullptr);
    mini.ShowMiniWindow(1);
    CGridCtrl& grid = mini.GetGrid();
    ASSERT_TRUE(Until([&] { return grid.GetRowCount() == 2 && grid.GetItemText(1, 1) != L"---"; }))
        << "gold's quote arrives for its subscription";

    countedMarket.HoldSubscriptions();
    const int index = ChooseTheFirstIndex(mini);
    ASSERT_NE(index, 0) << "the chooser offers the indices";
    MarketItem stored;
    DataRequestInfo slot;
    ASSERT_FALSE(CData::GetInstance()->GetMarketData().GetOneMarket(index, stored, slot, false))
        << "the index has no quote yet";
    EXPECT_EQ(mini.GetCodes(), (std::vector<int>{gold, index})) << "the quoted product first";
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(static_cast<int>(grid.GetItemData(2, 0)), index);
    EXPECT_FALSE(grid.GetItemText(2, 0).IsEmpty()) << "the index's name";
    for (const int column : {1, 2, 3})
        EXPECT_EQ(grid.GetItemText(2, column), CString(L"---")) << "column " << column;
    const std::vector<std::int32_t> subscribed = countedMarket.HeldCodes();
    EXPECT_NE(std::find(subscribed.begin(), subscribed.end(), index), subscribed.end()) << "the index is subscribed";

    countedMarket.ReleaseSubscriptions();
    ASSERT_TRUE(Until([&] { return grid.GetItemText(2, 1) != L"---"; })) << "the broker's quote fills the row";
    ASSERT_TRUE(CData::GetInstance()->GetMarketData().GetOneMarket(index, stored, slot, false));
    EXPECT_EQ(grid.GetItemText(2, 1), FormatMiniPrice(stored.quote.fSell, 2));
    EXPECT_EQ(grid.GetItemText(2, 2), FormatMiniPrice(stored.quote.fBuy, 2));
    EXPECT_NE(grid.GetItemText(2, 3), CString(L"---")) << "the spread";
}

class ProductLookupTest : public QuoteBoardEndToEndTest
{
protected:
    void SetUp() override { StartBoard(200, 60s); }

    std::unique_ptr<CDlgProduct> Open(int mode)
    {
        auto dialog = std::make_unique<CDlgProduct>(&board);
        dialog->m_nMode = mode;
        EXPECT_TRUE(dialog->Create(CDlgProduct::kTemplateId, &board));
        dialog->ShowWindow(SW_SHOW);
        return dialog;
    }

    static std::vector<CString> Column(CGridCtrl& grid, int column)
    {
        std::vector<CString> texts;
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            texts.push_back(grid.GetItemText(row, column));
        return texts;
    }

    ShownMessages shown;
    std::vector<CString>& messages = shown.texts;
};

TEST_F(ProductLookupTest, ListsACategoryAndQueriesByCodeButNotByChineseText)
{
    const auto dialog = Open(CDlgProduct::kLookupOnly);
    ASSERT_FALSE(dialog->GetBlocks().empty());
    EXPECT_EQ(dialog->GetBlocks()[0].key, kKeyMetals);
    // Column 0 names a product by the contract name its English name gives, and a product whose
    // English name is no contract's ("Spot Gold") by its own name.
    const std::vector<CString> metals = Column(dialog->GetGrid(), 0);
    const auto lists = [](const std::vector<CString>& names, const wchar_t* name) {
        return std::find(names.begin(), names.end(), CString(name)) != names.end();
    };
    EXPECT_TRUE(lists(metals, L"XAUUSD"));
    EXPECT_FALSE(lists(metals, L"Spot Gold")) << "the product's name, not its English name";

    // The query matches codes in every category: XAUUSD, the dollar index and EURUSD hold "USD",
    // HK50 and DJ30 do not.
    dialog->GetQueryEdit().SetWindowText(L"USD");
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_QUERY, 0, 0);
    const std::vector<CString> found = Column(dialog->GetGrid(), 0);
    EXPECT_GT(found.size(), metals.size()) << "the query searches every category";
    EXPECT_TRUE(lists(found, L"XAUUSD"));
    EXPECT_TRUE(lists(found, L"EURUSD"));
    EXPECT_FALSE(lists(found, L"HK50"));
    EXPECT_FALSE(lists(found, L"DJ30"));

    dialog->GetQueryEdit().SetWindowText(L"黄金");
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_QUERY, 0, 0);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], LoadLangText(19584));
    EXPECT_EQ(Column(dialog->GetGrid(), 0), found) << "nothing listed or cleared";

    dialog->GetQueryEdit().SetWindowText(L"");
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_QUERY, 0, 0);
    EXPECT_EQ(Column(dialog->GetGrid(), 0), metals);

    // Looking up only: OK closes without a result.
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_OK, 0, 0);
    EXPECT_FALSE(dialog->IsWindowVisible());
    EXPECT_FALSE(dialog->GetResult().has_value());
}

TEST_F(ProductLookupTest, ChangingAProductNeedsAChosenRow)
{
    const auto dialog = Open(CDlgProduct::kChangeProduct);
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_OK, 0, 0);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], LoadLangText(19588));
    EXPECT_TRUE(dialog->IsWindowVisible());

    CGridCtrl& grid = dialog->GetGrid();
    ASSERT_GT(grid.GetRowCount(), 2);
    grid.SetFocusCell(2, 0);
    const CString code = grid.GetItemText(2, 0);
    dialog->SendMessage(CDlgProduct::WM_LOOKUP_OK, 0, 0);
    EXPECT_FALSE(dialog->IsWindowVisible());
    ASSERT_TRUE(dialog->GetResult().has_value());
    EXPECT_EQ(dialog->GetResult()->code, code);
    CodeInfo info;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(dialog->GetResult()->codeId, info));
    EXPECT_EQ(info.nCategoryHigh << 16 | info.nCategoryMiddle << 8 | info.nCategoryLow, kKeyMetals);
}

// The row the trader picks stands out as the one OK acts on, in both themes.
TEST_F(ProductLookupTest, APickedRowReadsAsSelectedInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        CColorManager::GetInstance()->SetTheme(theme);
        const auto dialog = Open(CDlgProduct::kLookupOnly);
        EXPECT_TRUE(testing::PickedRowReadsAsSelected(dialog->GetGrid(), 1, theme == CColorManager::kLightTheme))
            << "theme " << theme;
    }
    CColorManager::GetInstance()->SetTheme(CColorManager::kDarkTheme);
}

TEST_F(ProductLookupTest, PaintsReadablyInBothThemesAndLanguages)
{
    testing::WritePictures(
        "lookup", [this] { return std::unique_ptr<CWnd>(Open(CDlgProduct::kLookupOnly).release()); },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(14 * scale, 62 * scale, 74 * scale, 20 * scale)),
                      100)
                << set.theme << " " << set.language << " " << set.percent;
        });
}

// The quote page and the watch-list page in both themes and languages, at 100 % and 200 %.
TEST_F(QuoteBoardEndToEndTest, BoardPagesPaintReadablyInBothLanguagesAndScales)
{
    StartBoard(200);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    for (int position = 0; watchList.GetCodeCount(block) < 5; ++position)
        watchList.AddCode(block, CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, position));
    const std::filesystem::path pictures = pxr9::testing::PictureFolder("quotes");
    std::filesystem::create_directories(pictures);
    struct Page
    {
        int id;
        const char* name;
    };
    for (const Page page : {Page{kIndices, "quotes"}, Page{kWatchListKey, "watchlist"}}) {
        std::map<int, CString> nameCaptions;
        for (const int language : {0, 2}) {
            testing::UseLanguage(language);
            board.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
            ShowPage(page.id);
            // The header follows the language switch.
            nameCaptions[language] = Grid().GetItemText(0, ColumnOf(kFieldName));
            EXPECT_EQ(nameCaptions[language], LoadLangText(14108)) << page.name << " language " << language;
            const int rows = page.id == kWatchListKey ? 5 : 200;
            ASSERT_TRUE(Until([&] { return Filled(rows); })) << page.name;
            for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
                pxr9::testing::UseProgramTheme(theme);
                board.GetGridManager().Repaint();
                board.RequestMarketData(false);
                QCoreApplication::processEvents();
                for (const int percent : {100, 200}) {
                    const QImage picture = testing::GrabAtScale(board, percent / 100.0);
                    const std::string name = std::string("board-") + page.name + "-" +
                                             (theme == CColorManager::kDarkTheme ? "dark" : "light") + "-" +
                                             (language == 0 ? "zh" : "en") + "-" + std::to_string(percent) + ".png";
                    picture.save(QString::fromStdString((pictures / name).string()));
                    CRect nameCell;
                    Grid().GetCellRect(1, ColumnOf(kFieldName), &nameCell);
                    const int scale = percent / 100;
                    EXPECT_GT(
                        testing::StrongestContrast(picture, QRect(nameCell.left * scale, nameCell.top * scale,
                                                                  nameCell.Width() * scale, nameCell.Height() * scale)),
                        100)
                        << name << ": the first row's name stands out";
                }
            }
        }
        EXPECT_NE(nameCaptions[0], nameCaptions[2]) << page.name;
    }
}

// The pane's side of the board's chart requests: every request, in order.
class RecordingReportHost final : public IReportHost
{
public:
    void OpenChartPage(const ChartPageRequest& request) override { requests.push_back(request); }
    void RunHotKeyCommand(int command) override { commands.push_back(command); }
    void ShowIndicator(const CString& formula) override { formulas.push_back(formula); }
    std::vector<ChartPageRequest> requests;
    std::vector<int> commands;
    std::vector<CString> formulas;
};

// The board with the program's default name language, simplified Chinese, chosen before the
// dictionary comes.
class QuoteBoardInChinese : public QuoteBoardEndToEndTest
{
protected:
    QuoteBoardInChinese() { language = 0; }
};

TEST_F(QuoteBoardInChinese, KeyboardWizardFindsByNameAndPinyinInitialsAndChoosesFormulasAndHotKeyCommands)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    // The user's hot keys (the built-in ones) with their names, as the login's user settings load them.
    CConfig::GetInstance()->LoadHotKeys();
    CConfig::GetInstance()->UpdateHotKeyNames();
    RecordingReportHost host;
    board.SetHost(&host);
    auto formula = CFormularContent::CreateObject();
    formula->m_name = L"MACDZ";
    CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(formula));
    CodeInfo goldInfo;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfoByName(L"XAUUSD", goldInfo));

    // The first character typed over the board opens the wizard (the main window's key handling
    // opens it); the rest goes to its edit box.
    const auto typeOverBoard = [&](wchar_t first, const char* rest) -> CKBWizard& {
        board.OpenKeyWizard(first);
        gui::MessagePump::ProcessPending();
        CDLGKeyAngel* popup = board.GetKeyWizard();
        EXPECT_TRUE(popup != nullptr && popup->IsWindowVisible());
        QTest::keyClicks(popup->GetWizard().GetEdit().GetWidget(), rest);
        return popup->GetWizard();
    };
    const auto confirm = [&](CKBWizard& wizard) {
        QTest::keyClick(wizard.GetEdit().GetWidget(), Qt::Key_Return);
        gui::MessagePump::ProcessPending();
    };

    // Pinyin initials of the Chinese name 现货黄金.
    CKBWizard& byInitials = typeOverBoard(L'X', "hhj");
    EXPECT_EQ(byInitials.GetSelectedKind(), CKBWizard::kSymbolKind);
    EXPECT_EQ(byInitials.GetSelectedData(), goldInfo.nCodeId);

    // The name itself, as an input method commits it over the typed letter.
    QWidget* edit = byInitials.GetEdit().GetWidget();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QInputMethodEvent committed;
    committed.setCommitString(QString::fromUtf8("现货黄金"));
    QApplication::sendEvent(edit, &committed);
    gui::MessagePump::ProcessPending();
    CString text;
    byInitials.GetEdit().GetWindowText(text);
    ASSERT_EQ(text, CString(L"现货黄金"));
    EXPECT_EQ(byInitials.GetSelectedKind(), CKBWizard::kSymbolKind);
    EXPECT_EQ(byInitials.GetSelectedData(), goldInfo.nCodeId);
    confirm(byInitials);
    EXPECT_TRUE(Until([&] { return board.GetSelectedSymbol() == goldInfo.nCodeId; }, 10s));

    // A formula goes to the host (which puts it on the active chart page).
    CKBWizard& byFormula = typeOverBoard(L'M', "acdz");
    EXPECT_EQ(byFormula.GetSelectedKind(), CKBWizard::kFormulaKind);
    confirm(byFormula);
    EXPECT_EQ(host.formulas, (std::vector<CString>{L"MACDZ"}));

    // "6" lists the hot key "6+ENTER" first; choosing it runs that command (index 10).
    CKBWizard& byHotKey = typeOverBoard(L'6', "");
    EXPECT_EQ(byHotKey.GetSelectedKind(), CKBWizard::kCommandKind);
    EXPECT_EQ(byHotKey.GetSelectedCaption(), LoadLangText(15636)) << "the command shows its name";
    confirm(byHotKey);
    EXPECT_EQ(host.commands, (std::vector<int>{10}));
    EXPECT_FALSE(board.GetKeyWizard()->IsWindowVisible());
    EXPECT_TRUE(host.requests.empty()) << "no chart page was asked for";
}

// A click on the header cell of the first column steps the name mode: the rows on screen show the
// English names at once, and the Chinese ones after a second click, though no quote changed.
TEST_F(QuoteBoardInChinese, TheFirstHeaderCellSwitchesTheNamesOfTheRowsOnScreen)
{
    StartBoard(200, 60s); // quiet prices: no quote rewrites a row
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    const int nameColumn = ColumnOf(kFieldName);
    ASSERT_GE(nameColumn, 0);
    const auto namesOnScreen = [&](bool english) {
        const CGridCellRange visible = Grid().GetVisibleNonFixedCellRange();
        for (int row = visible.GetMinRow(); row <= visible.GetMaxRow(); ++row) {
            CodeInfo code;
            if (!CData::GetInstance()->GetDict().GetCodeInfo(CodeAt(row), code))
                return false;
            const CString& expected = english ? code.strEnglishName : code.strDisplayName;
            if (Grid().GetItemText(row, nameColumn) != expected)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(namesOnScreen(false));
    CodeInfo first;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(CodeAt(1), first));
    ASSERT_NE(first.strEnglishName, first.strDisplayName);

    const auto clickFirstHeaderCell = [&] {
        CRect header;
        ASSERT_TRUE(Grid().GetCellRect(0, 0, &header));
        Grid().SetFocus();
        QTest::mouseClick(Grid().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(header.CenterPoint().x, header.CenterPoint().y));
        gui::MessagePump::ProcessPending();
    };
    clickFirstHeaderCell();
    EXPECT_EQ(CConfig::kNamesEnglish, CConfig::GetInstance()->m_nSessionValues[CConfig::kNameModeSession]);
    EXPECT_TRUE(Until([&] { return namesOnScreen(true); }, 5s)) << Grid().GetItemText(1, nameColumn).ToUtf8();
    clickFirstHeaderCell();
    EXPECT_TRUE(Until([&] { return namesOnScreen(false); }, 5s)) << Grid().GetItemText(1, nameColumn).ToUtf8();
}

TEST_F(QuoteBoardEndToEndTest, EnterAndTheChartCommandsAskTheHostForAChartOfTheRightSymbol)
{
    RecordingReportHost host;
    board.SetHost(&host);
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));

    // Without a selected row the chart commands take the first row; Enter (as the main window
    // forwards it) needs a focused row.
    constexpr LPARAM kForwarded = 1;
    Grid().ResetSelectedRange();
    board.SendMessage(WM_KEYDOWN, VK_RETURN, kForwarded);
    board.SendMessage(WM_COMMAND, CReportView::kCmdOpenTickChart, 0);
    ASSERT_EQ(1U, host.requests.size());
    EXPECT_EQ(CodeAt(1), host.requests[0].codeId);
    EXPECT_EQ(2, host.requests[0].chartMode);
    EXPECT_FALSE(host.requests[0].apply);

    Grid().SetFocus();
    Grid().SelectRow(5);
    board.SendMessage(WM_KEYDOWN, VK_RETURN, kForwarded);
    board.SendMessage(WM_COMMAND, CReportView::kCmdOpenKLine, 0);
    ASSERT_EQ(3U, host.requests.size());
    for (std::size_t index : {1U, 2U}) {
        const ChartPageRequest& request = host.requests[index];
        EXPECT_EQ(CodeAt(5), request.codeId);
        EXPECT_EQ(0, request.chartMode);
        EXPECT_EQ(kIndices, request.categoryKey);
        EXPECT_FALSE(request.listIsBlock);
        EXPECT_EQ(board.GetCurrentCategory().name, request.pageText);
    }
    EXPECT_TRUE(host.requests[1].apply) << "Enter shows the symbol in the page's linked charts first";
    EXPECT_FALSE(host.requests[2].apply);
    board.SetHost(nullptr);
}

TEST_F(QuoteBoardEndToEndTest, KeysTheBoardItselfReceivesGoOnToTheGrid)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    Grid().SelectRow(3);
    board.GetPageWnd().SetFocus(); // the grid does not have the focus
    board.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(Grid().GetFocusCell().row, 4);
}

// The shell as the trading dialog reaches it: records the codes shown in the main view's panes.
class SymbolRecordingShell final : public trading::testing::QuietShell
{
public:
    void ShowSymbolInViews(int codeId, int value) override { shown.emplace_back(codeId, value); }
    [[nodiscard]] bool HasMainFrame() const override { return true; }

    std::vector<std::pair<int, int>> shown;
};

using RecordedTradeModule = trading::testing::TradeModuleWithShell<SymbolRecordingShell>;

TEST_F(QuoteBoardEndToEndTest, TheRowTheUserMovesToShowsInTheOtherPanesOnce)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    RecordedTradeModule module;
    SymbolRecordingShell& shell = module.shell;
    ASSERT_NE(nullptr, GetTradeDialog());
    // The last code the boards showed is shared by every board: start from a known one.
    Grid().SelectRow(5);
    board.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    ASSERT_EQ(6, Grid().GetFocusCell().row);
    shell.shown.clear();
    // The wheel moves to the row above: its code goes to the charts, marked as already selected.
    board.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(5, Grid().GetFocusCell().row);
    ASSERT_EQ(1U, shell.shown.size());
    EXPECT_EQ(std::make_pair(CodeAt(5), 1), shell.shown.back());
    // The same row reported again sends nothing more; the next row does.
    NMHDR changed{Grid().GetSafeHwnd(), CGridManager::kGridId, LVN_ITEMCHANGED};
    board.SendMessage(WM_NOTIFY, CGridManager::kGridId, reinterpret_cast<LPARAM>(&changed));
    EXPECT_EQ(1U, shell.shown.size());
    board.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    ASSERT_EQ(2U, shell.shown.size());
    EXPECT_EQ(std::make_pair(CodeAt(4), 1), shell.shown.back());
}

// Runs `act` on the modal dialog of type T once it is the active window (the modal loop started by
// the code under test keeps running Qt's timers).
template <class T>
void WhenModal(std::function<void(T&)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* dialog = dynamic_cast<T*>(CWnd::GetActiveWindow())) {
            timer->stop();
            timer->deleteLater();
            act(*dialog);
        }
    });
    timer->start(10);
}

void Click(CWnd& dialog, UINT id)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    gui::MessagePump::ProcessPending();
}

void Select(CListCtrl& list, const std::vector<int>& rows)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        list.SetItemState(row, 0, LVIS_SELECTED);
    for (const int row : rows)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

int RowOfData(const CListCtrl& list, int data)
{
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (static_cast<int>(list.GetItemData(row)) == data)
            return row;
    }
    return -1;
}

std::vector<int> DataOf(const CListCtrl& list)
{
    std::vector<int> data;
    for (int row = 0; row < list.GetItemCount(); ++row)
        data.push_back(static_cast<int>(list.GetItemData(row)));
    return data;
}

// The board's editors against the broker's dictionary, with the user's local store open; a restart
// empties the column tables and the watch list and reads them back from the store, as the next
// login does.
class BoardEditorsTest : public QuoteBoardEndToEndTest
{
protected:
    void SetUp() override
    {
        StartBoard(200, 60s);
        ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"demo.8001"), 1);
        CConfig::GetInstance()->SetLinks(
            {.watchList = &CData::GetInstance()->GetZiXuan(), .quoteColumns = CStockPublic::GetInstance()});
        // The login restores the account's blocks from its store: the editors' changes go there.
        LoadWatchListBlocks();
    }
    void TearDown() override
    {
        CConfig::GetInstance()->SetLinks({});
        CStashbook::ReleaseInstance();
        QuoteBoardEndToEndTest::TearDown();
    }

    void RestartColumns()
    {
        ASSERT_TRUE(CConfig::GetInstance()->SaveQuoteColumns());
        CStashbook::ReleaseInstance();
        CStockPublic::ReleaseInstance();
        CStockPublic::GetInstance()->Init();
        CConfig::GetInstance()->SetLinks({.quoteColumns = CStockPublic::GetInstance()});
        ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"demo.8001"), 1);
        CConfig::GetInstance()->LoadQuoteColumnLists();
    }

    void RestartWatchList()
    {
        CStashbook::ReleaseInstance();
        CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
        watchList.RemoveAllBlocks();
        ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"demo.8001"), 1);
        ASSERT_EQ(LoadWatchListBlocks(), 1);
    }

    int IndexCode(int position) { return CData::GetInstance()->GetFenLei().GetCodeAt(kIndices, position); }
};

TEST_F(BoardEditorsTest, ColumnEditorFromTheGridMenuChangesItsPagesAndTheEditsSurviveARestart)
{
    ShowPage(kKeyForex);
    const int forexTab = board.GetPageWnd().GetCurPosition();
    ShowPage(kKeyMetals);
    const int metalsTab = board.GetPageWnd().GetCurPosition();
    const ReportColumnList forex = CStockPublic::GetInstance()->GetColumnList(kKeyForex);
    ASSERT_EQ(FieldsOf(CStockPublic::GetInstance()->GetColumnList(kKeyMetals)), (std::vector<int>{8, 3, 2, 21}));

    bool edited = false;
    WhenModal<CEditColumn>([&](CEditColumn& editor) {
        EXPECT_EQ(editor.CurrentPage(), metalsTab) << "the editor opens on the board's page";
        EXPECT_EQ(DataOf(editor.ChosenList()), (std::vector<int>{8, 3, 2, 21}));
        // Enter in a list never reaches the dialog's default button.
        MSG enter{editor.ChosenList().GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {}};
        EXPECT_TRUE(editor.PreTranslateMessage(&enter));
        // The time column joins, the spread leaves, the buy price moves up past the sell price.
        Select(editor.AvailableList(), {RowOfData(editor.AvailableList(), kFieldTime)});
        Click(editor, CEditColumn::kAddId);
        Select(editor.ChosenList(), {3});
        Click(editor, CEditColumn::kRemoveId);
        Select(editor.ChosenList(), {2});
        Click(editor, CEditColumn::kDownId);
        EXPECT_EQ(DataOf(editor.ChosenList()), (std::vector<int>{8, 3, 5, 2}));
        // Another tab shows its own page; coming back shows the edits made before.
        editor.SendMessage(CEditColumn::WM_EDITOR_TAB, static_cast<WPARAM>(forexTab), 0);
        EXPECT_EQ(DataOf(editor.ChosenList()), FieldsOf(forex));
        editor.SendMessage(CEditColumn::WM_EDITOR_TAB, static_cast<WPARAM>(metalsTab), 0);
        EXPECT_EQ(DataOf(editor.ChosenList()), (std::vector<int>{8, 3, 5, 2}));
        edited = true;
        Click(editor, IDOK);
    });
    RightClick(board, CReportView::kCmdEditColumns);
    ASSERT_TRUE(edited);

    EXPECT_EQ(FieldsOf(CStockPublic::GetInstance()->GetColumnList(kKeyMetals)), (std::vector<int>{8, 3, 5, 2}));
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kKeyForex), forex) << "a page left alone keeps its columns";
    ASSERT_TRUE(Until([&] { return ColumnOf(kFieldTime) == 2 && ColumnOf(kFieldSpread) < 0; }, 5s))
        << "the board shows the page's new columns";

    // The widths as the board fitted them to its client come back too.
    const ReportColumnList shown = CStockPublic::GetInstance()->GetColumnList(kKeyMetals);
    RestartColumns();
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kKeyMetals), shown);
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kKeyForex), forex);
}

// The trader drags a column's divider wider: the page keeps that width when the trader comes back to
// it from another page, and after a restart.
TEST_F(BoardEditorsTest, AColumnWidenedByTheTraderKeepsItsWidthAfterAPageSwitchAndARestart)
{
    ShowPage(kKeyMetals);
    const int column = ColumnOf(kFieldBuy);
    ASSERT_GT(column, 0);
    const int before = Grid().GetColumnWidth(column);
    CRect header;
    Grid().GetCellRect(0, column, &header);
    const auto at = [](CPoint point) { return MAKELPARAM(point.x, point.y); };
    const CPoint divider(header.right, header.CenterPoint().y);
    const CPoint released(divider.x + 60, divider.y);
    Grid().SendMessage(WM_MOUSEMOVE, 0, at(divider));
    Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(divider));
    Grid().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(released));
    Grid().SendMessage(WM_LBUTTONUP, 0, at(released));
    gui::MessagePump::ProcessPending();
    const int widened = Grid().GetColumnWidth(column);
    ASSERT_GT(widened, before + 50) << "the drag widened the column";

    const auto widthOnMetals = [&] {
        ShowPage(kKeyForex);
        ShowPage(kKeyMetals);
        gui::MessagePump::ProcessPending();
        return Grid().GetColumnWidth(ColumnOf(kFieldBuy));
    };
    EXPECT_EQ(widthOnMetals(), widened) << "after a page switch";
    RestartColumns();
    EXPECT_EQ(widthOnMetals(), widened) << "after a restart";
}

// The columns fill the board as it widens and fit back as it narrows; what they grew to fill it is
// never stored, so a restart with a narrower board fits them too.
TEST_F(BoardEditorsTest, TheColumnsFitTheBoardBackWhenItNarrows)
{
    ShowPage(kKeyMetals);
    const ReportColumnList stored = CStockPublic::GetInstance()->GetColumnList(kKeyMetals);
    CRect frame;
    board.GetClientRect(&frame);
    const auto sizeBoard = [&](int width) {
        board.MoveWindow(0, 0, width, frame.Height());
        gui::MessagePump::ProcessPending();
        int columns = 0;
        for (int column = 0; column < Grid().GetColumnCount(); ++column)
            columns += Grid().GetColumnWidth(column);
        CRect grid;
        Grid().GetClientRect(&grid);
        return std::pair{columns, grid.Width()};
    };
    for (const int width : {900, 400}) {
        const auto [columns, grid] = sizeBoard(width);
        EXPECT_LE(columns, grid) << "a board " << width << " wide";
        EXPECT_GT(columns, grid - static_cast<int>(stored.size())) << "a board " << width << " wide";
    }
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kKeyMetals), stored);
}

TEST_F(BoardEditorsTest, ColumnEditorCancelLeavesEveryListAsItWas)
{
    const ReportColumnList indices = CStockPublic::GetInstance()->GetColumnList(kIndices);
    WhenModal<CEditColumn>([](CEditColumn& editor) {
        Select(editor.ChosenList(), {0, 1, 2, 3});
        Click(editor, CEditColumn::kRemoveId);
        EXPECT_EQ(editor.ChosenList().GetItemCount(), 1) << "the first column stays";
        Click(editor, IDCANCEL);
    });
    board.SendMessage(WM_COMMAND, CReportView::kCmdMainEditColumns, 0);
    EXPECT_EQ(CStockPublic::GetInstance()->GetColumnList(kIndices), indices);
}

// The lots column belongs to the trade settings: the editor refuses to move it, and says so in the
// trader's language.
TEST_F(BoardEditorsTest, ColumnEditorRefusesTheLotsColumnInTheTradersLanguage)
{
    ShowPage(kKeyMetals);
    const std::vector<std::pair<int, CString>> cases{
        {0, L"手数不允许编辑"}, {1, L"手數不允許編輯"}, {2, L"The lots column cannot be edited."}};
    for (const auto& [language, refusal] : cases) {
        SCOPED_TRACE(language);
        CLangPublic::GetInstance()->SetLanguage(language);
        TerminalDialogMessages shown;
        bool offered = false;
        WhenModal<CEditColumn>([&](CEditColumn& editor) {
            const std::vector<int> chosen = DataOf(editor.ChosenList());
            const std::vector<int> available = DataOf(editor.AvailableList());
            const int lots = RowOfData(editor.AvailableList(), kFieldQuickTradeQuantity);
            offered = lots >= 0;
            if (offered) {
                Select(editor.AvailableList(), {lots});
                Click(editor, CEditColumn::kAddId);
                EXPECT_EQ(DataOf(editor.ChosenList()), chosen) << "nothing moved";
                EXPECT_EQ(DataOf(editor.AvailableList()), available);
            }
            Click(editor, IDCANCEL);
        });
        RightClick(board, CReportView::kCmdEditColumns);
        ASSERT_TRUE(offered) << "the metals page offers its lots column";
        ASSERT_EQ(shown.texts.size(), 1U);
        EXPECT_EQ(shown.texts[0], refusal);
    }
}

TEST_F(BoardEditorsTest, BlockEditorAddRemoveAndReorderSurviveARestart)
{
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    while (watchList.GetCodeCount(block) > 0)
        watchList.RemoveCode(block, watchList.GetCodeAt(block, 0));
    const std::vector<int> codes{IndexCode(0), IndexCode(1), IndexCode(2), IndexCode(3), IndexCode(4)};
    for (std::size_t index = 0; index < 4; ++index)
        watchList.AddCode(block, codes[index]);
    CodeInfo added;
    ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(codes[4], added));

    CEditBlockStock editor(&board);
    ASSERT_TRUE(editor.Create(CEditBlockStock::kTemplateId, &board));
    ASSERT_EQ(editor.CurrentBlock(), watchList.FindBlock(block)->name);
    EXPECT_EQ(DataOf(editor.BlockList()), (std::vector<int>(codes.begin(), codes.begin() + 4)));

    // Remove the second code, find the fifth by its code and add it, move the fourth to the top.
    Select(editor.BlockList(), {1});
    Click(editor, CEditBlockStock::kRemoveId);
    editor.SearchEdit().SetWindowText(added.strCode);
    gui::MessagePump::ProcessPending();
    ASSERT_GE(RowOfData(editor.ChoiceList(), codes[4]), 0) << "the search lists the code";
    Select(editor.ChoiceList(), {RowOfData(editor.ChoiceList(), codes[4])});
    Click(editor, CEditBlockStock::kAddId);
    Select(editor.BlockList(), {2});
    Click(editor, CEditBlockStock::kTopId);
    const std::vector<int> edited{codes[3], codes[0], codes[2], codes[4]};
    EXPECT_EQ(DataOf(editor.BlockList()), edited);
    std::vector<int> stored;
    watchList.GetCodes(block, stored);
    EXPECT_EQ(stored, (std::vector<int>(codes.begin(), codes.begin() + 4))) << "nothing is written before OK";

    Click(editor, IDOK);
    stored.clear();
    watchList.GetCodes(block, stored);
    EXPECT_EQ(stored, edited);

    RestartWatchList();
    stored.clear();
    CData::GetInstance()->GetZiXuan().GetCodes(block, stored);
    EXPECT_EQ(stored, edited);
}

TEST_F(BoardEditorsTest, BlockEditorNewBlocksStopAtSixAndAFullBlockTakesNoMore)
{
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
    CString block;
    DefaultBlock(block);
    ShownMessages shown;
    std::vector<CString>& messages = shown.texts;
    CEditBlockStock editor(&board);
    ASSERT_TRUE(editor.Create(CEditBlockStock::kTemplateId, &board));

    // A new block through the name dialog shows in the block box.
    WhenModal<CDlgEditBlockName>([](CDlgEditBlockName& dialog) {
        dialog.NameEdit().SetWindowText(L"Gold");
        Click(dialog, IDOK);
    });
    Click(editor, CEditBlockStock::kNewBlockId);
    gui::MessagePump::ProcessPending();
    ASSERT_TRUE(watchList.HasBlock(L"Gold"));
    EXPECT_GE(editor.BlockBox().FindStringExact(-1, L"Gold"), 0);

    // Fill the new block to 50 codes in its copy; one more is refused with the limit.
    editor.BlockBox().SetCurSel(editor.BlockBox().FindStringExact(-1, L"Gold"));
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(CEditBlockStock::kBlockBoxId, CBN_SELCHANGE), 0);
    ASSERT_EQ(editor.CurrentBlock(), CString(L"Gold"));
    for (int position = 0; position < 55; ++position) {
        editor.SearchEdit().SetWindowText(CString());
        CodeInfo info;
        ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(IndexCode(position), info));
        editor.SearchEdit().SetWindowText(info.strCode);
        Select(editor.ChoiceList(), {RowOfData(editor.ChoiceList(), IndexCode(position))});
        Click(editor, CEditBlockStock::kAddId);
    }
    EXPECT_EQ(editor.BlockList().GetItemCount(), 50);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().Find(L"50"), -1) << messages.back().ToUtf8();

    for (const wchar_t* name : {L"B3", L"B4", L"B5", L"B6"})
        watchList.AddBlock(name);
    messages.clear();
    Click(editor, CEditBlockStock::kNewBlockId);
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0], LoadLangText(25804)) << "a seventh block is refused";

    // Deleting a block asks first in the terminal's dialog, naming it.
    gui::MessagePump::ProcessPending();
    editor.BlockBox().SetCurSel(editor.BlockBox().FindStringExact(-1, L"Gold"));
    editor.SendMessage(WM_COMMAND, MAKEWPARAM(CEditBlockStock::kBlockBoxId, CBN_SELCHANGE), 0);
    TerminalDialogMessages asked;
    Click(editor, CEditBlockStock::kDeleteBlockId);
    ASSERT_EQ(asked.texts.size(), 1U);
    EXPECT_NE(asked.texts[0].Find(L"Gold"), -1);
    EXPECT_FALSE(watchList.HasBlock(L"Gold"));
}

TEST_F(BoardEditorsTest, EditorsPaintReadablyInBothThemesAndLanguages)
{
    ShowPage(kKeyMetals);
    testing::WritePictures(
        "column-editor",
        [this] {
            CStockPublic::GetInstance()->LoadFieldNames(); // as the board does after a language switch
            auto editor = std::make_unique<CEditColumn>(&board, board.GetPageWnd().GetCurPosition());
            editor->SetPages(board.GetPageWnd().GetPageMap());
            EXPECT_TRUE(editor->Create(CEditColumn::kTemplateId, &board));
            editor->ShowWindow(SW_SHOW);
            return std::unique_ptr<CWnd>(editor.release());
        },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            // The first shown and the first available column name stand out from their rows.
            for (const int left : {24, 272}) {
                EXPECT_GT(testing::StrongestContrast(set.picture,
                                                     QRect((left + 2) * scale, 104 * scale, 90 * scale, 16 * scale)),
                          100)
                    << set.theme << " " << set.language << " " << set.percent << " list at " << left;
            }
        });
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    watchList.AddCode(block, IndexCode(0));
    testing::WritePictures(
        "block-editor",
        [this] {
            auto editor = std::make_unique<CEditBlockStock>(&board);
            EXPECT_TRUE(editor->Create(CEditBlockStock::kTemplateId, &board));
            editor->ShowWindow(SW_SHOW);
            return std::unique_ptr<CWnd>(editor.release());
        },
        [](const testing::PictureSet& set) {
            const int scale = set.percent / 100;
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(16 * scale, 124 * scale, 70 * scale, 16 * scale)),
                      100)
                << set.theme << " " << set.language << " " << set.percent << " the block's first code";
        });
}

// --- Depth window ----------------------------------------------------------------------------------

// A trade side on which the listed codes are not enabled for trading.
class PartlyTradableSide final : public testing::AllTradableSide
{
public:
    std::optional<marketdata::TradeSymbolSummary> GetSymbolInfo(int codeId) const override
    {
        const bool refused = std::find(refusedCodes.begin(), refusedCodes.end(), codeId) != refusedCodes.end();
        return marketdata::TradeSymbolSummary{2, !refused, 1, {}};
    }
    std::vector<int> refusedCodes;
};

// The board's second presentation: the page's products as quick-trade tiles.
class DepthWindowEndToEnd : public QuoteBoardEndToEndTest
{
protected:
    void ShowTiles(std::size_t symbols)
    {
        StartBoard(symbols);
        board.ShowDeepReport(0);
    }

    CDeepReportWnd& Depth() { return board.GetDeepReport(); }
    PartlyTradableSide partly; // lives as long as the stores that ask it
    CTradeVirtualWnd& Host() { return Depth().GetHost(); }

    // The page's products in the order the depth window asks for them.
    static std::vector<int> PageCodes(const CDeepReportWnd& depth)
    {
        auto list = std::make_unique<MarketItemList>();
        DataRequestInfo slot;
        CData::GetInstance()->GetMarketData().GetFenLeiMarkets(kIndices, depth.GetSortField(),
                                                               depth.IsAscending() ? 1 : 2, 1000, *list, slot, false);
        std::vector<int> codes;
        for (int index = 0; index < list->nCount; ++index) {
            if (const int code = list->rows[static_cast<std::size_t>(index)].nCodeId; code != 0)
                codes.push_back(code);
        }
        return codes;
    }

    // The codes of the tiles on screen, in slot order.
    static std::vector<int> ShownCodes(const CDeepReportWnd& depth)
    {
        std::vector<int> codes;
        for (int index = 0; index < depth.GetCellCount(); ++index) {
            const CTradeCell* cell = depth.GetCell(index);
            if (cell->IsShownFlag())
                codes.push_back(cell->GetCodeId());
        }
        return codes;
    }

    // The tiles on screen show the page's products from `first` on, each with a price.
    static bool TilesShow(const CDeepReportWnd& depth, int first)
    {
        const std::vector<int> page = PageCodes(depth);
        const std::vector<int> shown = ShownCodes(depth);
        if (shown.empty() || static_cast<std::size_t>(first) + shown.size() > page.size())
            return false;
        for (std::size_t k = 0; k < shown.size(); ++k) {
            if (shown[k] != page[static_cast<std::size_t>(first) + k] ||
                depth.GetCell(static_cast<int>(k))->GetQuote().buy <= 0)
                return false;
        }
        return true;
    }
};

// The windows the trade store tells of its changes leave its list when they are destroyed: the
// board, its tile window and the mini mode.
TEST_F(DepthWindowEndToEnd, TheBoardItsTilesAndTheMiniModeLeaveTheTradeStoresListWhenDestroyed)
{
    ShowTiles(200);
    auto mini = std::make_unique<CDlgMiniMode>();
    mini->SetWarningSound([] {});
    mini->CreateHidden(nullptr);
    const CTradeData& store = *CTradeData::GetInstance();
    const struct
    {
        const char* name;
        HWND handle;
    } windows[] = {
        {"board", board.GetSafeHwnd()}, {"tiles", Depth().GetSafeHwnd()}, {"mini mode", mini->GetSafeHwnd()}};
    for (const auto& window : windows)
        ASSERT_TRUE(store.IsWndRegistered(window.handle)) << window.name;
    mini.reset();
    board.DestroyWindow();
    for (const auto& window : windows)
        EXPECT_FALSE(store.IsWndRegistered(window.handle)) << window.name;
}

TEST_F(DepthWindowEndToEnd, TilesFollowTheScrollPositionAndTheSubscriptionFollowsTheTiles)
{
    ShowTiles(200);
    ASSERT_FALSE(board.IsGridMode());
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); })) << "the first products on the tiles";
    EXPECT_EQ(Depth().GetProductCount(), 200);
    EXPECT_LT(Depth().GetCellCount(), 40) << "a screenful of tiles, not one per product";
    const int columns = Host().GetColumns();
    ASSERT_GE(columns, 1);
    const auto sorted = [](std::vector<int> codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    };
    const std::vector<int> firstScreen = ShownCodes(Depth());
    EXPECT_EQ(sorted(board.GetSubscribedCodes()), sorted(firstScreen)) << "the feed carries the tiles on screen";
    // The scroll bar runs down the host's right edge from 12 px below its top.
    ASSERT_TRUE(Host().GetScrollBar().IsWindowVisible());
    CRect bar;
    Host().GetScrollBar().GetWindowRect(&bar);
    Host().ScreenToClient(&bar);
    CRect client;
    Host().GetClientRect(&client);
    EXPECT_EQ(bar.top, 12);
    EXPECT_EQ(bar.right, client.right);
    EXPECT_EQ(bar.bottom, client.bottom);

    // Three rows down: the same tiles show the products three rows further on.
    for (int row = 0; row < 3; ++row)
        Host().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Host().GetFirstVisible(), 3 * columns);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 3 * columns); })) << "the tiles follow the scroll";
    const std::vector<int> secondScreen = ShownCodes(Depth());
    EXPECT_EQ(sorted(board.GetSubscribedCodes()), sorted(secondScreen));
    for (const int code : secondScreen)
        EXPECT_GT(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(code), 0);
    for (const int code : firstScreen) {
        if (std::find(secondScreen.begin(), secondScreen.end(), code) == secondScreen.end()) {
            EXPECT_EQ(CDataInterface::GetInstance()->GetSubscribeSet().GetCount(code), 0)
                << "a code that left the screen is unsubscribed";
        }
    }

    // The wheel turns back to the top, also when it reaches the board (over the page strip); the
    // hidden grid keeps its row. The bottom shows the last products.
    const int gridRow = Grid().GetFocusCell().row;
    board.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(Host().GetFirstVisible(), 2 * columns);
    EXPECT_EQ(Grid().GetFocusCell().row, gridRow);
    Host().SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 0);
    EXPECT_EQ(Host().GetFirstVisible(), 0);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    Host().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_TRUE(Until([&] {
        const std::vector<int> shown = ShownCodes(Depth());
        return !shown.empty() && shown.back() == PageCodes(Depth()).back() &&
               TilesShow(Depth(), Host().GetFirstVisible());
    })) << "the last product on the last tile: first "
        << Host().GetFirstVisible() << " of " << PageCodes(Depth()).size() << ", " << ShownCodes(Depth()).size()
        << " shown, last shown " << (ShownCodes(Depth()).empty() ? 0 : ShownCodes(Depth()).back()) << " last listed "
        << PageCodes(Depth()).back() << ", last tile's buy "
        << Depth().GetCell(static_cast<int>(ShownCodes(Depth()).size()) - 1)->GetQuote().buy;

    // Back to the grid: the depth window hides and the grid's rows are subscribed again.
    board.ShowDeepReport(1);
    EXPECT_FALSE(Depth().IsWindowVisible());
    ASSERT_TRUE(Until([&] { return Filled(200); }));
}

TEST_F(DepthWindowEndToEnd, AScrollSubscribesTheFeedOnlyWhenOtherTilesShow)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    gui::MessagePump::ProcessPending();
    const std::vector<int> firstScreen = ShownCodes(Depth());
    const int sent = countedMarket.subscriptions;

    // A few pixels down and back: every step tells the board, the same tiles stay on screen.
    for (const int position : {4, 8, 0}) {
        Host().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, position), 0);
        gui::MessagePump::ProcessPending();
        ASSERT_EQ(ShownCodes(Depth()), firstScreen) << "scrolled to " << position << " px";
    }
    EXPECT_EQ(countedMarket.subscriptions, sent) << "the feed already carries these codes";

    // A row down shows other products: one subscription. The quiet second after it asks the feed
    // for the page again and subscribes nothing more.
    Host().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    gui::MessagePump::ProcessPending();
    ASSERT_NE(ShownCodes(Depth()), firstScreen);
    EXPECT_EQ(countedMarket.subscriptions, sent + 1);
    const int pagesAsked = countedMarket.pageRequests;
    ASSERT_TRUE(Until([&] { return countedMarket.pageRequests > pagesAsked; }))
        << "the quiet second asks the feed again";
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(countedMarket.subscriptions, sent + 1);
}

TEST_F(DepthWindowEndToEnd, RestoringASavedTilePageAsksTheFeedForThePageOnce)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    const std::unique_ptr<ReportLayoutRecord> record = board.SaveLayout();
    for (const bool fromGrid : {true, false}) {
        board.ShowDeepReport(fromGrid ? 1 : 0);
        gui::MessagePump::ProcessPending();
        const int before = countedMarket.pageRequests;
        ASSERT_TRUE(board.LoadLayout(record.get(), sizeof(ReportLayoutRecord)));
        EXPECT_EQ(countedMarket.pageRequests, before + 1) << (fromGrid ? "from the grid" : "from the tiles");
        EXPECT_FALSE(board.IsGridMode());
    }
}

TEST_F(DepthWindowEndToEnd, TheBoardMenusSwitchBetweenTheGridAndTheTiles)
{
    StartBoard(200);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    Grid().SelectRow(1);
    RightClick(board, CReportView::kCmdShowTradeCells);
    gui::MessagePump::ProcessPending();
    ASSERT_FALSE(board.IsGridMode()) << "the grid menu's trade cells";
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));

    // A right click on the tiles shows the depth menu with the tiles checked; its quote list goes
    // back to the grid.
    std::vector<MenuItem> items;
    int selectedCode = 0;
    {
        gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
            for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
                const UINT id = request.menu->GetMenuItemID(position);
                const UINT state = request.menu->GetMenuState(id, MF_BYCOMMAND);
                items.push_back({id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
            }
            selectedCode = board.GetSelectedSymbol();
            return CReportView::kCmdShowQuoteList;
        });
        Host().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
        Host().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
        Host().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        gui::MessagePump::ProcessPending();
    }
    ASSERT_FALSE(items.empty());
    const auto find = [&](UINT id) {
        return std::find_if(items.begin(), items.end(), [id](const MenuItem& item) { return item.id == id; });
    };
    ASSERT_NE(find(CReportView::kCmdShowTradeCells), items.end());
    EXPECT_TRUE(find(CReportView::kCmdShowTradeCells)->checked);
    EXPECT_FALSE(find(CReportView::kCmdShowQuoteList)->checked);
    EXPECT_TRUE(find(CReportView::kCmdEditColumns)->greyed) << "tiles have no columns";
    EXPECT_NE(find(CReportView::kCmdSpecifications), items.end());
    EXPECT_EQ(selectedCode, Depth().GetCell(0)->GetCodeId()) << "the right click selected the tile";
    EXPECT_TRUE(board.IsGridMode());
}

// The tiles take the mouse on a right press and open their menu there; the release goes to the menu.
// Once the menu has gone the tiles hold the mouse no more, so that the next click (on the page strip,
// say) reaches the window under the pointer.
TEST_F(DepthWindowEndToEnd, TheTilesMenuLeavesTheMouseFree)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return Depth().GetCell(0) != nullptr && Depth().GetCell(0)->GetCodeId() != 0; }));
    bool shown = false;
    {
        gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest&) {
            shown = true;
            return 0U;
        });
        Host().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
        Host().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
        gui::MessagePump::ProcessPending();
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(::GetCapture(), nullptr) << "the tiles still hold the mouse";
}

// The tiles' menu for a chosen tile: the dollar-index page has no contract specifications but opens
// its symbols' charts like every other category page.
TEST_F(DepthWindowEndToEnd, TheTilesMenuGreysOnlyWhatThePageLacks)
{
    ShowTiles(200);
    const struct
    {
        int page;
        bool specificationsGreyed;
    } cases[] = {{kIndices, false}, {kKeyDollar, true}};
    for (const auto& c : cases) {
        ShowPage(c.page);
        ASSERT_TRUE(Until([&] { return Depth().GetCell(0) != nullptr && Depth().GetCell(0)->GetCodeId() != 0; }))
            << c.page;
        std::vector<MenuItem> items;
        {
            gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
                for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
                    const UINT id = request.menu->GetMenuItemID(position);
                    const UINT state = request.menu->GetMenuState(id, MF_BYCOMMAND);
                    items.push_back({id, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0});
                }
                return 0U;
            });
            Host().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
            Host().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
            Host().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
            gui::MessagePump::ProcessPending();
        }
        const auto greyed = [&](UINT id) {
            const auto item =
                std::find_if(items.begin(), items.end(), [id](const MenuItem& entry) { return entry.id == id; });
            EXPECT_NE(item, items.end()) << c.page << " offers " << id;
            return item != items.end() && item->greyed;
        };
        EXPECT_EQ(greyed(CReportView::kCmdSpecifications), c.specificationsGreyed) << c.page;
        EXPECT_FALSE(greyed(CReportView::kCmdOpenKLine)) << c.page;
        EXPECT_FALSE(greyed(CReportView::kCmdOpenTickChart)) << c.page;
    }
}

// The tiles' menu ids, in order, for a right press at `point` of the tiles; empty when no menu showed.
std::vector<UINT> TilesMenuAt(CTradeVirtualWnd& host, CPoint point)
{
    std::vector<UINT> ids;
    gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
        for (int position = 0; position < request.menu->GetMenuItemCount(); ++position)
            ids.push_back(request.menu->GetMenuItemID(position));
        return 0U;
    });
    host.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    host.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(point.x, point.y));
    host.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    gui::MessagePump::ProcessPending();
    return ids;
}

// A right press on a trade button of a tile stays with the tile; elsewhere on the tile the menu shows.
TEST_F(DepthWindowEndToEnd, ATradeButtonOfTheTileKeepsItsRightClick)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    const CTradeCell& tile = *Depth().GetCell(1);
    const CRect area = tile.GetRect();
    std::optional<CPoint> onButton;
    std::optional<CPoint> offButton;
    for (int y = 2; y < area.Height() - 2; y += 3) {
        for (int x = 2; x < area.Width() - 2; x += 3) {
            std::optional<CPoint>& slot = tile.IsOnTradeButton(x, y) ? onButton : offButton;
            if (!slot)
                slot = CPoint(area.left + x, area.top + y);
        }
    }
    ASSERT_TRUE(onButton && offButton);

    EXPECT_TRUE(TilesMenuAt(Host(), *onButton).empty()) << "the trade button keeps the click";
    EXPECT_EQ(board.GetSelectedSymbol(), tile.GetCodeId()) << "the press chose the tile all the same";
    EXPECT_FALSE(TilesMenuAt(Host(), *offButton).empty()) << "the rest of the tile shows the menu";
}

// The orders item comes before the contract terms on the watch-list, metals and forex pages only.
TEST_F(DepthWindowEndToEnd, TheTilesMenuNamesTheOrdersBeforeTheContractTermsOnThreePages)
{
    ShowTiles(200);
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    ASSERT_TRUE(watchList.HasBlock(block));
    gui::MessagePump::ProcessPending();
    const struct
    {
        int page;
        bool ordersItem;
    } cases[] = {{kIndices, false}, {kKeyMetals, true}, {kKeyForex, true}, {kWatchListKey, true}, {kKeyDollar, false}};
    for (const auto& c : cases) {
        ShowPage(c.page);
        gui::MessagePump::ProcessPending();
        const std::vector<UINT> ids = TilesMenuAt(Host(), CPoint(20, 20));
        ASSERT_GE(ids.size(), 2U) << c.page;
        EXPECT_EQ(ids.back(), CReportView::kCmdSpecifications) << c.page;
        EXPECT_EQ(ids[ids.size() - 2] == CReportView::kCmdOrdersItem, c.ordersItem) << c.page;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), CReportView::kCmdOrdersItem), c.ordersItem ? 1 : 0) << c.page;
    }
}

// Without a chosen product the tiles' chart command opens the first product the tiles show, not the
// hidden grid's first row.
TEST_F(DepthWindowEndToEnd, TheChartCommandWithoutAProductTakesTheTilesFirstRow)
{
    RecordingReportHost host;
    board.SetHost(&host);
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    Host().SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    ASSERT_TRUE(Until([&] { return Host().GetFirstVisible() > 0 && TilesShow(Depth(), Host().GetFirstVisible()); }));
    int empty = -1;
    for (int index = 0; index < Depth().GetCellCount() && empty < 0; ++index) {
        if (Depth().GetCell(index)->GetCodeId() == 0)
            empty = index;
    }
    ASSERT_GE(empty, 0) << "a tile past the last product";
    Host().SelectCell(empty);
    ASSERT_EQ(board.GetSelectedSymbol(), 0);
    const int firstShown = ShownCodes(Depth()).front();
    ASSERT_NE(firstShown, PageCodes(Depth()).front());

    board.SendMessage(WM_COMMAND, CReportView::kCmdOpenKLine, 0);
    ASSERT_EQ(host.requests.size(), 1U);
    EXPECT_EQ(host.requests[0].codeId, firstShown);
    board.SetHost(nullptr);
}

// The chosen product stays chosen through a scroll of the tiles: no other product's tile is marked
// while it is scrolled away, and its own tile is marked again when it comes back.
TEST_F(DepthWindowEndToEnd, TheChosenProductKeepsItsMarkThroughAScrollOfTheTiles)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    ASSERT_TRUE(Host().SelectCell(1));
    const int chosen = Depth().GetCell(1)->GetCodeId();
    ASSERT_NE(chosen, 0);
    const auto markedCodes = [this] {
        std::vector<int> codes;
        for (int index = 0; index < Depth().GetCellCount(); ++index) {
            const CTradeCell* cell = Depth().GetCell(index);
            if (cell->IsShownFlag() && cell->IsSelected())
                codes.push_back(cell->GetCodeId());
        }
        return codes;
    };

    Host().SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    ASSERT_TRUE(Until([&] { return Host().GetFirstVisible() > 0 && TilesShow(Depth(), Host().GetFirstVisible()); }));
    const std::vector<int> shown = ShownCodes(Depth());
    const bool stillShown = std::find(shown.begin(), shown.end(), chosen) != shown.end();
    EXPECT_EQ(markedCodes(), stillShown ? std::vector<int>{chosen} : std::vector<int>{})
        << "the mark went to another product";
    EXPECT_EQ(board.GetSelectedSymbol(), stillShown ? chosen : 0);

    Host().SendMessage(WM_VSCROLL, SB_TOP, 0);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    EXPECT_EQ(markedCodes(), std::vector<int>{chosen});
    EXPECT_EQ(Host().GetSelectedIndex(), 1);
    EXPECT_EQ(board.GetSelectedSymbol(), chosen);
}

// A double click on a tile's title, as the user gives it, chooses that tile and opens the chart of
// its product, also when the tiles appeared under a pointer that has not moved since (no mouse move
// reaches the tile window before the click).
TEST_F(DepthWindowEndToEnd, ADoubleClickOnATilesTitleOpensTheChartOfItsProduct)
{
    RecordingReportHost host;
    board.SetHost(&host);
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    constexpr int kTile = 2;
    ASSERT_NE(Host().GetSelectedIndex(), kTile);
    const CTradeCell& tile = *Depth().GetCell(kTile);
    const int code = tile.GetCodeId();
    ASSERT_NE(code, 0);
    ASSERT_NE(code, board.GetSelectedSymbol());
    const CPoint title = tile.GetRects().title.CenterPoint(); // in the tile
    const QPoint point(tile.GetRect().left + title.x, tile.GetRect().top + title.y);
    ASSERT_EQ(Host().GetHoverIndex(), -1) << "no move reached the tiles";
    QTest::mouseDClick(Host().GetWidget(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(Host().GetWidget(), Qt::LeftButton, Qt::NoModifier, point);
    gui::MessagePump::ProcessPending();

    ASSERT_EQ(host.requests.size(), 1U);
    EXPECT_EQ(host.requests[0].codeId, code);
    EXPECT_EQ(host.requests[0].chartMode, 0) << "the K-line chart";
    EXPECT_TRUE(host.requests[0].apply);
    EXPECT_EQ(Host().GetSelectedIndex(), kTile);
    board.SetHost(nullptr);
}

// A host that keeps the watch-list block requests the board hands to the main view.
class BlockRequests final : public IReportHost
{
public:
    void OpenChartPage(const ChartPageRequest&) override {}
    void RunHotKeyCommand(int) override {}
    void ShowIndicator(const CString&) override {}
    void EditBlock(UINT command, int codeId) override { requests.emplace_back(command, codeId); }
    std::vector<std::pair<UINT, int>> requests;
};

// The tiles' menu adds the selected tile's product to the default block, and offers the user's
// blocks by name (the held-symbols block left out) and a new block; the watch-list page's menu offers the removal from
// its block.
TEST_F(DepthWindowEndToEnd, TheTilesMenuAddsToTheWatchListAndItsBlocks)
{
    BlockRequests host;
    board.SetHost(&host);
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    watchList.ClearBlock(block);
    std::vector<ZiXuanBlock> blocks;
    watchList.GetBlocks(blocks);
    ASSERT_FALSE(blocks.empty());

    // Right-clicks the first tile and answers the menu with `choice`; the top items' ids and the
    // names in the blocks sub-menu.
    const auto choose = [&](UINT choice) {
        std::vector<UINT> ids;
        std::vector<CString> blockNames;
        gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
            for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
                ids.push_back(request.menu->GetMenuItemID(position));
                if (CMenu* sub = request.menu->GetSubMenu(position); sub != nullptr) {
                    for (int item = 0; item < sub->GetMenuItemCount(); ++item) {
                        CString name;
                        sub->GetMenuString(static_cast<UINT>(item), name, MF_BYPOSITION);
                        blockNames.push_back(name);
                    }
                }
            }
            return choice;
        });
        Host().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
        Host().SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
        Host().SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        gui::MessagePump::ProcessPending();
        return std::pair{ids, blockNames};
    };

    const auto [ids, blockNames] = choose(CReportView::kCmdAddToDefaultBlock);
    EXPECT_NE(std::find(ids.begin(), ids.end(), CReportView::kCmdAddToDefaultBlock), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), CReportView::kCmdRemoveFromBlock), ids.end())
        << "a category page has no block to remove from";
    // The held-symbols block takes its codes from the positions only: it is not offered. The
    // default block, stored under its Chinese name, reads in the interface language (English
    // here); the trader's own blocks as named.
    const auto shown = [](const CString& stored) {
        return stored == CString(L"\u6211\u7684\u81EA\u9009") ? CString(L"My watchlist") : stored; // "我的自选"
    };
    std::vector<CString> offered;
    for (const ZiXuanBlock& each : blocks)
        if (each.name != CZiXuan::kHeldBlockName)
            offered.push_back(shown(each.name));
    ASSERT_LT(offered.size(), blocks.size()) << "the watch list holds the held-symbols block";
    ASSERT_EQ(blockNames.size(), offered.size() + 2) << "the blocks, a separator and the new block";
    for (std::size_t index = 0; index < offered.size(); ++index)
        EXPECT_EQ(blockNames[index], offered[index]);
    EXPECT_NE(std::find(blockNames.begin(), blockNames.end(), CString(L"My watchlist")), blockNames.end());
    const int tileCode = Depth().GetCell(0)->GetCodeId();
    EXPECT_TRUE(watchList.HasCode(block, tileCode)) << "the tile's product joined the default block";

    choose(CReportView::kCmdAddToBlockFirst);
    ASSERT_EQ(host.requests.size(), 1U);
    EXPECT_EQ(host.requests[0], (std::pair<UINT, int>{CReportView::kCmdAddToBlockFirst, tileCode}));

    // On the watch-list page the menu removes from the page's block instead of adding.
    ShowPage(kWatchListKey);
    gui::MessagePump::ProcessPending();
    const auto [watchIds, unused] = choose(0);
    EXPECT_EQ(std::find(watchIds.begin(), watchIds.end(), CReportView::kCmdAddToDefaultBlock), watchIds.end());
    EXPECT_NE(std::find(watchIds.begin(), watchIds.end(), CReportView::kCmdRemoveFromBlock), watchIds.end());
    board.SetHost(nullptr);
}

// A language switch gives the tiles' volume boxes the label font of the new language, as the texts
// the tiles paint take it (the English face is larger than the Chinese one).
TEST_F(DepthWindowEndToEnd, ALanguageSwitchGivesTheVolumeBoxesTheLanguagesLabelFont)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    ASSERT_GT(Depth().GetCellCount(), 0);
    const auto boxesTake = [&](HGDIOBJ font) {
        for (int index = 0; index < Depth().GetCellCount(); ++index) {
            CFont* shown = Depth().GetCell(index)->VolumeBox().GetFont();
            if (shown == nullptr || shown->GetSafeHandle() != font)
                return false;
        }
        return true;
    };
    HGDIOBJ previous = nullptr;
    for (const int language : {0, 2, 1}) {
        SCOPED_TRACE(language);
        CLangPublic::GetInstance()->SetLanguage(language);
        const HGDIOBJ label = CTradeDraw::GetInstance()->LabelFont()->GetSafeHandle();
        EXPECT_NE(label, previous) << "the languages' label fonts are alike: the test shows nothing";
        EXPECT_TRUE(Until([&] { return boxesTake(label); })) << "a volume box keeps the font of the language before";
        previous = label;
    }
}

TEST_F(DepthWindowEndToEnd, TilesPaintReadablyInBothThemesAndLanguages)
{
    StartBoard(200);
    board.DestroyWindow();
    std::vector<std::unique_ptr<CReportView>> boards;
    testing::WritePictures(
        "depth",
        [&] {
            auto tiles = std::make_unique<CReportView>();
            tiles->Create(CRect(0, 0, 640, 460), nullptr);
            tiles->ShowWindow(SW_SHOW);
            tiles->InitReportData();
            CPageWnd& pages = tiles->GetPageWnd();
            for (int position = 0; position < pages.GetPageCount(); ++position) {
                pages.SetCurPage(position);
                if (pages.GetCurPage().pageId == kIndices)
                    break;
            }
            tiles->OnShowTypeInner(true);
            tiles->ShowDeepReport(0);
            const CDeepReportWnd& depth = tiles->GetDeepReport();
            EXPECT_TRUE(Until([&] { return TilesShow(depth, 0); }));
            tiles->UpdateWindow();
            return std::unique_ptr<CWnd>(tiles.release());
        },
        [](const testing::PictureSet& set) {
            const int s = set.percent / 100;
            const std::string where = set.theme + " " + set.language + " " + std::to_string(set.percent);
            // The first tile sits 6 pixels inside the depth window (1 pixel inside the board).
            const int x = 7 * s;
            const int y = 7 * s;
            // (The board's products are not trade products here: their names show in the closed grey.)
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(x + 9 * s, y + 2 * s, 90 * s, 20 * s)), 50)
                << where << " product name";
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(x + 9 * s, y + 25 * s, 80 * s, 18 * s)), 50)
                << where << " last price";
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(x + 10 * s, y + 48 * s, 80 * s, 28 * s)), 90)
                << where << " sell price";
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(x + 108 * s, y + 48 * s, 80 * s, 28 * s)), 90)
                << where << " buy price";
            EXPECT_GT(testing::StrongestContrast(set.picture, QRect(x + 4 * s, y + 109 * s, 90 * s, 18 * s)), 50)
                << where << " low";
            // The price's digits are centred on their button: as much room on either side.
            const QRect sell(x + 3 * s, y + 50 * s, 94 * s, 24 * s);
            int left = sell.right();
            int right = sell.left();
            const int background = qGray(set.picture.pixel(sell.left() + 4 * s, sell.top()));
            for (int py = sell.top(); py <= sell.bottom(); ++py) {
                for (int px = sell.left() + 2 * s; px <= sell.right() - 2 * s; ++px) {
                    if (std::abs(qGray(set.picture.pixel(px, py)) - background) > 90) {
                        left = std::min(left, px);
                        right = std::max(right, px);
                    }
                }
            }
            ASSERT_LT(left, right) << where << " sell digits";
            EXPECT_LE(std::abs((left - sell.left()) - (sell.right() - right)), 24 * s) << where << " centred";
        });
}

TEST_F(DepthWindowEndToEnd, ThePoolReusesItsTilesAndOnlyTradableRowsReachThem)
{
    side = &partly;
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));

    // Shrinking hides tiles in the spare list; growing takes the same tiles back first.
    const int count = Depth().GetCellCount();
    ASSERT_GE(count, 5);
    std::vector<const CTradeCell*> before;
    for (int index = 0; index < count; ++index)
        before.push_back(Depth().GetCell(index));
    Depth().SetCellCount(count - 2);
    EXPECT_EQ(Depth().GetCellCount(), count - 2);
    EXPECT_EQ(Depth().GetSpareCount(), 2);
    Depth().SetCellCount(200);
    EXPECT_EQ(Depth().GetSpareCount(), 0);
    std::vector<const CTradeCell*> after;
    for (int index = 0; index < Depth().GetCellCount(); ++index)
        after.push_back(Depth().GetCell(index));
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "no tile was made anew";

    // The page's first two products stop being tradable: the tiles start with the third.
    const std::vector<int> page = PageCodes(Depth());
    partly.refusedCodes = {page[0], page[1]};
    board.RequestMarketData(false);
    const std::vector<int> shown = ShownCodes(Depth());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], page[2]);
    EXPECT_EQ(shown[1], page[3]);
}

TEST_F(DepthWindowEndToEnd, ASavedPageKeepsThePresentationAndTheSelectedTile)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    ASSERT_TRUE(Host().SelectCell(1));
    const std::unique_ptr<ReportLayoutRecord> record = board.SaveLayout();
    EXPECT_EQ(record->showGrid, 0);
    EXPECT_EQ(record->selectedCell, 1);

    board.ShowDeepReport(1);
    ASSERT_TRUE(board.IsGridMode());
    ASSERT_TRUE(board.LoadLayout(record.get(), sizeof(ReportLayoutRecord)));
    EXPECT_FALSE(board.IsGridMode()) << "the page comes back with its tiles";
    EXPECT_EQ(Host().GetSelectedIndex(), 1);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    EXPECT_EQ(board.GetSelectedSymbol(), Depth().GetCell(1)->GetCodeId());

    // A grid page's record brings the grid back.
    board.ShowDeepReport(1);
    const std::unique_ptr<ReportLayoutRecord> gridRecord = board.SaveLayout();
    EXPECT_EQ(gridRecord->showGrid, 1);
    board.ShowDeepReport(0);
    ASSERT_TRUE(board.LoadLayout(gridRecord.get(), sizeof(ReportLayoutRecord)));
    EXPECT_TRUE(board.IsGridMode());
}

TEST_F(DepthWindowEndToEnd, AChangedWatchListKeepsThePagesSortOnTheTiles)
{
    ShowTiles(200);
    ShowPage(kWatchListKey);
    gui::MessagePump::ProcessPending();
    ASSERT_FALSE(board.IsGridMode());
    board.GetPageWnd().SetPageAttr(kWatchListKey, {kWatchListKey, kFieldName, 0});

    board.SendMessage(WM_DATA_NOTIFY, DN_ZIXUAN_CODES, 0);
    EXPECT_EQ(Depth().GetSortField(), kFieldName) << "the tiles keep the page's sort field";
    EXPECT_FALSE(Depth().IsAscending());
}

TEST_F(DepthWindowEndToEnd, ABurstOfQuoteNoticesRepaintsTheTilesOnce)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    gui::MessagePump::ProcessPending();
    const int before = Depth().GetRepaintPasses();
    for (const int code : ShownCodes(Depth()))
        Depth().SendMessage(WM_DATA_NOTIFY, DN_MARKET, code);
    EXPECT_EQ(Depth().GetRepaintPasses(), before) << "nothing repainted while the burst lasts";
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(Depth().GetRepaintPasses(), before + 1);
}

// A busy flush names no code: its one notice repaints the tiles as a burst of named ones does.
TEST_F(DepthWindowEndToEnd, AFlushOfTooManyCodesToNameRepaintsTheTilesOnce)
{
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    gui::MessagePump::ProcessPending();
    const int before = Depth().GetRepaintPasses();
    Depth().SendMessage(WM_DATA_NOTIFY, DN_ALL, -1);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(Depth().GetRepaintPasses(), before + 1);
}

// A board narrower than its columns shows a scroll bar above its page strip; the bar's arrows move
// the columns 50 pixels a click, never past the end, and a board wide enough again shows every
// column from the first.
TEST_F(QuoteBoardEndToEndTest, TheHorizontalScrollBarMovesTheColumnsOfANarrowBoard)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    CScrollBar& bar = board.GetHorzBar();
    board.MoveWindow(0, 0, 1600, 700);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(bar.IsWindowVisible()) << "every column fits";

    board.MoveWindow(0, 0, 200, 700);
    gui::MessagePump::ProcessPending();
    ASSERT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(Grid().GetTopLeftNonFixedCell(TRUE).col, 0);
    auto* widget = qobject_cast<QScrollBar*>(bar.GetWidget());
    ASSERT_NE(widget, nullptr);
    ASSERT_GT(bar.GetScrollLimit(), CReportView::kHorzLineStep);
    const QPoint rightArrow(widget->width() - 3, widget->height() / 2);
    const QPoint leftArrow(3, widget->height() / 2);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, rightArrow);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(bar.GetScrollPos(), CReportView::kHorzLineStep);

    // To the end of the range, and one click more changes nothing.
    for (int click = 0; click < 40; ++click)
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, rightArrow);
    gui::MessagePump::ProcessPending();
    const int end = bar.GetScrollPos();
    EXPECT_EQ(end, bar.GetScrollLimit());
    const int lastColumns = Grid().GetTopLeftNonFixedCell(TRUE).col;
    EXPECT_GT(lastColumns, 0) << "the first columns went out on the left";
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, rightArrow);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(bar.GetScrollPos(), end);
    EXPECT_EQ(Grid().GetTopLeftNonFixedCell(TRUE).col, lastColumns);

    // The rows the grid writes keep the offset (a new batch sets the grid's range again).
    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(bar.GetScrollPos(), end);
    EXPECT_EQ(Grid().GetTopLeftNonFixedCell(TRUE).col, lastColumns);

    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, leftArrow);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(bar.GetScrollPos(), end - CReportView::kHorzLineStep);

    board.MoveWindow(0, 0, 1600, 700);
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(Grid().GetTopLeftNonFixedCell(TRUE).col, 0) << "no column stays hidden on the left";
}

// A market page brings "every code changed" and "page end" together: the board reads its page once
// for both, and shows what the page brought.
TEST_F(QuoteBoardEndToEndTest, AMarketPageIsReadOnceForItsTwoNotices)
{
    StartBoard(200, 60s); // no live quote overwrites the quote this test stores
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    gui::MessagePump::ProcessPending();
    const int code = CodeAt(Grid().GetRowCount() - 1);
    CMarketData& store = CData::GetInstance()->GetMarketData();
    MarketItem row;
    DataRequestInfo slot;
    ASSERT_TRUE(store.GetOneMarket(code, row, slot, false));
    MarketInfo quote = row.quote;
    quote.fBuy = 4321.5f;

    // What the store does with a page of the list: the quotes, then its three notices.
    const int readsBefore = board.GetPageReadCount();
    store.SaveOneMarket(code, quote, CMarketData::kModePageMulti);
    store.NotifyWnds(DN_MARKET_LIST, kIndices);
    store.NotifyWnds(DN_ALL, -1);
    store.NotifyWnds(DN_MARKET_PAGE_END, 0);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(board.GetPageReadCount() - readsBefore, 1);
    const int shownRow = board.GetGridManager().FindRowByCode(code, false);
    ASSERT_GT(shownRow, 0);
    EXPECT_EQ(Grid().GetItemText(shownRow, ColumnOf(kFieldBuy)), CString(L"4321.50"));

    // A page end alone (a page of another list) is read as well.
    store.NotifyWnds(DN_MARKET_PAGE_END, 0);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(board.GetPageReadCount() - readsBefore, 2);
}

// The board shows no depth: a depth record of a code the page does not list leaves the refresh
// timer idle; one of the page's codes, or the grid's own page change, gives the timer its read.
TEST_F(QuoteBoardEndToEndTest, OnlyNoticesOfThePagesCodesGiveTheRefreshTimerARead)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    // The test gives the timer its ticks: the board's own would read a pending refresh whenever the
    // pump runs late on a busy machine.
    board.KillTimer(CReportView::kRefreshTimer);
    board.SendMessage(WM_TIMER, CReportView::kRefreshTimer, 0);
    ASSERT_FALSE(board.IsRefreshPending());
    const std::vector<int> forex = [] {
        std::vector<int> codes;
        CData::GetInstance()->GetFenLei().GetCodeList(kKeyForex, codes);
        return codes;
    }();
    ASSERT_FALSE(forex.empty());

    CBuySellData& depth = CData::GetInstance()->GetBuySellData();
    depth.NotifyWnds(DN_BUYSELL, forex.front());
    CData::GetInstance()->GetMarketData().NotifyWnds(DN_MARKET, forex.front());
    gui::MessagePump::ProcessPending();
    EXPECT_FALSE(board.IsRefreshPending()) << "codes of another page";

    depth.NotifyWnds(DN_BUYSELL, CodeAt(3));
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(board.IsRefreshPending()) << "a code of the page";
    const int readsBefore = board.GetPageReadCount();
    board.SendMessage(WM_TIMER, CReportView::kRefreshTimer, 0);
    EXPECT_EQ(board.GetPageReadCount() - readsBefore, 1);
    EXPECT_FALSE(board.IsRefreshPending());

    board.PostMessage(WM_DATA_NOTIFY, DN_MARKET, 0); // the grid's page moved
    gui::MessagePump::ProcessPending();
    EXPECT_TRUE(board.IsRefreshPending());
}

// Rows that arrive under a focus row without a code put the code the page saved back under the
// focus, wherever the page's order has put it.
TEST_F(QuoteBoardEndToEndTest, RowsArrivingUnderAnEmptyFocusRowSelectTheCodeThePageSaved)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    const int saved = CodeAt(7);
    Grid().SelectRow(2);
    gui::MessagePump::ProcessPending();
    PageSlot* slot = board.GetPageWnd().GetPageSlot(board.GetPageWnd().GetCurPosition());
    ASSERT_NE(slot, nullptr);
    slot->symbol = saved;
    slot->saved = true;
    Grid().GetCell(2, 0)->SetData(0); // the focus row as a page switch leaves it, without a code

    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(board.GetSelectedSymbol(), saved);
    EXPECT_EQ(Grid().GetFocusCell().row, 7);
    EXPECT_EQ(slot->symbol, saved);
}

// A page without a saved code, shown for the first time: its first rows, arriving under the focus on
// the first row, put that row's symbol in the other panes.
TEST_F(QuoteBoardEndToEndTest, TheFirstRowsOfAPageWithoutASavedCodeReachTheOtherPanes)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    RecordedTradeModule module;
    Grid().SelectRow(1);
    gui::MessagePump::ProcessPending();
    PageSlot* slot = board.GetPageWnd().GetPageSlot(board.GetPageWnd().GetCurPosition());
    ASSERT_NE(slot, nullptr);
    slot->row = 1;
    slot->symbol = 0;
    const int first = CodeAt(1);
    Grid().GetCell(1, 0)->SetData(0); // the focus row as a page switch leaves it, without a code
    module.shell.shown.clear();

    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    ASSERT_FALSE(module.shell.shown.empty());
    EXPECT_EQ(module.shell.shown.back(), std::make_pair(first, 1));
}

// The rows a new dictionary brings: the other panes of the page start on the first row's symbol.
TEST_F(QuoteBoardEndToEndTest, ANewDictionaryShowsTheFirstRowsSymbolInTheOtherPanes)
{
    StartBoard(200, 60s);
    ASSERT_TRUE(Until([&] { return Filled(200); }));
    RecordedTradeModule module;
    SymbolRecordingShell& shell = module.shell;
    shell.shown.clear();
    board.SendMessage(WM_DATA_NOTIFY, DN_DICT_APPLIED, 0);
    ASSERT_FALSE(shell.shown.empty());
    EXPECT_EQ(shell.shown.front(), std::make_pair(CodeAt(1), 1));
}

// The brand's first start with "add-zixuan" on: the empty default block takes the symbols the
// brand shows, as many as a block holds, and the board opens on its last page.
TEST_F(QuoteBoardEndToEndTest, AFirstStartWithTheWatchListFillFillsTheDefaultBlockAndOpensTheLastPage)
{
    StartBoard(200, 60s);
    CString block;
    CZiXuan& watchList = DefaultBlock(block);
    watchList.ClearBlock(block);
    const std::filesystem::path settings = folder.Path("company/1/config/qkclt.ini");
    std::ifstream in(settings);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t at = text.find("add-zixuan=0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string("add-zixuan=0").size(), "add-zixuan=1");
    std::ofstream(settings, std::ios::trunc) << text;
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->CheckDisclaimerFirstShow());
    ASSERT_TRUE(CUserUsageHabit::GetInstance()->GetShowDisclaimer()) << "a first start";

    board.InitReportData();
    const std::vector<int> visible = CData::GetInstance()->GetDict().GetCodesVisibleTo(
        static_cast<std::int64_t>(marketdata::ClientSettings::CompanyMode()));
    ASSERT_GT(visible.size(), 50U);
    ASSERT_EQ(watchList.GetCodeCount(block), 50) << "a block holds 50 codes";
    for (int index = 0; index < 50; ++index)
        EXPECT_EQ(watchList.GetCodeAt(block, index), visible[static_cast<std::size_t>(index)]);
    EXPECT_EQ(board.GetPageWnd().GetCurPosition(), board.GetPageWnd().GetPageCount() - 1);

    // A block the user filled is left as it is.
    watchList.ClearBlock(block);
    watchList.AddCode(block, visible.back());
    board.InitReportData();
    EXPECT_EQ(watchList.GetCodeCount(block), 1);
}

// The pane around the board: whether it fills the main view, and the commands the board's menus
// send to the main view and to the active pane.
class SurroundingsHost final : public IReportHost
{
public:
    void OpenChartPage(const ChartPageRequest&) override {}
    void RunHotKeyCommand(int) override {}
    void ShowIndicator(const CString&) override {}
    [[nodiscard]] bool IsMaximised() const override { return maximised; }
    [[nodiscard]] bool IsFullScreen() const override { return fullScreen; }
    void PostMainViewCommand(UINT command) override { mainView.push_back(command); }
    void PostActivePaneCommand(UINT command) override { activePane.push_back(command); }
    bool maximised = false;
    bool fullScreen = true;
    std::vector<UINT> mainView;
    std::vector<UINT> activePane;
};

// An item of the tiles' menu as shown: its command and whether it is greyed.
struct TilesMenuItem
{
    UINT id;
    bool greyed;
};

// The tiles' menu a right press at (20, 20) shows, choosing `choice` (0: nothing).
std::vector<TilesMenuItem> ChooseFromTilesMenu(CTradeVirtualWnd& host, UINT choice)
{
    std::vector<TilesMenuItem> items;
    gui::ScopedPopupMenuPresenter presenter([&](const gui::PopupMenuRequest& request) {
        for (int position = 0; position < request.menu->GetMenuItemCount(); ++position) {
            const UINT state = request.menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION);
            items.push_back({request.menu->GetMenuItemID(position), (state & MF_GRAYED) != 0});
        }
        return choice;
    });
    host.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    host.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(20, 20));
    host.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
    gui::MessagePump::ProcessPending();
    return items;
}

// The tiles' menu offers the full-screen toolbar's and the news commands of the language menu in
// every language; they reach the main view and the active pane. While the pane fills the main view
// the menus grey their fourth and fifth items.
TEST_F(DepthWindowEndToEnd, TheTilesMenuSendsTheToolbarAndNewsCommandsAndGreysTwoItemsWhenMaximised)
{
    SurroundingsHost host;
    board.SetHost(&host);
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    using Item = TilesMenuItem;
    const auto choose = [&](UINT choice) { return ChooseFromTilesMenu(Host(), choice); };
    const auto position = [](const std::vector<Item>& items, UINT id) {
        const auto found = std::find_if(items.begin(), items.end(), [id](const Item& item) { return item.id == id; });
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    };

    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        CLangPublic::GetInstance()->SetLanguage(language);
        const std::vector<Item> items = choose(CReportView::kCmdHideFloatingToolbar);
        ASSERT_GE(position(items, CReportView::kCmdHideFloatingToolbar), 0);
        ASSERT_GE(position(items, CReportView::kCmdNews), 0);
        for (const Item& item : items)
            EXPECT_TRUE(item.id != CReportView::kCmdHideFloatingToolbar || !item.greyed);
    }
    EXPECT_EQ(host.mainView, (std::vector<UINT>(3, CReportView::kMainViewHideFloatingToolbar)));
    choose(CReportView::kCmdNews);
    EXPECT_EQ(host.activePane, std::vector<UINT>{CReportView::kPaneNews});

    host.maximised = true;
    const std::vector<Item> maximised = choose(0);
    ASSERT_GT(maximised.size(), 5U);
    for (std::size_t index = 0; index < maximised.size(); ++index)
        EXPECT_EQ(maximised[index].greyed,
                  index == 3 || index == 4 || maximised[index].id == CReportView::kCmdEditColumns)
            << "item " << index << " (" << maximised[index].id << ")";
    host.maximised = false;
    const std::vector<Item> restored = choose(0);
    for (const std::size_t index : {3U, 4U})
        EXPECT_EQ(restored[index].greyed, restored[index].id == CReportView::kCmdEditColumns) << "item " << index;

    // The grid's menu greys the same positions.
    board.ShowDeepReport(1);
    Grid().SelectRow(2);
    host.maximised = true;
    const std::vector<MenuItem> gridItems = RightClick(board, 0);
    ASSERT_GT(gridItems.size(), 5U);
    EXPECT_TRUE(gridItems[3].greyed);
    EXPECT_TRUE(gridItems[4].greyed);
    EXPECT_FALSE(gridItems[2].greyed);
    board.SetHost(nullptr);
}

// The hide-toolbar item slides away the floating toolbar of full-screen mode: outside that mode
// there is none, and the item is greyed.
TEST_F(DepthWindowEndToEnd, TheTilesMenuGreysTheHideToolbarItemOutsideFullScreen)
{
    SurroundingsHost host;
    board.SetHost(&host);
    ShowTiles(200);
    ASSERT_TRUE(Until([&] { return TilesShow(Depth(), 0); }));
    for (const bool fullScreen : {false, true, false}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "windowed");
        host.fullScreen = fullScreen;
        const std::vector<TilesMenuItem> items = ChooseFromTilesMenu(Host(), 0);
        const auto item = std::find_if(items.begin(), items.end(), [](const TilesMenuItem& shown) {
            return shown.id == CReportView::kCmdHideFloatingToolbar;
        });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(item->greyed, !fullScreen);
        const auto news = std::find_if(items.begin(), items.end(),
                                       [](const TilesMenuItem& shown) { return shown.id == CReportView::kCmdNews; });
        ASSERT_NE(news, items.end());
        EXPECT_FALSE(news->greyed) << "the news stays in either mode";
    }
    board.SetHost(nullptr);
}

} // namespace
} // namespace pxr9::quotes
