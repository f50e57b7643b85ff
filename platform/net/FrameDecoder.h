#pragma once
// Turns a byte stream into frames. Bytes are appended as they arrive, in pieces of any size;
// Next() hands out each complete frame once. The header is checked as soon as it is complete (so
// an oversized or unknown frame is refused before its payload arrives), the record when the whole
// frame is there. The first bad frame puts the decoder into a lasting error state: the stream can
// no longer be trusted, and the connection that carried it is to be closed.

#include "platform/net/Frame.h"
#include "platform/net/FrameSchema.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pxr9::net {

class FrameDecoder final
{
public:
    enum class Status
    {
        Frame,    // a frame was taken out
        NeedMore, // no complete frame yet
        Error,    // the stream is bad; see GetError()
    };

    // The schema must outlive the decoder.
    FrameDecoder(const FrameSchema& schema, std::size_t maxFrameSize);

    void Append(std::span<const std::uint8_t> bytes);
    Status Next(Frame& frame);

    [[nodiscard]] FrameError GetError() const { return m_error; }
    // Bytes received but not yet handed out in a frame.
    [[nodiscard]] std::size_t BufferedBytes() const { return m_buffer.size() - m_readPos; }

private:
    Status Fail(FrameError error);
    void Compact();

    const FrameSchema& m_schema;
    const std::size_t m_maxFrameSize;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_readPos = 0; // start of the first frame not yet handed out
    FrameError m_error = FrameError::None;
};

} // namespace pxr9::net
