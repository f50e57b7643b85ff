// The query page bar: its links and go button change the page within 1 to the page count and tell
// the owner, nothing changes while the owner is busy, the items sit where the layout puts them for
// short and long texts, and the bar reads in both themes.

#include "orders/DlgQueryPage.h"

#include "orders/tests/OrderEntryTestSupport.h"

#include "foundation/ColorManager.h"
#include "testsupport/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace pxr9::orders::testing {
namespace {

using Link = CDlgQueryPage::Link;

class QueryPageBar : public OrderEntrySandbox
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.Create(CRect(0, 0, 700, 60)));
        ASSERT_TRUE(bar.CreateBar(&owner, CRect(0, 0, 700, CDlgQueryPage::kHeight)));
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        owner.DestroyWindow();
    }

    // The page messages the owner got.
    [[nodiscard]] int PageMessages() const
    {
        int count = 0;
        for (const auto& [message, wParam] : owner.userMessages)
            count += message == CDlgQueryPage::WM_QUERY_PAGE && wParam == 1 ? 1 : 0;
        return count;
    }
    void ClickLink(Link link)
    {
        const CPoint at = bar.LinkRect(link).CenterPoint();
        bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    void Go(const wchar_t* page)
    {
        bar.PageEdit().SetWindowText(page);
        bar.SendMessage(CDlgQueryPage::WM_QUERY_PAGE, CDlgQueryPage::kGoButtonId, 0);
    }

    ui::testing::TopLevelFrame owner;
    CDlgQueryPage bar;
};

TEST_F(QueryPageBar, BeforeAnyQueryItShowsPageOneOfOneAndItsLinksDoNothing)
{
    EXPECT_EQ(CString(L"1/1"), bar.IndicatorText());
    for (const Link link : {Link::kFirst, Link::kPrevious, Link::kNext, Link::kLast})
        ClickLink(link);
    Go(L"1");
    EXPECT_EQ(1, PageMessages()) << "only going to an entered page within the count is sent";
}

TEST_F(QueryPageBar, TheLinksMoveWithinThePagesAndTellTheOwner)
{
    bar.m_nPageCount = 5;
    struct Step
    {
        Link link;
        int page;
        int messages;
    };
    const Step steps[] = {
        {Link::kNext, 2, 1},     {Link::kLast, 5, 2},  {Link::kNext, 5, 2},  {Link::kLast, 5, 2},
        {Link::kPrevious, 4, 3}, {Link::kFirst, 1, 4}, {Link::kFirst, 1, 4}, {Link::kPrevious, 1, 4},
    };
    for (const Step& step : steps) {
        ClickLink(step.link);
        EXPECT_EQ(step.page, bar.m_nCurPage) << step.link;
        EXPECT_EQ(step.messages, PageMessages()) << step.link;
    }
    EXPECT_EQ(CString(L"1/5"), bar.IndicatorText());
}

TEST_F(QueryPageBar, GoTakesOnlyAPageWithinTheCount)
{
    bar.m_nPageCount = 3;
    for (const wchar_t* refused : {L"0", L"4", L"", L"2x", L"-1"}) {
        Go(refused);
        EXPECT_EQ(1, bar.m_nCurPage) << CString(refused).ToUtf8();
    }
    EXPECT_EQ(0, PageMessages());
    Go(L"3");
    EXPECT_EQ(3, bar.m_nCurPage);
    EXPECT_EQ(1, PageMessages());
}

TEST_F(QueryPageBar, NothingChangesWhileTheOwnerIsBusy)
{
    bar.m_nPageCount = 4;
    bar.m_bBusy = 1;
    ClickLink(Link::kNext);
    ClickLink(Link::kLast);
    Go(L"3");
    EXPECT_EQ(1, bar.m_nCurPage);
    EXPECT_EQ(0, PageMessages());
    bar.m_bBusy = 0;
    ClickLink(Link::kNext);
    EXPECT_EQ(2, bar.m_nCurPage);
}

TEST_F(QueryPageBar, TheItemsLineUpFromTheRightForShortAndLongTexts)
{
    struct Case
    {
        int language;
        int a;
        int firstWidth;
    };
    for (const Case c : {Case{0, 0, 40}, Case{2, 20, 80}}) {
        UseLook(CColorManager::kDarkTheme, c.language);
        bar.ApplySkin();
        EXPECT_EQ(CRect(700 - 10 - 10 - (40 + c.a) - (20 + c.a), 4, 700 - 10 - (20 + c.a) - 10, 26),
                  bar.PageEditRect());
        EXPECT_EQ(bar.PageEditRect().left - 10, bar.GoButtonRect().right);
        EXPECT_EQ(60 + c.a, bar.GoButtonRect().Width());
        EXPECT_EQ(bar.GoButtonRect().left - 6, bar.LinkRect(Link::kLast).right);
        EXPECT_EQ(bar.LinkRect(Link::kLast).left - 6, bar.LinkRect(Link::kNext).right);
        EXPECT_EQ(bar.LinkRect(Link::kPrevious).left - 6, bar.LinkRect(Link::kFirst).right);
        EXPECT_EQ(c.firstWidth, bar.LinkRect(Link::kFirst).Width());
        EXPECT_EQ(6, bar.LinkRect(Link::kFirst).top);
        EXPECT_EQ(20, bar.LinkRect(Link::kFirst).Height());
    }
}

TEST_F(QueryPageBar, TheBarReadsInBothThemes)
{
    bar.m_nPageCount = 12;
    bar.m_nCurPage = 3;
    bar.m_strStatus = L"共 120 条记录";
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        UseLook(theme, 0);
        bar.ApplySkin();
        const QImage picture = SavePicture(owner, std::string("query-page-bar-") + (theme == 1 ? "light" : "dark"));
        ASSERT_FALSE(picture.isNull());
        const CRect next = bar.LinkRect(Link::kNext);
        EXPECT_GT(ContrastingPixels(picture, QRect(next.left, next.top, next.Width(), next.Height()),
                                    QPoint(next.left, next.top), 90),
                  15)
            << theme;
    }
}

} // namespace
} // namespace pxr9::orders::testing
