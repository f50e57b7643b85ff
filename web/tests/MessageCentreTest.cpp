// The message centre's list and pages apart from its window: new marks and the read marks behind
// them, the message to open, the cut titles, the placeholder entries, clicks, hostile texts and
// sizes, and the body pages.

#include "web/MessageCentre.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/Paths.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

using core::testing::TemporaryFolder;

// CMessageCentreList joins the broker's messages with the read marks kept in a file for each
// account. The tests follow its order of calls: LoadReadMarks for the account, perhaps Select,
// then TakeList, which marks new entries, records their ids and returns the id to open; after that
// ListHtml draws the entries and OnClick answers for them. The page tests call free functions that
// put such texts into HTML templates. This helper builds the messages for both; they share one
// numeric id, so the tests tell them apart by idText.
WebMsgItem Message(const char* idText, const char* title, const char* type = "Notice")
{
    WebMsgItem message;
    message.id = 1700000000;
    message.idText = idText;
    message.title = title;
    message.typeText = type;
    message.timeText = "2026-12-14 08:00:00";
    return message;
}

// Lets wide texts be compared with narrow literals and printed readably when a check fails.
std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

class MessageCentreListTest : public ::testing::Test
{
protected:
    // Each call makes a new object on the same file, so a second list sees only what the first one
    // wrote to disk.
    [[nodiscard]] CMessageReadMarks Marks() const { return CMessageReadMarks(m_folder.File("webmsg_account.ini")); }

    TemporaryFolder m_folder{"pxr9-msg-centre"};
};

TEST_F(MessageCentreListTest, NewMessagesAreMarkedOnceAndRecordedWhenTheListArrives)
{
    // Message 101 was read at an earlier showing.
    Marks().SetLastReadIds(L"80001", L"|101|");
    CMessageCentreList list(Marks());
    list.LoadReadMarks(L"80001");
    const std::optional<std::string> open =
        list.TakeList({Message("101", "old"), Message("102", "new"), Message("103", "newer"), Message("102", "again")});
    ASSERT_TRUE(open);
    EXPECT_EQ(*open, "101") << "nothing selected: the first";
    // The repeated 102 stays in the list; only the record of read ids leaves out duplicates.
    ASSERT_EQ(list.Messages().size(), 4u);
    EXPECT_EQ(list.Messages()[0].unread, 0);
    // The entry still shows as new although its id is already recorded as read: the record serves
    // the next showing, the flag serves this one.
    EXPECT_EQ(list.Messages()[1].unread, 1);
    EXPECT_EQ(list.Messages()[2].unread, 1);
    EXPECT_EQ(Utf8(Marks().GetLastReadIds(L"80001")), "|101||102||103|") << "written at once, each id once";
    // The mark's markup is handed in by the caller and follows the title of an unread entry.
    EXPECT_NE(Utf8(list.ListHtml(L"<img>", L"now", MessageScript::Simplified)).find("newer<i><img></i>"),
              std::string::npos);

    // The next showing of the centre (a new window, the same account) lists them as read.
    CMessageCentreList next(Marks());
    next.LoadReadMarks(L"80001");
    // 102 was recorded by the first list and 104 was not, so only 104 is new.
    next.TakeList({Message("102", "new"), Message("104", "newest")});
    EXPECT_EQ(next.Messages()[0].unread, 0);
    EXPECT_EQ(next.Messages()[1].unread, 1);
    EXPECT_EQ(Utf8(Marks().GetLastReadIds(L"80002")), "") << "another account's marks are apart";
}

TEST_F(MessageCentreListTest, TheSelectedMessageOpensWhenListedElseTheFirst)
{
    CMessageCentreList list(Marks());
    list.LoadReadMarks(L"80001");
    // The selection is made before the list arrives and is looked up when it does.
    list.Select(202);
    EXPECT_EQ(list.TakeList({Message("201", "a"), Message("202", "b")}).value_or(""), "202");
    // An id that is not in the list falls back to the first message.
    list.Select(999);
    EXPECT_EQ(list.TakeList({Message("201", "a"), Message("202", "b")}).value_or(""), "201");
    list.Select(0);
    // Zero selects nothing, so the first message is the candidate. It has no id, and the search
    // does not go on to 202; value_or("none") tells a missing result from an empty id.
    EXPECT_EQ(list.TakeList({Message("", "no id"), Message("202", "b")}).value_or("none"), "none")
        << "a first message without an id opens nothing by itself";
}

TEST_F(MessageCentreListTest, TitlesAreCutAfterTheLimitWithTheTypeInBrackets)
{
    struct Case
    {
        const char* name;
        int titleMax;
        const char* title;
        const char* shown;
    };
    // "【N】" takes three characters of the limit.
    const Case cases[] = {
        {"exactly the limit", 8, "abcde", "\u3010N\u3011abcde"},
        {"one character more", 8, "abcdef", "\u3010N\u3011abcde..."},
        {"default limit", kDefaultTitleMax, "123456789012345", "\u3010N\u3011123456789012345"},
        {"default limit passed", kDefaultTitleMax, "1234567890123456", "\u3010N\u3011123456789012345..."},
        {"counted in characters", 5, "\u9EC4\u91D1\u5408\u7EA6", "\u3010N\u3011\u9EC4\u91D1..."},
    };
    // With a limit of 8 the brackets and the type use 3, so "abcde" fits, while "abcdef" makes 9
    // and is cut to 8; the dots come on top of the limit. The default cases put that limit at 18:
    // 3 + 15 fits, 3 + 16 is cut. In the last case a limit of 5 leaves two Chinese characters,
    // which a count in bytes would not.
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(MessageListText(Message("1", c.title, "N"), c.titleMax)), c.shown) << c.name;

    CMessageCentreList list(Marks());
    list.SetTitleMax(-3);
    EXPECT_EQ(list.TitleMax(), kDefaultTitleMax) << "a negative setting is no limit of its own";
}

TEST_F(MessageCentreListTest, PlaceholderEntriesFollowTheStateAndTheScript)
{
    struct Case
    {
        const char* name;
        // What happens to a fresh list before it is drawn. Doing nothing leaves it cleared, Select
        // puts it into loading, and taking an empty list makes it empty.
        std::function<void(CMessageCentreList&)> step;
        MessageScript script;
        const wchar_t* label;
    };
    const Case cases[] = {
        {"cleared at start", [](CMessageCentreList&) {}, MessageScript::Simplified,
         L"\u3010\u4E92\u52A8\u63D0\u9192\u3011"},
        {"cleared, traditional", [](CMessageCentreList&) {}, MessageScript::Traditional,
         L"\u3010\u4E92\u52D5\u63D0\u9192\u3011"},
        {"loading", [](CMessageCentreList& l) { l.Select(5); }, MessageScript::Traditional,
         L" \u6B63\u5728\u52A0\u8F7D\u6D88\u606F\uFF0C\u8BF7\u7A0D\u540E... "},
        {"empty list", [](CMessageCentreList& l) { (void)l.TakeList({}); }, MessageScript::Simplified,
         L"\u3010\u76EE\u524D\u6CA1\u6709\u516C\u544A\u6216\u6D88\u606F\u3011"},
        {"empty list, traditional", [](CMessageCentreList& l) { (void)l.TakeList({}); }, MessageScript::Traditional,
         L"\u3010\u76EE\u524D\u6C92\u6709\u516C\u544A\u6216\u6D88\u606F\u3011"},
        {"cleared, English", [](CMessageCentreList&) {}, MessageScriptOf(2), L"[Reminders]"},
        {"loading, English", [](CMessageCentreList& l) { l.Select(5); }, MessageScriptOf(2),
         L" Loading messages, please wait... "},
        {"empty list, English", [](CMessageCentreList& l) { (void)l.TakeList({}); }, MessageScriptOf(2),
         L"[No notices or messages]"},
        {"empty list, traditional type", [](CMessageCentreList& l) { (void)l.TakeList({}); }, MessageScriptOf(1),
         L"\u3010\u76EE\u524D\u6C92\u6709\u516C\u544A\u6216\u6D88\u606F\u3011"},
    };
    for (const Case& c : cases) {
        // A new list for each case, so no state passes from one to the next.
        CMessageCentreList list(Marks());
        c.step(list);
        const std::string html = Utf8(list.ListHtml(L"<img>", L"2026-12-14 09:30:00", c.script));
        EXPECT_NE(html.find(Utf8(c.label)), std::string::npos) << c.name << ": " << html;
        // The space ends the unquoted id, so ButtonList10 would not match.
        EXPECT_NE(html.find("id=ButtonList1 "), std::string::npos) << c.name;
        // A placeholder has no message time of its own and shows the time given by the caller.
        EXPECT_NE(html.find("<span class=\"time\">2026-12-14 09:30:00</span>"), std::string::npos) << c.name;
        EXPECT_EQ(html.find("ButtonList2"), std::string::npos) << c.name << ": one entry";
    }
}

TEST_F(MessageCentreListTest, ClicksMarkTheEntryReadAndOnlyTheFirst120React)
{
    CMessageCentreList list(Marks());
    list.LoadReadMarks(L"80001");
    std::vector<WebMsgItem> messages;
    // Entry n gets the id 1000 + n and lies at index n - 1; none of the ids is recorded yet, so
    // all start as unread.
    for (int i = 1; i <= 130; ++i)
        messages.push_back(Message(std::to_string(1000 + i).c_str(), "m"));
    list.TakeList(std::move(messages));
    const std::string html = Utf8(list.ListHtml(L"<img>", L"", MessageScript::Simplified));
    EXPECT_NE(html.find("id=ButtonList130 "), std::string::npos) << "every message is listed";

    ASSERT_EQ(list.Messages()[2].unread, 1);
    // Entries are counted from 1, as in their ButtonList ids, so entry 3 is index 2.
    const CMessageCentreList::Click third = list.OnClick(3);
    EXPECT_TRUE(third.handled);
    EXPECT_EQ(third.detailId, "1003");
    EXPECT_EQ(list.Messages()[2].unread, 0) << "the mark goes before the body arrives";
    EXPECT_TRUE(list.OnClick(120).handled);
    // Entries 121 to 130 are drawn but a click on them is refused and leaves their mark alone.
    EXPECT_FALSE(list.OnClick(121).handled);
    EXPECT_EQ(list.Messages()[120].unread, 1) << "entry 121 does not react";
    EXPECT_FALSE(list.OnClick(0).handled);

    (void)list.TakeList({});
    // The placeholder is entry 1 of an empty list; an empty detailId with handled set means there
    // is no body to fetch.
    const CMessageCentreList::Click onPlaceholder = list.OnClick(1);
    EXPECT_TRUE(onPlaceholder.handled);
    EXPECT_TRUE(onPlaceholder.detailId.empty()) << "the placeholder shows the no-message page";
}

TEST_F(MessageCentreListTest, AHugeListKeepsItsFirstMessagesOnly)
{
    CMessageCentreList list(Marks());
    list.LoadReadMarks(L"80001");
    // One message repeated 200,000 times, with only the first given an id of its own, so the
    // recorded text stays at two marks however long the list is.
    std::vector<WebMsgItem> messages(200000, Message("7", "same"));
    messages.front().idText = "1";
    EXPECT_EQ(list.TakeList(std::move(messages)).value_or(""), "1");
    // The surplus is dropped from the end, so the first message is still there to be opened.
    EXPECT_EQ(list.Messages().size(), kMaxListedMessages);
    EXPECT_EQ(Utf8(Marks().GetLastReadIds(L"80001")), "|1||7|");
}

TEST(MessageCentrePages, TheBrokersTextsAreEscapedEverywhereTheyAppear)
{
    // The type's quote and bracket would close an attribute and a tag if they were written as they
    // are.
    WebMsgItem hostile = Message("1", "<script>alert(1)</script>", "\"><img src=x onerror=alert(2)>");
    hostile.timeText = "<b>soon</b>";
    // The marks' folder does not exist; the list has to work without a record.
    CMessageCentreList list(CMessageReadMarks(L"/nonexistent/marks.ini"));
    // The bracketed type and the title make 57 characters. The default limit would cut them before
    // the text looked for below.
    list.SetTitleMax(200);
    list.TakeList({hostile});
    const std::string html = Utf8(list.ListHtml(L"", L"", MessageScript::Simplified));
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("<img src=x"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << html;
    EXPECT_NE(html.find("&quot;&gt;&lt;img"), std::string::npos) << html;

    const CString body =
        FillBodyTemplate(L"<h1><!--QK_TITLE--></h1><i><!--QK_DATETIME--></i><div><!--QK_CONTENT--></div>", hostile);
    // The message has no link, so the content marker is replaced by nothing.
    EXPECT_EQ(Utf8(body), "<h1>&lt;script&gt;alert(1)&lt;/script&gt;</h1><i>&lt;b&gt;soon&lt;/b&gt;</i><div></div>");

    WebMsgItem linked = hostile;
    linked.link = "https://example.com/?a=1&b=\"><script>";
    // The link's & and quote are escaped within href, so the address cannot end the attribute
    // early.
    EXPECT_NE(Utf8(FillBodyTemplate(L"<!--QK_CONTENT-->", linked))
                  .find("<a href=\"https://example.com/?a=1&amp;b=&quot;&gt;&lt;script&gt;\">"),
              std::string::npos);

    // The body's own markup stays, inside a frame that runs no script; nothing of it leaves the
    // frame's attribute.
    const std::string frame = Utf8(BodyFrameHtml(L"<p>x</p><script>alert(3)</script>\"'"));
    // An empty sandbox attribute applies all of its restrictions, including the one on scripts.
    EXPECT_NE(frame.find("sandbox=\"\""), std::string::npos);
    // The browser decodes the attribute and parses it inside the frame, so the body's markup still
    // works there. Both kinds of quote are escaped, so neither can end srcdoc.
    EXPECT_NE(frame.find("srcdoc=\"&lt;p&gt;x&lt;/p&gt;&lt;script&gt;alert(3)&lt;/script&gt;&quot;&#39;\""),
              std::string::npos)
        << frame;
    EXPECT_EQ(frame.find("<script"), std::string::npos);
}

TEST(MessageCentrePages, ThePageTakesTheListAndTheBodyAtItsMarkers)
{
    EXPECT_EQ(Utf8(ComposeCentrePage(L"<div id=content-i3><!--QK_LIST--></div><div id=qk_right><!--QK_BODY--></div>",
                                     L"<ul>L</ul>", L"<iframe>")),
              "<div id=content-i3><ul>L</ul></div><div id=qk_right><iframe></div>");
    // A body that names the list's marker cannot move the list into itself.
    EXPECT_EQ(Utf8(ComposeCentrePage(L"[<!--QK_LIST-->][<!--QK_BODY-->]", L"L", L"<!--QK_LIST-->")),
              "[L][<!--QK_LIST-->]");
    // The built-in page needs both markers, or ComposeCentrePage would have nowhere to put the
    // list or the body.
    const std::string builtIn = Utf8(BuiltInCentrePage());
    for (const char* part : {"id=\"content-i3\"", "id=\"qk_right\"", "<!--QK_LIST-->", "<!--QK_BODY-->"})
        EXPECT_NE(builtIn.find(part), std::string::npos) << part;

    MessageCentreFiles files{.programFolder = L"/p/", .companyFolder = L"/c/", .white = true};
    EXPECT_EQ(Utf8(files.ThemePage()), "/c/webdlg/WebPageDlg1_white.htm");
    // The body template comes from the program folder, the other three pages from the company
    // folder. The white theme adds its mark before the extension.
    EXPECT_EQ(Utf8(files.BodyTemplate()), "/p/webdlg/right_template_white.html");
    EXPECT_EQ(Utf8(files.NoMessagePage()), "/c/webdlg/right_noNews_white.html");
    EXPECT_EQ(Utf8(files.LoadingPage()), "/c/htmlpage/busy_white.html");
    files.white = false;
    EXPECT_EQ(Utf8(files.ThemePage()), "/c/webdlg/WebPageDlg1.htm");
    // The placeholder pages of the interface language, before the theme's mark.
    files.languageSuffix = L"_en";
    EXPECT_EQ(Utf8(files.NoMessagePage()), "/c/webdlg/right_noNews_en.html");
    files.white = true;
    files.languageSuffix = L"_tr";
    EXPECT_EQ(Utf8(files.LoadingPage()), "/c/htmlpage/busy_tr_white.html");
    EXPECT_EQ(Utf8(files.ThemePage()), "/c/webdlg/WebPageDlg1_white.htm") << "one theme page for every language";
    files.white = false;
    // The company folder "/c/" holds no picture to read, so the result is empty instead of a
    // broken image.
    EXPECT_EQ(Utf8(NewMarkHtml(files)), "") << "no picture, no mark";
}

TEST(MessageCentrePages, TheNewMarkIsThePictureInline)
{
    TemporaryFolder company("pxr9-msg-mark");
    ASSERT_TRUE(core::CreateDirectories(company.File("webdlg/images")));
    // Four bytes are enough, as the file is encoded without being checked as a picture.
    ASSERT_TRUE(core::WriteFileAtomically(company.File("webdlg/images/new.png"), std::string("\x89PNG")));
    // The folder ends in a slash because file names are appended to it directly.
    const MessageCentreFiles files{.programFolder = L"/p/", .companyFolder = CString(company.Path().string()) + L"/"};
    // Three of the four bytes become "iVBO" and the last one "Rw" with two padding signs.
    EXPECT_EQ(Utf8(NewMarkHtml(files)), "<img src=\"data:image/png;base64,iVBORw==\" alt=\"\">");
}

} // namespace
} // namespace pxr9::web
