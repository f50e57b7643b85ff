/*
 * Converts a packed record by swapping what its slots hold: a pool handle in memory, a length in
 * the payload. Both directions walk the slot table in the same order, and that order alone ties a
 * length to its value. Decoding also needs the slots in ascending order of offset.
 */
#include "outside/qkconnect/RecordBytes.h"

#include "outside/qkconnect/RecordHandle.h"
#include "outside/qkconnect/Utf16Text.h"
#include "platform/net/LittleEndian.h"

#include <cstring>

namespace pxr9::qkconnect {
namespace {

// The size of a handle and of the 32-bit length that replaces it, so a record is equally long in
// memory and in the payload.
constexpr std::size_t kSlotSize = 4;

void EncodeValue(const std::uint8_t* slot, SlotKind kind, std::uint8_t* lengthOut, std::vector<std::uint8_t>& values)
{
    std::uint32_t length = 0;
    if (kind == SlotKind::Text) {
        length = static_cast<std::uint32_t>(AppendUtf16(reinterpret_cast<const RecordText*>(slot)->Get(), values));
    } else {
        const std::vector<double> items = reinterpret_cast<const RecordDoubles*>(slot)->Get();
        for (const double item : items) {
            std::uint8_t raw[sizeof item];
            std::memcpy(raw, &item, sizeof item);
            values.insert(values.end(), raw, raw + sizeof raw);
        }
        // Counts items, not bytes: three doubles give length 3 and 24 bytes in values.
        length = static_cast<std::uint32_t>(items.size());
    }
    net::StoreLittleEndian<std::uint32_t>(lengthOut, length);
}

bool DecodeValue(std::uint32_t length, SlotKind kind, std::uint8_t* slot, ByteCursor& values, std::string& error)
{
    std::span<const std::uint8_t> bytes;
    if (kind == SlotKind::Text) {
        // The length counts code units, so 5 takes 10 bytes from the cursor. A text of exactly
        // kMaxTextUnits is still accepted.
        if (length > kMaxTextUnits || !values.Take(std::size_t{length} * 2, bytes)) {
            error = "text of " + std::to_string(length) + " units out of bounds";
            return false;
        }
        reinterpret_cast<RecordText*>(slot)->Set(DecodeUtf16(bytes));
        return true;
    }
    // Checked before the vector is sized, so a wrong length cannot cause a huge allocation.
    if (length > kMaxListItems || !values.Take(std::size_t{length} * sizeof(double), bytes)) {
        error = "list of " + std::to_string(length) + " items out of bounds";
        return false;
    }
    std::vector<double> items(length);
    if (!bytes.empty()) // an empty list has no storage to copy into
        std::memcpy(items.data(), bytes.data(), bytes.size());
    reinterpret_cast<RecordDoubles*>(slot)->Set(std::move(items));
    return true;
}

} // namespace

void EncodeRecordBytes(const std::uint8_t* record, std::size_t size, std::span<const RecordSlot> slots,
                       std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& values)
{
    // bytes may already hold earlier data, so slot offsets count from here.
    const std::size_t start = bytes.size();
    // This also copies the raw handles; the loop below overwrites each with its length. bytes and
    // values must be different vectors, since appending a value could otherwise move the storage
    // the length is written to.
    bytes.insert(bytes.end(), record, record + size);
    for (const RecordSlot& slot : slots)
        EncodeValue(record + slot.offset, slot.kind, bytes.data() + start + slot.offset, values);
}

bool DecodeRecordBytes(std::span<const std::uint8_t> bytes, std::span<const RecordSlot> slots, std::uint8_t* record,
                       ByteCursor& values, std::string& error)
{
    // Plain bytes between the slots are copied; a slot keeps the handle the record owns.
    std::size_t copied = 0;
    // With slots at 8 and 20 in a 32-byte record, this copies bytes 0-7 and 12-19, and the copy
    // after the loop takes 24-31.
    for (const RecordSlot& slot : slots) {
        std::memcpy(record + copied, bytes.data() + copied, slot.offset - copied);
        copied = slot.offset + kSlotSize;
    }
    std::memcpy(record + copied, bytes.data() + copied, bytes.size() - copied);

    for (const RecordSlot& slot : slots) {
        // Read from the payload bytes, because the record's own slot still holds a handle.
        const std::uint32_t length = net::LoadLittleEndian<std::uint32_t>(bytes.data() + slot.offset);
        if (!DecodeValue(length, slot.kind, record + slot.offset, values, error))
            return false;
    }
    return true;
}

} // namespace pxr9::qkconnect
