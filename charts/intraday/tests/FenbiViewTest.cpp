/*
 * Drives a real tick-list view inside the fixture's frame window and checks how its two lists, its
 * trade panel and its collapse button react to clicks, keys, delivered ticks, live quotes and
 * setting changes. A test gives the view a code, feeds the tick store or the market data, lets the
 * posted messages run and then reads what the lists hold. That pumping step matters, because store
 * notices and pane commands are posted and a check made before it sees the earlier state. Products
 * and the data-accept state live in process-wide singletons, so set-up puts them in a known state
 * before the view is created.
 */
#include "charts/intraday/tests/TickListFixture.h"

#include "workspace/WorkspaceMessages.h"
#include "charts/intraday/FenbiView.h"
#include "charts/intraday/TickListDrawing.h"
#include "marketdata/CodeKey.h"
#include "marketdata/PriceText.h"
#include "marketdata/State.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "platform/gui/VirtualKeys.h"
#include "trading/TradeData.h"

#include <algorithm>

namespace pxr9::intraday::testing {
namespace {

// The view is a member, so each test gets its own. Its parent is the fixture's frame, which
// records the messages it receives and lets a test count them.
class FenbiViewTest : public TickListFixture
{
protected:
    void SetUp() override
    {
        TickListFixture::SetUp();
        // This has to come before Create: the shown list is expected to be active from its
        // creation, without a later call to SetActive.
        CState::GetInstance()->SetAccept(true);
        // A product left in the singleton by an earlier test would decide the end-time flag and
        // the panel height of a code that should have none.
        CTradeData::GetInstance()->ClearProducts();
        ASSERT_TRUE(view.Create(CRect(0, 0, 400, 600), &frame, 7));
    }

    void TearDown() override
    {
        CTradeData::GetInstance()->ClearProducts();
        TickListFixture::TearDown();
    }

    // Requests to flip the pane between maximised and restored, posted to the view's parent.
    int PaneToggles()
    {
        // The recorded messages are not cleared here, so the result is a running total since the
        // frame began recording. Callers expect 1 and then 2 after two toggles, or compare with a
        // count taken earlier.
        Pump();
        pxr9::gui::MessagePump::ProcessPending();
        return static_cast<int>(std::count_if(frame.userMessages.begin(), frame.userMessages.end(),
                                              [](const auto& message) { return message.first == WM_PANE_COMMAND; }));
    }

    // A trade product for the code whose symbol record has the type.
    static void AddProduct(int code, std::uint8_t symbolType)
    {
        // The symbol type is what the end-time flag follows: the first test gets flag 1 from type
        // 2 and flag 0 from type 0.
        auto symbol = std::make_shared<PXR9_DATA_SYMBOL>();
        symbol->type = symbolType;
        auto product = std::make_shared<TradeProduct>();
        product->source = IdToKey(code);
        product->symbol = symbol;
        CTradeData::GetInstance()->AddProduct(product);
    }

    void DoubleClick(CVirtualWnd& list)
    {
        // The point is taken from where the list stands on the screen now, as a layout switch
        // moves it. In the full list, 70 below the top is inside the first row, which runs from 60
        // to 80.
        const CRect rect = view.GetScreen().GetChildRect(&list);
        const CPoint point(rect.left + 20, rect.top + 70);
        pxr9::ui::testing::Click(view.GetScreen(), point.x, point.y);
        // Windows sends the second press of a double click as this message and not as another
        // button-down, so it follows a complete click at the same point.
        SendMessage(view.GetScreen().GetSafeHwnd(), WM_LBUTTONDBLCLK, 0,
                    pxr9::ui::testing::MouseMessage(point.x, point.y));
    }

    CFenbiView view;
};

TEST_F(FenbiViewTest, ShowsTheCodeOnBothListsAndTheEndTimeFlagOfItsProduct)
{
    AddProduct(kForex, 2);
    AddProduct(kStock, 0);
    // The ticks are stored before the code is set, so SetCode itself has to read them; no store
    // notice is pumped before the checks.
    DeliverTicks(kForex, 1, 50);
    view.SetCode(kForex);
    EXPECT_EQ(view.GetTickList().GetCodeId(), kForex);
    EXPECT_EQ(view.GetFullTickList().GetCodeId(), kForex);
    EXPECT_EQ(view.GetEndTimeFlag(), 1);
    EXPECT_EQ(view.GetTradePanel().GetCodeId(), kForex);
    EXPECT_EQ(view.GetScreen().GetChildRect(&view.GetTickList()).top, CTradeWndEx::kHeightWithEndTime)
        << "the list starts under the panel with its end-time row";
    EXPECT_TRUE(view.GetTickList().IsActive()) << "active from creation while the feed accepts data";
    EXPECT_GT(view.GetTickList().Ticks().nReturned, 0);
    EXPECT_FALSE(view.GetFullTickList().IsActive());
    view.SetCode(kStock);
    EXPECT_EQ(view.GetEndTimeFlag(), 0);
    EXPECT_EQ(view.GetScreen().GetChildRect(&view.GetTickList()).top, CTradeWndEx::kHeight);
    view.SetCode(kIndex); // no product at all
    EXPECT_EQ(view.GetEndTimeFlag(), 0);
}

TEST_F(FenbiViewTest, DoubleClicksSwitchLayoutsAndFlipThePane)
{
    DeliverTicks(kForex, 1, 100);
    view.SetCode(kForex);
    CFullFenBiWnd& full = view.GetFullTickList();
    // Checked beforehand so that finding it unchecked after the switch proves a reset and not
    // merely the initial state.
    full.FilterCheck().SetCheck(BST_CHECKED);

    DoubleClick(view.GetTickList());
    EXPECT_EQ(view.GetViewMode(), CFenbiView::kFullListMode);
    EXPECT_TRUE(full.IsActive());
    EXPECT_FALSE(view.GetTickList().IsActive());
    EXPECT_EQ(full.FilterCheck().GetCheck(), BST_UNCHECKED) << "the filter starts cleared";
    EXPECT_EQ(view.GetScreen().GetFocusChild(), &full) << "Page Up and Page Down reach it";
    EXPECT_GT(full.Ticks().nReturned, 0);
    EXPECT_EQ(PaneToggles(), 1);
    EXPECT_GT(view.GetScreen().GetChildRect(&full).Height(), 500) << "the full list takes the view";

    view.SendMessage(WM_KEYDOWN, 34, 1); // Page Down, forwarded by the pane
    // The anchor is -1 while the list follows the newest tick, so another value shows that the key
    // moved the page back.
    EXPECT_NE(full.GetAnchorId(), -1);

    DoubleClick(full);
    EXPECT_EQ(view.GetViewMode(), CFenbiView::kPanelMode);
    EXPECT_FALSE(full.IsActive());
    EXPECT_TRUE(view.GetTickList().IsActive());
    // The total includes the request of the first double click, so the way back adds one as well.
    EXPECT_EQ(PaneToggles(), 2);
}

TEST_F(FenbiViewTest, EscapeGoesToTheFocusedListOnly)
{
    view.SetCode(kForex);
    view.ToggleFullList();
    // Switching to the full list has already posted a request, so the Esc key is judged by whether
    // this count grows.
    const int toggles = PaneToggles();
    MSG message{};
    message.hwnd = view.GetScreen().GetSafeHwnd();
    message.message = WM_KEYDOWN;
    message.wParam = VK_ESCAPE;
    // A true result means the message was consumed here and goes no further; the letter key below
    // returns false and is left to normal dispatch.
    EXPECT_TRUE(view.PreTranslateMessage(&message)) << "the pane's own Esc is not sent";
    EXPECT_EQ(view.GetViewMode(), CFenbiView::kFullListMode);
    EXPECT_EQ(PaneToggles(), toggles);
    message.wParam = 'A';
    EXPECT_FALSE(view.PreTranslateMessage(&message));
}

TEST_F(FenbiViewTest, TheKeyboardFocusGoesOnToTheListsScreen)
{
    view.SetCode(kForex);
    view.SetFocus();
    // The focus is handed on through a pending message, so it is read only after the queue has
    // run.
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(CWnd::GetFocus(), &view.GetScreen()) << "so the focused list gets Page Up and Page Down";
}

TEST_F(FenbiViewTest, TheCollapseButtonLeavesTheFullListAndDoesNothingWithoutAMainView)
{
    view.SetCode(kForex);
    CPngButtonEx& button = view.CollapseButton();
    ASSERT_TRUE(button.IsWindowVisible());
    pxr9::ui::testing::Click(button, 5, 5);
    // The queues are run before checking that nothing happened; otherwise a fold still waiting as
    // a posted command would go unnoticed.
    Pump();
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(view.IsCollapsed()) << "no main view, no column to fold";
    EXPECT_TRUE(view.GetScreen().IsWindowVisible());
    view.ToggleFullList();
    EXPECT_FALSE(button.IsWindowVisible()) << "it would stand over the full-page list's rows";
    view.ToggleFullList();
    EXPECT_TRUE(button.IsWindowVisible());
}

TEST_F(FenbiViewTest, StoreNoticesReachTheShownList)
{
    view.SetCode(kForex);
    EXPECT_EQ(view.GetTickList().Ticks().nReturned, -1) << "nothing stored yet";
    DeliverTicks(kForex, 1, 30); // the store posts its notice to the view
    Pump();
    EXPECT_GT(view.GetTickList().Ticks().nReturned, 0);
}

// Live ticks reach the lists paced: the first at once, those within the interval after it together
// when the interval is over, none of them left out.
TEST_F(FenbiViewTest, LiveTicksWithinTheIntervalReachTheListsTogetherAtItsEnd)
{
    view.SetCode(kForex);
    DeliverTicks(kForex, 1, 30);
    Pump();
    const auto newest = [this] {
        // The shown ticks are the nReturned entries from nStart on. With nStart 4 and nReturned 10
        // the newest is entry 13. An empty or unread list yields a default item, so the index
        // never falls before the start.
        const TickBuffer& ticks = view.GetTickList().Ticks();
        return ticks.nReturned > 0 ? ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)]
                                   : TickItem{};
    };
    const auto live = [this](float price, int second) {
        // The 30 delivered ticks come first, so live times start at 31 seconds to stay newer than
        // them.
        MarketInfo quote = MakeQuote(kForex, kForexKey, price, kFirstTickTime + 30 + second);
        Ticks().AddLiveTick(kForex, quote);
        pxr9::gui::MessagePump::ProcessPending();
    };
    // Without this pause the first live tick would fall within the interval that the delivery's
    // own refresh began, and would be held too.
    sandbox.clock->Advance(1000); // a quiet spell since the delivery
    live(1.5f, 1);
    EXPECT_FLOAT_EQ(newest().fPrice, 1.5f) << "the first live tick shows at once";
    live(1.6f, 2);
    live(1.7f, 3);
    EXPECT_FLOAT_EQ(newest().fPrice, 1.5f) << "ticks within the interval are held";
    // No further tick arrives after the clock moves, so the two held ones have to be brought in by
    // the refresh that was left waiting.
    sandbox.clock->Advance(LiveRefreshPacer::kDefaultIntervalMs);
    pxr9::gui::MessagePump::ProcessPending();
    const TickBuffer& ticks = view.GetTickList().Ticks();
    ASSERT_GE(ticks.nReturned, 3);
    const auto at = [&ticks](int fromNewest) {
        return ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1 - fromNewest)].fPrice;
    };
    EXPECT_FLOAT_EQ(at(0), 1.7f);
    EXPECT_FLOAT_EQ(at(1), 1.6f) << "no held tick is left out";
    EXPECT_FLOAT_EQ(at(2), 1.5f);
}

// A busy flush names no code: more changed codes than the store notices one by one, and the
// quick-trade panel shows the newest prices as it does after a quiet one.
TEST_F(FenbiViewTest, TheTradePanelShowsTheNewestPricesAfterAFlushOfManyCodes)
{
    // A product of the trade side: the quotes' bid and ask are its prices.
    pxr9::marketdata::SetTradeSide(&sandbox.tradeSide);
    sandbox.tradeSide.SetProduct(kForex, pxr9::marketdata::TradeProductPricing{4, 0, 0});
    view.SetCode(kForex);
    Pump();
    // The quote counts as one changed code and the loop below marks changed - 1 others. The first
    // pass therefore flushes 3 codes, and the second 36 more than the limit for notices code by
    // code.
    for (const int changed : {3, static_cast<int>(CMarketData::kMaxPerCodeFlush) + 36}) {
        SCOPED_TRACE(changed);
        // The price differs in each pass, so a button still showing the first pass's text fails
        // the second. For 3 codes the bid is 1.375 and the ask 1.4375.
        const float bid = 1.0f + 0.125f * static_cast<float>(changed);
        MarketInfo quote = MakeQuote(kForex, kForexKey, bid, kFirstTickTime + changed);
        quote.fBuy = bid;
        quote.fSell = bid + 0.0625f;
        ASSERT_TRUE(Markets().SaveOneMarket(kForex, quote, CMarketData::kModeLivePush));
        for (int other = 1; other < changed; ++other)
            Markets().MarkChanged(1000 + other);
        Markets().FlushNotify();
        Pump();
        const int digits = GetSymbolDigits(kForex);
        EXPECT_NE(view.GetTradePanel().BuyButton().m_strText.Find(FormatFloatPrice(digits, bid, false)), -1)
            << view.GetTradePanel().BuyButton().m_strText.ToUtf8();
        EXPECT_NE(view.GetTradePanel().SellButton().m_strText.Find(FormatFloatPrice(digits, bid + 0.0625f, false)), -1)
            << view.GetTradePanel().SellButton().m_strText.ToUtf8();
    }
}

// The day change of the symbol's kind drops its ticks; the live quotes that follow still fill the
// list, before the feed has delivered a tick of the new day.
TEST_F(FenbiViewTest, ALiveTickAfterTheDayChangeAppearsInTheTickList)
{
    view.SetCode(kForex);
    DeliverTicks(kForex, 1, 30);
    Pump();
    ASSERT_GT(view.GetTickList().Ticks().nReturned, 0);
    // The upper part of the key, above its low 16 bits, is the symbol's kind, which is what the
    // reset takes.
    CData::GetInstance()->ResetQuotes(kForexKey >> 16);
    Pump();
    const auto live = [this](float price, int second) {
        // A full interval passes before each quote, so none is held back by the pacing and each
        // can show at once.
        sandbox.clock->Advance(LiveRefreshPacer::kDefaultIntervalMs);
        // The quote goes in through the market data and not through AddLiveTick, so the test
        // covers the whole way from a pushed quote to a row in the list.
        ASSERT_TRUE(Markets().SaveOneMarket(kForex, MakeQuote(kForex, kForexKey, price, kFirstTickTime + 100 + second),
                                            CMarketData::kModeLivePush));
        Markets().FlushNotify();
        Pump();
        pxr9::gui::MessagePump::ProcessPending();
    };
    for (const auto& [price, second] : {std::pair{1.25f, 1}, {1.5f, 2}, {1.75f, 3}})
        live(price, second);
    const TickBuffer& ticks = view.GetTickList().Ticks();
    ASSERT_GT(ticks.nReturned, 0) << "the list stays empty while quotes move";
    EXPECT_FLOAT_EQ(ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].fPrice, 1.75f);
    EXPECT_EQ(ticks.ticks[static_cast<std::size_t>(ticks.nStart + ticks.nReturned - 1)].nTime, kFirstTickTime + 103);
}

TEST_F(FenbiViewTest, ALanguageChangeShowsTheTradePanelInTheNewLanguageAtOnce)
{
    view.SetCode(kForex);
    Pump();
    CVirtualScreen& screen = view.GetScreen();
    const CRect shown = screen.GetChildRect(&view.GetTradePanel());
    const QRect panel(shown.left, shown.top, shown.Width(), shown.Height());
    const QImage chinese = pxr9::gui::GrabWindow(screen).copy(panel);

    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(2));
    // The language setting has changed by now, but it is this notice that has to make the panel
    // repaint; nothing is invalidated by the test before the next picture.
    view.SendMessage(WM_DATA_NOTIFY, DN_LANGUAGE_CHANGED, 0);
    Pump();
    const QImage notified = pxr9::gui::GrabWindow(screen).copy(panel);
    CRect whole;
    screen.GetClientRect(&whole);
    // Invalidating the whole layer gives the reference picture, which holds the new texts whether
    // or not the notice asked for a repaint.
    screen.InvalidateLayerRect(0, whole);
    Pump();
    const QImage afresh = pxr9::gui::GrabWindow(screen).copy(panel);
    // Guards the comparison below: if both languages drew alike, a panel that had not been
    // repainted would pass too.
    ASSERT_NE(chinese, afresh) << "the panel's labels read otherwise in English";
    EXPECT_EQ(notified, afresh) << "the panel still shows the texts of the language before";
}

TEST_F(FenbiViewTest, SavedStateIsTheHeaderPlaceAndARestoreShowsTheFirstSymbol)
{
    sandbox.WriteClientSettings("[CONFIGVALUE]\nfirstqueryid=8\n");
    sandbox.tradeSide.Enable(kStock);
    const std::vector<std::uint8_t> state = view.SaveState();
    EXPECT_EQ(state.size(), 136u);
    EXPECT_TRUE(std::all_of(state.begin(), state.end(), [](std::uint8_t b) { return b == 0; }));
    view.SetCode(kForex);
    // LoadState is not given the saved bytes, so the symbol it shows has to come from the
    // configured setting.
    view.LoadState();
    EXPECT_EQ(view.GetCodeId(), kStock) << "the configured first symbol, not the one shown before";
    EXPECT_EQ(view.GetTickList().GetCodeId(), kStock);
}

TEST_F(FenbiViewTest, ReRequestActivatesTheFullListOnlyWhileShown)
{
    view.SetCode(kForex);
    // Switched off first, as the list is active already and the request would otherwise have
    // nothing visible to do.
    view.GetTickList().SetActive(FALSE);
    view.ReRequestData();
    EXPECT_TRUE(view.GetTickList().IsActive());
    EXPECT_FALSE(view.GetFullTickList().IsActive());
    view.ToggleFullList();
    view.GetFullTickList().SetActive(FALSE);
    view.ReRequestData();
    EXPECT_TRUE(view.GetFullTickList().IsActive());
}

} // namespace
} // namespace pxr9::intraday::testing
