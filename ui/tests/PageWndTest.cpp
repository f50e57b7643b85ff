/*
 * Drives the tab strip CPageWnd and the tab bar CTabCtlBarEx as real windows inside a top-level
 * frame. Mouse and scroll input goes in through SendMessage. Results come back through getters,
 * through pixels of a grabbed picture, or through the frame's userMessages list. Selection notices
 * are read from that list only after Pump() has let waiting messages arrive. The strip tests share
 * one fixture, while the tab bar tests build their own frame.
 */
#include "ui/PageWnd.h"
#include "ui/TabCtlBarEx.h"

#include "foundation/ColorManager.h"
#include "platform/core/Profile.h"
#include "platform/gui/Screenshot.h"
#include "ui/ThemeSlots.h"
#include "testsupport/SourceTree.h"
#include "testsupport/WindowTestSupport.h"
#include "testsupport/WindowTextCheck.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using pxr9::ui::testing::MouseMessage;
using pxr9::ui::testing::PixelAt;
using pxr9::ui::testing::Pump;
using pxr9::ui::testing::TopLevelFrame;

// Gives each test a new frame, 600 pixels wide, with an empty strip across its top, so pages,
// selection and sort settings start afresh.
class PageWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on with a
        // window that was not created.
        ASSERT_TRUE(frame.Create(CRect(0, 0, 600, 60)));
        ASSERT_TRUE(strip.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 24), &frame));
    }

    // Position -1 appends, so page i lands at position i. Three pages give the captions P0, P1, P2
    // and the ids 0x010000 to 0x010002.
    void AddPages(int count)
    {
        for (int i = 0; i < count; ++i) {
            strip.AddPage(-1, CString(L"P") + CString(std::to_wstring(i)), 0x010000 + i);
        }
    }

    // Members are destroyed in reverse order, so the child strip goes before the frame that is its
    // parent. Keep this order.
    TopLevelFrame frame;
    CPageWnd strip;
};

TEST_F(PageWndTest, ScrollButtonsAppearOnlyWhenTheTabsDoNotFit)
{
    AddPages(5);
    EXPECT_FALSE(strip.IsScrolling());
    EXPECT_FALSE(strip.GetLeftButton().IsWindowVisible());

    // One pixel less than five tabs need is enough to switch scrolling on. Both buttons belong to
    // that state, but the left one is disabled while the first tab is in view.
    strip.MoveWindow(0, 0, 5 * CPageWnd::kTabWidth - 1, 24);
    EXPECT_TRUE(strip.IsScrolling());
    EXPECT_TRUE(strip.GetLeftButton().IsWindowVisible());
    EXPECT_FALSE(strip.GetLeftButton().IsWindowEnabled());
    EXPECT_TRUE(strip.GetRightButton().IsWindowEnabled());

    strip.SendMessage(CPageWnd::kRightScrollMessage, 0, 0);
    // Integer division counts whole tabs only. With a tab width W the usable width is 5W - 6,
    // which holds four tabs for any W of 6 or more, so the first visible tab becomes 5 - 4 = 1.
    // That is the end of the strip, hence the right button is disabled.
    const int usable = 5 * CPageWnd::kTabWidth - 1 - 5;
    EXPECT_EQ(strip.GetFirstVisible(), 5 - usable / CPageWnd::kTabWidth);
    EXPECT_FALSE(strip.GetRightButton().IsWindowEnabled());
    EXPECT_TRUE(strip.GetLeftButton().IsWindowEnabled());
    // SendMessage returns after the strip has handled the message, so the new position can be read
    // without Pump().
    strip.SendMessage(CPageWnd::kLeftScrollMessage, 0, 0);
    EXPECT_EQ(strip.GetFirstVisible(), 0);
}

// A strip too narrow for its last tab: the right scroll button would cut that tab's caption ("Ene"
// of "Energy"), so the tab is not shown until the strip scrolls to it, and a click there selects
// nothing.
TEST_F(PageWndTest, ATabTheScrollButtonWouldCutIsNotShown)
{
    AddPages(4);
    strip.AddPage(-1, L"Energy", 0x010004);
    const int width = 4 * CPageWnd::kTabWidth + 10; // room for three tabs and part of a fourth
    strip.MoveWindow(0, 0, width, 24);
    ASSERT_TRUE(strip.IsScrolling());
    // Paints the strip at once, so that the grabbed picture shows its state after the resize.
    strip.Invalidate();
    strip.UpdateWindow();
    // Scaling the grab to the window's own size makes one picture pixel stand for one window
    // pixel, which the coordinates below depend on.
    const QImage picture = pxr9::gui::GrabWindow(strip).scaled(width, 24);
    const COLORREF background = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kPageStripBackground);
    const int lastTabLeft = 1 + 15 + 3 * CPageWnd::kTabWidth; // after the border, the left button, three tabs
    int ink = 0;
    // Looks only at the gap between the third tab and the right button: it starts 2 pixels after
    // the tab's end and stops before the button's 15 pixels and the border. One pixel that is not
    // background counts as ink.
    for (int x = lastTabLeft + 2; x < width - 15 - 1; ++x) {
        for (int y = 3; y < 21; ++y)
            ink += PixelAt(picture, x, y) != background ? 1 : 0;
    }
    EXPECT_EQ(0, ink) << "nothing of the cut tabs is drawn";
    // The click is at x = 4W - 10 for a tab width W, inside the place the hidden fourth tab would
    // take (16 + 3W to 16 + 4W) and left of the scroll button. The first page must stay current.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(width - 15 - 5, 10));
    EXPECT_EQ(0, strip.GetCurPosition());
}

TEST_F(PageWndTest, ClickingATabSelectsItAndTellsTheParent)
{
    AddPages(3);
    // One pixel of border, one whole tab, then 10 pixels into the second tab. Three tabs fit here,
    // so no scroll button shifts them.
    strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(1 + CPageWnd::kTabWidth + 10, 10));
    Pump();
    EXPECT_EQ(strip.GetCurPosition(), 1);
    // This must stop the test on a wrong count, because the next line indexes the list.
    ASSERT_EQ(frame.userMessages.size(), 1u);
    // The message carries the page's position, 1, and not its id, which is 0x010001.
    EXPECT_EQ(frame.userMessages[0], (std::pair<UINT, WPARAM>{WM_PAGEWND_SELECT, 1}));

    strip.Invalidate();
    strip.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(strip);
    const COLORREF current = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kCurrentPageBackground);
    const COLORREF background = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kPageStripBackground);
    // Both samples lie 3 pixels into their tab and in row 3, above the captions, so they read the
    // fill and not the text. Only the selected tab has the current colour.
    EXPECT_EQ(PixelAt(picture, 1 + CPageWnd::kTabWidth + 3, 3), current);
    EXPECT_EQ(PixelAt(picture, 4, 3), background);
}

TEST_F(PageWndTest, ATabIsWideEnoughForItsWholeCaption)
{
    // The current tab is filled: its fill shows where the tab ends, and the caption's ink must lie
    // inside it with a margin.
    const CString captions[] = {L"P0", L"My watchlist", L"Precious metals spot"};
    for (const CString& caption : captions) {
        SCOPED_TRACE(caption.ToUtf8());
        // The first page added to an empty strip becomes the current one, which is why its fill
        // can be measured below.
        strip.AddPage(-1, caption, 0x010000);
        strip.AddPage(-1, L"Next", 0x010001);
        strip.Invalidate();
        strip.UpdateWindow();
        const QImage picture = pxr9::gui::GrabWindow(strip).scaled(600, 24);
        const COLORREF current = CColorManager::GetInstance()->GetColor(pxr9::ui::theme::kCurrentPageBackground);
        const int row = 3; // above the caption
        // Column 0 is the border, so the tab starts at 1. The scan stops at the first column past
        // the fill: a tab of width W fills columns 1 to W, tabRight ends as W + 1 and tabWidth is
        // W.
        int tabRight = 1;
        while (tabRight < picture.width() && PixelAt(picture, tabRight, row) == current)
            ++tabRight;
        const int tabWidth = tabRight - 1;
        EXPECT_GE(tabWidth, CPageWnd::kTabWidth);
        // -1 means that no ink has been found yet.
        int inkFirst = -1;
        int inkLast = -1;
        for (int x = 1; x < tabRight; ++x) {
            for (int y = 4; y < picture.height() - 2; ++y) {
                if (PixelAt(picture, x, y) != current) {
                    // The first column with ink is kept, while the last one is overwritten by each
                    // later column. One pixel settles a column, hence the break.
                    inkFirst = inkFirst < 0 ? x : inkFirst;
                    inkLast = x;
                    break;
                }
            }
        }
        // Needed before the margin checks: with no ink inkLast stays -1, and the right margin
        // check would pass on a tab without a caption.
        ASSERT_GE(inkFirst, 0) << "the caption shows";
        // The tab starts at column 1, so ink from column 4 on leaves columns 1 to 3 clear. The
        // check after it asks for the same three columns at the right end.
        EXPECT_GE(inkFirst, 4) << "margin before the caption";
        EXPECT_LE(inkLast, tabRight - 4) << "margin after the caption";
        // Only the short caption pins the exact width. The longer ones may widen their tab, so for
        // them the usual width is just a lower limit.
        if (caption == CString(L"P0")) {
            EXPECT_EQ(CPageWnd::kTabWidth, tabWidth) << "a short caption keeps the usual width";
        }
        // A click on the next tab, wherever the wide tab put it, selects it.
        strip.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(tabRight + 5, 10));
        EXPECT_EQ(1, strip.GetCurPosition());
        // Empties the strip so that the next caption is again the first page and therefore the
        // current one.
        strip.RemoveAllPages();
    }
}

// The quote board's pages as the broker's settings name them in the language (the names' key is
// "blockname" in simplified Chinese, "blocknamet" in traditional Chinese, "blocknamew" in English).
std::vector<CString> BoardPageNames(int language)
{
    // The settings are read from the source tree, so a page renamed there is checked without any
    // change to this test.
    const CString file((pxr9::testing::SourceDir() / "resources/company/1/config/qkclt.ini").wstring().c_str());
    std::vector<CString> names;
    // The loop has no upper limit: it ends at the first key that is absent or empty. Names must be
    // numbered from 1 without a gap, or those after the gap are not checked.
    for (int index = 1;; ++index) {
        CString key;
        // Language 0 and 1 have their own key, any other number reads the English names. Language
        // 1 with index 3 gives "blocknamet3".
        key.Format(L"%s%d", language == 0 ? L"blockname" : language == 1 ? L"blocknamet" : L"blocknamew", index);
        // The buffer includes the terminator, so a name longer than 63 characters would be cut.
        wchar_t name[64] = {};
        if (GetPrivateProfileString(L"BLOCK", key, L"", name, 64, file) == 0)
            return names;
        names.emplace_back(name);
    }
}

TEST_F(PageWndTest, EveryShownTabHoldsTheBoardsPageNameWholeInEachLanguageAndWidth)
{
    for (const pxr9::ui::testing::CheckedLanguage& language : pxr9::ui::testing::kCheckedLanguages) {
        const std::vector<CString> names = BoardPageNames(language.id);
        // If the settings file cannot be read the list is empty, and the checks below would have
        // no caption to look at.
        ASSERT_GT(names.size(), 4U) << language.name;
        for (const int width : {200, 285, 600}) {
            SCOPED_TRACE(std::string(language.name) + " at " + std::to_string(width) + " pixels");
            strip.MoveWindow(0, 0, width, 24);
            // The strip still holds the pages of the previous width or language. They must go
            // before the names are added again.
            strip.RemoveAllPages();
            for (const CString& name : names)
                strip.AddPage(-1, name, 0x010000);
            EXPECT_TRUE(pxr9::ui::testing::TextsReadWell(strip, language.script)) << "first tab current";
            strip.SetCurPage(static_cast<int>(names.size()) - 1);
            // When all tabs fit, the last one is already in view and there is nothing to scroll.
            if (strip.IsScrolling())
                strip.SendMessage(CPageWnd::kRightScrollMessage, 0, 0);
            EXPECT_TRUE(pxr9::ui::testing::TextsReadWell(strip, language.script)) << "scrolled to the last tab";
        }
    }
}

TEST_F(PageWndTest, SelectPageMatchesIdsWithoutTheirMiddleByte)
{
    strip.AddPage(-1, L"Watch", 0x000AFF);
    strip.AddPage(-1, L"Metals", 0x020A01);
    // Without the middle byte 0x027701 and 0x020A01 both give 02 and 01, so Metals is chosen. The
    // caption passed in plays no part in the match and does not rename the page.
    strip.SelectPage(L"ignored", 0x027701);
    EXPECT_EQ(strip.GetCurPosition(), 1);
    EXPECT_EQ(strip.GetCurPage().caption, CString(L"Metals"));
    Pump();
    EXPECT_TRUE(frame.userMessages.empty()) << "SelectPage sends nothing";

    // No page matches this id, so a third one is appended. The current page goes from Metals back
    // to Watch.
    strip.SelectPage(L"Indices", 0x05010203);
    EXPECT_EQ(strip.GetPageCount(), 3);
    EXPECT_EQ(strip.GetCurPage().caption, CString(L"Watch")) << "the new page is not made current";
    strip.SetCurPage(2);
    // The stored id has lost the highest byte: 0x05010203 was passed in, 0x010203 comes back.
    EXPECT_EQ(strip.GetCurPage().pageId, 0x010203);
}

TEST_F(PageWndTest, SelectByIdSkipsTheCurrentPage)
{
    strip.AddPage(-1, L"Same", 1);
    strip.AddPage(-1, L"Other", 2);
    strip.AddPage(-1, L"Same", 3);
    // The page at position 0 is current and has the same caption. The search passes over it and
    // finds the one at position 2.
    strip.SelectById(L"Same");
    Pump();
    EXPECT_EQ(strip.GetCurPosition(), 2);
    ASSERT_EQ(frame.userMessages.size(), 1u);
    // This is the position again, the page's id would be 3.
    EXPECT_EQ(frame.userMessages[0].second, 2u);
    strip.SelectById(L"Missing");
    // Pump() comes before the count, so that a message posted for the unknown caption would show
    // up in it.
    Pump();
    EXPECT_EQ(frame.userMessages.size(), 1u);
}

TEST_F(PageWndTest, AttributesStartAtTheirDefaults)
{
    strip.AddPage(-1, L"Watch", CPageWnd::kWatchListPageId);
    strip.AddPage(-1, L"Metals", 7);
    PageAttribute record;
    // The watch list page starts at 26, other pages at 0. GetPageAttr also fills the record passed
    // in, which is why secondValue can be read from it afterwards.
    EXPECT_EQ(strip.GetPageAttr(record, CPageWnd::kWatchListPageId).firstValue, 26);
    EXPECT_EQ(strip.GetPageAttr(record, 7).firstValue, 0);
    EXPECT_EQ(record.secondValue, 1);
    strip.SetPageAttr(7, PageAttribute{7, 12, 0});
    EXPECT_EQ(strip.GetPageAttr(record, 7).firstValue, 12);
    EXPECT_EQ(record.secondValue, 0);
    // No page has the id 99. The values 5 and 5 are not kept, and the read after it gives the
    // default 0.
    strip.SetPageAttr(99, PageAttribute{99, 5, 5});
    EXPECT_EQ(strip.GetPageAttr(record, 99).firstValue, 0) << "a new id takes the defaults";
}

// The board rebuilds its strip after a reconnection, a new symbol list or a language switch: every
// page it had keeps the sort the user gave it, a page new to the strip starts at its defaults.
TEST_F(PageWndTest, ARebuiltStripKeepsEachKnownPagesSort)
{
    strip.AddPage(-1, L"Watch", CPageWnd::kWatchListPageId);
    strip.AddPage(-1, L"Metals", 7);
    // The values differ from the defaults in both fields (3 against 26, 14 against 0, and 0
    // against 1), so settings that survive cannot be mistaken for defaults.
    strip.SetPageAttr(CPageWnd::kWatchListPageId, PageAttribute{CPageWnd::kWatchListPageId, 3, 0});
    strip.SetPageAttr(7, PageAttribute{7, 14, 0});

    // Removing the pages must leave their settings in place, because the pages added next find
    // them again by id.
    strip.RemoveAllPages();
    strip.AddPage(0, L"Watch", CPageWnd::kWatchListPageId);
    strip.AddPage(1, L"Metals", 7);
    strip.AddPage(2, L"Energy", 8);
    PageAttribute record;
    strip.GetPageAttr(record, CPageWnd::kWatchListPageId);
    EXPECT_EQ(record.firstValue, 3);
    EXPECT_EQ(record.secondValue, 0);
    strip.GetPageAttr(record, 7);
    EXPECT_EQ(record.firstValue, 14);
    EXPECT_EQ(record.secondValue, 0);
    strip.GetPageAttr(record, 8);
    EXPECT_EQ(record.firstValue, 0);
    EXPECT_EQ(record.secondValue, 1);
}

TEST_F(PageWndTest, PagesBeyondTwentyHaveNoStorageAndDoNotOverflow)
{
    // Slots exist for positions 0 to 19 only. Later pages are still counted and can be made
    // current with their caption, but GetPageSlot answers null for them, so callers must check its
    // result.
    AddPages(25);
    EXPECT_EQ(strip.GetPageCount(), 25);
    ASSERT_NE(strip.GetPageSlot(19), nullptr);
    EXPECT_EQ(strip.GetPageSlot(19)->row, 1);
    EXPECT_EQ(strip.GetPageSlot(20), nullptr);
    strip.SetCurPage(24);
    EXPECT_EQ(strip.GetCurPage().caption, CString(L"P24"));
    // A position past the last page gives an empty text.
    EXPECT_EQ(strip.GetPageText(30), CString());
}

TEST(TabCtlBarEx, SelectionPostsOnlyOnChange)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 40)));
    CTabCtlBarEx bar;
    bar.m_nSelectMessage = WM_USER + 100;
    ASSERT_TRUE(bar.Create(nullptr, L"", 0x56002800, CRect(0, 0, 300, 30), &frame, 9));
    // Set before the tabs are added, so that both get this width.
    bar.m_nTabWidth = 60;
    bar.AddTab(L"A");
    bar.AddTab(L"Longer caption");
    // 121 - 61 = 60: the longer caption does not widen its tab, unlike in CPageWnd.
    EXPECT_EQ(bar.GetTabs()[1].rect, CRect(61, 6, 121, 30));

    bar.SendMessage(WM_MOUSEMOVE, 0, MouseMessage(70, 20));
    EXPECT_EQ(bar.GetHotTab(), 1);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MouseMessage(70, 20));
    // Tab 1 is already selected by the click, so this call posts nothing, and neither does -1. The
    // list must hold the click's message alone.
    bar.SetCurSel(1);
    bar.SetCurSel(-1);
    Pump();
    ASSERT_EQ(frame.userMessages.size(), 1u);
    EXPECT_EQ(frame.userMessages[0], (std::pair<UINT, WPARAM>{WM_USER + 100, 1}));
    bar.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(bar.GetHotTab(), -1);
}

TEST(TabCtlBarEx, UnderlineStyleMarksTheCurrentTab)
{
    TopLevelFrame frame;
    ASSERT_TRUE(frame.Create(CRect(0, 0, 300, 40)));
    CTabCtlBarEx bar;
    // Three different colours, so that each pixel sampled below tells which part was painted
    // there.
    bar.m_crBackground = RGB(30, 30, 30);
    bar.m_crUnderline = RGB(250, 80, 0);
    bar.m_crSelectedFill = RGB(60, 60, 60);
    ASSERT_TRUE(bar.Create(nullptr, L"", 0x56002800, CRect(0, 0, 300, 30), &frame, 9));
    bar.AddTab(L"One");
    bar.AddTab(L"Two");
    bar.SetCurSel(0);
    bar.UpdateWindow();
    const QImage picture = pxr9::gui::GrabWindow(bar);
    const CRect first = bar.GetTabs()[0].rect;
    // The bottom of a CRect lies outside it, so bottom - 1 is the tab's last row, where the
    // underline is drawn. The next sample, near the top, must show the fill.
    EXPECT_EQ(PixelAt(picture, first.left + 2, first.bottom - 1), RGB(250, 80, 0));
    EXPECT_EQ(PixelAt(picture, first.left + 2, first.top + 2), RGB(60, 60, 60));
    EXPECT_EQ(PixelAt(picture, 299, 2), RGB(30, 30, 30));
}

} // namespace
