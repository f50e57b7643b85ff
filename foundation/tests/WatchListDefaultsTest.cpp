/*
 * Runs the loading of a login's watch list blocks and of the broker's default selection against
 * in-memory fakes. SetUp links the fakes into the shared configuration and opens the user's store,
 * and both must be done before a load. A test then seeds the fakes or stores a blob, calls
 * LoadWatchListBlocks or LoadSelectInfo, and reads the outcome from the blocks, the call log and
 * the upload counters in the fakes. The applied mark is kept in a file in the sandbox, so tests
 * that run several cases delete or set it between them.
 */
#include "foundation/WatchListDefaults.h"

#include "foundation/Config.h"

#include "platform/core/Utf16Field.h"

#include "testsupport/ConfigSandbox.h"

#include "outside/stashbook/Stashbook.h"

#include "platform/core/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

using pxr9::foundation::testing::ConfigSandbox;

// Records what the configuration does to the watch list.
class FakeWatchList final : public pxr9::foundation::IWatchListLink
{
public:
    int AddBlock(const CString& name) override
    {
        // Logged before the duplicate check, so m_calls also shows an add that is then refused
        // with kBlockExists.
        m_calls.push_back(L"add " + name);
        if (m_blocks.count(name)) {
            return kBlockExists;
        }
        m_blocks[name];
        return 0;
    }
    int ClearBlock(const CString& name) override
    {
        m_calls.push_back(L"clear " + name);
        // operator[] creates a missing block, here and in SetBlockCodes, so neither call depends
        // on an earlier AddBlock.
        m_blocks[name].clear();
        return 0;
    }
    int SetBlockCodes(const CString& name, const std::vector<UINT>& codes) override
    {
        m_calls.push_back(L"set " + name);
        m_blocks[name] = codes;
        return 0;
    }
    void BeginRestore() override
    {
        m_calls.push_back(L"restore");
        // The held symbols' block alone outlives this call, so a block found under another name
        // after a load was put there after the restore began.
        std::erase_if(m_blocks, [](const auto& block) { return block.first != L"持有品种"; });
    }
    bool SaveBlocks() override
    {
        m_calls.push_back(L"save");
        return m_saves;
    }

    std::map<CString, std::vector<UINT>> m_blocks;
    std::vector<CString> m_calls;
    bool m_saves = true; // false: the blocks were not restored from the open store
};

// Answers from plain fields that a test sets directly. The defaults describe a login with no
// selection, no known product and no token, so a test that sets no token or window sees an upload
// as a call of StartLoginApi.
class FakeSelectInfo final : public pxr9::foundation::ISelectInfoLink
{
public:
    std::vector<UINT> GetDefaultCodes() const override { return m_defaults; }
    std::vector<UINT> GetSelectedCodes() const override { return m_selected; }
    bool IsKnownProduct(UINT code) const override { return m_known.count(code) != 0; }
    void CopyDefaultIntoSelected() override { m_selected = m_defaults; }
    bool HasLoginToken() const override { return m_remainingMs > 0; }
    std::int64_t GetTokenRemainingMs() const override { return m_remainingMs; }
    HWND GetLoginApiWindow() const override { return m_window; }
    void StartLoginApi() override { ++m_loginApiCalls; }

    std::vector<UINT> m_defaults;
    std::vector<UINT> m_selected;
    std::set<UINT> m_known;
    std::int64_t m_remainingMs = 0;
    HWND m_window = nullptr;
    int m_loginApiCalls = 0;
};

// Fixed answers for the same user that SetUp writes into the configuration and opens the store
// for.
class FakeLoginLogic final : public pxr9::foundation::ILoginLogicLink
{
public:
    CString GetLoginName() const override { return L"alice"; }
    CString GetPassword() const override { return {}; }
    CString GetAccount() const override { return L"alice"; }
    bool MatchAccountPattern(int, const CString&) const override { return true; }
    void StartQueryMultiAccountByPhone(const CString&, int) override {}
};

// Counts the upload messages the web login client's window receives.
class MessageCounter final : public pxr9::core::IMessageTarget
{
public:
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        // Nothing is filtered by message number, so a count of one also shows that the window got
        // no other message.
        m_received.push_back({msg, wParam, lParam});
        return 0;
    }
    struct Message
    {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> m_received;
};

// Builds the stored form of the blocks: a 32-bit block count, then for each block a name field of
// 25 UTF-16 units (50 bytes), a 32-bit code count and the 32-bit codes. One block with three codes
// takes 4 + 50 + 4 + 12 = 70 bytes.
std::vector<unsigned char> WatchListBlob(const std::vector<std::pair<const wchar_t*, std::vector<UINT>>>& blocks)
{
    std::vector<unsigned char> blob;
    const auto append = [&blob](const void* data, std::size_t size) {
        // Grows first, then copies into the new tail; the address is taken after resize because
        // growing may move the buffer.
        blob.resize(blob.size() + size);
        std::memcpy(blob.data() + blob.size() - size, data, size);
    };
    const auto put32 = [&append](std::uint32_t value) { append(&value, sizeof(value)); };
    put32(static_cast<std::uint32_t>(blocks.size()));
    for (const auto& [name, codes] : blocks) {
        char16_t units[25] = {};
        pxr9::core::CStringToUtf16Field(name, units, 25);
        // The whole field is written whatever the name's length, which keeps the offsets behind it
        // fixed.
        append(units, sizeof(units));
        put32(static_cast<std::uint32_t>(codes.size()));
        for (UINT code : codes) {
            put32(code);
        }
    }
    return blob;
}

class WatchListDefaultsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The text written here is the name under which the tests look up the user's own block.
        m_app.WriteTexts("13764\t我的自选\n");
        pxr9::foundation::ConfigLinks links;
        links.watchList = &m_watchList;
        links.selectInfo = &m_selectInfo;
        links.loginLogic = &m_login;
        // The links hold the addresses of this fixture's fakes. Tests that need a fresh fake
        // therefore assign over the member and do not link another object.
        Config().SetLinks(links);
        Config().m_strUserName = L"alice";
        ASSERT_EQ(CStashbook::GetInstance()->OpenDb(L"alice"), 1);
    }
    void TearDown() override { pxr9::core::ResetMessageSystemForTesting(); }

    static CConfig& Config() { return ConfigSandbox::Config(); }
    static void Store(const std::vector<unsigned char>& blob)
    {
        // A fatal assertion needs a function returning void, and it leaves this helper only: the
        // calling test goes on after a failure.
        ASSERT_EQ(
            CStashbook::GetInstance()->SavUserConfigParamBlobInfo(100, blob.data(), static_cast<int>(blob.size())), 1);
    }

    ConfigSandbox m_app;
    FakeWatchList m_watchList;
    FakeSelectInfo m_selectInfo;
    FakeLoginLogic m_login;
};

TEST_F(WatchListDefaultsFixture, MissingBlobAddsTheTwoStandardBlocksOnly)
{
    EXPECT_EQ(LoadWatchListBlocks(), 0);
    // The whole log is compared, so the order counts too: the restore begins before the first add,
    // and no clear, set or save follows.
    EXPECT_EQ(m_watchList.m_calls, (std::vector<CString>{L"restore", L"add 我的自选", L"add 持有品种"}));
}

TEST_F(WatchListDefaultsFixture, StoredBlocksAreRestoredExceptTheHeldSymbols)
{
    m_watchList.m_blocks[L"持有品种"] = {77};
    Store(WatchListBlob({{L"我的自选", {1, 2}}, {L"持有品种", {5}}, {L"Metals", {}}, {L"FX", {9}}}));
    EXPECT_EQ(LoadWatchListBlocks(), 1);
    EXPECT_EQ(m_watchList.m_blocks[L"我的自选"], (std::vector<UINT>{1, 2}));
    // The stored codes {5} are passed over and the {77} from before the load stay.
    EXPECT_EQ(m_watchList.m_blocks[L"持有品种"], std::vector<UINT>{77});
    EXPECT_EQ(m_watchList.m_blocks[L"FX"], std::vector<UINT>{9});
    // Checked with count because operator[] would create the block it is looking for. A block
    // stored without codes must still appear.
    EXPECT_TRUE(m_watchList.m_blocks.count(L"Metals"));
    EXPECT_NE(std::find(m_watchList.m_calls.begin(), m_watchList.m_calls.end(), CString(L"clear 我的自选")),
              m_watchList.m_calls.end())
        << "an existing block is emptied before its codes are set";
}

// Blocks of an earlier login (another account's, when its session ended without a reset) are gone
// once the login's own blocks are restored; the held symbols stay for the trading session.
TEST_F(WatchListDefaultsFixture, TheRestoreKeepsNoBlockOfAnEarlierLogin)
{
    m_watchList.m_blocks[L"Theirs"] = {4};
    m_watchList.m_blocks[L"我的自选"] = {6};
    m_watchList.m_blocks[L"持有品种"] = {77};
    Store(WatchListBlob({{L"FX", {9}}}));
    EXPECT_EQ(LoadWatchListBlocks(), 1);
    // Comparing the whole map makes any leftover block fail the test. The user's own block is back
    // but empty: its old {6} went with the restore and the blob holds no codes for it.
    EXPECT_EQ(m_watchList.m_blocks,
              (std::map<CString, std::vector<UINT>>{{L"我的自选", {}}, {L"持有品种", {77}}, {L"FX", {9}}}));
}

TEST_F(WatchListDefaultsFixture, DamagedBlobsReadAsMissing)
{
    std::vector<unsigned char> blob = WatchListBlob({{L"FX", {1, 2, 3}}});
    const std::vector<std::vector<unsigned char>> damaged = {
        {1, 0},                                                   // cut inside the count
        std::vector<unsigned char>(blob.begin(), blob.end() - 2), // cut inside a code
        {1, 0, 0, 0},                                             // a block that is not there
    };
    for (const auto& bytes : damaged) {
        EXPECT_FALSE(pxr9::foundation::ParseWatchListBlob(bytes));
    }
    std::vector<unsigned char> huge = WatchListBlob({{L"FX", {}}});
    // The code count starts at byte 54, after 4 bytes of block count and 50 bytes of name, and its
    // two low bytes come first.
    huge[54] = 0xFF; // a code count of 65535 with nothing behind it
    huge[55] = 0xFF;
    EXPECT_FALSE(pxr9::foundation::ParseWatchListBlob(huge));
    Store(huge);
    EXPECT_EQ(LoadWatchListBlocks(), 0);
}

TEST_F(WatchListDefaultsFixture, FirstLoginCopiesTheBrokersSelectionOnceAndUploadsIt)
{
    MessageCounter counter;
    m_selectInfo.m_window = pxr9::core::RegisterWindow(&counter);
    m_selectInfo.m_defaults = {10, 11, 12};
    m_selectInfo.m_known = {10, 12};
    m_selectInfo.m_remainingMs = 5000;
    LoadSelectInfo();
    // Code 11 is not a known product and is left out of the block, while the selection below takes
    // over the defaults unfiltered.
    EXPECT_EQ(m_watchList.m_blocks[L"我的自选"], (std::vector<UINT>{10, 12}));
    EXPECT_EQ(m_selectInfo.m_selected, m_selectInfo.m_defaults);
    EXPECT_TRUE(GetDefZiXuan(L"alice"));
    // The upload is posted, not sent, so it reaches the counter when the queue is pumped.
    pxr9::core::PumpMessages();
    ASSERT_EQ(counter.m_received.size(), 1u);
    EXPECT_EQ(counter.m_received[0].msg, WM_USER + 6725);
    EXPECT_EQ(counter.m_received[0].wParam, 2u);
    EXPECT_EQ(counter.m_received[0].lParam, 1);
    EXPECT_EQ(m_selectInfo.m_loginApiCalls, 0);
    pxr9::core::UnregisterWindow(m_selectInfo.m_window);
}

// The applied mark stops every later copy of the broker's selection: it is written only when the
// store kept the block that took the selection (not while the blocks of the login are not restored
// yet); the selection still goes up to the web portfolio either way.
TEST_F(WatchListDefaultsFixture, TheAppliedMarkIsWrittenOnlyWhenTheStoreKeptTheBlock)
{
    for (const bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "kept" : "not kept");
        // Removes the mark left by the previous pass, which would otherwise stop the copy in this
        // one.
        std::filesystem::remove_all(m_app.PathOf("company").ToUtf8());
        m_selectInfo = FakeSelectInfo();
        m_selectInfo.m_defaults = {10};
        m_selectInfo.m_known = {10};
        m_watchList = FakeWatchList();
        // Set after the fake is replaced, since the assignment puts m_saves back to true.
        m_watchList.m_saves = saves;
        LoadSelectInfo();
        EXPECT_EQ(m_watchList.m_blocks[L"我的自选"], (std::vector<UINT>{10}));
        EXPECT_EQ(saves, GetDefZiXuan(L"alice"));
        EXPECT_EQ(m_selectInfo.m_loginApiCalls, 1) << "the selection goes up";
    }
}

TEST_F(WatchListDefaultsFixture, AnExpiringTokenLogsInAgainInsteadOfPosting)
{
    m_selectInfo.m_defaults = {10};
    m_selectInfo.m_known = {10};
    // The fake still reports a login token, as 1000 is above zero, yet a new login is expected.
    m_selectInfo.m_remainingMs = 1000;
    LoadSelectInfo();
    EXPECT_EQ(m_selectInfo.m_loginApiCalls, 1);
}

TEST_F(WatchListDefaultsFixture, SelectionRules)
{
    const struct
    {
        const char* name;
        std::vector<UINT> defaults;
        std::vector<UINT> selected;
        bool appliedBefore;
        std::vector<UINT> block;
        bool upload;
    } cases[] = {
        {"the user's known selection wins", {10}, {11, 99}, false, {11}, false},
        {"unknown selection falls back to the defaults", {10}, {99}, true, {10}, false},
        {"applied once and emptied by the user", {10}, {}, true, {}, false},
        {"no defaults", {}, {}, false, {}, false},
    };
    for (const auto& c : cases) {
        m_selectInfo = FakeSelectInfo();
        m_selectInfo.m_defaults = c.defaults;
        m_selectInfo.m_selected = c.selected;
        m_selectInfo.m_known = {10, 11};
        m_watchList = FakeWatchList();
        // A code found in no case's lists, so a block that was left alone shows up, also where the
        // expected block is empty.
        m_watchList.m_blocks[L"我的自选"] = {55};
        if (c.appliedBefore) {
            ASSERT_TRUE(SetDefZiXuan(L"alice"));
        } else {
            std::filesystem::remove_all(m_app.PathOf("company").ToUtf8());
        }
        LoadSelectInfo();
        EXPECT_EQ(m_watchList.m_blocks[L"我的自选"], c.block) << c.name;
        EXPECT_EQ(m_selectInfo.m_loginApiCalls, c.upload ? 1 : 0) << c.name;
    }
}

TEST_F(WatchListDefaultsFixture, TheAppliedFlagLivesInTheBrandFolderAndNeedsAPlainAccount)
{
    EXPECT_FALSE(GetDefZiXuan(L"alice"));
    ASSERT_TRUE(SetDefZiXuan(L"alice"));
    EXPECT_TRUE(m_app.Exists("company/0/UserData/alice/setting.ini"));
    // A name with path parts is refused for writing and reads as not applied, so it cannot lead to
    // another folder.
    EXPECT_FALSE(SetDefZiXuan(L"../alice"));
    EXPECT_FALSE(GetDefZiXuan(L"../alice"));
}

} // namespace
