// The new-demo-account request: the company's AES key, the encrypted query and POST body of each
// company's format, the four reply formats, and requests against the broker's phone web service
// over verified TLS in every format, with a refused customer and each fault of the path.

#include "login/LoginLogic.h"
#include "login/NewDemoAccount.h"
#include "testsupport/RecordingWindow.h"

#include "foundation/HttpTrust.h"
#include "testsupport/AppDirSandbox.h"
#include "outside/glossa/TextRes.h"
#include "testsupport/SourceTree.h"
#include "testsupport/TempProgramFolder.h"
#include "testsupport/TemporaryFolder.h"
#include "sim/lib/AesEcbHex.h"
#include "sim/lib/WebServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace pxr9::login {
namespace {

// Checks the request first through its text functions and then as whole runs. The Values helper
// turns a built query back into a map of plain values, so the tests of BuildNewDemoQuery and
// NewDemoParam compare names and values, and ParseNewDemoReply is fed a table of replies. The
// fixture NewDemoEndToEnd starts a simulated service on localhost, points a CLoginLogic at it and
// picks up each result from a message sent to a recording window. Its set-up has an order: the
// keys are written and the service is running, with its CA file registered, before a request is
// made.
constexpr const char* kAppKey = "4WGZVVP65NK2TK5M";
constexpr const char* kLoginLogicKey = "GsY24;BSMAOn;F53";
// The same number is handed to StartNewDemoAccount and awaited by WaitFor; if the two differed,
// the wait would not find the result.
constexpr UINT kNewDemoDone = WM_USER + 1010;

// The query's values by name, decrypted where the company's format encrypts them.
std::map<std::string, std::string> Values(std::string query, const std::string& key)
{
    std::map<std::string, std::string> values;
    // Without this the first name would be read as "?login" and not match.
    if (!query.empty() && query[0] == '?')
        query.erase(0, 1);
    std::size_t start = 0;
    // The bound includes size() so that the last pair is read; after it start is size() + 1 and
    // the loop ends. For "?&a=1" the text becomes "&a=1": the first pass sees an empty pair, the
    // second "a=1", then start is 5 and the length 4.
    while (start <= query.size()) {
        // After the last '&' find gives npos, which the minimum cuts down to the end of the text.
        const std::size_t end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        // A piece without '=' is skipped, such as the empty one that a leading "?&" leaves.
        if (const std::size_t equals = pair.find('='); equals != std::string::npos) {
            const std::string value = pair.substr(equals + 1);
            // A value that does not decrypt is kept as it stands, so one map can hold both the
            // encrypted and the plain values of a query. A repeated name keeps its last value.
            values[pair.substr(0, equals)] = sim::AesEcbDecryptHex(key, value).value_or(value);
        }
        start = end + 1;
    }
    return values;
}

// The shipped keys: the config centre decrypts the values only under these.
TEST(NewDemoKeys, CompaniesTwoNineAndThirteenUseTheLoginLogicKey)
{
    foundation::testing::AppDirSandbox program;
    for (const int company : {2, 9, 13})
        EXPECT_EQ(GetAesKey(company), kLoginLogicKey) << company;
    // Company 0 stands in this list too: a number outside the three above gets the app key.
    for (const int company : {0, 1, 8, 11, 16})
        EXPECT_EQ(GetAesKey(company), kAppKey) << company;
    EXPECT_EQ(GetAesIv(), "9868049078571713");
}

// Whole maps are compared, so a missing, extra or misnamed value fails a check, while the order of
// the values is left open.
TEST(NewDemoQuery, EachCompanyNamesAndEncryptsItsOwnValues)
{
    using Names = std::map<std::string, std::string>;
    const std::string key = kAppKey;
    EXPECT_EQ(Values(BuildNewDemoQuery(1, "80001", "13800000001", "u-1", key), key), (Names{{"openFrom", "px_tc"},
                                                                                            {"mobilePrefix", "86"},
                                                                                            {"mobileNo", "13800000001"},
                                                                                            {"uuid", "u-1"},
                                                                                            {"login", "80001"}}))
        << "the query of companies 1 and 14 begins with \"?&\"";
    // Company 9 calls the phone "mobile" and sends no country prefix; companies 8 and 16 below
    // have names of their own again.
    EXPECT_EQ(Values(BuildNewDemoQuery(9, "80001", "13800000001", "u-1", key), key),
              (Names{{"login", "80001"}, {"mobile", "13800000001"}, {"uuid", "u-1"}}));
    EXPECT_EQ(Values(BuildNewDemoQuery(8, "80001", "1", "u", key), key),
              (Names{{"login", "80001"}, {"mobileNo", "1"}, {"uuid", "u"}}));
    EXPECT_EQ(Values(BuildNewDemoQuery(16, "80001", "1", "u", key), key),
              (Names{{"login", "80001"}, {"mobilePhonePrefix", "86"}, {"mobilePhone", "1"}, {"uuid", "u"}}));
    // Company 5 has no format, which shows as an empty query and not as an error.
    EXPECT_EQ(BuildNewDemoQuery(5, "80001", "1", "u", key), "");
    const std::string query = BuildNewDemoQuery(9, "a", "b", "c", key);
    // "?login=" is 7 characters long, so the value starts at index 7 and runs up to the first '&'.
    const std::string login = query.substr(7, query.find('&') - 7);
    // One character fills a single AES block of 16 bytes, which is 32 hexadecimal digits.
    EXPECT_EQ(login.size(), 32u) << query;
    EXPECT_EQ(login.find_first_not_of("0123456789ABCDEF"), std::string::npos) << "upper-case hexadecimal: " << query;

    // The POST bodies: the logged-in phone for 1, 8 and 16; company 9 strips the leading 8s and 6s.
    EXPECT_EQ(Values(NewDemoParam(1, "80001", "x", "13800000001", "u", key), key),
              (Names{{"openFrom", "px_tc"}, {"mobilePrefix", "86"}, {"uuid", "u"}, {"mobileNo", "13800000001"}}));
    // Company 9 takes the phone from the third argument, where the other formats here take the
    // fourth; the "x" marks the argument that must not turn up in the body.
    EXPECT_EQ(Values(NewDemoParam(9, "80001", "8613800000001", "x", "u", key), key),
              (Names{{"login", "80001"}, {"mobile", "13800000001"}, {"uuid", "u"}}));
    // Unlike the query of company 8, its body carries no login.
    EXPECT_EQ(Values(NewDemoParam(8, "80001", "x", "139", "u", key), key), (Names{{"mobileNo", "139"}, {"uuid", "u"}}));
    EXPECT_EQ(Values(NewDemoParam(16, "80001", "x", "139", "u", key), key),
              (Names{{"mobilePhonePrefix", "86"}, {"mobilePhone", "139"}, {"uuid", "u"}}));
    EXPECT_EQ(NewDemoParam(3, "80001", "x", "139", "u", key), "");
}

// Runs one reply per row through the parser and compares all five fields, so that a failure is
// also shown to leave the account and password empty.
TEST(NewDemoReply, FourFormatsGiveTheirStatusesAccountsAndErrors)
{
    struct Case
    {
        const char* name;
        // Chooses the reply format: 1 and 14 share one, 2, 9 and 13 another, while 8 and 16 each
        // have their own.
        int company;
        const char* reply;
        // The same number can mean different things by format: -2 is a code other than OK for
        // company 1 but an unusable context for company 16.
        int status;
        const char* account;
        const char* password;
        const char* errorCode;
        const char* errorMessage;
    };
    // Company 8 takes its account from "PXR9" before "customerNumber", and accepts the latter as
    // text or number: 85005.9 loses its fraction and gives 85005, while 1e300 fits no account
    // number and gives -4. Company 16 wants text, so the number 85007 is refused with -3. Its
    // error code comes from "message" and its error text from "msg"; the row without "msg" shows
    // "E9" in both.
    const Case cases[] = {
        {"1 success", 1, R"({"code":"OK","account":{"customerNumber":"85001","password":"pw"}})", 0, "85001", "pw", "",
         ""},
        {"1 code", 14, R"({"code":"FAIL","error":{"webCode":"E1","message":"无此客户"}})", -2, "", "", "E1",
         "无此客户"},
        {"1 account", 1, R"({"code":"OK","account":"85001"})", -3, "", "", "", ""},
        {"1 not json", 1, "<html>", -1, "", "", "", "parse json error"},
        {"1 not an object", 1, "[1]", -1, "", "", "", "parse json error"},
        {"2 success", 9, R"({"code":"OK","error":"none","account":{"customerNumber":"85002","password":"p"}})", 0,
         "85002", "p", "", "none"},
        {"2 code not text", 2, R"({"code":1})", -2, "", "", "", ""},
        {"2 code", 13, R"({"code":"FAIL","error":"no"})", -2, "", "", "", ""},
        {"2 account", 9, R"({"code":"OK","account":[]})", -3, "", "", "", ""},
        {"8 platform account", 8, R"({"code":"OK","context":{"PXR9":"85003","customerNumber":1,"password":"p"}})", 0,
         "85003", "p", "", ""},
        {"8 integer", 8, R"({"code":"OK","context":{"customerNumber":85004,"password":"p"}})", 0, "85004", "p", "", ""},
        {"8 real number", 8, R"({"code":"OK","context":{"customerNumber":85005.9}})", 0, "85005", "", "", ""},
        {"8 text", 8, R"({"code":"OK","context":{"customerNumber":"85006"}})", 0, "85006", "", "", ""},
        {"8 huge number", 8, R"({"code":"OK","context":{"customerNumber":1e300}})", -4, "", "", "", ""},
        {"8 boolean", 8, R"({"code":"OK","context":{"customerNumber":true}})", -4, "", "", "", ""},
        {"8 context", 8, R"({"code":"OK","context":5})", -3, "", "", "", ""},
        {"16 success", 16, R"({"context":{"PXR9":"85007","password":"p"}})", 0, "85007", "p", "", ""},
        {"16 error text", 16, R"({"error":"NOT_FOUND","message":"E404","msg":"没有"})", -3, "", "", "E404", "没有"},
        {"16 error object", 16, R"({"error":{},"message":"E9"})", -3, "", "", "E9", "E9"},
        {"16 context", 16, R"({"context":[]})", -2, "", "", "", ""},
        {"16 number", 16, R"({"context":{"PXR9":85007,"password":"p"}})", -3, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // A fresh result for each row, so that no field can be left over from the row before.
        NewDemoResult result;
        // The return value tells only whether the company has a reply format; a reply that is
        // refused or unreadable still returns true and shows its failure in the status.
        ASSERT_TRUE(ParseNewDemoReply(c.company, c.reply, result)) << c.name;
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.demoAccount, c.account) << c.name;
        EXPECT_EQ(result.password, c.password) << c.name;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.name;
        EXPECT_EQ(result.errorMessage, c.errorMessage) << c.name;
    }
    NewDemoResult untouched;
    untouched.errorMessage = "kept";
    // For a company without a format the parser returns false and leaves the caller's result as it
    // was, here the text "kept".
    EXPECT_FALSE(ParseNewDemoReply(5, "{}", untouched));
    EXPECT_EQ(untouched.errorMessage, "kept");
}

// Each test gets its own service, program folder and login logic, so faults and login data set in
// one test do not reach the next.
class NewDemoEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client reads its keys from this file and the service gets the same two through its
        // options below; if they differed, the service could not decrypt the values.
        m_program.Write("config/keys.ini",
                        std::string("[keys]\napp-key=") + kAppKey + "\nlogin-logic-key=" + kLoginLogicKey + "\n");
        sim::WebServicesOptions options;
        options.dataFolder = m_data.Path();
        options.accounts.appKey = kAppKey;
        options.accounts.loginLogicKey = kLoginLogicKey;
        // Longer than the client's timeout of 800 ms set below, so a slow answer ends as a
        // timeout.
        options.slowDelay = std::chrono::milliseconds(1500);
        m_services = std::make_unique<sim::WebServices>(options);
        std::string error;
        // The port and the certificates used below belong to the running service, so set-up stops
        // here if it did not start.
        ASSERT_TRUE(m_services->Start(error)) << error;
        // Has to come before the first request, as the client checks the service's certificate
        // against this file.
        foundation::SetHttpCaFile(m_services->Certificates().caFile.string());
        LoginLogicSettings settings;
        settings.phoneWebUrl = "https://localhost:" + std::to_string(m_services->Port()) + "/pages/phone";
        settings.timeout = std::chrono::milliseconds(800);
        m_logic = std::make_unique<CLoginLogic>(settings);
        // This phone is the one that companies 1, 8 and 16 send; the refusal test replaces it to
        // play another customer.
        m_logic->SetLoginInfo(L"13800000001", L"90001", L"888888", 0, 1);
    }
    void TearDown() override
    {
        // Ends the logic while the window and the service still exist. Left to the destructors,
        // the window would go first, as it is declared last.
        m_logic.reset();
        // The CA path is set outside the fixture's objects and would otherwise stay in force for
        // later tests.
        foundation::SetHttpCaFile({});
    }

    // Turns the asynchronous request into a call that waits for its message. The pointer may be
    // empty, so callers assert it before reading the result. The phone starts with 86 to exercise
    // the stripping done for company 9.
    std::unique_ptr<NewDemoResult> NewDemo(const CString& uuid, int company)
    {
        m_logic->StartNewDemoAccount(uuid, L"90001", L"8613800000001", company, m_window.Handle(), kNewDemoDone);
        return m_window.WaitFor<NewDemoResult>(kNewDemoDone);
    }

    // Members are destroyed in reverse order, so both folders outlive the service that works in
    // them.
    core::testing::TempProgramFolder m_program{"pxr9-newdemo-program"};
    core::testing::TemporaryFolder m_data{"pxr9-newdemo-sim"};
    std::unique_ptr<sim::WebServices> m_services;
    std::unique_ptr<CLoginLogic> m_logic;
    testing::RecordingWindow m_window;
};

TEST_F(NewDemoEndToEnd, EveryCompanyFormatOpensADemoAccountForItsCustomer)
{
    for (const int company : {1, 14, 9, 2, 13, 8, 16}) {
        // Company 9 has a customer of its own in the service's data; the other companies here
        // share one.
        const auto result = NewDemo(company == 9 ? L"uuid-9-1" : L"uuid-1-1", company);
        ASSERT_TRUE(result) << company;
        EXPECT_EQ(result->status, 0) << company;
        // Only the beginnings are compared, which leaves the service free in how it numbers
        // accounts and ends passwords.
        EXPECT_EQ(result->demoAccount.substr(0, 3), "850") << company;
        EXPECT_EQ(result->password.substr(0, 4), "demo") << company;
    }
}

TEST_F(NewDemoEndToEnd, AnUnknownCustomerOrAnotherPhoneIsRefusedInTheCompanysForm)
{
    // Company 16 reports a refusal through an error member, which its format turns into -3; the
    // other three formats give -2.
    const std::pair<int, int> refusals[] = {{1, -2}, {9, -2}, {8, -2}, {16, -3}};
    for (const auto& [company, status] : refusals) {
        const auto result = NewDemo(L"uuid-unknown", company);
        ASSERT_TRUE(result) << company;
        EXPECT_EQ(result->status, status) << company;
        EXPECT_TRUE(result->demoAccount.empty()) << company;
        EXPECT_TRUE(result->password.empty()) << company << ": nothing of an earlier answer is carried";
    }
    // First a success with the same customer and company, so the refusal that follows can come
    // only from the changed phone.
    const auto nothing = NewDemo(L"uuid-1-1", 16);
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 0);
    // Every argument but the phone is the same as in SetUp.
    m_logic->SetLoginInfo(L"13900000000", L"90001", L"888888", 0, 1);
    const auto otherPhone = NewDemo(L"uuid-1-1", 16);
    ASSERT_TRUE(otherPhone);
    EXPECT_EQ(otherPhone->status, -3);
    EXPECT_EQ(otherPhone->errorMessage, "the phone is not the customer's");

    const auto noService = NewDemo(L"uuid-1-1", 5);
    ASSERT_TRUE(noService);
    EXPECT_EQ(noService->status, -1) << "a company without a new-demo service sends nothing";
}

// A company without a new-demo-account service: the reason the switch shows is a text of the
// interface language.
TEST_F(NewDemoEndToEnd, ACompanyWithoutTheServiceGivesItsReasonInTheInterfacesLanguage)
{
    // The reason is read from the language files, which the temporary program folder does not hold
    // until they are copied.
    std::filesystem::copy(pxr9::testing::SourceDir() / "resources" / "Glossa", m_program.Path("Glossa"),
                          std::filesystem::copy_options::recursive);
    // Drops an instance that an earlier test may have left, so that the texts are loaded from the
    // folder just filled.
    CTextRes::DestroyInstance();
    const std::pair<int, std::string> languages[] = {
        {0, "\u8be5\u7ecf\u7eaa\u5546\u4e0d\u63d0\u4f9b\u5f00\u7acb\u6a21\u62df\u8d26\u6237\u7684\u670d\u52a1"},
        {2, "this broker offers no service to open a demo account"},
    };
    for (const auto& [language, reason] : languages) {
        // Set before the request, because the result carries the finished text and not a text
        // number.
        CTextRes::GetInstance()->SetLangType(language);
        const auto noService = NewDemo(L"uuid-1-1", 5);
        ASSERT_TRUE(noService) << language;
        EXPECT_EQ(noService->status, -1) << language;
        EXPECT_EQ(noService->errorMessage, reason) << language;
    }
    // Keeps the language chosen here, and texts from a folder about to be removed, out of later
    // tests.
    CTextRes::DestroyInstance();
}

TEST_F(NewDemoEndToEnd, EveryFaultOfTheServiceEndsInAParseFailure)
{
    // The list mixes faults of the transfer, such as Slow and DropConnection, with answers that
    // arrive but cannot be read.
    for (const sim::WebFault fault : {sim::WebFault::ServerError, sim::WebFault::EmptyBody, sim::WebFault::NotJson,
                                      sim::WebFault::Slow, sim::WebFault::DropConnection}) {
        m_services->Server().SetFault("/pages/phone", fault);
        const auto result = NewDemo(L"uuid-1-1", 1);
        ASSERT_TRUE(result) << static_cast<int>(fault);
        EXPECT_EQ(result->status, -1) << static_cast<int>(fault);
        // Transfer faults end in the parser's own message as well, so neither the status nor the
        // text tells the two kinds apart.
        EXPECT_EQ(result->errorMessage, "parse json error") << static_cast<int>(fault);
        EXPECT_TRUE(result->demoAccount.empty()) << static_cast<int>(fault);
    }
}

} // namespace
} // namespace pxr9::login
