/*
 * Tests the stash book through CStashbook, the single instance that callers share, against real
 * files in a temporary program folder. Most tests open an account's database, save items and read
 * them back, where a read takes two calls: one with a null buffer to learn the size and one to
 * fetch the bytes. The others cover refused input, the shipped defaults and the trade list copies,
 * which are set up apart from the user database. Calls report 1 for success and 0 for failure.
 */
#include "outside/stashbook/Stashbook.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

namespace {

using pxr9::core::testing::TempProgramFolder;

// The instance outlives a single test, so it is released on both sides of each one. m_dir is built
// before SetUp and destroyed after TearDown, so the store is let go while its folder still exists.
class StashbookFixture : public ::testing::Test
{
protected:
    void SetUp() override { CStashbook::ReleaseInstance(); }
    void TearDown() override { CStashbook::ReleaseInstance(); }

    // Fetches the instance anew on each call, so a test can release it midway and carry on without
    // a stale reference.
    static CStashbook& Store() { return *CStashbook::GetInstance(); }

    // Makes both calls of a read: the first sets size, which the second passes as the buffer's
    // capacity. A missing item gives an empty vector, so a test cannot tell it from an item of no
    // bytes.
    static std::vector<unsigned char> LoadUserBlob(int type)
    {
        int size = 0;
        if (!Store().LoadUserConfigParamBlobInfo(type, nullptr, size)) {
            return {};
        }
        std::vector<unsigned char> data(static_cast<std::size_t>(size));
        EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(type, data.data(), size), 1);
        return data;
    }

    TempProgramFolder m_dir{"pxr9-stashbook"};
};

// Lets tests write bytes as plain integers; the cast is needed because an int list does not narrow
// to unsigned char by itself.
std::vector<unsigned char> Bytes(std::initializer_list<int> values)
{
    std::vector<unsigned char> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<unsigned char>(v));
    }
    return bytes;
}

// The account becomes a folder below UserData, so names that are empty, climb up or hold a
// separator must fail. The save after each attempt shows that no database was left open, and the
// last two checks that "../evil" and "a/b" created no folder.
TEST_F(StashbookFixture, RefusesAccountsThatAreNotOneFolderName)
{
    const wchar_t* unsafe[] = {L"", L".", L"..", L"../evil", L"a/b", L"a\\b"};
    for (const wchar_t* account : unsafe) {
        EXPECT_EQ(Store().OpenDb(account), 0) << CString(account).ToUtf8();
        const std::vector<unsigned char> data = Bytes({1});
        EXPECT_EQ(Store().SavUserConfigParamBlobInfo(4, data.data(), 1), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(m_dir.Root() / "evil"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Root() / "UserData" / "a"));
}

TEST_F(StashbookFixture, ConfigBlobsComeBackByteForBytePerUserAndAfterRestart)
{
    // The zero bytes and 0xFF would be lost or changed if the blob were handled as text. Both
    // users save under type 105, so a mix-up between their databases would show.
    const std::vector<unsigned char> alice = Bytes({0, 1, 2, 0xFF, 0, 7});
    const std::vector<unsigned char> bob = Bytes({9});
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(105, alice.data(), static_cast<int>(alice.size())), 1);
    ASSERT_EQ(Store().OpenDb(L"bob"), 1);
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(105, bob.data(), 1), 1);
    EXPECT_TRUE(std::filesystem::exists(m_dir.Root() / "UserData" / "bob" / "stashbook.db"));

    // Drops the instance, so what follows can come only from the files on disk.
    CStashbook::ReleaseInstance();
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    EXPECT_EQ(LoadUserBlob(105), alice);
    ASSERT_EQ(Store().OpenDb(L"bob"), 1);
    EXPECT_EQ(LoadUserBlob(105), bob);
}

// size works both ways: it carries the buffer's capacity in and the item's length out. The
// eight-byte item is tried with a capacity of 4, which fails, and of 16, which succeeds and sets
// size to 8.
TEST_F(StashbookFixture, TwoCallReadReportsSizeAndRefusesTooSmallBuffers)
{
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    int size = 123;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(3, nullptr, size), 0) << "missing item";

    const std::vector<unsigned char> data = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(3, data.data(), 8), 1);
    size = 0;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(3, nullptr, size), 1);
    EXPECT_EQ(size, 8);

    std::array<unsigned char, 8> small{};
    // A fill value that the item does not contain makes a partial copy visible.
    small.fill(0xAA);
    size = 4;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(3, small.data(), size), 0);
    EXPECT_EQ(small[0], 0xAA) << "nothing may be copied into a buffer that is too small";

    std::array<unsigned char, 16> large{};
    size = 16;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(3, large.data(), size), 1);
    EXPECT_EQ(size, 8);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), large.begin()));
}

TEST_F(StashbookFixture, SavingReplacesTheItemAndRejectsBadArguments)
{
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    const std::vector<unsigned char> first = Bytes({1, 2, 3});
    // Shorter than the first item, so bytes left over from it would show in the comparison.
    const std::vector<unsigned char> second = Bytes({4});
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(101, first.data(), 3), 1);
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(101, second.data(), 1), 1);
    EXPECT_EQ(LoadUserBlob(101), second);

    // A null pointer with a positive length and a negative length are both refused, and the stored
    // item must survive the attempts.
    EXPECT_EQ(Store().SavUserConfigParamBlobInfo(101, nullptr, 4), 0);
    EXPECT_EQ(Store().SavUserConfigParamBlobInfo(101, first.data(), -1), 0);
    EXPECT_EQ(LoadUserBlob(101), second);
}

TEST_F(StashbookFixture, NothingIsReadOrWrittenWithoutAnOpenStore)
{
    const std::vector<unsigned char> data = Bytes({1});
    int size = 0;
    // Starts with one entry to show that a failed load also empties the caller's list.
    std::list<_LayoutInfo> list{{L"x", 1, 0}};
    EXPECT_EQ(Store().SavUserConfigParamBlobInfo(4, data.data(), 1), 0);
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(4, nullptr, size), 0);
    EXPECT_EQ(Store().SavUserLayoutBlobInfo(1, L"page", 1, 0, data.data(), 1), 0);
    EXPECT_EQ(Store().LoadUserAllLayoutBlobInfo(1, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Store().SaveUserHandInfo(L"alice", 1, 1.5f), 0);
}

TEST_F(StashbookFixture, LayoutsKeepDataIntegersAndListOrder)
{
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    const std::vector<unsigned char> a = Bytes({1, 1});
    const std::vector<unsigned char> b = Bytes({2, 2, 2});
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(1, L"最新页面", 3, 0, a.data(), 2), 1);
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(1, L"mine", 4, 1, b.data(), 3), 1);
    // The same bytes under another type, to show at the end that work on type 1 leaves type 2
    // alone.
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(2, L"scheme", 1, 0, a.data(), 2), 1);

    std::list<_LayoutInfo> list;
    ASSERT_EQ(Store().LoadUserAllLayoutBlobInfo(1, list), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().strName, CString(L"最新页面"));
    EXPECT_EQ(list.back().nId, 4);
    EXPECT_EQ(list.back().nFlag, 1);

    // A saved list sets order and integers; a name without data is listed but has no data.
    const std::list<_LayoutInfo> reordered{{L"mine", 7, 0}, {L"new", 8, 1}, {L"最新页面", 3, 1}};
    ASSERT_EQ(Store().SaveUserAllLayoutBlobInfo(1, &reordered), 1);
    // list still holds the two entries of the earlier load, so finding exactly three names also
    // proves that a load replaces the contents rather than adding to them.
    ASSERT_EQ(Store().LoadUserAllLayoutBlobInfo(1, list), 1);
    std::vector<CString> names;
    for (const auto& entry : list) {
        names.push_back(entry.strName);
    }
    EXPECT_EQ(names, (std::vector<CString>{L"mine", L"new", L"最新页面"}));
    EXPECT_EQ(list.front().nId, 7);

    int size = 0;
    EXPECT_EQ(Store().LoadUserLayoutBlobInfo(1, L"new", nullptr, size), 0);
    // Saving the list changed the integers of this layout but must not have touched its three
    // bytes.
    ASSERT_EQ(Store().LoadUserLayoutBlobInfo(1, L"mine", nullptr, size), 1);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    ASSERT_EQ(Store().LoadUserLayoutBlobInfo(1, L"mine", data.data(), size), 1);
    EXPECT_EQ(data, b);

    ASSERT_EQ(Store().DelUserLayoutBlobInfo(1, L"mine"), 1);
    EXPECT_EQ(Store().LoadUserLayoutBlobInfo(1, L"mine", nullptr, size), 0);
    ASSERT_EQ(Store().LoadUserLayoutBlobInfo(2, L"scheme", nullptr, size), 1) << "other types are untouched";
}

// The name holds a quote, a bracket and an SQL comment mark, which would end the statement early
// if names were pasted into its text. The second save and the listing need the table, so they fail
// if it was dropped.
TEST_F(StashbookFixture, LayoutNamesAreDataNotSql)
{
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    const std::vector<unsigned char> data = Bytes({5});
    const CString hostile = L"x'); DROP TABLE layout_blob; --";
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(1, hostile, 0, 0, data.data(), 1), 1);
    ASSERT_EQ(Store().SavUserLayoutBlobInfo(1, L"plain", 0, 0, data.data(), 1), 1);
    std::list<_LayoutInfo> list;
    ASSERT_EQ(Store().LoadUserAllLayoutBlobInfo(1, list), 1);
    EXPECT_EQ(list.size(), 2u);
    // It was saved first and so comes first in list order, unchanged.
    EXPECT_EQ(list.front().strName, hostile);
}

// DelUserDb takes no account: after CloseDb it still acts on the one opened last. Opening alice
// again then creates an empty database, so the blob saved before is gone.
TEST_F(StashbookFixture, DeletesTheUserDatabaseOnlyOnceClosed)
{
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    const std::vector<unsigned char> data = Bytes({8});
    ASSERT_EQ(Store().SavUserConfigParamBlobInfo(105, data.data(), 1), 1);
    EXPECT_EQ(Store().DelUserDb(), 0) << "open database";
    Store().CloseDb();
    EXPECT_EQ(Store().DelUserDb(), 1);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Root() / "UserData" / "alice" / "stashbook.db"));
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    EXPECT_TRUE(LoadUserBlob(105).empty());
}

// A file of 4096 x characters lacks the SQLite header, so opening must fail. DelUserDb must still
// find that account's file after the failed open, or the user could never start afresh.
TEST_F(StashbookFixture, DamagedDatabaseFileIsRefusedAndCanBeDeleted)
{
    m_dir.Write("UserData/alice/stashbook.db", std::string(4096, 'x'));
    EXPECT_EQ(Store().OpenDb(L"alice"), 0);
    int size = 0;
    EXPECT_EQ(Store().LoadUserConfigParamBlobInfo(105, nullptr, size), 0);
    EXPECT_EQ(Store().DelUserDb(), 1);
    ASSERT_EQ(Store().OpenDb(L"alice"), 1);
    const std::vector<unsigned char> data = Bytes({9, 0, 0, 0});
    EXPECT_EQ(Store().SavUserConfigParamBlobInfo(105, data.data(), 4), 1);
}

// Defaults are hex text in an ini file and are read here without any user database open. Digits
// may be of either case: 0102fF gives 1, 2, 255. Data that is not whole hex bytes drops its item:
// 0G has a wrong digit and ABC an odd count, so two of the three layouts remain and the one after
// the broken entry is still read.
TEST_F(StashbookFixture, DefaultItemsComeFromTheShippedFile)
{
    m_dir.Write("stashbook/defaults.ini", "[config-3]\n"
                                          "data=0102fF\n"
                                          "[config-4]\n"
                                          "data=0G\n"
                                          "[layout-2]\n"
                                          "count=3\n"
                                          "name1=dark\nid1=0\nflag1=5\ndata1=AABB\n"
                                          "name2=broken\nid2=0\ndata2=ABC\n"
                                          "name3=light\nid3=1\ndata3=CC\n");
    int size = 0;
    ASSERT_EQ(Store().LoadDefaultConfigParamBlobInfo(3, nullptr, size), 1);
    std::vector<unsigned char> data(3);
    // size still holds the length from the first call and now serves as the capacity.
    ASSERT_EQ(Store().LoadDefaultConfigParamBlobInfo(3, data.data(), size), 1);
    EXPECT_EQ(data, Bytes({1, 2, 0xFF}));
    EXPECT_EQ(Store().LoadDefaultConfigParamBlobInfo(4, nullptr, size), 0) << "invalid hex is left out";

    std::list<_LayoutInfo> list;
    ASSERT_EQ(Store().LoadDefaultAllLayoutBlobInfo(2, list), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front().strName, CString(L"dark"));
    EXPECT_EQ(list.front().nFlag, 5);
    EXPECT_EQ(list.back().nId, 1);
    ASSERT_EQ(Store().LoadDefaultLayoutBlobInfo(2, L"light", nullptr, size), 1);
    EXPECT_EQ(size, 1);
}

// No defaults file is written, so both kinds of read must report failure rather than an empty
// success.
TEST_F(StashbookFixture, MissingDefaultsFileGivesNoDefaults)
{
    int size = 0;
    std::list<_LayoutInfo> list;
    EXPECT_EQ(Store().LoadDefaultConfigParamBlobInfo(3, nullptr, size), 0);
    EXPECT_EQ(Store().LoadDefaultAllLayoutBlobInfo(2, list), 0);
}

// Needs InitTradeInfo but no OpenDb, as the copies belong to the computer and not to one account.
// A copy is found only by list type and owner together, so a query that differs in either one must
// fail.
TEST_F(StashbookFixture, TradeInfoCopiesRoundTripPerTypeAndOwner)
{
    ASSERT_EQ(Store().InitTradeInfo(CString(m_dir.Root().string()) + L"/UserData"), 1);
    std::vector<unsigned char> payload = Bytes({10, 20, 30, 40});
    tagTradeInfoDB record;
    record.nListType = 1;
    record.nCrc = 0xDEADBEEF;
    record.wCompressed = 1;
    record.pData = payload.data();
    record.nDataLen = 4;
    record.wListId = 77;
    // Above the signed 64-bit range that SQLite integers have; as a signed value it is -16, and it
    // must come back as the same unsigned number.
    record.nVersion = 0xFFFFFFFFFFFFFFF0ull;
    record.nOwner = 42;
    ASSERT_EQ(Store().SaveTradeInfoBlobInfo1(&record), 1);

    tagTradeInfoDB query;
    query.nListType = 1;
    query.nOwner = 42;
    ASSERT_EQ(Store().LoadTradeInfoBlobInfo1(&query), 1);
    EXPECT_EQ(query.nCrc, 0xDEADBEEFu);
    EXPECT_EQ(query.wCompressed, 1);
    EXPECT_EQ(query.wListId, 77);
    EXPECT_EQ(query.nVersion, 0xFFFFFFFFFFFFFFF0ull);
    EXPECT_EQ(query.nDataLen, 4u);
    // With no buffer given, the load fills in the fields and the length but leaves the pointer
    // alone.
    EXPECT_EQ(query.pData, nullptr);

    std::vector<unsigned char> small(2, 0xAA);
    query.pData = small.data();
    // Two bytes of room for a four-byte copy: the load fails and writes nothing.
    query.nDataLen = 2;
    EXPECT_EQ(Store().LoadTradeInfoBlobInfo1(&query), 0);
    EXPECT_EQ(small[0], 0xAA);

    std::vector<unsigned char> room(4);
    query.pData = room.data();
    query.nDataLen = 4;
    ASSERT_EQ(Store().LoadTradeInfoBlobInfo1(&query), 1);
    EXPECT_EQ(room, payload);

    tagTradeInfoDB other;
    other.nListType = 0;
    other.nOwner = 42;
    EXPECT_EQ(Store().LoadTradeInfoBlobInfo1(&other), 0);
    other.nListType = 1;
    other.nOwner = 43;
    EXPECT_EQ(Store().LoadTradeInfoBlobInfo1(&other), 0);

    // Keeps the length of 4 while the data pointer is null, which a save must refuse.
    tagTradeInfoDB bad = record;
    bad.pData = nullptr;
    EXPECT_EQ(Store().SaveTradeInfoBlobInfo1(&bad), 0);
}

} // namespace
