#pragma once
// How one gateway record travels: its bytes as they are, except that each owned value's slot holds
// the value's length (UTF-16 code units of a text, items of a list); the values follow elsewhere
// in the payload, in slot order (texts as UTF-16LE, lists as little-endian doubles). The payload
// codec (PayloadWriter, PayloadReader) decides where the bytes and the values go.

#include "outside/qkconnect/ByteCursor.h"
#include "outside/qkconnect/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pxr9::qkconnect {

// Limits on one value; longer ones make the record malformed.
inline constexpr std::uint32_t kMaxTextUnits = 16384;
inline constexpr std::uint32_t kMaxListItems = 4096;

void EncodeRecordBytes(const std::uint8_t* record, std::size_t size, std::span<const RecordSlot> slots,
                       std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& values);

// Fills a default-constructed record from its bytes (exactly the record's size) and its values,
// read at the cursor. False with the reason in error when a length is out of bounds or the values
// run short; the record then stays a valid record (owning what it has read) and is to be dropped.
bool DecodeRecordBytes(std::span<const std::uint8_t> bytes, std::span<const RecordSlot> slots, std::uint8_t* record,
                       ByteCursor& values, std::string& error);

} // namespace pxr9::qkconnect
