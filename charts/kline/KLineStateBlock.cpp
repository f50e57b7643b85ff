/*
 * Turns the chart's state into a byte block and back. Writing sends the content through one
 * StateRecordWriter in a fixed order; reading walks the records and hands each to ApplyRecord,
 * which fills the parsed result by kind. GetStateBlockSize works out the length from the same
 * content without writing it, so its sums have to follow any change to WriteStateBlock.
 */
#include "charts/kline/KLineStateBlock.h"

#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/StateRecords.h"

#include <utility>

namespace pxr9::kline {

using namespace pxr9::intraday;

namespace {

constexpr int kMainPayload = 52;
constexpr int kPanePayload = 24;
constexpr int kMainIndicatorPayload = 4;
constexpr int kOverlayPayload = 4;

void ApplyRecord(std::int32_t kind, std::span<const std::uint8_t> payload, std::span<const std::uint8_t> text,
                 const KLineMainStateRecord& mainDefaults, ParsedKLineState& parsed)
{
    switch (kind) {
    case kStateMain: {
        // Starts from the defaults so that a short payload changes only the leading fields. If a
        // block holds two main records, the second starts from the defaults again and replaces the
        // first.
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
    case kStateDrawnLine:
        // A line that cannot be read is dropped alone; the records after it are still applied.
        if (auto line = ReadDrawnLine(payload, text); line.has_value()) {
            parsed.drawnLines.push_back(std::move(*line));
        }
        break;
    default: // not a kind of this block: passed over
        break;
    }
}

} // namespace

int GetStateBlockSize(const KLineStateContent& content, bool full)
{
    // One main record and five panes, whatever the content: (12 + 52) + 5 * (12 + 24) = 64 + 180 =
    // 244 bytes.
    int size = (kStateRecordHead + kMainPayload) + 5 * (kStateRecordHead + kPanePayload);
    for (const CString& name : content.mainIndicators) {
        size += kStateRecordHead + kMainIndicatorPayload + StateTextBytes(name);
    }
    size += GetPaneIndicatorsSize(content.paneIndicators);
    if (full) {
        size += static_cast<int>(content.overlays.size()) * (kStateRecordHead + kOverlayPayload);
        size += GetDrawnLinesSize(content.drawnLines);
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
        // The payload is the text's byte count, taken from the same StateTextBytes the size uses.
        // A four-character name gives 4 * 2 + 2 = 10, so its record takes 12 + 4 + 10 = 26 bytes.
        const std::int32_t nameBytes = StateTextBytes(name);
        writer.Record(kStateMainIndicator, nameBytes, &name);
    }
    WritePaneIndicators(writer, kStatePaneIndicator, content.paneIndicators);
    if (full) {
        for (const std::int32_t codeId : content.overlays) {
            writer.Record(kStateOverlay, codeId);
        }
        WriteDrawnLines(writer, kStateDrawnLine, content.drawnLines);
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
