/*
 * Tests FrameDecoder together with FrameSchema, without sockets or threads. Small builders make
 * payloads and headers whose stated sizes may disagree with their real ones, and a table of such
 * streams is decoded one by one, each by a fresh decoder. The other tests cover what depends on
 * several calls: splitting the stream, waiting for missing bytes, refusing early and staying
 * failed.
 */
#include "platform/net/FrameDecoder.h"

#include "platform/net/LittleEndian.h"

#include <gtest/gtest.h>

#include <optional>

namespace pxr9::net {
namespace {

constexpr std::uint16_t kEmpty = 1;
constexpr std::uint16_t kFixed12 = 2;
constexpr std::uint16_t kPairs = 3; // u16 count at 4, 8-byte header, 8-byte items, at most 4
constexpr std::uint16_t kBars = 4;  // i32 count at 12, 16-byte header, 28-byte items, at most 100
constexpr std::size_t kMaxFrame = 4096;

// Decoders keep a reference to their schema, so each test stores the returned copy in a local
// declared before its decoders.
FrameSchema TestSchema()
{
    FrameSchema schema;
    schema.Add(kEmpty, RecordShape::Fixed(0));
    schema.Add(kFixed12, RecordShape::Fixed(12));
    schema.Add(kPairs, RecordShape::Counted(8, 4, RecordShape::CountWidth::UInt16, 8, 4));
    schema.Add(kBars, RecordShape::Counted(16, 12, RecordShape::CountWidth::Int32, 28, 100));
    return schema;
}

// The stated count and the number of items really present are separate, so a test can make them
// disagree. PairsPayload(4, 3) claims four items in 8 + 3 * 8 = 32 bytes, where four would need
// 40.
std::vector<std::uint8_t> PairsPayload(std::uint16_t count, std::size_t items)
{
    // The filler is nonzero, so a count read from the wrong offset would not pass for a small
    // valid one.
    std::vector<std::uint8_t> payload(8 + items * 8, 0xAB);
    StoreLittleEndian<std::uint16_t>(payload.data() + 4, count);
    return payload;
}

// Like PairsPayload(), with a signed count so that a negative one can be written: BarsPayload(-1,
// 0) is a bare 16-byte header.
std::vector<std::uint8_t> BarsPayload(std::int32_t count, std::size_t items)
{
    std::vector<std::uint8_t> payload(16 + items * 28, 0x11);
    StoreLittleEndian<std::int32_t>(payload.data() + 12, count);
    return payload;
}

// A frame header that announces `length` bytes, without any payload.
std::vector<std::uint8_t> HeaderOnly(std::uint32_t length, std::uint16_t command)
{
    std::vector<std::uint8_t> bytes(kFrameHeaderSize);
    StoreLittleEndian<std::uint32_t>(bytes.data(), length);
    StoreLittleEndian<std::uint16_t>(bytes.data() + 4, command);
    // The sequence follows the 4-byte length and the 2-byte command, which makes the header 10
    // bytes long.
    StoreLittleEndian<std::uint32_t>(bytes.data() + 6, 1);
    return bytes;
}

struct DecodeCase
{
    const char* name;
    std::vector<std::uint8_t> stream;
    std::optional<FrameError> error; // nullopt: one frame of the given command, then NeedMore
    std::uint16_t command = 0;
};

TEST(FrameDecoder, AcceptsWellFormedRecordsAndRejectsBadFrames)
{
    // Each bad stream is meant to break one rule. PairsPayload(5, 5) has the right size for its
    // count, so only the maximum of 4 refuses it, and the bare headers use a known command, so
    // only their length is at fault. The largest good record is 16 + 100 * 28 = 2816 bytes, 2826
    // with the frame header, which stays under kMaxFrame. A count of 0x7FFFFFFF is refused by the
    // maximum before any size is computed from it.
    const DecodeCase cases[] = {
        {"empty record", EncodeFrame(kEmpty, 1, {}), std::nullopt, kEmpty},
        {"fixed record", EncodeFrame(kFixed12, 2, std::vector<std::uint8_t>(12, 7)), std::nullopt, kFixed12},
        {"u16 counted record", EncodeFrame(kPairs, 3, PairsPayload(3, 3)), std::nullopt, kPairs},
        {"counted record without items", EncodeFrame(kBars, 4, BarsPayload(0, 0)), std::nullopt, kBars},
        {"i32 counted record at its maximum", EncodeFrame(kBars, 5, BarsPayload(100, 100)), std::nullopt, kBars},
        {"fixed record one byte short", EncodeFrame(kFixed12, 1, std::vector<std::uint8_t>(11)),
         FrameError::WrongRecordSize},
        {"fixed record one byte long", EncodeFrame(kFixed12, 1, std::vector<std::uint8_t>(13)),
         FrameError::WrongRecordSize},
        {"payload under the counted header", EncodeFrame(kPairs, 1, std::vector<std::uint8_t>(5)),
         FrameError::WrongRecordSize},
        {"count announces more items than sent", EncodeFrame(kPairs, 1, PairsPayload(4, 3)),
         FrameError::WrongRecordSize},
        {"count announces fewer items than sent", EncodeFrame(kPairs, 1, PairsPayload(1, 2)),
         FrameError::WrongRecordSize},
        {"count above the maximum", EncodeFrame(kPairs, 1, PairsPayload(5, 5)), FrameError::WrongRecordSize},
        {"negative count", EncodeFrame(kBars, 1, BarsPayload(-1, 0)), FrameError::WrongRecordSize},
        {"count overflowing the size arithmetic", EncodeFrame(kBars, 1, BarsPayload(0x7FFFFFFF, 1)),
         FrameError::WrongRecordSize},
        {"length below the header", HeaderOnly(9, kEmpty), FrameError::TooShort},
        {"zero length", HeaderOnly(0, kEmpty), FrameError::TooShort},
        {"length above the limit", HeaderOnly(kMaxFrame + 1, kEmpty), FrameError::TooLarge},
        {"length of 4 GiB", HeaderOnly(0xFFFFFFFF, kEmpty), FrameError::TooLarge},
        {"unknown command", EncodeFrame(99, 1, {}), FrameError::UnknownCommand},
    };
    const FrameSchema schema = TestSchema();
    for (const auto& c : cases) {
        // A new decoder for each case, because an error would carry over into the next one.
        FrameDecoder decoder(schema, kMaxFrame);
        decoder.Append(c.stream);
        Frame frame;
        const auto status = decoder.Next(frame);
        if (c.error) {
            EXPECT_EQ(status, FrameDecoder::Status::Error) << c.name;
            EXPECT_EQ(decoder.GetError(), *c.error) << c.name;
        } else {
            // Stops the test here, since the checks below read a frame that is filled in only on
            // success.
            ASSERT_EQ(status, FrameDecoder::Status::Frame) << c.name;
            EXPECT_EQ(frame.command, c.command) << c.name;
            // Encoding the result again compares the sequence and the payload with the input in
            // one step.
            EXPECT_EQ(EncodeFrame(frame.command, frame.sequence, frame.payload), c.stream) << c.name;
            // Shows that the frame was consumed whole and is not handed out twice.
            EXPECT_EQ(decoder.Next(frame), FrameDecoder::Status::NeedMore) << c.name;
        }
    }
}

TEST(FrameDecoder, DecodesTheSameFramesWhateverTheStreamIsSplit)
{
    // Three frames of 10, 82 and 22 bytes, 114 in all; the middle one is 10 + 16 + 2 * 28.
    std::vector<std::uint8_t> stream;
    for (const auto& frame : {EncodeFrame(kEmpty, 1, {}), EncodeFrame(kBars, 2, BarsPayload(2, 2)),
                              EncodeFrame(kFixed12, 3, std::vector<std::uint8_t>(12, 5))})
        stream.insert(stream.end(), frame.begin(), frame.end());

    const FrameSchema schema = TestSchema();
    // Piece size 1 cuts the stream at every byte, inside each header field as well; 114 delivers
    // everything in one Append().
    for (std::size_t piece = 1; piece <= stream.size(); ++piece) {
        FrameDecoder decoder(schema, kMaxFrame);
        std::vector<std::uint32_t> sequences;
        Frame frame;
        for (std::size_t offset = 0; offset < stream.size(); offset += piece) {
            // The last piece may be shorter: with size 100 the second one has only 14 bytes.
            decoder.Append(std::span(stream).subspan(offset, std::min(piece, stream.size() - offset)));
            // Loops because one piece can complete several frames.
            while (decoder.Next(frame) == FrameDecoder::Status::Frame)
                sequences.push_back(frame.sequence);
        }
        EXPECT_EQ(sequences, (std::vector<std::uint32_t>{1, 2, 3})) << "piece size " << piece;
        EXPECT_EQ(decoder.BufferedBytes(), 0u) << "piece size " << piece;
    }
}

TEST(FrameDecoder, WaitsForATruncatedFrameWithoutError)
{
    const FrameSchema schema = TestSchema();
    FrameDecoder decoder(schema, kMaxFrame);
    const auto bytes = EncodeFrame(kBars, 1, BarsPayload(1, 1));
    // Gives 53 of the 54 bytes (10 + 16 + 28), so the header passes and only the end of the
    // payload is awaited.
    decoder.Append(std::span(bytes).first(bytes.size() - 1));
    Frame frame;
    EXPECT_EQ(decoder.Next(frame), FrameDecoder::Status::NeedMore);
    EXPECT_EQ(decoder.GetError(), FrameError::None);
}

TEST(FrameDecoder, RefusesAnOversizedFrameFromItsHeaderAlone)
{
    const FrameSchema schema = TestSchema();
    FrameDecoder decoder(schema, kMaxFrame);
    // Only the 10 header bytes arrive, yet they announce 100 MiB. The length test must come before
    // the wait for the payload, or Next() would answer NeedMore.
    decoder.Append(HeaderOnly(100u << 20, kBars));
    Frame frame;
    EXPECT_EQ(decoder.Next(frame), FrameDecoder::Status::Error);
    EXPECT_EQ(decoder.GetError(), FrameError::TooLarge);
}

TEST(FrameDecoder, StaysFailedAfterABadFrame)
{
    const FrameSchema schema = TestSchema();
    FrameDecoder decoder(schema, kMaxFrame);
    // Command 99 is not in the schema, so this frame fails although its length is correct.
    decoder.Append(EncodeFrame(99, 1, {}));
    Frame frame;
    ASSERT_EQ(decoder.Next(frame), FrameDecoder::Status::Error);

    // A good frame after the bad one must change nothing: Append() returns early on a stored
    // error, so the bytes are not even buffered.
    decoder.Append(EncodeFrame(kEmpty, 2, {}));
    EXPECT_EQ(decoder.Next(frame), FrameDecoder::Status::Error);
    // Still the first error, not one caused by the later bytes.
    EXPECT_EQ(decoder.GetError(), FrameError::UnknownCommand);
    EXPECT_EQ(decoder.BufferedBytes(), 0u);
}

} // namespace
} // namespace pxr9::net
