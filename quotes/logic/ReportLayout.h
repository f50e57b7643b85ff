#pragma once
// ReportLayoutRecord: the quote board's saved state inside a page layout, 104 bytes of
// little-endian 32-bit integers behind the 24-byte head every saved pane state starts with.
// ReadReportLayout takes a stored record apart safely: the lengths it names must fit the bytes
// that were stored.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace pxr9::quotes {

struct ReportLayoutRecord
{
    std::int32_t kind = 1;
    std::int32_t sequence = 0;
    std::int32_t headerSize = 24;
    std::int32_t totalSize = 104;
    std::int32_t maximised = 0;
    std::int32_t linked = 0;
    std::int32_t pagePosition = 0;
    std::int32_t reserved28 = 0;
    std::int32_t reserved32 = 0;
    std::int32_t focusedCode = 0;
    std::int32_t requestFirstRow = 0;
    std::int32_t requestRowCount = 0;
    std::int32_t requestSortField = 0;
    std::int32_t requestSortDirection = 1;
    std::int32_t scrollRow = 0;
    std::int32_t pageFirstRow = 0;
    std::int32_t reserved64[7]{};
    std::int32_t showGrid = 1;
    std::int32_t reserved96 = 0;
    std::int32_t selectedCell = 0;
};
static_assert(sizeof(ReportLayoutRecord) == 104);
static_assert(offsetof(ReportLayoutRecord, focusedCode) == 36);
static_assert(offsetof(ReportLayoutRecord, showGrid) == 92);

inline constexpr std::int32_t kReportLayoutHeaderSize = 24;

// The record stored in `length` bytes, zero-padded when it is shorter than 104 bytes; nothing when
// the bytes are too few for the head, or when the head names a header or total size that is not
// positive, exceeds the stored bytes or puts the header beyond the total.
[[nodiscard]] std::optional<ReportLayoutRecord> ReadReportLayout(const void* bytes, std::size_t length);

} // namespace pxr9::quotes
