// The tick-by-tick view's quick-trade panel against the trading session logged in to the broker
// program (pxr9-sim as a process), its order windows recorded: what a click and a double click on
// a price send in each trade mode, the statement of risk before fast trading is switched on, and
// the lot presets and spin arrows that feed the one-click order.

#include "charts/intraday/tests/TradePanelRig.h"
#include "testsupport/SourceTree.h"

#include "charts/intraday/PanelColours.h"
#include "foundation/ColorManager.h"
#include "foundation/Config.h"
#include "marketdata/CodeInfo.h"
#include "marketdata/CodeKey.h"
#include "marketdata/Data.h"
#include "marketdata/Dict.h"
#include "marketdata/MarketData.h"
#include "platform/gui/Screenshot.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace pxr9::intraday {
namespace {

using pxr9::intraday::testing::Answer;
using pxr9::intraday::testing::kPricePanel;
using pxr9::intraday::testing::TradePanelFixture;

// The session's direction codes, as the order windows receive them.
constexpr int kSessionBuy = 1;
constexpr int kSessionSell = 2;

// Adds a quote source and an order-window counter to the fixture. The recorder in web keeps the
// session's calls as lines of text, and its counts run on through a test, so a later check
// includes what earlier clicks brought.
class TradeWndExOrders : public TradePanelFixture
{
protected:
    // A quote of the panel's symbol in the quote store, as the feed's page brings it.
    void DeliverQuote(float bid, float ask)
    {
        // The quote must carry the symbol's category numbers as the dictionary holds them, so they
        // are looked up by code. A failed assertion leaves only this helper; the calling test goes
        // on.
        CodeInfo code;
        ASSERT_TRUE(CData::GetInstance()->GetDict().GetCodeInfo(m_code, code));
        MarketInfo quote{};
        quote.fPreClose = 1990.0f;
        quote.fOpen = 1995.0f;
        quote.fHigh = 2010.0f;
        quote.fLow = 1985.0f;
        // The last price is set to the bid, so a quote of 2000.0 and 2000.5 shows 2000.0 both as
        // last price and as sell price.
        quote.fPrice = bid;
        quote.fBuy = bid;
        quote.fSell = ask;
        quote.nTime = 1704067200;
        quote.nCategoryLow = code.nCategoryLow;
        quote.nCategoryMiddle = code.nCategoryMiddle;
        quote.nCategoryHigh = code.nCategoryHigh;
        quote.nCodeId = m_code;
        // Store first, then notify: OnQuoteChanged gets just the code, so the prices must already
        // be in the store when the panel is told.
        CData::GetInstance()->GetMarketData().SaveOneMarket(m_code, quote, CMarketData::kModePageSingle);
        m_panel.OnQuoteChanged(m_code);
    }

    // The order windows opened for a new market order of the session's direction code.
    [[nodiscard]] long OrderWindowsOpened(int direction) const
    {
        // The leading space keeps the direction a whole word: for 2 the ending is " 2 0", which a
        // call ending in "12 0" does not match.
        const std::string ending = " " + std::to_string(direction) + " 0";
        return std::count_if(web.calls.begin(), web.calls.end(), [&](const std::string& call) {
            return call.starts_with("OpenOrder ") && call.ends_with(ending);
        });
    }
};

TEST_F(TradeWndExOrders, InTheOrderWindowModeAClickOpensTheOrderWindowForItsSide)
{
    ClickButton(m_panel.SellButton());
    ClickButton(m_panel.BuyButton());
    ASSERT_EQ(web.Count("OpenOrder "), 2);
    // Counted once more with the code in the text: together with the total of 2 above, this shows
    // that both windows are for the panel's symbol.
    EXPECT_EQ(web.Count("OpenOrder " + std::to_string(m_code)), 2);
    EXPECT_EQ(OrderWindowsOpened(kSessionSell), 1);
    EXPECT_EQ(OrderWindowsOpened(kSessionBuy), 1);
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 0) << "nothing is sent in this mode";
    // With twice set, a full click comes first and the double-click message after it, so both
    // kinds of press are tried in this mode.
    ClickButton(m_panel.SellButton(), true);
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 0) << "a double click sends nothing either";
    // The lot inputs are off.
    EXPECT_FALSE(m_panel.LotsEdit().IsWindowEnabled());
    EXPECT_FALSE(m_panel.LotButton(0).IsEnabled());
}

TEST_F(TradeWndExOrders, DecliningTheStatementOfRiskKeepsTheOrderWindowMode)
{
    // True means that the statement appeared, not that the mode changed. The answer goes back as
    // IDCANCEL, and the stored mode must stay as it was.
    EXPECT_TRUE(SwitchMode(Answer::Decline));
    EXPECT_EQ(Mode(), kTradeModeOrderWindow);
    // Checks the behaviour besides the stored mode: the buy button must still open a window
    // instead of sending an order.
    ClickButton(m_panel.BuyButton());
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 0);
    EXPECT_EQ(web.Count("OpenOrder "), 1);
}

TEST_F(TradeWndExOrders, DoubleClickModeSendsOnlyOnADoubleClickWithTheLotsShown)
{
    ASSERT_TRUE(SwitchMode(Answer::Agree));
    ASSERT_EQ(Mode(), kTradeModeDoubleClick);
    EXPECT_TRUE(m_panel.LotsEdit().IsWindowEnabled());
    // The price button's tip must repeat the mode button's new caption, so both texts have to be
    // refreshed when the mode changes.
    EXPECT_EQ(m_panel.SellButton().m_strTipText, m_panel.TradeModeButton().m_strText);

    ClickButton(m_panel.SellButton());
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 0) << "a single click sends nothing";
    EXPECT_EQ(web.Count("OpenOrder "), 0);
    // The pair begins with an ordinary click, which must again send nothing. The count of exactly
    // 1 below shows that just the double-click message sent the order.
    ClickButton(m_panel.SellButton(), true);
    EXPECT_EQ(web.Count("SubmitFlashOrder " + std::to_string(kSessionSell)), 1) << "one market sell order";
}

// Walks the whole cycle of the mode button: order window, double click, one click and back to the
// order window.
TEST_F(TradeWndExOrders, OneClickModeNeedsTheStatementAgainUnlessToldNotToAsk)
{
    ASSERT_TRUE(SwitchMode(Answer::AgreeNotAgain)); // 0 -> 2, and no more asking
    EXPECT_TRUE(CUserUsageHabit::GetInstance()->GetRiskNoticeNotShowAgain());
    // Decline is passed as a tripwire: if the statement did show, the call would return true and
    // the mode would not move on to one click.
    EXPECT_FALSE(SwitchMode(Answer::Decline)) << "the trader chose not to be asked again";
    ASSERT_EQ(Mode(), kTradeModeOneClick);

    m_panel.LotsEdit().SetWindowText(L"0.07");
    // 70000 does not fit in 16 bits: it would wrap to 70000 - 65536 = 4464, which could pass for a
    // real range. The input must therefore be limited before it is narrowed.
    m_panel.RangeEdit().SetWindowText(L"70000"); // typed beyond the symbol's maximum range
    ClickButton(m_panel.BuyButton());
    EXPECT_EQ(web.Count("SubmitFlashOrder " + std::to_string(kSessionBuy)), 1) << "one click, one market buy order";
    EXPECT_DOUBLE_EQ(web.flashVolume, 0.07);
    // The maximum is read from the symbol because it comes with the broker's data. A maximum of 0
    // is expected to go out as 1.
    const int maxRange = CTradeData::GetInstance()->GetProduct(IdToKey(m_code))->symbol->range;
    EXPECT_EQ(web.flashRange, maxRange != 0 ? maxRange : 1) << "the range goes out as the maximum, not wrapped";

    // One-click trading goes off at once, without the statement.
    EXPECT_FALSE(SwitchMode(Answer::Decline));
    EXPECT_EQ(Mode(), kTradeModeOrderWindow);
    ClickButton(m_panel.BuyButton());
    // Still the one order from before: the count is not reset, so a second order sent by this
    // click would make it 2.
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 1);
    EXPECT_EQ(web.Count("OpenOrder "), 1);
}

TEST_F(TradeWndExOrders, LotPresetsAndSpinArrowsFeedTheLotsEdit)
{
    // With the notice switched off beforehand, SwitchMode finds no statement and its Decline
    // answer is not used.
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(true);
    ASSERT_FALSE(SwitchMode(Answer::Decline)); // 0 -> 2 without asking
    ASSERT_EQ(Mode(), kTradeModeDoubleClick);
    // The presets shown can vary in number, so the test makes sure there is at least one before it
    // clicks the first.
    ASSERT_GT(m_panel.GetVisibleLotButtonCount(), 0);
    const CPriceButtonEx& first = m_panel.LotButton(0);
    ClickButton(first);
    CString lots;
    m_panel.LotsEdit().GetWindowText(lots);
    CString expected;
    // The edit shows two decimals whatever the caption has, so the caption is parsed and formatted
    // again: "0.1" is expected as "0.10".
    expected.Format(L"%.2f", std::wcstod(first.m_strText.GetString(), nullptr));
    EXPECT_EQ(lots, expected);

    // The up arrow steps by the symbol's volume step, the down arrow comes back.
    const double before = m_panel.LotsEdit().GetValue();
    // The arrows are reached by their layout rectangles, not through ClickButton. Layout
    // coordinates serve as screen coordinates here because the panel stands at 0,0; were it moved,
    // its origin would have to be added.
    const CRect up = m_panel.Layout().lotsUp;
    pxr9::ui::testing::Click(m_screen, up.CenterPoint().x, up.CenterPoint().y);
    const double after = m_panel.LotsEdit().GetValue();
    EXPECT_GT(after, before);
    const CRect down = m_panel.Layout().lotsDown;
    pxr9::ui::testing::Click(m_screen, down.CenterPoint().x, down.CenterPoint().y);
    // Coming back to the exact start value shows that both arrows use the same step, without the
    // test knowing its size.
    EXPECT_DOUBLE_EQ(m_panel.LotsEdit().GetValue(), before);
}

TEST_F(TradeWndExOrders, APriceOfThePricePanelOpensTheOrderWindowForItsSide)
{
    // SetUp does not place the price panel on the screen, so the test that needs it adds it,
    // activates it and gives it the symbol before the quote arrives.
    m_screen.AddChild(&m_prices, nullptr, TRUE, kPricePanel);
    m_prices.SetActive(TRUE);
    m_prices.SetCode(m_code);
    DeliverQuote(2000.0f, 2000.5f);
    // DeliverQuote notifies only the quick-trade panel, so the price panel has to be told
    // separately to read the stored quote.
    m_prices.UpdateData(m_code, FALSE);
    // A level without a price would make the clicks below meaningless, so the first level must
    // show one.
    ASSERT_FALSE(m_prices.SellButton(1).m_strText.IsEmpty());
    // Even with one-click trading on, a price of this panel only opens the order window.
    CTradeData::GetInstance()->m_tradeSettings.tradeMode = kTradeModeOneClick;

    ClickButton(m_prices.SellButton(1));
    ClickButton(m_prices.BuyButton(1));
    ASSERT_EQ(web.Count("OpenOrder " + std::to_string(m_code)), 2);
    EXPECT_EQ(OrderWindowsOpened(kSessionSell), 1) << "the sell level";
    EXPECT_EQ(OrderWindowsOpened(kSessionBuy), 1) << "the buy level";
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 0);

    // Pressed, then released off the button: nothing opens.
    const CPoint origin = m_screen.GetNodeOrigin(const_cast<CPriceButton*>(&m_prices.SellButton(1)));
    // The press lands 5 pixels inside the button's corner and the release 40 pixels left of it.
    // MK_LBUTTON stays set during the move, as in a real drag.
    m_screen.SendMessage(WM_MOUSEMOVE, 0, pxr9::ui::testing::MouseMessage(origin.x + 5, origin.y + 5));
    m_screen.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, pxr9::ui::testing::MouseMessage(origin.x + 5, origin.y + 5));
    m_screen.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, pxr9::ui::testing::MouseMessage(origin.x - 40, origin.y + 5));
    m_screen.SendMessage(WM_LBUTTONUP, 0, pxr9::ui::testing::MouseMessage(origin.x - 40, origin.y + 5));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(web.Count("OpenOrder "), 2);
}

TEST_F(TradeWndExOrders, ASymbolUpdateThatLowersTheMaximumRangeLowersTheRangeShown)
{
    // This is the product object the panel's data comes from, so the test can change its symbol's
    // range in place and then announce the update.
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(m_code));
    ASSERT_TRUE(product && product->symbol);
    // 40 is put in before the maximum drops to 25, so the shown value is above the new limit when
    // the update comes.
    m_panel.RangeEdit().SetWindowText(L"40");
    product->symbol->range = 25;

    m_panel.OnSymbolUpdated(product->symbol->id + 1); // another symbol: nothing changes
    CString shown;
    m_panel.RangeEdit().GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"40"));

    // The matching id makes the panel apply the limit: 40 is above 25, so 25 is shown.
    m_panel.OnSymbolUpdated(product->symbol->id);
    m_panel.RangeEdit().GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"25"));
    product->symbol->range = 60; // a higher maximum keeps what is shown
    // The update only lowers: 25 is within 60, so it stays, and the earlier 40 does not return.
    m_panel.OnSymbolUpdated(product->symbol->id);
    m_panel.RangeEdit().GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"25"));
}

// The sell button's 卖 stands whole beside its price: its glyph comes from a Chinese face taller than
// the Latin font's line, and no line-high box may cut its top off (at one and two device pixels).
TEST_F(TradeWndExOrders, TheSideGlyphsOfThePriceButtonsAreWhole)
{
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(true);
    ASSERT_FALSE(SwitchMode(Answer::Decline));
    DeliverQuote(2000.0f, 2000.5f);
    ASSERT_FALSE(m_panel.SellButton().m_strText.IsEmpty());
    // The repaint has to be requested and carried out, and pending messages handled, before the
    // grab, or the picture could lack the new price.
    m_screen.InvalidateChild(0, &m_panel);
    m_screen.UpdateWindow();
    pxr9::gui::MessagePump::ProcessPending();
    for (const double scale : {1.0, 2.0}) {
        const QImage picture = pxr9::gui::GrabWindowAtScale(m_screen, scale);
        const CRect button = m_screen.GetChildRect(const_cast<CPriceButtonEx*>(&m_panel.SellButton()));
        // White ink rows in the label's column at the button's left (margin 5, glyph about 18 wide).
        int inkRows = 0;
        // Rows are counted in unscaled coordinates and only the lookup is multiplied by the scale,
        // so row 10 reads picture row 20 at scale 2. The limit of 15 thus holds for both scales.
        for (int y = button.top; y < button.bottom; ++y) {
            bool ink = false;
            for (int x = button.left + 4; x < button.left + 24 && !ink; ++x) {
                const QColor colour = picture.pixelColor(qRound(x * scale), qRound(y * scale));
                // Nearly white counts too, since smoothing leaves the strokes' edges darker than
                // pure white.
                ink = colour.red() > 200 && colour.green() > 200 && colour.blue() > 200;
            }
            inkRows += ink ? 1 : 0;
        }
        EXPECT_GE(inkRows, 15) << "the whole height of an 18-pixel glyph, at scale " << scale;
    }
}

TEST_F(TradeWndExOrders, PicturesOfThePanelInBothThemes)
{
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(true);
    ASSERT_FALSE(SwitchMode(Answer::Decline)); // the lot inputs on: their frames and presets show
    DeliverQuote(2000.0f, 2000.5f);
    ASSERT_FALSE(m_panel.SellButton().m_strText.IsEmpty());
    for (const int theme : {0, 1}) {
        SCOPED_TRACE(theme);
        // The theme is set in the program, the configuration and the user's habits before
        // UpdateSkin, so the panel refreshes with all three in agreement.
        pxr9::testing::UseProgramTheme(theme);
        CConfig::GetInstance()->m_nStyle = theme;
        CUserUsageHabit::GetInstance()->SetTheme(theme);
        m_panel.UpdateSkin();
        m_screen.InvalidateChild(0, &m_panel);
        m_screen.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        const QImage picture = pxr9::gui::GrabWindow(m_screen);
        const double ratio = picture.devicePixelRatio();
        // Saved before the colour checks, so the picture can be looked at when one of them fails.
        // Each theme has its own file name, trade-panel-0.png and trade-panel-1.png.
        picture.save(QString::fromStdString(
            (pxr9::testing::PictureFolder("charts") / ("trade-panel-" + std::to_string(theme) + ".png")).string()));
        // Takes layout coordinates and scales them to the picture's pixels, so the checks hold on
        // a screen with a higher pixel ratio.
        const auto at = [&](int x, int y) {
            return pxr9::ui::testing::PixelAt(picture, qRound(x * ratio), qRound(y * ratio));
        };
        // Counts the points whose colour differs from the given one. The caller must pass the
        // colour really behind the text, otherwise the bare area itself counts as ink.
        const auto inkIn = [&](const CRect& rect, COLORREF background) {
            int ink = 0;
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    ink += at(x, y) != background ? 1 : 0;
                }
            }
            return ink;
        };
        // Read inside the loop, after the theme is set, because the expected colours change with
        // it.
        const COLORREF background = PanelColour(kPanelBackground);
        const COLORREF band = PanelColour(kOrderBand);
        const TradeWndExLayout& layout = m_panel.Layout();
        EXPECT_EQ(at(2, 50), background);
        // The right and bottom edges lie just outside a rectangle, so 2 pixels back is a point
        // inside the band's corner.
        EXPECT_EQ(at(layout.orderBand.right - 2, layout.orderBand.bottom - 2), band);
        EXPECT_GT(inkIn(layout.titleBand, background), 30) << "the symbol's name";
        EXPECT_GT(inkIn(layout.lastPrice, background), 30) << "the last price";
        EXPECT_GT(inkIn(layout.lotsLabel, band), 10) << "the lots label on the order band";
        EXPECT_GT(inkIn(TradeWndExLayout::TableCell(0, 1), background), 10) << "the high";
        EXPECT_GT(inkIn(TradeWndExLayout::TableCell(0, 0), background), 10) << "the high's label";
        EXPECT_GT(inkIn(m_screen.GetChildRect(const_cast<CPriceButtonEx*>(&m_panel.SellButton())), background), 30)
            << "the sell price";
    }
}

// WCAG contrast of two colours: 1 for equal ones, 21 for black on white.
double Contrast(QRgb a, QRgb b)
{
    // Relative luminance from 0 for black to 1 for white: each channel is first turned from its
    // stored sRGB value into linear light, then weighted, green the most.
    const auto luminance = [](QRgb colour) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White and
    // black give 1.05 / 0.05 = 21, and the 0.05 also prevents a division by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(TradeWndExOrders, TheLotPresetsReadInBothThemesWhetherTheyTakeClicksOrNot)
{
    CUserUsageHabit::GetInstance()->SetRiskNoticeNotShowAgain(true);
    ASSERT_GT(m_panel.GetVisibleLotButtonCount(), 0);
    const CPriceButtonEx& preset = m_panel.LotButton(0);
    // Disabled has to come first: the fixture starts in the order-window mode, where the presets
    // are off, and the single switch below turns them on for the second round.
    for (const bool enabled : {false, true}) {
        if (enabled) {
            ASSERT_FALSE(SwitchMode(Answer::Decline)); // a quick-trade mode: the presets take clicks
        }
        ASSERT_EQ(preset.IsEnabled(), enabled);
        for (const int theme : {0, 1}) {
            SCOPED_TRACE(std::string(theme == 1 ? "light" : "dark") + (enabled ? ", enabled" : ", disabled"));
            pxr9::testing::UseProgramTheme(theme);
            CConfig::GetInstance()->m_nStyle = theme;
            CUserUsageHabit::GetInstance()->SetTheme(theme);
            m_panel.UpdateSkin();
            m_screen.InvalidateChild(0, &m_panel);
            m_screen.UpdateWindow();
            pxr9::gui::MessagePump::ProcessPending();
            const QImage picture = pxr9::gui::GrabWindow(m_screen);
            const double ratio = picture.devicePixelRatio();
            const CPoint origin = m_screen.GetNodeOrigin(const_cast<CPriceButtonEx*>(&preset));
            const CRect rect = m_screen.GetChildRect(const_cast<CPriceButtonEx*>(&preset));
            // The face beside the caption, and the caption's strongest pixel against it.
            const QRgb face =
                picture.pixel(qRound((origin.x + 3) * ratio), qRound((origin.y + rect.Height() / 2) * ratio));
            // Starts at 1, the lowest contrast possible. The maximum is taken because smoothed
            // edge pixels are paler than the strokes; a caption in the colour of its face would
            // stay at 1 and fail.
            double strongest = 1;
            // The outer 2 rows and 3 columns are left out, so that a frame around the button is
            // not taken for the caption.
            for (int y = origin.y + 2; y < origin.y + rect.Height() - 2; ++y) {
                for (int x = origin.x + 3; x < origin.x + rect.Width() - 3; ++x)
                    strongest =
                        std::max(strongest, Contrast(face, picture.pixel(qRound(x * ratio), qRound(y * ratio))));
            }
            EXPECT_GE(strongest, 3.0) << "the caption " << preset.m_strText.ToUtf8() << " on its face";
        }
    }
}

} // namespace
} // namespace pxr9::intraday
