#include "charts/kline/KLineStateBlock.h"

#include "platform/core/Utf16Field.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace pxr9::kline {

namespace {

constexpr int kMainPayload = 52;
constexpr int kPanePayload = 24;
constexpr int kMainIndicatorPayload = 4;
constexpr int kPaneIndicatorPayload = 8;
constexpr int kOverlayPayload = 4;
constexpr int kDrawnLinePayload = 144;

// The drawn-line payload as stored.
struct DrawnLineRecord
{
    std::int32_t lineType = 0;
    std::int32_t textBytes = 0;
    LOGFONTW font{};
    std::int32_t beginTime = 0;
    double beginOffset = 0.0;
    float beginPrice = 0.0f;
    std::int32_t endTime = 0;
    double endOffset = 0.0;
    float endPrice = 0.0f;
    std::int32_t pane = 0;
    COLORREF colour = 0xFF00FF;
    std::int32_t spare = 0;
};
static_assert(sizeof(DrawnLineRecord) == kDrawnLinePayload);
static_assert(offsetof(DrawnLineRecord, beginTime) == 100);
static_assert(offsetof(DrawnLineRecord, beginOffset) == 104);
static_assert(offsetof(DrawnLineRecord, endOffset) == 120);
static_assert(offsetof(DrawnLineRecord, colour) == 136);

struct NameRecord
{
    std::int32_t first = 0;  // main indicator: the byte length; pane indicator: pane number - 1
    std::int32_t second = 0; // pane indicator: the byte length
};

[[nodiscard]] std::u16string ToUtf16(const CString& text)
{
    std::u16string units;
    for (const wchar_t wide : std::wstring_view(text.GetString(), static_cast<std::size_t>(text.GetLength()))) {
        const auto code = static_cast<std::uint32_t>(wide);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return units;
}

// Byte length of a text with its terminating zero.
[[nodiscard]] int TextBytes(const CString& text)
{
    return static_cast<int>((ToUtf16(text).size() + 1) * sizeof(char16_t));
}

class BlockWriter
{
public:
    template <typename Payload>
    void Record(KLineStateKind kind, const Payload& payload, const CString* text = nullptr)
    {
        const std::u16string units = text ? ToUtf16(*text) : std::u16string();
        const int textBytes = text ? static_cast<int>((units.size() + 1) * sizeof(char16_t)) : 0;
        Int32(kStateRecordHead + static_cast<int>(sizeof(Payload)) + textBytes);
        Int32(static_cast<int>(sizeof(Payload)));
        Int32(kind);
        Bytes(&payload, sizeof(Payload));
        if (text) {
            Bytes(units.data(), units.size() * sizeof(char16_t));
            const char16_t zero = 0;
            Bytes(&zero, sizeof zero);
        }
    }

    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void Int32(std::int32_t value) { Bytes(&value, sizeof value); }
    void Bytes(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    }

    std::vector<std::uint8_t> m_bytes;
};

[[nodiscard]] std::int32_t LoadInt32(const std::uint8_t* bytes)
{
    std::int32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The text of a record: UTF-16 units up to the first zero or the record's end.
[[nodiscard]] CString ReadText(std::span<const std::uint8_t> text)
{
    std::u16string units(text.size() / sizeof(char16_t), u'\0');
    std::memcpy(units.data(), text.data(), units.size() * sizeof(char16_t));
    return core::Utf16FieldToCString(units.data(), units.size());
}

// Copies as much of the record's payload as the kind has over the defaults in `payload`.
template <typename Payload>
void CopyPayload(std::span<const std::uint8_t> recordPayload, Payload& payload)
{
    std::memcpy(&payload, recordPayload.data(), std::min(recordPayload.size(), sizeof(Payload)));
}

void ApplyRecord(std::int32_t kind, std::span<const std::uint8_t> payload, std::span<const std::uint8_t> text,
                 const KLineMainStateRecord& mainDefaults, ParsedKLineState& parsed)
{
    switch (kind) {
    case kStateMain: {
        KLineMainStateRecord main = mainDefaults;
        CopyPayload(payload, main);
        parsed.main = main;
        break;
    }
    case kStatePane: {
        PaneStateRecord pane;
        CopyPayload(payload, pane);
        parsed.panes.push_back(pane);
        break;
    }
    case kStateMainIndicator:
        parsed.mainIndicators.push_back(ReadText(text));
        break;
    case kStatePaneIndicator: {
        NameRecord record{1, 0};
        CopyPayload(payload, record);
        parsed.paneIndicators.emplace_back(record.first, ReadText(text));
        break;
    }
    case kStateOverlay: {
        std::int32_t codeId = 0;
        CopyPayload(payload, codeId);
        parsed.overlays.push_back(codeId);
        break;
    }
    case kStateDrawnLine: {
        DrawnLineRecord record;
        CopyPayload(payload, record);
        DrawnLineState line;
        line.lineType = record.lineType;
        if (record.textBytes != 0) {
            line.text = ReadText(text);
            line.font = record.font;
        }
        line.beginTime = record.beginTime;
        line.beginOffset = record.beginOffset;
        line.beginPrice = record.beginPrice;
        line.endTime = record.endTime;
        line.endOffset = record.endOffset;
        line.endPrice = record.endPrice;
        line.pane = record.pane;
        line.colour = record.colour;
        parsed.drawnLines.push_back(std::move(line));
        break;
    }
    default: // not a kind of this block: passed over
        break;
    }
}

} // namespace

int GetStateBlockSize(const KLineStateContent& content, bool full)
{
    int size = (kStateRecordHead + kMainPayload) + 5 * (kStateRecordHead + kPanePayload);
    for (const CString& name : content.mainIndicators) {
        size += kStateRecordHead + kMainIndicatorPayload + TextBytes(name);
    }
    for (const CString& name : content.paneIndicators) {
        size += kStateRecordHead + kPaneIndicatorPayload + TextBytes(name);
    }
    if (full) {
        size += static_cast<int>(content.overlays.size()) * (kStateRecordHead + kOverlayPayload);
        for (const DrawnLineState& line : content.drawnLines) {
            size += kStateRecordHead + kDrawnLinePayload + TextBytes(line.text);
        }
    }
    return size;
}

std::vector<std::uint8_t> WriteStateBlock(const KLineStateContent& content, bool full)
{
    BlockWriter writer;
    writer.Record(kStateMain, content.main);
    for (const PaneStateRecord& pane : content.panes) {
        writer.Record(kStatePane, pane);
    }
    for (const CString& name : content.mainIndicators) {
        const std::int32_t nameBytes = TextBytes(name);
        writer.Record(kStateMainIndicator, nameBytes, &name);
    }
    for (std::size_t pane = 0; pane < content.paneIndicators.size(); ++pane) {
        const CString& name = content.paneIndicators[pane];
        writer.Record(kStatePaneIndicator, NameRecord{static_cast<std::int32_t>(pane), TextBytes(name)}, &name);
    }
    if (full) {
        for (const std::int32_t codeId : content.overlays) {
            writer.Record(kStateOverlay, codeId);
        }
        for (const DrawnLineState& line : content.drawnLines) {
            DrawnLineRecord record;
            record.lineType = line.lineType;
            record.textBytes = TextBytes(line.text);
            record.font = line.font;
            record.beginTime = line.beginTime;
            record.beginOffset = line.beginOffset;
            record.beginPrice = line.beginPrice;
            record.endTime = line.endTime;
            record.endOffset = line.endOffset;
            record.endPrice = line.endPrice;
            record.pane = line.pane;
            record.colour = line.colour;
            writer.Record(kStateDrawnLine, record, &line.text);
        }
    }
    return writer.Take();
}

ParsedKLineState ReadStateBlock(std::span<const std::uint8_t> block, const KLineMainStateRecord& mainDefaults)
{
    ParsedKLineState parsed;
    std::size_t offset = 0;
    while (offset < block.size()) {
        const std::size_t remaining = block.size() - offset;
        if (remaining < kStateRecordHead) {
            parsed.damaged = true;
            break;
        }
        const std::uint8_t* head = block.data() + offset;
        const std::int32_t total = LoadInt32(head);
        const std::int32_t payloadLength = LoadInt32(head + 4);
        const std::int32_t kind = LoadInt32(head + 8);
        if (total < kStateRecordHead || static_cast<std::size_t>(total) > remaining || payloadLength < 0) {
            parsed.damaged = true;
            break;
        }
        const auto body = block.subspan(offset + kStateRecordHead, static_cast<std::size_t>(total) - kStateRecordHead);
        const std::size_t payloadSize = std::min(body.size(), static_cast<std::size_t>(payloadLength));
        ApplyRecord(kind, body.first(payloadSize), body.subspan(payloadSize), mainDefaults, parsed);
        offset += static_cast<std::size_t>(total);
    }
    return parsed;
}

} // namespace pxr9::kline
