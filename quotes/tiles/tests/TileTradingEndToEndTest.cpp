// End-to-end: the trading session logged in to the broker program (pxr9-sim as a process) and one
// quick-trade tile of the traded gold product on a real tile host (offscreen). A trade button opens
// the order window prefilled and sends nothing; in the quick-trade modes the click (mode 1) or
// the double click (mode 2) sends the order at once; a click on the spread box does nothing.

#include "testsupport/MarketTestSupport.h"
#include "testsupport/OutsideBroker.h"

#include "testsupport/SourceTree.h"
#include "quotes/tiles/TradeCell.h"
#include "quotes/tiles/TradeVirtualWnd.h"
#include "quotes/tiles/logic/TileTexts.h"

#include "foundation/ColorManager.h"
#include "marketdata/CodeKey.h"
#include "marketdata/DisplayLanguage.h"
#include "outside/glossa/TextRes.h"
#include "marketdata/MarketItem.h"
#include "marketdata/ServerClock.h"
#include "marketdata/State.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/MessagePump.h"
#include "platform/gui/Screenshot.h"
#include "trading/TradeData.h"
#include "ui/LangPublic.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/AnsweredMessages.h"
#include "testsupport/ProgramTheme.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <string>
#include <vector>

namespace pxr9::tradetiles::testing {
namespace {

using trading::session::testing::OutsideBrokerFixture;

// Where the test's mouse is, in host client coordinates (the tile reads it for its spread box).
CPoint g_cursor;

CPoint TestCursor(const CWnd*)
{
    return g_cursor;
}

// The tile sits at (6, 6) of the host; button centres and a point of the spread box that lies on
// the sell button.
constexpr CPoint kBuyCentre{6 + 148, 6 + 75};
constexpr CPoint kSellCentre{6 + 50, 6 + 75};
constexpr CPoint kSpreadOnSell{6 + 90, 6 + 100};

class TileTradingEndToEnd : public OutsideBrokerFixture
{
protected:
    void SetUp() override
    {
        OutsideBrokerFixture::SetUp();
        if (HasFatalFailure())
            return;
        LoginAndLoadDataHub();
        if (HasFatalFailure())
            return;
        CState::GetInstance()->SetQuoteServerState(3); // the quote server is up: orders may open
        m_gold = CTradeData::GetInstance()->GetProductBySymbolName(L"XAUUSD");
        ASSERT_TRUE(m_gold);
        m_gold->quickTradeLots = 0.01;
        m_code = KeyToId(m_gold->source);

        ASSERT_TRUE(m_frame.Create(CRect(0, 0, 700, 300)));
        ASSERT_TRUE(m_host.Create(CRect(0, 0, 700, 300), &m_frame));
        m_host.m_tileWidth = kTileWidth;
        m_host.m_tileHeight = kTileHeight;
        ASSERT_TRUE(m_tile.Create(&m_host, kTileWidth, kTileHeight));
        m_tile.SetCursorReader(&TestCursor);
        m_host.m_tiles = {&m_tile};
        m_host.m_productCount = 1;
        m_host.RecalcLayout();
        GiveQuote(2000.00, 2000.50);
    }

    void TearDown() override
    {
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = 0;
        OutsideBrokerFixture::TearDown();
    }

    void GiveQuote(double sell, double buy)
    {
        MarketItem item;
        item.nCodeId = m_code;
        item.strCode = L"XAUUSD";
        item.strDisplayName = L"Gold";
        item.nValid = 1;
        item.quote.fSell = static_cast<float>(sell);
        item.quote.fBuy = static_cast<float>(buy);
        item.quote.fPrice = static_cast<float>(sell);
        item.quote.fHigh = static_cast<float>(buy + 5);
        item.quote.fLow = static_cast<float>(sell - 5);
        item.quote.fPreClose = static_cast<float>(sell);
        item.quote.nTime = 1704067200;
        m_tile.OnMessage(CTradeCell::kQuoteMessage, reinterpret_cast<WPARAM>(&item), 0);
    }

    void Press(CPoint point, UINT down, UINT up)
    {
        g_cursor = point;
        const LPARAM at = MAKELPARAM(point.x, point.y);
        m_host.SendMessage(WM_MOUSEMOVE, 0, at);
        m_host.SendMessage(down, MK_LBUTTON, at);
        m_host.SendMessage(up, 0, at);
        gui::MessagePump::ProcessPending();
    }
    void Click(CPoint point) { Press(point, WM_LBUTTONDOWN, WM_LBUTTONUP); }
    void DoubleClick(CPoint point)
    {
        Click(point);
        Press(point, WM_LBUTTONDBLCLK, WM_LBUTTONUP);
    }

    void UseTradeMode(int mode)
    {
        CTradeData::GetInstance()->m_tradeSettings.tradeMode = mode;
        m_tile.ApplyTradeSettings();
    }

    [[nodiscard]] std::string OpenOrderCall(qkconnect::TradeDirection direction) const
    {
        return "OpenOrder " + std::to_string(m_code) + " XAUUSD " +
               std::to_string(qkconnect::DirectionCode(direction)) + " 0";
    }

    TradeProductPtr m_gold;
    int m_code = 0;
    ui::testing::TopLevelFrame m_frame;
    CTradeVirtualWnd m_host;
    CTradeCell m_tile;
};

TEST_F(TileTradingEndToEnd, TheTileShowsTheProductsQuoteAndItsSpread)
{
    EXPECT_EQ(m_tile.GetCodeId(), m_code);
    EXPECT_TRUE(m_tile.IsTradable());
    EXPECT_EQ(m_tile.GetDigits(), m_gold->symbol->digits);
    EXPECT_NEAR(m_tile.GetQuote().spread, TileSpread(2000.50, 2000.00, m_tile.GetDigits(), m_tile.GetPipsRatio()),
                1e-9);
    EXPECT_TRUE(m_tile.Button(TileSide::Buy).IsEnabled()) << "gold may be traded now";
    // A rise of the buy price and a fall of the sell price mark each side's direction.
    GiveQuote(1999.50, 2001.00);
    EXPECT_EQ(m_tile.GetDirection(TileSide::Buy), 1);
    EXPECT_EQ(m_tile.GetDirection(TileSide::Sell), -1);
    EXPECT_EQ(m_tile.GetLastDirection(), 1) << "the last price fell";
    // A tile that holds a product is not emptied by Clear.
    m_tile.Clear();
    EXPECT_EQ(m_tile.GetCodeId(), m_code);
}

TEST_F(TileTradingEndToEnd, TradeButtonsOpenTheOrderWindowPrefilledAndSendNothing)
{
    const std::string requestsBefore = Control("count order-request");
    orders.orderDialogVisible = false;
    orders.closeDialogVisible = false;

    Click(kBuyCentre);
    EXPECT_EQ(web.Count(OpenOrderCall(qkconnect::TradeDirection::kBuy)), 1) << "buy side";
    Click(kSellCentre);
    EXPECT_EQ(web.Count(OpenOrderCall(qkconnect::TradeDirection::kSell)), 1) << "sell side";
    // A double click is a click and a double click: the order window is asked for twice.
    DoubleClick(kBuyCentre);
    EXPECT_EQ(web.Count(OpenOrderCall(qkconnect::TradeDirection::kBuy)), 3);
    // The spread box covers the buttons' inner corners: a click there does nothing.
    Click(kSpreadOnSell);
    EXPECT_EQ(web.Count("OpenOrder "), 4);
    // A double click on the title (no button) goes to the notify window, not to a trade.
    m_host.m_notifyWnd = &m_frame;
    Press(CPoint(60, 14), WM_LBUTTONDBLCLK, WM_LBUTTONUP);
    EXPECT_EQ(web.Count("OpenOrder "), 4);

    trading::session::testing::Settle();
    EXPECT_EQ(Control("count order-request"), requestsBefore) << "nothing reached the broker";
    EXPECT_TRUE(CTradeData::GetInstance()->Book().GetPositionRows().empty());
}

TEST_F(TileTradingEndToEnd, QuickTradingSendsAtOnceInItsClickMode)
{
    UseTradeMode(1);
    // Over a trade button the tip names the click mode.
    g_cursor = kBuyCentre;
    m_host.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(kBuyCentre.x, kBuyCentre.y));
    EXPECT_TRUE(m_host.GetTip().IsWindowVisible());
    EXPECT_EQ(m_host.GetTip().GetText(), LoadLangText(11525).Left(4));
    const std::string requestsBefore = Control("count order-request");
    std::vector<CString> asked;
    ::pxr9::testing::ScopedAnsweredMessages presenter([&](const gui::MessageBoxRequest& request) {
        asked.push_back(request.text);
        return IDNO;
    });

    // One click sends the order, as the chart's quick-trade panel does: no question first.
    Click(kBuyCentre);
    EXPECT_TRUE(asked.empty()) << asked.front().ToUtf8();
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 1);
    ASSERT_TRUE(WaitForRows(1)) << "the order became a position at the broker";
    EXPECT_NEAR(RowLots("XAUUSD", 1), 0.01, 1e-9);
    EXPECT_NE(Control("count order-request"), requestsBefore);
    EXPECT_EQ(Book().positions.size(), 1u);
    EXPECT_EQ(web.Count("OpenOrder "), 0) << "no order window in the quick-trade modes";

    // The double-click mode ignores a single click and sends on a double click.
    UseTradeMode(2);
    Click(kSellCentre);
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 1);
    DoubleClick(kSellCentre);
    EXPECT_EQ(web.Count("SubmitFlashOrder"), 2);
    EXPECT_TRUE(asked.empty());
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_NEAR(RowLots("XAUUSD", 2), 0.01, 1e-9);
}

TEST_F(TileTradingEndToEnd, AFreshProductsQuickTradeSendsItsDefaultLots)
{
    m_gold->quickTradeLots = 0; // no lots chosen in a quick-trade cell yet, as after a login
    UseTradeMode(1);
    ASSERT_GT(m_gold->defaultLots, 0.0);
    Click(kBuyCentre);
    ASSERT_TRUE(WaitForRows(1)) << "the order became a position";
    EXPECT_NEAR(RowLots("XAUUSD", 1), m_gold->defaultLots, 1e-9);
    ASSERT_EQ(Book().positions.size(), 1u);
    EXPECT_NEAR(Book().positions[0].volume, m_gold->defaultLots, 1e-9);
}

// The largest grey difference from the rectangle's top-left pixel (text on its background).
int StrongestContrast(const QImage& picture, const QRect& area)
{
    const QRect inside = area.intersected(picture.rect());
    const int background = qGray(picture.pixel(inside.topLeft()));
    int strongest = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, std::abs(qGray(picture.pixel(x, y)) - background));
    }
    return strongest;
}

// How far the greenest pixel leans to green (positive) or the reddest to red (negative).
int GreenLean(const QImage& picture, const QRect& area)
{
    int lean = 0;
    const QRect inside = area.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const int value = qGreen(pixel) - qRed(pixel);
            if (std::abs(value) > std::abs(lean))
                lean = value;
        }
    }
    return lean;
}

TEST_F(TileTradingEndToEnd, TheNameGreysOnceTheProductsTradingWindowHasEnded)
{
    const QRect title(6 + 8, 6 + 2, 150, 20);
    const auto titlePicture = [&] {
        m_host.Invalidate(FALSE);
        gui::MessagePump::ProcessPending();
        return gui::GrabWindowAtScale(m_host, 1).copy(title);
    };
    ASSERT_FALSE(m_tile.IsProductClosed());
    const QImage open = titlePicture();
    const int openContrast = StrongestContrast(open, open.rect());

    // The contract's validity window ended a minute ago: the clock, not a quote, closes it.
    PXR9_DATA_SYMBOL& symbol = *m_gold->symbol;
    const PXR9_DATA_SYMBOL kept = symbol;
    symbol.type = 2;
    symbol.starttime = 0;
    symbol.endtime = static_cast<std::uint64_t>(GetTradeServerTime() - 60);
    ASSERT_TRUE(m_tile.IsProductClosed());
    m_tile.RefreshClosedState(); // as the depth window does with its clock
    const QImage closed = titlePicture();
    symbol = kept;
    EXPECT_LT(StrongestContrast(closed, closed.rect()), openContrast - 30)
        << "the name shows in the closed grey: " << openContrast << " open";
}

// The light theme's buttons are the tile's whole 94 x 62 faces: a click in the lower half of the
// buy button opens its order, and the band along each face's foot shows its side's move under the
// default convention (green for a rise, red for a fall: entries 7 and 3, 5 and 1).
TEST_F(TileTradingEndToEnd, InTheLightThemeTheWholeButtonTradesAndItsBandShowsTheMove)
{
    pxr9::testing::UseProgramTheme(CColorManager::kLightTheme);
    // The bands lie 58 to 60 pixels below the buttons' tops (44 in the tile), clear of the labels
    // and the spread box: how far each leans to green (positive) or red (negative).
    const auto bands = [&](double sell, double buy) {
        GiveQuote(sell, buy);
        m_tile.UpdateButtonSkin(TileSide::Sell);
        m_tile.UpdateButtonSkin(TileSide::Buy);
        m_host.Invalidate(FALSE);
        gui::MessagePump::ProcessPending();
        const QImage picture = gui::GrabWindow(m_host);
        return std::pair{GreenLean(picture, QRect(6 + 50, 6 + 101, 30, 5)),
                         GreenLean(picture, QRect(6 + 110, 6 + 101, 45, 5))};
    };
    const auto [sellFell, buyRose] = bands(1999.50, 2001.00);
    EXPECT_LT(sellFell, -60) << "entry 1: the sell price fell";
    EXPECT_GT(buyRose, 60) << "entry 7: the buy price rose";
    const auto [sellRose, buyFell] = bands(2000.50, 2000.00);
    EXPECT_GT(sellRose, 60) << "entry 3: the sell price rose";
    EXPECT_LT(buyFell, -60) << "entry 5: the buy price fell";

    Click(CPoint(6 + 170, 6 + 98));
    EXPECT_EQ(web.Count(OpenOrderCall(qkconnect::TradeDirection::kBuy)), 1) << "a click low on the buy button";
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

TEST_F(TileTradingEndToEnd, TheTilePaintsReadablyInBothThemesAndLanguages)
{
    const std::filesystem::path source = pxr9::testing::SourceDir();
    std::filesystem::copy(source / "resources" / "Glossa", sandbox.Path("Glossa"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    CTextRes::DestroyInstance(); // the login read the program folder before the tables were there
    // The buy price rose and the sell price fell: green and red under the default convention.
    GiveQuote(1999.50, 2001.00);
    const std::filesystem::path folder = pxr9::testing::PictureFolder("tiles");
    std::filesystem::create_directories(folder);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const int language : {0, 2}) {
            pxr9::testing::UseProgramTheme(theme);
            CLangPublic::GetInstance()->SetLanguage(language);
            CTextRes::GetInstance()->SetLangType(language);
            marketdata::SetDisplayLanguage(language);
            ASSERT_FALSE(LoadLangText(14236).IsEmpty()) << "the language tables are read";
            m_tile.UpdateButtonSkin(TileSide::Sell);
            m_tile.UpdateButtonSkin(TileSide::Buy);
            m_host.Invalidate(FALSE);
            gui::MessagePump::ProcessPending();
            for (const int s : {1, 2}) {
                const QImage picture = gui::GrabWindowAtScale(m_host, s);
                const std::string where = std::string(theme == 0 ? "dark" : "light") + "-" +
                                          (language == 0 ? "zh" : "en") + "-" + std::to_string(s * 100);
                picture.save(QString::fromStdString((folder / ("tile-" + where + ".png")).string()));
                const int x = 6 * s;
                const int y = 6 * s;
                EXPECT_GT(StrongestContrast(picture, QRect(x + 9 * s, y + 2 * s, 90 * s, 20 * s)), 90)
                    << where << " name";
                EXPECT_GT(StrongestContrast(picture, QRect(x + 9 * s, y + 25 * s, 28 * s, 18 * s)), 60)
                    << where << " last label";
                EXPECT_GT(StrongestContrast(picture, QRect(x + 10 * s, y + 48 * s, 80 * s, 30 * s)), 90)
                    << where << " sell price";
                // (A red label on the dark button is less bright than white text.)
                EXPECT_GT(StrongestContrast(picture, QRect(x + 12 * s, y + 82 * s, 32 * s, 20 * s)), 45)
                    << where << " sell label";
                EXPECT_GT(StrongestContrast(picture, QRect(x + 4 * s, y + 109 * s, 40 * s, 18 * s)), 60)
                    << where << " low";
                EXPECT_LT(GreenLean(picture, QRect(x + 10 * s, y + 48 * s, 80 * s, 30 * s)), -60)
                    << where << " sell fell";
                EXPECT_GT(GreenLean(picture, QRect(x + 108 * s, y + 48 * s, 80 * s, 30 * s)), 60)
                    << where << " buy rose";
            }
        }
    }
    pxr9::testing::UseProgramTheme(CColorManager::kDarkTheme);
}

} // namespace
} // namespace pxr9::tradetiles::testing
