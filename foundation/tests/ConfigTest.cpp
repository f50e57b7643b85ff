/*
 * Checks the shared configuration against ini files in a sandbox: which company folder it selects,
 * what it reads for servers, themes and accounts, and what it writes back. Tests that touch the
 * configuration create a ConfigSandbox first, write their files and then call the Init or Load
 * method that reads them. Login logic, application state and the domain service are replaced by
 * fakes handed over through ConfigLinks. The save tests release the instance before reading back,
 * so the values must come from storage and not from memory.
 */
#include "foundation/Config.h"

#include "foundation/ClientConfig.h"
#include "foundation/ConfigPaths.h"

#include "testsupport/ConfigSandbox.h"

#include "outside/glossa/TextRes.h"
#include "outside/stashbook/Stashbook.h"

#include "platform/core/Profile.h"

#include <gtest/gtest.h>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

// Asks for the instance on every use, because CConfig::ReleaseInstance ends the old one. A
// reference kept across that call would dangle.
CConfig& Config()
{
    return ConfigSandbox::Config();
}

// Company 0 is the starting point: its qkclt.ini names the company to use, and Init moves to it.
// With login-companyid=12, later paths lie under company/12. Without the file Init still succeeds
// and the id stays 0.
TEST(Config, StartsWithCompanyZeroAndTakesTheBootstrapChoice)
{
    ConfigSandbox app;
    EXPECT_EQ(Config().GetCompanyId(), CString(L"0"));
    EXPECT_TRUE(Config().Init()) << "no company folder at all";
    EXPECT_EQ(Config().GetCompanyId(), CString(L"0"));

    app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
    Config().Init();
    EXPECT_EQ(Config().GetCompanyId(), CString(L"12"));
    EXPECT_EQ(Config().GetCompanyConfigDir(), app.PathOf("company/12/config"));
    // Environment 1 is demo and 0 is real. The value is used when a path is asked for, so no new
    // Init is needed after changing it.
    Config().m_byEnvironment = 1;
    EXPECT_EQ(Config().GetEnvConfigDir(), app.PathOf("company/12/config/demo"));
    EXPECT_EQ(Config().GetServerIniPath(), app.PathOf("company/12/config/qksvrdemo.ini"));
    Config().m_byEnvironment = 0;
    EXPECT_EQ(Config().GetServerIniPath(), app.PathOf("company/12/config/qksvrreal.ini"));
    EXPECT_EQ(Config().GetCompanyPath(), app.PathOf("company/12/"));
}

// Two steps follow each other: Init goes from company 0 to 12, and SetLoginAccount goes on from 12
// to 15. The news and report addresses exist only in company 12's file, yet they are still
// available afterwards, so they have to be read before the id changes.
TEST(Config, LoginForwardsToTheBrandFolderTheCurrentBrandNames)
{
    ConfigSandbox app;
    app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
    app.Write("company/12/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=15\n");
    app.Write("company/12/config/qksvrreal.ini", "[NEWS]\nredirect=http://news\nredirectReport=http://report\n");
    Config().Init();
    Config().SetLoginAccount(L"8100123", L"secret", 1);
    EXPECT_EQ(Config().GetUserName(), CString(L"8100123"));
    EXPECT_EQ(Config().m_nRememberPwd, 1);
    EXPECT_EQ(Config().GetNewsRedirectUrl(), CString(L"http://news"));
    EXPECT_EQ(Config().GetReportRedirectUrl(), CString(L"http://report"));
    EXPECT_EQ(Config().GetCompanyId(), CString(L"15"));
}

// The login, look and hot key parts are views of one configuration. Values are set on one side and
// read on the other, in both directions, so a part that worked on its own copy would fail.
TEST(Config, ItsPartsReadAndWriteTheCurrentConfiguration)
{
    ConfigSandbox app;
    app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
    Config().Init();
    Config().m_strUserName = L"8100123";
    EXPECT_EQ(pxr9::foundation::CurrentLogin().GetUserName(), CString(L"8100123"));
    EXPECT_EQ(pxr9::foundation::CurrentLogin().GetServerIniPath(), app.PathOf("company/12/config/qksvrreal.ini"));
    pxr9::foundation::CurrentLogin().m_byEnvironment = 1;
    EXPECT_TRUE(Config().IsDemo());

    pxr9::foundation::CurrentLook().m_nStyle = 1;
    EXPECT_TRUE(Config().IsWhiteStyle());
    EXPECT_EQ(Config().GetSkinImgDir(), GetImgDir(1));

    ASSERT_TRUE(Config().AddHotKeyIfMissing(9001, L"F12"));
    EXPECT_EQ(pxr9::foundation::CurrentHotKeys().FindHotKeyCommand(L"F12"), 9001);

    // Windows register with the same store the configuration notifies from.
    EXPECT_EQ(&pxr9::foundation::ConfigChanges(), static_cast<CDataBase*>(&Config()));
}

// Both the leading digits and the length decide: 10000000 gives 2, but 1000000, one digit shorter,
// does not. Likewise 20000000 gives 9, 200000000 gives 2 and 21000000 matches neither. Whatever
// matches no rule, the empty account included, gets querycompanyid from setting.ini, here 77.
TEST(Config, AccountTypeFollowsTheAccountNumber)
{
    ConfigSandbox app;
    app.Write("company/setting.ini", "[accounttype]\nqueryurl=http://query\nquerycompanyid=77\n");
    Config().Init();
    EXPECT_EQ(Config().GetQueryUrl(), CString(L"http://query"));
    const struct
    {
        const wchar_t* account;
        int type;
    } cases[] = {
        {L"86000000", 2},  {L"80000000", 9},  {L"82000000", 9}, {L"20000000", 9}, {L"10000000", 2}, {L"100000000", 2},
        {L"200000000", 2}, {L"300", 2},       {L"6", 2},        {L"7123", 2},     {L"9123", 9},     {L"4", 9},
        {L"51234", 77},    {L"21000000", 77}, {L"1000000", 77}, {L"", 77},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Config().GetAccountType(c.account), c.type) << CString(c.account).ToUtf8();
    }
}

// The first two refusals each break one condition: eleven characters that begin with 2, then ten
// that begin with 1.
TEST(Config, MobileNumbersAreElevenCharactersBeginningWithOne)
{
    EXPECT_TRUE(IsMobileNumber(L"13800138000"));
    EXPECT_FALSE(IsMobileNumber(L"23800138000"));
    EXPECT_FALSE(IsMobileNumber(L"1380013800"));
    EXPECT_FALSE(IsMobileNumber(L""));
}

TEST(Config, NameModeTogglesBetweenChineseAndEnglish)
{
    ConfigSandbox app;
    // Refers into the live instance, so it is valid only as long as the instance isn't released.
    int& mode = Config().m_nSessionValues[CConfig::kNameModeSession];
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    // The returned 0 is not the new mode, which is already 2 by then.
    EXPECT_EQ(Config().ToggleNameMode(), 0);
    EXPECT_EQ(mode, 2);
    Config().ToggleNameMode();
    EXPECT_EQ(mode, 0);

    CTextRes::GetInstance()->SetLangType(CTextRes::kTraditionalChinese);
    // From mode 2 the way back depends on the language: 0 under simplified Chinese, 1 under
    // traditional Chinese. A value outside the known modes, such as 7, goes to 0.
    mode = 2;
    Config().ToggleNameMode();
    EXPECT_EQ(mode, 1);
    mode = 7;
    Config().ToggleNameMode();
    EXPECT_EQ(mode, 0);
}

// Mode 2 is kept under every language. Otherwise the mode is made to fit the language: 1 for
// language 1, and 0 for languages 0 and 2. The change happens as a side effect of
// UpdateHotKeyNames.
TEST(Config, NamingAlignsTheNameModeWithTheLanguage)
{
    ConfigSandbox app;
    int& mode = Config().m_nSessionValues[CConfig::kNameModeSession];
    const struct
    {
        int language;
        int before;
        int after;
    } cases[] = {{0, 1, 0}, {0, 2, 2}, {1, 0, 1}, {1, 2, 2}, {2, 0, 0}, {2, 1, 0}, {2, 2, 2}};
    for (const auto& c : cases) {
        CTextRes::GetInstance()->SetLangType(c.language);
        mode = c.before;
        Config().UpdateHotKeyNames();
        EXPECT_EQ(mode, c.after) << c.language << "/" << c.before;
    }
    // The text resource object is shared, so the language is put back for later tests.
    CTextRes::GetInstance()->SetLangType(0);
}

// Starts each test in company 12 with the real environment, so server files belong under
// company/12/config/real unless the test sets m_byEnvironment to 1. The file has to be written
// before Init, which reads it.
class ServerListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
        Config().Init();
    }
    ConfigSandbox m_app;
};

TEST_F(ServerListFixture, MissingFilesGiveOneUnusableHostAndVersionZero)
{
    Config().LoadServerList();
    EXPECT_EQ(Config().GetTradeHosts(), std::vector<CString>{L"0.0.0.0"});
    EXPECT_EQ(Config().m_nTradeServerPort, 0);
    EXPECT_EQ(Config().GetVersionNumber(), 0);
    EXPECT_EQ(Config().GetReportUrl(), CString());
}

TEST_F(ServerListFixture, ReadsTheEnvironmentsHostsPortReportAndVersion)
{
    m_app.Write("company/12/config/demo/qksvr.ini",
                "[QKTRADESVR]\ncount=3\nhost1=10.0.0.1\nport=18001\n[REPORT]\nURL=http://report\n");
    m_app.Write("config/qksvr.ini", "[Version]\nMajor=3\nMinor=2\nThirdVer=15\n");
    Config().m_byEnvironment = 1;
    Config().LoadServerList();
    EXPECT_EQ(Config().GetTradeHosts(), (std::vector<CString>{L"10.0.0.1", L"0.0.0.0", L"0.0.0.0"}));
    EXPECT_EQ(Config().m_nTradeServerCount, 3);
    EXPECT_EQ(Config().m_nTradeServerPort, 18001);
    EXPECT_EQ(Config().GetReportUrl(), CString(L"http://report"));
    // The three parts are packed into one number: ((3 << 16) + 2) * 100 + 15 = 196610 * 100 + 15 =
    // 19661015.
    EXPECT_EQ(Config().GetVersionNumber(), 19661015);
}

// The count comes from a file, so it must not set the size of the list unchecked: two thousand
// million is limited to 1024 entries at most. A negative count gives an empty list, unlike a
// missing file, which gives one 0.0.0.0.
TEST_F(ServerListFixture, DamagedCountsDoNotStallStartUp)
{
    m_app.Write("company/12/config/real/qksvr.ini", "[QKTRADESVR]\ncount=2000000000\n");
    Config().LoadServerList();
    EXPECT_LE(Config().GetTradeHosts().size(), 1024u);
    m_app.Write("company/12/config/real/qksvr.ini", "[QKTRADESVR]\ncount=-4\n");
    Config().LoadServerList();
    EXPECT_TRUE(Config().GetTradeHosts().empty());
}

TEST_F(ServerListFixture, LogLevelComesFromTheEnvironmentsFeedSettings)
{
    m_app.Write("company/12/config/real/Barfetch.ini", "[log]\nclient_loglevel=5\n");
    Config().LoadLogLevel();
    EXPECT_EQ(Config().m_nClientLogLevel, 5);
    Config().m_byEnvironment = 1;
    // The demo folder has no Barfetch.ini, so the level falls back to 0; the 5 from the real
    // environment must not remain.
    Config().LoadLogLevel();
    EXPECT_EQ(Config().m_nClientLogLevel, 0);
}

// The prefix makes a rewritten address recognisable; hosts pass through unchanged.
class FakeDomainService final : public pxr9::foundation::IDomainServiceLink
{
public:
    CString RewriteUrl(const CString& url) const override { return L"rewritten:" + url; }
    CString GetPageUrl(int page) const override { return {}; }
    CString RewriteTradeHost(const CString& host) const override { return host; }
    CString RewriteMarketHost(const CString& host) const override { return host; }
};

// The two calls differ although the environment is demo for both. GetNewsRedirect reads the real
// file and sends the address through the domain service. SetEnvironment fills the same two
// variables from the demo file, without the rewriting, and gives company id 1 because that file
// has no CompanyID.
TEST_F(ServerListFixture, NewsRedirectAlwaysComesFromTheRealEnvironment)
{
    m_app.Write("company/12/config/qksvrreal.ini", "[NEWS]\nredirect=http://real\nCompanyID=33\n");
    m_app.Write("company/12/config/qksvrdemo.ini", "[NEWS]\nredirect=http://demo\n");
    FakeDomainService domain;
    pxr9::foundation::ConfigLinks links;
    // The link points to the local fake, which has to outlive every call that goes through it.
    links.domainService = &domain;
    Config().SetLinks(links);
    Config().m_byEnvironment = 1;
    CString redirect, companyId;
    Config().GetNewsRedirect(redirect, companyId);
    EXPECT_EQ(redirect, CString(L"rewritten:http://real"));
    EXPECT_EQ(companyId, CString(L"33"));

    Config().SetEnvironment(redirect, companyId);
    EXPECT_EQ(redirect, CString(L"http://demo"));
    EXPECT_EQ(companyId, CString(L"1"));
}

// Items 1 and 2 share id 5, so the second name replaces the first and three items make two
// entries.
TEST(Config, CompanyListKeepsTheLastNameOfAnId)
{
    ConfigSandbox app;
    Config().LoadCompanyList();
    EXPECT_TRUE(Config().GetCompanyList().empty());
    app.Write("company/setting.ini", "[info]\ncount=3\n[item1]\ncompanyid=5\nname=First\n"
                                     "[item2]\ncompanyid=5\nname=Second\n[item3]\ncompanyid=8\nname=Eight\n");
    Config().LoadCompanyList();
    EXPECT_EQ(Config().GetCompanyList(), (std::map<int, CString>{{5, L"Second"}, {8, L"Eight"}}));

    std::filesystem::remove(app.PathOf("company/setting.ini").ToUtf8());
    Config().LoadCompanyList();
    EXPECT_EQ(Config().GetCompanyList().size(), 2u) << "a missing file leaves the list as it was";
}

// Only 0 and an empty value read as dark; 2 and -1 both become 1.
TEST(Config, UserIniThemeOutsideZeroAndOneReadsAsLight)
{
    ConfigSandbox app;
    const struct
    {
        const char* stored;
        int theme;
    } cases[] = {{"0", 0}, {"", 0}, {"2", 1}, {"-1", 1}, {"1", 1}};
    for (const auto& c : cases) {
        app.Write("UserData/User.ini",
                  std::string("[INFO]\nnStyle=") + c.stored + "\n[REAL]\nname=r1\nnCheck=1\n[DEMO]\nname=d1\n");
        EXPECT_EQ(Config().LoadUserIni(), 1);
        EXPECT_EQ(Config().m_nStyle, c.theme) << c.stored;
        EXPECT_EQ(Config().IsWhiteStyle(), c.theme == 1);
    }
    EXPECT_EQ(Config().GetLastRealAccount(), CString(L"r1"));
    EXPECT_EQ(Config().GetLastDemoAccount(), CString(L"d1"));
    EXPECT_EQ(Config().m_nRealCheck, 1);
    // Depends on the last row of the table being a light theme; reordering the rows could change
    // the folder.
    EXPECT_EQ(Config().GetSkinImgDir(), app.PathOf("img/white/"));
}

TEST(Config, UserIniWheelModeIsReadAsStoredAndIsOffWhenMissing)
{
    ConfigSandbox app;
    const struct
    {
        const char* line;
        int mode;
    } cases[] = {{"nWheelMode=1\n", 1}, {"nWheelMode=0\n", 0}, {"nWheelMode=7\n", 7}, {"", 0}};
    for (const auto& c : cases) {
        // A value that no row expects, so the last row proves that a missing key sets the mode to
        // 0 and doesn't leave it alone.
        Config().m_nWheelMode = 5;
        app.Write("UserData/User.ini", std::string("[INFO]\nnStyle=0\n") + c.line);
        EXPECT_EQ(Config().LoadUserIni(), 1);
        EXPECT_EQ(Config().m_nWheelMode, c.mode) << c.line;
    }
}

TEST(Config, DefaultServersRoundTripThroughTheUsersFile)
{
    ConfigSandbox app;
    Config().m_strUserName = L"alice";
    Config().m_strDefMarketHost = L"127.0.0.1";
    Config().m_nDefMarketPort = 18002;
    Config().m_strDefTradeHost = L"localhost";
    Config().m_nDefTradePort = 18001;
    ASSERT_TRUE(Config().SaveDefaultMarket()) << "the user folder is created";
    CConfig::ReleaseInstance();
    // The new instance has no user name, and the name selects the file, so it must be set before
    // loading.
    Config().m_strUserName = L"alice";
    EXPECT_EQ(Config().LoadDefaultMarket(), 1);
    EXPECT_EQ(Config().m_strDefMarketHost, CString(L"127.0.0.1"));
    EXPECT_EQ(Config().m_nDefMarketPort, 18002);
    EXPECT_EQ(Config().m_strDefTradeHost, CString(L"localhost"));
    EXPECT_EQ(Config().m_nDefTradePort, 18001);

    // The name becomes part of a path. Joined to UserData, "../alice" would lead to a folder
    // beside it, so saving is refused and no such folder may appear.
    Config().m_strUserName = L"../alice";
    EXPECT_FALSE(Config().SaveDefaultMarket());
    EXPECT_FALSE(app.Exists("alice"));
}

// Records what it is asked. The -1 start values show that no call has arrived, and
// m_lastCompanyType is mutable because MatchAccountPattern is const.
class FakeLoginLogic final : public pxr9::foundation::ILoginLogicLink
{
public:
    CString GetLoginName() const override { return m_name; }
    CString GetPassword() const override { return m_password; }
    CString GetAccount() const override { return m_name; }
    bool MatchAccountPattern(int companyType, const CString& account) const override
    {
        m_lastCompanyType = companyType;
        return account == L"match";
    }
    void StartQueryMultiAccountByPhone(const CString& phone, int queryCompanyId) override
    {
        m_phone = phone;
        m_queryCompanyId = queryCompanyId;
    }

    CString m_name = L"alice";
    CString m_password = L"pa55word";
    mutable int m_lastCompanyType = -1;
    CString m_phone;
    int m_queryCompanyId = -1;
};

// IsAccountOutsideCompany is the opposite of the pattern match, and is true when no login logic is
// linked. The two ids have different sources: the match gets the current company, 12, while the
// phone query gets querycompanyid, 4, from setting.ini.
TEST(Config, AccountChecksAndPhoneQueriesGoToTheLoginLogic)
{
    ConfigSandbox app;
    app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
    app.Write("company/setting.ini", "[accounttype]\nquerycompanyid=4\n");
    Config().Init();
    EXPECT_TRUE(Config().IsAccountOutsideCompany(L"match")) << "no login logic";
    FakeLoginLogic login;
    pxr9::foundation::ConfigLinks links;
    links.loginLogic = &login;
    Config().SetLinks(links);
    EXPECT_FALSE(Config().IsAccountOutsideCompany(L"match"));
    EXPECT_EQ(login.m_lastCompanyType, 12);
    EXPECT_TRUE(Config().IsAccountOutsideCompany(L"other"));
    Config().QueryPhoneAccounts(L"13800138000");
    EXPECT_EQ(login.m_phone, CString(L"13800138000"));
    EXPECT_EQ(login.m_queryCompanyId, 4);
}

// Starts logged out; a test has to set m_loggedIn before Clear for the user's data to be saved.
class FakeAppState final : public pxr9::foundation::IAppStateLink
{
public:
    bool IsLoggedIn() const override { return m_loggedIn; }
    bool m_loggedIn = false;
};

TEST(Config, ClearWithoutLoginWritesNothingButDeletesTheBackupServerList)
{
    ConfigSandbox app;
    app.Write("config/qksvrback.ini", "[QKTRADESVR]\ncount=1\n");
    Config().m_strUserName = L"alice";
    // The user name is set and the database is open, so a save would have somewhere to go; only
    // the absent login holds it back. The backup server list is deleted all the same.
    ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"alice"), 1);
    Config().Clear();
    EXPECT_FALSE(app.Exists("config/qksvrback.ini"));
    EXPECT_FALSE(app.Exists("UserData/User.ini"));
    EXPECT_FALSE(app.Exists("UserData/alice/UserDataInfo.ini"));
    int size = 0;
    EXPECT_EQ(CStashbook::GetInstance()->LoadUserConfigParamBlobInfo(105, nullptr, size), 0);
}

TEST(Config, ClearAfterLoginSavesTheUserConfigurationAndTheAccount)
{
    ConfigSandbox app;
    FakeAppState appState;
    appState.m_loggedIn = true;
    FakeLoginLogic login;
    pxr9::foundation::ConfigLinks links;
    links.appState = &appState;
    links.loginLogic = &login;
    Config().SetLinks(links);
    Config().SetLoginAccount(L"alice", L"pa55word", 1);
    ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"alice"), 1);
    // Loading comes before the changes below, so that it can't overwrite the values the test
    // expects to find saved.
    Config().LoadUserConfig();
    Config().CheckConfigVersion();
    Config().m_nDisplayFlags[3] = 42;
    Config().m_nIndentExpand = 1;
    Config().m_bySaveAccount = 1;
    Config().m_strDefTradeHost = L"127.0.0.1";
    Config().Clear();

    CConfig::ReleaseInstance();
    Config().m_strUserName = L"alice";
    EXPECT_EQ(Config().CheckConfigVersion(), 0) << "version 9 was saved";
    EXPECT_EQ(Config().LoadDisplayFlags(), 1);
    EXPECT_EQ(Config().m_nDisplayFlags[3], 42);
    EXPECT_EQ(Config().LoadPeriods(), 15);
    Config().LoadHotKeys();
    EXPECT_EQ(Config().GetHotKeyList().size(), 42u);
    Config().LoadDefaultMarket();
    EXPECT_EQ(Config().m_strDefTradeHost, CString(L"127.0.0.1"));
    // Reads the ini files directly, so section and key names are checked too; a round trip through
    // CConfig would not notice if both sides changed together.
    EXPECT_EQ(pxr9::core::ReadProfileString(app.PathOf("UserData/alice/setting.ini"), L"DefaultIndent", L"btnExpand"),
              CString(L"1"));
    EXPECT_EQ(pxr9::core::ReadProfileString(app.PathOf("UserData/User.ini"), L"account", L"name1"), CString(L"alice"));
    EXPECT_EQ(pxr9::core::ReadProfileString(app.PathOf("UserData/User.ini"), L"INFO", L"LastEnv"), CString(L"Real"));
}

} // namespace
