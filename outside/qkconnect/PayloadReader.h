#pragma once
// Reads the payload of one gateway frame (layout in PayloadWriter.h) without ever reading past its
// end. The first failure is kept: every later read fails too, and Error() says what was wrong.
// Read the head records in order, then the tail records, then Finish(), which also fails when
// bytes are left over.

#include "outside/qkconnect/ByteCursor.h"
#include "outside/qkconnect/RecordBytes.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace pxr9::qkconnect {

class PayloadReader final
{
public:
    // headSize: the bytes of the head records the command has.
    PayloadReader(std::span<const std::uint8_t> payload, std::size_t headSize);

    template <WireRecord Record>
    bool Head(Record& record)
    {
        std::span<const std::uint8_t> bytes;
        if (!Ok())
            return false;
        if (!m_head.Take(sizeof record, bytes))
            return Reject("record head too short");
        return Decode(bytes, RecordLayout<Record>::kSlots, reinterpret_cast<std::uint8_t*>(&record));
    }
    template <WireRecord Record>
    bool Tail(Record& record)
    {
        std::span<const std::uint8_t> bytes;
        if (!Ok())
            return false;
        if (!m_tail.Take(sizeof record, bytes))
            return Reject("record list runs past the payload");
        return Decode(bytes, RecordLayout<Record>::kSlots, reinterpret_cast<std::uint8_t*>(&record));
    }
    bool TailBytes(std::size_t count, std::string& out);
    bool Finish();
    // Marks the payload malformed for a reason found by the caller; returns false.
    bool Reject(std::string why);

    [[nodiscard]] bool Ok() const { return m_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return m_error; }
    [[nodiscard]] std::size_t TailRemaining() const { return m_tail.Remaining(); }

private:
    bool Decode(std::span<const std::uint8_t> bytes, std::span<const RecordSlot> slots, std::uint8_t* record);

    ByteCursor m_head;
    ByteCursor m_tail;
    std::string m_error;
};

// Reads a payload of head records only; false (reason in error) unless it holds exactly them.
template <WireRecord... Records>
bool DecodePayload(std::span<const std::uint8_t> payload, std::string& error, Records&... records)
{
    PayloadReader reader(payload, (sizeof(Records) + ... + 0));
    const bool ok = (reader.Head(records) && ...) && reader.Finish();
    error = reader.Error();
    return ok;
}

// The payload size of a command whose head holds these records: the schema's header size.
template <typename... Records>
inline constexpr std::size_t kHeadSizeOf = (sizeof(Records) + ... + 0);

} // namespace pxr9::qkconnect
