/*
 * Converts drawn lines to and from the fixed 144-byte record of the charts' state blocks. Writing
 * goes field by field into a DrawnLineRecord and hands it to the writer with the text; reading
 * copies the bytes into the same struct, checks them with MakesALine and only then builds a line.
 * GetDrawnLinesSize has to count exactly what WriteDrawnLines writes, so a change to the record
 * touches both.
 */
#include "charts/intraday/DrawnLineRecords.h"

#include "charts/drawing/DrawLineFileFormat.h"

#include <cmath>
#include <cstddef>

namespace pxr9::intraday {

namespace {

constexpr int kPaneCount = 5;

// The data of a drawn-line record as stored.
struct DrawnLineRecord
{
    std::int32_t lineType = 0;
    std::int32_t textBytes = 0;
    // LOGFONTW takes 92 bytes, which puts beginTime at 100 and lets both offsets fall on multiples
    // of 8 without padding.
    LOGFONTW font{};
    std::int32_t beginTime = 0;
    double beginOffset = 0.0;
    float beginPrice = 0.0F;
    std::int32_t endTime = 0;
    double endOffset = 0.0;
    float endPrice = 0.0F;
    std::int32_t pane = 0;
    COLORREF colour = drawing::kNewLineColor;
    std::int32_t zero = 0;
};
// The struct is copied as raw bytes, so its layout is the stored format; a moved or resized field
// must stop the build, not misread existing blocks.
static_assert(sizeof(DrawnLineRecord) == 144);
static_assert(offsetof(DrawnLineRecord, font) == 8);
static_assert(offsetof(DrawnLineRecord, beginTime) == 100);
static_assert(offsetof(DrawnLineRecord, beginOffset) == 104);
static_assert(offsetof(DrawnLineRecord, beginPrice) == 112);
static_assert(offsetof(DrawnLineRecord, endTime) == 116);
static_assert(offsetof(DrawnLineRecord, endOffset) == 120);
static_assert(offsetof(DrawnLineRecord, endPrice) == 128);
static_assert(offsetof(DrawnLineRecord, pane) == 132);
static_assert(offsetof(DrawnLineRecord, colour) == 136);

[[nodiscard]] bool IsPlaceable(double offset)
{
    return std::isfinite(offset) && std::fabs(offset) <= drawing::kMaxDrawLineOffset;
}

[[nodiscard]] bool MakesALine(const DrawnLineRecord& record, std::size_t textBytes)
{
    // The text length may be smaller than the bytes at hand: 6 declared out of 10 passes, and the
    // reader takes the first 6. It must be even because the text is stored in two-byte characters.
    return drawing::IsDrawLineType(record.lineType) && record.pane >= 0 && record.pane < kPaneCount &&
           record.textBytes >= 0 && record.textBytes % 2 == 0 &&
           static_cast<std::size_t>(record.textBytes) <= textBytes && IsPlaceable(record.beginOffset) &&
           IsPlaceable(record.endOffset) && std::isfinite(record.beginPrice) && std::isfinite(record.endPrice);
}

} // namespace

int GetDrawnLinesSize(std::span<const drawing::PaneDrawnLine> lines)
{
    int size = 0;
    for (const drawing::PaneDrawnLine& saved : lines) {
        size += kStateRecordHead + static_cast<int>(sizeof(DrawnLineRecord)) + StateTextBytes(saved.line.text);
    }
    return size;
}

void WriteDrawnLines(StateRecordWriter& writer, std::int32_t tag, std::span<const drawing::PaneDrawnLine> lines)
{
    for (const drawing::PaneDrawnLine& saved : lines) {
        const DrawLineItem& line = saved.line;
        // Built anew for each line, so the field that is never assigned is written as 0.
        DrawnLineRecord record;
        record.lineType = line.type;
        record.textBytes = StateTextBytes(line.text);
        record.font = line.font;
        record.beginTime = line.begin_time;
        record.beginOffset = line.begin_offset;
        record.beginPrice = line.begin_price;
        record.endTime = line.end_time;
        record.endOffset = line.end_offset;
        record.endPrice = line.end_price;
        record.pane = saved.pane;
        record.colour = line.color;
        writer.Record(tag, record, &line.text);
    }
}

std::optional<drawing::PaneDrawnLine> ReadDrawnLine(std::span<const std::uint8_t> data,
                                                    std::span<const std::uint8_t> text)
{
    DrawnLineRecord record;
    CopyStateData(data, record);
    // Nothing from the record is used before this test; it also keeps the later text.first() call
    // within the span.
    if (!MakesALine(record, text.size())) {
        return std::nullopt;
    }
    drawing::PaneDrawnLine saved;
    saved.pane = record.pane;
    DrawLineItem& line = saved.line;
    line.type = record.lineType;
    if (record.textBytes != 0) {
        line.text = ReadStateText(text.first(static_cast<std::size_t>(record.textBytes)));
        line.font = record.font;
        // A face name that fills its field ends at its last character.
        line.font.lfFaceName[LF_FACESIZE - 1] = u'\0';
        drawing::ClampTextLineFont(line.font);
    }
    line.begin_time = record.beginTime;
    line.begin_offset = record.beginOffset;
    line.begin_price = record.beginPrice;
    line.end_time = record.endTime;
    line.end_offset = record.endOffset;
    line.end_price = record.endPrice;
    // Only one colour is stored, so the displayed colour starts out equal to the line's own.
    line.color = line.display_color = record.colour;
    return saved;
}

} // namespace pxr9::intraday
