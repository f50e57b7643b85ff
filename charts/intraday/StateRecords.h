#pragma once
// The record format of the charts' state blocks: records back to back, each
// {i32 total length, i32 data length, i32 tag, data, UTF-16 text with its zero for tags that carry
// one}, all little-endian, with no block header. The K-line, intraday and tick charts each keep
// their own tags over this one format.
//
// The walk never reads outside the block: a record whose total length is shorter than its head
// or runs past the block's end ends it (the records before it were given out).

#include "platform/core/CString.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

namespace pxr9::intraday {

inline constexpr int kStateRecordHead = 12;

// Byte length of a text with its terminating zero in UTF-16.
[[nodiscard]] int StateTextBytes(const CString& text);
// The text of a record: UTF-16 units up to the first zero or the record's end.
[[nodiscard]] CString ReadStateText(std::span<const std::uint8_t> text);

class StateRecordWriter
{
public:
    template <typename Data>
    void Record(std::int32_t tag, const Data& data, const CString* text = nullptr)
    {
        RecordBytes(tag, &data, sizeof(Data), text);
    }
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void RecordBytes(std::int32_t tag, const void* data, std::size_t size, const CString* text);
    void Bytes(const void* data, std::size_t size);

    std::vector<std::uint8_t> m_bytes;
};

// Gives each record's tag, data and trailing bytes to `apply`; false when a record did not fit.
using StateRecordVisitor =
    std::function<void(std::int32_t tag, std::span<const std::uint8_t> data, std::span<const std::uint8_t> text)>;
bool WalkStateRecords(std::span<const std::uint8_t> block, const StateRecordVisitor& apply);

// Copies as much of a record's data as the tag's layout has over the defaults in `data`.
template <typename Data>
void CopyStateData(std::span<const std::uint8_t> recordData, Data& data)
{
    std::memcpy(&data, recordData.data(), std::min(recordData.size(), sizeof(Data)));
}

} // namespace pxr9::intraday
