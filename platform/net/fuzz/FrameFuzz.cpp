// Feeds arbitrary bytes to the frame decoder in pieces of varying size and checks that every frame
// it hands out is well-formed and re-encodes to exactly the bytes it was read from.

#include "platform/net/FrameDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMaxFrameSize = 4096;

const pxr9::net::FrameSchema& Schema()
{
    using pxr9::net::RecordShape;
    static const pxr9::net::FrameSchema schema = [] {
        pxr9::net::FrameSchema s;
        s.Add(1, RecordShape::Fixed(0));
        s.Add(2, RecordShape::Fixed(12));
        s.Add(3, RecordShape::Counted(8, 4, RecordShape::CountWidth::UInt16, 8, 400));
        s.Add(4, RecordShape::Counted(16, 12, RecordShape::CountWidth::Int32, 28, 100));
        return s;
    }();
    return schema;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the piece size, so the fuzzer explores frames split at every position.
    const std::size_t piece = 1 + data[0] % 32;
    const std::uint8_t* stream = data + 1;
    const std::size_t streamSize = size - 1;

    pxr9::net::FrameDecoder decoder(Schema(), kMaxFrameSize);
    std::vector<std::uint8_t> reencoded;
    pxr9::net::Frame frame;
    bool failed = false;
    for (std::size_t offset = 0; offset < streamSize && !failed; offset += piece) {
        const std::size_t length = std::min(piece, streamSize - offset);
        decoder.Append(std::span<const std::uint8_t>(stream + offset, length));
        for (;;) {
            const auto status = decoder.Next(frame);
            if (status == pxr9::net::FrameDecoder::Status::NeedMore)
                break;
            if (status == pxr9::net::FrameDecoder::Status::Error) {
                failed = true;
                break;
            }
            if (Schema().Check(frame.command, frame.payload) != pxr9::net::FrameError::None)
                std::abort();
            const auto bytes = pxr9::net::EncodeFrame(frame.command, frame.sequence, frame.payload);
            if (bytes.size() > kMaxFrameSize)
                std::abort();
            reencoded.insert(reencoded.end(), bytes.begin(), bytes.end());
        }
        if (decoder.BufferedBytes() > kMaxFrameSize + piece)
            std::abort();
    }
    if (reencoded.size() > streamSize || !std::equal(reencoded.begin(), reencoded.end(), stream))
        std::abort();
    return 0;
}
