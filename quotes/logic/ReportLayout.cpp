/*
 * Rebuilds a fixed-size layout record from stored bytes whose head names its own header and total
 * size. Both sizes are checked against the stored length before they steer a copy, and header and
 * body are copied separately.
 */
#include "quotes/logic/ReportLayout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pxr9::quotes {

std::optional<ReportLayoutRecord> ReadReportLayout(const void* bytes, std::size_t length)
{
    if (bytes == nullptr || length < kReportLayoutHeaderSize)
        return std::nullopt;
    const auto* source = static_cast<const unsigned char*>(bytes);
    std::int32_t headerSize = 0;
    std::int32_t totalSize = 0;
    std::memcpy(&headerSize, source + offsetof(ReportLayoutRecord, headerSize), sizeof(headerSize));
    std::memcpy(&totalSize, source + offsetof(ReportLayoutRecord, totalSize), sizeof(totalSize));
    // Signed 64-bit, so the comparison with the 32-bit sizes mixes no signed and unsigned values.
    const auto stored = static_cast<std::int64_t>(length);
    if (headerSize <= 0 || totalSize <= 0 || headerSize > totalSize || totalSize > stored)
        return std::nullopt;
    // A zeroed record: what the stored bytes leave out stays 0.
    std::array<unsigned char, sizeof(ReportLayoutRecord)> raw{};
    // Sizes 32 and 112 copy 24 header bytes, skip 8, then take 80 body bytes from offset 32.
    const std::size_t header = std::min<std::size_t>(static_cast<std::size_t>(headerSize), kReportLayoutHeaderSize);
    const std::size_t body = std::min<std::size_t>(static_cast<std::size_t>(totalSize - headerSize),
                                                   sizeof(ReportLayoutRecord) - kReportLayoutHeaderSize);
    std::memcpy(raw.data(), source, header);
    std::memcpy(raw.data() + kReportLayoutHeaderSize, source + headerSize, body);
    ReportLayoutRecord record;
    // Overwrites the member defaults too: a body that ends before showGrid leaves it 0, not 1.
    std::memcpy(reinterpret_cast<unsigned char*>(&record), raw.data(), raw.size());
    return record;
}

} // namespace pxr9::quotes
