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
#include <utility>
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

// A pane of the intraday and tick charts' blocks: its index, whether it is shown, its share of the
// height.
struct SavedPane
{
    std::int32_t index = 0;
    std::int32_t shown = 1;
    double weight = 3.0;
};
static_assert(sizeof(SavedPane) == 16);

// The pane indicators of a block, under the chart's own tag: a record a name in pane order from
// pane 1 on, each {i32 pane number - 1, i32 the name's byte length} followed by the name.
[[nodiscard]] int GetPaneIndicatorsSize(std::span<const CString> names);
void WritePaneIndicators(StateRecordWriter& writer, std::int32_t tag, std::span<const CString> names);
// The pane number - 1 (1 when the record is too short to hold one) and the name of one record.
[[nodiscard]] std::pair<int, CString> ReadPaneIndicator(std::span<const std::uint8_t> data,
                                                        std::span<const std::uint8_t> text);

// Copies as much of a record's data as the tag's layout has over the defaults in `data`.
template <typename Data>
void CopyStateData(std::span<const std::uint8_t> recordData, Data& data)
{
    std::memcpy(&data, recordData.data(), std::min(recordData.size(), sizeof(Data)));
}

} // namespace pxr9::intraday
