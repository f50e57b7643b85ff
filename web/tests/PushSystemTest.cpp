// The push-message client: tags, signed addresses, the list's display window and type table, the
// detail and the result it follows, a list and a detail fetched from the broker over verified TLS,
// and the run-log lines of those requests.

#include "web/PushSystem.h"

#include "testsupport/LocalHttpServer.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/RunLogCapture.h"
#include "sim/lib/WebServices.h"
#include "web/tests/TrustedWebServices.h"
#include "web/RequestSign.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

// The demo flag outranks the status: 6 gives "demo" with the flag and "activator" without it.
// Among the real accounts tested, 0 and 2 give "real", 3 and 6 give "activator".
TEST(PushTag, DemoFirstThenTheOpenApiStatus)
{
    EXPECT_EQ(PushTag(true, 6), "demo");
    EXPECT_EQ(PushTag(false, 2), "real");
    EXPECT_EQ(PushTag(false, 0), "real");
    EXPECT_EQ(PushTag(false, 3), "activator");
    EXPECT_EQ(PushTag(false, 6), "activator");
}

TEST(PushListUrl, SignsTheValuesAndAddsOnlyGivenOptions)
{
    PushSettings settings;
    settings.baseUrl = "https://h";
    // Sixteen characters fill one cipher block exactly, the case in which the padding adds a
    // complete further block.
    settings.login = "0123456789abcdef";
    settings.companyId = 1;
    settings.signKey = "key";
    settings.appKey = "4WGZVVP65NK2TK5M";
    const std::string url = PushListUrl(settings, false, 1, "", "");
    // 13 is the length of "loginAccount=", so the index lands on the first character of the value.
    const std::size_t login = url.find("loginAccount=") + 13;
    const std::string encrypted = url.substr(login, url.find('&', login) - login);
    // 16 bytes of text and 16 of padding make 32 encrypted bytes, each written as two characters,
    // hence 64.
    EXPECT_EQ(encrypted.size(), 64u) << "16 bytes of login and a whole block of padding";
    // The signature is taken over the login in its encrypted form, so the login has to be
    // encrypted before the address can be signed. The signing key ends the signed text.
    EXPECT_NE(url.find("&sign=" + RequestSign("1" + encrypted + "1Pushsystem.getPushInfoListrealpxtckey")),
              std::string::npos);
    // An empty argument leaves its option out of the address altogether instead of sending an
    // empty value.
    EXPECT_EQ(url.find("category_id"), std::string::npos);
    EXPECT_EQ(url.find("perpage"), std::string::npos);
    // The arguments give the page size first and the category second, while the address lists them
    // the other way round.
    EXPECT_NE(PushListUrl(settings, true, 2, "20", "7").find("&tag=demo&category_id=7&perpage=20"), std::string::npos);
}

// An entry is shown as long as its creation time plus its display seconds reaches the server's
// time. At time 1000, "a" with 900 + 100 just stays, "b" with 899 + 100 = 999 is gone, and "c"
// with 990 + 100 = 1090 stays. A null in the list is skipped without spoiling the rest.
TEST(PushList, KeepsMessagesOnDisplayWithTheirTypes)
{
    // The key "message_type " carries a trailing space, and the parser has to look it up in that
    // spelling to fill pushText. The numbers arrive as texts.
    const std::optional<PushList> list = ParsePushList(
        R"({"typeList":[{"id":"1","english_name":"notice","message_type ":"sys","pid":"3"},{"id":"1","pid":"9"}],)"
        R"("data":{"time":1000,"list":[null,)"
        R"({"id":"a","ctime":"900","app_display_second":"100","title":"kept","typeId":"1","is_burn":"N"},)"
        R"({"id":"b","ctime":"899","app_display_second":"100","title":"expired"},)"
        R"({"id":"c","ctime":"990","app_display_second":"100","typeId":"5"}]}})",
        0);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->serverTime, 1000);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[0].title, "kept");
    // "N" clears the burn mark; the entry below that has no "is_burn" at all comes out as 1.
    EXPECT_EQ(list->items[0].burn, 0);
    EXPECT_EQ(list->items[0].typeName, "notice");
    EXPECT_EQ(list->items[0].pushText, "sys");
    EXPECT_EQ(list->items[0].messageType, 3) << "the first type entry of an id stays";
    // 900 seconds after the epoch is a quarter past midnight, shown without a shift because the
    // zone offset passed in is 0.
    EXPECT_EQ(list->items[0].timeText, "1970-01-01 00:15:00");
    EXPECT_EQ(list->items[1].burn, 1);
    EXPECT_TRUE(list->items[1].typeName.empty()) << "unknown type";
    // A reply that is not JSON, or whose "data" is an array, gives no list at all, which differs
    // from a list without entries.
    EXPECT_FALSE(ParsePushList("<html>", 0));
    EXPECT_FALSE(ParsePushList(R"({"data":[]})", 0));
    EXPECT_TRUE(ParsePushList(R"({"data":{"list":[{"ctime":"1"}]}})", 0)->items.size() == 1)
        << "no server time keeps every entry";
}

// Adding 100 to the largest 64-bit value, or -100 to the smallest, leaves the range of the type.
// The window test must therefore not compute a plain sum, which could wrap and swap the two
// outcomes.
TEST(PushList, TimesAtTheEndsOfTheRangeDoNotOverflow)
{
    // A server's message stamped at the last representable second stays on display; one stamped at
    // the first with a negative display time has left it.
    const std::optional<PushList> list =
        ParsePushList(R"({"data":{"time":1000,"list":[)"
                      R"({"ctime":"9223372036854775807","app_display_second":"100","title":"last"},)"
                      R"({"ctime":"-9223372036854775808","app_display_second":"-100","title":"first"}]}})",
                      0);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->items[0].title, "last");
}

// The result is passed by reference and works both ways: a numeric "ret" overwrites it, and a
// reply without one is judged by what is already in it.
TEST(PushDetail, NeedsAnObjectDataAndTheResult200OfThisReplyOrTheOneBefore)
{
    int lastResult = 0;
    const auto item = ParsePushDetail(
        R"({"ret":200,"data":{"title":"t","content":"c","detailId":"d","link":"l","ctime":"0"}})", lastResult, 3600);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->link, "l");
    // The offset is in seconds: second 0 shifted by 3600 reads one o'clock.
    EXPECT_EQ(item->timeText, "1970-01-01 01:00:00");

    struct Case
    {
        const char* name;
        int resultBefore;
        const char* reply;
        bool delivered;
        int resultAfter;
    };
    // The result is stored before the data is judged: "data not an object" is refused and still
    // leaves 200 behind. A "ret" that is text, and a reply that cannot be read as an object, leave
    // the earlier result untouched.
    const Case cases[] = {
        {"ret 200", 0, R"({"ret":200,"data":{}})", true, 200},
        {"ret 404", 200, R"({"ret":404,"data":{}})", false, 404},
        {"no ret after a 200", 200, R"({"data":{}})", true, 200},
        {"no ret after a 404", 404, R"({"data":{}})", false, 404},
        {"no ret before any result", 0, R"({"data":{}})", false, 0},
        {"a text ret is no result", 200, R"({"ret":"404","data":{}})", true, 200},
        {"data not an object", 0, R"({"ret":200,"data":"x"})", false, 200},
        {"not JSON", 404, "<html>", false, 404},
        {"not an object", 200, "[1]", false, 200},
    };
    for (const Case& c : cases) {
        // The parser writes into its argument, so each case works on a copy of its starting value.
        int result = c.resultBefore;
        EXPECT_EQ(ParsePushDetail(c.reply, result, 0).has_value(), c.delivered) << c.name;
        EXPECT_EQ(result, c.resultAfter) << c.name;
    }
}

// The push client's settings against the broker's web services: account 80001 of company 1,
// requests signed with the broker's key.
PushSettings BrokerPushSettings(const testing::TrustedWebServices& web, std::chrono::milliseconds timeout)
{
    PushSettings settings;
    settings.baseUrl = web.Base();
    settings.login = "80001";
    settings.companyId = 1;
    settings.signKey = "tst123";
    settings.appKey = "4WGZVVP65NK2TK5M";
    settings.timeout = timeout;
    return settings;
}

TEST(PushSystemEndToEnd, FetchesTheListAndADetailFromTheBroker)
{
    testing::TrustedWebServices web("pxr9-push", "tst123");
    ASSERT_TRUE(web.Started()) << web.Error();

    PushSettings settings = BrokerPushSettings(web, std::chrono::milliseconds(2000));
    login::testing::RecordingWindow window;
    {
        // The block ends this client before the signing key in the settings is changed for the
        // forged one.
        CPushSystem push(settings);
        push.StartList(window.Handle(), true, 1, "", "");
        WPARAM count = 0;
        // The message carries two things: the number of entries as its first parameter and the
        // list itself as its payload.
        const auto list = window.WaitFor<PushList>(WM_CHECK_GPushInfoListInfo, &count);
        ASSERT_TRUE(list);
        EXPECT_EQ(count, 2u) << "the expired message is left out";
        EXPECT_EQ(list->items[0].idText, "20001");
        EXPECT_EQ(list->items[0].typeName, "notice");

        push.StartDetail(window.Handle(), "20002");
        WPARAM delivered = 0;
        const auto detail = window.WaitFor<WebMsgItem>(WM_PUSH_DETAIL_INFO, &delivered);
        ASSERT_TRUE(detail);
        EXPECT_EQ(delivered, 1u);
        EXPECT_EQ(detail->title, "Trading hours");

        // A refused detail still posts its message, with 0 and no payload. The variable held 1
        // from the detail before, so reading 0 shows that a new message arrived.
        push.StartDetail(window.Handle(), "unknown");
        EXPECT_FALSE(window.WaitFor<WebMsgItem>(WM_PUSH_DETAIL_INFO, &delivered));
        EXPECT_EQ(delivered, 0u);
    }
    settings.signKey = "forged";
    CPushSystem forged(settings);
    forged.StartList(window.Handle(), true, 1, "", "");
    // Starting from 9 tells a refusal from silence: the count becomes 0 only if the message for
    // the forged request really came.
    WPARAM count = 9;
    EXPECT_FALSE(window.WaitFor<PushList>(WM_CHECK_GPushInfoListInfo, &count));
    EXPECT_EQ(count, 0u);
}

// A detail reply without a "ret" of its own is judged by the result of the last reply that had one:
// delivered after a 200, refused after anything else, and refused before any result came.
TEST(PushSystemEndToEnd, ADetailWithoutRetFollowsTheResultOfTheDetailBeforeIt)
{
    foundation::testing::LocalHttpServer server(foundation::testing::LocalHttpServer::Scheme::Http);
    // The local server picks the "ret" from the start of the requested id: "ok" sends 200,
    // "refused" sends 404, and other ids send none, which makes the client fall back on its
    // remembered result.
    server.Server().Get("/tools/", [](const httplib::Request& request, httplib::Response& response) {
        const std::string id = request.get_param_value("detailId");
        const std::string data = R"("data":{"detailId":")" + id + R"(","title":"message )" + id + R"(","ctime":"0"})";
        const std::string ret = id.starts_with("ok")        ? R"("ret":200,)"
                                : id.starts_with("refused") ? R"("ret":404,)"
                                                            : "";
        response.set_content("{" + ret + data + "}", "application/json");
    });
    server.Start();

    PushSettings settings;
    settings.baseUrl = server.Url("");
    settings.signKey = "tst123";
    settings.timeout = std::chrono::milliseconds(5000);
    // One client serves all the cases, since the result to be remembered has to pass from one
    // detail to the next.
    CPushSystem push(settings);
    login::testing::RecordingWindow window;
    struct Case
    {
        const char* id;
        bool delivered;
    };
    // The rows build on each other and cannot be reordered: "plain-again" needs the 200 that "ok"
    // left two rows earlier, and "plain-after-refused" needs the 404 right before it.
    const Case cases[] = {
        {"plain-first", false},         // no result yet
        {"ok", true},                   // 200
        {"plain-after-ok", true},       // the 200 before it
        {"plain-again", true},          // a reply without "ret" keeps the result
        {"refused", false},             // 404
        {"plain-after-refused", false}, // the 404 before it
        {"ok-again", true},
    };
    for (const Case& c : cases) {
        push.StartDetail(window.Handle(), c.id);
        // The next detail starts only after this message, so the requests cannot overtake one
        // another and mix up the remembered result.
        const auto posted = window.WaitForMessage(WM_PUSH_DETAIL_INFO);
        ASSERT_TRUE(posted) << c.id;
        // The payload is taken into an owning pointer before the checks, so it is freed even when
        // an assertion leaves the test early.
        const std::unique_ptr<WebMsgItem> item = core::TakePayload<WebMsgItem>(posted->second);
        EXPECT_EQ(posted->first, c.delivered ? 1u : 0u) << c.id;
        ASSERT_EQ(item != nullptr, c.delivered) << c.id;
        if (item) {
            EXPECT_EQ(item->title, std::string("message ") + c.id);
        }
    }
}

// The value of a query key of an address.
std::string QueryValue(const std::string& url, const std::string& key)
{
    // The 2 stands for the "&" and the "=" around the key. The key must be in the address and must
    // not be its first one, because the search includes the "&" and its result is not checked. For
    // the last value no further "&" is found, and substr then stops at the end of the text.
    const std::size_t start = url.find("&" + key + "=") + key.size() + 2;
    return url.substr(start, url.find('&', start) - start);
}

// Each request writes one run-log line with its address and the broker's reply; the signature and
// the encrypted login, which would open the service to a reader of the log, are shown as "******".
TEST(PushSystemRunLog, NamesTheAddressAndTheReplyWithTheSecretsHidden)
{
    testing::TrustedWebServices web("pxr9-push-log", "tst123");
    ASSERT_TRUE(web.Started()) << web.Error();
    const foundation::testing::RunLogCapture log(3);

    const PushSettings settings = BrokerPushSettings(web, std::chrono::milliseconds(5000));
    login::testing::RecordingWindow window;
    CPushSystem push(settings);
    push.StartList(window.Handle(), true, 1, "", "");
    ASSERT_TRUE(window.WaitFor<PushList>(WM_CHECK_GPushInfoListInfo));
    push.StartDetail(window.Handle(), "20002");
    ASSERT_TRUE(window.WaitFor<WebMsgItem>(WM_PUSH_DETAIL_INFO));

    const std::vector<std::string> list = log.Lines("GPushInfoListInfo ");
    ASSERT_EQ(list.size(), 1u);
    const std::string listPrefix = "GPushInfoListInfo sUrl=" + settings.baseUrl +
                                   "/tools/?******=Pushsystem.getPushInfoList&sign=******&company_id=1"
                                   "&loginAccount=******&terminal=pxtc&page=1&tag=demo, nRet=0, sRet=";
    const std::size_t reply = list[0].find(listPrefix);
    ASSERT_NE(reply, std::string::npos) << list[0];
    // The search runs from the back, so the same text inside the reply would not be taken for the
    // length field.
    const std::size_t length = list[0].rfind(" nLen=");
    ASSERT_NE(length, std::string::npos) << list[0];
    // What lies between the end of the prefix and " nLen=" is the logged reply. Its size must
    // equal the number behind " nLen=", which would not hold if the log had shortened it.
    const std::string listReply = list[0].substr(reply + listPrefix.size(), length - reply - listPrefix.size());
    EXPECT_NE(listReply.find("\"Trading hours\""), std::string::npos) << "the reply as it came";
    EXPECT_EQ(list[0].substr(length), " nLen=" + std::to_string(listReply.size())) << "the whole reply";

    const std::vector<std::string> detail = log.Lines("GetDetail ");
    ASSERT_EQ(detail.size(), 1u);
    const std::string detailPrefix = "GetDetail sUrl=" + settings.baseUrl +
                                     "/tools/?******=Pushsystem.getDetail&detailId=20002&sign=******, nRet=0, sRet={";
    EXPECT_NE(detail[0].find(detailPrefix), std::string::npos) << detail[0];
    EXPECT_NE(detail[0].find("<p>Message 20002</p>"), std::string::npos) << detail[0];

    // The addresses are built again from the same settings and arguments as the requests above, so
    // they contain the same signature and encrypted login that the log has to hide.
    const std::string listUrl = PushListUrl(settings, true, 1, "", "");
    const std::string secrets[] = {QueryValue(listUrl, "sign"), QueryValue(listUrl, "loginAccount"),
                                   QueryValue(PushDetailUrl(settings, "20002"), "sign"), settings.signKey};
    // The search covers all captured lines, so a secret slipping into some other message of the
    // two requests is found as well.
    for (const std::string& line : log.Lines()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
}

} // namespace
} // namespace pxr9::web
