/*
 * Checks how a tick list chooses, refreshes and draws its window of ticks, and the volume texts,
 * price directions and time caption that go with its rows. The window tests mostly take one path:
 * add a list of a known height, activate it, put ticks in the store, set the code, then look at
 * Ticks(), at the recorded requests or at the pixels of a painted picture. Storing ticks does not
 * change a list by itself; it reads again on SetCode, SetActive, UpdateData or its resize timer.
 * Expected pixels follow from a header of 25 pixels and rows of 24.
 */
#include "charts/intraday/tests/TickListFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/intraday/FenBiWnd.h"
#include "charts/intraday/TickListDrawing.h"
#include "marketdata/DataInterface.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DayHelpers.h"
#include "foundation/ReadableColour.h"
#include "ui/ConfigTables.h"

#include <QDir>
#include <QGuiApplication>

#include <memory>

namespace pxr9::intraday::testing {
namespace {

// A rectangle of the window in the picture's pixels.
CRect Scaled(const CRect& rect, double ratio)
{
    // Each edge is rounded by itself, so two rectangles that share an edge still share it in the
    // picture. At a ratio of 1.5 a top of 25 and a bottom of 49 become 38 and 74, as qRound takes
    // 37.5 and 73.5 up.
    return {qRound(rect.left * ratio), qRound(rect.top * ratio), qRound(rect.right * ratio),
            qRound(rect.bottom * ratio)};
}

// A list from AddList is 300 pixels wide, the width the column arithmetic of the drawing tests
// counts on. Its height alone sets the number of rows: (height - 25) / 24 rounded down, but at
// least one.
class FenBiWndTest : public TickListFixture
{
protected:
    // Adds a list of that height to the screen.
    CFenBiWnd& AddList(int height) { return AddShown<CFenBiWnd>(CRect(0, 0, 300, height)); }

    static bool Subscribed(int code)
    {
        // The set belongs to the one shared data interface, so this tells whether the code is
        // subscribed at all, not which list asked for it.
        const auto codes = CDataInterface::GetInstance()->GetSubscribeSet().GetSubscribedCodes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
};

TEST_F(FenBiWndTest, AsksForOneTickMoreThanTheRowsItsHeightHolds)
{
    struct Case
    {
        int height;
        int asked;
    };
    // The count asked is the rows plus one, negated: 265 gives (265 - 25) / 24 = 10 rows and so
    // -11. Heights 10 and 48 hold no whole row yet still ask for -2, as one row is the least.
    for (const Case c : {Case{10, -2}, Case{48, -2}, Case{49, -2}, Case{73, -3}, Case{265, -11}}) {
        TickRequests().clear();
        CFenBiWnd& fenbi = AddList(c.height);
        fenbi.SetActive(TRUE);
        fenbi.SetCode(kForex); // no ticks stored: the store asks the feed
        ASSERT_EQ(TickRequests().size(), 1u) << c.height;
        EXPECT_EQ(TickRequests().back().nCount, c.asked) << c.height;
        EXPECT_EQ(TickRequests().back().nIndex, -1);
        EXPECT_EQ(TickRequests().back().nRequestId, fenbi.GetRequestId());
        EXPECT_EQ(fenbi.Ticks().nReturned, -1) << "nothing stored yet";
    }
}

TEST_F(FenBiWndTest, TheExtraTickGivesTheOldestRowItsPredecessorOnlyWhenTheStoreHadIt)
{
    CFenBiWnd& fenbi = AddList(73); // two rows
    fenbi.SetActive(TRUE);
    DeliverTicks(kForex, 1, 10);
    fenbi.SetCode(kForex);
    // The extra tick is not counted in nReturned: of ticks 1 to 10, ticks 9 and 10 fill the rows,
    // tick 8 is the predecessor, and nStart points at tick 9.
    EXPECT_EQ(fenbi.Ticks().nReturned, 2);
    EXPECT_EQ(fenbi.Ticks().bEarlierTick, 1);
    const TickItem& oldestShown = fenbi.Ticks().ticks[static_cast<std::size_t>(fenbi.Ticks().nStart)];
    EXPECT_EQ(oldestShown.nIndex, 9);

    CFenBiWnd& sparse = AddList(265); // ten rows, eleven asked, two stored
    sparse.SetActive(TRUE);
    DeliverTicks(kStock, 1, 2);
    sparse.SetCode(kStock);
    EXPECT_EQ(sparse.Ticks().nReturned, 2);
    // Both stored ticks went to rows, which leaves none to compare the older one with.
    EXPECT_EQ(sparse.Ticks().bEarlierTick, 0);
}

TEST_F(FenBiWndTest, FailedReadsLeaveNoRows)
{
    DeliverTicks(kForex, 1, 10);
    CFenBiWnd& fenbi = AddList(120);
    fenbi.SetCode(kForex); // never activated
    EXPECT_EQ(fenbi.Ticks().nReturned, -1);
    EXPECT_TRUE(TickRequests().empty()) << "an inactive list asks nothing";

    // Activation reads at once for the code set earlier; no second SetCode is needed.
    fenbi.SetActive(TRUE);
    EXPECT_GT(fenbi.Ticks().nReturned, 0);

    // Ticks without a quote of the code read nothing either.
    DeliverDict({MakeDictRecord(11, kForexKey, u"GBPUSD", u"GBPUSD")});
    DeliverTicks(11, 1, 10);
    fenbi.SetCode(11);
    // nReturned falls back to -1 after the good read of kForex, so the rows of the code before do
    // not linger under the new one.
    EXPECT_EQ(fenbi.Ticks().nReturned, -1);
}

TEST_F(FenBiWndTest, NotificationsReadAgainOnlyForItsCode)
{
    CFenBiWnd& fenbi = AddList(25 + 24 * 4);
    fenbi.SetActive(TRUE);
    DeliverTicks(kForex, 1, 3);
    fenbi.SetCode(kForex);
    ASSERT_EQ(fenbi.Ticks().nReturned, 3);
    const std::size_t requests = TickRequests().size();

    DeliverTicks(kForex, 4, 5);
    fenbi.UpdateData(kStock, FALSE);
    EXPECT_EQ(fenbi.Ticks().nReturned, 3) << "another code's notice reads nothing";
    fenbi.UpdateData(kForex, FALSE);
    EXPECT_EQ(fenbi.Ticks().nReturned, 4) << "four rows fit: the fifth tick is the predecessor";
    DeliverTicks(kForex, 6, 6);
    // A code of -1 makes the list read just as its own code does. The four rows then hold ticks 3
    // to 6, so nStart + 3 is the newest.
    fenbi.UpdateData(-1, FALSE);
    EXPECT_EQ(fenbi.Ticks().ticks[static_cast<std::size_t>(fenbi.Ticks().nStart + 3)].nIndex, 6);
    EXPECT_EQ(TickRequests().size(), requests) << "no new request without the flag";
    fenbi.UpdateData(kForex, TRUE);
    EXPECT_EQ(TickRequests().size(), requests + 1);
}

TEST_F(FenBiWndTest, DeactivatingCancelsTheRequestAndKeepsTheSubscription)
{
    // A list outside any screen: it reads and subscribes all the same.
    auto list = std::make_unique<CFenBiWnd>();
    CFenBiWnd& fenbi = *list;
    fenbi.SetActive(TRUE);
    fenbi.SetCode(kForex);
    EXPECT_TRUE(Subscribed(kForex));
    // Read before deactivating, because the cancel must name the request that was open until then.
    const std::int32_t request = fenbi.GetRequestId();
    // Drops whatever was recorded during the setup, so the one cancel counted below comes from
    // SetActive(FALSE).
    sandbox.market.cancels.clear();
    fenbi.SetActive(FALSE);
    ASSERT_EQ(sandbox.market.cancels.size(), 1u);
    EXPECT_EQ(sandbox.market.cancels[0].nRequestId, request);
    EXPECT_EQ(sandbox.market.cancels[0].nCodeId, kForex);
    EXPECT_EQ(sandbox.market.cancels[0].nTypeId, kForexKey);
    EXPECT_TRUE(Subscribed(kForex));

    fenbi.SetCode(kStock);
    EXPECT_FALSE(Subscribed(kForex)) << "the subscription moves with the code";
    EXPECT_TRUE(Subscribed(kStock));
    // From here on fenbi refers to a destroyed window, so only the shared subscription set may be
    // asked.
    list.reset();
    EXPECT_FALSE(Subscribed(kStock)) << "the destroyed list drops it";
}

TEST_F(FenBiWndTest, ResizeStepsAreAnsweredByOneRequestAtTheTimer)
{
    CFenBiWnd& fenbi = AddList(120);
    fenbi.SetActive(TRUE);
    DeliverTicks(kForex, 1, 40);
    fenbi.SetCode(kForex);
    const std::size_t requests = TickRequests().size();
    for (int height = 130; height <= 300; height += 10)
        screen.MoveChild(&fenbi, 0, 0, 300, height);
    EXPECT_EQ(TickRequests().size(), requests) << "resizing alone asks nothing";
    // The timer is called by hand, so the test need not wait. The first call answers all eighteen
    // resize steps with one request and the second finds nothing left to do, hence + 1 and not +
    // 2. RowsFor(300) is 275 / 24 = 11 rows, which the 40 stored ticks can fill.
    fenbi.OnTimer(CFenBiWnd::kResizeTimer);
    fenbi.OnTimer(CFenBiWnd::kResizeTimer);
    EXPECT_EQ(TickRequests().size(), requests + 1);
    EXPECT_EQ(fenbi.Ticks().nReturned, CFenBiWnd::RowsFor(300));
}

TEST_F(FenBiWndTest, DoubleClickReachesTheHostingWindow)
{
    CFenBiWnd& fenbi = AddList(120);
    pxr9::ui::testing::Click(screen, 20, 40);
    // Windows reports a double click after an ordinary click, so the same order is kept here. The
    // point lies in the first row, which runs from y 25 to 49.
    SendMessage(screen.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, pxr9::ui::testing::MouseMessage(20, 40));
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(frame.doubleClicks, 1);
    // No code was ever set: the double click gets through from an empty list too.
    EXPECT_EQ(fenbi.GetCodeId(), 0);
}

TEST_F(FenBiWndTest, AHugeBurstOfTicksKeepsTheListsBufferSmall)
{
    CFenBiWnd& fenbi = AddList(265);
    fenbi.SetActive(TRUE);
    fenbi.SetCode(kForex);
    DeliverTicks(kForex, 1, 200'000);
    for (int notice = 0; notice < 1000; ++notice)
        fenbi.UpdateData(kForex, FALSE);
    EXPECT_EQ(fenbi.Ticks().nReturned, 10);
    EXPECT_EQ(fenbi.Ticks().ticks[static_cast<std::size_t>(fenbi.Ticks().nStart + 9)].nIndex, 200'000);
    // The bound is loose for the eleven ticks a read asks for, but a list that added even one tick
    // per notice would pass it within the 1000 notices.
    EXPECT_LE(fenbi.Ticks().ticks.size(), 200u) << "the list keeps only its window of ticks";
}

// Texts of a row, without a screen.
TEST(TickListTexts, VolumeShowsTheSideLetterOfKindOneOnly)
{
    struct Case
    {
        std::uint32_t side;
        int kind;
        const wchar_t* text;
    };
    // Kind 1 without a side ends in two more spaces where the letter would stand. The other kinds
    // stop after the first two spaces, even when the side holds 'B'.
    for (const Case c : {Case{'B', 1, L"12  B"}, Case{0, 1, L"12    "}, Case{'B', 2, L"12  "}, Case{0, 3, L"12  "}}) {
        const TickItem tick{0, 1.0f, 12.0f, c.side, 1};
        EXPECT_EQ(TickVolumeText(tick, c.kind), CString(c.text)) << c.kind;
    }
}

TEST(TickListTexts, DirectionComparesOnTheDigitGrid)
{
    struct Case
    {
        float price;
        float previous;
        int digits;
        int direction;
    };
    // Both prices are rounded to the digits before they are compared: 1.23451 and 1.2345 are the
    // same at four digits, while at none 0.5 becomes 1 and 0.4 becomes 0, a rise. Cutting the
    // digits off instead would lose that last one.
    for (const Case c : {Case{1.2346f, 1.2345f, 4, 1}, Case{1.2345f, 1.2346f, 4, -1}, Case{1.23451f, 1.2345f, 4, 0},
                         Case{100.0f, 100.0f, 2, 0}, Case{0.5f, 0.4f, 0, 1}}) {
        EXPECT_EQ(TickDirection(c.price, c.previous, c.digits), c.direction) << c.price << " " << c.previous;
    }
}

TEST_F(FenBiWndTest, TimeCaptionShowsTheDisplayZone)
{
    sandbox.WriteClientSettings("[TEXT]\nfenbilist-title=Time(GMT+d)\n");
    marketdata::SetDisplayTimeZone(-5);
    // The sign belongs to what is replaced: "+d" as a whole becomes "-5", not "+-5".
    EXPECT_EQ(TickTimeCaption(), CString(L"Time(GMT-5)"));
    marketdata::SetDisplayTimeZone(8);
    EXPECT_EQ(TickTimeCaption(), CString(L"Time(GMT+8)"));
    // A caption without the placeholder comes back as it is, though the zone is still 8.
    sandbox.WriteClientSettings("[TEXT]\nfenbilist-title=Time\n");
    EXPECT_EQ(TickTimeCaption(), CString(L"Time"));
    // The zone is global, so it is put back for the tests that follow.
    marketdata::SetDisplayTimeZone(0);
}

TEST_F(FenBiWndTest, RowsShowNewestFirstInAlternatingBandsWithColouredPricesAndArrows)
{
    CFenBiWnd& fenbi = AddList(25 + 24 * 4);
    fenbi.SetActive(TRUE);
    // A kind-1 symbol with two digits: up, down, unchanged, up; the newest (index 5) rose.
    sandbox.tradeSide.Enable(kStock);
    sandbox.tradeSide.symbols[kStock].digits = 2;
    // Tick indices start at 1; entry 0 only fills the place before them. Four rows show ticks 2 to
    // 5, and tick 1 is the hidden predecessor.
    const float prices[] = {0, 10.00f, 10.10f, 10.05f, 10.05f, 10.20f};
    DeliverTicks(kStock, 1, 5, [&prices](int index) { return prices[index]; });
    fenbi.SetCode(kStock);
    ASSERT_EQ(fenbi.Ticks().nReturned, 4);
    const QImage picture = Paint();
    const TickPanelColours colours = TickPanelColours::Current();
    // This gives 260 / 3 = 86, so the arrow box runs from x 173 to 180 and the price box from 92
    // to 163.
    const int column = (300 - 40) / 3;
    // Row 0 is the newest tick (j = 3, odd): the row colour; row 3 the oldest shown (j = 0): the
    // alternate colour.
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2, 25 + 2), colours.row);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2, 25 + 24 * 3 + 2), colours.alternate);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2, 5), colours.header) << "header band";
    const auto arrowBox = [column](int row) {
        return CRect(2 * column + 1, 25 + 24 * row + 5, 2 * column + 8, 25 + 24 * row + 18);
    };
    const auto priceBox = [column](int row) {
        return CRect(column + 6, 25 + 24 * row, 2 * column - 9, 25 + 24 * row + 24);
    };
    // These are the colours of the price text; the arrows are counted in fixed colours of their
    // own.
    const COLORREF green = colours.rise;
    const COLORREF red = colours.fall;
    // Rise green (mode 0): row 0 rose, row 1 unchanged, row 2 fell, row 3 rose against the hidden tick.
    EXPECT_GT(CountColour(picture, arrowBox(0), RGB(67, 180, 49)), 10);
    // Row 1 is the tick at j = 2, an even place, so its band is the alternate colour.
    EXPECT_EQ(CountOther(picture, arrowBox(1), colours.alternate), 0) << "no arrow without a change";
    EXPECT_GT(CountColour(picture, arrowBox(2), RGB(215, 50, 50)), 10);
    EXPECT_GT(CountColour(picture, priceBox(0), green), 0);
    EXPECT_GT(CountColour(picture, priceBox(2), red), 0);
    EXPECT_EQ(CountColour(picture, priceBox(1), green) + CountColour(picture, priceBox(1), red), 0);
    EXPECT_GT(CountColour(picture, priceBox(3), green), 0) << "the extra tick gives the oldest row its colour";
    // The volume column has text.
    EXPECT_GT(CountColour(picture, CRect(2 * column + 10, 25, 3 * column + 6, 49), pxr9::ui::GetConfigColour(6)), 0);
}

TEST_F(FenBiWndTest, OldestFirstPutsTheOldestTickOnTopInTheEvenBand)
{
    CConfig::GetInstance()->m_nDisplayFlags[3] = 1;
    CFenBiWnd& fenbi = AddList(25 + 24 * 3);
    fenbi.SetActive(TRUE);
    DeliverTicks(kForex, 1, 3);
    fenbi.SetCode(kForex);
    ASSERT_EQ(fenbi.Ticks().nReturned, 3);
    const QImage picture = Paint();
    // The band goes by the tick's place counted from the oldest: an even place gives the alternate
    // colour, seen here at y 27, and place 1 gives the row colour at y 51.
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2, 27), TickPanelColours::Current().alternate);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2, 25 + 24 + 2), TickPanelColours::Current().row);
}

TEST_F(FenBiWndTest, PriceOnlyKindsHaveTwoColumnsAndNoVolume)
{
    CFenBiWnd& fenbi = AddList(25 + 24 * 3);
    fenbi.SetActive(TRUE);
    DeliverTicks(kIndex, 1, 5);
    fenbi.SetCode(kIndex);
    const QImage picture = Paint();
    // With two columns the width is 130, so the area checked for volume text starts at x 270.
    const int column = (300 - 40) / 2;
    // Nothing drawn right of the arrow column in any row: no volume.
    for (int row = 0; row < 3; ++row) {
        // Three ticks are shown, so row 0 is place 2 and row and place are even together; with
        // four rows, as in the test above, the colours are the other way round.
        const COLORREF band = row % 2 == 0 ? TickPanelColours::Current().alternate : TickPanelColours::Current().row;
        EXPECT_EQ(CountOther(picture, CRect(2 * column + 10, 25 + 24 * row + 1, 298, 25 + 24 * row + 23), band), 0)
            << row;
    }
    EXPECT_GT(CountOther(picture, CRect(column + 6, 26, 2 * column - 9, 48), TickPanelColours::Current().alternate), 0)
        << "the price is drawn";
}

TEST_F(FenBiWndTest, ScreenshotsInBothThemesAreReadable)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("ticklist").string());
    QDir().mkpath(folder);
    const double ratio = qGuiApp->devicePixelRatio();
    CFenBiWnd& fenbi = AddList(25 + 24 * 12);
    fenbi.SetActive(TRUE);
    // The remainder runs 2, 4, 1, 3, 0 and repeats, so neighbouring ticks always differ and the
    // picture holds both rises and falls.
    DeliverTicks(kStock, 1, 30, [](int index) { return 10.0f + 0.01f * static_cast<float>((index * 7) % 5); });
    fenbi.SetCode(kStock);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        // The theme is applied before painting and before the colours are fetched below; colours
        // taken earlier would belong to the theme before.
        ApplyTheme(theme);
        const QImage picture = Paint();
        // The theme and the pixel ratio are part of the name, so runs at different ratios do not
        // overwrite each other's pictures.
        const QString name = QString("%1/fenbi-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        // Time text stands out from its band.
        const TickPanelColours colours = TickPanelColours::Current();
        EXPECT_GT(CountColour(picture, Scaled(CRect(6, 25, 80, 49), ratio), pxr9::ui::GetConfigColour(5)), 5);
        EXPECT_GE(pxr9::foundation::ContrastRatio(pxr9::ui::GetConfigColour(5), colours.row), 4.5);
        EXPECT_GE(pxr9::foundation::ContrastRatio(colours.unchanged, colours.alternate), 4.5);
        // The volume colour is held to a lower contrast than the time and the unchanged price.
        EXPECT_GE(pxr9::foundation::ContrastRatio(pxr9::ui::GetConfigColour(6), colours.row), 3.0);
    }
}

} // namespace
} // namespace pxr9::intraday::testing
