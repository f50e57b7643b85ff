#include "charts/intraday/TickStateBlock.h"

#include "charts/intraday/StateRecords.h"

namespace pxr9::intraday {

namespace {

enum TickStateTag : std::int32_t
{
    kTickTagView = 0,
    kTickTagPane = 1,
    kTickTagPaneIndicator = 2,
};

struct TickPaneNameRecord
{
    std::int32_t pane = 1; // pane number - 1
    std::int32_t bytes = 0;
};

} // namespace

int GetTickStateSize(const TickStateContent& content)
{
    int size = kStateRecordHead + static_cast<int>(sizeof(TickViewState)) +
               5 * (kStateRecordHead + static_cast<int>(sizeof(TickPaneState)));
    for (const CString& name : content.paneIndicators) {
        size += kStateRecordHead + static_cast<int>(sizeof(TickPaneNameRecord)) + StateTextBytes(name);
    }
    return size;
}

std::vector<std::uint8_t> WriteTickState(const TickStateContent& content)
{
    StateRecordWriter writer;
    writer.Record(kTickTagView, content.view);
    for (const TickPaneState& pane : content.panes) {
        writer.Record(kTickTagPane, pane);
    }
    for (std::size_t pane = 0; pane < content.paneIndicators.size(); ++pane) {
        const CString& name = content.paneIndicators[pane];
        writer.Record(kTickTagPaneIndicator, TickPaneNameRecord{static_cast<std::int32_t>(pane), StateTextBytes(name)},
                      &name);
    }
    return writer.Take();
}

ParsedTickState ReadTickState(std::span<const std::uint8_t> block)
{
    ParsedTickState parsed;
    parsed.damaged = !WalkStateRecords(
        block, [&parsed](std::int32_t tag, std::span<const std::uint8_t> data, std::span<const std::uint8_t> text) {
            switch (tag) {
            case kTickTagView: {
                TickViewState view;
                CopyStateData(data, view);
                parsed.view = view;
                break;
            }
            case kTickTagPane: {
                TickPaneState pane;
                CopyStateData(data, pane);
                parsed.panes.push_back(pane);
                break;
            }
            case kTickTagPaneIndicator: {
                TickPaneNameRecord record;
                CopyStateData(data, record);
                parsed.paneIndicators.emplace_back(record.pane, ReadStateText(text));
                break;
            }
            default: // not a tag of this block: passed over
                break;
            }
        });
    return parsed;
}

} // namespace pxr9::intraday
