// The payload reader refuses every payload that is not exactly what the command holds, without
// reading past its end.

#include "outside/qkconnect/AckRecords.h"
#include "outside/qkconnect/OrderRecords.h"
#include "outside/qkconnect/PayloadReader.h"
#include "outside/qkconnect/PayloadWriter.h"
#include "outside/qkconnect/SymbolRecords.h"
#include "platform/net/LittleEndian.h"

#include <gtest/gtest.h>

#include <functional>

namespace pxr9::qkconnect {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The well-formed payload that the tests start from: the envelope, the response record, the length
// of the tail and the tail with the text "done".
Bytes ResponsePayload()
{
    SimpleResponseRecord response;
    response.command = 0x1701;
    response.comment.Set(L"done");
    return EncodePayload(CommandEnvelope{5}, response);
}

// The places where the cases do their damage: the slot in the head that holds the length of the
// comment, and the length of the tail right behind the head. Both depend on ResponsePayload
// writing the envelope first and the response second.
constexpr std::size_t kCommentSlot = sizeof(CommandEnvelope) + offsetof(SimpleResponseRecord, comment);
constexpr std::size_t kTailLength = sizeof(CommandEnvelope) + sizeof(SimpleResponseRecord);

TEST(PayloadReader, ReadsAWellFormedPayload)
{
    CommandEnvelope envelope;
    SimpleResponseRecord response;
    std::string error;
    ASSERT_TRUE(DecodePayload(ResponsePayload(), error, envelope, response)) << error;
    EXPECT_EQ(5u, envelope.sequence);
    EXPECT_EQ(L"done", response.comment.Get());
}

TEST(PayloadReader, RefusesMalformedPayloads)
{
    struct Case
    {
        const char* name;
        std::function<void(Bytes&)> damage;
    };
    // The tail cases make the stated length disagree with the bytes that follow. The text cases
    // leave the tail as it is and change only the length in the comment's slot: 100 asks for more
    // than the tail has, while 1 takes only part of "done" and leaves bytes that no value claims.
    const Case cases[] = {
        {"empty", [](Bytes& p) { p.clear(); }},
        {"head cut short", [](Bytes& p) { p.resize(kCommentSlot); }},
        {"tail length missing", [](Bytes& p) { p.resize(kTailLength); }},
        {"tail longer than said", [](Bytes& p) { p.push_back(0); }},
        {"tail shorter than said", [](Bytes& p) { p.pop_back(); }},
        {"text longer than the tail",
         [](Bytes& p) { net::StoreLittleEndian<std::uint32_t>(p.data() + kCommentSlot, 100); }},
        {"text beyond the limit",
         [](Bytes& p) { net::StoreLittleEndian<std::uint32_t>(p.data() + kCommentSlot, 0xFFFFFFFF); }},
        {"bytes left over after the text",
         [](Bytes& p) { net::StoreLittleEndian<std::uint32_t>(p.data() + kCommentSlot, 1); }},
    };
    for (const Case& c : cases) {
        Bytes payload = ResponsePayload();
        c.damage(payload);
        CommandEnvelope envelope;
        SimpleResponseRecord response;
        std::string error;
        EXPECT_FALSE(DecodePayload(payload, error, envelope, response)) << c.name;
        // A refusal has to come with a reason, not only with false.
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(PayloadReader, RefusesAListOfDoublesBeyondThePayload)
{
    PXR9_DATA_SYMBOL symbol;
    symbol.volumes.Set({0.01, 1.0});
    Bytes payload = EncodePayload(symbol);
    // The symbol is written without an envelope, so the field's own offset is its place in the
    // payload. The tail holds two doubles; a count of 3 asks for 8 bytes more than there are.
    net::StoreLittleEndian<std::uint32_t>(payload.data() + offsetof(PXR9_DATA_SYMBOL, volumes), 3);
    PXR9_DATA_SYMBOL decoded;
    std::string error;
    EXPECT_FALSE(DecodePayload(payload, error, decoded));
}

TEST(PayloadReader, KeepsTheFirstFailure)
{
    // Two bytes cannot hold a head of 8, so the reader has failed before Reject is called. Reject
    // still returns false but must not replace the first reason, which is the one that explains
    // the failure.
    PayloadReader reader(Bytes{1, 2}, 8);
    CommandEnvelope envelope;
    EXPECT_FALSE(reader.Head(envelope));
    EXPECT_FALSE(reader.Reject("later"));
    EXPECT_EQ("payload shorter than its head", reader.Error());
}

} // namespace
} // namespace pxr9::qkconnect
