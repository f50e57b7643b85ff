// The drawn lines in the intraday and tick state blocks: where they stand in a block, what comes
// back from them, and records that make no line, which are left out while the rest is read.

#include "charts/intraday/DrawnLineRecords.h"
#include "charts/intraday/FenShiStateBlock.h"
#include "charts/intraday/TickStateBlock.h"

#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace pxr9::intraday {
namespace {

using drawing::PaneDrawnLine;

// Where the fields lie in a record: its 12-byte head, then the data.
constexpr std::size_t kHead = 12;
constexpr std::size_t kTypeAt = kHead + 0;
constexpr std::size_t kTextBytesAt = kHead + 4;
constexpr std::size_t kFontAt = kHead + 8;
constexpr std::size_t kFaceAt = kFontAt + 28;
constexpr std::size_t kBeginOffsetAt = kHead + 104;
constexpr std::size_t kEndPriceAt = kHead + 128;
constexpr std::size_t kPaneAt = kHead + 132;
constexpr std::size_t kColourAt = kHead + 136;

PaneDrawnLine Trend(int pane)
{
    PaneDrawnLine saved;
    saved.pane = pane;
    saved.line.type = drawing::kLineTrend;
    saved.line.begin_time = 1704103200 + pane;
    saved.line.begin_offset = 2.0;
    saved.line.begin_price = 1.25F;
    saved.line.end_time = 1704106800;
    saved.line.end_offset = -1.5;
    saved.line.end_price = 1.5F;
    saved.line.color = RGB(0, 200, 0);
    return saved;
}

PaneDrawnLine Note(int pane, const CString& text)
{
    PaneDrawnLine saved;
    saved.pane = pane;
    saved.line.type = drawing::kLineText;
    saved.line.text = text;
    saved.line.font = drawing::DefaultTextFont();
    saved.line.begin_time = 1704103260;
    saved.line.begin_price = 1.2F;
    saved.line.color = RGB(255, 0, 0);
    return saved;
}

// What a line keeps: its pane, type, text, anchors and colour.
auto Kept(const PaneDrawnLine& saved)
{
    const DrawLineItem& line = saved.line;
    return std::make_tuple(saved.pane, line.type, line.text, line.begin_time, line.begin_offset, line.begin_price,
                           line.end_time, line.end_offset, line.end_price, line.color);
}

void ExpectSameLines(const std::vector<PaneDrawnLine>& read, const std::vector<PaneDrawnLine>& written)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
        EXPECT_EQ(Kept(read[k]), Kept(written[k])) << "line " << k;
    }
}

std::vector<std::int32_t> TagsOf(std::span<const std::uint8_t> block)
{
    std::vector<std::int32_t> tags;
    WalkStateRecords(block, [&tags](std::int32_t tag, auto, auto) { tags.push_back(tag); });
    return tags;
}

// One record of a line, as a block holds it.
std::vector<std::uint8_t> RecordOf(const PaneDrawnLine& saved)
{
    StateRecordWriter writer;
    WriteDrawnLines(writer, 4, std::span(&saved, 1));
    return writer.Take();
}

template <typename Value>
void Put(std::vector<std::uint8_t>& record, std::size_t at, Value value)
{
    std::memcpy(record.data() + at, &value, sizeof value);
}

// The line a single record gives.
std::optional<PaneDrawnLine> Read(const std::vector<std::uint8_t>& record)
{
    std::optional<PaneDrawnLine> line;
    WalkStateRecords(record, [&line](std::int32_t, auto data, auto text) { line = ReadDrawnLine(data, text); });
    return line;
}

} // namespace

TEST(DrawnLineRecords, LinesFollowTheRestOfBothBlocksAndComeBackWithTheirPanes)
{
    const std::vector<PaneDrawnLine> lines{Trend(0), Note(0, L"支撑"), Trend(3)};
    // 2t + 158 bytes a line: the text of two characters takes 6 bytes with its zero.
    const int linesSize = 158 + (4 + 158) + 158;
    EXPECT_EQ(GetDrawnLinesSize(lines), linesSize);

    FenShiStateContent intraday;
    intraday.mainIndicators = {L"MA", L"BOLL"};
    const std::size_t intradayWithout = WriteFenShiState(intraday).size();
    intraday.drawnLines = lines;
    const std::vector<std::uint8_t> intradayBlock = WriteFenShiState(intraday);
    EXPECT_EQ(intradayBlock.size(), intradayWithout + linesSize);
    EXPECT_EQ(TagsOf(intradayBlock), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4}));
    const ParsedFenShiState intradayRead = ReadFenShiState(intradayBlock);
    EXPECT_FALSE(intradayRead.damaged);
    ExpectSameLines(intradayRead.drawnLines, lines);
    EXPECT_EQ(intradayRead.drawnLines[1].line.font.lfHeight, drawing::DefaultTextFont().lfHeight);
    EXPECT_EQ(intradayRead.mainIndicators, intraday.mainIndicators);

    TickStateContent tick;
    tick.drawnLines = lines;
    const std::vector<std::uint8_t> tickBlock = WriteTickState(tick);
    EXPECT_EQ(tickBlock.size(), static_cast<std::size_t>(256 + linesSize));
    EXPECT_EQ(TagsOf(tickBlock), (std::vector<std::int32_t>{0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3}));
    const ParsedTickState tickRead = ReadTickState(tickBlock);
    EXPECT_FALSE(tickRead.damaged);
    ExpectSameLines(tickRead.drawnLines, lines);
}

TEST(DrawnLineRecords, ARecordThatMakesNoLineIsLeftOutAndTheRestOfTheBlockIsRead)
{
    const struct
    {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    } cases[] = {
        {"pane 5", [](auto& r) { Put<std::int32_t>(r, kPaneAt, 5); }},
        {"pane -1", [](auto& r) { Put<std::int32_t>(r, kPaneAt, -1); }},
        {"an unused type", [](auto& r) { Put<std::int32_t>(r, kTypeAt, 9); }},
        {"the no-tool value", [](auto& r) { Put<std::int32_t>(r, kTypeAt, drawing::kToolNone); }},
        {"a text longer than the record", [](auto& r) { Put<std::int32_t>(r, kTextBytesAt, 12); }},
        {"a text length of half a character", [](auto& r) { Put<std::int32_t>(r, kTextBytesAt, 3); }},
        {"a negative text length", [](auto& r) { Put<std::int32_t>(r, kTextBytesAt, -2); }},
        {"an offset that is not a number",
         [](auto& r) { Put(r, kBeginOffsetAt, std::numeric_limits<double>::quiet_NaN()); }},
        {"an offset no chart can place", [](auto& r) { Put(r, kBeginOffsetAt, 1.0e12); }},
        {"an infinite price", [](auto& r) { Put(r, kEndPriceAt, std::numeric_limits<float>::infinity()); }},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bad = RecordOf(Note(1, L"ab")); // the text takes 6 bytes
        c.damage(bad);
        EXPECT_FALSE(Read(bad).has_value()) << c.what;

        // In a block between two sound lines: both of them and the indicators still come back.
        FenShiStateContent content;
        content.mainIndicators = {L"MA"};
        content.drawnLines = {Trend(0)};
        std::vector<std::uint8_t> block = WriteFenShiState(content);
        block.insert(block.end(), bad.begin(), bad.end());
        const std::vector<std::uint8_t> last = RecordOf(Trend(4));
        block.insert(block.end(), last.begin(), last.end());
        const ParsedFenShiState read = ReadFenShiState(block);
        EXPECT_FALSE(read.damaged) << c.what;
        EXPECT_EQ(read.mainIndicators, content.mainIndicators) << c.what;
        ExpectSameLines(read.drawnLines, {Trend(0), Trend(4)});
    }
}

TEST(DrawnLineRecords, MissingBytesKeepTheDefaultsAndOnlyATextLengthBringsTextAndFont)
{
    // A record holding only its type: pane 0, no text, the colour of a new line.
    StateRecordWriter writer;
    writer.Record(4, drawing::kLineHorizontal);
    std::optional<PaneDrawnLine> line = Read(writer.Take());
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->pane, 0);
    EXPECT_EQ(line->line.type, drawing::kLineHorizontal);
    EXPECT_TRUE(line->line.text.IsEmpty());
    EXPECT_EQ(line->line.color, drawing::kNewLineColor);
    EXPECT_EQ(line->line.display_color, drawing::kNewLineColor);

    // A text length of 0 leaves the trailing text and the font aside.
    std::vector<std::uint8_t> record = RecordOf(Note(2, L"ab"));
    Put<std::int32_t>(record, kTextBytesAt, 0);
    line = Read(record);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(line->line.text.IsEmpty());
    EXPECT_EQ(line->line.font.lfHeight, 0) << "the default font";
    EXPECT_EQ(line->line.color, RGB(255, 0, 0));

    // A face name that fills its field ends inside it; a colour is taken as written.
    record = RecordOf(Note(2, L"ab"));
    for (std::size_t k = 0; k < LF_FACESIZE; ++k) {
        Put<char16_t>(record, kFaceAt + 2 * k, u'W');
    }
    Put<COLORREF>(record, kColourAt, RGB(1, 2, 3));
    line = Read(record);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->line.text, CString(L"ab"));
    EXPECT_EQ(line->line.font.lfFaceName[LF_FACESIZE - 2], u'W');
    EXPECT_EQ(line->line.font.lfFaceName[LF_FACESIZE - 1], u'\0');
    EXPECT_EQ(line->line.color, RGB(1, 2, 3));
}

// A block's font is hostile input: sizes, weights and angles beyond what a text line can show are
// brought to their bounds (a height of INT_MIN could not be made positive), sane ones stay.
TEST(DrawnLineRecords, AFontBeyondTheTextLineBoundsIsBroughtToThem)
{
    struct Case
    {
        const char* what;
        std::size_t at; // the field's offset in the font
        std::int32_t stored;
        std::int32_t read;
    };
    const Case cases[] = {
        {"the smallest height", 0, INT_MIN, -drawing::kMaxTextLinePixels},
        {"a giant height", 0, 100000000, drawing::kMaxTextLinePixels},
        {"a sane height", 0, -16, -16},
        {"a giant width", 4, -70000, -drawing::kMaxTextLinePixels},
        {"an escapement of many turns", 8, 99999, drawing::kMaxTextLineAngle},
        {"an orientation of many turns", 12, INT_MIN, -drawing::kMaxTextLineAngle},
        {"a negative weight", 16, -5, 0},
        {"a weight beyond the heaviest", 16, 5000, drawing::kMaxTextLineWeight},
        {"a bold weight", 16, 700, 700},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> record = RecordOf(Note(1, L"ab"));
        Put<std::int32_t>(record, kFontAt + c.at, c.stored);
        const std::optional<PaneDrawnLine> line = Read(record);
        ASSERT_TRUE(line.has_value()) << c.what;
        std::int32_t read = 0;
        std::memcpy(&read, reinterpret_cast<const std::uint8_t*>(&line->line.font) + c.at, sizeof read);
        EXPECT_EQ(read, c.read) << c.what;
        EXPECT_TRUE(drawing::IsTextLineFontInBounds(line->line.font)) << c.what;
    }
}

} // namespace pxr9::intraday
