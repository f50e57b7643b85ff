// The notice pop-up of pushed notices under the offscreen platform: a notice with a link shows the
// link and one without shows its content's text, the button opens the notice's page and hides the
// pop-up, a burst of notices uses the one pop-up in the corner of the work area, and its picture in
// every language reads light on dark with the button's label in that language.

#include "web/windows/NoticePopups.h"

#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/SystemSettings.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

namespace pxr9::web {
namespace {

using login::testing::PumpUntil;

// Builds a notice for the tests to show. Pop kind and time are the same for each one, so two
// notices differ just in what the caller passes.
PushNotice Notice(int id, const wchar_t* title, const wchar_t* content, const wchar_t* link = L"")
{
    PushNotice notice;
    notice.detailId = id;
    notice.popKind = kPushPopLower;
    notice.title = title;
    notice.content = content;
    notice.link = link;
    notice.ctime = L"2026-12-16 09:30:00";
    return notice;
}

class NoticePopupTest : public ::testing::Test, public login::testing::LoginWindowsFixture
{
protected:
    // Fixes language 0 before each test, because the expected button label 查看详情 depends on it. The
    // picture test switches language itself.
    void SetUp() override { UseLanguageAndTheme(0, 0); }

    // Clicks the pop-up at a point of its own.
    static void ClickAt(CNewPopDlg& popup, CPoint point)
    {
        // SendMessage returns after the window has handled the message, so a test can check the
        // result of a click at once, without pumping. The point is in the pop-up's client
        // coordinates.
        popup.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        popup.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        popup.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }

    bool m_centreVisible = false;
    std::vector<int> m_pagesShown;
    // The callbacks capture this and read the members when called, so a test may change
    // m_centreVisible later. Keep this member last: members are destroyed in reverse order, so the
    // two it refers to outlive it.
    NoticePopups m_popups{[this] { return m_centreVisible; }, [this](int id) { m_pagesShown.push_back(id); }};
};

TEST_F(NoticePopupTest, ANoticeWithoutALinkShowsItsTextAndItsButtonOpensTheNoticePage)
{
    EXPECT_EQ(m_popups.Popup(), nullptr) << "no window before the first notice";
    m_popups.ShowNoticePopup(Notice(41, L"Holiday hours", L"A<br/>B<img src=\"x.png\"/>C"), L"notice");
    CNewPopDlg* popup = m_popups.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    // The line break tag becomes a newline and the image tag vanishes without leaving a space.
    EXPECT_EQ(popup->BodyText(), CString(L"A\nBC"));
    EXPECT_EQ(popup->LinkLabel(), CString(L"查看详情"));

    ClickAt(*popup, CPoint(100, 60)); // outside the button: nothing
    EXPECT_TRUE(m_pagesShown.empty());
    EXPECT_TRUE(popup->IsWindowVisible());
    ClickAt(*popup, CNewPopDlg::ButtonRect().CenterPoint());
    // Comparing the whole vector checks both the id and that the page was asked for exactly once.
    EXPECT_EQ(m_pagesShown, std::vector<int>{41});
    EXPECT_FALSE(popup->IsWindowVisible()) << "the button closes the pop-up";
}

TEST_F(NoticePopupTest, ANoticeWithALinkShowsTheLinkAndNeverTheNoticePage)
{
    // The content is filled in too, so the body check proves that the link takes precedence over
    // it.
    m_popups.ShowNoticePopup(Notice(42, L"New product", L"<p>text</p>", L"https://broker.example/n/42"), L"notice");
    CNewPopDlg* popup = m_popups.Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BodyText(), CString(L"https://broker.example/n/42"));
    ClickAt(*popup, CNewPopDlg::ButtonRect().CenterPoint());
    EXPECT_TRUE(m_pagesShown.empty()) << "the link goes to the desktop's browser";
    EXPECT_FALSE(popup->IsWindowVisible());
}

TEST_F(NoticePopupTest, ABurstOfNoticesUsesTheOnePopupInTheCornerAndShowsTheLast)
{
    m_popups.ShowNoticePopup(Notice(1, L"first", L"one"), L"notice");
    CNewPopDlg* first = m_popups.Popup();
    ASSERT_NE(first, nullptr);
    // The handle is kept apart from the pointer because it is still needed after CloseAllPopups,
    // when the pop-up object may no longer be used.
    const HWND window = first->GetSafeHwnd();
    for (int id = 2; id <= 500; ++id)
        m_popups.ShowNoticePopup(Notice(id, L"next", L"body"), L"notice");
    m_popups.ShowNoticePopup(Notice(501, L"last", L"the last one"), L"notice");
    // An assertion that stops the test, since the lines below go on using the first pointer.
    ASSERT_EQ(m_popups.Popup(), first);
    EXPECT_EQ(first->GetSafeHwnd(), window) << "one window for every notice";
    EXPECT_EQ(first->BodyText(), CString(L"the last one"));
    EXPECT_TRUE(first->IsWindowVisible());

    CRect place;
    first->GetWindowRect(&place);
    const CRect work = GetWorkArea();
    // The pop-up is 300 by 165 and touches the right and bottom edges: a work area of 0, 0, 1920,
    // 1040 gives 1620, 875, 1920, 1040.
    EXPECT_EQ(place, CRect(work.right - 300, work.bottom - 165, work.right, work.bottom));
    EXPECT_NE(first->GetExStyle() & WS_EX_TOPMOST, 0u);

    m_popups.CloseAllPopups();
    EXPECT_EQ(m_popups.Popup(), nullptr);
    EXPECT_FALSE(::IsWindow(window));
}

TEST_F(NoticePopupTest, PushedNoticesWaitWhileTheLatestNoticesWindowIsVisible)
{
    EXPECT_FALSE(m_popups.IsNoticeCentreVisible());
    m_centreVisible = true;
    EXPECT_TRUE(m_popups.IsNoticeCentreVisible());
}

TEST_F(NoticePopupTest, PicturesInEveryLanguageReadLightOnDarkWithTheButtonInThatLanguage)
{
    struct Case
    {
        int language;
        const char* name;
        const wchar_t* label;
    } const cases[] = {
        {0, "simplified", L"查看详情"}, {1, "traditional", L"查看詳情"}, {2, "english", L"View details"}};
    for (const Case& c : cases) {
        UseLanguageAndTheme(c.language, 0);
        // Created after the language is set and destroyed at the end of each pass, so no pop-up is
        // carried over from the previous language.
        NoticePopups popups([] { return false; }, [](int) {});
        popups.ShowNoticePopup(
            Notice(7, L"交易时间调整", L"因假期，黄金交易时间调整为09:00至次日02:00，请留意持仓风险。"), L"notice");
        CNewPopDlg* popup = popups.Popup();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->LinkLabel(), CString(c.label)) << c.name;
        const QImage picture = gui::GrabWindow(*popup);
        // The grab is in device pixels: at a ratio of 2 it is 600 by 330. A wrong size stops the
        // test, because the pixel reads below rely on it.
        ASSERT_EQ(picture.size(), QSize(300, 165) * picture.devicePixelRatio());
        gui::SaveWindowScreenshot(
            *popup, CString((login::testing::ScreenshotFolder() /
                             (std::string("notice-popup-") + c.name + login::testing::ScaleSuffix() + ".png"))
                                .string()));
        // The title's band holds light text on the dark background; the button is lighter than it.
        const double ratio = picture.devicePixelRatio();
        int light = 0;
        // Bands are given in unscaled units and multiplied by the ratio: at 2, rows 13 to 32
        // become 26 up to, but not including, 64.
        for (int y = int(13 * ratio); y < int(32 * ratio); ++y)
            for (int x = int(10 * ratio); x < int(285 * ratio); ++x)
                light += qGray(picture.pixel(x, y)) > 150 ? 1 : 0;
        EXPECT_GT(light, 20) << c.name << ": the title is drawn";
        int bodyText = 0;
        for (int y = int(54 * ratio); y < int(90 * ratio); ++y)
            for (int x = int(13 * ratio); x < int(285 * ratio); ++x)
                bodyText += qGray(picture.pixel(x, y)) > 90 ? 1 : 0;
        EXPECT_GT(bodyText, 40) << c.name << ": two lines of text";
        EXPECT_EQ(picture.pixelColor(int(5 * ratio), int(150 * ratio)), QColor(26, 26, 26)) << c.name;
        // Three units in from the corner samples the button's fill, away from its edge and from
        // its middle.
        const CPoint button(CNewPopDlg::ButtonRect().left + 3, CNewPopDlg::ButtonRect().top + 3);
        EXPECT_EQ(picture.pixelColor(int(button.x * ratio), int(button.y * ratio)), QColor(73, 71, 73)) << c.name;
    }
}

} // namespace
} // namespace pxr9::web
