#pragma once
// Builds the payload of one gateway frame. Layout, little-endian:
//   head        the fixed records of the command, one after the other (RecordBytes.h)
//   u32 length  bytes of the tail
//   tail        the values of the head's records, then the records added with Tail() (each with
//               its values right after it), then raw bytes
// The frame schema checks that the head is complete and the length matches; PayloadReader checks
// everything inside.

#include "outside/qkconnect/RecordBytes.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pxr9::qkconnect {

class PayloadWriter final
{
public:
    template <WireRecord Record>
    void Head(const Record& record)
    {
        EncodeRecordBytes(reinterpret_cast<const std::uint8_t*>(&record), sizeof record, RecordLayout<Record>::kSlots,
                          m_head, m_headValues);
    }
    template <WireRecord Record>
    void Tail(const Record& record)
    {
        std::vector<std::uint8_t> values;
        EncodeRecordBytes(reinterpret_cast<const std::uint8_t*>(&record), sizeof record, RecordLayout<Record>::kSlots,
                          m_tail, values);
        m_tail.insert(m_tail.end(), values.begin(), values.end());
    }
    void TailBytes(std::span<const std::uint8_t> bytes);
    void TailBytes(std::string_view bytes);

    [[nodiscard]] std::vector<std::uint8_t> Finish() const;

private:
    std::vector<std::uint8_t> m_head;
    std::vector<std::uint8_t> m_headValues;
    std::vector<std::uint8_t> m_tail;
};

// The payload of head records only.
template <WireRecord... Records>
[[nodiscard]] std::vector<std::uint8_t> EncodePayload(const Records&... records)
{
    PayloadWriter writer;
    (writer.Head(records), ...);
    return writer.Finish();
}

} // namespace pxr9::qkconnect
