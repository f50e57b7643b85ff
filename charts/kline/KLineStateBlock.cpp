#include "charts/kline/KLineStateBlock.h"

#include "charts/intraday/StateRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

namespace pxr9::kline {

using namespace pxr9::intraday;

namespace {

constexpr int kMainPayload = 52;
constexpr int kPanePayload = 24;
constexpr int kMainIndicatorPayload = 4;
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

void ApplyRecord(std::int32_t kind, std::span<const std::uint8_t> payload, std::span<const std::uint8_t> text,
                 const KLineMainStateRecord& mainDefaults, ParsedKLineState& parsed)
{
    switch (kind) {
    case kStateMain: {
        KLineMainStateRecord main = mainDefaults;
        CopyStateData(payload, main);
        parsed.main = main;
        break;
    }
    case kStatePane: {
        PaneStateRecord pane;
        CopyStateData(payload, pane);
        parsed.panes.push_back(pane);
        break;
    }
    case kStateMainIndicator:
        parsed.mainIndicators.push_back(ReadStateText(text));
        break;
    case kStatePaneIndicator:
        parsed.paneIndicators.push_back(ReadPaneIndicator(payload, text));
        break;
    case kStateOverlay: {
        std::int32_t codeId = 0;
        CopyStateData(payload, codeId);
        parsed.overlays.push_back(codeId);
        break;
    }
    case kStateDrawnLine: {
        DrawnLineRecord record;
        CopyStateData(payload, record);
        DrawnLineState line;
        line.lineType = record.lineType;
        if (record.textBytes != 0) {
            line.text = ReadStateText(text);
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
        size += kStateRecordHead + kMainIndicatorPayload + StateTextBytes(name);
    }
    size += GetPaneIndicatorsSize(content.paneIndicators);
    if (full) {
        size += static_cast<int>(content.overlays.size()) * (kStateRecordHead + kOverlayPayload);
        for (const DrawnLineState& line : content.drawnLines) {
            size += kStateRecordHead + kDrawnLinePayload + StateTextBytes(line.text);
        }
    }
    return size;
}

std::vector<std::uint8_t> WriteStateBlock(const KLineStateContent& content, bool full)
{
    StateRecordWriter writer;
    writer.Record(kStateMain, content.main);
    for (const PaneStateRecord& pane : content.panes) {
        writer.Record(kStatePane, pane);
    }
    for (const CString& name : content.mainIndicators) {
        const std::int32_t nameBytes = StateTextBytes(name);
        writer.Record(kStateMainIndicator, nameBytes, &name);
    }
    WritePaneIndicators(writer, kStatePaneIndicator, content.paneIndicators);
    if (full) {
        for (const std::int32_t codeId : content.overlays) {
            writer.Record(kStateOverlay, codeId);
        }
        for (const DrawnLineState& line : content.drawnLines) {
            DrawnLineRecord record;
            record.lineType = line.lineType;
            record.textBytes = StateTextBytes(line.text);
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
    parsed.damaged = !WalkStateRecords(
        block, [&](std::int32_t kind, std::span<const std::uint8_t> payload, std::span<const std::uint8_t> text) {
            ApplyRecord(kind, payload, text, mainDefaults, parsed);
        });
    return parsed;
}

} // namespace pxr9::kline
