/*
 * Keeps the header of a stored list in step with the records behind it. BeginProtocolList() writes
 * the header into an empty buffer, the append template adds the records, and EndProtocolList()
 * then brings count and length up to date, so the two calls belong together. OpenProtocolList()
 * goes the other way and hands out a cursor only when the header fits the buffer and the caller's
 * record type.
 */
#include "outside/qkconnect/ProtocolListBuffer.h"

#include <cstring>

namespace pxr9::qkconnect {
namespace {

constexpr char kMagic[4] = {'Q', 'K', 'L', 'B'};

void WriteHeader(std::vector<std::uint8_t>& buffer, const ProtocolListHeader& header)
{
    std::memcpy(buffer.data(), &header, sizeof header);
}

} // namespace

ProtocolListHeader ReadProtocolListHeader(std::span<const std::uint8_t> buffer)
{
    ProtocolListHeader header;
    if (buffer.size() >= sizeof header)
        std::memcpy(&header, buffer.data(), sizeof header);
    return header;
}

namespace detail {

void BeginProtocolList(std::vector<std::uint8_t>& buffer, ProtocolListKind kind, std::size_t recordSize)
{
    // A later page continues the list under the header already there.
    if (!buffer.empty())
        return;
    ProtocolListHeader header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kProtocolListVersion;
    header.kind = static_cast<std::uint16_t>(kind);
    header.recordSize = static_cast<std::uint32_t>(recordSize);
    header.length = sizeof header;
    buffer.resize(sizeof header);
    WriteHeader(buffer, header);
}

void EndProtocolList(std::vector<std::uint8_t>& buffer, std::uint32_t added, std::uint32_t total)
{
    ProtocolListHeader header = ReadProtocolListHeader(buffer);
    // Count adds up over the pages while total is replaced: pages of 200 and 50 records leave a
    // count of 250.
    header.count += added;
    header.total = total;
    header.length = static_cast<std::uint32_t>(buffer.size());
    WriteHeader(buffer, header);
}

bool OpenProtocolList(std::span<const std::uint8_t> buffer, ProtocolListKind kind, std::size_t recordSize,
                      ByteCursor& cursor, std::uint32_t& count, std::string& error)
{
    if (buffer.size() < sizeof(ProtocolListHeader)) {
        error = "stored list shorter than its header";
        return false;
    }
    const ProtocolListHeader header = ReadProtocolListHeader(buffer);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kProtocolListVersion ||
        header.kind != static_cast<std::uint16_t>(kind) || header.recordSize != recordSize) {
        error = "stored list of another kind or layout";
        return false;
    }
    if (header.length != buffer.size()) {
        error = "stored list length does not match its header";
        return false;
    }
    // Dividing avoids a product that could overflow. A 1066-byte buffer has room for at most 10
    // records of 100 bytes, and testing this here stops a false count before the caller allocates
    // that many records.
    if (header.count > kMaxProtocolListRecords || header.count > (buffer.size() - sizeof header) / recordSize) {
        error = "stored list holds too many records";
        return false;
    }
    count = header.count;
    cursor = ByteCursor(buffer.subspan(sizeof header));
    return true;
}

} // namespace detail
} // namespace pxr9::qkconnect
