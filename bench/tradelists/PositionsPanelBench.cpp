// The positions panel with 500 open positions and 500 pending orders over 50 products, in the
// trade store and on the panel, as the trading session drives it through the trade windows
// object: one burst is every product's quote changed once (the store's prices and profits moved,
// then the session's RefreshChiCangList, UpdateOrderList and UpdateAccountInfo for the product),
// then the panel repainted. The baseline writes the same cells' texts straight into a plain grid
// of strings and paints them into a QImage of the panel's size.

#include "bench/support/BenchSymbols.h"
#include "bench/support/BenchmarkTeardown.h"
#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "platform/core/Paths.h"
#include "platform/gui/MessagePump.h"
#include "tradelists/DlgIndent.h"
#include "tradelists/ListFormat.h"
#include "tradelists/PositionsList.h"
#include "tradelists/TradeListWindows.h"
#include "trading/InterfaceSymbol.h"
#include "trading/PositionsPanel.h"
#include "trading/TradeData.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <benchmark/benchmark.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr int kProducts = 50;
constexpr int kRowsPerProduct = 10; // 500 positions and 500 orders
constexpr double kBasePrice = 100.0;
constexpr int kPanelWidth = 1200;
constexpr int kPanelHeight = 360;

CString ResourceDir()
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return CString((exe.parent_path().parent_path() / "bin").c_str());
}

CString SymbolName(int product)
{
    CString name;
    name.Format(L"P%02dUSD", product);
    return name;
}

std::string SourceKey(int product)
{
    return "P" + std::to_string(10 + product);
}

PXR9_DATA_SYMBOL Symbol(int product)
{
    return pxr9::bench::MakeSymbol(static_cast<std::uint32_t>(product + 1), SymbolName(product).GetString(),
                                   CString(SourceKey(product).c_str()).GetString());
}

// The panel shown at its docked size with the positions and orders of every product.
struct PanelScene
{
    pxr9::core::ScopedAppDir appDir{ResourceDir()};
    pxr9::tradelists::TradeListWindows windows;
    std::vector<TradeProductPtr> products;
    std::vector<TradePositionRowPtr> rows;
    double offset = 0;

    PanelScene()
    {
        CTradeData& store = *CTradeData::GetInstance();
        for (int product = 0; product < kProducts; ++product) {
            const PXR9_DATA_SYMBOL symbol = Symbol(product);
            CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
            store.UpdateProductFromSymbol(symbol);
            products.push_back(store.GetProductBySymbolName(SymbolName(product)));
            products.back()->codeId = KeyToId(SourceKey(product).c_str());
        }
        PXR9_ACCOUNT_INFO& account = store.GetAccount();
        account.AccID = 80001;
        account.Balance = 100000;
        windows.CreateAll(nullptr);
        Panel().SetWindowPos(nullptr, 0, 0, kPanelWidth, kPanelHeight, SWP_NOZORDER);
        Panel().ShowWindow(SW_SHOW);
        std::uint32_t id = 1;
        for (int product = 0; product < kProducts; ++product) {
            for (int i = 0; i < kRowsPerProduct; ++i, ++id) {
                auto row = std::make_shared<TradePositionRow>();
                CString idText;
                idText.Format(L"%u", id);
                row->row.id.Set(idText.GetString());
                row->row.code.Set(CStringToAnsi(SymbolName(product)));
                row->row.lots = 1;
                row->row.dir = static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 0);
                row->row.openprice = kBasePrice;
                row->SetProduct(products[product]);
                store.Book().AddPositionRow(row);
                rows.push_back(row);
                Session().InsertChiCangList(row->row);

                PXR9_DATA_ORDER order{};
                order.id = 100000 + id;
                order.symbol.Set(SymbolName(product).GetString());
                order.dir = row->row.dir;
                order.type = 2;
                order.volume = 1;
                order.price = kBasePrice - 5;
                store.Book().AddOrUpdateOrder(order);
                Session().InsertOrderList(order);
            }
        }
        Burst();
    }
    ~PanelScene()
    {
        windows.DestroyAll();
        // The store's records go while the record texts they hold are still there.
        CTradeData& store = *CTradeData::GetInstance();
        store.Book().ClearPositionRows();
        store.Book().ClearOrders();
        store.ClearProducts();
        CInterfaceSymbol::GetInstance()->Clear();
        rows.clear();
        products.clear();
    }

    // Every row shows its position's closing price and profit of the last burst.
    [[nodiscard]] bool RowsShowTheLastBurst()
    {
        WgtDll::CGridCtrl2& grid = Panel().PositionsGrid();
        if (grid.GetRowCount() != static_cast<int>(rows.size()) + 1)
            return false;
        for (int gridRow = 1; gridRow < grid.GetRowCount(); ++gridRow) {
            const auto id =
                std::wcstoul(grid.GetItemText(gridRow, pxr9::tradelists::PositionsList::kIdColumn), nullptr, 10);
            const PXR9_CHICANG_INDENT& row = rows.at(id - 1)->row;
            if (grid.GetItemText(gridRow, pxr9::tradelists::PositionsList::kClosePriceColumn) !=
                    pxr9::tradelists::FormatListPrice(row.closeprice, 2) ||
                grid.GetItemText(gridRow, pxr9::tradelists::PositionsList::kProfitColumn) !=
                    pxr9::tradelists::FormatCentsBiased(row.totalprofit))
                return false;
        }
        return true;
    }

    pxr9::trading::IPositionsPanel& Session() { return windows; }
    CDlgIndent& Panel() { return windows.Panel(); }

    // Every product's quote moves once, as the session hands it on, then the panel repaints.
    void Burst()
    {
        offset = offset == 0 ? 0.25 : 0;
        CTradeData& store = *CTradeData::GetInstance();
        double floating = 0;
        for (std::size_t product = 0; product < products.size(); ++product) {
            TradeProduct& traded = *products[product];
            traded.buyPrice = kBasePrice + offset + 0.5;
            traded.sellPrice = kBasePrice + offset;
            for (std::size_t i = 0; i < kRowsPerProduct; ++i) {
                PXR9_CHICANG_INDENT& row = rows[product * kRowsPerProduct + i]->row;
                row.closeprice = row.dir == 1 ? traded.sellPrice : traded.buyPrice;
                row.profit = (row.closeprice - row.openprice) * 100 * (row.dir == 1 ? 1 : -1);
                row.totalprofit = row.profit;
                floating += row.profit;
            }
            store.m_dFloatingProfitTotal = floating;
            QuoteRecord quote;
            quote.buy = static_cast<float>(traded.buyPrice);
            quote.sell = static_cast<float>(traded.sellPrice);
            quote.last = quote.sell;
            quote.codeId = traded.codeId;
            quote.symbolName = SymbolName(static_cast<int>(product));
            Session().UpdateOrderList(traded.name, 0);
            Session().RefreshChiCangList(quote, traded.codeId, quote.symbolName);
            Session().UpdateAccountInfo();
        }
        pxr9::gui::MessagePump::ProcessPending();
        Panel().UpdateWindow();
    }
};

PanelScene& Scene()
{
    return pxr9::bench::KeptScene<PanelScene>();
}

void BM_PositionsPanel_QuoteBurstToRepaint(benchmark::State& state)
{
    PanelScene& scene = Scene();
    for (auto _ : state)
        scene.Burst();
    if (!scene.RowsShowTheLastBurst())
        state.SkipWithError("a row does not show its new price and profit");
}
BENCHMARK(BM_PositionsPanel_QuoteBurstToRepaint)->Unit(benchmark::kMillisecond);

// The same changing cells (per position: closing price, stop-loss, take-profit, swap, profit; per
// order: the price's mark; the account strip's eight values) formatted into a plain grid of
// strings, then the rows a 360-pixel panel shows painted into a QImage of its size.
void BM_Baseline_PlainGridAndImage(benchmark::State& state)
{
    Scene();
    constexpr int kPositions = kProducts * kRowsPerProduct;
    constexpr int kCellsPerRow = 5;
    constexpr int kVisibleRows = 14;
    constexpr int kColumns = 12;
    std::vector<QString> cells(static_cast<std::size_t>(kPositions * kCellsPerRow + kPositions + 8));
    QImage image(kPanelWidth, kPanelHeight, QImage::Format_RGB32);
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(12);
    double offset = 0;
    for (auto _ : state) {
        offset = offset == 0 ? 0.25 : 0;
        std::size_t cell = 0;
        for (int row = 0; row < kPositions; ++row) {
            const double close = kBasePrice + offset;
            cells[cell++] = QString::number(close, 'f', 2);
            cells[cell++] = QString();
            cells[cell++] = QString();
            cells[cell++] = QString::number(0.0, 'f', 2);
            cells[cell++] = QString::number((close - kBasePrice) * 100, 'f', 2);
        }
        for (int row = 0; row < kPositions; ++row)
            cells[cell++] = QString::number(kBasePrice - 5, 'f', 2);
        for (int value = 0; value < 8; ++value)
            cells[cell++] = QString::number(100000 + offset * value, 'f', 2);
        QPainter painter(&image);
        painter.setFont(font);
        painter.fillRect(image.rect(), QColor(37, 37, 38));
        painter.setPen(QColor(238, 238, 238));
        for (int row = 0; row < kVisibleRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                painter.drawText(QRect(column * 90, 40 + row * 22, 88, 22), Qt::AlignRight | Qt::AlignVCenter,
                                 cells[static_cast<std::size_t>(row * kCellsPerRow + column % kCellsPerRow)]);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Baseline_PlainGridAndImage)->Unit(benchmark::kMillisecond);

} // namespace
