// The chart page's quick-trade column: placed right of the chart while the page's information-bar
// switch is on and the page is wide enough, stacked by the symbol's kind (price levels and quote
// rows), and following the quote store's quotes.

#include "KLineChartFixture.h"
#include "testsupport/SourceTree.h"

#include "outside/glossa/TextRes.h"

#include "charts/intraday/ChartTradeColumn.h"
#include "charts/intraday/PanelColours.h"
#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/TickPanelColours.h"
#include "charts/intraday/TradeWnd.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/MarketData.h"
#include "marketdata/PriceText.h"
#include "marketdata/QuoteBytes.h"
#include "outside/glossa/TextRes.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace pxr9::kline::testing {
namespace {

using pxr9::intraday::ChartTradeColumn;

constexpr int kFuturesCode = 9;
constexpr int kFuturesKey = 0x020301; // kind 2: five price levels, twelve quote fields
// At 900 there is room for the chart and the column together; the narrow case of 600 in the first
// test hides the column.
constexpr int kWideWidth = 900;
constexpr int kHeight = 500;

class ChartTradeColumnTest : public KLineChartFixture
{
protected:
    // The order matters: the text tables are copied before the shared text instance is dropped,
    // and both symbols are in the dictionary before a test can set one on the page. The final
    // resize makes the page wide enough for the column, so tests start with it able to show.
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits); // as the program starts its stores
        CopyLanguageTables(sandbox);
        // Drops the shared instance so that the next text lookup builds it anew from the tables
        // just copied.
        CTextRes::DestroyInstance();
        sandbox.tradeSide.Enable(kFuturesCode, L"原油"); // the name the trade side shows it under
        DeliverDict({MakeDictRecord(kCode, kCategoryKey, u"EURUSD", u"EURUSD", u"", 3),
                     MakeDictRecord(kFuturesCode, kFuturesKey, u"CL", u"Crude", u"原油", 2)});
        Resize(kWideWidth);
    }

    // Gives frame and view the same size and then drains the message queue, so that rectangles
    // read afterwards belong to the new width.
    void Resize(int width)
    {
        frame.MoveWindow(0, 0, width, kHeight);
        view.MoveWindow(0, 0, width, kHeight);
        pxr9::gui::MessagePump::ProcessPending();
    }

    // Stores a quote of the code as the feed does (a live push, or the first quote of a page) and
    // lets the store's notice reach the page.
    void Deliver(int code, const MarketInfo& quote)
    {
        CMarketData& store = CData::GetInstance()->GetMarketData();
        // A live push is tried first. When the store refuses it, the same quote is saved as a
        // page's single quote, so one helper serves both a code's first quote and its later ones.
        if (!store.SaveOneMarket(code, quote, CMarketData::kModeLivePush)) {
            store.SaveOneMarket(code, quote, CMarketData::kModePageSingle);
        }
        // Saving alone does not update the panels. The flush sends out the store's notice and the
        // two pumps let it arrive, so a test can read the panels as soon as this returns.
        CData::GetInstance()->GetMarketData().FlushNotify();
        pxr9::gui::MessagePump::ProcessPending();
        Pump();
    }

    // Puts the previous close midway between bid and ask. For 71.25 and 71.30 it is 71.275, so the
    // sell price lies above it and the buy price below, which the colour checks rely on.
    static MarketInfo Quote(int code, int key, float bid, float ask, std::int32_t time)
    {
        MarketInfo quote = MakeQuote(code, key, bid, time);
        quote.fPreClose = (bid + ask) / 2;
        quote.fBuy = bid;
        quote.fSell = ask;
        return quote;
    }

    // For a panel stacked inside the trade panel the rectangle is relative to that panel, not to
    // the page. That is why the stacking test compares the tick list's bottom with the trade
    // panel's height.
    CRect RectOf(CVirtualWnd* child) { return view.GetScreen().GetChildRect(child); }
    ChartTradeColumn& column() { return view.GetTradeColumn(); }
};

TEST_F(ChartTradeColumnTest, TheColumnStandsRightOfTheChartWhileItsSwitchIsOnAndThePageIsWide)
{
    ShowChart();
    ASSERT_TRUE(column().IsShown());
    const CRect placed = RectOf(&column().TradeWnd());
    EXPECT_EQ(placed.right, kWideWidth);
    EXPECT_EQ(placed.Width(), ChartTradeColumn::kWidth);
    EXPECT_EQ(RectOf(&view.GetKLineWnd()).right, placed.left) << "the chart ends where the column starts";

    view.OnChartCommand(kCmdInfoBar); // the switch off: the chart takes the whole width
    EXPECT_FALSE(column().IsShown());
    EXPECT_EQ(RectOf(&view.GetKLineWnd()).right, kWideWidth);
    // The command toggles, so sending it again brings the column back. The narrow case below needs
    // this: with the switch on, the width is what hides the column.
    view.OnChartCommand(kCmdInfoBar);
    EXPECT_TRUE(column().IsShown());

    Resize(600); // too narrow for a chart beside the column
    EXPECT_FALSE(column().IsShown());
    EXPECT_EQ(RectOf(&view.GetKLineWnd()).right, 600);
}

// Both symbols go through the same page one after the other, so the second pass also shows that an
// existing column is stacked again for the new kind and does not keep its old heights.
TEST_F(ChartTradeColumnTest, TheColumnIsStackedByTheSymbolsKindAfterEveryCodeChange)
{
    struct Case
    {
        int code;
        int key;
        int priceHeight; // 40 per level and one title row
        // 80 goes with the eight quote fields of the first symbol and 120 with the twelve of the
        // second.
        int quoteHeight;
    };
    for (const Case& c : {Case{kCode, kCategoryKey, 80, 80}, Case{kFuturesCode, kFuturesKey, 240, 120}}) {
        SCOPED_TRACE(c.code);
        view.SetSymbol(c.code, c.key, 0, 0);
        const CRect price = RectOf(&column().PriceWnd());
        const CRect quote = RectOf(&column().MarketWnd());
        EXPECT_EQ(price.Height(), c.priceHeight);
        EXPECT_EQ(quote.top, price.bottom + 1) << "a one-pixel separator between them";
        EXPECT_EQ(quote.Height(), c.quoteHeight);
        // Undoes the height rule: 240 / 40 - 1 gives five levels, and 80 / 40 - 1 gives one.
        EXPECT_EQ(column().PriceWnd().GetLevelCount(), c.priceHeight / 40 - 1);
        // The tick list takes the rest, showing the same code.
        const CRect ticks = RectOf(&column().TickList());
        // One more separator pixel lies here, as between the two panels above. The list then
        // reaches down to the trade panel's bottom edge.
        EXPECT_EQ(ticks.top, quote.bottom + 1);
        EXPECT_EQ(ticks.bottom, RectOf(&column().TradeWnd()).Height());
        EXPECT_EQ(column().TickList().GetCodeId(), c.code);
        EXPECT_TRUE(column().TickList().IsActive());
    }
}

// Builds the stack by hand in a host 100 high, while the upper parts need 240 + 1 + 120 + 1 = 362.
// Simple subtraction would give the tick list a height of 100 - 362 = -262; the expected result is
// an empty rectangle that starts at 362.
TEST_F(ChartTradeColumnTest, APanelShorterThanItsUpperPartsLeavesTheTickListEmptyNotNegative)
{
    CPriceWnd price;
    CMarketWnd quote;
    CFenBiWnd ticks;
    CTradeWnd stack;
    stack.m_pPriceWnd = &price;
    stack.m_pMarketWnd = &quote;
    stack.m_pTickList = &ticks;
    CVirtualScreen screen; // goes first: it only points at the panels
    ASSERT_TRUE(screen.CreateHost(CRect(0, 0, 200, 100), &frame, 77));
    screen.CreateLayer(0);
    screen.AddChild(&stack, nullptr, TRUE, CRect(0, 0, 200, 100));
    // The codes come before the layout because the heights of both panels follow from the symbol's
    // kind.
    price.SetCode(kFuturesCode);
    quote.SetCode(kFuturesCode);
    stack.RecalcLayout();
    const CRect tickRect = screen.GetChildRect(&ticks);
    EXPECT_EQ(tickRect.top, 240 + 1 + 120 + 1);
    EXPECT_EQ(tickRect.Height(), 0);
}

TEST_F(ChartTradeColumnTest, ThePricePanelShowsTheLevelOnePricesOfTheQuote)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    Deliver(kFuturesCode, Quote(kFuturesCode, kFuturesKey, 71.25f, 71.30f, DayTime(5)));
    const CPriceWnd& price = column().PriceWnd();
    EXPECT_EQ(price.BuyButton(1).m_strText, CString(L"71.25"));
    EXPECT_EQ(price.SellButton(1).m_strText, CString(L"71.30"));
    EXPECT_EQ(price.SellButton(1).m_nColourSlot, 35) << "above the previous close";
    EXPECT_EQ(price.BuyButton(1).m_nColourSlot, 37) << "below the previous close";
    // The quote carries one bid and one ask, so the deeper levels have no price and show dashes,
    // not a zero or a copy of level one.
    for (int level = 2; level <= CPriceWnd::kMaxLevels; ++level) {
        EXPECT_EQ(price.BuyButton(level).m_strText, CString(L"---")) << level;
        EXPECT_EQ(price.SellButton(level).m_strText, CString(L"---")) << level;
    }
}

// Each step delivers one quote and then names the ask that must be on show. The third step is for
// the other code, so 1.107 from the second step has to stay; the fourth shows that the panels
// still follow their own code afterwards.
TEST_F(ChartTradeColumnTest, BothPanelsFollowTheQuotesOfTheirCodeOnly)
{
    // A traded symbol: pushes carry its prices.
    sandbox.tradeSide.SetProduct(kCode, pxr9::marketdata::TradeProductPricing{3, 0, 0});
    const int digits = pxr9::intraday::GetSymbolDigits(kCode); // the symbol's own digits
    view.SetSymbol(kCode, kCategoryKey, 0, 0);
    const CPriceWnd& price = column().PriceWnd();
    const CMarketWnd& quote = column().MarketWnd();
    struct Step
    {
        int code;
        float bid;
        float ask;
        float shownAsk; // what the page's panels show afterwards
    };
    const Step steps[] = {{kCode, 1.101f, 1.103f, 1.103f},
                          {kCode, 1.105f, 1.107f, 1.107f},
                          {kFuturesCode, 71.0f, 71.1f, 1.107f}, // another code: nothing moves
                          {kCode, 1.099f, 1.100f, 1.100f}};
    for (const Step& step : steps) {
        const int key = step.code == kCode ? kCategoryKey : kFuturesKey;
        Deliver(step.code, Quote(step.code, key, step.bid, step.ask, DayTime(5)));
        EXPECT_EQ(price.SellButton(1).m_strText, FormatFloatPrice(digits, step.shownAsk, false)) << step.ask;
        // An exact float comparison holds here because the value in the table is the very one
        // delivered, with no arithmetic between.
        EXPECT_EQ(price.GetQuote().Quote().fSell, step.shownAsk);
        EXPECT_EQ(quote.GetQuote().Quote().fSell, step.shownAsk);
    }
    ASSERT_EQ(quote.Fields().size(), 8u);
    EXPECT_FALSE(quote.Fields()[0].value.IsEmpty());
}

// Every caption of the quote panel keeps clear of its value in every language: no "Prev close1898.76".
TEST_F(ChartTradeColumnTest, TheQuotePanelsCaptionsKeepClearOfTheirValuesInEveryLanguage)
{
    for (const int code : {kCode, kFuturesCode}) {
        const int key = code == kCode ? kCategoryKey : kFuturesKey;
        view.SetSymbol(code, key, 0, 0);
        // Seven-character prices such as 1898.76 make wide values, which leave the captions the
        // least room.
        Deliver(code, Quote(code, key, 1898.765f, 1899.125f, DayTime(5)));
        for (const int language : {0, 1, 2}) {
            ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language));
            // The captions are laid out again in the language just set; without the redraw the
            // check would measure those of the previous one.
            column().MarketWnd().Redraw();
            // With no fields the loop below would have nothing to find and the test would pass
            // without checking a caption.
            ASSERT_FALSE(column().MarketWnd().Fields().empty());
            for (const std::size_t crowded : column().MarketWnd().CrowdedFields()) {
                const pxr9::intraday::QuoteField& field = column().MarketWnd().Fields()[crowded];
                // Records the failure and carries on, so one run names the crowded captions of
                // both symbols in the three languages.
                ADD_FAILURE() << "code " << code << ", language " << language << ": " << field.caption.ToUtf8() << " "
                              << field.value.ToUtf8();
            }
        }
    }
    // The language belongs to a shared instance and would outlast this test, so it goes back to 0.
    ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
}

TEST_F(ChartTradeColumnTest, AMarketPriceMarkerShowsAsTheMarketPriceText)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    // A float holds 1000000000 exactly, and the previous close computed from two of them is the
    // same number, so the marker reaches the panel unrounded.
    Deliver(kFuturesCode, Quote(kFuturesCode, kFuturesKey, 1000000000.0f, 1000000000.0f, DayTime(5)));
    const CString market = LoadLangText(20932);
    // If the text were missing, two blank buttons would satisfy the comparisons below.
    ASSERT_FALSE(market.IsEmpty());
    EXPECT_EQ(column().PriceWnd().SellButton(1).m_strText, market);
    EXPECT_EQ(column().PriceWnd().BuyButton(1).m_strText, market);
}

// 7200 is two full hours of 3600 seconds, so its remainder is 0 and the panel asks again; 7201
// leaves 1 and it does not.
TEST_F(ChartTradeColumnTest, TheQuotePanelAsksTheFeedAgainOnlyForAQuoteTimeOnTheHour)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    const CMarketWnd& quote = column().MarketWnd();
    struct Case
    {
        std::int32_t time;
        bool asks;
    };
    for (const Case& c : {Case{7200, true}, Case{7201, false}}) {
        SCOPED_TRACE(c.time);
        Deliver(kFuturesCode, Quote(kFuturesCode, kFuturesKey, 71.25f, 71.30f, c.time));
        // Counted after the delivery, so requests that the delivery itself caused are not credited
        // to the direct update below.
        const std::size_t asked = sandbox.market.ziXuans.size();
        column().MarketWnd().UpdateData(kFuturesCode, FALSE);
        EXPECT_EQ(sandbox.market.ziXuans.size() > asked, c.asks);
        // The fields are filled in both cases: whether the panel asks again has no effect on what
        // it shows.
        ASSERT_EQ(quote.Fields().size(), 12u);
        EXPECT_EQ(quote.Fields()[0].value, CString(L"71.25"));
    }
}

TEST_F(ChartTradeColumnTest, ARefreshOfThePageAsksTheFeedForTheQuoteAgainAndTheBackKeepsItReading)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    // Setting the symbol can itself send requests, so the count is taken after it and a larger one
    // later is due to the refresh.
    const std::size_t asked = sandbox.market.ziXuans.size();
    view.RefreshData();
    // Stops the test if nothing was asked, since the next line reads the last entry of the list.
    ASSERT_GT(sandbox.market.ziXuans.size(), asked);
    EXPECT_EQ(sandbox.market.ziXuans.back().front().nCodeId, kFuturesCode);

    // A page at the back still follows its code's quotes when it comes to the front.
    view.Activate(FALSE);
    Deliver(kFuturesCode, Quote(kFuturesCode, kFuturesKey, 71.25f, 71.30f, DayTime(5)));
    view.Activate(TRUE);
    EXPECT_EQ(column().PriceWnd().SellButton(1).m_strText, CString(L"71.30"));
    EXPECT_TRUE(column().TickList().IsActive());
}

// Uses a page of its own, apart from the fixture's view, because it has to be destroyed in the
// middle of the test.
TEST_F(ChartTradeColumnTest, AClosedPageCancelsItsQuotePanelsRequest)
{
    auto page = std::make_unique<CKLineView>();
    ASSERT_TRUE(page->Create(CRect(0, 0, kWideWidth, kHeight), &frame, 1, 2));
    page->SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    // The number is copied while the page exists; the panel that holds it goes away with the page.
    const int request = page->GetTradeColumn().MarketWnd().GetQuote().RequestId();
    ASSERT_NE(request, 0);
    page.reset();
    // Number, code and type must all match, so a cancel recorded for some other request does not
    // count.
    const auto cancelled = [&](const CancelRequest& cancel) {
        return cancel.nRequestId == request && cancel.nCodeId == kFuturesCode && cancel.nTypeId == kFuturesKey;
    };
    EXPECT_TRUE(std::any_of(sandbox.market.cancels.begin(), sandbox.market.cancels.end(), cancelled));
}

TEST_F(ChartTradeColumnTest, PicturesOfTheColumnInBothThemes)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    MarketInfo live = Quote(kFuturesCode, kFuturesKey, 71.25f, 71.30f, DayTime(5));
    live.fHigh = 72.0f;
    live.fLow = 70.5f;
    live.fVolume = 12500;
    live.fCurVolume = 3;
    Deliver(kFuturesCode, live);
    for (const int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        ApplyTheme(theme);
        const QImage picture = Paint();
        // Layout rectangles are in logical pixels and the picture in device pixels. At a ratio of
        // 1.5, x = 100 is read at 150.
        const double ratio = picture.devicePixelRatio();
        const CRect placed = RectOf(&column().TradeWnd());
        const QImage part = picture.copy(qRound(placed.left * ratio), qRound(placed.top * ratio),
                                         qRound(placed.Width() * ratio), qRound(placed.Height() * ratio));
        part.save(QString::fromStdString(
            (pxr9::testing::PictureFolder("charts") / ("chart-trade-column-" + std::to_string(theme) + ".png"))
                .string()));
        // The background is the panel's, and the price and caption texts stand out from it.
        const COLORREF background = pxr9::intraday::PanelColour(pxr9::intraday::kPanelBackground);
        const CRect sell = view.GetScreen().GetChildRect(const_cast<CPriceButton*>(&column().PriceWnd().SellButton(1)));
        // The button sits inside the price panel, so its own rectangle gives just the size here;
        // its place in the picture comes from the node's origin.
        const CPoint origin =
            view.GetScreen().GetNodeOrigin(const_cast<CPriceButton*>(&column().PriceWnd().SellButton(1)));
        const CRect button(origin.x, origin.y, origin.x + sell.Width(), origin.y + sell.Height());
        int ink = 0;
        for (int y = button.top; y < button.bottom; ++y) {
            for (int x = button.left; x < button.right; ++x) {
                // Takes one sample per logical pixel, so the count does not grow with the device
                // ratio and the limit of 20 fits any screen.
                ink += pxr9::ui::testing::PixelAt(picture, qRound(x * ratio), qRound(y * ratio)) != background ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 20) << "the sell price is drawn";
        EXPECT_EQ(
            pxr9::ui::testing::PixelAt(picture, qRound((placed.right - 2) * ratio), qRound((placed.top + 20) * ratio)),
            background);
    }
}

// A theme change paints the tick list in the new theme's colours at once, not only when the next
// tick comes: its header band and its background are the theme's, both ways.
TEST_F(ChartTradeColumnTest, TheTickListTakesANewThemeWithoutWaitingForATick)
{
    view.SetSymbol(kFuturesCode, kFuturesKey, 0, 0);
    Deliver(kFuturesCode, Quote(kFuturesCode, kFuturesKey, 71.25f, 71.30f, DayTime(5)));
    ApplyTheme(0);
    // Draws the list once in the first theme, so that it has old colours to lose. No quote is
    // delivered after this, which leaves the theme change as the sole reason to repaint.
    static_cast<void>(Paint());
    auto& list = column().TickList();
    const CPoint origin = view.GetScreen().GetNodeOrigin(&list);
    const CRect rect = RectOf(&list);
    ASSERT_GT(rect.Height(), CFenBiWnd::kHeaderHeight + CFenBiWnd::kRowHeight) << "the list is shown";
    // Theme 0 is already in force, so starting with 1 makes both passes a real change.
    for (const int theme : {1, 0}) {
        SCOPED_TRACE(theme);
        ApplyTheme(theme);
        const QImage picture = Paint();
        const double ratio = picture.devicePixelRatio();
        const auto at = [&](int x, int y) {
            return pxr9::ui::testing::PixelAt(picture, qRound((origin.x + x) * ratio), qRound((origin.y + y) * ratio));
        };
        // Read after the theme is applied, so these are the new theme's colours.
        const pxr9::intraday::TickPanelColours colours = pxr9::intraday::TickPanelColours::Current();
        EXPECT_EQ(colours.header, at(2, 1)) << "the header band";
        EXPECT_EQ(colours.background, at(2, rect.Height() - 2)) << "below the rows";
    }
}

} // namespace
} // namespace pxr9::kline::testing
