/*
 * Checks how CClientConfig turns ini files into values, texts, image paths and web addresses.
 * ConfigSandbox supplies a temporary program folder, and Config().Init() picks the company whose
 * folder the readers then use. Much of the result also depends on shared state, namely the
 * language in CTextRes and the environment and user name in the configuration, so tests set these
 * before they read. The last tests cover the folder helpers, which build paths from company and
 * user names.
 */
#include "foundation/ClientConfig.h"
#include "foundation/Config.h"

#include "foundation/ConfigPaths.h"

#include "testsupport/ConfigSandbox.h"

#include "outside/glossa/TextRes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

// Company 12's client settings and its demo server settings.
class ClientConfigFixture : public ::testing::Test
{
protected:
    // Company 0's file only names the company to use. Init must run after it is written, since
    // that is when id 12 is taken up and company/12 becomes the folder the client settings come
    // from.
    void SetUp() override
    {
        m_app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n");
        ConfigSandbox::Config().Init();
    }

    void WriteClientIni(std::string_view text) const { m_app.Write("company/12/config/qkclt.ini", text); }

    ConfigSandbox m_app;
    CClientConfig m_client;
};

TEST(ClientConfig, EveryReaderGivesItsDefaultWithoutFiles)
{
    ConfigSandbox sandbox; // no company folder at all
    ConfigSandbox::Config().Init();
    EXPECT_EQ(ConfigSandbox::Config().GetCompanyId(), CString(L"0"));
    CClientConfig client;
    EXPECT_EQ(client.GetConfigValue(4), 5);
    EXPECT_EQ(client.GetConfigValue(6), 21600);
    EXPECT_EQ(client.GetConfigValue(7), 3223601);
    EXPECT_EQ(client.GetConfigValue(9), 2);
    // An unlisted number gives 0 and an unlisted text is empty, while an unlisted function counts
    // as enabled. A mistyped kind therefore fails differently in each reader.
    EXPECT_EQ(client.GetConfigValue(3), 0) << "kind not listed";
    EXPECT_EQ(client.GetConfigText(10), CString(L"PXR9-help.pdf"));
    EXPECT_EQ(client.GetConfigText(13), CString(L"pxtc"));
    EXPECT_EQ(client.GetConfigText(1), CString());
    EXPECT_TRUE(client.IsFuncEnabled(1));
    EXPECT_FALSE(client.IsFuncEnabled(10));
    EXPECT_TRUE(client.IsFuncEnabled(99)) << "kinds not listed are enabled";
    EXPECT_TRUE(client.IsSysReferSwitchOn());
    EXPECT_EQ(client.GetSkinDir(), CString(L"."));
    EXPECT_EQ(client.GetClientPicPath(4), CString());
    EXPECT_EQ(client.FindToolbarButtonIndex(), -1);
    EXPECT_EQ(client.GetWebUrl(1), CString());
}

TEST_F(ClientConfigFixture, ReadsTheCurrentCompanysFileAtEveryCall)
{
    // Both switches are set against their defaults, kind 10 from off to on and kind 1 from on to
    // off, so a reader that ignored the file would be caught.
    WriteClientIni("[FUNCCTL]\nonlychsimple=1\ncjvideo-enable=0\n[CONFIGVALUE]\nsymbolparam-ndigits=3\n"
                   "[PIC]\nmain-logo=logo.png\nlogin-bk=\n");
    EXPECT_TRUE(m_client.IsFuncEnabled(10));
    EXPECT_FALSE(m_client.IsFuncEnabled(1));
    EXPECT_EQ(m_client.GetConfigValue(4), 3);
    EXPECT_EQ(m_client.GetClientPicPath(4), m_app.PathOf("company/12/img/logo.png"));
    EXPECT_EQ(m_client.GetClientPicPath(1), CString()) << "empty value";
    EXPECT_EQ(m_client.GetClientPicPath(16), CString()) << "kind not listed";

    WriteClientIni("[CONFIGVALUE]\nsymbolparam-ndigits=4\n");
    // The same object sees the new file without another Init, so these values are not cached.
    EXPECT_EQ(m_client.GetConfigValue(4), 4);
}

TEST_F(ClientConfigFixture, TextsReadTheLanguageVariantExceptTheWindowClass)
{
    WriteClientIni("[TEXT]\nmain-title=中文\nmain-titlew=English\nwndclass-name=cls\nwndclass-namew=clsw\n");
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    EXPECT_EQ(m_client.GetClientText(3), CString(L"中文"));
    CTextRes::GetInstance()->SetLangType(CTextRes::kEnglish);
    EXPECT_EQ(m_client.GetClientText(3), CString(L"English"));
    // The file does hold a "w" variant of the window class name, and it must be ignored even in
    // English, so the class name stays the same in both languages.
    EXPECT_EQ(m_client.GetClientText(4), CString(L"cls"));
    EXPECT_EQ(m_client.GetClientText(11), CString());
    // The language belongs to a shared instance and outlives the test, so it is put back for the
    // tests that follow.
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

TEST_F(ClientConfigFixture, LongValuesAreCutTo259Characters)
{
    WriteClientIni("[TEXT]\nabout-tip=" + std::string(300, 'x') + "\n");
    EXPECT_EQ(m_client.GetClientText(1).GetLength(), 259);
}

TEST_F(ClientConfigFixture, CompanyModeIsCachedOnceNonZeroAndCodesOnceNonEmpty)
{
    // A 0 or an empty text does not fill the cache, so the second file is still read. Once 3 and
    // XAU have been returned they stay for the life of this object, and the third file's 5 and
    // GOLD have no effect.
    WriteClientIni("[CONFIGVALUE]\ncompany-mode=0\ncode-xauusd=\n");
    EXPECT_EQ(m_client.GetConfigValue(1), 0);
    EXPECT_EQ(m_client.GetConfigText(2), CString());
    WriteClientIni("[CONFIGVALUE]\ncompany-mode=3\ncode-xauusd=XAU\n");
    EXPECT_EQ(m_client.GetConfigValue(1), 3) << "re-read while the cache is 0";
    EXPECT_EQ(m_client.GetConfigText(2), CString(L"XAU"));
    WriteClientIni("[CONFIGVALUE]\ncompany-mode=5\ncode-xauusd=GOLD\n");
    EXPECT_EQ(m_client.GetConfigValue(1), 3);
    EXPECT_EQ(m_client.GetConfigText(2), CString(L"XAU"));
}

TEST_F(ClientConfigFixture, BlockScanStopsAtTheFirstEmptyId)
{
    // The id 0 in second place ends the search, so id 7 in third place is not found although it
    // has a name. Numbered entries must therefore be kept without gaps.
    WriteClientIni("[BLOCK]\nblockid1=5\nblockid2=0\nblockid3=7\nblockname1=Five\nblockname3=Seven\n"
                   "blocknamew1=FiveW\n");
    EXPECT_EQ(m_client.GetBlockNameById(5), CString(L"Five"));
    EXPECT_EQ(m_client.GetBlockNameById(7), CString());
    CTextRes::GetInstance()->SetLangType(CTextRes::kEnglish);
    EXPECT_EQ(m_client.GetBlockNameById(5), CString(L"FiveW"));
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
}

// Every brand text has its value per interface language: the plain key in simplified Chinese, the
// "t" key in traditional Chinese, the "w" key in English. A brand that fills only the plain and the
// "w" keys shows its simplified text in the traditional interface, never its English one.
TEST_F(ClientConfigFixture, BrandTextsComeInTheInterfaceLanguage)
{
    // The language letter stands before the index in numbered keys (blocknamew1) and at the end in
    // plain ones (main-titlew). The English registration text departs from this and uses the key
    // reg-demo2.
    WriteClientIni("[TEXT]\nmain-title=交易终端\nmain-titlet=交易終端\nmain-titlew=Trading Terminal\n"
                   "commission-name=手续费\ncommission-namew=Commission\n"
                   "[BLOCK]\nblockid1=5\nblockname1=我的自选\nblocknamet1=我的自選\nblocknamew1=My watchlist\n"
                   "[SELECTBLOCK]\nblockname1=贵金属\nblocknamew1=Metals\n"
                   "[login-text]\nreg-demo=注册\nreg-demot=註冊\nreg-demo2=Register\n");
    struct Case
    {
        const char* name;
        std::function<CString()> read;
        std::array<const wchar_t*, 3> texts; // simplified, traditional, English
    } const cases[] = {
        {"main title", [&] { return m_client.GetClientText(3); }, {L"交易终端", L"交易終端", L"Trading Terminal"}},
        {"a brand without the traditional key",
         [&] { return m_client.GetClientText(6); },
         {L"手续费", L"手续费", L"Commission"}},
        {"board page", [&] { return m_client.GetBlockName(1); }, {L"我的自选", L"我的自選", L"My watchlist"}},
        {"chooser tab", [&] { return m_client.GetSelectBlockName(1); }, {L"贵金属", L"贵金属", L"Metals"}},
    };
    // The order has to match the texts array in each case, because one index picks from both.
    const int languages[] = {CTextRes::kSimplifiedChinese, CTextRes::kTraditionalChinese, CTextRes::kEnglish};
    for (std::size_t language = 0; language < 3; ++language) {
        CTextRes::GetInstance()->SetLangType(languages[language]);
        for (const Case& c : cases)
            EXPECT_EQ(c.read(), CString(c.texts[language])) << c.name << " in language " << languages[language];
    }
    CTextRes::GetInstance()->SetLangType(CTextRes::kSimplifiedChinese);
    // This reader returns the three languages together, so the interface language set above does
    // not matter.
    EXPECT_EQ(m_client.GetRegDemoTexts(), (CClientConfig::LanguageTexts{L"注册", L"註冊", L"Register"}));
}

TEST_F(ClientConfigFixture, DefaultWatchCodesSkipZeroAndNonNumbers)
{
    WriteClientIni("[default]\nzixuan=12|0|x|34\n");
    // The 99 already in the list shows that the reader appends to it and does not clear it first.
    std::vector<UINT> codes{99};
    m_client.GetDefaultWatchCodes(codes);
    EXPECT_EQ(codes, (std::vector<UINT>{99, 12, 34}));
}

TEST_F(ClientConfigFixture, RegistrationTextsFallBackToLanguageTexts)
{
    // The settings hold no simplified text, so it comes from language text 12037. Traditional has
    // neither its own key nor its own text and takes the simplified result, while English finds
    // its own key.
    m_app.WriteTexts("12037\tRegister demo\n");
    WriteClientIni("[login-text]\nreg-demo2=Second\n");
    const CClientConfig::LanguageTexts texts = m_client.GetRegDemoTexts();
    EXPECT_EQ(texts[0], CString(L"Register demo"));
    EXPECT_EQ(texts[1], CString(L"Register demo")) << "no traditional text: the simplified one";
    EXPECT_EQ(texts[2], CString(L"Second"));
}

TEST_F(ClientConfigFixture, WebPagesComeFromTheUrlSectionOfTheEnvironment)
{
    // Two choices pick the page: the environment picks the file (0 real, 1 demo), and the url mode
    // picks the section, [URL], [URL2] or [URL3].
    m_app.Write("company/12/config/qksvrreal.ini", "[URL]\nRegReal=http://real/cn\nOnlineService=http://svc?a=\n"
                                                   "[URL2]\nRegReal=http://real/tw\n[URL3]\nRegReal=http://real/en\n");
    m_app.Write("company/12/config/qksvrdemo.ini", "[URL]\nRegReal=http://demo/cn\n");
    ConfigSandbox::Config().m_strUserName = L"alice";

    struct Case
    {
        int urlMode;
        BYTE environment;
        int kind;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {CClientConfig::kUrlModeSimplified, 0, 1, L"http://real/cn"},
        {CClientConfig::kUrlModeTraditional, 0, 1, L"http://real/tw"},
        {CClientConfig::kUrlModeEnglish, 0, 1, L"http://real/en"},
        {CClientConfig::kUrlModeSimplified, 1, 1, L"http://demo/cn"},
        {CClientConfig::kUrlModeSimplified, 0, 12, L"http://svc?a=alice"},
        {CClientConfig::kUrlModeTraditional, 0, 12, L"http://svc?a=alice"}, // not in [URL2]: the base page
        {CClientConfig::kUrlModeEnglish, 0, 12, L"http://svc?a=alice"},
        {CClientConfig::kUrlModeEnglish, 1, 12, L""}, // no page: no address made of the account alone
        {CClientConfig::kUrlModeSimplified, 0, 22, L""},
    };
    for (const Case& c : cases) {
        // Mode and environment persist between calls, so each case sets both before it asks for
        // the page.
        m_client.SetUrlMode(c.urlMode);
        ConfigSandbox::Config().m_byEnvironment = c.environment;
        EXPECT_EQ(m_client.GetWebUrl(c.kind), CString(c.expected)) << c.kind << " mode " << c.urlMode;
    }
    EXPECT_EQ(CClientConfig::UrlModeForLanguage(0), CClientConfig::kUrlModeSimplified);
    EXPECT_EQ(CClientConfig::UrlModeForLanguage(1), CClientConfig::kUrlModeTraditional);
    EXPECT_EQ(CClientConfig::UrlModeForLanguage(2), CClientConfig::kUrlModeEnglish);
}

TEST_F(ClientConfigFixture, ToolbarAndPanelImagesComeFromTheServerSettings)
{
    m_app.Write("company/12/config/qksvrreal.ini", "[COMMONTOOLBAR]\nbuttonid1=7\nbuttonid2=51056\n"
                                                   "buttonname2=Trade\nbuttonimage_black2=t.png\n"
                                                   "[INDENT]\ngofrontimage_white=w.png\n");
    // The result is the button's position, counted from 1, and not its id. That position is what
    // the name and image readers below take.
    EXPECT_EQ(m_client.FindToolbarButtonIndex(), 2);
    EXPECT_EQ(m_client.GetToolbarButtonName(2), CString(L"Trade"));
    EXPECT_EQ(m_client.GetToolbarButtonImageBlack(2), m_app.PathOf("company/12/img/t.png"));
    // A button without a white image gives an empty text, not the bare image folder.
    EXPECT_EQ(m_client.GetToolbarButtonImageWhite(2), CString());
    EXPECT_EQ(m_client.GetIndentGoFrontImageWhite(), m_app.PathOf("company/12/img/w.png"));
}

// Each language type reads its own caption key; traditional Chinese falls back to the simplified
// caption, never to the English one.
TEST_F(ClientConfigFixture, ToolbarCaptionsComeInTheLanguageTypesScript)
{
    // The second button has no "t" key, so language 1 must show its simplified caption even though
    // an English one exists.
    m_app.Write("company/12/config/qksvrreal.ini",
                "[COMMONTOOLBAR]\nbuttonid1=32933\nbuttonname1=系统设置\nbuttonnamet1=系統設置\n"
                "buttonnamew1=Options\nbuttonid2=32936\nbuttonname2=热键\nbuttonnamew2=Shortcut keys\n");
    struct Case
    {
        int index;
        int language;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {1, 0, L"系统设置"}, {1, 1, L"系統設置"}, {1, 2, L"Options"},
        {2, 0, L"热键"},     {2, 1, L"热键"},     {2, 2, L"Shortcut keys"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_client.GetToolbarButtonCaption(c.index, c.language), CString(c.expected))
            << "button " << c.index << ", language " << c.language;
}

TEST_F(ClientConfigFixture, UrlsOfOtherCompaniesComeOnlyFromPlainCompanyFolders)
{
    // The address stands in company 0's file while company 12 is current, so GetBindBankUrl does
    // not read the current company's folder.
    m_app.Write("company/0/config/qkclt.ini", "[CONFIGVALUE]\nlogin-companyid=12\n[isBindBank]\nurl=http://bank\n");
    // This file exists and holds an address, so the empty result below comes from refusing the
    // name and not from a missing file.
    m_app.Write("secret/config/qkclt.ini", "[isBindBank]\nurl=http://leak\n");
    EXPECT_EQ(m_client.GetBindBankUrl(), CString(L"http://bank"));
    EXPECT_EQ(m_client.GetClientIniUrl(L"isBindBank", L"../secret"), CString());
}

TEST_F(ClientConfigFixture, AppKeysComeOnlyFromTheKeySettings)
{
    for (int type : {1, 3, 8, 9, 13, 18}) {
        // Sixteen characters are the length of an AES-128 key.
        EXPECT_EQ(m_client.GetAppKey(type).size(), 16u) << type;
    }
    // Types 1 and 3 share one key, and 9 and 18 share another. Type 2 has none and gives an empty
    // string.
    EXPECT_EQ(m_client.GetAppKey(1), m_client.GetAppKey(3));
    EXPECT_EQ(m_client.GetAppKey(9), m_client.GetAppKey(18));
    EXPECT_NE(m_client.GetAppKey(1), m_client.GetAppKey(9));
    EXPECT_EQ(m_client.GetAppKey(2), "");
    EXPECT_EQ(m_client.GetAppKey(8), "4WGZVVP65NK2TK5M") << "the general key the account services share";

    // The new file holds a single entry. Type 8 picks it up at once, so keys are not cached, and
    // type 1 becomes empty because its entry is gone.
    m_app.Write("config/keys.ini", "[keys]\napp-key=ABCDEFGHIJKLMNOP\n");
    EXPECT_EQ(m_client.GetAppKey(8), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(m_client.GetAppKey(1), "") << "a key missing from the settings is not made up";
}

TEST(ConfigPaths, ImageFoldersByKind)
{
    ConfigSandbox app;
    EXPECT_EQ(GetImgDir(1), app.PathOf("img/white/"));
    EXPECT_EQ(GetImgDir(2), app.PathOf("img/black/"));
    // Kinds other than 1 and 2 fall back to the common image folder. The paths end in a slash, so
    // a file name can be appended directly.
    EXPECT_EQ(GetImgDir(0), app.PathOf("img/"));
    EXPECT_EQ(GetImgDir(3), app.PathOf("img/"));
}

TEST(ConfigPaths, CompanyAndUserFoldersAcceptOnlyPlainNames)
{
    ConfigSandbox app;
    EXPECT_EQ(GetCompanyDirOf(L"12"), app.PathOf("company/12/"));
    EXPECT_EQ(GetCompanyDir(), app.PathOf("company/0/"));
    // An empty name would give the parent folder itself, and the others could lead out of it or
    // deeper, so they yield an empty path that callers must check for.
    for (const wchar_t* bad : {L"", L"..", L"a/b", L"a\\b"}) {
        EXPECT_EQ(GetCompanyDirOf(bad), CString());
        EXPECT_EQ(pxr9::foundation::UserDataFile(bad, L"setting.ini"), CString());
    }
    EXPECT_EQ(pxr9::foundation::UserDataFile(L"alice", L"setting.ini"), app.PathOf("UserData/alice/setting.ini"));
}

} // namespace
