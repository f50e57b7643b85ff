/*
 * Drives the remembered-account list from login to file and back. SaveLogin puts a name, a wall
 * time and the remember flag into the fake login link and the shared configuration, then
 * SaveUserAccountList writes numbered entries to the [account] section of UserData/User.ini. The
 * helpers look at the result as raw keys, through the list loader or through the password opener.
 * Other tests write User.ini by hand first, to check damaged counts, sorting and the migration of
 * older lists and passwords.
 */
#include "foundation/UserAccountList.h"

#include "foundation/Config.h"

#include "foundation/DesCipher.h"
#include "foundation/IniValue.h"
#include "foundation/RememberedPasswords.h"

#include "testsupport/ConfigSandbox.h"

#include "outside/glossa/TextRes.h"

#include "platform/core/Clock.h"
#include "platform/core/Profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

// Supplies the login data that a save reads. The password is fixed, so tests can search the file
// for its clear text and compare it with what opening a stored field gives.
class FakeLoginLogic final : public pxr9::foundation::ILoginLogicLink
{
public:
    CString GetLoginName() const override { return m_name; }
    CString GetPassword() const override { return m_password; }
    CString GetAccount() const override { return m_name; }
    bool MatchAccountPattern(int, const CString&) const override { return true; }
    void StartQueryMultiAccountByPhone(const CString&, int) override {}

    CString m_name;
    CString m_password = L"pa55word";
};

class UserAccountListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No secret service in tests: the installation's own key keeps the passwords.
        pxr9::foundation::detail::UseSecretStore(nullptr);
        pxr9::foundation::ConfigLinks links;
        links.loginLogic = &m_login;
        // The link is a raw pointer to this fixture's own m_login, so it has to be set again for
        // each test, before the first save.
        ConfigSandbox::Config().SetLinks(links);
    }

    // Saves a login of `name` at the given wall time.
    void SaveLogin(const CString& name, std::time_t when, int remember)
    {
        m_login.m_name = name;
        ConfigSandbox::Config().m_strUserName = name;
        ConfigSandbox::Config().m_nRememberPwd = remember;
        // Entries are sorted by the recorded time, so each save names its time instead of
        // depending on the real clock.
        pxr9::core::ManualClock clock(when);
        ASSERT_TRUE(SaveUserAccountList());
    }

    [[nodiscard]] static CString Opened(const CString& account, const CString& field)
    {
        // A field that cannot be opened gives a marker text, so a failed opening cannot pass for
        // an empty password.
        const auto opened = pxr9::foundation::OpenRememberedPassword(account, field);
        return opened ? opened->password : CString(L"<unreadable>");
    }

    [[nodiscard]] CString Stored(const wchar_t* key) const
    {
        return pxr9::core::ReadProfileString(m_app.PathOf("UserData/User.ini"), L"account", key, L"<none>");
    }

    static std::vector<CString> Names()
    {
        // Goes through the real loader, so the names come in the loader's order, which may differ
        // from the numbering in the file.
        UserAccountList list;
        LoadUserAccountList(list);
        std::vector<CString> names;
        for (const auto& record : list) {
            names.push_back(record.strName);
        }
        return names;
    }

    ConfigSandbox m_app;
    FakeLoginLogic m_login;
};

TEST_F(UserAccountListFixture, SavingTheSameNameTwiceKeepsOneEntryWithTheNewTime)
{
    SaveLogin(L"alice", 1000, 1);
    SaveLogin(L"bob", 2000, 0);
    SaveLogin(L"alice", 3000, 1);
    EXPECT_EQ(Stored(L"count"), CString(L"2"));
    // The refreshed alice at 3000 sorts ahead of bob at 2000 and so is entry 1; a duplicate would
    // have made the count 3.
    EXPECT_EQ(Stored(L"lasttime1"), CString(L"3000"));
    EXPECT_EQ(Names(), (std::vector<CString>{L"alice", L"bob"}));
}

// The user interface's language, which the text library's instance need not share at exit.
class FixedLanguage final : public pxr9::foundation::ILanguageLink
{
public:
    explicit FixedLanguage(int language) : m_language(language) {}
    [[nodiscard]] int CurrentLanguage() const override { return m_language; }

private:
    int m_language;
};

TEST_F(UserAccountListFixture, TheSavedLanguageIsTheUserInterfacesEvenAfterTheTextLibraryIsGone)
{
    // Two languages are tried because a fixed default could match one of them by chance, but not
    // both.
    for (const int language : {1, 2}) {
        FixedLanguage ui(language);
        pxr9::foundation::ConfigLinks links;
        links.loginLogic = &m_login;
        links.language = &ui;
        ConfigSandbox::Config().SetLinks(links);
        // The exit destroys the text library's instance with the trading module before the save.
        CTextRes::GetInstance()->SetLangType(language);
        CTextRes::DestroyInstance();
        SaveLogin(L"alice", 1000 + language, 1);
        EXPECT_EQ(Stored(L"lang1"), CString(std::to_wstring(language).c_str()));
    }
}

TEST_F(UserAccountListFixture, PasswordIsStoredOnlyWhenRememberedAndOnlyEnciphered)
{
    SaveLogin(L"alice", 1000, 1);
    SaveLogin(L"bob", 1000, 0);
    // The key1: prefix sets these fields apart from the older DES texts, which
    // MigrateRememberedPasswords rewrites to this form.
    EXPECT_EQ(Stored(L"encrypt1").Left(5), CString(L"key1:"));
    EXPECT_EQ(Opened(L"alice", Stored(L"encrypt1")), CString(L"pa55word"));
    // Both saves carry the time 1000 and equal times keep their order, so bob is entry 2; alice
    // stays entry 1 when she is saved again at 2000.
    EXPECT_EQ(Stored(L"check2"), CString(L"0"));
    EXPECT_EQ(Stored(L"encrypt2"), CString());
    EXPECT_EQ(m_app.Read("UserData/User.ini").find("pa55word"), std::string::npos);

    // Unticking "remember" drops the stored password of an existing entry.
    SaveLogin(L"alice", 2000, 0);
    EXPECT_EQ(Stored(L"encrypt1"), CString());
}

TEST_F(UserAccountListFixture, RememberedAccountsAreReadableByTheUserOnly)
{
    // An older install left the folder and the file open to every user.
    m_app.Write("UserData/User.ini", "[INFO]\nnStyle=1\n");
    const std::filesystem::path folder = m_app.PathOf("UserData").ToUtf8();
    const std::filesystem::path file = m_app.PathOf("UserData/User.ini").ToUtf8();
    // The modes are set explicitly because those of a new file depend on the umask; 0755 and 0644
    // give other users the read access that the save must take away.
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    SaveLogin(L"alice", 1000, 1);
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms(0700));
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
    EXPECT_EQ(Opened(L"alice", Stored(L"encrypt1")), CString(L"pa55word"));
}

TEST_F(UserAccountListFixture, TheInstallationKeyIsRandomPrivateAndOnlyItOpensThePassword)
{
    SaveLogin(L"alice", 1000, 1);
    const CString field = Stored(L"encrypt1");
    const std::filesystem::path key = m_app.PathOf("UserData/vault.key").ToUtf8();
    ASSERT_TRUE(std::filesystem::exists(key));
    EXPECT_EQ(std::filesystem::status(key).permissions(), std::filesystem::perms(0600));
    // The replacement key written below has the same 32 bytes in length, so it fails as a
    // different key and not as one of the wrong size.
    EXPECT_EQ(std::filesystem::file_size(key), 32U);

    // Sealing twice gives two texts (a fresh nonce each time).
    EXPECT_NE(pxr9::foundation::SealRememberedPassword(L"alice", L"pa55word"), field);
    // A changed digit breaks the seal instead of giving another password.
    CString tampered = field;
    // Position 10 lies past the five-character prefix, so the sealed text itself changes. Swapping
    // to 1 or 0 guarantees a different character that is still a digit.
    tampered.SetAt(10, tampered[10] == L'0' ? L'1' : L'0');
    EXPECT_EQ(Opened(L"alice", tampered), CString(L"<unreadable>"));
    // Another installation's key opens nothing.
    m_app.Write("UserData/vault.key", std::string(32, 'x'));
    EXPECT_EQ(Opened(L"alice", field), CString(L"<unreadable>"));
}

TEST_F(UserAccountListFixture, OlderPasswordsUnderTheFixedKeyAreReadOnceAndStoredAgain)
{
    const std::string old = DesEncryptString(L"pa55word").ToUtf8();
    m_app.Write("UserData/User.ini", "[account]\ncount=2\nname1=alice\ncheck1=1\nencrypt1=" + old +
                                         "\nlasttime1=10\nname2=bob\ncheck2=0\nencrypt2=\nlasttime2=5\n");
    // The result counts the fields rewritten: alice's is one, while bob's empty field is not
    // counted and stays empty.
    EXPECT_EQ(1, pxr9::foundation::MigrateRememberedPasswords());
    EXPECT_EQ(Stored(L"encrypt1").Left(5), CString(L"key1:"));
    EXPECT_EQ(Opened(L"alice", Stored(L"encrypt1")), CString(L"pa55word"));
    EXPECT_EQ(m_app.Read("UserData/User.ini").find(old), std::string::npos);
    EXPECT_EQ(Stored(L"encrypt2"), CString());
    // Done once: nothing is left to rewrite.
    EXPECT_EQ(0, pxr9::foundation::MigrateRememberedPasswords());
}

TEST_F(UserAccountListFixture, CorruptCountsReadOnlyTheEntriesTheFileHolds)
{
    // 2000000000 fits a signed 32-bit integer and 99999999999 does not, yet both must stop at the
    // single entry in the file, while a negative count reads as an empty list. Saving bob then
    // gives two names, or only bob after -7.
    for (const char* count : {"2000000000", "-7", "99999999999"}) {
        m_app.Write("UserData/User.ini", std::string("[account]\ncount=") + count + "\nname1=alice\nlasttime1=5\n");
        const bool negative = count[0] == '-';
        EXPECT_EQ(Names(), negative ? std::vector<CString>{} : std::vector<CString>{L"alice"}) << count;
        SaveLogin(L"bob", 2000, 0);
        EXPECT_EQ(Names().size(), negative ? 1u : 2u) << count;
    }
}

TEST_F(UserAccountListFixture, NoAccountNameSavesNothing)
{
    ConfigSandbox::Config().m_strUserName.Empty();
    EXPECT_FALSE(SaveUserAccountList());
    EXPECT_FALSE(m_app.Exists("UserData/User.ini"));
}

TEST_F(UserAccountListFixture, ListIsMostRecentFirstWithFullSixtyFourBitTimes)
{
    m_app.Write("UserData/User.ini", "[account]\ncount=4\n"
                                     "name1=old\nlasttime1=100\n"
                                     "name2=\nlasttime2=999\n"
                                     "name3=future\nlasttime3=4000000000\ncheck3=1\nencrypt3=ABCD\nlang3=2\nstyle3=1\n"
                                     "name4=tie\nlasttime4=100\n");
    UserAccountList list;
    LoadUserAccountList(list);
    ASSERT_EQ(list.size(), 3u) << "the entry without a name is skipped";
    EXPECT_EQ(list.front().strName, CString(L"future"));
    // 4000000000 is above 2147483647, so a time cut to signed 32 bits would become -294967296 and
    // sort this entry last instead of first.
    EXPECT_EQ(list.front().nLastTime, 4000000000LL);
    EXPECT_TRUE(list.front().bCheck);
    EXPECT_EQ(list.front().strEncrypt, CString(L"ABCD"));
    EXPECT_EQ(list.front().nLang, 2);
    EXPECT_EQ(list.front().nStyle, 1);
    EXPECT_EQ(Names(), (std::vector<CString>{L"future", L"old", L"tie"})) << "equal times keep their order";

    ASSERT_TRUE(RemoveUserAccount(L"old"));
    // Removal writes the list back in sorted order, so future moves from number 3 to number 1; the
    // nameless entry is gone as well, which leaves a count of 2.
    EXPECT_EQ(Stored(L"lasttime1"), CString(L"4000000000"));
    EXPECT_EQ(Stored(L"count"), CString(L"2"));
}

TEST_F(UserAccountListFixture, DeletingMatchesNamesExactlyAsSavingDoes)
{
    SaveLogin(L"Alice", 2000, 0);
    SaveLogin(L"alice", 1000, 0);
    ASSERT_EQ(Names(), (std::vector<CString>{L"Alice", L"alice"}));
    // Saving kept Alice and alice as two accounts, so removal must tell them apart too; a match
    // that ignored case would find one here.
    EXPECT_FALSE(RemoveUserAccount(L"ALICE"));
    ASSERT_TRUE(RemoveUserAccount(L"alice"));
    EXPECT_EQ(Names(), std::vector<CString>{L"Alice"});
}

TEST_F(UserAccountListFixture, EmptyListAfterDeleteLeavesNoSectionAndMigrationRunsAgain)
{
    SaveLogin(L"alice", 1000, 0);
    ASSERT_TRUE(RemoveUserAccount(L"alice"));
    EXPECT_FALSE(pxr9::foundation::HasIniSection(m_app.PathOf("UserData/User.ini"), L"account"));
    // The [account] section is what marks the migration as done. Without it the migration runs
    // again, finds no older lists and writes count=0, which brings the section back.
    ASSERT_TRUE(pxr9::foundation::MigrateUserAccounts());
    EXPECT_EQ(Stored(L"count"), CString(L"0"));
}

TEST_F(UserAccountListFixture, OlderListsAreMigratedOnceDemoFirst)
{
    m_app.Write("UserData/User.ini", "[Real]\ncount=1\nname1=real1\nLastTime1=500\nnCheck1=1\nEncrypt1=AA\n"
                                     "[DEMO]\nname=lastdemo\ncount=2\nname1=demo1\nLastTime1=100\nnCheck1=0\n"
                                     "Encrypt1=BB\nname2=demo2\nLastTime2=300\nnLang2=1\n");
    // The numbering follows the times, whichever section is read first: real1 at 500, demo2 at
    // 300, demo1 at 100.
    ASSERT_TRUE(pxr9::foundation::MigrateUserAccounts());
    EXPECT_EQ(Stored(L"count"), CString(L"3"));
    EXPECT_EQ(Stored(L"name1"), CString(L"real1")) << "the whole list is sorted after each section";
    EXPECT_EQ(Stored(L"encrypt1"), CString(L"AA"));
    EXPECT_EQ(Stored(L"name2"), CString(L"demo2"));
    EXPECT_EQ(Stored(L"lang2"), CString(L"1"));
    EXPECT_EQ(Stored(L"name3"), CString(L"demo1"));
    EXPECT_EQ(Stored(L"encrypt3"), CString()) << "a password the user did not keep is not carried over";

    // The second start finds the section and leaves it alone.
    ASSERT_TRUE(pxr9::foundation::MigrateUserAccounts());
    EXPECT_EQ(Stored(L"count"), CString(L"3"));
}

TEST_F(UserAccountListFixture, SavedListSkipsNamelessEntries)
{
    m_app.Write("UserData/User.ini", "");
    // The nameless entry sits in the middle, so the one behind it must be renumbered: b is written
    // as entry 2, not 3, otherwise a count of 2 would cut it off.
    UserAccountList list{{L"a", false, 0, 0, 1, L""}, {L"", true, 0, 0, 2, L"X"}, {L"b", true, 0, 0, 3, L"Y"}};
    ASSERT_TRUE(SaveAccountList(pxr9::foundation::UserIniPath(), L"account", list));
    EXPECT_EQ(Stored(L"count"), CString(L"2"));
    EXPECT_EQ(Stored(L"name2"), CString(L"b"));
    EXPECT_EQ(Stored(L"encrypt2"), CString(L"Y"));
}

} // namespace
