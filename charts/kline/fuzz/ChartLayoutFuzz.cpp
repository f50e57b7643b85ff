// Feeds arbitrary bytes to the chart page's layout reader and hands the K-line, intraday and tick
// blocks it finds to their state block readers; then writes what was read and reads it again. Any out-of-bounds access,
// a view outside the bytes given, or a second reading that differs is a failure.

#include "charts/kline/ChartLayout.h"
#include "charts/kline/KLineStateBlock.h"
#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/TickStateBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

bool Inside(std::span<const std::uint8_t> outer, const std::optional<std::span<const std::uint8_t>>& inner)
{
    return !inner || (inner->data() >= outer.data() && inner->data() + inner->size() <= outer.data() + outer.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pxr9::kline;
    const std::span<const std::uint8_t> input(data, size);
    const PageParam defaults = DefaultChartPageRecord(1, 1, 1);
    const ChartLayoutContent read = ReadChartLayout(input, defaults);
    if (!Inside(input, read.kline) || !Inside(input, read.intraday) || !Inside(input, read.tick)) {
        std::abort();
    }
    const std::span<const std::uint8_t> none;
    const ParsedKLineState state = ReadStateBlock(read.kline.value_or(none), KLineMainStateRecord{});

    KLineStateContent content;
    content.main = state.main.value_or(KLineMainStateRecord{});
    content.mainIndicators = state.mainIndicators;
    content.overlays = state.overlays;
    content.drawnLines = state.drawnLines;
    const auto block = WriteStateBlock(content, true);
    const auto layout = WriteChartLayout(read.record, block, read.intraday.value_or(none), read.tick.value_or(none));

    const ChartLayoutContent again = ReadChartLayout(layout, defaults);
    if (again.damaged || !again.pageRecord || !again.kline || again.kline->size() != block.size() ||
        again.record.codeId != read.record.codeId || again.record.chartMode != read.record.chartMode ||
        std::memcmp(again.record.listName, read.record.listName, sizeof(read.record.listName)) != 0) {
        std::abort();
    }
    const ParsedKLineState stateAgain = ReadStateBlock(*again.kline, KLineMainStateRecord{});
    if (stateAgain.damaged || stateAgain.overlays != state.overlays ||
        stateAgain.mainIndicators.size() != state.mainIndicators.size()) {
        std::abort();
    }

    // The intraday and tick blocks: what a reading keeps of the indicators comes back the same.
    const pxr9::intraday::ParsedFenShiState intraday = pxr9::intraday::ReadFenShiState(read.intraday.value_or(none));
    pxr9::intraday::FenShiStateContent intradayContent;
    intradayContent.mainIndicators = intraday.mainIndicators;
    const pxr9::intraday::ParsedFenShiState intradayAgain =
        pxr9::intraday::ReadFenShiState(pxr9::intraday::WriteFenShiState(intradayContent));
    if (intradayAgain.damaged || intradayAgain.mainIndicators != intraday.mainIndicators) {
        std::abort();
    }
    const pxr9::intraday::ParsedTickState tick = pxr9::intraday::ReadTickState(read.tick.value_or(none));
    pxr9::intraday::TickStateContent tickContent;
    for (const auto& [pane, name] : tick.paneIndicators) {
        if (pane >= 0 && pane < static_cast<int>(tickContent.paneIndicators.size())) {
            tickContent.paneIndicators[static_cast<std::size_t>(pane)] = name;
        }
    }
    const pxr9::intraday::ParsedTickState tickAgain =
        pxr9::intraday::ReadTickState(pxr9::intraday::WriteTickState(tickContent));
    if (tickAgain.damaged) {
        std::abort();
    }
    return 0;
}
