// The account services' replies: account patterns, the phone's account list, the customer lookup,
// the account-combination codes, the bind answer, the login-by-phone decision and the error texts.

#include "login/AccountReplies.h"
#include "login/LoginByPhone.h"

#include <gtest/gtest.h>

#include <string>

namespace pxr9::login {
namespace {

// Checks how the text of account service replies becomes lists, codes and messages, with no
// service running. Most tests run a local table of cases through one function and print the input
// or a label, so a failing row can be found. The lookup tests share one sample reply:
// ParsePhoneAccountJson fills a CustomerLookup, and ClassifyPhoneAccounts reads the sizes of its
// bound and listed accounts. DecideLoginByPhone works on the same structure, here filled by hand,
// and turns it into a status, an environment and an account.
TEST(AccountPattern, MatchesTheCompanysAccountNumbers)
{
    struct Case
    {
        int company;
        const wchar_t* account;
        bool matches;
    };
    // Leading digit and length count together. For company 2 a number starting with 3 matches with
    // nine digits but not with ten, and one starting with 6 matches with eight or ten but not with
    // seven. The company decides too: 90001000 matches for 9 but not for 3, and 13 takes 80000000
    // where it refuses 90000000.
    const Case cases[] = {
        {2, L"6012345", false},   {2, L"6012345678", true}, {2, L"8612345678", true}, {2, L"3123456789", false},
        {2, L"312345678", true},  {2, L"512345678", false}, {2, L"61234567", true},   {2, L"21234567", false},
        {9, L"90001000", true},   {9, L"82000000", true},   {9, L"81000000", false},  {13, L"80000000", true},
        {13, L"90000000", false}, {18, L"10000000", true},  {3, L"90001000", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchAccountPattern(c.company, c.account), c.matches)
            << c.company << " " << CString(c.account).ToUtf8();
}

TEST(PhoneAccountReply, KeepsTheStringsOfAnAnswerWithRet200)
{
    struct Case
    {
        const char* reply;
        const char* accounts;
    };
    // Only the number 200 counts as success; the string "200" gives an empty result. The entry 7
    // is dropped because it is not a string, and each kept account is followed by a bar, the last
    // one included. Text that is no JSON, empty text and very deep nesting must all end as an
    // empty string.
    const Case cases[] = {
        {R"({"ret":200,"data":["90001","80001",7]})", "90001|80001|"},
        {R"({"ret":"200","data":["90001"]})", ""},
        {R"({"ret":200,"data":"90001"})", ""},
        {R"({"ret":403,"data":["90001"]})", ""},
        {"<html>", ""},
        {"", ""},
        {R"([[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]])",
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParsePhoneAccountReply(c.reply), c.accounts) << c.reply;
    std::vector<CString> pieces;
    // A piece counts only when a separator follows it, so "tail" is neither counted nor stored.
    // This suits the account list above, which ends with a bar.
    EXPECT_EQ(SplitText(L"90001|80001|tail", L"|", pieces), 2);
    EXPECT_EQ(pieces, (std::vector<CString>{L"90001", L"80001"}));
}

// The reply has two wrappers: the outer code must be SUCCESS and the inner one OK before the
// customer and the context lists are read. The failure test also uses it to fill a lookup, so a
// change here affects both tests.
constexpr const char* kLookupReply =
    R"({"code":"SUCCESS","result":{"code":"OK","result":{"companyId":9,"customerNumber":"90001",)"
    R"("demoCustomerNumber":"80001","pxr9CustomerId":20001,"pxr9DemoCustomerId":10001,"matchPassword":true,)"
    R"("mobilePhone":"13800000002","mobilePhonePrefix":"86","uuid":"u-2"},"context":{"realCustomerList":[)"
    R"({"companyId":9,"pxr9CustomerId":20001,"customerNumber":"90001","matchPassword":true}],)"
    R"("demoCustomerList":[{"customerNumber":"80001","matchPassword":true},)"
    R"({"customerNumber":"80002","matchPassword":false}]}}})";

TEST(CustomerLookup, ReadsTheBoundAccountsAndTheLists)
{
    CustomerLookup lookup;
    ASSERT_EQ(ParsePhoneAccountJson(kLookupReply, lookup), kLookupOk);
    // The sizes are asserted before the elements are read, because indexing an empty vector is
    // undefined behaviour.
    ASSERT_EQ(lookup.boundReal.size(), 1u);
    EXPECT_EQ(lookup.boundReal[0].customerNumber, "90001");
    EXPECT_EQ(lookup.boundReal[0].platformCustomerId, 20001);
    EXPECT_TRUE(lookup.boundReal[0].bound);
    EXPECT_EQ(lookup.boundReal[0].uuid, "u-2");
    ASSERT_EQ(lookup.boundDemo.size(), 1u);
    // The single customer object yields two records: the real one takes pxr9CustomerId (20001),
    // the demo one takes pxr9DemoCustomerId (10001) and is marked with environment 1.
    EXPECT_EQ(lookup.boundDemo[0].environment, 1);
    EXPECT_EQ(lookup.boundDemo[0].platformCustomerId, 10001);
    EXPECT_EQ(lookup.realList.size(), 1u);
    ASSERT_EQ(lookup.demoList.size(), 2u);
    // Account 80002 is listed but not bound, and it keeps its own matchPassword of false although
    // the customer object says true.
    EXPECT_FALSE(lookup.demoList[1].matchPassword);
    EXPECT_FALSE(lookup.demoList[1].bound);
    // One bound real account, one bound demo account and two listed demos give 4114; a single
    // listed demo would give 4108.
    EXPECT_EQ(ClassifyPhoneAccounts(lookup), 4114);
}

TEST(CustomerLookup, FailuresGiveTheirResultAndResetEverythingOfTheLastLookup)
{
    struct Case
    {
        const char* what;
        const char* reply;
        CustomerLookupResult result;
        const char* errorCode;
    };
    // The error code is taken from the error object inside result; the plain "error":"x" beside a
    // failed outer code leaves it empty. An inner OK that comes with an error still counts as a
    // failure.
    const Case cases[] = {
        {"not JSON", "<html>", kLookupNotJson, ""},
        {"root not an object", "[1]", kLookupNotJson, ""},
        {"code not SUCCESS", R"({"code":"FAIL","error":"x"})", kLookupCodeNotSuccess, ""},
        {"result not OK", R"({"code":"SUCCESS","result":{"code":"FAIL","error":{"code":"RA0001","message":"m"}}})",
         kLookupResultNotOk, "RA0001"},
        {"result not an object", R"({"code":"SUCCESS","result":7})", kLookupResultNotOk, ""},
        {"OK with error", R"({"code":"SUCCESS","result":{"code":"OK","error":{"code":"E5","message":"m"}}})",
         kLookupOkWithError, "E5"},
    };
    for (const Case& c : cases) {
        CustomerLookup lookup;
        // A good reply fills the lookup first. A fresh one would be empty anyway and could not
        // show that the failing parse clears it.
        ASSERT_EQ(ParsePhoneAccountJson(kLookupReply, lookup), kLookupOk);
        EXPECT_EQ(ParsePhoneAccountJson(c.reply, lookup), c.result) << c.what;
        EXPECT_EQ(lookup.errorCode, c.errorCode) << c.what;
        EXPECT_TRUE(lookup.boundReal.empty() && lookup.demoList.empty() && lookup.uuid.empty()) << c.what;
    }
}

TEST(CustomerLookup, CombinationCodesFollowTheListSizes)
{
    const PhoneAccountRecord one;
    struct Case
    {
        std::size_t real, demo, realList, demoList;
        int code;
    };
    // Two or more listed demos have codes of their own: with nothing else present, 0, 1 and 2
    // demos give 4100, 4101 and 4109. The step is not constant (4101 to 4109, but 4103 to 4110),
    // so the codes cannot be derived by adding an offset.
    const Case cases[] = {
        {1, 1, 0, 1, 4108}, {1, 1, 0, 2, 4114}, {1, 0, 0, 0, 4106}, {1, 0, 0, 1, 4107}, {1, 0, 0, 3, 4113},
        {0, 1, 1, 1, 4105}, {0, 1, 1, 2, 4112}, {0, 1, 0, 0, 4104}, {0, 1, 0, 2, 4111}, {0, 0, 1, 0, 4102},
        {0, 0, 1, 1, 4103}, {0, 0, 1, 2, 4110}, {0, 0, 0, 0, 4100}, {0, 0, 0, 1, 4101}, {0, 0, 0, 2, 4109},
    };
    for (const Case& c : cases) {
        CustomerLookup lookup;
        lookup.boundReal.assign(c.real, one);
        lookup.boundDemo.assign(c.demo, one);
        lookup.realList.assign(c.realList, one);
        lookup.demoList.assign(c.demoList, one);
        EXPECT_EQ(ClassifyPhoneAccounts(lookup), c.code) << c.real << c.demo << c.realList << c.demoList;
    }
}

TEST(LoginByPhone, StatusAndAccountFollowTheBoundAccounts)
{
    PhoneAccountRecord matched;
    matched.customerNumber = "90001";
    matched.matchPassword = true;
    // The copy keeps the number 90001, so the empty account in its rows shows that the number is
    // withheld when the password does not match.
    PhoneAccountRecord notMatched = matched;
    notMatched.matchPassword = false;
    PhoneAccountRecord demo;
    demo.customerNumber = "80001";
    struct Case
    {
        const char* what;
        std::vector<PhoneAccountRecord> real, boundDemo, demoList;
        int status, environment;
        const char* account;
    };
    // A matched real account wins over any number of demos. Status 2048 appears twice, for an
    // unmatched real account with one demo and for no accounts at all; only the environment, 1
    // against 0, tells them apart. A bound demo gives its number only when no demos are listed.
    const Case cases[] = {
        {"real matched", {matched}, {demo}, {demo, demo, demo}, 16, 1, "90001"},
        {"real not matched, one demo", {notMatched}, {}, {demo}, 2048, 1, ""},
        {"real not matched, demos", {notMatched}, {}, {demo, demo}, 4096, 1, ""},
        {"bound demo, demos", {}, {demo}, {demo, demo}, 512, 0, ""},
        {"bound demo alone", {}, {demo}, {}, 4098, 0, "80001"},
        {"three listed demos", {}, {}, {demo, demo, demo}, 512, 0, ""},
        {"nothing", {}, {}, {}, 2048, 0, ""},
    };
    for (const Case& c : cases) {
        CustomerLookup lookup;
        lookup.boundReal = c.real;
        lookup.boundDemo = c.boundDemo;
        lookup.demoList = c.demoList;
        const LoginByPhoneResult result = DecideLoginByPhone(lookup, 0);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.environment, c.environment) << c.what;
        EXPECT_EQ(result.account, c.account) << c.what;
    }
}

TEST(BindReply, ResultFollowsCodeOkAndError)
{
    struct Case
    {
        const char* what;
        const char* reply;
        int result;
        const char* customerNumber;
    };
    // An error code outweighs "ok":true and gives -5. The value -1 stands for both a refusal and
    // text that is no JSON, but only the refusal carries a customer number. A negative number
    // becomes empty text while the bind still succeeds.
    const Case cases[] = {
        {"bound", R"({"code":"SUCCESS","result":{"ok":true,"result":{"customerNumber":90001,"uuid":"u"}}})", 0,
         "90001"},
        {"refused", R"({"code":"SUCCESS","result":{"ok":false,"result":{"customerNumber":90001}}})", -1, "90001"},
        {"error code", R"({"code":"SUCCESS","result":{"ok":true,"error":{"code":"RA0003","message":""}}})", -5, ""},
        {"negative number", R"({"code":"SUCCESS","result":{"ok":true,"result":{"customerNumber":-4}}})", 0, ""},
        {"not SUCCESS", R"({"code":"FAIL"})", -3, ""},
        {"result not an object", R"({"code":"SUCCESS","result":[]})", -2, ""},
        {"not JSON", "", -1, ""},
    };
    for (const Case& c : cases) {
        BindCustomerResult result;
        // The old value must not survive: the rows that expect an empty number would fail if the
        // parser left it untouched.
        result.customerNumber = "stale";
        EXPECT_EQ(ParseBindReply(c.reply, result), c.result) << c.what;
        EXPECT_EQ(result.customerNumber, c.customerNumber) << c.what;
    }
}

TEST(ErrorTexts, KnownCodesNameTheirTextAndTheWholeCode)
{
    EXPECT_TRUE(FormatErrorCode("xxRA0003yy", "m").ToUtf8().ends_with("(xxRA0003yy)"));
    EXPECT_EQ(FormatErrorCode("0", "plain message"), CString(L"plain message"));
    // An unknown code hides the message "m" and gives the same text as code "0" with an empty
    // message, whereas "0" with a message shows just that message.
    EXPECT_EQ(FormatErrorCode("E1", "m"), FormatErrorCode("0", ""));
    EXPECT_EQ(FormatReplyError("E9", "went wrong"), CString(L"E9 went wrong"));
    EXPECT_TRUE(FormatReplyError("NOT JSON FORMAT DATA", "").ToUtf8().ends_with("(-1001)"));
    // The value passed in is shown with 3000 added, so 28 becomes 3028.
    EXPECT_TRUE(FormatPostError(28).ToUtf8().ends_with("(3028)"));
}

} // namespace
} // namespace pxr9::login
