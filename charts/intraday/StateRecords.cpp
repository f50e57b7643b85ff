/*
 * Packs state records into one byte block and walks such a block back into records. A record is a
 * head of three 32-bit integers (total length, data length, tag), then the data and an optional
 * zero-terminated UTF-16 text. The pane indicator functions use this format to store one name per
 * pane.
 */
#include "charts/intraday/StateRecords.h"

#include "platform/core/Utf16Field.h"

#include <string>

namespace pxr9::intraday {

namespace {

struct PaneIndicatorRecord
{
    std::int32_t pane = 1; // pane number - 1
    std::int32_t bytes = 0;
};

[[nodiscard]] std::u16string ToUtf16(const CString& text)
{
    std::u16string units;
    for (const wchar_t wide : std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength()))) {
        const auto code = static_cast<std::uint32_t>(wide);
        // Where wchar_t is 32 bits wide, such a character needs a surrogate pair: 0x1F600 leaves
        // 0xF600, giving 0xD83D and 0xDE00.
        if (code >= 0x10000 && code <= 0x10FFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

[[nodiscard]] std::int32_t LoadInt32(const std::uint8_t* bytes)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

} // namespace

int StateTextBytes(const CString& text)
{
    // The closing zero counts: MA takes (2 + 1) x 2 = 6 bytes and an empty text 2. RecordBytes
    // must use the same sum.
    return static_cast<int>((ToUtf16(text).size() + 1) * sizeof(char16_t));
}

CString ReadStateText(std::span<const std::uint8_t> text)
{
    std::u16string units(text.size() / sizeof(char16_t), u'\0');
    std::memcpy(units.data(), text.data(), units.size() * sizeof(char16_t));
    return core::Utf16FieldToCString(units.data(), units.size());
}

void StateRecordWriter::RecordBytes(std::int32_t tag, const void* data, std::size_t size, const CString* text)
{
    const std::u16string units = text ? ToUtf16(*text) : std::u16string();
    // A null text adds nothing, while an empty one still adds its two-byte zero.
    const std::int32_t textBytes = text ? static_cast<std::int32_t>((units.size() + 1) * sizeof(char16_t)) : 0;
    // kStateRecordHead must match the 12 bytes of the three integers written next, because the
    // reader finds the following record through this total.
    const auto total = static_cast<std::int32_t>(kStateRecordHead + size + textBytes);
    const auto dataLength = static_cast<std::int32_t>(size);
    Bytes(&total, sizeof total);
    Bytes(&dataLength, sizeof dataLength);
    Bytes(&tag, sizeof tag);
    Bytes(data, size);
    if (text) {
        Bytes(units.data(), units.size() * sizeof(char16_t));
        const char16_t zero = 0;
        Bytes(&zero, sizeof zero);
    }
}

void StateRecordWriter::Bytes(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
}

bool WalkStateRecords(std::span<const std::uint8_t> block, const StateRecordVisitor& apply)
{
    std::size_t offset = 0;
    while (offset < block.size()) {
        const std::size_t remaining = block.size() - offset;
        if (remaining < kStateRecordHead) {
            return false;
        }
        const std::uint8_t* head = block.data() + offset;
        const std::int32_t total = LoadInt32(head);
        const std::int32_t dataLength = LoadInt32(head + 4);
        const std::int32_t tag = LoadInt32(head + 8);
        // Rejecting a total below the head size also keeps the loop moving, as a total of 0 would
        // never advance the offset. Records before a bad one have already been applied when false
        // is returned.
        if (total < kStateRecordHead || static_cast<std::size_t>(total) > remaining || dataLength < 0) {
            return false;
        }
        const auto body = block.subspan(offset + kStateRecordHead, static_cast<std::size_t>(total) - kStateRecordHead);
        // A total of 26 with data length 8 leaves a body of 14: 8 data bytes and 6 of text. A data
        // length beyond the body is cut to it, leaving the text empty.
        const std::size_t dataSize = std::min(body.size(), static_cast<std::size_t>(dataLength));
        apply(tag, body.first(dataSize), body.subspan(dataSize));
        offset += static_cast<std::size_t>(total);
    }
    return true;
}

int GetPaneIndicatorsSize(std::span<const CString> names)
{
    int size = 0;
    for (const CString& name : names) {
        // For the name MA this is 12 + 8 + 6 = 26 bytes, and it has to agree with what
        // WritePaneIndicators appends.
        size += kStateRecordHead + static_cast<int>(sizeof(PaneIndicatorRecord)) + StateTextBytes(name);
    }
    return size;
}

void WritePaneIndicators(StateRecordWriter& writer, std::int32_t tag, std::span<const CString> names)
{
    for (std::size_t pane = 0; pane < names.size(); ++pane) {
        const CString& name = names[pane];
        writer.Record(tag, PaneIndicatorRecord{static_cast<std::int32_t>(pane), StateTextBytes(name)}, &name);
    }
}

std::pair<int, CString> ReadPaneIndicator(std::span<const std::uint8_t> data, std::span<const std::uint8_t> text)
{
    // The text length comes from the span, not from the record's bytes field.
    PaneIndicatorRecord record;
    CopyStateData(data, record);
    return {record.pane, ReadStateText(text)};
}

} // namespace pxr9::intraday
