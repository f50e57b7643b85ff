// The login link of the URL scheme: plain and encrypted queries, the reading rules, and secrets
// kept out of the run log.

#include "app/WebProtocolCommandLine.h"
#include "testsupport/ProgramSandbox.h"

#include "foundation/HexText.h"
#include "foundation/RunLog.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>

namespace pxr9::app {
namespace {

// The tests encrypt with this key and also construct the parser with it, so a link made by
// EncryptedQuery(…, kKey) can be decrypted. One test encrypts with a different key to show the
// failing path.
const std::string kKey = testing::kLinkAppKey;

// One row holds the arguments of a whole command line and the fields expected once all of them are
// parsed.
struct LinkCase
{
    const char* name;
    // Parsed in this order into one object, so a later argument can add to or replace what an
    // earlier one set.
    std::vector<const wchar_t*> arguments;
    const wchar_t* loginName;
    const wchar_t* password;
    const wchar_t* lang;
    const wchar_t* accountType;
    // Compared with bRgsLogin: 1 for a link that can log in, 0 otherwise. Each row of this table
    // expects 0, because a plain link never yields a password.
    int loginLink;
};

// Test names and failure lines show the case's name.
void PrintTo(const LinkCase& row, std::ostream* out)
{
    *out << row.name;
}

class LoginLinkTable : public ::testing::TestWithParam<LinkCase>
{};

TEST_P(LoginLinkTable, ReadsTheFieldsAndTellsAUsableLink)
{
    const LinkCase& row = GetParam();
    CWebProtocolCommandLineInfo info(kKey);
    // The last parameter is true just for the final argument: a row of three passes false, false,
    // true. A row with one argument passes true at once.
    for (std::size_t i = 0; i < row.arguments.size(); ++i)
        info.ParseParam(row.arguments[i], false, i + 1 == row.arguments.size());
    EXPECT_EQ(CString(row.loginName), info.m_strLoginName);
    EXPECT_EQ(CString(row.password), info.m_strPwd);
    EXPECT_EQ(CString(row.lang), info.m_strLang);
    EXPECT_EQ(CString(row.accountType), info.m_strAccountType);
    EXPECT_EQ(row.loginLink, info.bRgsLogin);
}

// L"zh_CN" and L"real" are what the fields hold when no link sets them, as the /restart row shows.
// Rows that carry a pwd still expect an empty password. In "lang=x&login_name=a&lang=y" the second
// lang wins, so y is expected, while a query that begins with & leaves even the login name empty.
INSTANTIATE_TEST_SUITE_P(
    WebProtocolCommandLine, LoginLinkTable,
    ::testing::Values(
        LinkCase{"PlainPasswordIsIgnored",
                 {L"qkpxr9://rgs?login_name=80001&pwd=123456"},
                 L"80001",
                 L"",
                 L"zh_CN",
                 L"real",
                 0},
        LinkCase{
            "SlashesAndQuestionMarksSkipped", {L"qkpxr9://rgs//??login_name=a&pwd=b"}, L"a", L"", L"zh_CN", L"real", 0},
        LinkCase{"OtherKeysSkipped",
                 {L"qkpxr9://rgs?login_name=a&x=1&pwd=b&lang=en&account_type=demo"},
                 L"a",
                 L"",
                 L"en",
                 L"demo",
                 0},
        LinkCase{"CapitalSchemeIsNoLink", {L"QKPXR9://rgs?login_name=a&pwd=b"}, L"", L"", L"zh_CN", L"real", 0},
        LinkCase{"KeysAreCaseSensitive", {L"qkpxr9://rgs?LOGIN_NAME=a&pwd=b"}, L"", L"", L"zh_CN", L"real", 0},
        LinkCase{
            "LaterValueReplacesEarlier", {L"qkpxr9://rgs?lang=x&login_name=a&lang=y"}, L"a", L"", L"y", L"real", 0},
        LinkCase{"FieldsGatherOverArguments",
                 {L"qkpxr9://rgs?login_name=a&lang=en", L"/restart", L"qkpxr9://rgs?pwd=b&x=1"},
                 L"a",
                 L"",
                 L"en",
                 L"real",
                 0},
        LinkCase{
            "ALeadingAmpersandReadsNothing", {L"qkpxr9://rgs?&login_name=a&pwd=b"}, L"", L"", L"zh_CN", L"real", 0},
        LinkCase{"RestartArgumentIsNoLink", {L"/restart"}, L"", L"", L"zh_CN", L"real", 0}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

using testing::EncryptedQuery;

// The reading rules on encrypted links, the only links whose password is read.
struct EncryptedLinkCase
{
    const char* name;
    // The query as plain text; the test encrypts it before it goes into the link.
    const char* query;
    const wchar_t* loginName;
    const wchar_t* password;
    const wchar_t* lang;
    int loginLink;
};

// GoogleTest finds this overload through the namespace of the row's type; without it a failure
// would print the row's raw bytes.
void PrintTo(const EncryptedLinkCase& row, std::ostream* out)
{
    *out << row.name;
}

class EncryptedLoginLinkTable : public ::testing::TestWithParam<EncryptedLinkCase>
{};

TEST_P(EncryptedLoginLinkTable, ReadsTheFieldsAndTellsAUsableLink)
{
    const EncryptedLinkCase& row = GetParam();
    CWebProtocolCommandLineInfo info(kKey);
    // The encrypted query takes the place of the plain one after "rgs?", and the link is the only
    // argument, hence the true for the last one.
    info.ParseParam(CString(("qkpxr9://rgs?" + EncryptedQuery(row.query, kKey)).c_str()), false, true);
    EXPECT_EQ(CString(row.loginName), info.m_strLoginName);
    EXPECT_EQ(CString(row.password), info.m_strPwd);
    EXPECT_EQ(CString(row.lang), info.m_strLang);
    EXPECT_EQ(row.loginLink, info.bRgsLogin);
}

// A login needs a password that isn't empty: "pwd=" keeps the name a but gives 0. In
// "login_name=a&&pwd=b&lang=en" reading ends at the empty pair, so the name is kept, the password
// stays empty and the language stays zh_CN.
INSTANTIATE_TEST_SUITE_P(
    WebProtocolCommandLine, EncryptedLoginLinkTable,
    ::testing::Values(EncryptedLinkCase{"NameAndPasswordLogIn", "login_name=a&pwd=b", L"a", L"b", L"zh_CN", 1},
                      EncryptedLinkCase{"EmptyPasswordIsNoLogin", "login_name=a&pwd=", L"a", L"", L"zh_CN", 0},
                      EncryptedLinkCase{"DoubleAmpersandStopsReading", "login_name=a&&pwd=b&lang=en", L"a", L"",
                                        L"zh_CN", 0}),
    [](const ::testing::TestParamInfo<EncryptedLinkCase>& info) { return info.param.name; });

TEST(WebProtocolCommandLine, DecryptsAnEncryptedQueryWithTheApplicationKey)
{
    CWebProtocolCommandLineInfo info(kKey);
    // The pairs are parted by the escaped form "&amp;" here. If just the & were taken as the
    // separator, the next key would read "amp;pwd" and the password would be lost.
    const std::string hex = EncryptedQuery("login_name=80001&amp;pwd=123456&amp;lang=en", kKey);
    info.ParseParam(CString(("qkpxr9://rgs?" + hex).c_str()), false, true);
    EXPECT_EQ(CString(L"80001"), info.m_strLoginName);
    EXPECT_EQ(CString(L"123456"), info.m_strPwd);
    EXPECT_EQ(CString(L"en"), info.m_strLang);
    EXPECT_EQ(1, info.bRgsLogin);
}

TEST(WebProtocolCommandLine, AQueryEncryptedWithAnotherKeyOrBrokenHexIsNoLogin)
{
    // Three ways to fail: a query encrypted with another key, text that isn't hex, and a query
    // that decrypts properly but holds no password.
    for (const std::string& hex : {EncryptedQuery("login_name=a&pwd=b", "AnotherKey123456"), std::string("zz12"),
                                   EncryptedQuery("login_name=a", kKey)}) {
        CWebProtocolCommandLineInfo info(kKey);
        info.ParseParam(CString(("qkpxr9://rgs?" + hex).c_str()), false, true);
        EXPECT_EQ(0, info.bRgsLogin) << hex;
        // Whatever a wrong key or bad hex turns into must not end up in the password field.
        EXPECT_TRUE(info.m_strPwd.IsEmpty()) << hex;
    }
}

TEST(WebProtocolCommandLine, ThePasswordAndTheTokenNeverReachTheRunLog)
{
    const pxr9::core::testing::TempProgramFolder folder("pxr9-link");
    // The run log is read back from this subfolder, so it is made before the log is opened.
    std::filesystem::create_directories(folder.Path("log"));
    OpenRunLog(L"link.txt");
    SetRunLogLevel(1);
    CWebProtocolCommandLineInfo plain(kKey);
    plain.ParseParam(L"qkpxr9://rgs?login_name=80001&pwd=Secret1&token=Tok2", false, true);
    CWebProtocolCommandLineInfo encrypted(kKey);
    encrypted.ParseParam(
        CString(("qkpxr9://rgs?" + EncryptedQuery("login_name=80001&pwd=Secret3&token=Tok4", kKey)).c_str()), false,
        true);
    // The log is read before it is reset and while the temporary folder still exists; the parser's
    // lines must have reached the file by now.
    const std::string log = folder.Read("log/link.txt");
    pxr9::foundation::ResetRunLogForTesting();
    for (const char* secret : {"Secret1", "Tok2", "Secret3", "Tok4"})
        EXPECT_EQ(std::string::npos, log.find(secret)) << secret << "\n" << log;
    // Without this check an empty log would pass the loop above. It shows that the plain link was
    // logged, with its secrets masked.
    EXPECT_NE(std::string::npos, log.find("pwd=***&token=***")) << log;
    // Shows that the encrypted link was really decrypted, so Secret3 and Tok4 were in the parser's
    // hands and could have leaked.
    EXPECT_EQ(1, encrypted.bRgsLogin);
}

TEST(WebProtocolCommandLine, MaskingCoversEveryOccurrenceAndLeavesOtherValues)
{
    // Each value up to the next & becomes three asterisks whatever its length, so x, one and an
    // empty value look alike and the mask doesn't tell how long a secret was. Text without a pwd
    // or token comes back unchanged.
    EXPECT_EQ(CString(L"a=1&pwd=***&b=2&token=***"), MaskLoginSecrets(L"a=1&pwd=x&b=2&token=y"));
    EXPECT_EQ(CString(L"pwd=***&pwd=***"), MaskLoginSecrets(L"pwd=one&pwd=two"));
    EXPECT_EQ(CString(L"pwd=***"), MaskLoginSecrets(L"pwd="));
    EXPECT_EQ(CString(L"login_name=a"), MaskLoginSecrets(L"login_name=a"));
}

} // namespace
} // namespace pxr9::app
