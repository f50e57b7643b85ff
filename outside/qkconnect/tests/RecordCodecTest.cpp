// Every gateway record survives the trip through a payload: numbers and opaque bytes as they are,
// texts and lists as values of their own.

#include "outside/qkconnect/AccountRecords.h"
#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "outside/qkconnect/RequestRecords.h"
#include "outside/qkconnect/SymbolRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pxr9::qkconnect {
namespace {

// Fills every plain byte of a record with a pattern and every owned value with a text (or list)
// that names its offset, so a swapped or lost value shows.
template <typename Record>
Record MakeSample()
{
    Record record;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&record);
    std::size_t next = 0;
    // The slots have to be sorted by offset, as the loop fills the gap in front of each and then
    // steps over its 4 bytes. Those hold the handle of an owned value; writing the pattern over
    // them would destroy it.
    for (const RecordSlot& slot : RecordLayout<Record>::kSlots) {
        for (; next < slot.offset; ++next)
            bytes[next] = static_cast<std::uint8_t>(next * 7 + 1);
        next = slot.offset + 4;
        // The text goes beyond ASCII on purpose. The last character lies outside the basic plane
        // and takes two units where wchar_t has 16 bits, so a conversion that handles single units
        // would damage it.
        if (slot.kind == SlotKind::Text)
            reinterpret_cast<RecordText*>(bytes + slot.offset)
                ->Set(L"text@" + std::to_wstring(slot.offset) + L" 黄金 \U0001F600");
        else
            reinterpret_cast<RecordDoubles*>(bytes + slot.offset)->Set({0.01, 0.5, static_cast<double>(slot.offset)});
    }
    // Fills what lies behind the last slot, or the whole record if it has no slots. The pattern
    // gives 1, 8, 15 and so on, cut to a byte: offset 37 gives 260, stored as 4. Neighbouring
    // bytes always differ.
    for (; next < sizeof(Record); ++next)
        bytes[next] = static_cast<std::uint8_t>(next * 7 + 1);
    return record;
}

// Compares the plain bytes and the owned values separately. One memcmp over the whole record would
// fail on equal records, since their slots hold different handles to equal values.
template <typename Record>
void ExpectSameRecord(const Record& expected, const Record& actual)
{
    const auto* a = reinterpret_cast<const std::uint8_t*>(&expected);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&actual);
    std::size_t next = 0;
    for (const RecordSlot& slot : RecordLayout<Record>::kSlots) {
        EXPECT_EQ(0, std::memcmp(a + next, b + next, slot.offset - next)) << "bytes before offset " << slot.offset;
        next = slot.offset + 4;
        if (slot.kind == SlotKind::Text) {
            EXPECT_EQ(reinterpret_cast<const RecordText*>(a + slot.offset)->Get(),
                      reinterpret_cast<const RecordText*>(b + slot.offset)->Get())
                << "text at " << slot.offset;
        } else {
            EXPECT_EQ(reinterpret_cast<const RecordDoubles*>(a + slot.offset)->Get(),
                      reinterpret_cast<const RecordDoubles*>(b + slot.offset)->Get())
                << "list at " << slot.offset;
        }
    }
    EXPECT_EQ(0, std::memcmp(a + next, b + next, sizeof(Record) - next)) << "bytes after the last value";
}

template <typename Record>
class RecordCodec : public ::testing::Test
{
};

using WireRecords =
    ::testing::Types<PXR9_DATA_ORDER, _st_Data2_Pos, PXR9_DATA_DEAL, PXR9_ACCOUNT_INFO, PXR9_USERLOGIN,
                     PXR9_USERLOGININFO, PXR9_DATA_SYMBOL, PXR9_GROUP_INFO, PXR9_TRADETIME_INFO, PXR9_HOLIDAY_INFO,
                     PXR9_SYMBOL_MARGIN_LEVEL, PXR9_GROUP_LIST_VERSION_ITEM, OrderCancelRecord, SimpleResponseRecord,
                     UserLogoutRecord, MarginLevelUpdateRecord, PositionUpdateRequest, ListPageRecord>;
// Runs both typed tests for each record in the list; a new record type is covered once it is added
// there.
TYPED_TEST_SUITE(RecordCodec, WireRecords);

TYPED_TEST(RecordCodec, HeadRecordRoundTrips)
{
    const TypeParam sent = MakeSample<TypeParam>();
    // Starts out zeroed, so a value that the decoder skips cannot match the pattern of the sample.
    TypeParam received;
    std::string error;
    ASSERT_TRUE(DecodePayload(EncodePayload(sent), error, received)) << error;
    ExpectSameRecord(sent, received);
}

TYPED_TEST(RecordCodec, TailRecordsRoundTripInOrder)
{
    const TypeParam first = MakeSample<TypeParam>();
    TypeParam second = MakeSample<TypeParam>();
    // Both samples are equal up to here. Flipping the last byte makes them differ, so records read
    // back in the wrong order are noticed.
    reinterpret_cast<std::uint8_t*>(&second)[sizeof(TypeParam) - 1] ^= 0xFF;
    PayloadWriter writer;
    writer.Head(ListPageRecord{1, 2, 2, 0, 2, 0});
    writer.Tail(first);
    writer.Tail(second);
    const std::vector<std::uint8_t> payload = writer.Finish();

    // There is no envelope here, so the page record alone makes up the head. The records have to
    // be read in the order they were written, and Finish fails if bytes are left over.
    PayloadReader reader(payload, sizeof(ListPageRecord));
    ListPageRecord page;
    TypeParam one;
    TypeParam two;
    ASSERT_TRUE(reader.Head(page) && reader.Tail(one) && reader.Tail(two) && reader.Finish()) << reader.Error();
    EXPECT_EQ(2u, page.count);
    ExpectSameRecord(first, one);
    ExpectSameRecord(second, two);
}

TEST(RecordCodec, CopiedRecordOwnsItsTexts)
{
    PXR9_DATA_ORDER original;
    original.symbol.Set(L"XAUUSD");
    PXR9_DATA_ORDER copy = original;
    // Changing the original after the copy shows whether the two share a value: a copied handle
    // would let the new text appear in both.
    original.symbol.Set(L"EURUSD");
    EXPECT_EQ(L"XAUUSD", copy.symbol.Get());
    EXPECT_EQ(L"EURUSD", original.symbol.Get());
}

TEST(RecordCodec, RecordsReleaseTheirValues)
{
    // The pool is shared by the whole process and may be in use already, so the test compares with
    // the count at its start and not with zero.
    auto& pool = RecordHandlePool<std::wstring>::Instance();
    const std::size_t before = pool.SlotsInUse();
    {
        PXR9_DATA_DEAL deal = MakeSample<PXR9_DATA_DEAL>();
        PXR9_DATA_DEAL copy = deal;
        PXR9_DATA_DEAL moved = std::move(copy);
        deal = moved;
        // With n slots in a deal, the sample takes n and the copy brings it to 2n. The move only
        // passes the copy's values on, and the assignment must give up the old values of deal for
        // the new ones, so it stays at 2n. A leak in either step would show as a higher count.
        EXPECT_EQ(before + 2 * RecordLayout<PXR9_DATA_DEAL>::kSlots.size(), pool.SlotsInUse());
    }
    EXPECT_EQ(before, pool.SlotsInUse());
}

TEST(RecordCodec, ZeroedRecordHasEmptyTexts)
{
    // A new record is usable as it is: its constructor leaves zeros and empty texts, without a
    // call that clears it first.
    PXR9_DATA_ORDER order;
    EXPECT_TRUE(order.symbol.IsEmpty());
    EXPECT_EQ(L"", order.Comment.Get());
    EXPECT_EQ(0u, order.id);
    EXPECT_EQ(0.0, order.price);
}

} // namespace
} // namespace pxr9::qkconnect
