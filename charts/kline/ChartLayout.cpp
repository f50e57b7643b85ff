/*
 * Packs a chart page's record and its three state blocks into one byte vector, and unpacks such
 * bytes again. Writing recomputes the head and sizes, then appends the blocks in a fixed order;
 * reading depends on that order, because the blocks carry no tag. The reader lays the stored
 * record over the caller's defaults, then lets BlockWalk cut out the blocks, reporting trouble
 * through flags in the result while keeping what it had already read. The blocks it returns are
 * views, so the layout bytes must outlive the result.
 */
#include "charts/kline/ChartLayout.h"

#include <algorithm>
#include <cstring>

namespace pxr9::kline {
namespace {

constexpr std::size_t kSizeField = sizeof(std::int32_t);

// Copies the value in the machine's own byte order, which is also how BlockWalk::Next reads it
// back.
void AppendInt(std::vector<std::uint8_t>& out, std::int32_t value)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + kSizeField);
}

void AppendBlock(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> block)
{
    // An empty block still writes its size of 0, so the blocks after it keep their place in the
    // sequence.
    AppendInt(out, static_cast<std::int32_t>(block.size()));
    out.insert(out.end(), block.begin(), block.end());
}

// Walks the size-prefixed blocks inside [offset, limit); a size that does not fit ends the walk.
class BlockWalk
{
public:
    // `limit` must not exceed the layout's size, since Next checks only against `limit`;
    // ReadChartLayout takes the smaller of the two.
    BlockWalk(std::span<const std::uint8_t> layout, std::size_t offset, std::size_t limit)
        : m_layout(layout), m_position(offset), m_limit(limit)
    {
    }

    [[nodiscard]] bool AtEnd() const { return m_position >= m_limit; }
    [[nodiscard]] bool Damaged() const { return m_damaged; }

    std::optional<std::span<const std::uint8_t>> Next()
    {
        // Reaching the end exactly is not damage: a layout that stops after its first block just
        // yields nothing for the others. This test also keeps the unsigned subtraction below from
        // wrapping.
        if (m_damaged || AtEnd()) {
            return std::nullopt;
        }
        std::int32_t size = 0;
        if (m_limit - m_position < kSizeField) {
            m_damaged = true;
            return std::nullopt;
        }
        // Copied rather than read through a pointer, because a block of odd length leaves the next
        // size unaligned.
        std::memcpy(&size, m_layout.data() + m_position, kSizeField);
        m_position += kSizeField;
        // Compares with the bytes left instead of adding to the position, which could overflow.
        // With the limit at 140 and the position at 128, a size of 12 fits and 13 is damage.
        if (size < 0 || static_cast<std::size_t>(size) > m_limit - m_position) {
            m_damaged = true;
            return std::nullopt;
        }
        const auto block = m_layout.subspan(m_position, static_cast<std::size_t>(size));
        m_position += static_cast<std::size_t>(size);
        return block;
    }

private:
    std::span<const std::uint8_t> m_layout;
    std::size_t m_position;
    std::size_t m_limit;
    bool m_damaged = false;
};

} // namespace

PageParam DefaultChartPageRecord(int infoBar, int indicatorBar, int titleBar)
{
    PageParam record;
    record.chartHeaderSize = kChartLayoutBlocksOffset;
    record.codeId = 1;
    record.categoryKey[0] = 1;
    record.categoryKey[1] = 3;
    record.categoryKey[2] = 1;
    record.chartMode = 0;
    record.infoBarSwitch = infoBar;
    record.reserved44 = 0;
    record.nonCategory = 0;
    record.indicatorBarSwitch = indicatorBar;
    record.thirdSwitch = titleBar;
    return record;
}

std::vector<std::uint8_t> WriteChartLayout(const PageParam& record, std::span<const std::uint8_t> kline,
                                           std::span<const std::uint8_t> intraday, std::span<const std::uint8_t> tick)
{
    PageParam head = record;
    head.header.kind = kPaneChart;
    head.header.sequence = 0;
    head.header.headerSize = kPaneStateHeaderSize;
    // The 12 is the three size fields of 4 bytes. Blocks of 10, 0 and 6 bytes give 16 + 124 + 12 =
    // 152.
    head.header.totalSize =
        static_cast<std::int32_t>(kline.size() + intraday.size() + tick.size()) + kChartLayoutBlocksOffset + 12;
    head.chartHeaderSize = kChartLayoutBlocksOffset;
    head.reserved35 = 0;
    head.reserved44 = 0;
    head.reserved112 = 0;
    head.listName[kPageListNameChars - 1] = 0;
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(head.header.totalSize));
    const auto bytes = AsBytes(head);
    out.insert(out.end(), bytes.begin(), bytes.end());
    AppendBlock(out, kline);
    AppendBlock(out, intraday);
    AppendBlock(out, tick);
    return out;
}

ChartLayoutContent ReadChartLayout(std::span<const std::uint8_t> layout, const PageParam& defaults)
{
    ChartLayoutContent content;
    content.record = defaults;
    if (layout.empty()) {
        return content;
    }
    const PaneStateHeader header = ReadPaneStateHeader(layout);
    content.record.header = header;
    if (header.kind == kPaneEmpty) {
        content.firstCode = true;
        return content;
    }
    // Sizes are taken as written but never beyond the bytes in hand.
    const std::int64_t limit = std::min<std::int64_t>(header.totalSize, static_cast<std::int64_t>(layout.size()));
    // A head shorter than 24 bytes is accepted; the page fields are then taken from where it ends
    // but still land at offset 24 of the record.
    if (header.headerSize < 0 || header.headerSize > kPaneStateHeaderSize) {
        content.damaged = true;
        return content;
    }
    // The cap keeps the copy inside the record. A shorter stored record overwrites only the
    // leading fields and the rest keep their defaults. The result is negative when the total size
    // is smaller than the head.
    const std::int64_t recordBytes = std::min<std::int64_t>(limit - header.headerSize, kChartPageRecordMax);
    if (recordBytes <= 0) {
        return content; // an empty page record: only the head applies
    }
    PageParam record = defaults;
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + kPaneStateHeaderSize, layout.data() + header.headerSize,
                static_cast<std::size_t>(recordBytes));
    record.header = header;
    // The name comes from stored bytes that may lack a terminator, so one is forced.
    record.listName[kPageListNameChars - 1] = 0;
    content.record = record;
    content.pageRecord = true;

    const std::int64_t blocksOffset = record.chartHeaderSize;
    // Uses the written total, not `limit`, so a cut-off layout is not taken for one without
    // blocks. A bare record has total 124 and offset 124, which leaves 0.
    const std::int64_t remaining = static_cast<std::int64_t>(header.totalSize) - blocksOffset;
    if (remaining == 0) {
        return content;
    }
    if (remaining < 0 || blocksOffset < kPaneStateHeaderSize || blocksOffset > limit) {
        content.damaged = true;
        return content;
    }
    content.hasBlocks = true;
    BlockWalk walk(layout, static_cast<std::size_t>(blocksOffset), static_cast<std::size_t>(limit));
    content.kline = walk.Next();
    content.intraday = walk.Next();
    content.tick = walk.Next();
    // A total of 200 with only 150 bytes in hand counts as damaged even if the blocks that were
    // read fit.
    content.damaged = walk.Damaged() || static_cast<std::int64_t>(header.totalSize) > limit;
    return content;
}

} // namespace pxr9::kline
