// Feeds arbitrary bytes to the chart page's layout reader and hands the K-line, intraday and tick
// blocks it finds to their state block readers; then writes what was read and reads it again. Any
// out-of-bounds access, a view outside the bytes given, a drawn line read back with a pane, type
// or number a chart cannot take, or a second reading that differs is a failure.

#include "charts/drawing/DrawLineModel.h"
#include "charts/kline/ChartLayout.h"
#include "charts/kline/KLineStateBlock.h"
#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/TickStateBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace {

using pxr9::drawing::PaneDrawnLine;

bool Inside(std::span<const std::uint8_t> outer, const std::optional<std::span<const std::uint8_t>>& inner)
{
    return !inner || (inner->data() >= outer.data() && inner->data() + inner->size() <= outer.data() + outer.size());
}

// Every line is one the pane tools can take, and a second reading gives the same lines.
bool SameSoundLines(const std::vector<PaneDrawnLine>& first, const std::vector<PaneDrawnLine>& again)
{
    if (first.size() != again.size()) {
        return false;
    }
    for (std::size_t k = 0; k < first.size(); ++k) {
        const DrawLineItem& line = first[k].line;
        const DrawLineItem& other = again[k].line;
        if (first[k].pane < 0 || first[k].pane > 4 || !pxr9::drawing::IsDrawLineType(line.type) ||
            !std::isfinite(line.begin_offset) || !std::isfinite(line.end_offset) || !std::isfinite(line.begin_price) ||
            !std::isfinite(line.end_price) || line.font.lfFaceName[LF_FACESIZE - 1] != 0 ||
            !pxr9::drawing::IsTextLineFontInBounds(line.font)) {
            return false;
        }
        if (again[k].pane != first[k].pane || other.type != line.type || other.text != line.text ||
            other.begin_time != line.begin_time || other.begin_offset != line.begin_offset ||
            other.begin_price != line.begin_price || other.end_time != line.end_time ||
            other.end_offset != line.end_offset || other.end_price != line.end_price || other.color != line.color) {
            return false;
        }
    }
    return true;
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
        stateAgain.mainIndicators.size() != state.mainIndicators.size() ||
        !SameSoundLines(state.drawnLines, stateAgain.drawnLines)) {
        std::abort();
    }

    // The intraday and tick blocks: what a reading keeps of the indicators comes back the same.
    const pxr9::intraday::ParsedFenShiState intraday = pxr9::intraday::ReadFenShiState(read.intraday.value_or(none));
    pxr9::intraday::FenShiStateContent intradayContent;
    intradayContent.mainIndicators = intraday.mainIndicators;
    intradayContent.drawnLines = intraday.drawnLines;
    const auto intradayBlock = pxr9::intraday::WriteFenShiState(intradayContent);
    const pxr9::intraday::ParsedFenShiState intradayAgain = pxr9::intraday::ReadFenShiState(intradayBlock);
    if (intradayAgain.damaged || intradayAgain.mainIndicators != intraday.mainIndicators ||
        !SameSoundLines(intraday.drawnLines, intradayAgain.drawnLines)) {
        std::abort();
    }
    const pxr9::intraday::ParsedTickState tick = pxr9::intraday::ReadTickState(read.tick.value_or(none));
    pxr9::intraday::TickStateContent tickContent;
    for (const auto& [pane, name] : tick.paneIndicators) {
        if (pane >= 0 && pane < static_cast<int>(tickContent.paneIndicators.size())) {
            tickContent.paneIndicators[static_cast<std::size_t>(pane)] = name;
        }
    }
    tickContent.drawnLines = tick.drawnLines;
    const auto tickBlock = pxr9::intraday::WriteTickState(tickContent);
    const pxr9::intraday::ParsedTickState tickAgain = pxr9::intraday::ReadTickState(tickBlock);
    if (tickAgain.damaged || !SameSoundLines(tick.drawnLines, tickAgain.drawnLines)) {
        std::abort();
    }
    return 0;
}
