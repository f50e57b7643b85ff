// The order dialog open on a product for a new market order: one quote arriving as the trading
// session hands it to the order windows (the trade windows object the program gives the session),
// and the dialog repainted into its surface. The quote's
// bid and ask alternate between two prices, so the prices, their tick colour and the slippage
// window change on every step. The baseline paints the same texts and rectangles as the market
// panel straight into a QImage of the dialog's size.

#include "bench/support/BenchSymbols.h"
#include "bench/support/BenchmarkTeardown.h"
#include "marketdata/CodeKey.h"
#include "orders/DlgOdd.h"
#include "platform/core/Paths.h"
#include "platform/gui/MessagePump.h"
#include "tradelists/TradeListWindows.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"
#include "trading/OrderWindows.h"
#include "trading/session/EmbeddedTradeWindows.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

constexpr double kBid = 2000.00;
constexpr double kAsk = 2000.50;

// The language tables and images are copied beside the programs, not beside the benchmarks.
CString ResourceDir()
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return CString((exe.parent_path().parent_path() / "bin").c_str());
}

PXR9_DATA_SYMBOL GoldSymbol()
{
    return pxr9::bench::MakeSymbol(1, L"XAUUSD", L"XAU");
}

QuoteRecord Quote(int codeId, double offset)
{
    QuoteRecord quote;
    quote.buy = kAsk + offset;
    quote.sell = kBid + offset;
    quote.last = kBid + offset;
    quote.codeId = codeId;
    quote.symbolName = L"XAUUSD";
    return quote;
}

// The dialog shown for a buy at market on XAUUSD, painted once.
struct DialogScene
{
    pxr9::core::ScopedAppDir appDir{ResourceDir()};
    pxr9::tradelists::TradeListWindows windows;
    int codeId = 0;

    DialogScene()
    {
        const PXR9_DATA_SYMBOL symbol = GoldSymbol();
        CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
        CTradeData::GetInstance()->UpdateProductFromSymbol(symbol);
        codeId = KeyToId("XAU");
        windows.CreateAll(nullptr);
        Orders().RefreshOrderQuote(Quote(codeId, 0), L"XAUUSD");
        pxr9::trading::session::OrderWndParam param;
        param.codeId = codeId;
        param.tradeName = L"XAUUSD";
        param.orderKind = 0;
        param.direction = pxr9::qkconnect::TradeDirection::kBuy;
        windows.OpenOrder(param);
        Paint();
    }
    ~DialogScene() { windows.DestroyAll(); }

    // What the trading session calls with every quote.
    pxr9::trading::IOrderWindows& Orders() { return windows; }
    CDlgOdd& Dialog() { return windows.OrderDialog(); }

    void Paint()
    {
        pxr9::gui::MessagePump::ProcessPending();
        Dialog().UpdateWindow();
    }
};

DialogScene& Scene()
{
    return pxr9::bench::KeptScene<DialogScene>();
}

void BM_OrderDialog_QuoteToRepaint(benchmark::State& state)
{
    DialogScene& scene = Scene();
    bool up = false;
    for (auto _ : state) {
        scene.Orders().RefreshOrderQuote(Quote(scene.codeId, up ? 0.25 : 0), L"XAUUSD");
        scene.Paint();
        up = !up;
    }
}
BENCHMARK(BM_OrderDialog_QuoteToRepaint)->Unit(benchmark::kMicrosecond);

// The market panel's texts (tabs, close box, labels, prices, ranges, margin) and rectangles
// (header, active tab, frame, edit borders) drawn straight into a QImage of the dialog's size.
void BM_Baseline_PanelTextsAndRectangles(benchmark::State& state)
{
    Scene();
    constexpr int kTexts = 15;
    constexpr int kRectangles = 6;
    QImage image(CDlgOdd::kWidth, CDlgOdd::kCollapsedHeight, QImage::Format_RGB32);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(14);
    const QString texts[] = {QStringLiteral("2000.00"), QStringLiteral("2000.25")};
    bool up = false;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), QColor(37, 37, 38));
        for (int i = 0; i < kRectangles; ++i)
            painter.fillRect(20 + i * 60, 30 + i * 10, 110, 21, QColor(60, 60, 60));
        painter.setPen(QColor(238, 238, 238));
        for (int i = 0; i < kTexts; ++i)
            painter.drawText(QRect(23 + (i % 3) * 130, 40 + (i / 3) * 30, 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
                             texts[up ? 1 : 0]);
        up = !up;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Baseline_PanelTextsAndRectangles)->Unit(benchmark::kMicrosecond);

} // namespace
