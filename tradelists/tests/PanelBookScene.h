#pragma once
// The positions panel shown offscreen without a broker, over a trade store the test fills: the
// products' symbols, their positions (half bought, half sold, every one opened at 100) and one
// pending order beside each position, driven as the trading session drives it through the trade
// windows object. Quote(offset) moves every product's quote as a quote burst does.

#include "tradelists/DlgIndent.h"
#include "tradelists/TradeListWindows.h"

#include "testsupport/SourceTree.h"
#include "testsupport/TradingTestSupport.h"

#include "foundation/TextConvert.h"
#include "marketdata/CodeKey.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/MessagePump.h"
#include "trading/InterfaceSymbol.h"
#include "trading/TradeData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace pxr9::tradelists::testing {

inline constexpr double kOpenPrice = 100.0;

inline CString SymbolName(int product)
{
    CString name;
    name.Format(L"Q%02dUSD", product);
    return name;
}

class PanelBookScene : public ::testing::Test
{
protected:
    PanelBookScene(int products, int rowsPerProduct) : m_products(products), m_rowsPerProduct(rowsPerProduct) {}

    void SetUp() override
    {
        // The language tables beside the test program, so the panel shows its texts.
        const std::filesystem::path tables = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(tables, sandbox.Path("Glossa"), std::filesystem::copy_options::recursive);
        // The panel's button pictures where the program reads them, before the panel is built.
        for (const char* name : {"button-yellow.png", "button-yellow@2x.png", "button-blue.png", "button-blue@2x.png",
                                 "res/507.png", "res/507@2x.png"}) {
            const std::filesystem::path target = sandbox.Path(std::string("img/") + name);
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(pxr9::testing::SourceDir() / "resources/img" / name, target,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        CTextRes::DestroyInstance();
        CTradeData& store = *CTradeData::GetInstance();
        for (int product = 0; product < m_products; ++product) {
            const std::wstring source = L"Q" + std::to_wstring(10 + product);
            const PXR9_DATA_SYMBOL symbol = trading::testing::MakeSymbol(static_cast<std::uint32_t>(product + 1),
                                                                         SymbolName(product).GetString(), source);
            CInterfaceSymbol::GetInstance()->AddSymbol(symbol);
            store.UpdateProductFromSymbol(symbol);
            products.push_back(store.GetProductBySymbolName(SymbolName(product)));
            ASSERT_TRUE(products.back());
            products.back()->codeId = KeyToId(CStringToAnsi(CString(source.c_str())).c_str());
            products.back()->buyPrice = kOpenPrice + 0.5;
            products.back()->sellPrice = kOpenPrice;
        }
        store.GetAccount().AccID = 80001;
        store.GetAccount().Balance = 100000;
        windows.CreateAll(nullptr);
        ASSERT_NE(nullptr, windows.PanelWindow());
        Panel().SetWindowPos(nullptr, 0, 0, 1200, 360, SWP_NOZORDER);
        Panel().ShowWindow(SW_SHOW);
        std::uint32_t id = 1;
        for (int product = 0; product < m_products; ++product) {
            for (int i = 0; i < m_rowsPerProduct; ++i, ++id) {
                auto row = std::make_shared<TradePositionRow>();
                row->row.id.Set(std::to_wstring(id));
                row->row.code.Set(CStringToAnsi(SymbolName(product)));
                row->row.lots = 1;
                row->row.dir = static_cast<std::uint8_t>(i % 2 == 0 ? 1 : 0);
                row->row.openprice = kOpenPrice;
                row->SetProduct(products[static_cast<std::size_t>(product)]);
                store.Book().AddPositionRow(row);
                rows.push_back(row);
                Session().InsertChiCangList(row->row);

                PXR9_DATA_ORDER order{};
                order.id = 1000 + id;
                order.symbol.Set(SymbolName(product).GetString());
                order.dir = row->row.dir;
                order.type = 2;
                order.volume = 1;
                order.price = kOpenPrice - 5;
                store.Book().AddOrUpdateOrder(order);
                Session().InsertOrderList(order);
            }
        }
        Quote(0.0);
    }
    void TearDown() override
    {
        windows.DestroyAll();
        CTradeData& store = *CTradeData::GetInstance();
        store.Book().ClearPositionRows();
        store.Book().ClearOrders();
        store.ClearProducts();
        CInterfaceSymbol::GetInstance()->Clear();
        CTextRes::DestroyInstance();
    }

    trading::IPositionsPanel& Session() { return windows; }
    CDlgIndent& Panel() { return windows.Panel(); }

    // Every product's quote moves to the open price plus the offset, as the trading session hands
    // it on (prices and profits in the store first), then the panel repaints.
    void Quote(double offset)
    {
        QueueQuote(offset);
        gui::MessagePump::ProcessPending();
        Panel().UpdateWindow();
    }

    // The same burst handed to the panel, which has not taken it yet.
    void QueueQuote(double offset)
    {
        CTradeData& store = *CTradeData::GetInstance();
        double floating = 0;
        for (std::size_t product = 0; product < products.size(); ++product) {
            TradeProduct& traded = *products[product];
            traded.buyPrice = kOpenPrice + offset + 0.5;
            traded.sellPrice = kOpenPrice + offset;
            for (std::size_t i = 0; i < static_cast<std::size_t>(m_rowsPerProduct); ++i) {
                PXR9_CHICANG_INDENT& row = rows[product * static_cast<std::size_t>(m_rowsPerProduct) + i]->row;
                row.closeprice = row.dir == 1 ? traded.sellPrice : traded.buyPrice;
                row.profit = (row.closeprice - row.openprice) * 100 * (row.dir == 1 ? 1 : -1);
                row.totalprofit = row.profit;
                floating += row.profit;
            }
            store.m_dFloatingProfitTotal = floating;
            QuoteRecord quote;
            quote.buy = static_cast<float>(traded.buyPrice);
            quote.sell = static_cast<float>(traded.sellPrice);
            quote.codeId = traded.codeId;
            quote.symbolName = SymbolName(static_cast<int>(product));
            Session().UpdateOrderList(traded.name, 0);
            Session().RefreshChiCangList(quote, traded.codeId, quote.symbolName);
            Session().UpdateAccountInfo();
        }
    }

    const int m_products;
    const int m_rowsPerProduct;
    trading::testing::TradingSandbox sandbox;
    TradeListWindows windows;
    std::vector<TradeProductPtr> products;
    std::vector<TradePositionRowPtr> rows;
};

} // namespace pxr9::tradelists::testing
