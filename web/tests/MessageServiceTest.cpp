// The message service: its addresses, the reply rule and notices, the message time, the read marks,
// and requests against the broker's message service over verified TLS with each fault of the path.

#include "web/MessageService.h"

#include "foundation/HttpTask.h"
#include "foundation/HttpTrust.h"
#include "testsupport/RecordingWindow.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

using core::testing::TemporaryFolder;

// The first tests check the functions that build addresses, read replies, format times and keep
// read marks, without a network. The fixture then joins them: CMessageRequests saves a reply in
// the file of its request kind and posts WM_DOWNLOAD_DONE, and the test reads that file and parses
// it. A later request of the same kind reuses the file, so a test waits for the message before it
// reads. The message tells how the transfer ended; whether the reply is a success is for
// ParseNoticeReply to decide.
TEST(MessageServiceUrl, FiltersAreEncodedAndTheLanguageFollowsTheTextLibrary)
{
    // Decoded, _doc is {"companyId":9,"type.column":"4","lang":"en_US","channel.PXTC":"1"}: the
    // company given as text becomes a number, while the other values stay quoted. Dots,
    // underscores and the minus sign are escaped too. Sorting by createtime -1 puts the newest
    // first.
    EXPECT_EQ(LatestNoticesUrl("https://m", "9", 2),
              "https://m/queryMsg/query?_limit=10&_skip=0&_doc="
              "%7B%22companyId%22%3A9%2C%22type%2Ecolumn%22%3A%224%22%2C%22lang%22%3A%22en%5FUS%22%2C"
              "%22channel%2EPXTC%22%3A%221%22%7D&_sort=%7B%22createtime%22%3A%2D1%7D");
    // The session id is escaped as form text, a space becoming a plus, so its & cannot begin
    // another parameter.
    EXPECT_EQ(NoticeUrl("https://m", L"a b&c", 42),
              "https://m/queryMsg/query?_sid=a+b%26c&_limit=1&_skip=0&_doc=%7B%22dataid%22%3A42%7D"
              "&_sort=%7B%22createtime%22%3A%2D1%7D");
    // The last two types lie outside the known languages and fall back to zh_CN.
    const std::pair<int, const char*> languages[] = {{0, "zh_CN"}, {1, "zh_TW"}, {2, "en_US"},
                                                     {3, "vi_VN"}, {4, "zh_CN"}, {-1, "zh_CN"}};
    for (const auto& [type, code] : languages)
        EXPECT_STREQ(MessageLanguageCode(type), code) << type;
}

TEST(NoticeReply, OnlyAReplyThatBeginsWithSuccessCountsAndOnlyValidNoticesAreKept)
{
    // Only the first entry is kept: 2 is withdrawn, 3 has no state, 4 has the text "true" instead
    // of the boolean, and 7 is not an object.
    const auto notices = ParseNoticeReply(
        R"({"code":"success","data":[{"dataid":5000000000,"title":"t","content":"c","url":"u",)"
        R"("updatetime":"2026-01-01 00:00:00","isvalid":true},{"dataid":2,"isvalid":false},{"dataid":3},)"
        R"({"dataid":4,"isvalid":"true"},7]})");
    ASSERT_TRUE(notices);
    ASSERT_EQ(notices->size(), 1u);
    EXPECT_EQ(notices->front().id, 5000000000) << "ids are 64-bit";
    EXPECT_EQ(notices->front().link, "u");
    EXPECT_EQ(notices->front().timeText, "2026-01-01 00:00:00");
    // The reply names no column; the parser fills in the one that LatestNoticesUrl asks for.
    EXPECT_EQ(notices->front().column, 4);

    // A single object in data counts as a list of one.
    const auto single = ParseNoticeReply(R"({"code":"success","data":{"dataid":9,"isvalid":true}})");
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1u);
    EXPECT_EQ(single->front().id, 9);

    // The first two would be good replies but for a leading space and a byte order mark: the text
    // has to begin with the success code itself. The fourth begins well but is cut off.
    for (const char* reply : {R"( {"code":"success","data":[]})", "\xEF\xBB\xBF{\"code\":\"success\",\"data\":[]}",
                              R"({"code":"fail","data":[]})", R"({"code":"success")", "", "<html>"})
        EXPECT_FALSE(ParseNoticeReply(reply)) << reply;
}

TEST(FormatMsgTime, ShiftsByTheDisplayZoneAndGivesNothingOutsideTheCalendar)
{
    // 1,700,000,000 seconds is 22:13:20 UTC on 14 November; eight hours more pass midnight into
    // the 15th.
    EXPECT_EQ(FormatMsgTime(1700000000000, MsgTimeUnit::Milliseconds, 8 * 3600), "2023-11-15 06:13:20");
    EXPECT_EQ(FormatMsgTime(1700000000, MsgTimeUnit::Seconds, 0), "2023-11-14 22:13:20");
    EXPECT_EQ(FormatMsgTime(40000000000, MsgTimeUnit::Seconds, 0), "");
    EXPECT_EQ(FormatMsgTime(32535244799, MsgTimeUnit::Seconds, 0), "3001-01-01 07:59:59") << "the last time kept";
    EXPECT_EQ(FormatMsgTime(32535244800, MsgTimeUnit::Seconds, 0), "");
    // 3,600 - 7,200 gives -3,600, so the time is judged after the shift.
    EXPECT_EQ(FormatMsgTime(3600, MsgTimeUnit::Seconds, -2 * 3600), "") << "before 1970 once shifted";
}

TEST(MessageReadMarks, KeepsEachAccountsMarksAndCutsTheIdsAt1199Characters)
{
    TemporaryFolder folder("pxr9-readmarks");
    const CMessageReadMarks marks(folder.File("webmsg_account.ini"));
    EXPECT_FALSE(marks.GetSkipOldMsg(L"80001")) << "no file";
    EXPECT_TRUE(marks.GetLastReadIds(L"80001").IsEmpty());

    marks.SetSkipOldMsg(L"80001", true);
    // MarkRead only returns the longer text; nothing reaches the file until SetLastReadIds.
    CString ids = CMessageReadMarks::MarkRead(L"", 101);
    ids = CMessageReadMarks::MarkRead(ids, 102);
    ids = CMessageReadMarks::MarkRead(ids, 101);
    EXPECT_EQ(ids, CString(L"|101||102|"));
    marks.SetLastReadIds(L"80001", ids);
    // Writing the ids left the account's other setting in place.
    EXPECT_TRUE(marks.GetSkipOldMsg(L"80001"));
    EXPECT_FALSE(marks.GetSkipOldMsg(L"80002")) << "another account";
    EXPECT_EQ(marks.GetLastReadIds(L"80001"), CString(L"|101||102|"));
    EXPECT_TRUE(CMessageReadMarks::IsRead(ids, 102));
    // The text holds |101| and |102| but not |10|, so an id that is only the beginning of another
    // does not match.
    EXPECT_FALSE(CMessageReadMarks::IsRead(ids, 10)) << "a mark is the whole id between bars";
    EXPECT_FALSE(CMessageReadMarks::IsRead(ids, 1));

    CString many;
    for (int id = 1000; id < 1250; ++id)
        many = CMessageReadMarks::MarkRead(many, id); // 250 marks of 6 characters
    marks.SetLastReadIds(L"80001", many);
    const CString back = marks.GetLastReadIds(L"80001");
    // The 250 marks make 1,500 characters. The first 1,199 hold 199 whole marks, 1000 to 1198, in
    // 1,194 characters; the remaining five are "|1199" without its closing bar.
    EXPECT_EQ(back.GetLength(), 1199);
    EXPECT_EQ(back, many.Left(1199));
    EXPECT_TRUE(CMessageReadMarks::IsRead(back, 1198));
    EXPECT_FALSE(CMessageReadMarks::IsRead(back, 1200)) << "ids past the cut count as unread";
}

class MessageServiceEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        // Nearly twice the 800 ms the client waits, so the slow fault ends in a timeout and not in
        // a late reply.
        options.slowDelay = std::chrono::milliseconds(1500);
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        ASSERT_TRUE(m_services->Start(error)) << error;
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
    }
    void TearDown() override { foundation::SetHttpCaFile({}); }

    // Waits for the request's completion: its outcome, with the kind checked.
    WPARAM WaitForReply(MessageRequestKind kind)
    {
        // Returned as it stands when no message comes.
        WPARAM outcome = 99;
        const auto result = m_window.WaitFor<foundation::HttpTaskResult>(WM_DOWNLOAD_DONE, &outcome);
        EXPECT_TRUE(result);
        // EXPECT_TRUE does not stop the function, so a missing result must not be read here.
        if (result) {
            // The completion carries the request kind in param, which shows that it belongs to the
            // request being awaited.
            EXPECT_EQ(result->param, kind);
        }
        return outcome;
    }

    [[nodiscard]] std::string Base() const { return "https://localhost:" + std::to_string(m_services->Port()); }

    TemporaryFolder m_data{"pxr9-msg-sim"};
    TemporaryFolder m_program{"pxr9-msg-program"};
    // Makes the temporary folder the program's folder for the test. It is declared after that
    // folder, so it is undone before the folder goes.
    core::ScopedAppDir m_appDir{CString(m_program.Path().string())};
    std::unique_ptr<sim::WebServices> m_services;
    login::testing::RecordingWindow m_window;
    CMessageRequests m_requests{std::chrono::milliseconds(800)};
};

TEST_F(MessageServiceEndToEnd, LatestNoticesAndOneNoticeArriveInTheirReplyFiles)
{
    m_requests.StartLatestNotices(m_window.Handle(), Base(), "1", 2);
    EXPECT_EQ(WaitForReply(kLatestNoticesRequest), foundation::kHttpTaskSaved);
    const auto latest = ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kLatestNoticesRequest)));
    ASSERT_TRUE(latest);
    ASSERT_EQ(latest->size(), 2u) << "the withdrawn notice and the one without a state are left out";
    EXPECT_EQ(latest->at(0).id, 103);
    EXPECT_EQ(latest->at(1).title, "New gold contract");

    m_requests.StartLatestNotices(m_window.Handle(), Base(), "9", 0);
    // Waits for this request's own completion, as the file still holds the English reply until
    // then.
    EXPECT_EQ(WaitForReply(kLatestNoticesRequest), foundation::kHttpTaskSaved);
    const auto chinese = ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kLatestNoticesRequest)));
    ASSERT_TRUE(chinese);
    ASSERT_EQ(chinese->size(), 2u);
    EXPECT_EQ(chinese->at(0).title, "节假日交易时间");

    m_requests.StartNotice(m_window.Handle(), Base(), L"sid-1", 101);
    EXPECT_EQ(WaitForReply(kNoticeRequest), foundation::kHttpTaskSaved);
    const auto notice = ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kNoticeRequest)));
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->size(), 1u);
    EXPECT_EQ(notice->front().link, Base() + "/pages/notice?id=101");

    m_requests.StartNotice(m_window.Handle(), Base(), L"", 101);
    // The outcome is not checked, since the refusal shows in the reply's text.
    WaitForReply(kNoticeRequest);
    EXPECT_FALSE(ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kNoticeRequest))))
        << "no session: the service refuses";
}

TEST_F(MessageServiceEndToEnd, EveryFaultLeavesAReplyFileThatIsNoSuccess)
{
    struct Case
    {
        sim::WebFault fault;
        // An empty body and a text that is not JSON still arrive whole and count as saved; only a
        // server error, a timeout or a lost connection counts as failed.
        WPARAM outcome;
    };
    const Case cases[] = {
        {sim::WebFault::ServerError, foundation::kHttpTaskFailed},
        {sim::WebFault::EmptyBody, foundation::kHttpTaskSaved},
        {sim::WebFault::NotJson, foundation::kHttpTaskSaved},
        {sim::WebFault::Slow, foundation::kHttpTaskFailed},
        {sim::WebFault::DropConnection, foundation::kHttpTaskFailed},
    };
    for (const Case& c : cases) {
        // A good reply first, so a fault that kept the old file would show.
        m_services->Server().SetFault("/queryMsg/query", sim::WebFault::None);
        m_requests.StartLatestNotices(m_window.Handle(), Base(), "1", 2);
        // ASSERT, because without a good reply in the file the check after the fault would prove
        // nothing.
        ASSERT_EQ(WaitForReply(kLatestNoticesRequest), foundation::kHttpTaskSaved);
        ASSERT_TRUE(ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kLatestNoticesRequest))));

        m_services->Server().SetFault("/queryMsg/query", c.fault);
        m_requests.StartLatestNotices(m_window.Handle(), Base(), "1", 2);
        EXPECT_EQ(WaitForReply(kLatestNoticesRequest), c.outcome) << static_cast<int>(c.fault);
        // Holds for the failed transfers too, so the good reply of the step before must be gone
        // from the file.
        EXPECT_FALSE(ParseNoticeReply(ReadMessageReplyFile(MessageReplyFile(kLatestNoticesRequest))))
            << static_cast<int>(c.fault);
    }
}

TEST(MessageReplyFile, AMissingOrOversizedFileReadsAsEmpty)
{
    TemporaryFolder folder("pxr9-msg-file");
    EXPECT_EQ(ReadMessageReplyFile(folder.File("missing.txt")), "");
    // Nine mebibytes, more than the reader accepts; the file is refused as a whole and not cut to
    // the limit.
    ASSERT_TRUE(core::WriteFileAtomically(folder.File("huge.txt"), std::string(9 * 1024 * 1024, ' ')));
    EXPECT_EQ(ReadMessageReplyFile(folder.File("huge.txt")), "");
}

} // namespace
} // namespace pxr9::web
