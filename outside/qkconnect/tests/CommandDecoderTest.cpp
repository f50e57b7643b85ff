// Every command code of the trade server decodes into its class, the schema of the trade channel
// agrees with the decoder, and a payload that does not decode yields no command.

#include "outside/qkconnect/CommandDecoder.h"
#include "outside/qkconnect/GatewayCommands.h"
#include "outside/qkconnect/GatewaySchemas.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "platform/net/LittleEndian.h"

#include <gtest/gtest.h>

namespace pxr9::qkconnect {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A payload for a command of a given head size: zeros, with an empty tail. For list commands the
// zero count means an empty page.
Bytes ZeroPayload(std::size_t headSize)
{
    // The head size already includes the 4 bytes of the envelope. The 4 bytes added here are the
    // length of the tail, which stays 0, so a head of 4 gives a payload of 8 bytes.
    Bytes payload(headSize + 4, 0);
    net::StoreLittleEndian<std::uint32_t>(payload.data(), 42); // the envelope's sequence
    return payload;
}

TEST(CommandDecoder, DecodesEveryKnownCodeThatTheSchemaAccepts)
{
    // A code added to the table or dropped from it fails here first, so this number changes
    // together with the table.
    ASSERT_EQ(47u, KnownCommandShapes().size()); // every code of the dispatch table
    for (const CommandShape& shape : KnownCommandShapes()) {
        const Bytes payload = ZeroPayload(shape.headSize);
        // Schema and decoder get the same bytes, so a head size on which the two disagree fails
        // for that code, which is printed in hex.
        EXPECT_EQ(net::FrameError::None, TradeClientBoundSchema().Check(shape.code, payload)) << std::hex << shape.code;
        std::string error;
        const std::unique_ptr<CCommand> command = DecodeCommand(shape.code, payload, error);
        ASSERT_TRUE(command) << std::hex << shape.code << ": " << error;
        EXPECT_EQ(shape.code, command->GetCode());
        EXPECT_EQ(42u, command->GetSequence());
    }
}

TEST(CommandDecoder, GivesTheRecordsOfACommand)
{
    PXR9_DATA_ORDER order;
    order.id = 100001;
    order.symbol.Set(L"XAUUSD");
    order.volume = 0.5;
    std::string error;
    // 257 is 0x0101: a sequence cut down to one byte would come back as 1 and fail the last check.
    const auto command = DecodeCommand(CMD_ORDER_ADD, EncodePayload(CommandEnvelope{257}, order), error);
    ASSERT_TRUE(command) << error;
    PXR9_DATA_ORDER decoded;
    // The cast is unchecked and holds only as long as CMD_ORDER_ADD decodes into CPendOrderAckCmd.
    ASSERT_TRUE(static_cast<const CPendOrderAckCmd&>(*command).GetOrderInfo(decoded));
    EXPECT_EQ(100001u, decoded.id);
    EXPECT_EQ(L"XAUUSD", decoded.symbol.Get());
    EXPECT_EQ(257u, command->GetSequence());
}

TEST(CommandDecoder, GivesTheRecordsOfAListPage)
{
    PayloadWriter writer;
    writer.Head(CommandEnvelope{});
    // In order: not finished, offset 7 after this page, 9 records in all, page starting at 5, 2
    // records in it. 5 + 2 gives the 7, and the count has to match the two Tail calls below.
    writer.Head(ListPageRecord{0, 7, 9, 5, 2, 0});
    PXR9_DATA_DEAL deal;
    deal.id = 1;
    writer.Tail(deal);
    deal.id = 2;
    deal.Comment.Set(L"second");
    writer.Tail(deal);
    std::string error;
    const auto command = DecodeCommand(CMD_DEAL_TODAY_LIST, writer.Finish(), error);
    ASSERT_TRUE(command) << error;
    const auto& page = static_cast<const CDealTodayListAckCmd&>(*command);
    PXR9_DATA_DEALTODAYLIST list;
    ASSERT_TRUE(page.GetList(list));
    ASSERT_EQ(2u, list.deals.size());
    EXPECT_EQ(2u, list.deals[1].id);
    EXPECT_EQ(L"second", list.deals[1].Comment.Get());
    // uSize is the count of this page and uTotal that of the whole list, so 2 and 9 differ on a
    // page that is not the only one.
    EXPECT_EQ(2, list.uSize);
    EXPECT_EQ(9, list.uTotal);
    EXPECT_EQ(0u, page.GetFinished());
    EXPECT_EQ(7u, page.GetOffset());
}

TEST(CommandDecoder, RefusesUnknownCodesAndMalformedContent)
{
    struct Case
    {
        const char* name;
        std::uint16_t code;
        Bytes payload;
    };
    Bytes countBeyond = ZeroPayload(CListAckCmd<PXR9_DATA_DEAL>::kHeadSize);
    // The page record follows the 4 bytes of the envelope, hence the 4 in front of the field's
    // offset. A million records cannot fit into an empty tail, so the count alone has to be
    // refused.
    net::StoreLittleEndian<std::uint32_t>(countBeyond.data() + 4 + offsetof(ListPageRecord, count), 1000000);
    // Here the tail is consistent in itself: it says 10 bytes and has 10. Only the one record
    // promised by the count does not fit, so the refusal has to come from reading the record, not
    // from the check of the tail's length.
    Bytes recordCut = ZeroPayload(CListAckCmd<PXR9_DATA_DEAL>::kHeadSize);
    net::StoreLittleEndian<std::uint32_t>(recordCut.data() + 4 + offsetof(ListPageRecord, count), 1);
    recordCut.resize(recordCut.size() + 10);
    net::StoreLittleEndian<std::uint32_t>(recordCut.data() + CListAckCmd<PXR9_DATA_DEAL>::kHeadSize, 10);
    // The login answer has its proper size and its code is known to the trade schema, yet
    // DecodeCommand must yield nothing for it. The two record cases miss the size by one byte in
    // either direction, so a check for a minimum size would not be enough.
    const Case cases[] = {
        {"unknown code", 0x7777, ZeroPayload(4)},
        {"login answer is no queued command", CMD_USER_LOGIN2, ZeroPayload(4 + sizeof(PXR9_USERLOGININFO))},
        {"record one byte short", CMD_ORDER_ADD, ZeroPayload(4 + sizeof(PXR9_DATA_ORDER) - 1)},
        {"record one byte long", CMD_SERVER_GET_TIME, ZeroPayload(4 + sizeof(ServerTimeRecord) + 1)},
        {"list count beyond the payload", CMD_DEAL_TODAY_LIST, countBeyond},
        {"list record cut", CMD_DEAL_TODAY_LIST, recordCut},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeCommand(c.code, c.payload, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(CommandDecoder, SchemasKnowTheirDirections)
{
    // The login code is used in both directions, as request and as answer, while a simple response
    // only goes to the client and client data only to the server. That is why each channel has one
    // schema for each direction.
    EXPECT_TRUE(TradeClientBoundSchema().Knows(CMD_USER_LOGIN2));
    EXPECT_TRUE(TradeServerBoundSchema().Knows(CMD_USER_LOGIN2));
    EXPECT_FALSE(TradeServerBoundSchema().Knows(CMD_SIMPLE_RESPONSE));
    EXPECT_FALSE(TradeClientBoundSchema().Knows(CMD_CLIENT_DATA));
    EXPECT_TRUE(MarketClientBoundSchema().Knows(CMD_PUSH_MESSAGE));
    EXPECT_FALSE(MarketClientBoundSchema().Knows(CMD_ORDER_ADD));
    EXPECT_TRUE(MarketServerBoundSchema().Knows(CMD_CLIENT_DATA));
}

} // namespace
} // namespace pxr9::qkconnect
