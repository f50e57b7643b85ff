// End-to-end: the quote board of a terminal logged in to the local broker's trade service over
// loopback, with quick trading switched on in the account's trade settings. The board's quick-trade
// quantity cell is edited in place as a user edits it: a click opens its list of the product's preset
// volumes (the broker's symbol records), the user picks or types a volume and presses Enter; the
// product's quick-trade quantity becomes that volume and the depth windows are told.

#include "quotes/ReportView.h"
#include "quotes/logic/QuoteRowFormat.h"
#include "quotes/logic/ReportFields.h"
#include "quotes/logic/StockPublic.h"
#include "quotes/tests/WindowPictures.h"

#include "testsupport/RecordingWindow.h"
#include "testsupport/SessionTestSupport.h"

#include "foundation/Config.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "marketdata/ZiXuan.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "sim/lib/SymbolCatalog.h"
#include "testsupport/SourceTree.h"
#include "trading/TradeData.h"
#include "ui/ComboEdit.h"
#include "ui/GridCellCombo.h"
#include "ui/GridCtrl.h"
#include "ui/InPlaceList.h"
#include "ui/LangPublic.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <ostream>
#include <set>

namespace pxr9::quotes {
namespace {

using pxr9::login::testing::RecordingWindow;
using trading::session::testing::BrokerFixture;
using trading::session::testing::PumpUntil;

class BoardVolumeEdit : public BrokerFixture
{
protected:
    void SetUp() override
    {
        BrokerFixture::SetUp();
        const std::filesystem::path source = pxr9::testing::SourceDir();
        for (const char* part : {"Glossa", "company", "config"})
            std::filesystem::copy(source / "resources" / part, sandbox.Path(part),
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::skip_existing);
        CTextRes::DestroyInstance(); // the tables read before the copy were empty
        // The brand's pages of the board join the company settings the broker fixture wrote.
        std::ifstream brand(source / "resources/company/1/config/qkclt.ini");
        const std::string settings((std::istreambuf_iterator<char>(brand)), std::istreambuf_iterator<char>());
        const std::size_t blocks = settings.find("[BLOCK]");
        ASSERT_NE(blocks, std::string::npos);
        const std::size_t next = settings.find("\n[", blocks);
        std::ofstream(sandbox.Path("company/1/config/qkclt.ini"), std::ios::app)
            << "\n"
            << settings.substr(blocks, next == std::string::npos ? std::string::npos : next - blocks + 1);
        testing::UseLanguage(2);
    }

    void TearDown() override
    {
        if (board.GetSafeHwnd() != nullptr)
            board.DestroyWindow();
        CStockPublic::ReleaseInstance();
        BrokerFixture::TearDown();
    }

    bool AdvanceUntil(const std::function<bool()>& condition)
    {
        for (int step = 0; step < 40 && !condition(); ++step) {
            Advance(500);
            PumpUntil(condition, std::chrono::milliseconds(100));
        }
        return condition();
    }

    enum class QuickTrading
    {
        Off,
        On,
    };

    // Logs in with quick trading on or off (as the account's earlier run left it) and shows the
    // user's main watch-list block holding gold and the euro on the board.
    void ShowWatchList(QuickTrading quickTrading)
    {
        sandbox.Write("UserData/80001/TradeSetting.ini",
                      quickTrading == QuickTrading::On ? "[TradeSet]\nTradeMode=1\n" : "[TradeSet]\nTradeMode=0\n");
        CConfig::GetInstance()->SetLoginAccount(L"80001", L"", 0);
        ASSERT_TRUE(CTradeData::GetInstance()->LoadTradeSetting()); // as the login window does
        LoginAndLoad();
        CTradeData& store = *CTradeData::GetInstance();
        const sim::SymbolCatalog catalog;
        for (const std::string code : {"XAUUSD", "EURUSD"}) {
            const auto spec = std::find_if(catalog.All().begin(), catalog.All().end(),
                                           [&](const sim::SymbolSpec& symbol) { return symbol.code == code; });
            ASSERT_NE(spec, catalog.All().end()) << code;
            codes.push_back(spec->codeId);
        }
        ASSERT_TRUE(AdvanceUntil([&] {
            for (const int code : codes) {
                const TradeProductPtr product = store.GetProduct(IdToKey(code));
                if (!product || !product->symbol)
                    return false;
            }
            return true;
        })) << "the broker's symbols arrive";
        trading::testing::DeliverDictionary({{codes[0], u"现货黄金"}, {codes[1], u"欧元美元"}});
        ASSERT_TRUE(AdvanceUntil([&] { return store.IsDictArrived(); }));
        CState::GetInstance()->SetTradeReconnectState(2);
        CState::GetInstance()->SetQuoteServerState(CState::kStateLoggedIn);

        CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
        const CString block = LoadLangText(11985);
        if (!watchList.HasBlock(block))
            watchList.Init();
        for (const int code : codes) {
            watchList.AddCode(block, code);
            trading::testing::StoreQuote(code, 1.5F, 1.4F);
        }
        CData::GetInstance()->GetMarketData().FlushNotify();

        CStockPublic::GetInstance()->Init();
        // The watch list's stored columns hold the quick-trade quantity (field 30), as the user's
        // configuration of an earlier run gives them; the column shows only while quick trading is on.
        ReportColumnList columns = CStockPublic::GetInstance()->GetColumnList(kWatchListKey);
        columns.push_back({kFieldQuickTradeQuantity, 65});
        CStockPublic::GetInstance()->SetColumns(kWatchListKey, columns);
        ASSERT_TRUE(board.Create(CRect(0, 0, 900, 400), nullptr));
        board.ShowWindow(SW_SHOW);
        board.InitReportData();
        CPageWnd& pages = board.GetPageWnd();
        for (int position = 0; position < pages.GetPageCount(); ++position) {
            pages.SetCurPage(position);
            if (pages.GetCurPage().pageId == kWatchListKey)
                break;
        }
        ASSERT_EQ(pages.GetCurPage().pageId, kWatchListKey);
        board.OnShowTypeInner(true);
        ASSERT_TRUE(PumpUntil([&] { return RowOf(codes[0]) > 0 && RowOf(codes[1]) > 0; }, std::chrono::seconds(10)))
            << "rows " << Grid().GetRowCount();
    }

    CGridCtrl& Grid() { return *board.GetGridManager().GetGrid(); }
    int RowOf(int code)
    {
        for (int row = Grid().GetFixedRowCount(); row < Grid().GetRowCount(); ++row)
            if (static_cast<int>(Grid().GetItemData(row, 0)) == code)
                return row;
        return -1;
    }
    // The quantity the product's quick-trade cells offer (its default lots until one was chosen).
    double QuickLots(int code) { return CTradeData::GetInstance()->GetProduct(IdToKey(code))->QuickLots(); }

    // Double-clicks the cell as a user does: that starts the editor of an editable cell.
    CInPlaceList* OpenVolumeList(int row, int column)
    {
        CRect cell;
        Grid().GetCellRect(row, column, &cell);
        QTest::mouseDClick(Grid().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
        gui::MessagePump::ProcessPending();
        auto* combo = dynamic_cast<CGridCellCombo*>(Grid().GetCell(row, column));
        if (combo == nullptr || combo->GetEditWnd() == nullptr)
            return nullptr;
        return dynamic_cast<CInPlaceList*>(combo->GetEditWnd()->GetParent());
    }

    // A click on the first row's name: the grid ends the edit in progress.
    void ClickElsewhere()
    {
        CRect name;
        Grid().GetCellRect(Grid().GetFixedRowCount(), 0, &name);
        QTest::mouseClick(Grid().GetWidget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(name.CenterPoint().x, name.CenterPoint().y));
        gui::MessagePump::ProcessPending();
    }

    std::vector<int> codes;
    CReportView board;
};

TEST_F(BoardVolumeEdit, APickedOrTypedVolumeBecomesTheProductsQuickTradeQuantityAndTheDepthWindowsAreTold)
{
    ShowWatchList(QuickTrading::On);
    const int column = board.GetGridManager().GetColumnOfField(kFieldQuickTradeQuantity);
    ASSERT_GE(column, 0) << "quick trading shows the quantity column";
    RecordingWindow depthWindow;
    CDeepReportData::GetInstance()->AddWnd(depthWindow.Handle());

    const int gold = codes[0];
    const int goldRow = RowOf(gold);
    const double euroLots = QuickLots(codes[1]);
    CInPlaceList* list = OpenVolumeList(goldRow, column);
    ASSERT_NE(list, nullptr) << "the cell's editor opened";
    std::vector<CString> offered;
    for (int item = 0; item < list->GetCount(); ++item) {
        CString text;
        list->GetLBText(item, text);
        offered.push_back(text);
    }
    EXPECT_EQ(offered, (std::vector<CString>{L"0.01", L"0.10", L"0.50", L"1.00", L"5.00"}))
        << "the broker's preset volumes";

    // The list opens on the product's quantity, its default lots (the smallest preset) while the
    // trader never chose one; Page Down steps it a page of presets on; a click on another cell ends
    // the edit.
    auto* field = qobject_cast<QLineEdit*>(list->GetEditPart()->GetWidget());
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->text(), QString("0.01"));
    QTest::keyClick(field, Qt::Key_PageDown);
    ASSERT_EQ(field->text(), QString("1.00"));
    ClickElsewhere();
    EXPECT_DOUBLE_EQ(QuickLots(gold), 1.0);
    const auto told = depthWindow.WaitForMessage(WM_DATA_NOTIFY);
    ASSERT_TRUE(told.has_value()) << "the depth windows are told";
    EXPECT_EQ(told->first, static_cast<WPARAM>(DN_TRADE_SYMBOLS));
    EXPECT_DOUBLE_EQ(QuickLots(codes[1]), euroLots) << "the other product is untouched";

    // A typed volume counts as the list takes it (two decimals); a text that is no volume above 0,
    // or one above the product's largest volume (50), changes nothing.
    struct Case
    {
        const char* typed;
        double expected;
    };
    for (const Case& item : {Case{"0.25", 0.25}, Case{"0", 0.25}, Case{"abc", 0.25}, Case{"inf", 0.25},
                             Case{"1.23456", 1.23}, Case{"75", 1.23}}) {
        list = OpenVolumeList(goldRow, column);
        ASSERT_NE(list, nullptr) << item.typed;
        field = qobject_cast<QLineEdit*>(list->GetEditPart()->GetWidget());
        field->selectAll();
        QTest::keyClicks(field, item.typed);
        ClickElsewhere();
        EXPECT_NEAR(QuickLots(gold), item.expected, 1e-9) << item.typed;
    }
    // At the board's next update the cell shows the product's quantity (a refused text goes).
    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(board.GetGridManager().GetGrid()->GetItemText(goldRow, column), CString(L"1.23"));
    CDeepReportData::GetInstance()->RemoveWnd(depthWindow.Handle());
}

// The quantity reads "---" as soon as the broker closes the product to new positions (close only);
// the other product keeps its quantity.
TEST_F(BoardVolumeEdit, TheQuantityOfAProductTheBrokerClosesReadsADash)
{
    ShowWatchList(QuickTrading::On);
    const int column = board.GetGridManager().GetColumnOfField(kFieldQuickTradeQuantity);
    ASSERT_GE(column, 0);
    const int gold = codes[0];
    CString lots;
    lots.Format(L"%.2f", QuickLots(gold));
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetItemText(RowOf(gold), column) == lots; }, std::chrono::seconds(10)))
        << "an open product shows its quantity, not " << Grid().GetItemText(RowOf(gold), column).ToUtf8();

    constexpr std::uint32_t kCloseOnly = 3;
    OnService(
        [](sim::TradeService& service) { ASSERT_TRUE(service.ChangeSymbol("XAUUSD", "tradestate", kCloseOnly)); });
    EXPECT_TRUE(AdvanceUntil([&] { return Grid().GetItemText(RowOf(gold), column) == CString(L"---"); }))
        << "shows " << Grid().GetItemText(RowOf(gold), column).ToUtf8();
    CString euroLots;
    euroLots.Format(L"%.2f", QuickLots(codes[1]));
    EXPECT_EQ(Grid().GetItemText(RowOf(codes[1]), column), euroLots);
}

// A product that stops being open for new positions without a new quote (its trade state changed in
// the trade store alone) reads "---" at the board's next update all the same.
TEST_F(BoardVolumeEdit, TheQuantityReadsADashWhenTheProductClosesWithoutANewQuote)
{
    ShowWatchList(QuickTrading::On);
    const int column = board.GetGridManager().GetColumnOfField(kFieldQuickTradeQuantity);
    ASSERT_GE(column, 0);
    const int gold = codes[0];
    CString lots;
    lots.Format(L"%.2f", QuickLots(gold));
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetItemText(RowOf(gold), column) == lots; }, std::chrono::seconds(10)));
    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    ASSERT_EQ(Grid().GetItemText(RowOf(gold), column), lots);

    constexpr std::uint32_t kCloseOnly = 3;
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(gold));
    ASSERT_TRUE(product && product->symbol);
    product->symbol->tradestate = kCloseOnly;
    board.RequestMarketData(false);
    gui::MessagePump::ProcessPending();
    EXPECT_EQ(Grid().GetItemText(RowOf(gold), column), CString(L"---"));
}

// The trade settings' confirmation tells the depth-report store's windows; the board is one of them,
// so the quantity column comes and goes without a page switch.
TEST_F(BoardVolumeEdit, TheQuantityColumnFollowsTheTradeSettingsWithoutAPageSwitch)
{
    ShowWatchList(QuickTrading::Off);
    const CGridManager& grid = board.GetGridManager();
    ASSERT_LT(grid.GetColumnOfField(kFieldQuickTradeQuantity), 0) << "no quantity column without quick trading";

    CTradeData& store = *CTradeData::GetInstance();
    store.m_tradeSettings.tradeMode = 1; // what the trade settings' OK stores, then tells
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
    EXPECT_TRUE(
        PumpUntil([&] { return grid.GetColumnOfField(kFieldQuickTradeQuantity) >= 0; }, std::chrono::seconds(10)))
        << "quick trading on shows the column";

    store.m_tradeSettings.tradeMode = 0;
    CDeepReportData::GetInstance()->NotifyWnds(DN_TRADE_SYMBOLS, 0);
    EXPECT_TRUE(
        PumpUntil([&] { return grid.GetColumnOfField(kFieldQuickTradeQuantity) < 0; }, std::chrono::seconds(10)))
        << "quick trading off hides it";
}

// With the broker's symbols on the board: the update-time column shows when each symbol's terms
// were set, and the buy and sell cells' tips read whole in English.
TEST_F(BoardVolumeEdit, TheUpdateTimeColumnShowsTheSymbolsTimeAndTheTipsReadWholeInEnglish)
{
    ShowWatchList(QuickTrading::On);
    ReportColumnList columns = CStockPublic::GetInstance()->GetColumnList(kWatchListKey);
    columns.push_back({kFieldTradeTime, 130});
    CStockPublic::GetInstance()->SetColumns(kWatchListKey, columns);
    board.OnShowTypeInner(true);
    const int timeColumn = board.GetGridManager().GetColumnOfField(kFieldTradeTime);
    ASSERT_GE(timeColumn, 0);
    for (const int code : codes) {
        const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(code));
        ASSERT_TRUE(product && product->symbol);
        ASSERT_NE(product->symbol->starttime, 0U);
        const CString time = FormatQuoteTime(static_cast<std::int64_t>(product->symbol->starttime));
        EXPECT_TRUE(
            PumpUntil([&] { return Grid().GetItemText(RowOf(code), timeColumn) == time; }, std::chrono::seconds(10)))
            << code << " shows " << Grid().GetItemText(RowOf(code), timeColumn).ToUtf8();
    }

    const CString tip = LoadLangText(11525); // quick trading by a click
    ASSERT_GT(tip.GetLength(), 4);
    for (const int field : {kFieldBuy, kFieldSell}) {
        const CGridCellBase* cell = Grid().GetCell(RowOf(codes[0]), board.GetGridManager().GetColumnOfField(field));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetOwnTipText(), tip) << field;
    }
}

// The board's header gestures end their column drag with the gesture: after a click on the
// quick-trade quantity's header (a field the board sorts itself) or a header dragged a little and
// let go over itself, the trader's bare mouse moves no column picture over the screen, and the
// columns stay where they stood.
enum class HeaderGesture
{
    ClickOnTheQuantity,
    DragLetGoOverItself,
};

const char* GestureName(HeaderGesture gesture)
{
    return gesture == HeaderGesture::ClickOnTheQuantity ? "ClickOnTheQuantity" : "DragLetGoOverItself";
}

void PrintTo(HeaderGesture gesture, std::ostream* out)
{
    *out << GestureName(gesture);
}

class BoardHeaderGesture : public BoardVolumeEdit, public ::testing::WithParamInterface<HeaderGesture>
{};

TEST_P(BoardHeaderGesture, LeavesNoColumnPictureFollowingTheMouse)
{
    ShowWatchList(QuickTrading::On);
    const int quantity = board.GetGridManager().GetColumnOfField(kFieldQuickTradeQuantity);
    const int buy = board.GetGridManager().GetColumnOfField(kFieldBuy);
    ASSERT_GT(quantity, 0);
    ASSERT_GT(buy, 0);
    std::vector<CString> titles;
    for (int column = 0; column < Grid().GetColumnCount(); ++column)
        titles.push_back(Grid().GetItemText(0, column));
    const auto shownWindows = [] {
        std::set<QWidget*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                shown.insert(widget);
        return shown;
    };
    const std::set<QWidget*> before = shownWindows();
    const auto centre = [&](int column) {
        CRect cell;
        Grid().GetCellRect(0, column, &cell);
        return QPoint(cell.CenterPoint().x, cell.CenterPoint().y);
    };
    QWidget* grid = Grid().GetWidget();
    if (GetParam() == HeaderGesture::ClickOnTheQuantity) {
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, centre(quantity));
    } else {
        const QPoint press = centre(buy);
        QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, press);
        QTest::mouseMove(grid, press + QPoint(8, 0));
        QTest::mouseMove(grid, press + QPoint(12, 0));
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, press + QPoint(12, 0));
    }
    gui::MessagePump::ProcessPending();
    for (const int dx : {10, 40, 80}) {
        QTest::mouseMove(grid, centre(buy) + QPoint(dx, 30));
        gui::MessagePump::ProcessPending();
        EXPECT_EQ(shownWindows(), before) << "no picture follows the mouse " << dx << " px on";
    }
    for (int column = 0; column < Grid().GetColumnCount(); ++column)
        EXPECT_EQ(Grid().GetItemText(0, column), titles[static_cast<std::size_t>(column)]) << column;
}

INSTANTIATE_TEST_SUITE_P(Gestures, BoardHeaderGesture,
                         ::testing::Values(HeaderGesture::ClickOnTheQuantity, HeaderGesture::DragLetGoOverItself),
                         [](const ::testing::TestParamInfo<HeaderGesture>& info) { return GestureName(info.param); });

} // namespace
} // namespace pxr9::quotes
