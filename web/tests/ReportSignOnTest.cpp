// The web report window's sign-on as values: which step a code is, the requests it makes (every
// secret in a body, decryptable by the broker's key), the replies it takes and the hostile ones it
// refuses, the trade-record page's address, and the hosts a page may come from.

#include "web/ReportSignOn.h"

#include "web/PageHosts.h"

#include "sim/lib/WebCentreKeys.h"
#include "testsupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>
#include <string>

namespace pxr9::web {
namespace {

// A login code and its register code are neighbours: SignOnRegisterCode adds one, turning 0 into 1
// and 300 into 301, and the result must be recognised as a register step. Codes such as 2, 99 and
// -100 belong to neither step.
TEST(ReportSignOn, CodesNameTheStepAndTheRegisterStepRunsOnTheNextCode)
{
    const struct
    {
        int code;
        bool login;
        bool registerStep;
    } cases[] = {
        {0, true, false},   {1, false, true},   {100, true, false}, {101, false, true}, {300, true, false},
        {301, false, true}, {150, false, true}, {2, false, false},  {99, false, false}, {-100, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSignOnLoginCode(c.code), c.login) << c.code;
        EXPECT_EQ(IsSignOnRegisterCode(c.code), c.registerStep) << c.code;
    }
    EXPECT_EQ(SignOnRegisterCode(0), 1);
    EXPECT_EQ(SignOnRegisterCode(300), 301);
    EXPECT_TRUE(IsSignOnRegisterCode(SignOnRegisterCode(300)));
}

// Language 0 alone gives "zh_CN"; the other values tried, including the unlisted-looking 7, fall
// back to "zh_TW". The zone text carries a sign even for zero.
TEST(ReportSignOn, LanguageAndTimeZoneTexts)
{
    EXPECT_EQ(SignOnLanguage(0), "zh_CN");
    for (const int other : {1, 2, 3, 7})
        EXPECT_EQ(SignOnLanguage(other), "zh_TW") << other;
    EXPECT_EQ(SignOnTimeZone(-5), "GMT-5");
    EXPECT_EQ(SignOnTimeZone(0), "GMT+0");
    EXPECT_EQ(SignOnTimeZone(8), "GMT+8");
}

TEST(ReportSignOn, TheLoginStepPostsTheEncryptedParameterInItsBody)
{
    // The key pair is made for this test in a temporary folder. Holding the private half lets the
    // test play the receiver and open what the login step encrypted.
    core::testing::TemporaryFolder folder{"pxr9-sign-on-keys"};
    sim::CentreKeyFiles keys;
    std::string error;
    ASSERT_TRUE(sim::EnsureCentreKeyPair(folder.Path(), keys, error)) << error;
    const std::string param = "userId=80001&password=123456&lang=zh_CN&userType=demo&companyId=1";

    const std::optional<SignOnPost> post =
        SignOnLoginPost("https://web.example", "pxr9 api", keys.publicKeyFile.string(), param);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->url, "https://web.example/loginApi") << "nothing but the address in the address";
    httplib::Params values;
    // The body is decoded as a form first. The user's space must survive that trip, and the
    // encrypted parameter can only be decrypted once its escapes are undone.
    httplib::detail::parse_query_text(post->body, values);
    ASSERT_EQ(values.count("apiUser"), 1u);
    EXPECT_EQ(values.find("apiUser")->second, "pxr9 api");
    EXPECT_EQ(post->body.find("123456"), std::string::npos) << "the password travels encrypted";
    std::string plain;
    // Decryption must return the parameter text exactly, which proves that the encrypted value
    // holds the whole of it and not just that the password is unseen.
    ASSERT_TRUE(sim::CentreDecryptor(keys.privateKeyFile).Decrypt(values.find("param")->second, plain));
    EXPECT_EQ(plain, param);

    EXPECT_FALSE(SignOnLoginPost("https://web.example", "pxr9", (folder.Path() / "missing.pem").string(), param))
        << "no key, no request";
    EXPECT_FALSE(SignOnLoginPost("", "pxr9", keys.publicKeyFile.string(), param)) << "no address, no request";
}

TEST(ReportSignOn, TheLoginReplyGivesTheSessionOnlyWithItsIdAndToken)
{
    const std::optional<SignOnSession> full =
        ParseSignOnLoginReply(R"({"code":"success","sid":"S1","token":"T1","pxr9CustomerId":700123})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->sid, "S1");
    EXPECT_EQ(full->token, "T1");
    EXPECT_EQ(full->customerId, 700123);

    // The customer id is optional, unlike the session id and the token. Without it the id is 0,
    // and the register step sends "loginname=0".
    const std::optional<SignOnSession> noCustomer =
        ParseSignOnLoginReply(R"({"code":"success","sid":"S","token":"T"})");
    ASSERT_TRUE(noCustomer) << "a reply without the customer id still registers";
    EXPECT_EQ(noCustomer->customerId, 0);
    EXPECT_NE(
        SignOnRegisterPost("https://web.example", *noCustomer, "https://report.example").body.find("loginname=0&"),
        std::string::npos);
}

// Both parsers get each reply. Most rows carry the session id, token and data together, so that a
// refusal comes from the one defect named and not from a value that one of the parsers misses.
TEST(ReportSignOn, HostileRepliesOfBothStepsEndTheChain)
{
    // Five thousand nested arrays would cost a recursive parser one stack level each. The nesting
    // is tried as the whole reply and again inside an otherwise complete one.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // The token alone has 1,048,576 characters. The reply is well formed and complete, so its size
    // is the only ground for refusing it.
    const std::string huge =
        R"({"code":"success","sid":"S","token":")" + std::string(1 << 20, 'x') + R"(","data":"D"})";
    // In the row with the marker inside a value, the code contains the success marker as escaped
    // text, so a plain text search would accept it. The NUL row is joined from strings and a
    // single character, because a C string would end at the NUL and lose the rest.
    const struct
    {
        const char* name;
        std::string reply;
    } cases[] = {
        {"empty", ""},
        {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
        {"truncated", R"({"code":"success","sid":"S","tok)"},
        {"deep nesting", deep},
        {"deep nesting in a value", R"({"code":"success","sid":"S","token":"T","data":)" + deep + "}"},
        {"huge", huge},
        {"an array", R"([{"code":"success","sid":"S","token":"T","data":"D"}])"},
        {"refused", R"({"code":"fail","sid":"S","token":"T","data":"D"})"},
        {"code not a text", R"({"code":true,"sid":"S","token":"T","data":"D"})"},
        {"the marker inside a value", R"({"code":"x\"code\":\"success\"","sid":"S","token":"T","data":"D"})"},
        {"values not texts", R"({"code":"success","sid":1,"token":["T"],"data":{"d":1}})"},
        {"empty values", R"({"code":"success","sid":"","token":"","data":""})"},
        {"NUL before the values", std::string(R"({"code":"success")") + '\0' + R"(,"sid":"S","token":"T","data":"D"})"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseSignOnLoginReply(c.reply)) << c.name;
        EXPECT_FALSE(ParseSignOnRegisterReply(c.reply)) << c.name;
    }
    EXPECT_EQ(ParseSignOnRegisterReply(R"({"code":"success","data":"D1"})"), std::optional<std::string>("D1"));
    // The data alone has as many characters as the limit allows; the 28 characters of JSON around
    // it push the reply over.
    const std::string longData = R"({"code":"success","data":")" + std::string(kSignOnRegisterReplyLimit, 'd') + "\"}";
    EXPECT_FALSE(ParseSignOnRegisterReply(longData)) << "past the register step's limit";
}

// The values are form-encoded: the slash in the session id becomes %2F and its space a plus, and
// even dots and underscores are escaped. The token is not part of this body.
TEST(ReportSignOn, TheRegisterStepPostsTheSessionInItsBody)
{
    const SignOnPost post = SignOnRegisterPost("https://web.example", {"s/id 1", "tok", 42}, "https://report.example");
    EXPECT_EQ(post.url, "https://web.example/sso/register") << "no session id in the address";
    EXPECT_EQ(post.body, "_sid=s%2Fid+1&loginname=42&weblinkId=PXTC%5FREPORT&fromURL=PXTC"
                         "&toURL=https%3A%2F%2Freport%2Eexample%2FtradeRecord%2Edo");
}

// The service value is an address with a query of its own. It is encoded as a whole, so its "&"
// and "=" do not split the outer query. The plus in the register data must become %2B, since a
// bare plus would be read as a space.
TEST(ReportSignOn, TheTradeRecordPageSignsOnWithTheRegisterData)
{
    TradeRecordPageValues values;
    values.reportUrl = "https://report.example/r";
    values.timeZoneHours = -5;
    values.registerData = "d+1";
    values.languageType = 1;
    EXPECT_EQ(TradeRecordPageUrl(values),
              "https://report.example/r/rgsLogin.rgs?token=d%2B1&lang=zh_TW&platform=PXR9&service="
              "https%3A%2F%2Freport%2Eexample%2Fr%2FtradeRecord%2Edo%3Flocale%3Dzh%5FCN%26timeZones%3DGMT%2D5"
              "%26deviceType%3DPXTC");
    // With an account session set, its id is placed between the time zone and the device type; in
    // the address above, where none is set, that part is missing entirely.
    values.accountSessionId = "0a1b";
    values.timeZoneHours = 8;
    values.languageType = 0;
    const std::string withSession = TradeRecordPageUrl(values);
    EXPECT_NE(withSession.find("&lang=zh_CN&"), std::string::npos);
    EXPECT_NE(withSession.find("GMT%2B8%26AccountSessionID%3D0a1b%26deviceType%3DPXTC"), std::string::npos)
        << withSession;
}

// A configured address contributes its scheme, host and port but not its path, which is why /other
// is allowed on a host configured with /news. Host names compare without regard to case, and port
// 443 equals no port.
TEST(PageHosts, OnlyTheBrokersHttpsHostsAndTheProgramFolderAreShown)
{
    const PageHosts hosts({L"https://Web.Example:8443/report", L"https://pages.example/news", L"http://plain.example",
                           L"", L"ftp://files.example"},
                          L"/opt/pxr9/");
    // For local pages the dots count in their escaped form too: %2e%2e climbs out of the folder
    // just like "..". The query is cut off first, so "..%2F" in it does no harm to a good path,
    // nor does a query or fragment rescue a bad one. The folder must match as a whole name, which
    // rules out /opt/pxr9-other.
    const struct
    {
        const wchar_t* url;
        bool allowed;
    } cases[] = {
        {L"https://web.example:8443/report/tradeRecord.do?x=1", true},
        {L"HTTPS://WEB.EXAMPLE:8443/", true},
        {L"https://pages.example/other", true},
        {L"https://pages.example:443/other", true},
        {L"https://web.example/report", false},       // another port
        {L"https://pages.example.evil.test/", false}, // another host
        {L"https://user@pages.example/", false},      // a user part
        {L"https://pages.example@evil.test/", false}, // a host behind a user part
        {L"http://plain.example/", false},            // plain http, even when configured
        {L"http://pages.example/news", false},        // the configured host without TLS
        {L"file:///opt/pxr9/company/1/htmlpage/busy.html", true},
        {L"/opt/pxr9/company/1/htmlpage/busy.html", true},
        {L"file:///opt/pxr9/../../etc/passwd", false},
        {L"file:///opt/pxr9/%2e%2e/etc/passwd", false},
        {L"file:///opt/pxr9/htmlpage/loadfailed.html?title=%E9%A1%B5&detail=..%2F", true}, // a query is no path
        {L"file:///opt/pxr9/%2e%2e/x.html?a=b", false},
        {L"file:///opt/pxr9/../x.html#frag", false},
        {L"file:///etc/passwd", false},
        {L"file:///opt/pxr9-other/page.html", false},
        {L"javascript:alert(1)", false},
        {L"data:text/html,<p>x</p>", false},
        {L"about:blank", true},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hosts.IsAllowed(c.url), c.allowed) << CString(c.url).ToUtf8();
}

} // namespace
} // namespace pxr9::web
