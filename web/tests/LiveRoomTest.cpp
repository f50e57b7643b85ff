// The live room's arithmetic (where its parts lie, which part a point is over, its place above the
// task bar) and the download of its schedule from the broker over verified TLS: a reply replaces
// the "livelist" file and is announced, a missing, refused or oversized one leaves the file alone.

#include "web/LiveListDownload.h"
#include "web/LiveRoomLayout.h"

#include "foundation/HttpTrust.h"
#include "platform/core/FileBytes.h"
#include "sim/lib/WebLiveRoomRoutes.h"
#include "sim/lib/WebServices.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pxr9::web {
namespace {

// The layout tests call pure functions on sizes and points and need no window. The download tests
// run a whole round trip: the fixture starts a simulated broker whose live room routes read from
// its temporary folder, a test puts schedule.json there, and LiveListDownload fetches it into
// "livelist" in the same folder. A finished download reports to the recording window with the
// message and number given to Start. The broker has to be running and its certificate trusted
// before a download begins, so SetUp does both.
TEST(LiveRoomLayout, SmallCardAndLargeBanner)
{
    const LiveRoomLayout small = LayOutLiveRoom(260, 90);
    EXPECT_EQ(small.title, CRect(10, 5, 140, 31));
    // The buttons hang from the right edge: close ends 5 pixels before 260, and switch ends at
    // 232, where close begins.
    EXPECT_EQ(small.switchButton, CRect(209, 5, 232, 28));
    EXPECT_EQ(small.closeButton, CRect(232, 5, 255, 28));
    EXPECT_EQ(small.startLabel, CRect(10, 35, 80, 55));
    EXPECT_EQ(small.enterLink, CRect(155, 35, 255, 55));
    EXPECT_EQ(small.titleLink, CRect(50, 65, 250, 85));

    const LiveRoomLayout large = LayOutLiveRoom(820, 420);
    EXPECT_EQ(large.page, CRect(5, 36, 815, 415));
    // The card is 343 wide, so (820 - 343) / 2 puts it at 238, with the odd pixel left over on the
    // right.
    EXPECT_EQ(large.card, CRect(238, 159, 581, 313));
    EXPECT_EQ(large.cardEnter, CRect(311, 272, 409, 303));
    EXPECT_EQ(large.cardClose, CRect(429, 272, 527, 303));
}

TEST(LiveRoomLayout, ItemUnderThePointBySize)
{
    const LiveRoomLayout small = LayOutLiveRoom(260, 90);
    const LiveRoomLayout large = LayOutLiveRoom(820, 420);
    struct Case
    {
        const char* name;
        // A reference, so both layouts must outlive the table.
        const LiveRoomLayout& layout;
        // The hit test takes the window's form separately from the layout: the point (100, 70) is
        // the title link on the small window and nothing on the large one.
        bool small;
        CPoint point;
        LiveRoomItem item;
    } const cases[] = {
        {"small close", small, true, {240, 10}, kLiveItemSmallClose},
        {"small switch", small, true, {215, 10}, kLiveItemSmallSwitch},
        {"small title link", small, true, {100, 70}, kLiveItemTitleLink},
        {"small enter link", small, true, {200, 40}, kLiveItemEnterLink},
        {"small label", small, true, {20, 40}, kLiveItemNone},
        {"large close", large, false, {800, 10}, kLiveItemLargeClose},
        {"large switch", large, false, {780, 10}, kLiveItemLargeSwitch},
        {"card enter", large, false, {350, 280}, kLiveItemCardEnter},
        {"card close", large, false, {450, 280}, kLiveItemCardClose},
        {"small link's place on the large window", large, false, {100, 70}, kLiveItemNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveRoomItemAt(c.layout, c.small, c.point), c.item) << c.name;
}

TEST(LiveRoomLayout, SitsAboveTheTaskBar)
{
    // A 1080-pixel screen with a 40-pixel task bar at the bottom.
    const CRect work(0, 0, 1920, 1040);
    // The tops lie 115 and 445 pixels above the work area's bottom at 1040; the 330 between them
    // is the difference between the heights 90 and 420.
    EXPECT_EQ(LiveRoomPlace(work, kLiveRoomSmallSize), CPoint(5, 925));
    EXPECT_EQ(LiveRoomPlace(work, kLiveRoomLargeSize), CPoint(5, 595));
}

TEST(LiveListUrl, FollowsTheLiveRoomPage)
{
    EXPECT_EQ(LiveListUrl("https://h:1/pages/live-room"), "https://h:1/pages/live-room/schedule");
    // The query and the closing slash go before "/schedule" is added, and an empty page address
    // stays empty instead of becoming a bare path.
    EXPECT_EQ(LiveListUrl("https://h:1/pages/live-room/?lang=en"), "https://h:1/pages/live-room/schedule");
    EXPECT_EQ(LiveListUrl(""), "");
}

// Members are destroyed in reverse order: the download goes first, then the window it reports to,
// then the broker, and last the routes and the folder the broker uses.
class LiveListDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path() / "sim";
        m_services = std::make_unique<sim::WebServices>(options);
        // Mounted before Start, so the routes are in place when the first request arrives.
        m_services->Mount(m_routes);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    }
    // The trusted file is set for the whole process, so it is cleared before the next test.
    void TearDown() override { foundation::SetHttpCaFile(""); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // download asks for it.
    void ServeSchedule(const std::string& text) { std::ofstream(m_data.Path() / "schedule.json") << text; }
    [[nodiscard]] std::string PageUrl() const
    {
        return "https://localhost:" + std::to_string(m_services->Port()) + "/pages/live-room";
    }
    [[nodiscard]] CString ListFile() const { return CString((m_data.Path() / "livelist").string()); }
    static constexpr UINT kDone = WM_USER + 200;
    core::testing::TemporaryFolder m_data{"pxr9-livelist"};
    sim::WebLiveRoomRoutes m_routes{m_data.Path()};
    std::unique_ptr<sim::WebServices> m_services;
    login::testing::RecordingWindow m_window;
    LiveListDownload m_download;
};

TEST_F(LiveListDownloadTest, AReplyReplacesTheFileAndIsAnnounced)
{
    const std::string schedule = R"({"result":0,"data":[{"startTime":"10:00","endTime":"11:00","lecturer":"L"}]})";
    ServeSchedule(schedule);
    m_download.Start(PageUrl(), ListFile(), m_window.Handle(), kDone, 201);
    const auto done = m_window.WaitForMessage(kDone);
    // Stops the test when no message came, since the next line reads the result.
    ASSERT_TRUE(done);
    EXPECT_EQ(done->second, 201);
    EXPECT_EQ(core::ReadFileBytes(ListFile()), schedule);
}

TEST_F(LiveListDownloadTest, AFailedOrOversizedReplyKeepsTheFileAndTellsNothing)
{
    std::ofstream(m_data.Path() / "livelist") << "the last schedule";
    struct Case
    {
        const char* name;
        std::optional<std::string> served; // none: the broker has no schedule (404)
    } const cases[] = {
        {"no schedule", std::nullopt},
        {"oversized", std::string(kMaxLiveListBytes + 1, ' ')},
    };
    for (const Case& c : cases) {
        // Takes away what an earlier case served; removing a file that is not there is no error.
        std::filesystem::remove(m_data.Path() / "schedule.json");
        if (c.served)
            ServeSchedule(*c.served);
        m_download.Start(PageUrl(), ListFile(), m_window.Handle(), kDone, 201);
        // Waiting for the download and then pumping the queue makes the check below mean that no
        // message was sent, not that it is still on its way.
        m_download.Wait();
        core::PumpMessages();
        EXPECT_FALSE(m_window.HasReceived(kDone)) << c.name;
        EXPECT_EQ(core::ReadFileBytes(ListFile()), std::string("the last schedule")) << c.name;
    }
}

} // namespace
} // namespace pxr9::web
