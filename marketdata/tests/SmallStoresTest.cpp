/*
 * Tests the smaller stores behind the CData hub: buy and sell depth, special codes, list positions
 * and the watch list blocks with their saved form. A MarketSandbox is set up before the hub is
 * used. Change notices are posted, so a test registers a RecordingWindow, makes its changes, calls
 * Pump and only then counts what arrived. The saving tests also open a CStashbook database per
 * account and check which account's store the blocks in memory may be written to.
 */
#include "testsupport/MarketTestSupport.h"
#include "foundation/WatchListDefaults.h"

#include "marketdata/BuySellData.h"
#include "marketdata/Data.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/DeepReportData.h"
#include "marketdata/ListPositionIndex.h"
#include "marketdata/MarketData.h"
#include "marketdata/ZiXuan.h"
#include "outside/stashbook/Stashbook.h"

#include <bit>
#include <numeric>

namespace pxr9::marketdata::testing {
namespace {

// Both prices are filled in whatever the flags say, so a test can see that the store ignores a
// side the flags do not announce.
BuySellRecord BuySell(int codeId, std::uint8_t flags, float buyPrice, float sellPrice)
{
    BuySellRecord record;
    std::memset(&record, 0, sizeof(record));
    record.nCodeId = codeId;
    record.nFlags = flags;
    record.buy.aLevels[0].fPrice = buyPrice;
    record.sell.aLevels[0].fPrice = sellPrice;
    return record;
}

TEST(BuySellData, KeepsThePartsEachRecordCarries)
{
    MarketSandbox sandbox;
    CBuySellData& store = CData::GetInstance()->GetBuySellData();
    RecordingWindow window;
    store.AddWnd(window.Handle());

    // With no flag set the record still creates an entry for the code, but the buy price of 9 is
    // not taken over.
    store.Save(1, BuySell(1, 0, 9, 9));
    BuySellStored stored;
    ASSERT_TRUE(store.Get(1, stored));
    EXPECT_EQ(stored.nFlags, 0);
    EXPECT_EQ(stored.buy.aLevels[0].fPrice, 0.0f);

    store.Save(1, BuySell(1, kBuySellHasBuy, 5, 9));
    // This record carries the sell side alone: its buy price of 7 is ignored, the 5 saved before
    // stays, and the two flags add up.
    store.Save(1, BuySell(1, kBuySellHasSell, 7, 6));
    ASSERT_TRUE(store.Get(1, stored));
    EXPECT_EQ(stored.buy.aLevels[0].fPrice, 5.0f);
    EXPECT_EQ(stored.sell.aLevels[0].fPrice, 6.0f);
    EXPECT_EQ(stored.nFlags, kBuySellHasBuy | kBuySellHasSell);
    Pump();
    // One notice per save, each with the code id as its LPARAM, including the save that carried
    // neither side.
    EXPECT_EQ(window.Of(DN_BUYSELL), (std::vector<LPARAM>{1, 1, 1}));
}

TEST(DeepReportData, StartsWithItsSpecialCodes)
{
    MarketSandbox sandbox;
    CDeepReportData& store = *CDeepReportData::GetInstance();
    EXPECT_EQ(store.GetRiseFallColorFlag(), 1);
    EXPECT_TRUE(store.IsSpecialCode(L"CLWTI"));
    EXPECT_FALSE(store.IsSpecialCode(L"XAU"));
}

TEST(DataHub, InitGivesTheQuoteBoardListsTheirPositionMapsAndKeepsFilledOnes)
{
    MarketSandbox sandbox;
    CData& hub = *CData::GetInstance();
    pxr9::marketdata::ListPositionIndex& lists = hub.GetListPositions();
    EXPECT_TRUE(lists.GetListKeys().empty());
    // Filled before Init so that the test can tell adding missing lists from replacing present
    // ones: position 3 of code 7 must still be there afterwards.
    lists.ReplaceList(0x80301, {{7, 3}}); // a list the board has already shown

    EXPECT_TRUE(hub.Init());
    EXPECT_EQ(lists.GetListKeys(), (std::vector<int>{255, 0x80301, 0x80302, 0x80303, 0x80304, 0x80305}));
    EXPECT_EQ(lists.GetPosition(0x80301, 7), 3);
    EXPECT_FALSE(lists.GetPosition(0x80302, 7));
    EXPECT_TRUE(CMarketData::IsInvalidValue(std::bit_cast<float>(CMarketData::kInvalidMarkerBits)));
}

class ZiXuanTest : public ::testing::Test
{
protected:
    // Declared before the watch list because members are built in this order, and the reference
    // below is taken from the hub that the sandbox prepares.
    MarketSandbox sandbox;
    CZiXuan& watchList = CData::GetInstance()->GetZiXuan();
};

TEST_F(ZiXuanTest, BlockLimitsAndProtectedNames)
{
    watchList.Init();
    EXPECT_TRUE(watchList.HasBlock(CZiXuan::kHeldBlockName));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(watchList.AddBlock(CString(L"B") + CString(static_cast<wchar_t>(L'0' + i))), CZiXuan::kDone);
    // B0 exists already, so kNameExists would be the answer if the name were looked at before the
    // limit.
    EXPECT_EQ(watchList.AddBlock(L"B0"), CZiXuan::kTooManyBlocks); // the count is checked first
    EXPECT_EQ(watchList.RemoveBlock(CZiXuan::kHeldBlockName), CZiXuan::kProtectedName);
    EXPECT_EQ(watchList.RemoveBlock(CZiXuan::kWatchBlockName), CZiXuan::kProtectedName);
    EXPECT_EQ(watchList.RemoveBlock(L"none"), CZiXuan::kNoSuchBlock);
    EXPECT_EQ(watchList.RenameBlock(L"B0", L"B1"), CZiXuan::kNameExists);
    EXPECT_EQ(watchList.RenameBlock(L"B0", L"C0"), CZiXuan::kDone);
    EXPECT_EQ(watchList.RemoveCode(CZiXuan::kHeldBlockName, 1), CZiXuan::kHeldBlock);
}

TEST_F(ZiXuanTest, OrdinaryBlocksHoldFiftyCodes)
{
    watchList.Init();
    watchList.AddBlock(L"mine");
    std::vector<UINT> sixty(60);
    std::iota(sixty.begin(), sixty.end(), 1u);
    RecordingWindow window;
    watchList.AddWnd(window.Handle());
    // The first fifty codes are stored although the answer is kBlockFull; a caller must not read
    // that answer as "nothing changed".
    EXPECT_EQ(watchList.SetBlockCodes(L"mine", sixty), CZiXuan::kBlockFull);
    EXPECT_EQ(watchList.GetCodeCount(L"mine"), 50);
    EXPECT_EQ(watchList.AddCode(L"mine", 99), CZiXuan::kBlockFull);
    // The limit of fifty does not apply to the held block, which takes all sixty codes.
    EXPECT_EQ(watchList.SetBlockCodes(CZiXuan::kHeldBlockName, sixty), CZiXuan::kDone);
    EXPECT_EQ(watchList.GetCodeCount(CZiXuan::kHeldBlockName), 60);
    Pump();
    // Two notices for three calls: the shortened fill and the held block's fill each post one, the
    // refused AddCode none.
    EXPECT_EQ(window.Count(DN_ZIXUAN_CODES), 2);
}

TEST_F(ZiXuanTest, AddingAPresentCodePostsNothing)
{
    watchList.AddBlock(L"mine");
    RecordingWindow window;
    watchList.AddWnd(window.Handle());
    EXPECT_EQ(watchList.AddCode(L"mine", 5), CZiXuan::kDone);
    EXPECT_EQ(watchList.AddCode(L"mine", 5), CZiXuan::kDone);
    // Code 0 is answered with kDone like a repeated code, and it posts nothing either.
    EXPECT_EQ(watchList.AddCode(L"mine", 0), CZiXuan::kDone);
    Pump();
    EXPECT_EQ(window.Count(DN_ZIXUAN_CODES), 1);
}

TEST_F(ZiXuanTest, MovesAndStepsThroughCodes)
{
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {1, 2, 3, 4});
    // The last argument is a position counted from 0 in the resulting list: 4 is taken out and put
    // at position 1, which gives 1, 4, 2, 3.
    watchList.MoveCode(L"mine", 4, 1);
    std::vector<int> codes;
    watchList.GetCodes(L"mine", codes);
    EXPECT_EQ(codes, (std::vector<int>{1, 4, 2, 3}));
    // A position past the end means the end, so 1 moves behind 3.
    watchList.MoveCode(L"mine", 1, 10);
    codes.clear();
    watchList.GetCodes(L"mine", codes);
    EXPECT_EQ(codes, (std::vector<int>{4, 2, 3, 1}));
    // Stepping wraps round at both ends: after the last code comes the first, and before the first
    // comes the last.
    EXPECT_EQ(watchList.GetNextCode(L"mine", 1), 4);
    EXPECT_EQ(watchList.GetPrevCode(L"mine", 4), 1);
    // A code the block does not hold steps to the first code, but with an unknown block the code
    // given comes back unchanged. A position past the end gives 0.
    EXPECT_EQ(watchList.GetNextCode(L"mine", 99), 4);
    EXPECT_EQ(watchList.GetNextCode(L"none", 99), 99);
    EXPECT_EQ(watchList.GetCodeAt(L"mine", 9), 0);
}

TEST_F(ZiXuanTest, SavedBlobLeavesTheHeldBlockOut)
{
    watchList.Init();
    watchList.RemoveAllBlocks();
    watchList.AddBlock(CZiXuan::kHeldBlockName);
    watchList.AddBlock(L"one");
    watchList.AddBlock(L"two");
    watchList.SetBlockCodes(L"one", {7, 8, 9});
    watchList.SetBlockCodes(CZiXuan::kHeldBlockName, {1});
    const auto blob = watchList.BuildSavedBlob();
    // A count of 4 bytes, then 54 bytes per block and 4 per code: 4 + (54 + 3 * 4) + 54 = 124. The
    // held block adds neither bytes nor to the count.
    EXPECT_EQ(blob.size(), 124u);
    std::int32_t blocks = 0;
    std::memcpy(&blocks, blob.data(), 4);
    EXPECT_EQ(blocks, 2);
    // The first name starts right after the count, in 16-bit characters with the low byte first,
    // hence the 0 after the 'o'.
    EXPECT_EQ(blob[4], 'o');
    EXPECT_EQ(blob[5], 0);
}

// The first clear writes the blocks into the store they were restored from and empties the list;
// a second clear before the next initialisation neither writes nor empties, even of blocks restored
// from the same store since (a switched account's login restores its blocks before its hub is
// initialised).
TEST_F(ZiXuanTest, ClearSavesAndEmptiesOnlyOnce)
{
    CStashbook& store = *CStashbook::GetInstance();
    // Reads back the names in the saved blob. The first call passes no buffer and learns the size,
    // the second fetches the bytes; no entry, or a blob that cannot be parsed, gives an empty
    // list.
    const auto storedBlocks = [&store] {
        std::vector<CString> names;
        int size = 0;
        if (store.LoadUserConfigParamBlobInfo(CZiXuan::kSavedBlobType, nullptr, size) == 0)
            return names;
        std::vector<unsigned char> blob(static_cast<std::size_t>(size));
        store.LoadUserConfigParamBlobInfo(CZiXuan::kSavedBlobType, blob.data(), size);
        for (const pxr9::foundation::WatchListBlock& block :
             pxr9::foundation::ParseWatchListBlob(blob).value_or(std::vector<pxr9::foundation::WatchListBlock>{}))
            names.push_back(block.strName);
        return names;
    };
    ASSERT_EQ(store.OpenDb(L"alice"), 1);
    // Ties the blocks to the store now open. Without this call Clear would have no store to save
    // them to.
    watchList.BeginRestore();
    watchList.AddBlock(L"one");
    watchList.Clear();
    EXPECT_FALSE(watchList.HasBlock(L"one"));
    const std::vector<CString> firstSave = storedBlocks();
    EXPECT_EQ(1, std::count(firstSave.begin(), firstSave.end(), CString(L"one"))) << "the first clear";

    watchList.BeginRestore();
    watchList.AddBlock(L"two");
    watchList.Clear();
    EXPECT_TRUE(watchList.HasBlock(L"two"));
    EXPECT_EQ(storedBlocks(), firstSave) << "a second clear saved";
    // Released last, because `store` and the lambda above refer to this instance.
    CStashbook::ReleaseInstance();
}

// The blocks in memory go only into the store they were restored from: blocks made before the
// login restored any (a login that failed first) and blocks kept while another account's store
// opened leave every store as it was. A restore keeps the held symbols alone.
TEST_F(ZiXuanTest, OnlyBlocksRestoredFromTheOpenStoreAreSavedIntoIt)
{
    CStashbook& store = *CStashbook::GetInstance();
    const auto storedSize = [&store] {
        int size = 0;
        return store.LoadUserConfigParamBlobInfo(CZiXuan::kSavedBlobType, nullptr, size) != 0 ? size : 0;
    };
    ASSERT_EQ(store.OpenDb(L"alice"), 1);
    watchList.AddBlock(L"early");
    watchList.SetBlockCodes(L"early", {1, 2});
    EXPECT_FALSE(watchList.SaveToStore()) << "blocks no restore made";
    watchList.Clear();
    EXPECT_EQ(storedSize(), 0);

    watchList.Init();
    watchList.AddBlock(L"early");
    // The held code is set before the restore begins, so that the checks below can see it outlive
    // the block "early".
    watchList.SetBlockCodes(CZiXuan::kHeldBlockName, {5});
    watchList.BeginRestore();
    EXPECT_FALSE(watchList.HasBlock(L"early"));
    EXPECT_EQ(watchList.GetCodeCount(CZiXuan::kHeldBlockName), 1);
    std::vector<ZiXuanBlock> blocks;
    watchList.GetBlocks(blocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].name, CZiXuan::kHeldBlockName) << "the default block leads";
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {3});
    EXPECT_TRUE(watchList.SaveToStore());
    // The count, the empty default block and "mine" with its one code.
    constexpr int kAlicesBlob = 4 + 54 + 54 + 4;
    EXPECT_EQ(storedSize(), kAlicesBlob);

    // Only the open database changes here; the blocks in memory are still those restored from
    // alice's store.
    ASSERT_EQ(store.OpenDb(L"bob"), 1);
    watchList.SetBlockCodes(L"mine", {3, 4});
    EXPECT_FALSE(watchList.SaveToStore()) << "alice's blocks into bob's store";
    watchList.Clear();
    EXPECT_EQ(storedSize(), 0);
    ASSERT_EQ(store.OpenDb(L"alice"), 1);
    // The size tells the two states apart: with the codes 3 and 4 written it would be four bytes
    // larger.
    EXPECT_EQ(storedSize(), kAlicesBlob) << "alice's store as its own blocks left it";
    CStashbook::ReleaseInstance();
}

TEST_F(ZiXuanTest, UnknownCodesArePurged)
{
    // The dictionary must arrive before the purge, which keeps the codes found in it: 1 is known
    // and stays, 2 is not and goes.
    DeliverDict({MakeDictRecord(1, 0x080301, u"A", u"A")});
    watchList.AddBlock(L"mine");
    watchList.SetBlockCodes(L"mine", {1, 2});
    watchList.PurgeUnknownCodes();
    EXPECT_EQ(watchList.GetCodeCount(L"mine"), 1);
    // The tradable count asks the trade side about the codes left in the block, so code 1 counts
    // once it is enabled there.
    sandbox.tradeSide.Enable(1);
    EXPECT_EQ(watchList.GetTradableCount(L"mine"), 1);
}

} // namespace
} // namespace pxr9::marketdata::testing
