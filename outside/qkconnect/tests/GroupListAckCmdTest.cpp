// The page buffers of the group lists: pages merge in order only, the raw buffer carries its
// length, count and total where the terminal reads them, and a stored buffer is read back only
// when it is whole and well-formed.

#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "platform/net/LittleEndian.h"

#include <gtest/gtest.h>

#include <functional>

namespace pxr9::qkconnect {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A page of the trade-time list with records start .. start + count - 1 of all.
std::unique_ptr<CGroupTradeTimeListAckCmd> TradeTimePage(std::uint32_t start, std::uint32_t count, std::uint32_t all)
{
    // For start 3, count 2 and all 5 the page is marked finished, since 3 + 2 reaches 5, and its
    // offset is 5. Its records then have the ids 4 and 5, the symbol ids 103 and 104 and the texts
    // "session 3" and "session 4".
    PayloadWriter writer;
    writer.Head(CommandEnvelope{});
    writer.Head(ListPageRecord{start + count >= all ? 1u : 0u, start + count, all, start, count, 1});
    for (std::uint32_t i = start; i < start + count; ++i) {
        PXR9_TRADETIME_INFO time;
        time.id = i + 1;
        time.symbolid = 100 + i;
        time.text29.Set(L"session " + std::to_wstring(i));
        writer.Tail(time);
    }
    std::string error;
    auto command = DecodeCommand(CMD_GROUP_TRADETIME_LIST, writer.Finish(), error);
    // The fatal ASSERT macros work only in functions that return void, so a helper with a result
    // has to use EXPECT.
    EXPECT_TRUE(command) << error;
    // Ownership moves from the base pointer to one of the concrete class, which gives the tests
    // Depack without a cast of their own.
    return std::unique_ptr<CGroupTradeTimeListAckCmd>(static_cast<CGroupTradeTimeListAckCmd*>(command.release()));
}

// The merge buffer and its counters are static members, so they outlive each command and each
// test. Resetting them before and after a test keeps a half-merged list from deciding how the next
// test's first page is received.
class GroupListAckCmdTest : public ::testing::Test
{
protected:
    void SetUp() override { CGroupTradeTimeListAckCmd::ResetBuf(); }
    void TearDown() override { CGroupTradeTimeListAckCmd::ResetBuf(); }

    static Bytes MergedBuffer()
    {
        // The pages have to come in this order, records 0 to 2 and then 3 to 4. The return value
        // is a copy, so a test can damage it without touching the static buffer.
        EXPECT_TRUE(TradeTimePage(0, 3, 5)->Depack());
        EXPECT_TRUE(TradeTimePage(3, 2, 5)->Depack());
        return CGroupTradeTimeListAckCmd::m_s_pList;
    }
};

TEST_F(GroupListAckCmdTest, MergesPagesInOrderAndRefusesOthers)
{
    EXPECT_FALSE(TradeTimePage(3, 2, 5)->Depack()); // does not start the list
    EXPECT_TRUE(CGroupTradeTimeListAckCmd::m_s_pList.empty());
    EXPECT_TRUE(TradeTimePage(0, 3, 5)->Depack());
    EXPECT_FALSE(TradeTimePage(0, 3, 5)->Depack()); // the same page again
    // The refused repeat left no trace: records 0 to 2 are counted once, and the page that starts
    // at 3 still fits.
    EXPECT_EQ(3u, CGroupTradeTimeListAckCmd::m_s_uRevSize);
    EXPECT_EQ(3u, CGroupTradeTimeListAckCmd::m_s_uOffset);
    EXPECT_TRUE(TradeTimePage(3, 2, 5)->Depack());
    EXPECT_EQ(5u, CGroupTradeTimeListAckCmd::m_s_uRevSize);
    EXPECT_EQ(5u, CGroupTradeTimeListAckCmd::m_s_uAllSize);

    // The header holds 4-byte little-endian numbers: the length of the whole buffer at 50, the
    // records merged so far at 58 and the total at 62. It ends at 62 + 4 = 66, where the first
    // record begins.
    const Bytes& buffer = CGroupTradeTimeListAckCmd::m_s_pList;
    EXPECT_EQ(buffer.size(), net::LoadLittleEndian<std::uint32_t>(buffer.data() + 50));
    EXPECT_EQ(5u, net::LoadLittleEndian<std::uint32_t>(buffer.data() + 58));
    EXPECT_EQ(5u, net::LoadLittleEndian<std::uint32_t>(buffer.data() + 62));

    CGroupTradeTimeListAckCmd::ResetBuf();
    EXPECT_TRUE(CGroupTradeTimeListAckCmd::m_s_pList.empty());
    EXPECT_EQ(0u, CGroupTradeTimeListAckCmd::m_s_uOffset);
}

TEST_F(GroupListAckCmdTest, StoredBufferYieldsTheWholeList)
{
    const Bytes buffer = MergedBuffer();
    // This command never saw a payload; DecodeEx alone has to fill it from the raw buffer.
    CGroupTradeTimeListAckCmd stored;
    ASSERT_TRUE(stored.DecodeEx(buffer));
    std::vector<PXR9_TRADETIME_INFO> list;
    ASSERT_TRUE(stored.GetList(list));
    ASSERT_EQ(5u, list.size());
    // Index 4 is the last record of the second page, so 100 + 4 and its text show that the pages
    // were joined without a gap.
    EXPECT_EQ(104u, list[4].symbolid);
    EXPECT_EQ(L"session 4", list[4].text29.Get());
}

TEST_F(GroupListAckCmdTest, RefusesDamagedStoredBuffers)
{
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // Each case breaks one thing in a good buffer of five records. The count at 58 becomes 6, one
    // more than there are, or the largest 32-bit value, which would overflow a size computed in 32
    // bits. 66 + 29 is the place in the first record where text29 keeps its length.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"header only", [](Bytes& b) { b.resize(66); }},
        {"cut inside a record", [](Bytes& b) { b.resize(b.size() - 3); }},
        {"byte added", [](Bytes& b) { b.push_back(0); }},
        {"other magic", [](Bytes& b) { b[0] = 'X'; }},
        {"other list kind", [](Bytes& b) { b[6] = 0; }},
        {"count beyond the records", [](Bytes& b) { net::StoreLittleEndian<std::uint32_t>(b.data() + 58, 6); }},
        {"huge count", [](Bytes& b) { net::StoreLittleEndian<std::uint32_t>(b.data() + 58, 0xFFFFFFFF); }},
        {"text length beyond the buffer",
         [](Bytes& b) { net::StoreLittleEndian<std::uint32_t>(b.data() + 66 + 29, 0xFFFF); }},
    };
    for (const Case& c : cases) {
        // The damage goes into a fresh copy. The static buffer is reset right after the copy is
        // taken, so the next case starts merging from nothing.
        Bytes buffer = MergedBuffer();
        CGroupTradeTimeListAckCmd::ResetBuf();
        c.damage(buffer);
        CGroupTradeTimeListAckCmd stored;
        EXPECT_FALSE(stored.DecodeEx(buffer)) << c.name;
        // The result of GetList does not matter here, only that records read before the damage do
        // not come out of a failed decode.
        std::vector<PXR9_TRADETIME_INFO> list;
        stored.GetList(list);
        EXPECT_TRUE(list.empty()) << c.name;
    }
}

TEST_F(GroupListAckCmdTest, SymbolAndTradeTimeListsKeepSeparateBuffers)
{
    ASSERT_TRUE(TradeTimePage(0, 3, 5)->Depack());
    // The fixture resets only the trade-time buffer, so this check also relies on no earlier test
    // having filled the symbol one.
    EXPECT_TRUE(CGroupSymbolListAckCmd::m_s_pList.empty());
    CGroupSymbolListAckCmd stored;
    EXPECT_FALSE(stored.DecodeEx(CGroupTradeTimeListAckCmd::m_s_pList));
}

} // namespace
} // namespace pxr9::qkconnect
