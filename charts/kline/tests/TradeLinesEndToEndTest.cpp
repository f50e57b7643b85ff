// End-to-end: the trading session logged in to the broker program (pxr9-sim as a process), a
// position and a pending order placed there, and a chart page of the traded symbol: both show as
// lines at their prices, dragging the order line opens the order window prefilled with the
// dropped price while nothing reaches the broker, and a close from the position line's menu that
// the broker's rules refuse says why.

#include "testsupport/MarketTestSupport.h"
#include "testsupport/OutsideBroker.h"

#include "KLineChartFixture.h"

#include "charts/kline/KLineView.h"
#include "charts/kline/PaneRange.h"
#include "charts/kline/SessionLineActions.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/State.h"
#include "outside/glossa/TextRes.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "trading/TradeData.h"
#include "trading/session/TradeTexts.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace pxr9::kline::testing {
namespace {

using pxr9::trading::session::testing::OrderRequest;
using pxr9::trading::session::testing::OutsideBrokerFixture;
using qkconnect::kOrderLimit;
using qkconnect::kOrderMarket;

constexpr double kOrderPrice = 1990.00;
constexpr UINT kCloseOrCancelItem = 1; // the line menu's close or cancel item

class TradeLinesEndToEnd : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        // The language tables beside the test program, so the session's notices carry their texts.
        const std::filesystem::path tables = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Glossa";
        std::filesystem::copy(tables, sandbox.Path("Glossa"),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        CTextRes::DestroyInstance(); // read the tables again from the sandbox
        CopyTradeLabelImages(sandbox);
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        LoginReadyForOrders(L"XAUUSD", m_code);
        if (HasFatalFailure()) {
            return;
        }

        // Day bars from 1980 to 2010 so the position (at the ask, 2000.50) and the order both show.
        std::vector<FeedKLineBar> bars;
        const std::int32_t firstDay = 1704067200; // 2024-01-01
        for (int day = 0; day < 40; ++day) {
            bars.push_back(FeedKLineBar{firstDay + day * 86400, 1995.0f, 2010.0f, 1980.0f, 2000.0f, 100.0f, 1000.0f});
        }
        const auto block = pxr9::marketdata::testing::Block(KLineDelivery{m_code, KLINE_DAY, 0, 40}, bars);
        CData::GetInstance()->GetKLineData().OnRecvKLine(m_code, KLINE_DAY,
                                                         pxr9::marketdata::testing::As<KLineDelivery>(block));

        ASSERT_TRUE(m_frame.Create(CRect(0, 0, 800, 500)));
        ASSERT_TRUE(m_view.Create(CRect(0, 0, 800, 500), &m_frame, 1));
        m_view.GetTradeLines().SetSwitches(TradeLineSwitches{true, false, true});
        m_view.GetTradeLines().SetActions(&m_actions);
    }

    // Places the position and the order at the broker as the order windows do.
    void PlacePositionAndOrder()
    {
        SendOrder({L"XAUUSD", 1, kOrderMarket, 0.01}, kRequestMarketOrder);
        ASSERT_TRUE(WaitForRows(1));
        SendOrder({L"XAUUSD", 1, kOrderLimit, 0.01, kOrderPrice}, kRequestPendingOrder);
        ASSERT_TRUE(trading::session::testing::PumpUntil(
            [] { return CTradeData::GetInstance()->Book().GetOrders().size() == 1; }));
    }

    void ShowChart()
    {
        m_view.SetSymbol(m_code, 0, 0, 0);
        m_view.GetScreen().UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
    }

    const TradeLineRecord* LineOf(int kind)
    {
        for (const TradeLineRecord& record : m_view.GetTradeLines().Lines().Records()) {
            if (record.kind == kind) {
                return &record;
            }
        }
        return nullptr;
    }

    int RowOf(double price) { return RoundPixel(m_view.GetKLineWnd().PriceToY(static_cast<float>(price), 0)); }

    int m_code = 0;
    pxr9::ui::testing::TopLevelFrame m_frame;
    CKLineView m_view;
    SessionLineActions m_actions;
};

TEST_F(TradeLinesEndToEnd, ThePositionAndThePendingOrderShowAsLinesAtTheirPrices)
{
    PlacePositionAndOrder();
    ShowChart();
    const TradeLineRecord* position = LineOf(kLinePosition);
    const TradeLineRecord* order = LineOf(kLineOrder);
    ASSERT_NE(position, nullptr);
    ASSERT_NE(order, nullptr);
    EXPECT_DOUBLE_EQ(order->price, kOrderPrice);
    EXPECT_NEAR(position->price, 2000.50, 0.005); // bought at the ask
    EXPECT_EQ(order->id, CTradeData::GetInstance()->Book().GetOrders().begin()->first);

    const QImage picture = pxr9::gui::GrabWindow(m_view.GetScreen());
    const int x = m_view.GetTradeLines().ClipRect().right - 20;
    // The chart sits under the page's title bar.
    const int top = m_view.GetScreen().GetChildRect(&m_view.GetKLineWnd()).top;
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, x, top + RowOf(kOrderPrice)), CTradeLineOverlay::kLineColour);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, x, top + RowOf(position->price)), CTradeLineOverlay::kLineColour);
}

TEST_F(TradeLinesEndToEnd, DraggingTheOrderLineOpensTheOrderWindowPrefilledAndSendsNothing)
{
    PlacePositionAndOrder();
    ShowChart();
    const TradeLineRecord* order = LineOf(kLineOrder);
    ASSERT_NE(order, nullptr);
    const std::uint32_t orderId = order->id;
    const std::string requestsBefore = Control("count order-request");
    const std::string ordersBefore = Control("orders " + std::to_string(trading::session::testing::kAccountId));

    // The order windows the test sent with are closed again: the user has none open.
    orders.orderDialogVisible = false;
    orders.closeDialogVisible = false;

    CKLineWnd& chart = m_view.GetKLineWnd();
    const int x = m_view.GetTradeLines().ClipRect().left + 300;
    const int from = RowOf(kOrderPrice);
    const int to = RowOf(2005.0);
    chart.OnMouseMove(x, from);
    ASSERT_TRUE(m_view.GetTradeLines().IsArmed());
    chart.OnLButtonDown(x, from);
    ASSERT_TRUE(m_view.GetTradeLines().IsDragging());
    chart.OnMouseMove(x, to);
    chart.OnLButtonDown(x, to);
    EXPECT_FALSE(m_view.GetTradeLines().IsDragging());
    pxr9::gui::MessagePump::ProcessPending();

    // The order window opened with the order and the dropped price, rounded to the symbol's digits.
    ASSERT_EQ(web.Count("OpenOrderForPending " + std::to_string(orderId) + " " + std::to_string(kLineOrder)), 1);
    const double dropped = chart.YToPrice(to);
    EXPECT_DOUBLE_EQ(web.pendingOrderPrice, std::round(dropped * 100) / 100);
    EXPECT_NEAR(web.pendingOrderPrice, 2005.0, 0.2);

    // Nothing was sent: the broker saw no request and keeps the order as it was, and so does the store.
    trading::session::testing::Settle();
    EXPECT_EQ(Control("count order-request"), requestsBefore);
    EXPECT_EQ(Control("orders " + std::to_string(trading::session::testing::kAccountId)), ordersBefore);
    EXPECT_DOUBLE_EQ(CTradeData::GetInstance()->Book().GetOrders().begin()->second->price, kOrderPrice);
}

// The broker stops trading gold (its trade mode 0); the trader clicks the position line's icon
// and chooses the close in its menu: the close is refused with the trade mode's text (10734), not
// the closed-market text (8029), and the broker keeps the position.
TEST_F(TradeLinesEndToEnd, ACloseFromThePositionLinesMenuThatTheBrokersRulesRefuseSaysWhy)
{
    PlacePositionAndOrder();
    ShowChart();
    ASSERT_EQ("ok", Control("symbol XAUUSD tradestate 0"));
    ASSERT_TRUE(trading::session::testing::PumpUntil([] {
        const TradeProductPtr gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
        return gold && gold->symbol && gold->symbol->tradestate == 0;
    }));
    const TradeLineRecord* position = LineOf(kLinePosition);
    ASSERT_NE(position, nullptr);
    const std::size_t before = Book().positions.size();
    neighbours.calls.clear();
    int menus = 0;
    pxr9::gui::ScopedPopupMenuPresenter menu([&](const pxr9::gui::PopupMenuRequest&) {
        ++menus;
        return kCloseOrCancelItem;
    });
    const CRect chart = m_view.GetScreen().GetChildRect(&m_view.GetKLineWnd());
    pxr9::ui::testing::Click(m_view.GetScreen(), chart.left + position->labelLeft + 3,
                             chart.top + (position->labelTop + position->labelBottom) / 2);
    pxr9::gui::MessagePump::ProcessPending();
    ASSERT_EQ(1, menus) << "the line's icon shows its menu";
    ASSERT_FALSE(trading::session::LangText(10734).IsEmpty());
    ASSERT_NE(trading::session::LangText(10734), trading::session::LangText(8029));
    const std::string refusal = "ShowMessageDlgEx " + trading::session::LangText(10734).ToUtf8() + " | ";
    EXPECT_EQ(1, neighbours.Count(refusal)) << (neighbours.calls.empty() ? "" : neighbours.calls.back());
    EXPECT_EQ(0, neighbours.Count("ShowMessageDlgEx " + trading::session::LangText(8029).ToUtf8()));
    trading::session::testing::Settle();
    EXPECT_EQ(before, Book().positions.size()) << "nothing was closed";
}

} // namespace
} // namespace pxr9::kline::testing
