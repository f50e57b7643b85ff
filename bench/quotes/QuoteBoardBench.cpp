// One quote-board update on a page of 1,000 symbols after a quote flush in which half of them
// changed, as the board meets it: the store's notices (with depth notices of codes other windows
// show), the board's refresh tick and the paint. The board fetches the sorted page from the quote
// store, formats the rows that changed and repaints the rows on screen. A market page the feed
// sends for the board's request is measured the same way, and a single whole-page read and paint
// alone. The baseline, measured in the same run, writes the same cells' texts straight into the
// grid (already formatted, no fetch, no sort, no colours) and repaints the same rows.
// The tiles' update measures the same flush shown as quick-trade tiles; its baseline, in the same
// run, draws the same tiles' texts (already formatted) into a plain image with QPainter.
//
// The stores are filled directly from the broker's own symbol and quote generators, so no network
// or feed thread runs while the benchmark measures.

#include "quotes/DeepReportWnd.h"
#include "quotes/ReportView.h"
#include "quotes/logic/StockPublic.h"
#include "testsupport/AllTradableSide.h"

#include "foundation/Config.h"
#include "marketdata/BuySellData.h"
#include "marketdata/Data.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/FenLei.h"
#include "marketdata/MarketData.h"
#include "marketdata/State.h"
#include "platform/core/Messages.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "platform/gui/MessagePump.h"
#include "sim/lib/FeedMarket.h"
#include "sim/lib/SymbolCatalog.h"
#include "sim/lib/SymbolRecords.h"
#include "trading/TradeData.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace pxr9::quotes;

constexpr int kSymbols = 1000;
constexpr int kFlushMs = 500;
// Depth records of codes the board does not list, per flush.
constexpr int kOtherCodes = 900'000'000;
constexpr int kDepthNotices = 50;

// The broker's indices and enough synthetic contracts for a page of kSymbols.
class QuoteBoardBench
{
public:
    QuoteBoardBench()
        : m_folder(WriteSettings()), m_catalog(pxr9::sim::SymbolCatalog::WithSyntheticSymbols(
                                         kSymbols - pxr9::sim::SymbolCatalog().InCategory(kKeyIndices).size())),
          m_market(m_catalog, 5)
    {
        CConfig::GetInstance()->Init();
        static_cast<void>(CTradeData::GetInstance()); // installs its own trade side, replaced below
        pxr9::marketdata::SetTradeSide(&m_tradeSide);
        CState::GetInstance()->SetAccept(true);
        CStockPublic::GetInstance()->Init();
        for (const auto* spec : m_catalog.InCategory(kKeyIndices))
            m_codes.push_back(spec->codeId);
        DeliverDictionary();
        DeliverPage();
        board.Create(CRect(0, 0, 460, 700), nullptr);
        board.ShowWindow(SW_SHOW);
        board.InitReportData();
        CPageWnd& pages = board.GetPageWnd();
        for (int position = 0; position < pages.GetPageCount(); ++position) {
            pages.SetCurPage(position);
            if (pages.GetCurPage().pageId == kKeyIndices)
                break;
        }
        board.OnShowTypeInner(true);
        pxr9::gui::MessagePump::ProcessPending();
    }

    ~QuoteBoardBench()
    {
        board.DestroyWindow();
        CTradeData::DestroyInstance();
        pxr9::marketdata::SetTradeSide(nullptr);
        CStockPublic::ReleaseInstance();
        CData::DestroyInstance();
        CConfig::ReleaseInstance();
    }

    // Every `stride`-th code gets its next quote, as one flush of the feed would bring.
    void ChangeQuotes(int stride)
    {
        m_nowMs += kFlushMs;
        CMarketData& store = CData::GetInstance()->GetMarketData();
        for (std::size_t index = m_round % 2; index < m_codes.size(); index += static_cast<std::size_t>(stride)) {
            MarketInfo quote = m_market.Quote(m_codes[index], m_nowMs);
            quote.nPriority = 1;
            store.SaveOneMarket(m_codes[index], quote, CMarketData::kModePageMulti);
            store.MarkChanged(m_codes[index]);
        }
        ++m_round;
    }

    // The quote store's flush of the changed codes, and depth records of codes the board does not
    // list (the tiles and charts of other panes subscribe them).
    void PostFlushNotices()
    {
        for (int code = kOtherCodes; code < kOtherCodes + kDepthNotices; ++code)
            CData::GetInstance()->GetBuySellData().NotifyWnds(DN_BUYSELL, code);
        CData::GetInstance()->GetMarketData().FlushNotify();
    }

    [[nodiscard]] int Rows() const { return static_cast<int>(m_codes.size()); }

    CReportView board;

    // The category's quote page in code order, as the feed answers the board's request; the store
    // posts its notices.
    void PostPage();

private:
    // A program folder whose brand shows the indices as the board's one page and names its gold and
    // silver codes as the program's own brand does, with the program's pictures, so the windows draw their skins as the
    // program does.
    static std::unique_ptr<pxr9::core::testing::TempProgramFolder> WriteSettings()
    {
        auto folder = std::make_unique<pxr9::core::testing::TempProgramFolder>("pxr9-quotes-bench");
        folder->Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=1\n");
        folder->Write("company/1/config/qkclt.ini", "[BLOCK]\nblockid1=525061\nblockname1=Indices\n"
                                                    "[CONFIGVALUE]\ncode-xauusd=XAUUSD\ncode-xagusd=XAGUSD\n");
        std::filesystem::create_directories(folder->Path("img"));
        std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "img" / "res", folder->Path("img/res"),
                              std::filesystem::copy_options::recursive);
        return folder;
    }

    void DeliverPage()
    {
        PostPage();
        pxr9::gui::MessagePump::ProcessPending();
    }

    void DeliverDictionary()
    {
        std::vector<DictRecord> records;
        for (const auto* spec : m_catalog.InCategory(kKeyIndices))
            records.push_back(pxr9::sim::MakeDictRecord(*spec));
        std::vector<unsigned char> block(sizeof(DictDelivery) + records.size() * sizeof(DictRecord));
        const DictDelivery header{static_cast<std::int32_t>(records.size())};
        std::memcpy(block.data(), &header, sizeof(header));
        std::memcpy(block.data() + sizeof(header), records.data(), records.size() * sizeof(DictRecord));
        CDataInterface::GetInstance()->OnDict(reinterpret_cast<const DictDelivery*>(block.data()));
        pxr9::gui::MessagePump::ProcessPending();
    }

    std::unique_ptr<pxr9::core::testing::TempProgramFolder> m_folder;
    pxr9::sim::SymbolCatalog m_catalog;
    pxr9::sim::FeedMarket m_market;
    pxr9::quotes::testing::AllTradableSide m_tradeSide;
    std::vector<std::int32_t> m_codes;
    std::int64_t m_nowMs = 1'700'000'000'000;
    std::size_t m_round = 0;
};

void QuoteBoardBench::PostPage()
{
    std::vector<unsigned char> block(sizeof(MarketPage) + m_codes.size() * kMarketPageQuoteSize);
    const MarketPage header{kKeyIndices, 0, 1, 0, static_cast<std::uint16_t>(m_codes.size())};
    std::memcpy(block.data(), &header, sizeof(header));
    for (std::size_t index = 0; index < m_codes.size(); ++index) {
        MarketInfo quote = m_market.Quote(m_codes[index], m_nowMs);
        quote.nPriority = 1;
        std::memcpy(block.data() + sizeof(header) + index * kMarketPageQuoteSize, &quote, kMarketPageQuoteSize);
    }
    CDataInterface::GetInstance()->OnMarket(reinterpret_cast<const MarketPage*>(block.data()), 1);
}

// The board handles what waits for it, its refresh timer ticks, and the grid paints.
void RunBoardTurn(QuoteBoardBench& bench, CGridCtrl& grid)
{
    pxr9::gui::MessagePump::ProcessPending();
    bench.board.SendMessage(WM_TIMER, CReportView::kRefreshTimer, 0);
    grid.UpdateWindow();
}

// Each benchmark builds its own board, so every window is gone before the application ends.
void BM_QuoteBoard_Update(benchmark::State& state)
{
    QuoteBoardBench bench;
    CGridCtrl& grid = *bench.board.GetGridManager().GetGrid();
    const int readsBefore = bench.board.GetPageReadCount();
    for (auto _ : state) {
        state.PauseTiming();
        bench.ChangeQuotes(2);
        bench.PostFlushNotices();
        state.ResumeTiming();
        RunBoardTurn(bench, grid);
    }
    state.counters["rows"] = static_cast<double>(grid.GetRowCount() - 1);
    state.counters["reads"] =
        benchmark::Counter(bench.board.GetPageReadCount() - readsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuoteBoard_Update)->Unit(benchmark::kMillisecond);

// A market page the feed sends for the board's request: every quote of the page new.
void BM_QuoteBoard_PageReply(benchmark::State& state)
{
    QuoteBoardBench bench;
    CGridCtrl& grid = *bench.board.GetGridManager().GetGrid();
    const int readsBefore = bench.board.GetPageReadCount();
    for (auto _ : state) {
        state.PauseTiming();
        bench.ChangeQuotes(1);
        pxr9::gui::MessagePump::ProcessPending();
        bench.board.SendMessage(WM_TIMER, CReportView::kRefreshTimer, 0);
        bench.PostPage();
        state.ResumeTiming();
        RunBoardTurn(bench, grid);
    }
    state.counters["reads"] =
        benchmark::Counter(bench.board.GetPageReadCount() - readsBefore, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_QuoteBoard_PageReply)->Unit(benchmark::kMillisecond);

// One whole-page read and paint, without notices.
void BM_QuoteBoard_Refresh(benchmark::State& state)
{
    QuoteBoardBench bench;
    CGridCtrl& grid = *bench.board.GetGridManager().GetGrid();
    for (auto _ : state) {
        state.PauseTiming();
        bench.ChangeQuotes(2);
        state.ResumeTiming();
        bench.board.RequestMarketData(false);
        grid.UpdateWindow();
    }
}
BENCHMARK(BM_QuoteBoard_Refresh)->Unit(benchmark::kMillisecond);

void BM_QuoteBoard_FillBaseline(benchmark::State& state)
{
    QuoteBoardBench bench;
    CGridCtrl& grid = *bench.board.GetGridManager().GetGrid();
    const int rows = grid.GetRowCount();
    const int columns = grid.GetColumnCount();
    std::vector<CString> texts(2);
    texts[0] = L"1234.56";
    texts[1] = L"1234.57";
    std::size_t round = 0;
    for (auto _ : state) {
        const CString& text = texts[round++ % 2];
        grid.SetRedraw(FALSE);
        for (int row = 1; row < rows; ++row) {
            for (int column = 0; column < columns; ++column)
                grid.GetCell(row, column)->SetText(text);
        }
        grid.SetRedraw(TRUE);
        grid.Invalidate();
        // The same turn of the UI thread as the board's update has.
        pxr9::gui::MessagePump::ProcessPending();
        grid.UpdateWindow();
    }
}
BENCHMARK(BM_QuoteBoard_FillBaseline)->Unit(benchmark::kMillisecond);

// The same update on the quick-trade tiles: the tiles on screen take their rows from the store, a
// burst of quote notices repaints them once, and the tile host paints.
void BM_QuoteBoard_TilesUpdate(benchmark::State& state)
{
    QuoteBoardBench bench;
    bench.board.ShowDeepReport(0);
    pxr9::gui::MessagePump::ProcessPending();
    CDeepReportWnd& tiles = bench.board.GetDeepReport();
    for (auto _ : state) {
        state.PauseTiming();
        bench.ChangeQuotes(2);
        state.ResumeTiming();
        bench.board.RequestMarketData(false);
        for (int index = 0; index < tiles.GetCellCount(); ++index)
            tiles.SendMessage(WM_DATA_NOTIFY, DN_MARKET, tiles.GetCell(index)->GetCodeId());
        pxr9::gui::MessagePump::ProcessPending();
        tiles.GetHost().UpdateWindow();
    }
    state.counters["tiles"] = static_cast<double>(tiles.GetCellCount());
}
BENCHMARK(BM_QuoteBoard_TilesUpdate)->Unit(benchmark::kMillisecond);

// The least work the tiles' update needs: the texts of the same tiles (name, last price, time,
// sell and buy, low, high, spread), already formatted, drawn over each tile's background in a
// plain image; every other burst the prices change.
void BM_QuoteBoard_TilesTextBaseline(benchmark::State& state)
{
    QuoteBoardBench bench;
    bench.board.ShowDeepReport(0);
    pxr9::gui::MessagePump::ProcessPending();
    CDeepReportWnd& tiles = bench.board.GetDeepReport();
    CRect client;
    tiles.GetHost().GetClientRect(&client);
    QImage picture(client.Width(), client.Height(), QImage::Format_RGB32);
    const std::array<QString, 2> prices{QStringLiteral("1234.56"), QStringLiteral("1234.57")};
    const QFont small(QStringLiteral("Sans Serif"), 9);
    const QFont big(QStringLiteral("Sans Serif"), 20, QFont::Bold);
    std::size_t round = 0;
    for (auto _ : state) {
        const QString& price = prices[round++ % 2];
        QPainter painter(&picture);
        for (int index = 0; index < tiles.GetCellCount(); ++index) {
            const CRect& r = tiles.GetCell(index)->GetRect();
            const QRect tile(r.left, r.top, r.Width(), r.Height());
            painter.fillRect(tile, Qt::darkGray);
            painter.setFont(small);
            painter.drawText(tile.adjusted(8, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Index"));
            painter.drawText(tile.adjusted(38, 24, 0, 0), Qt::AlignLeft | Qt::AlignTop, price);
            painter.drawText(tile.adjusted(150, 24, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("12:34:56"));
            painter.drawText(tile.adjusted(36, 110, 0, 0), Qt::AlignLeft | Qt::AlignTop, price);
            painter.drawText(tile.adjusted(150, 110, 0, 0), Qt::AlignLeft | Qt::AlignTop, price);
            painter.drawText(tile.adjusted(110, 124, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("0.1"));
            painter.setFont(big);
            painter.drawText(tile.adjusted(10, 48, 0, 0), Qt::AlignLeft | Qt::AlignTop, price);
            painter.drawText(tile.adjusted(108, 48, 0, 0), Qt::AlignLeft | Qt::AlignTop, price);
        }
    }
    state.counters["tiles"] = static_cast<double>(tiles.GetCellCount());
}
BENCHMARK(BM_QuoteBoard_TilesTextBaseline)->Unit(benchmark::kMillisecond);

// The tile host paints every tile on screen.
void BM_QuoteBoard_TilesPaint(benchmark::State& state)
{
    QuoteBoardBench bench;
    bench.board.ShowDeepReport(0);
    pxr9::gui::MessagePump::ProcessPending();
    CTradeVirtualWnd& host = bench.board.GetDeepReport().GetHost();
    for (auto _ : state) {
        host.Invalidate(FALSE);
        host.UpdateWindow();
    }
}
BENCHMARK(BM_QuoteBoard_TilesPaint)->Unit(benchmark::kMicrosecond);

// The board between flushes: its 250 ms timer finds nothing pending.
void BM_QuoteBoard_IdleTick(benchmark::State& state)
{
    QuoteBoardBench bench;
    for (auto _ : state)
        bench.board.SendMessage(WM_TIMER, CReportView::kRefreshTimer, 0);
}
BENCHMARK(BM_QuoteBoard_IdleTick)->Unit(benchmark::kMicrosecond);

} // namespace
