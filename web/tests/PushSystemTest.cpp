// The push-message client: tags, signed addresses, the list's display window and type table, the
// detail, and a list and a detail fetched from the broker over verified TLS.

#include "web/PushSystem.h"

#include "foundation/HttpTrust.h"
#include "testsupport/RecordingWindow.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/WebServices.h"
#include "web/RequestSign.h"

#include <gtest/gtest.h>

namespace pxr9::web {
namespace {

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
    settings.login = "0123456789abcdef";
    settings.companyId = 1;
    settings.signKey = "key";
    settings.appKey = "4WZPLKJ95RO5TQ6G";
    const std::string url = PushListUrl(settings, false, 1, "", "");
    const std::size_t login = url.find("loginAccount=") + 13;
    const std::string encrypted = url.substr(login, url.find('&', login) - login);
    EXPECT_EQ(encrypted.size(), 64u) << "16 bytes of login and a whole block of padding";
    EXPECT_NE(url.find("&sign=" + RequestSign("1" + encrypted + "1Pushsystem.getPushInfoListrealpxtckey")),
              std::string::npos);
    EXPECT_EQ(url.find("category_id"), std::string::npos);
    EXPECT_EQ(url.find("perpage"), std::string::npos);
    EXPECT_NE(PushListUrl(settings, true, 2, "20", "7").find("&tag=demo&category_id=7&perpage=20"), std::string::npos);
}

TEST(PushList, KeepsMessagesOnDisplayWithTheirTypes)
{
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
    EXPECT_EQ(list->items[0].burn, 0);
    EXPECT_EQ(list->items[0].typeName, "notice");
    EXPECT_EQ(list->items[0].pushText, "sys");
    EXPECT_EQ(list->items[0].messageType, 3) << "the first type entry of an id stays";
    EXPECT_EQ(list->items[0].timeText, "1970-01-01 00:15:00");
    EXPECT_EQ(list->items[1].burn, 1);
    EXPECT_TRUE(list->items[1].typeName.empty()) << "unknown type";
    EXPECT_FALSE(ParsePushList("<html>", 0));
    EXPECT_FALSE(ParsePushList(R"({"data":[]})", 0));
    EXPECT_TRUE(ParsePushList(R"({"data":{"list":[{"ctime":"1"}]}})", 0)->items.size() == 1)
        << "no server time keeps every entry";
}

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

TEST(PushDetail, NeedsRet200AndAnObjectData)
{
    const auto item = ParsePushDetail(
        R"({"ret":200,"data":{"title":"t","content":"c","detailId":"d","link":"l","ctime":"0"}})", 3600);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->link, "l");
    EXPECT_EQ(item->timeText, "1970-01-01 01:00:00");
    EXPECT_FALSE(ParsePushDetail(R"({"ret":404,"data":{}})", 0));
    EXPECT_FALSE(ParsePushDetail(R"({"data":{}})", 0));
    EXPECT_FALSE(ParsePushDetail(R"({"ret":200,"data":"x"})", 0));
}

TEST(PushSystemEndToEnd, FetchesTheListAndADetailFromTheBroker)
{
    core::testing::TemporaryFolder data("pxr9-push");
    sim::WebServicesOptions options;
    options.dataFolder = data.Path();
    options.accounts.signKey = "tst123";
    sim::WebServices services(options);
    std::string error;
    ASSERT_TRUE(services.Start(error)) << error;
    foundation::SetHttpCaFile(services.Certificates().caFile.string());

    PushSettings settings;
    settings.baseUrl = "https://localhost:" + std::to_string(services.Port());
    settings.login = "80001";
    settings.companyId = 1;
    settings.signKey = "tst123";
    settings.appKey = "4WZPLKJ95RO5TQ6G";
    settings.timeout = std::chrono::milliseconds(2000);
    login::testing::RecordingWindow window;
    {
        CPushSystem push(settings);
        push.StartList(window.Handle(), true, 1, "", "");
        WPARAM count = 0;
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

        push.StartDetail(window.Handle(), "unknown");
        EXPECT_FALSE(window.WaitFor<WebMsgItem>(WM_PUSH_DETAIL_INFO, &delivered));
        EXPECT_EQ(delivered, 0u);
    }
    settings.signKey = "forged";
    CPushSystem forged(settings);
    forged.StartList(window.Handle(), true, 1, "", "");
    WPARAM count = 9;
    EXPECT_FALSE(window.WaitFor<PushList>(WM_CHECK_GPushInfoListInfo, &count));
    EXPECT_EQ(count, 0u);
    foundation::SetHttpCaFile({});
}

} // namespace
} // namespace pxr9::web
