// The live room under the offscreen platform: a starting programme shows the large banner above
// the task bar, its buttons lead into the page or hide the window, the switch button alternates
// the sizes and unloads the page when small, and the live schedule the broker serves opens the
// room when a programme starts on the drivable clock and closes it when the programme ends. Pictures of both sizes in
// the terminal's languages and themes.

#include "web/windows/LiveRoomWindow.h"
#include "web/windows/NoticePopups.h"

#include "foundation/HttpTrust.h"
#include "login/windows/tests/LoginWindowsTestSupport.h"
#include "marketdata/ServerClock.h"
#include "platform/browser/QKHtmlView.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/core/Paths.h"
#include "platform/gui/DesktopBrowser.h"
#include "platform/gui/Screenshot.h"
#include "platform/gui/SystemSettings.h"
#include "sim/lib/WebLiveRoomRoutes.h"
#include "sim/lib/WebServices.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/TemporaryFolder.h"
#include "trading/session/PushNoticeDesk.h"
#include "web/LiveListDownload.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

namespace pxr9::web {
namespace {

using login::testing::PumpUntil;

LiveItem Programme(const wchar_t* start, const wchar_t* end, const wchar_t* title)
{
    LiveItem item;
    item.startTime = start;
    item.endTime = end;
    item.lecturer = L"王老师";
    item.title = title;
    return item;
}

class LiveRoomWindowTest : public ::testing::Test, public login::testing::LoginWindowsFixture
{
protected:
    void SetUp() override { UseLanguageAndTheme(0, 0); }

    // A mouse click at a point of the window's client area.
    static void ClickAt(CWnd& window, CPoint point)
    {
        window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // A click on one of the window's two buttons, and the message it posts handled.
    static void ClickButton(CDlgLiveRoom& room, UINT id)
    {
        CWnd* button = room.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr);
        CRect face;
        button->GetClientRect(&face);
        ClickAt(*button, face.CenterPoint());
        core::PumpMessages();
    }
    static CRect ScreenPlace(const CWnd& window)
    {
        CRect place;
        window.GetWindowRect(&place);
        return place;
    }
    // The page view has opened an address holding `part` (a page loads asynchronously).
    // The browser engine can take seconds to open a page on a busy machine: the wait ends as soon
    // as the address is there.
    static bool Shows(const CDlgLiveRoom& room, const wchar_t* part)
    {
        return PumpUntil([&room, part] { return room.PageAddress().Find(part) >= 0; }, 30000);
    }
    [[nodiscard]] CString LocalPage() const { return GetAppDir() + L"htmlpage/hotkeyhelppage_en.html"; }

    LiveRoomWindow m_room{[this] { return LocalPage(); }};
};

TEST_F(LiveRoomWindowTest, AStartingProgrammeShowsTheLargeBannerAboveTheTaskBar)
{
    EXPECT_FALSE(m_room.IsVisible());
    m_room.ShowLive(Programme(L"10:00", L"11:00", L"黄金早评"));
    CDlgLiveRoom* room = m_room.Dialog();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(m_room.IsVisible());
    EXPECT_FALSE(room->IsSmall());
    EXPECT_TRUE(room->IsBanner());
    EXPECT_FALSE(room->IsPageShown()) << "the banner covers the page";
    const CRect work = GetWorkArea();
    EXPECT_EQ(ScreenPlace(*room), CRect(5, work.bottom - 445, 825, work.bottom - 25));
}

// The mini mode keeps the live room above every other window, also when the room is first made
// after the mode was switched on; leaving the mode lets it go.
TEST_F(LiveRoomWindowTest, ARoomMadeInTheMiniModeStaysAboveTheOtherWindows)
{
    m_room.SetTopMost(true);
    ASSERT_EQ(m_room.Dialog(), nullptr) << "not made yet";
    m_room.ShowLive(Programme(L"10:00", L"11:00", L"黄金早评"));
    ASSERT_NE(m_room.Dialog(), nullptr);
    EXPECT_NE(m_room.Dialog()->GetExStyle() & WS_EX_TOPMOST, 0u);
    m_room.SetTopMost(false);
    EXPECT_EQ(m_room.Dialog()->GetExStyle() & WS_EX_TOPMOST, 0u);
}

TEST_F(LiveRoomWindowTest, TheCardLeadsIntoThePageAndTheSmallCardUnloadsIt)
{
    m_room.ShowLive(Programme(L"10:00", L"11:00", L"黄金早评"));
    CDlgLiveRoom& room = *m_room.Dialog();
    ClickAt(room, room.Layout().cardEnter.CenterPoint());
    EXPECT_FALSE(room.IsBanner());
    EXPECT_FALSE(room.IsSmall());
    EXPECT_TRUE(room.IsPageShown());
    EXPECT_TRUE(Shows(room, L"hotkeyhelppage_en.html")) << room.PageAddress().ToUtf8();

    ClickButton(room, CDlgLiveRoom::kSwitchButtonId);
    EXPECT_TRUE(room.IsSmall());
    EXPECT_FALSE(room.IsPageShown());
    EXPECT_TRUE(Shows(room, L"blank.html")) << "a small card plays nothing";
    const CRect work = GetWorkArea();
    EXPECT_EQ(ScreenPlace(room), CRect(5, work.bottom - 115, 265, work.bottom - 25));

    ClickButton(room, CDlgLiveRoom::kSwitchButtonId);
    EXPECT_FALSE(room.IsSmall());
    EXPECT_TRUE(Shows(room, L"hotkeyhelppage_en.html")) << "large again, the page again";
}

TEST_F(LiveRoomWindowTest, CloseAndTheCardsCloseButtonHideTheWindowWithoutDestroyingIt)
{
    m_room.ShowLive(Programme(L"10:00", L"11:00", L"黄金早评"));
    CDlgLiveRoom* room = m_room.Dialog();
    ClickAt(*room, room->Layout().cardClose.CenterPoint());
    EXPECT_FALSE(m_room.IsVisible());
    EXPECT_FALSE(room->IsBanner());

    m_room.ShowIdle();
    ASSERT_EQ(m_room.Dialog(), room) << "the one window is shown again";
    EXPECT_TRUE(m_room.IsVisible());
    EXPECT_TRUE(room->IsPageShown()) << "with nothing on air the room shows its page";
    ClickButton(*room, CDlgLiveRoom::kCloseButtonId);
    EXPECT_FALSE(m_room.IsVisible());
    EXPECT_TRUE(Shows(*room, L"blank.html"));
}

// The end of the session (a logout) hides the room showing its page: the page goes to the blank
// page, so a broadcast stops, sound and all.
TEST_F(LiveRoomWindowTest, TheEndOfTheSessionUnloadsThePlayingPage)
{
    m_room.ShowIdle();
    CDlgLiveRoom& room = *m_room.Dialog();
    ASSERT_TRUE(room.IsPageShown());
    ASSERT_TRUE(Shows(room, L"hotkeyhelppage_en.html")) << room.PageAddress().ToUtf8();
    m_room.Hide();
    EXPECT_FALSE(m_room.IsVisible());
    EXPECT_TRUE(Shows(room, L"blank.html")) << room.PageAddress().ToUtf8();
}

TEST_F(LiveRoomWindowTest, WithoutTheEnterLinkAClickOnItsPlaceStillOpensTheLargeWindow)
{
    m_room.ShowIdle();
    CDlgLiveRoom& room = *m_room.Dialog();
    ClickButton(room, CDlgLiveRoom::kSwitchButtonId);
    ASSERT_TRUE(room.IsSmall());
    room.m_bNoEnterLink = 1;
    ClickAt(room, room.Layout().enterLink.CenterPoint());
    EXPECT_FALSE(room.IsSmall());
    EXPECT_TRUE(room.IsPageShown());
}

// A link clicked on the room's page that the page view may not show, a plain http address among
// them, goes to the desktop's browser; the room keeps its page. A script address goes nowhere.
TEST_F(LiveRoomWindowTest, AWebLinkThePageViewMayNotShowGoesToTheDesktopBrowser)
{
    std::vector<CString> opened;
    const gui::ScopedWebAddressOpener recorder([&opened](const CString& url) {
        opened.push_back(url);
        return true;
    });
    m_room.ShowIdle();
    CDlgLiveRoom& room = *m_room.Dialog();
    ASSERT_TRUE(Shows(room, L"hotkeyhelppage_en.html")) << room.PageAddress().ToUtf8();
    CWnd* view = room.GetDlgItem(static_cast<int>(CDlgLiveRoom::kPageId));
    ASSERT_NE(view, nullptr);
    for (const char* address : {"javascript:alert(1)", "http://live.example.com/room?id=7"})
        core::PostPayload(view->GetSafeHwnd(), WM_VIEW_OPENURL, 0, std::make_unique<std::string>(address));
    ASSERT_TRUE(PumpUntil([&opened] { return !opened.empty(); }, 10000)) << "the http link went nowhere";
    EXPECT_EQ(opened, std::vector<CString>{CString(L"http://live.example.com/room?id=7")});
    EXPECT_TRUE(Shows(room, L"hotkeyhelppage_en.html")) << "the room keeps its page";
}

TEST_F(LiveRoomWindowTest, PicturesOfBothSizesInEveryLanguageAndTheme)
{
    struct Case
    {
        int language;
        int theme;
        const char* name;
    } const cases[] = {
        {0, 0, "simplified-dark"}, {1, 1, "traditional-light"}, {2, 0, "english-dark"}, {2, 1, "english-light"}};
    for (const Case& c : cases) {
        UseLanguageAndTheme(c.language, c.theme);
        LiveRoomWindow window([this] { return LocalPage(); });
        window.ShowLive(Programme(L"20:30", L"21:30", L"非农前瞻与原油走势"));
        CDlgLiveRoom& room = *window.Dialog();
        const auto save = [&room, &c](const char* size) {
            gui::SaveWindowScreenshot(
                room, CString((login::testing::ScreenshotFolder() / (std::string("live-room-") + size + "-" + c.name +
                                                                     login::testing::ScaleSuffix() + ".png"))
                                  .string()));
        };
        core::PumpMessages();
        QImage large = gui::GrabWindow(room);
        double ratio = large.devicePixelRatio();
        ASSERT_EQ(large.size(), QSize(820, 420) * ratio) << c.name;
        save("large");
        const auto at = [&ratio](const QImage& image, CPoint point) {
            return image.pixelColor(int(point.x * ratio), int(point.y * ratio));
        };
        const LiveRoomLayout& layout = room.Layout();
        EXPECT_EQ(at(large, {3, 3}), QColor(187, 143, 48)) << c.name << ": the banner band";
        EXPECT_EQ(at(large, {layout.cardEnter.left + 3, layout.cardEnter.top + 15}), QColor(223, 100, 0)) << c.name;
        // The programme's title reads dark on the white card.
        int titleInk = 0;
        for (int y = layout.cardTitle.top; y < layout.cardTitle.bottom; ++y)
            for (int x = layout.cardTitle.left; x < layout.cardTitle.right; ++x)
                titleInk += qGray(at(large, {x, y}).rgb()) < 200 ? 1 : 0;
        EXPECT_GT(titleInk, 40) << c.name;

        ClickAt(room, layout.cardEnter.CenterPoint());
        ClickButton(room, CDlgLiveRoom::kSwitchButtonId);
        core::PumpMessages();
        const QImage small = gui::GrabWindow(room);
        ratio = small.devicePixelRatio();
        ASSERT_EQ(small.size(), QSize(260, 90) * ratio) << c.name;
        save("small");
        const LiveRoomLayout& smallLayout = room.Layout();
        int linkInk = 0;
        for (int y = smallLayout.enterLink.top; y < smallLayout.enterLink.bottom; ++y)
            for (int x = smallLayout.enterLink.left; x < smallLayout.enterLink.right; ++x) {
                const QColor pixel = at(small, {x, y});
                linkInk += pixel.red() > pixel.blue() + 60 ? 1 : 0;
            }
        EXPECT_GT(linkInk, 20) << c.name << ": the gold enter link";
        EXPECT_EQ(at(small, {0, 40}), QColor(153, 153, 153)) << c.name << ": the frame";
    }
}

// The broker's schedule reaches the live room: fetched into "livelist", read by the trading
// dialog's live schedule, and the programme opens the room when its start comes on the drivable
// clock (a reminder timer of the dialog's window, which the test handles as the dialog would) and
// closes it when it ends.
TEST_F(LiveRoomWindowTest, TheBrokersScheduleOpensTheRoomWhenTheProgrammeStartsAndClosesItAtItsEnd)
{
    core::testing::TemporaryFolder pages("pxr9-live-pages");
    std::ofstream(pages.Path() / "schedule.json")
        << R"({"result":0,"msg":"","data":[{"startTime":"10:00","endTime":"11:00","title":"黄金早评","lecturer":"王老师"}]})";
    sim::WebLiveRoomRoutes routes(pages.Path());
    sim::WebServicesOptions options;
    options.dataFolder = pages.Path() / "sim";
    sim::WebServices services(options);
    services.Mount(routes);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    foundation::SetHttpCaFile(services.Certificates().caFile.string());

    core::ManualClock clock;
    // 09:58 in the broker's time (UTC+8).
    marketdata::SetQuoteServerTime(20000u * 86400u + 1u * 3600u + 58u * 60u);
    NoticePopups popups([] { return false; }, [](int) {});
    trading::session::PushNoticeDesk desk(popups, m_room);
    login::testing::RecordingWindow dialog;
    desk.Attach(dialog.Handle());

    LiveListDownload download;
    download.Start("https://localhost:" + std::to_string(services.Port()) + "/pages/live-room",
                   GetAppDir() + L"livelist", dialog.Handle(), WM_USER + 200, 201);
    const auto written = dialog.WaitForMessage(WM_USER + 200);
    ASSERT_TRUE(written);
    desk.OnLiveList(written->second);
    ASSERT_EQ(desk.Schedule().Items().size(), 1u);
    EXPECT_FALSE(m_room.IsVisible()) << "nothing on air yet";

    clock.Advance(119'000);
    EXPECT_FALSE(dialog.HasReceived(WM_TIMER)) << "a second before the start";
    clock.Advance(1'000);
    ASSERT_TRUE(dialog.WaitForMessage(WM_TIMER));
    desk.OnLiveReminder();
    ASSERT_TRUE(m_room.IsVisible());
    EXPECT_TRUE(m_room.Dialog()->IsBanner());
    EXPECT_EQ(m_room.Dialog()->Program().title, CString(L"黄金早评"));

    // The programme ends at 11:00: the room closes.
    clock.Advance(59 * 60'000);
    core::PumpMessages();
    EXPECT_TRUE(m_room.IsVisible()) << "a minute before the end";
    clock.Advance(60'000);
    EXPECT_TRUE(PumpUntil([this] { return !m_room.IsVisible(); }, 5000)) << "closed at the programme's end";
    marketdata::ResetServerClocksForTesting();
    foundation::SetHttpCaFile("");
}

} // namespace
} // namespace pxr9::web
