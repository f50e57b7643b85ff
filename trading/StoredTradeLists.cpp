/*
 * Packs list buffers with zlib for the local store and unpacks them again. Save and Load build the
 * record's type and owner through RecordOf, so both address the same entry. The CRC-32 is taken
 * over the uncompressed bytes, so Load can check it only after Inflate has run.
 */
#include "trading/StoredTradeLists.h"

#include "outside/stashbook/Stashbook.h"

#include <zlib.h>

#include <memory>

namespace pxr9::trading {

namespace {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    return static_cast<std::uint32_t>(crc32(crc32(0, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

tagTradeInfoDB RecordOf(const StoredListKey& key)
{
    tagTradeInfoDB record;
    record.nListType = static_cast<UINT>(key.type);
    record.nOwner = key.owner;
    return record;
}

} // namespace

std::optional<std::vector<std::uint8_t>> Inflate(std::span<const std::uint8_t> compressed, std::size_t maxBytes)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // The first size is a guess: 1,000 compressed bytes start with 4,096, 10,000 with 40,000,
    // doubled when full and capped at maxBytes.
    std::vector<std::uint8_t> out(std::min<std::size_t>(std::max<std::size_t>(compressed.size() * 4, 4096), maxBytes));
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (stream.total_out == out.size()) {
            if (out.size() >= maxBytes)
                break;
            out.resize(std::min(out.size() * 2, maxBytes));
        }
        // A resize may move the vector, so the output pointer is derived anew from total_out on
        // each pass.
        stream.next_out = out.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    // Cut-off or damaged input and output that reaches the limit leave the loop with another
    // status, so a partial list is not returned.
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.resize(produced);
    return out;
}

bool StoredTradeLists::Save(const StoredListKey& key, std::span<const std::uint8_t> buffer)
{
    // compressBound gives the worst-case size; compress2 then overwrites capacity with the real
    // length, which becomes nDataLen.
    uLongf capacity = compressBound(static_cast<uLong>(buffer.size()));
    // Filled by zlib: no need to zero it first.
    const auto compressed = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    // The fastest level: the save runs on the UI thread while the login loads, and the copy's
    // size matters little next to that (any level inflates the same way).
    if (compress2(compressed.get(), &capacity, buffer.data(), static_cast<uLong>(buffer.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    tagTradeInfoDB record = RecordOf(key);
    record.nCrc = Crc32(buffer);
    record.wCompressed = 1;
    record.pData = compressed.get();
    record.nDataLen = static_cast<UINT>(capacity);
    record.wListId = key.listId;
    record.nVersion = key.version;
    return CStashbook::GetInstance()->SaveTradeInfoBlobInfo1(&record) != 0;
}

std::optional<std::vector<std::uint8_t>> StoredTradeLists::Load(const StoredListKey& key)
{
    tagTradeInfoDB record = RecordOf(key);
    CStashbook* stash = CStashbook::GetInstance();
    // The first read supplies the tags and the length for the buffer; a copy with another id or
    // version counts as absent.
    if (stash->LoadTradeInfoBlobInfo1(&record) == 0 || record.wListId != key.listId || record.nVersion != key.version ||
        record.nDataLen < 1)
        return std::nullopt;
    std::vector<std::uint8_t> compressed(record.nDataLen);
    record.pData = compressed.data();
    // A length above the buffer's size is refused, so the resize below can only shrink.
    if (stash->LoadTradeInfoBlobInfo1(&record) == 0 || record.nDataLen > compressed.size())
        return std::nullopt;
    compressed.resize(record.nDataLen);
    auto buffer = Inflate(compressed, kMaxListBytes);
    if (!buffer || Crc32(*buffer) != record.nCrc)
        return std::nullopt;
    return buffer;
}

} // namespace pxr9::trading
