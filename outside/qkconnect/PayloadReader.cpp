/*
 * Splits a payload into a head cursor and a tail cursor once its sizes agree, and holds on to the
 * first failure met while reading either.
 */
#include "outside/qkconnect/PayloadReader.h"

#include "platform/net/LittleEndian.h"

namespace pxr9::qkconnect {

PayloadReader::PayloadReader(std::span<const std::uint8_t> payload, std::size_t headSize)
{
    if (payload.size() < headSize + 4) {
        Reject("payload shorter than its head");
        return;
    }
    const std::uint32_t tailSize = net::LoadLittleEndian<std::uint32_t>(payload.data() + headSize);
    // The size check above keeps this subtraction from wrapping. With a 12-byte head, a 20-byte
    // payload must announce a tail of 4.
    if (payload.size() - headSize - 4 != tailSize) {
        Reject("payload length does not match its tail");
        return;
    }
    m_head = ByteCursor(payload.first(headSize));
    m_tail = ByteCursor(payload.subspan(headSize + 4));
}

bool PayloadReader::TailBytes(std::size_t count, std::string& out)
{
    std::span<const std::uint8_t> bytes;
    if (!Ok())
        return false;
    if (!m_tail.Take(count, bytes))
        return Reject("bytes run past the payload");
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

bool PayloadReader::Finish()
{
    if (!Ok())
        return false;
    if (m_head.Remaining() != 0 || m_tail.Remaining() != 0)
        return Reject("payload has bytes left over");
    return true;
}

// The values come from m_tail whichever cursor supplied the bytes, so records must be read in the
// order they were written.
bool PayloadReader::Decode(std::span<const std::uint8_t> bytes, std::span<const RecordSlot> slots, std::uint8_t* record)
{
    std::string why;
    if (!DecodeRecordBytes(bytes, slots, record, m_tail, why))
        return Reject(why);
    return true;
}

bool PayloadReader::Reject(std::string why)
{
    // The reason must not be empty, because Ok() tests just this text.
    if (m_error.empty())
        m_error = std::move(why);
    return false;
}

} // namespace pxr9::qkconnect
