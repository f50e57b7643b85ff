#include "charts/intraday/FenShiStateBlock.h"

#include "charts/intraday/StateRecords.h"

namespace pxr9::intraday {

namespace {

enum FenShiStateTag : std::int32_t
{
    kTagPane = 0,
    kTagView = 1,
    kTagMainIndicator = 2,
    kTagPaneIndicator = 3,
};

struct NameRecord
{
    std::int32_t first = 0;  // main indicator: the byte length; pane indicator: pane number - 1
    std::int32_t second = 0; // pane indicator: the byte length
};

} // namespace

int GetFenShiStateSize(const FenShiStateContent& content)
{
    int size = 5 * (kStateRecordHead + static_cast<int>(sizeof(FenShiPaneState))) + kStateRecordHead +
               static_cast<int>(sizeof(FenShiViewState));
    for (const CString& name : content.mainIndicators) {
        size += kStateRecordHead + 4 + StateTextBytes(name);
    }
    for (const CString& name : content.paneIndicators) {
        size += kStateRecordHead + 8 + StateTextBytes(name);
    }
    return size;
}

std::vector<std::uint8_t> WriteFenShiState(const FenShiStateContent& content)
{
    StateRecordWriter writer;
    for (const FenShiPaneState& pane : content.panes) {
        writer.Record(kTagPane, pane);
    }
    writer.Record(kTagView, content.view);
    for (const CString& name : content.mainIndicators) {
        const std::int32_t bytes = StateTextBytes(name);
        writer.Record(kTagMainIndicator, bytes, &name);
    }
    for (std::size_t pane = 0; pane < content.paneIndicators.size(); ++pane) {
        const CString& name = content.paneIndicators[pane];
        writer.Record(kTagPaneIndicator, NameRecord{static_cast<std::int32_t>(pane), StateTextBytes(name)}, &name);
    }
    return writer.Take();
}

ParsedFenShiState ReadFenShiState(std::span<const std::uint8_t> block)
{
    ParsedFenShiState parsed;
    parsed.damaged = !WalkStateRecords(
        block, [&parsed](std::int32_t tag, std::span<const std::uint8_t> data, std::span<const std::uint8_t> text) {
            switch (tag) {
            case kTagPane: {
                FenShiPaneState pane;
                CopyStateData(data, pane);
                parsed.panes.push_back(pane);
                break;
            }
            case kTagView: {
                FenShiViewState view;
                CopyStateData(data, view);
                parsed.view = view;
                break;
            }
            case kTagMainIndicator: {
                std::int32_t bytes = 0;
                CopyStateData(data, bytes);
                parsed.mainIndicators.push_back(bytes != 0 ? ReadStateText(text) : CString());
                break;
            }
            case kTagPaneIndicator: {
                NameRecord record{1, 0};
                CopyStateData(data, record);
                parsed.paneIndicators.emplace_back(record.first, ReadStateText(text));
                break;
            }
            default: // not a tag of this block: passed over
                break;
            }
        });
    return parsed;
}

} // namespace pxr9::intraday
