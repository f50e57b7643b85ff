/*
 * Incoming bytes collect in m_buffer, and m_readPos marks how far they have been handed out.
 * Next() tests the length and command from the header, waits for the rest of the frame, then lets
 * the schema judge the record. A failed test goes through Fail(), whose stored error stops later
 * Append() and Next() calls.
 */
#include "platform/net/FrameDecoder.h"

#include "platform/net/LittleEndian.h"

namespace pxr9::net {

FrameDecoder::FrameDecoder(const FrameSchema& schema, std::size_t maxFrameSize)
    : m_schema(schema), m_maxFrameSize(maxFrameSize)
{
}

void FrameDecoder::Append(std::span<const std::uint8_t> bytes)
{
    if (m_error != FrameError::None)
        return;
    Compact();
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

FrameDecoder::Status FrameDecoder::Next(Frame& frame)
{
    if (m_error != FrameError::None)
        return Status::Error;
    if (BufferedBytes() < kFrameHeaderSize)
        return Status::NeedMore;

    const std::uint8_t* header = m_buffer.data() + m_readPos;
    const std::uint32_t length = LoadLittleEndian<std::uint32_t>(header);
    const std::uint16_t command = LoadLittleEndian<std::uint16_t>(header + 4);
    // The length counts the header too; a smaller value would make the payload size below wrap
    // around.
    if (length < kFrameHeaderSize)
        return Fail(FrameError::TooShort);
    if (length > m_maxFrameSize)
        return Fail(FrameError::TooLarge);
    if (!m_schema.Knows(command))
        return Fail(FrameError::UnknownCommand);
    if (BufferedBytes() < length)
        return Status::NeedMore;

    const std::span<const std::uint8_t> payload(header + kFrameHeaderSize, length - kFrameHeaderSize);
    if (const FrameError error = m_schema.Check(command, payload); error != FrameError::None)
        return Fail(error);

    frame.command = command;
    frame.sequence = LoadLittleEndian<std::uint32_t>(header + 6);
    // Copied out because payload points into m_buffer, which the next Append() may shift or
    // reallocate.
    frame.payload.assign(payload.begin(), payload.end());
    m_readPos += length;
    return Status::Frame;
}

FrameDecoder::Status FrameDecoder::Fail(FrameError error)
{
    m_error = error;
    // Dropped so that BufferedBytes() is 0 once the decoder has failed.
    m_buffer.clear();
    m_readPos = 0;
    return Status::Error;
}

void FrameDecoder::Compact()
{
    // Drop handed-out frames before growing, so the buffer holds at most one partial frame plus
    // the bytes of one read.
    if (m_readPos == 0)
        return;
    m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_readPos));
    m_readPos = 0;
}

} // namespace pxr9::net
