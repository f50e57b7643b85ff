/*
 * Tests the full-page tick list from the arithmetic of its columns and pages up to the pixels it
 * paints. Tables of cases cover the layout, the clock text, the volume filter and the search for
 * ink rows, without a list window. The fixture tests put ticks in the store, have the list read
 * them through a code change, a notice or a page step, and compare the tick indexes it then shows.
 * The repaint tests rest on one rule: painting only what the list asked for must give the same
 * picture as a whole repaint. Theme, language, fonts and time zone are shared settings, so the
 * order in which they are set, used and put back matters.
 */
#include "charts/intraday/tests/TickListFixture.h"
#include "testsupport/SourceTree.h"

#include "charts/intraday/FullFenBiWnd.h"
#include "charts/intraday/FullTickListGeometry.h"
#include "charts/intraday/InkRows.h"
#include "charts/intraday/TickListDrawing.h"
#include "charts/intraday/VolumeFilterText.h"
#include "foundation/ReadableColour.h"
#include "marketdata/DayHelpers.h"
#include "platform/gui/PaintThreads.h"
#include "ui/ConfigTables.h"

#include <QDir>
#include <QGuiApplication>

#include <functional>
#include <optional>

namespace pxr9::intraday::testing {
namespace {

TEST(FullTickListGeometry, ColumnsStretchOverTheBlocksThatFit)
{
    struct Case
    {
        int width;
        bool priceOnly;
        TickColumns expected;
    };
    // The numbers are timeX, priceX, volumeX, the three widths and the block width. Each x is the
    // one before plus its width: at 1000 pixels 6 + 92 = 98, 98 + 90 = 188, and the block ends at
    // 188 + 125 = 313. Three blocks of 260 leave 220 over, and 220 / 3 is 73 rounded down.
    const Case cases[] = {
        // Just below one block: the unstretched widths.
        {259, false, TickColumns{6, 77, 148, 71, 71, 100, 248}},
        // Price only: no volume column, B = 148.
        {100, true, TickColumns{6, 77, 148, 71, 71, 0, 148}},
        // Three blocks with 220 pixels left over: 73 more per block, shared in turn.
        {1000, false, TickColumns{6, 98, 188, 92, 90, 125, 313}},
        // Exactly one block: nothing to share.
        {260, false, TickColumns{6, 77, 148, 71, 71, 100, 248}},
    };
    for (const Case& c : cases) {
        const TickColumns got = TickColumns::For(c.width, c.priceOnly);
        EXPECT_EQ(got.timeX, c.expected.timeX) << c.width;
        EXPECT_EQ(got.priceX, c.expected.priceX) << c.width;
        EXPECT_EQ(got.volumeX, c.expected.volumeX) << c.width;
        EXPECT_EQ(got.timeWidth, c.expected.timeWidth) << c.width;
        EXPECT_EQ(got.priceWidth, c.expected.priceWidth) << c.width;
        EXPECT_EQ(got.volumeWidth, c.expected.volumeWidth) << c.width;
        EXPECT_EQ(got.blockWidth, c.expected.blockWidth) << c.width;
    }
}

TEST(FullTickListGeometry, PagesFillBlocksTopDownThenLeftToRight)
{
    struct Case
    {
        int width;
        int height;
        int rows;
        int blocks;
    };
    // Rows are (height - 60) / 20 and blocks width / 260, both rounded down but at least one. So
    // 259 by 79 would give no row and no block, and 10 pixels of height less than none, yet each
    // gets 1. A height of 1080 gives 1020 / 20 = 51 rows.
    for (const Case c : {Case{259, 79, 1, 1}, Case{259, 80, 1, 1}, Case{259, 10, 1, 1}, Case{520, 260, 10, 2},
                         Case{1000, 1080, 51, 3}}) {
        const TickPageLayout page = TickPageLayout::For(c.width, c.height, TickColumns::For(c.width, false));
        EXPECT_EQ(page.rowsPerBlock, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(page.blocks, c.blocks) << c.width << "x" << c.height;
    }
    // Two blocks of ten rows: cell 9 is the last of the first block, and cell 10 starts again at
    // the top of the second.
    const TickPageLayout page = TickPageLayout::For(520, 260, TickColumns::For(520, false));
    EXPECT_EQ(page.CellX(9), 0);
    EXPECT_EQ(page.CellY(9), 60 + 9 * 20);
    EXPECT_EQ(page.CellX(10), 260);
    EXPECT_EQ(page.CellY(10), 60);
}

TEST(FullTickListGeometry, PartsOfAPageAreRunsOfWholeRowsOneBelowTheOtherThatDifferByARowAtMost)
{
    // Each paint thread writes the pixel rows of its part alone: a part reaching a row into its
    // neighbour's, or leaving a row to none, would have two threads write it or none.
    struct Case
    {
        int rows;
        int parts;
    };
    // The pairs cover uneven divisions. 105 rows in 4 parts make three of 26 and one of 27; 13
    // rows in 8 parts make five of 2 and three of 1.
    for (const Case c : {Case{105, 4}, Case{51, 4}, Case{51, 7}, Case{2, 2}, Case{5, 3}, Case{13, 8}}) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows in " + std::to_string(c.parts) + " parts");
        TickPageLayout page;
        page.rowsPerBlock = c.rows;
        int nextRow = 0;
        int nextTop = TickPageLayout::kHeadHeight;
        for (int part = 0; part < c.parts; ++part) {
            const TickRowRun run = page.RowsOfPart(part, c.parts);
            // Each part has to begin where the one before ended, in rows and in pixels, which
            // rules out both a gap and an overlap.
            EXPECT_EQ(run.first, nextRow) << "part " << part;
            EXPECT_EQ(run.top, nextTop) << "part " << part;
            EXPECT_EQ(run.top, page.CellY(run.first)) << "part " << part;
            EXPECT_EQ(run.bottom - run.top, (run.end - run.first) * TickPageLayout::kRowHeight) << "part " << part;
            const int rows = run.end - run.first;
            EXPECT_TRUE(rows == c.rows / c.parts || rows == c.rows / c.parts + 1) << "part " << part << ": " << rows;
            nextRow = run.end;
            nextTop = run.bottom;
        }
        // The last part has to end on the last row, or the rows at the bottom would belong to no
        // thread.
        EXPECT_EQ(nextRow, c.rows);
        EXPECT_EQ(nextTop, TickPageLayout::kHeadHeight + c.rows * TickPageLayout::kRowHeight);
    }
}

TEST(TickTimeText, WritesTheClockOfTheDisplayTimeZoneInTwoDigitsEach)
{
    struct Case
    {
        std::int32_t time;
        int zone;
        const char* text;
    };
    constexpr std::int32_t kDay = 1'600'041'600; // 2020-09-14 00:00:00 UTC
    // The zone is an offset in whole hours. 10:42:18 in zone 8 reads 18:42:18, while 03:00:00 in
    // zone -5 goes back past midnight to 22:00:00 of the day before.
    const Case cases[] = {
        {kDay, 0, "00:00:00"},
        {kDay + 9 * 3600 + 5 * 60 + 7, 0, "09:05:07"},
        {kDay + 23 * 3600 + 59 * 60 + 59, 0, "23:59:59"},
        {kDay + 10 * 3600 + 42 * 60 + 18, 8, "18:42:18"},
        {kDay + 3 * 3600, -5, "22:00:00"},
    };
    // The display zone is shared by the whole process, so it is put back after the cases.
    const int zoneBefore = marketdata::GetDisplayTimeZone();
    for (const Case& c : cases) {
        marketdata::SetDisplayTimeZone(c.zone);
        EXPECT_EQ(TickTimeText(c.time).ToUtf8(), c.text) << c.time << " in zone " << c.zone;
    }
    marketdata::SetDisplayTimeZone(zoneBefore);
}

TEST(VolumeFilterText, AcceptsDigitsWithThousandsAndMillionsOnly)
{
    struct Case
    {
        const wchar_t* minimum;
        const wchar_t* maximum;
        bool accepted;
        float low;
        float high;
    };
    // K multiplies by a thousand and M by a million, in capitals and after whole digits only. An
    // empty maximum means no upper bound and is stored as 0, but a typed 0 is a real bound: 10 to
    // 0 is refused because it lies below the minimum. A number too long to hold is refused as
    // well.
    const Case cases[] = {
        {L"5K", L"1M", true, 5000, 1000000},
        {L"100", L"", true, 100, 0},
        {L"", L"", true, 0, 0},
        {L"0", L"50", true, 0, 50},
        {L"5.5K", L"", false, 0, 0},
        {L"5k", L"", false, 0, 0},
        {L"100", L"50", false, 0, 0},
        {L"10", L"0", false, 0, 0},
        {L"-5", L"", false, 0, 0},
        {L"1", L"99999999999999999999999", false, 0, 0},
        {L"2MM", L"", false, 0, 0}, // beyond 10^12: no feed reports such a volume
    };
    for (const Case& c : cases) {
        const auto bounds = ParseVolumeFilter(c.minimum, c.maximum);
        // A wrong verdict ends the test here. The bounds are compared only for accepted texts, so
        // the zeros in the refused cases are fillers.
        ASSERT_EQ(bounds.has_value(), c.accepted) << CString(c.minimum).ToUtf8() << "/" << CString(c.maximum).ToUtf8();
        if (bounds) {
            EXPECT_EQ(bounds->minimum, c.low);
            EXPECT_EQ(bounds->maximum, c.high);
        }
    }
}

class FullFenBiWndTest : public TickListFixture
{
protected:
    // A list of one block of ten rows.
    CFullFenBiWnd& AddList(int width = 300, int height = 60 + 20 * 10)
    {
        // The default height is 60 pixels of header and ten rows of 20. A width of 300 has no room
        // for a second block.
        return AddShown<CFullFenBiWnd>(CRect(0, 0, width, height));
    }

    static std::vector<std::int32_t> Shown(const CFullFenBiWnd& list)
    {
        std::vector<std::int32_t> ids;
        // The buffer may hold entries before nStart that are not on the page, so reading starts
        // there. While nothing has been read nReturned is -1 and the result is empty.
        for (int j = 0; j < list.Ticks().nReturned; ++j)
            ids.push_back(list.Ticks().ticks[static_cast<std::size_t>(list.Ticks().nStart + j)].nIndex);
        return ids;
    }

    static std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last)
    {
        std::vector<std::int32_t> ids;
        for (std::int32_t id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    }

    CFullFenBiWnd& ShowForex(int lastTick)
    {
        CFullFenBiWnd& list = AddList();
        list.SetActive(TRUE);
        // Delivered before the code is set, so SetCode reads the newest page straight from the
        // store and no notice is needed.
        DeliverTicks(kForex, 1, lastTick);
        list.SetCode(kForex);
        return list;
    }
};

TEST_F(FullFenBiWndTest, PagesThroughTheHistoryAndBackToTheNewestTicks)
{
    CFullFenBiWnd& list = ShowForex(200);
    EXPECT_EQ(Shown(list), Range(191, 200));
    EXPECT_EQ(list.Ticks().bEarlierTick, 1) << "tick 190 colours the oldest row";
    list.PageUp();
    EXPECT_EQ(Shown(list), Range(191, 200)) << "Page Up is ignored on the newest page";

    list.PageDown();
    EXPECT_EQ(Shown(list), Range(181, 190));
    // The anchor is the tick that the page ends before, and is not shown itself: anchor 191 with
    // ten rows gives 181 to 190.
    EXPECT_EQ(list.GetAnchorId(), 191);
    list.OnKeyDown(34); // Page Down key
    EXPECT_EQ(Shown(list), Range(171, 180));

    // New ticks leave a page the trader moved to in place.
    DeliverTicks(kForex, 201, 205);
    list.UpdateData(kForex, FALSE);
    EXPECT_EQ(Shown(list), Range(171, 180));

    list.PageUp();
    EXPECT_EQ(Shown(list), Range(181, 190));
    list.OnKeyDown(33);
    EXPECT_EQ(Shown(list), Range(191, 200));
    // Only ticks 201 to 205 are newer than the page that ends at 200. The page is filled up with
    // older ones from 196 on and is not left half empty.
    list.PageUp();
    EXPECT_EQ(Shown(list), Range(196, 205)) << "the page reaching the newest tick follows it again";
    EXPECT_EQ(list.GetAnchorId(), -1);
    DeliverTicks(kForex, 206, 206);
    // With -1 in place of a code the notice names none, and the list refreshes its own symbol.
    list.UpdateData(-1, FALSE);
    EXPECT_EQ(Shown(list), Range(197, 206));
}

TEST_F(FullFenBiWndTest, PageDownAtTheStartShowsTheOldestPageFullAndKeepsItsState)
{
    CFullFenBiWnd& list = ShowForex(25);
    EXPECT_EQ(Shown(list), Range(16, 25));
    list.PageDown();
    EXPECT_EQ(Shown(list), Range(6, 15));
    // Only ticks 1 to 5 lie before tick 6, too few for ten rows, so the page is read from tick 1
    // upwards. The anchor stays at 6, as the checks below show, although the page now reaches
    // beyond it.
    list.PageDown();
    EXPECT_EQ(Shown(list), Range(1, 10)) << "read forward from the oldest tick";
    EXPECT_EQ(list.GetAnchorId(), 6);
    EXPECT_TRUE(list.IsAnchorExcluded());
    EXPECT_FALSE(list.IsForward());
    EXPECT_EQ(list.Ticks().bEarlierTick, 0) << "the oldest tick has nothing before it";
    // The step goes on from the last row shown, tick 10, and not from the anchor at 6, so 11 to 20
    // follow and no tick is skipped or repeated.
    list.PageUp();
    EXPECT_EQ(Shown(list), Range(11, 20));
}

TEST_F(FullFenBiWndTest, TheVolumeFilterSkipsTicksOutsideItsBounds)
{
    CFullFenBiWnd& list = ShowForex(200); // volume = tick index
    list.FilterCheck().SetCheck(BST_CHECKED);
    list.MinimumEdit().SetWindowText(L"195");
    list.ApplyFilter();
    EXPECT_EQ(list.GetMinimumVolume(), 195.0f);
    // Only six ticks pass the bound, so the page stays partly empty; no tick outside the bounds
    // fills it.
    EXPECT_EQ(Shown(list), Range(195, 200));

    list.MinimumEdit().SetWindowText(L"1.5K");
    list.ApplyFilter();
    EXPECT_EQ(list.GetMinimumVolume(), 195.0f) << "an invalid text keeps the filter in force";

    list.MinimumEdit().SetWindowText(L"");
    list.MaximumEdit().SetWindowText(L"50");
    list.ApplyFilter();
    // Fifty ticks pass, and the page holds the newest ten of them.
    EXPECT_EQ(Shown(list), Range(41, 50));

    // The maximum field still reads 50, so this shows that the text counts only while the box is
    // checked.
    list.FilterCheck().SetCheck(BST_UNCHECKED);
    list.ApplyFilter();
    EXPECT_EQ(list.GetMaximumVolume(), 0.0f);
    EXPECT_EQ(Shown(list), Range(191, 200));
}

TEST_F(FullFenBiWndTest, ACodeChangeClearsTheBoundsAndResetClearsTheControlsToo)
{
    CFullFenBiWnd& list = ShowForex(200);
    list.FilterCheck().SetCheck(BST_CHECKED);
    // SetCheck changes the box without reporting a click. The command is sent by hand, since it is
    // the handling of a click that enables the two fields.
    list.OnCmdMsg(CFullFenBiWnd::kFilterCheckId, BN_CLICKED, nullptr, nullptr);
    EXPECT_TRUE(list.MinimumEdit().IsWindowEnabled());
    list.MaximumEdit().SetWindowText(L"50");
    list.ApplyFilter();
    // Moves the anchor away from -1, so that the check after the code change can tell a reset from
    // an untouched value.
    list.PageDown();
    DeliverTicks(kStock, 1, 30);
    list.SetCode(kStock);
    EXPECT_EQ(list.GetMaximumVolume(), 0.0f);
    EXPECT_EQ(list.GetAnchorId(), -1);
    EXPECT_EQ(list.FilterCheck().GetCheck(), BST_CHECKED) << "a symbol change leaves the controls";
    EXPECT_EQ(Shown(list), Range(21, 30));

    list.ResetFilter();
    EXPECT_EQ(list.FilterCheck().GetCheck(), BST_UNCHECKED);
    EXPECT_FALSE(list.MinimumEdit().IsWindowEnabled());
    EXPECT_FALSE(list.MaximumEdit().IsWindowEnabled());
}

TEST_F(FullFenBiWndTest, ALongTitleMovesTheWidgetsRight)
{
    DeliverDict({MakeDictRecord(kForex, kForexKey, u"EURUSD", u"EURUSD", u"", 4),
                 MakeDictRecord(12, kForexKey, u"LONG",
                                u"A very long symbol name that takes far more than two hundred and thirty pixels")});
    Markets().SaveOneMarket(12, MakeQuote(12, kForexKey, 1.0f, kFirstTickTime), CMarketData::kModePageSingle);
    CFullFenBiWnd& list = AddList(900);
    list.SetCode(kForex);
    EXPECT_EQ(list.GetTitleWidth(), CFullFenBiWnd::kMinTitleWidth);
    const CRect narrow = screen.GetChildWindowRect(&list, &list.FilterCheck());
    EXPECT_EQ(narrow.left, 340);
    list.SetCode(12);
    EXPECT_GT(list.GetTitleWidth(), CFullFenBiWnd::kMinTitleWidth);
    const CRect wide = screen.GetChildWindowRect(&list, &list.FilterCheck());
    // The widgets move by what the title needs beyond its minimum: a title 50 pixels wider than
    // that puts the check box at 390.
    EXPECT_EQ(wide.left, 340 + list.GetTitleWidth() - CFullFenBiWnd::kMinTitleWidth);
}

TEST_F(FullFenBiWndTest, WidgetsThatDoNotFitANarrowListStayHidden)
{
    CFullFenBiWnd& list = AddList(480);
    list.SetCode(kForex);
    EXPECT_TRUE(screen.IsChildWindowShown(&list, &list.FilterCheck()));
    EXPECT_TRUE(screen.IsChildWindowShown(&list, &list.MinimumEdit()));
    EXPECT_FALSE(screen.IsChildWindowShown(&list, &list.MaximumEdit())) << "it would reach x 530";
    // The wider list shows the field without a new code or text, so a change of size alone has to
    // decide again which widgets fit.
    screen.MoveChild(&list, 0, 0, 700, 260);
    EXPECT_TRUE(screen.IsChildWindowShown(&list, &list.MaximumEdit()));
}

TEST_F(FullFenBiWndTest, EscapeAndDoubleClickReachTheHostingWindow)
{
    CFullFenBiWnd& list = ShowForex(20);
    // 27 is the Esc key. The list passes it to the hosting window, whose counter shows that it
    // arrived exactly once.
    list.OnKeyDown(27);
    EXPECT_EQ(frame.escapes, 1);
    pxr9::ui::testing::Click(screen, 20, 100);
    SendMessage(screen.GetSafeHwnd(), WM_LBUTTONDBLCLK, 0, pxr9::ui::testing::MouseMessage(20, 100));
    EXPECT_EQ(frame.doubleClicks, 1);
}

TEST_F(FullFenBiWndTest, AHugeBurstOnAFullScreenPageStaysWithinItsWindow)
{
    CFullFenBiWnd& list = AddShown<CFullFenBiWnd>(CRect(0, 0, 3840, 2160));
    list.SetActive(TRUE);
    // The code is set before the ticks arrive, so the whole burst reaches the list through
    // notices.
    list.SetCode(kForex);
    DeliverTicks(kForex, 1, 300'000);
    // Many notices follow the one burst. The buffer is allowed at most 200 entries beyond the
    // page, so it may not grow with the 300,000 stored ticks or with the number of notices.
    for (int notice = 0; notice < 200; ++notice)
        list.UpdateData(kForex, FALSE);
    const int page = list.Page().PageSize();
    EXPECT_EQ(list.Ticks().nReturned, page);
    EXPECT_LE(list.Ticks().ticks.size(), static_cast<std::size_t>(page + 200));
    list.PageDown();
    // The newest page ends at tick 300,000, so the page before it ends one page size earlier.
    EXPECT_EQ(list.Ticks().ticks[static_cast<std::size_t>(list.Ticks().nStart + page - 1)].nIndex, 300'000 - page);
}

// The header's buttons (page up, page down and the volume filter's apply button) each show a
// caption the trader can read and click, in every language.
TEST_F(FullFenBiWndTest, EveryHeaderButtonShowsItsCaption)
{
    CFullFenBiWnd& list = AddList(700, 300);
    list.SetActive(TRUE);
    DeliverTicks(kStock, 1, 40);
    list.SetCode(kStock);
    // These areas lie in the title row, the top 40 pixels of the header. Any pixel in the text
    // colour counts as a caption, as the glyphs differ from one language to another.
    const CRect buttons[] = {CRect(240, 0, 270, 40), CRect(272, 0, 302, 40), CRect(560, 0, 590, 40)};
    const char* const names[] = {"page up", "page down", "apply"};
    for (const int language : {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish}) {
        CTextRes::GetInstance()->SetLangType(language);
        list.UpdateTexts();
        const QImage picture = Paint();
        for (std::size_t i = 0; i < std::size(buttons); ++i)
            EXPECT_GT(CountColour(picture, buttons[i], pxr9::ui::GetConfigColour(5)), 0)
                << names[i] << " in language " << language;
    }
    // The language belongs to the whole process, so it goes back to the one that the loop began
    // with.
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

TEST_F(FullFenBiWndTest, TheGridFramesTheBlocksAndTheHeader)
{
    CFullFenBiWnd& list = AddList(600, 300); // two blocks of a symbol with volume
    list.SetActive(TRUE);
    DeliverTicks(kStock, 1, 40);
    list.SetCode(kStock);
    const QImage picture = Paint();
    const COLORREF grid = TickPanelColours::Current().grid;
    // Read from the layout and not assumed to be 260: two blocks of 260 leave 80 of the 600 pixels
    // over, and the columns stretch into them.
    const int pitch = list.Page().pitch;
    ASSERT_EQ(list.Page().blocks, 2);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 0, 150), grid);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, pitch, 150), grid) << "between the blocks";
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 2 * pitch, 150), grid) << "right edge";
    // The line at 40 divides the title row from the column heads, and the one at 60 divides the
    // heads from the first tick row.
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 100, 40), grid);
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, 100, 60), grid);
    EXPECT_NE(pxr9::ui::testing::PixelAt(picture, pitch, 20), grid) << "the title row is not divided";
    // Both blocks hold ticks: the second block's time column has text.
    const TickColumns& c = list.Columns();
    // This is the first row of the second block. At 300 pixels a block has 12 rows, so 40 ticks
    // are enough to fill both.
    EXPECT_GT(CountColour(picture, CRect(pitch + c.timeX, 61, pitch + c.timeX + c.timeWidth, 80),
                          pxr9::ui::GetConfigColour(5)),
              0);
}

class FullFenBiWndRepaintTest : public FullFenBiWndTest
{
protected:
    // A kind-1 symbol whose price goes up and down, over the whole screen: two blocks of 21 rows
    // on the small page.
    CFullFenBiWnd& ShowStock(int lastTick)
    {
        const CRect area = HostArea();
        CFullFenBiWnd& list = AddList(area.Width(), area.Height());
        list.SetActive(TRUE);
        Deliver(1, lastTick);
        list.SetCode(kStock);
        return list;
    }

    // Indexes 1 to 5 give 10.02, 10.04, 10.01, 10.03 and 10.00, and then the pattern repeats.
    // Neighbours always differ, so the rows show both rises and falls.
    static float PriceOf(int index) { return 10.0f + 0.01f * static_cast<float>((index * 7) % 5); }

    static void Deliver(int first, int last) { DeliverTicks(kStock, first, last, PriceOf); }

    // One tick whose volume column ends in `side`.
    static void DeliverWithSide(int index, wchar_t side)
    {
        // Time, price and volume all follow from the index, as with the ticks around it, so that
        // only the side letter sets this tick apart.
        const std::vector<TickItem> ticks{TickItem{kFirstTickTime + index, PriceOf(index), static_cast<float>(index),
                                                   static_cast<std::uint32_t>(side), index}};
        const auto block = Block(TickDelivery{kStock, 1, index}, ticks);
        Ticks().OnRecvTicks(kStock, As<TickDelivery>(block));
    }

    // What the screen shows after painting what the list itself asked to repaint.
    QImage PaintAsAsked()
    {
        // Nothing is invalidated here, so an area that the list failed to ask for keeps its old
        // pixels and shows up as a difference from a whole repaint.
        screen.UpdateWindow();
        pxr9::gui::MessagePump::ProcessPending();
        return pxr9::gui::GrabWindow(screen);
    }

    // A pixel of a colour no list draws, put straight onto the list's picture.
    void Mark(CFullFenBiWnd& list, int x, int y)
    {
        CDC* dc = screen.GetChildDC(0, &list);
        // A fatal failure here leaves only this helper and not the test that called it.
        ASSERT_NE(dc, nullptr);
        dc->SetPixel(x, y, kMark);
        screen.ReleaseChildDC(0, dc);
    }

    // A pixel of the list's picture (what the window shows only once it is asked to repaint there).
    COLORREF Pixel(CFullFenBiWnd& list, int x, int y)
    {
        CDC* dc = screen.GetChildDC(0, &list);
        const COLORREF pixel = dc != nullptr ? dc->GetPixel(x, y) : CLR_INVALID;
        screen.ReleaseChildDC(0, dc);
        return pixel;
    }

    static constexpr COLORREF kMark = RGB(1, 254, 3);
};

// The first pixel where two pictures differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b)
{
    // Comparing pixels needs equal sizes, as a coordinate outside one picture has no valid pixel.
    // The search runs row by row, so the place reported is the topmost difference.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return "none";
}

TEST_F(FullFenBiWndRepaintTest, RepaintsOfTheTicksAloneShowWhatAWholeRepaintShows)
{
    struct Step
    {
        const char* name;
        std::function<void(CFullFenBiWnd&)> act;
    };
    // The index of the next tick to deliver. The steps share it by reference, so the ticks stay in
    // one unbroken sequence from one step to the next.
    int next = 61;
    // Builds a step and does not run it: the ticks are delivered and the count moves on only when
    // the returned function is called.
    const auto arrive = [&next](int count) {
        return [&next, count](CFullFenBiWnd& list) {
            Deliver(next, next + count - 1);
            next += count;
            list.UpdateData(kStock, FALSE);
        };
    };
    // The order matters, as each step starts from the state that the one before left. The page up
    // returns from the page down, and the last two steps run on the filtered page. The burst of 50
    // is more than the 42 cells of the page.
    const Step steps[] = {
        {"one new tick", arrive(1)},
        {"three new ticks in one read", arrive(3)},
        {"two reads of a tick each", [&arrive](CFullFenBiWnd& list) { arrive(1)(list), arrive(1)(list); }},
        {"a notice without a new tick", [](CFullFenBiWnd& list) { list.UpdateData(kStock, FALSE); }},
        {"more new ticks than the page holds", arrive(50)},
        {"a page down", [](CFullFenBiWnd& list) { list.PageDown(); }},
        {"a page up", [](CFullFenBiWnd& list) { list.PageUp(); }},
        {"a filter that leaves part of a page",
         [&next](CFullFenBiWnd& list) {
             list.FilterCheck().SetCheck(BST_CHECKED);
             CString minimum;
             // The steps before have brought the next index from 61 to 117, so the minimum is 105.
             // With volumes equal to the indexes, 105 to 116 pass and fill 12 of the 42 cells.
             minimum.Format(L"%d", next - 12);
             list.MinimumEdit().SetWindowText(minimum);
             list.ApplyFilter();
         }},
        {"a new tick on the filtered page", arrive(1)},
        {"a side letter that reaches below the others, shown and moved on by a new tick",
         [this, &next, &arrive](CFullFenBiWnd& list) {
             DeliverWithSide(next++, L'\u00C7');
             list.UpdateData(kStock, FALSE);
             // The letter has to be on the picture before the next tick arrives, or its ink would
             // not be there to be moved.
             PaintAsAsked();
             arrive(1)(list);
         }},
    };
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        for (const bool oldestFirst : {false, true}) {
            SCOPED_TRACE(std::string(theme == CColorManager::kDarkTheme ? "dark, " : "light, ") +
                         (oldestFirst ? "oldest first" : "newest first"));
            ApplyTheme(theme);
            // This flag chooses the order of the rows. It is set before the list is made, so that
            // the first page is already drawn in that order.
            CConfig::GetInstance()->m_nDisplayFlags[3] = oldestFirst ? 1 : 0;
            // Index and store start afresh for each theme and order, so every combination goes
            // through the same ticks.
            next = 61;
            Ticks().Clear();
            CFullFenBiWnd& list = ShowStock(60);
            // Two blocks of 21 rows. The steps are sized for this page, so another size would make
            // their names untrue.
            ASSERT_EQ(list.Page().PageSize(), 42);
            // Partial repaints build on what is already drawn, so the first step needs a complete
            // picture under it.
            Paint();
            for (const Step& step : steps) {
                step.act(list);
                // Grabbed before the whole repaint, which would cover up whatever the list had
                // left out.
                const QImage asked = PaintAsAsked();
                const QImage whole = Paint();
                ASSERT_TRUE(asked == whole) << step.name << ": " << FirstDifference(asked, whole);
            }
        }
    }
}

// A list over a full-HD chart page: seven blocks of 51 rows, so that a page step writes its
// texts on the paint threads.
class FullScreenTickListRepaintTest : public FullFenBiWndRepaintTest
{
protected:
    // 1920 / 260 gives 7 blocks and (1080 - 60) / 20 gives 51 rows, so a page has 357 cells.
    [[nodiscard]] CRect HostArea() const override { return {0, 0, 1920, 1080}; }
};

TEST_F(FullScreenTickListRepaintTest, PageStepsWrittenOnThePaintThreadsShowWhatAWholeRepaintShows)
{
    if (pxr9::gui::PaintThreads::Get().Count() < 2)
        GTEST_SKIP() << "a single core: no paint threads to write on";
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme == CColorManager::kDarkTheme ? "dark" : "light");
        ApplyTheme(theme);
        Ticks().Clear();
        // Two steps down and the newest page need 3 * 357 = 1071 ticks, so 3000 leave every page
        // of the test full.
        CFullFenBiWnd& list = ShowStock(3000);
        ASSERT_EQ(list.Page().blocks, 7);
        ASSERT_EQ(list.Page().PageSize(), 7 * 51);
        QImage shown = Paint();
        for (const bool down : {true, true, false}) {
            if (down)
                list.PageDown();
            else
                list.PageUp();
            const QImage asked = PaintAsAsked();
            // Had the step changed nothing, the comparison with the whole repaint would pass
            // without testing anything.
            ASSERT_FALSE(asked == shown) << "the page step shows other ticks";
            const QImage whole = Paint();
            ASSERT_TRUE(asked == whole) << (down ? "a page down: " : "a page up: ") << FirstDifference(asked, whole);
            shown = whole;
        }
    }
}

TEST_F(FullFenBiWndRepaintTest, ANewTickMovesTheDrawnRowsAndLeavesTheTitleAlone)
{
    CFullFenBiWnd& list = ShowStock(60);
    Paint();
    const TickPageLayout page = list.Page();
    const int gapX = page.pitch - 4; // in the gap between the blocks, where no text goes
    // The mark works as a tracer. If the list moves its drawn pixels down, the mark goes with them
    // from y 170 to y 190; if it paints the row again, the mark is lost.
    Mark(list, gapX, page.CellY(5) + 10);
    Mark(list, 150, 20); // in the title row
    Deliver(61, 61);
    list.UpdateData(kStock, FALSE);
    const QImage picture = PaintAsAsked();
    EXPECT_EQ(pxr9::ui::testing::PixelAt(picture, gapX, page.CellY(6) + 10), kMark) << "moved down a row with its cell";
    EXPECT_NE(pxr9::ui::testing::PixelAt(picture, gapX, page.CellY(5) + 10), kMark);
    // Read from the list's own picture and not from the window: the window would not show the mark
    // in an area that nobody asked to repaint, so its absence there would prove nothing.
    EXPECT_EQ(Pixel(list, 150, 20), kMark) << "the title is not painted again";

    // A whole repaint (the theme changed) draws everything again.
    ApplyTheme(CColorManager::kLightTheme);
    const QImage light = Paint();
    // The same spot held the mark until now, so its absence shows that a whole repaint does not
    // reuse the old rows.
    EXPECT_NE(pxr9::ui::testing::PixelAt(light, gapX, page.CellY(6) + 10), kMark);
    Deliver(62, 62);
    list.UpdateData(kStock, FALSE);
    const QImage asked = PaintAsAsked();
    EXPECT_TRUE(asked == Paint()) << FirstDifference(asked, Paint());
}

TEST_F(FullFenBiWndRepaintTest, ANewTickAsksForTheRowsOfInkAloneUnlessANewSideLetterCouldInkElsewhere)
{
    struct Case
    {
        const char* name;
        wchar_t side;
        bool inkRowsAlone;
    };
    const Case cases[] = {
        {"a side letter already shown", L'B', true},
        {"no side letter", 0, true},
        {"a side letter not shown before", L'\u00C7', false},
    };
    CFullFenBiWnd& list = ShowStock(60);
    Paint();
    const TickPageLayout page = list.Page();
    int next = 61;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliverWithSide(next++, c.side);
        list.UpdateData(kStock, FALSE);
        // The first row, one in the middle and the last one, since the ends of a block are where a
        // wrong limit would show.
        for (const int row : {0, 7, page.rowsPerBlock - 1}) {
            const int top = page.CellY(row);
            const CRect text(0, top + 9, 720, top + 10);     // across every block's texts
            const CRect between(0, top + 1, 720, top + 2);   // just below the row above
            const CRect lastRow(0, top + 19, 720, top + 20); // just above the next row
            EXPECT_TRUE(screen.IsChildDirty(0, &list, &text)) << "row " << row;
            // IsChildDirty returns a BOOL; comparing it with FALSE gives a bool that can be set
            // against the expected value.
            EXPECT_EQ(screen.IsChildDirty(0, &list, &between) == FALSE, c.inkRowsAlone) << "row " << row;
            EXPECT_EQ(screen.IsChildDirty(0, &list, &lastRow) == FALSE, c.inkRowsAlone) << "row " << row;
        }
        // Painting also clears the dirty areas, so that the next case sees only what its own tick
        // asks for.
        const QImage asked = PaintAsAsked();
        EXPECT_TRUE(asked == Paint()) << FirstDifference(asked, Paint());
    }
}

TEST_F(FullFenBiWndRepaintTest, ASideLetterInkingPastItsRowInATallerValueFontHasTheWholeRowsRepainted)
{
    // In a value font of 18 pixels the cedilla reaches the next row: that ink is no row's own, so
    // no repaint may move, clear or paint the rows by their ink rows alone.
    LOGFONTW& valueFont = CConfig::GetInstance()->m_fonts[3];
    // The reference below changes the shared configuration itself, so a copy is kept to put back.
    const LOGFONTW saved = valueFont;
    // A negative height sets the size of the characters themselves, without the font's internal
    // leading. 18 pixels leave little of a 20-pixel row for a mark below the letter.
    valueFont.lfHeight = -18;
    CFullFenBiWnd& list = ShowStock(60);
    Paint();
    const TickPageLayout page = list.Page();
    DeliverWithSide(61, L'\u00C7');
    list.UpdateData(kStock, FALSE);
    // Puts the letter on the picture and clears the dirty areas, so that the checks below judge
    // the next tick alone.
    PaintAsAsked();
    // This tick brings no new side letter and would normally ask for the ink rows only. Whole rows
    // are needed because the letter already drawn has ink in the row below it.
    Deliver(62, 62);
    list.UpdateData(kStock, FALSE);
    for (const int row : {0, 7, page.rowsPerBlock - 1}) {
        const int top = page.CellY(row);
        const CRect between(0, top + 1, 720, top + 2);
        const CRect lastRow(0, top + 19, 720, top + 20);
        EXPECT_TRUE(screen.IsChildDirty(0, &list, &between)) << "row " << row;
        EXPECT_TRUE(screen.IsChildDirty(0, &list, &lastRow)) << "row " << row;
    }
    const QImage asked = PaintAsAsked();
    const QImage whole = Paint();
    // Put back only after both pictures are taken, as each has to be drawn in the taller font.
    valueFont = saved;
    EXPECT_TRUE(asked == whole) << FirstDifference(asked, whole);
}

TEST(InkRows, AreTheRowsBetweenTheFirstAndTheLastADrawingChanges)
{
    constexpr COLORREF kGround = RGB(20, 30, 40);
    struct Case
    {
        const char* name;
        std::function<void(CDC&)> draw;
        std::optional<InkRows> rows;
    };
    // The end of a run is one past its last row: a band of height 3 from row 5 covers 5, 6 and 7
    // and gives {5, 8}. Blank rows inside count as well, so pixels in rows 2 and 19 give {2, 20}.
    // Drawing in the background colour changes nothing and gives no rows.
    const Case cases[] = {
        {"nothing drawn", [](CDC&) {}, std::nullopt},
        {"the background drawn again", [](CDC& dc) { dc.FillSolidRect(0, 0, 30, 20, kGround); }, std::nullopt},
        {"a band", [](CDC& dc) { dc.FillSolidRect(3, 5, 10, 3, RGB(255, 0, 0)); }, InkRows{5, 8}},
        {"a pixel in the last column of the first row", [](CDC& dc) { dc.FillSolidRect(29, 0, 1, 1, RGB(255, 0, 0)); },
         InkRows{0, 1}},
        {"two pixels with blank rows between",
         [](CDC& dc) {
             dc.FillSolidRect(0, 2, 1, 1, RGB(0, 0, 0));
             dc.FillSolidRect(0, 19, 1, 1, RGB(0, 0, 0));
         },
         InkRows{2, 20}},
    };
    CDC picture;
    ASSERT_TRUE(picture.CreateCompatibleDC(nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one picture, so each search has to start from a clean ground. Were the
        // band left in place, the single pixel in row 0 would give {0, 8} and not {0, 1}.
        EXPECT_EQ(FindInkRows(picture, 30, 20, kGround, c.draw), c.rows);
    }
    // With no width there are no pixels to examine, so the result is empty although the function
    // does draw.
    EXPECT_EQ(FindInkRows(picture, 0, 20, kGround, [](CDC& dc) { dc.FillSolidRect(0, 0, 1, 1, 0); }), std::nullopt)
        << "no strip";
}

TEST_F(FullFenBiWndTest, ScreenshotsInBothThemesAreReadable)
{
    const QString folder = QString::fromStdString(pxr9::testing::PictureFolder("ticklist").string());
    QDir().mkpath(folder);
    // The ratio goes into the file name as a percentage, 1.5 as 150, so runs at different screen
    // scales do not overwrite each other's pictures.
    const double ratio = qGuiApp->devicePixelRatio();
    // The titles for the time column are written before the list is made, so that they are there
    // when it first reads its texts.
    sandbox.WriteClientSettings("[TEXT]\nfenbilist-title=时间(GMT+d)\nfenbilist-titlew=Time(GMT+d)\n");
    CFullFenBiWnd& list = AddList(700, 420);
    list.SetActive(TRUE);
    DeliverTicks(kStock, 1, 60, [](int index) { return 10.0f + 0.01f * static_cast<float>((index * 7) % 5); });
    list.SetCode(kStock);
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        ApplyTheme(theme);
        const QImage picture = Paint();
        const QString name = QString("%1/fullfenbi-%2-%3x.png")
                                 .arg(folder, theme == CColorManager::kDarkTheme ? "dark" : "light")
                                 .arg(qRound(ratio * 100));
        EXPECT_TRUE(picture.save(name)) << name.toStdString();
        // Read inside the loop after the theme is applied, since the panel colours belong to the
        // current theme.
        const TickPanelColours colours = TickPanelColours::Current();
        // A contrast of 4.5 to 1 is what the WCAG guidelines ask of text in normal size. It is
        // worked out from the colour values, so it does not depend on the picture saved above.
        EXPECT_GE(pxr9::foundation::ContrastRatio(pxr9::ui::GetConfigColour(5), colours.background), 4.5);
        EXPECT_GE(pxr9::foundation::ContrastRatio(pxr9::ui::GetConfigColour(23), colours.background), 4.5);
        EXPECT_GE(pxr9::foundation::ContrastRatio(colours.unchanged, colours.background), 4.5);
    }
}

} // namespace
} // namespace pxr9::intraday::testing
