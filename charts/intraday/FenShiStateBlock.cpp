/*
 * Turns the chart's saved content into a byte block and back. Writing emits one tagged record per
 * item in a fixed order; reading walks the records and sorts each by its tag into the parsed
 * lists, so it does not depend on that order. The reader applies nothing to a chart and leaves
 * checks such as the pane index to its caller.
 */
#include "charts/intraday/FenShiStateBlock.h"

namespace pxr9::intraday {

namespace {

enum FenShiStateTag : std::int32_t
{
    // These numbers are stored in the blocks, so changing one makes earlier blocks read wrongly.
    kTagPane = 0,
    kTagView = 1,
    kTagMainIndicator = 2,
    kTagPaneIndicator = 3,
    kTagDrawnLine = 4,
};

} // namespace

std::vector<std::uint8_t> WriteFenShiState(const FenShiStateContent& content)
{
    StateRecordWriter writer;
    for (const SavedPane& pane : content.panes) {
        writer.Record(kTagPane, pane);
    }
    writer.Record(kTagView, content.view);
    for (const CString& name : content.mainIndicators) {
        const std::int32_t bytes = StateTextBytes(name);
        writer.Record(kTagMainIndicator, bytes, &name);
    }
    WritePaneIndicators(writer, kTagPaneIndicator, content.paneIndicators);
    WriteDrawnLines(writer, kTagDrawnLine, content.drawnLines);
    return writer.Take();
}

ParsedFenShiState ReadFenShiState(std::span<const std::uint8_t> block)
{
    ParsedFenShiState parsed;
    // When the walk fails, the records read before that point stay in the result next to the
    // damaged flag.
    parsed.damaged = !WalkStateRecords(
        block, [&parsed](std::int32_t tag, std::span<const std::uint8_t> data, std::span<const std::uint8_t> text) {
            switch (tag) {
            case kTagPane: {
                SavedPane pane;
                CopyStateData(data, pane);
                parsed.panes.push_back(pane);
                break;
            }
            case kTagView: {
                FenShiViewState view;
                CopyStateData(data, view);
                // A second view record would replace the first.
                parsed.view = view;
                break;
            }
            case kTagMainIndicator: {
                std::int32_t bytes = 0;
                CopyStateData(data, bytes);
                // A zero length still adds an entry, with an empty name.
                parsed.mainIndicators.push_back(bytes != 0 ? ReadStateText(text) : CString());
                break;
            }
            case kTagPaneIndicator:
                parsed.paneIndicators.push_back(ReadPaneIndicator(data, text));
                break;
            case kTagDrawnLine:
                // A record that makes no line is dropped without marking the block damaged.
                if (auto line = ReadDrawnLine(data, text); line.has_value()) {
                    parsed.drawnLines.push_back(std::move(*line));
                }
                break;
            default: // not a tag of this block: passed over
                break;
            }
        });
    return parsed;
}

} // namespace pxr9::intraday
