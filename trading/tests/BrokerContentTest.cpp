// Push notices and the live schedule, with the notice pop-up, the live room and the reminder timer
// replaced by recorders.

#include "testsupport/TradingTestSupport.h"

#include "marketdata/ServerClock.h"
#include "trading/LiveSchedule.h"
#include "trading/PushNotice.h"
#include "trading/PushNoticeHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace pxr9::trading;
using pxr9::trading::testing::TradingSandbox;

// About 1.5 KB of nesting: enough to abort a parser that follows it as deep as it goes.
std::string DeeplyNested(const std::string& open, const std::string& close)
{
    // With "[" and "]" the result is balanced, well-formed JSON 1500 levels deep.
    std::string text;
    for (int level = 0; level < 1500; ++level)
        text += open;
    for (int level = 0; level < 1500; ++level)
        text += close;
    return text;
}

// shown and captions grow together, so the same index in both belongs to one pop-up. The notice is
// copied and stays readable after the handler is done with its message.
class RecordingNoticeWindows final : public INoticeWindows
{
public:
    bool IsNoticeCentreVisible() const override { return centreVisible; }
    void ShowNoticePopup(const PushNotice& notice, const CString& caption) override
    {
        shown.push_back(notice);
        captions.push_back(caption);
    }
    void CloseAllPopups() override {}

    bool centreVisible = false;
    std::vector<PushNotice> shown;
    std::vector<CString> captions;
};

// One object plays both the room and the timer, so their calls land in a single list and the order
// between them can be checked. No real timer runs: a test fires the reminder by calling
// OnReminder. ShowLive does not set visible either; a test that needs a shown room sets it by
// hand.
class RecordingLiveRoom final : public ILiveRoom, public ILiveReminderTimer
{
public:
    bool Exists() const override { return exists; }
    bool IsVisible() const override { return visible; }
    void ShowIdle() override { calls.push_back("idle"); }
    void ShowLive(const LiveItem& item) override { calls.push_back("live " + item.title.ToUtf8()); }
    void StartReminder(unsigned elapseMs) override { calls.push_back("timer " + std::to_string(elapseMs)); }
    void KillReminder() override { calls.push_back("kill"); }

    bool exists = true;
    bool visible = false;
    std::vector<std::string> calls;
};

// OnPushMessage takes ownership of its text, so each message needs its own allocation. A
// std::string also carries its length, which lets a text with zero bytes through whole.
std::unique_ptr<std::string> Text(const std::string& text)
{
    return std::make_unique<std::string>(text);
}

// ---------------------------------------------------------------------------------------------
// Decoding

TEST(PushNotice, DecodesEveryFieldFromUtf8)
{
    PushNotice notice;
    ASSERT_TRUE(DecodePushNotice(R"({
        // the broker's console adds comments
        "pop_set": {"pxtc": "lower_pop"}, "content": "<b>黄金</b> 上涨", "ctime": "2024-01-02 10:00",
        "link": "https://broker.example/n/7", "title": "公告", "detail_id": 7, "description": "d",
        "message_type": "notice"})",
                                 notice));
    EXPECT_EQ(notice.popKind, kPushPopLower);
    EXPECT_EQ(notice.detailId, 7);
    EXPECT_EQ(notice.title, L"公告");
    EXPECT_EQ(notice.content, L"<b>黄金</b> 上涨"); // kept as text: the pop-up shows it plainly
    EXPECT_EQ(notice.ctime, L"2024-01-02 10:00");
    EXPECT_EQ(notice.link, L"https://broker.example/n/7");
    EXPECT_EQ(notice.description, L"d");
    EXPECT_EQ(notice.messageType, L"notice");
}

// Two outcomes are kept apart. A text that is not one complete JSON object is rejected and leaves
// the notice as it was. An object with missing or wrongly typed fields is accepted, and those
// fields read as empty or zero.
TEST(PushNotice, MalformedTextsAreRejectedOrReadAsEmpty)
{
    struct Case
    {
        const char* name;
        const char* json;
        bool decodes;
        int popKind;
    };
    const Case cases[] = {
        {"not json", "pop_set=lower_pop", false, 0},
        {"array", R"([{"pop_set":{"pxtc":"lower_pop"}}])", false, 0},
        {"string", R"("lower_pop")", false, 0},
        {"truncated", R"({"pop_set":{"pxtc":"lower_pop"})", false, 0},
        {"pop_set not an object", R"({"pop_set":"lower_pop"})", true, kPushPopNone},
        {"pxtc not a string", R"({"pop_set":{"pxtc":2}})", true, kPushPopNone},
        {"login pop", R"({"pop_set":{"pxtc":"login_pop"}})", true, kPushPopLogin},
        {"unknown pop", R"({"pop_set":{"pxtc":"top_pop"}})", true, kPushPopNone},
        {"fields of other types", R"({"pop_set":{"pxtc":"lower_pop"},"title":{"a":1},"content":[1],"detail_id":"7"})",
         true, kPushPopLower},
    };
    for (const Case& c : cases) {
        PushNotice notice;
        // The preset title checks both outcomes: a rejected text must leave it alone, while a
        // decoded one must clear it even if the JSON has no title. Decoding therefore replaces the
        // old notice and does not merge into it.
        notice.title = L"untouched";
        EXPECT_EQ(DecodePushNotice(c.json, notice), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_EQ(notice.popKind, c.popKind) << c.name;
            // The last case holds the text "7" here, which is not converted to a number.
            EXPECT_EQ(notice.detailId, 0) << c.name;
            EXPECT_TRUE(notice.title.IsEmpty()) << c.name;
        } else {
            EXPECT_EQ(notice.title, L"untouched") << c.name;
        }
    }
}

TEST(PushNotice, DeepNestingIsRejectedWithoutAborting)
{
    // An abort would end the whole test program, so coming back with false is itself part of what
    // is checked.
    for (const std::string& json : {DeeplyNested("[", "]"), DeeplyNested(R"({"pop_set":)", "}")}) {
        PushNotice notice;
        notice.title = L"untouched";
        EXPECT_FALSE(DecodePushNotice(json, notice));
        EXPECT_EQ(notice.title, L"untouched");
    }
}

// A refused link does not refuse its notice: decoding succeeds in each case and just the link is
// left empty. The scheme is matched without regard to case, and a space or a missing host is
// enough to drop the link.
TEST(PushNotice, OnlyWebLinksAreKept)
{
    struct Case
    {
        const char* link;
        bool kept;
    };
    const Case cases[] = {{"http://a.example/x", true},     {"HTTPS://A.EXAMPLE", true},
                          {"file:///etc/passwd", false},    {"javascript:alert(1)", false},
                          {"https://a.example/x y", false}, {"https://", false},
                          {"ftp://a.example", false},       {"", false}};
    for (const Case& c : cases) {
        PushNotice notice;
        // The link is pasted into the JSON unescaped, so a new case must not contain quotes or
        // backslashes.
        ASSERT_TRUE(DecodePushNotice(std::string(R"({"link":")") + c.link + "\"}", notice)) << c.link;
        EXPECT_EQ(!notice.link.IsEmpty(), c.kept) << c.link;
    }
}

// ---------------------------------------------------------------------------------------------
// Showing push messages

class PushNoticeHandlerTest : public ::testing::Test
{
protected:
    // The pop-up caption is looked up in this glossary by its number, so the entry has to exist
    // before a notice is shown.
    PushNoticeHandlerTest() { m_sandbox.Write("Glossa/GlossaGB.txt", "13182\t最新公告\n"); }

    TradingSandbox m_sandbox;
    RecordingNoticeWindows m_windows;
    PushNoticeHandler m_handler{m_windows};
};

TEST_F(PushNoticeHandlerTest, LowerPopOfKindOneOrTwoIsShownUnderTheNoticeCaption)
{
    m_handler.OnPushMessage(1, Text(R"({"pop_set":{"pxtc":"lower_pop"},"title":"a"})"));
    m_handler.OnPushMessage(2, Text(R"({"pop_set":{"pxtc":"lower_pop"},"title":"b"})"));
    ASSERT_EQ(m_windows.shown.size(), 2u);
    EXPECT_EQ(m_windows.shown[1].title, L"b");
    EXPECT_EQ(m_windows.captions[0], L"最新公告");
}

// Each message fails for a different reason: its kind, its pop, no pop_set, cut-off JSON, bytes
// that are not UTF-8, and a null pointer.
TEST_F(PushNoticeHandlerTest, OtherKindsPopsAndMalformedTextsAreDropped)
{
    m_handler.OnPushMessage(3, Text(R"({"pop_set":{"pxtc":"lower_pop"}})"));
    m_handler.OnPushMessage(1, Text(R"({"pop_set":{"pxtc":"login_pop"}})"));
    m_handler.OnPushMessage(1, Text(R"({"title":"no pop set"})"));
    m_handler.OnPushMessage(1, Text("{\"pop_set\":"));
    // The length is given because the text holds a zero byte: three bytes and seven letters make
    // 10. Without it the string would end after two bytes.
    m_handler.OnPushMessage(1, Text(std::string("\xff\xfe\x00garbage", 10)));
    m_handler.OnPushMessage(1, nullptr);
    EXPECT_TRUE(m_windows.shown.empty());
}

// The same text is shown in the kind-one case above, so the visible notice centre alone holds it
// back.
TEST_F(PushNoticeHandlerTest, NothingIsShownWhileTheNoticeCentreIsVisible)
{
    m_windows.centreVisible = true;
    m_handler.OnPushMessage(1, Text(R"({"pop_set":{"pxtc":"lower_pop"}})"));
    EXPECT_TRUE(m_windows.shown.empty());
}

// ---------------------------------------------------------------------------------------------
// Live schedule

TEST(LiveSchedule, MinutesOfTimeTexts)
{
    // The hour needs two digits: "09:30" gives 9 * 60 + 30 = 570, but "9:30" gives 0. A result of
    // 0 can thus mean midnight or an unreadable text. Seconds are ignored, and "10:3x" keeps the
    // digit it can read, giving 603.
    struct Case
    {
        const wchar_t* text;
        int minutes;
    };
    const Case cases[] = {{L"09:30", 570}, {L"23:59", 1439}, {L"00:00", 0}, {L"9:30", 0},
                          {L"", 0},        {L"10:3x", 603},  {L"ab:cd", 0}, {L"12:30:45", 750}};
    for (const Case& c : cases) {
        EXPECT_EQ(MinutesOfTimeText(c.text), c.minutes) << CString(c.text).ToUtf8();
    }
}

// Entries that are null, not objects or without a lecturer are skipped without spoiling the list,
// so the second item here is the last entry, from 14 * 60 = 840 to 15 * 60 + 30 = 930.
TEST(LiveSchedule, ParsesItemsAndRejectsInvalidLists)
{
    const auto items = ParseLiveList(R"({"result":0,"exception":"","msg":"ok","data":[
        {"startTime":"09:00","endTime":"10:00","title":"早盘","lecturer":"王"},
        null, 5, {"startTime":"11:00","endTime":"12:00","title":"no lecturer","lecturer":""},
        {"startTime":"14:00","endTime":"15:30","title":"午盘","lecturer":"李"}]})");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);
    EXPECT_EQ((*items)[0].title, L"早盘");
    EXPECT_EQ((*items)[1].startMinute, 840);
    EXPECT_EQ((*items)[1].endMinute, 930);

    // No value means an invalid list, which is not the same as an empty one: Reload shows the room
    // idle for an empty list but not for an invalid one. result must be the number 0, and data
    // must be present and not null; an object as data counts as an empty list.
    EXPECT_FALSE(ParseLiveList("not json").has_value());
    EXPECT_FALSE(ParseLiveList(R"({"result":1,"data":[]})").has_value());
    EXPECT_FALSE(ParseLiveList(R"({"result":"0","data":[]})").has_value());
    EXPECT_FALSE(ParseLiveList(R"({"result":0})").has_value());
    EXPECT_FALSE(ParseLiveList(R"({"result":0,"data":null})").has_value());
    EXPECT_TRUE(ParseLiveList(R"({"result":0,"data":{"a":1}})").value().empty());
    EXPECT_FALSE(ParseLiveList(R"({"result":0,"data":)" + DeeplyNested("[", "]") + "}").has_value());
}

TEST(LiveSchedule, CurrentAndNextLive)
{
    std::vector<LiveItem> items(4);
    // The starts are out of order on purpose, so the next live has to be found by its time and not
    // by its position.
    const int spans[][2] = {{600, 660}, {720, 780}, {720, 800}, {700, 710}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].startMinute = spans[i][0];
        items[i].endMinute = spans[i][1];
    }
    // The end minute still belongs to the live: at 660 the first one runs, at 661 it is over. The
    // returned pointers point into items, so they hold only while the vector is unchanged.
    EXPECT_EQ(FindCurrentLive(items, 660), &items[0]);
    EXPECT_EQ(FindCurrentLive(items, 661), nullptr);
    // The next live must start strictly later than now. At 661 the earliest such start is 700; at
    // 700 that one no longer counts and 720 is next; at 720 nothing is left.
    EXPECT_EQ(FindNextLive(items, 661), &items[3]);
    EXPECT_EQ(FindNextLive(items, 700), &items[1]); // equal starts: the first in the file
    EXPECT_EQ(FindNextLive(items, 720), nullptr);
}

TEST(LiveSchedule, NowIsTheFeedClockInBrokerTime)
{
    TradingSandbox sandbox;
    // 2024-01-02 01:30:00 UTC is 09:30 in UTC+8.
    pxr9::marketdata::SetQuoteServerTime(1704159000);
    EXPECT_EQ(LiveNowMinutes(), 570);
}

class LiveScheduleTest : public ::testing::Test
{
protected:
    // Wraps the items in a valid reply, so a test gives just the array. Tests of invalid replies
    // write the file directly. The schedule sees a change only at the next Reload.
    void WriteList(const std::string& data) const
    {
        m_sandbox.Write("livelist", R"({"result":0,"msg":"","data":)" + data + "}");
    }

    TradingSandbox m_sandbox;
    RecordingLiveRoom m_room;
    LiveSchedule m_schedule{m_room, m_room};
};

TEST_F(LiveScheduleTest, ReloadWaitsForTheNextLiveAndTheReminderShowsIt)
{
    WriteList(R"([{"startTime":"09:00","endTime":"10:00","title":"A","lecturer":"x"},
                  {"startTime":"11:00","endTime":"12:00","title":"B","lecturer":"y"},
                  {"startTime":"14:00","endTime":"15:00","title":"C","lecturer":"z"}])");
    m_schedule.Reload(9 * 60 + 30);
    // At 09:30 live A is running, so the room is not shown idle. B starts at 660, 90 minutes after
    // 570, which makes 90 * 60,000 = 5,400,000 ms. The old timer is killed first, so two reminders
    // never run side by side.
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill", "timer 5400000"}));
    ASSERT_TRUE(m_schedule.NextLive().has_value());
    EXPECT_EQ(m_schedule.NextLive()->title, L"B");

    m_room.calls.clear();
    m_schedule.OnReminder(11 * 60);
    // The reminder arms the timer for C before it shows B: from 660 to 840 is 180 minutes, or
    // 10,800,000 ms.
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill", "timer 10800000", "live B"}));
    EXPECT_EQ(m_schedule.NextLive()->title, L"C");

    m_room.calls.clear();
    m_room.visible = true; // a shown live room is left as it is
    m_schedule.OnReminder(14 * 60);
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(m_schedule.NextLive().has_value());
}

// The only entry has no lecturer and is dropped, which leaves a valid but empty list. That is the
// case in which Reload shows the idle room.
TEST_F(LiveScheduleTest, EmptyScheduleShowsTheLiveRoomIdle)
{
    WriteList(R"([{"startTime":"09:00","endTime":"10:00","title":"A","lecturer":""}])");
    m_schedule.Reload(8 * 60);
    EXPECT_TRUE(m_schedule.Items().empty());
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill", "idle"}));
}

// Reload does not open the room for a live that has already begun; with no later start there is no
// timer to set either.
TEST_F(LiveScheduleTest, RunningLiveWithoutALaterOneShowsNothing)
{
    WriteList(R"([{"startTime":"09:00","endTime":"10:00","title":"A","lecturer":"x"}])");
    m_schedule.Reload(9 * 60 + 5);
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill"}));
}

// "9:00" reads as 0, so the live spans minutes 0 to 1380 and is already running at minute 0, with
// no later start to wait for.
TEST_F(LiveScheduleTest, OneDigitHourCountsAsMidnight)
{
    WriteList(R"([{"startTime":"9:00","endTime":"23:00","title":"A","lecturer":"x"}])");
    m_schedule.Reload(0);
    ASSERT_EQ(m_schedule.Items().size(), 1u);
    EXPECT_EQ(m_schedule.Items()[0].startMinute, 0);
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill"})); // running since minute 0
}

// The first Reload arms a reminder for B, so there is something to drop. An unreadable list must
// not leave the old items or the old timer behind, and unlike an empty list it does not show the
// room idle.
TEST_F(LiveScheduleTest, MissingOrInvalidFileEmptiesTheScheduleAndDropsTheOldReminder)
{
    WriteList(R"([{"startTime":"11:00","endTime":"12:00","title":"B","lecturer":"y"}])");
    m_schedule.Reload(600);
    ASSERT_TRUE(m_schedule.NextLive().has_value());

    m_sandbox.Write("livelist", R"({"result":1,"data":[]})");
    m_room.calls.clear();
    m_schedule.Reload(600);
    EXPECT_TRUE(m_schedule.Items().empty());
    EXPECT_FALSE(m_schedule.NextLive().has_value());
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill"}));

    std::filesystem::remove(m_sandbox.Path("livelist"));
    m_room.calls.clear();
    m_schedule.Reload(600);
    EXPECT_EQ(m_room.calls, (std::vector<std::string>{"kill"}));
}

} // namespace
