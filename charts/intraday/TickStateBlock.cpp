/*
 * Turns a tick chart's saved state into a block of tagged records and back. WriteTickState puts
 * the view first, then the panes, the pane indicators and the drawn lines; ReadTickState has the
 * block walked record by record and sorts each by its tag into the parsed result.
 */
#include "charts/intraday/TickStateBlock.h"

namespace pxr9::intraday {

namespace {

// These numbers are stored in the block, so changing one would make blocks already written read
// wrongly.
enum TickStateTag : std::int32_t
{
    kTickTagView = 0,
    kTickTagPane = 1,
    kTickTagPaneIndicator = 2,
    kTickTagDrawnLine = 3,
};

} // namespace

std::vector<std::uint8_t> WriteTickState(const TickStateContent& content)
{
    StateRecordWriter writer;
    writer.Record(kTickTagView, content.view);
    for (const SavedPane& pane : content.panes) {
        // All panes share one tag, and their order here is the order in which ReadTickState
        // returns them.
        writer.Record(kTickTagPane, pane);
    }
    WritePaneIndicators(writer, kTickTagPaneIndicator, content.paneIndicators);
    WriteDrawnLines(writer, kTickTagDrawnLine, content.drawnLines);
    return writer.Take();
}

ParsedTickState ReadTickState(std::span<const std::uint8_t> block)
{
    ParsedTickState parsed;
    // Records read before a walk fails stay in the result, with damaged set beside them.
    parsed.damaged = !WalkStateRecords(
        block, [&parsed](std::int32_t tag, std::span<const std::uint8_t> data, std::span<const std::uint8_t> text) {
            switch (tag) {
            case kTickTagView: {
                TickViewState view;
                CopyStateData(data, view);
                // A later view record replaces an earlier one, whereas panes, indicators and lines
                // add up.
                parsed.view = view;
                break;
            }
            case kTickTagPane: {
                SavedPane pane;
                CopyStateData(data, pane);
                parsed.panes.push_back(pane);
                break;
            }
            case kTickTagPaneIndicator:
                parsed.paneIndicators.push_back(ReadPaneIndicator(data, text));
                break;
            case kTickTagDrawnLine:
                // A line that yields no value is left out without marking the block as damaged.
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
