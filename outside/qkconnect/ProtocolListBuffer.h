#pragma once
// The raw buffer in which the group symbol and trade-time list commands gather the pages of their
// list (the page buffers of CGroupListAckCmd), and which the terminal stores as it is. Layout:
//   ProtocolListHeader (66 bytes; the terminal reads length, count and total)
//   count records, each as its bytes followed by its values (RecordBytes.h)
// A stored buffer is read back with ReadProtocolList, which checks every byte, since the local
// store is outside the library's control.

#include "outside/qkconnect/ByteCursor.h"
#include "outside/qkconnect/RecordBytes.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pxr9::qkconnect {

#pragma pack(push, 1)

struct ProtocolListHeader
{
    char magic[4]{};              // "QKLB"
    std::uint16_t version = 0;    // kProtocolListVersion
    std::uint16_t kind = 0;       // ProtocolListKind
    std::uint32_t recordSize = 0; // bytes of one record, so a buffer of another layout is refused
    std::uint8_t reserved12[38]{};
    std::uint32_t length = 0; // bytes of the whole buffer
    std::uint32_t reserved54 = 0;
    std::uint32_t count = 0; // records in the buffer
    std::uint32_t total = 0; // records of the whole list, as the server counts them
};

#pragma pack(pop)

static_assert(sizeof(ProtocolListHeader) == 66);
static_assert(offsetof(ProtocolListHeader, length) == 50 && offsetof(ProtocolListHeader, count) == 58 &&
              offsetof(ProtocolListHeader, total) == 62);

enum class ProtocolListKind : std::uint16_t
{
    GroupSymbols = 0,
    GroupTradeTimes = 1,
};

inline constexpr std::uint16_t kProtocolListVersion = 1;
// The most records a stored list may hold.
inline constexpr std::uint32_t kMaxProtocolListRecords = 100000;

// The header of a buffer (zeros when the buffer is shorter than a header).
[[nodiscard]] ProtocolListHeader ReadProtocolListHeader(std::span<const std::uint8_t> buffer);

// Appends records to a buffer (creating its header when it is empty) and sets its total.
template <WireRecord Record>
void AppendProtocolList(std::vector<std::uint8_t>& buffer, ProtocolListKind kind, std::span<const Record> records,
                        std::uint32_t total);

// Reads all records of a buffer; false (reason in error, out emptied) unless the buffer is a
// complete, well-formed list of the kind.
template <WireRecord Record>
bool ReadProtocolList(std::span<const std::uint8_t> buffer, ProtocolListKind kind, std::vector<Record>& out,
                      std::string& error);

namespace detail {

void BeginProtocolList(std::vector<std::uint8_t>& buffer, ProtocolListKind kind, std::size_t recordSize);
void EndProtocolList(std::vector<std::uint8_t>& buffer, std::uint32_t added, std::uint32_t total);
// Checks the header; on success the cursor stands after it and count holds the record count.
bool OpenProtocolList(std::span<const std::uint8_t> buffer, ProtocolListKind kind, std::size_t recordSize,
                      ByteCursor& cursor, std::uint32_t& count, std::string& error);

} // namespace detail

template <WireRecord Record>
void AppendProtocolList(std::vector<std::uint8_t>& buffer, ProtocolListKind kind, std::span<const Record> records,
                        std::uint32_t total)
{
    detail::BeginProtocolList(buffer, kind, sizeof(Record));
    for (const Record& record : records) {
        std::vector<std::uint8_t> values;
        EncodeRecordBytes(reinterpret_cast<const std::uint8_t*>(&record), sizeof record, RecordLayout<Record>::kSlots,
                          buffer, values);
        buffer.insert(buffer.end(), values.begin(), values.end());
    }
    detail::EndProtocolList(buffer, static_cast<std::uint32_t>(records.size()), total);
}

template <WireRecord Record>
bool ReadProtocolList(std::span<const std::uint8_t> buffer, ProtocolListKind kind, std::vector<Record>& out,
                      std::string& error)
{
    out.clear();
    ByteCursor cursor;
    std::uint32_t count = 0;
    if (!detail::OpenProtocolList(buffer, kind, sizeof(Record), cursor, count, error))
        return false;
    std::vector<Record> records(count);
    for (Record& record : records) {
        std::span<const std::uint8_t> bytes;
        if (!cursor.Take(sizeof record, bytes)) {
            error = "stored list ends inside a record";
            return false;
        }
        if (!DecodeRecordBytes(bytes, RecordLayout<Record>::kSlots, reinterpret_cast<std::uint8_t*>(&record), cursor,
                               error))
            return false;
    }
    if (cursor.Remaining() != 0) {
        error = "stored list has bytes left over";
        return false;
    }
    out = std::move(records);
    return true;
}

} // namespace pxr9::qkconnect
