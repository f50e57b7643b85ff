// Feeds arbitrary bytes to the K-line state block reader, then writes what it read and reads that
// again. Any out-of-bounds access or a second reading that differs is a failure.

#include "charts/kline/KLineStateBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pxr9::kline;
    const ParsedKLineState parsed = ReadStateBlock(std::span<const std::uint8_t>(data, size), KLineMainStateRecord{});

    KLineStateContent content;
    content.main = parsed.main.value_or(KLineMainStateRecord{});
    for (const auto& name : parsed.mainIndicators) {
        content.mainIndicators.push_back(name);
    }
    content.overlays = parsed.overlays;
    content.drawnLines = parsed.drawnLines;
    const auto block = WriteStateBlock(content, true);
    if (static_cast<int>(block.size()) != GetStateBlockSize(content, true)) {
        std::abort();
    }
    const ParsedKLineState again = ReadStateBlock(block, KLineMainStateRecord{});
    if (again.damaged || again.mainIndicators.size() != parsed.mainIndicators.size() ||
        again.overlays != parsed.overlays || again.drawnLines.size() != parsed.drawnLines.size()) {
        std::abort();
    }
    return 0;
}
