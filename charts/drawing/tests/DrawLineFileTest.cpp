// The drawing-line files: their text, what the reader makes of damaged and hostile files, and
// where each pane's file lies.

#include "charts/drawing/DrawLineFiles.h"

#include "charts/drawing/ShapeRecord.h"
#include "foundation/Config.h"
#include "foundation/XmlDoc.h"
#include "testsupport/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace pxr9::drawing {
namespace {

// What the writer puts before the first element. A pane saved without lines holds exactly these
// bytes, so the tests compare against the whole string, line break included.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

// A line with both ends set, one day (86400 seconds) apart. The prices 1.25 and 1.5 are exact in
// binary, so they print and read back without rounding. The colour is left at the item's default,
// which the writer test expects as FF00FF.
DrawLineItem Line(DrawLineType type)
{
    DrawLineItem line;
    line.type = type;
    line.begin_time = 1700000000;
    line.begin_offset = 2.0;
    line.begin_price = 1.25F;
    line.end_time = 1700086400;
    line.end_offset = 0.0;
    line.end_price = 1.5F;
    return line;
}

// The default text font with another face name. At most LF_FACESIZE - 1 characters are copied and
// no terminating zero is written, so the end of the name relies on the default font's remaining
// face characters being zero.
LOGFONTW FaceFont(const char16_t* face)
{
    LOGFONTW font = DefaultTextFont();
    for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = face[i];
    return font;
}

// The face name as a string for comparing. The length test comes before the element is read, so a
// name that fills the array without a terminating zero still ends at the array's edge.
CString Face(const LOGFONTW& font)
{
    CString face;
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i)
        face += static_cast<wchar_t>(font.lfFaceName[i]);
    return face;
}

// Compares the complete text, so a change in attribute order, number format or line ending fails
// here. The trend line has an all-zero font and the text line the default one, which shows both
// forms of the font list: thirteen numbers, each followed by a comma, then the face name, empty in
// both.
TEST(DrawLineFileFormat, WritesOneElementPerLineWithTheAttributesInOrder)
{
    DrawLineItem red = Line(kLineTrend);
    // Written as FF0000: the file puts red first, while a COLORREF keeps red in its lowest byte.
    red.color = red.display_color = RGB(255, 0, 0);
    red.pointX_offset = 12;
    DrawLineItem text = Line(kLineText);
    // Holds the five characters that XML must escape in an attribute value.
    text.text = L"a&b<c\"d'";
    text.font = DefaultTextFont();
    const std::list<DrawLineItem> lines{red, text};

    const std::string kline = FormatDrawLines(lines, DrawLineFileKind::KLine).ToUtf8();
    EXPECT_EQ(std::string(kDeclaration) +
                  "<DrawLine type=\"24\" text=\"\" font=\"0,0,0,0,0,0,0,0,0,0,0,0,0,\" color=\"FF0000\" "
                  "begin_time=\"1700000000\" begin_offset=\"2.000000\" begin_price=\"1.250000\" "
                  "end_time=\"1700086400\" end_offset=\"0.000000\" end_price=\"1.500000\" pointX_offset=\"12\"/>\r\n"
                  "<DrawLine type=\"22\" text=\"a&amp;b&lt;c&quot;d&apos;\" font=\"-12,0,0,0,400,0,0,0,134,0,0,0,0,\" "
                  "color=\"FF00FF\" begin_time=\"1700000000\" begin_offset=\"2.000000\" begin_price=\"1.250000\" "
                  "end_time=\"1700086400\" end_offset=\"0.000000\" end_price=\"1.500000\" pointX_offset=\"0\"/>\r\n",
              kline);
    const std::string intraday = FormatDrawLines(lines, DrawLineFileKind::Intraday).ToUtf8();
    EXPECT_EQ(std::string::npos, intraday.find("pointX_offset")) << "only K-line files carry it";
    EXPECT_EQ(std::string(kDeclaration), FormatDrawLines({}, DrawLineFileKind::KLine).ToUtf8());
}

// Writes and reads in both formats, since they differ in one attribute: the arrow's pointX_offset
// of 40 survives in a K-line file and comes back as 0 from an intraday one.
TEST(DrawLineFileFormat, ReadsBackWhatItWrote)
{
    DrawLineItem text = Line(kLineText);
    // The characters outside ASCII check that the text survives as well as the escaped marks do.
    text.text = L"a&b<c\"d' 中文";
    text.font = FaceFont(u"Noto Sans");
    // The largest value a byte field can hold, which must not come back as 1 or as a negative
    // number.
    text.font.lfItalic = 255;
    text.color = text.display_color = RGB(1, 2, 3);
    DrawLineItem arrow = Line(kLineUpArrow);
    arrow.pointX_offset = 40;
    for (const DrawLineFileKind kind : {DrawLineFileKind::KLine, DrawLineFileKind::Intraday}) {
        // Only the stored colour is checked below, not the display colour, so the background
        // passed here does not affect the result.
        const auto lines = ParseDrawLines(FormatDrawLines({text, arrow}, kind), kind, RGB(0, 0, 0));
        ASSERT_EQ(2u, lines.size());
        const DrawLineItem& first = lines.front();
        EXPECT_EQ(kLineText, first.type);
        EXPECT_EQ(text.text, first.text);
        EXPECT_EQ(CString(L"Noto Sans"), Face(first.font)) << "a face of two words is read whole";
        EXPECT_EQ(-12, first.font.lfHeight);
        EXPECT_EQ(400, first.font.lfWeight);
        EXPECT_EQ(255, first.font.lfItalic);
        EXPECT_EQ(134, first.font.lfCharSet);
        EXPECT_EQ(RGB(1, 2, 3), first.color);
        EXPECT_EQ(1700000000, first.begin_time);
        EXPECT_DOUBLE_EQ(2.0, first.begin_offset);
        EXPECT_FLOAT_EQ(1.25F, first.begin_price);
        EXPECT_EQ(1700086400, first.end_time);
        EXPECT_FLOAT_EQ(1.5F, first.end_price);
        EXPECT_EQ(kind == DrawLineFileKind::KLine ? 40 : 0, lines.back().pointX_offset);
    }
}

// A text line and a placed arrow come back from the intraday and tick charts' files in the colour
// mixed with the background, as their painter blits them; other lines in their own colour.
TEST(DrawLineFileFormat, ATextLineOrArrowOfTheIntradayAndTickChartsShowsItsColourAgainstTheBackground)
{
    DrawLineItem text = Line(kLineText);
    // Only color is set on the three items; the display colour checked below has to be worked out
    // by the reader from the stored colour and the background.
    text.color = RGB(255, 0, 0);
    DrawLineItem arrow = Line(kLineUpArrow);
    arrow.color = RGB(255, 0, 0);
    DrawLineItem trend = Line(kLineTrend);
    trend.color = RGB(255, 0, 0);
    // Three different non-zero bytes, so a swapped or skipped channel shows. Red mixed with it
    // gives (0xDF, 0x1B, 0x13), as 0xFF ^ 0x20 = 0xDF; inverting that over the background gives
    // red again.
    const COLORREF background = RGB(0x20, 0x1B, 0x13);
    struct Case
    {
        DrawLineFileKind kind;
        COLORREF textShown;
    };
    // The K-line row expects plain red: the same items and background are mixed only for the
    // intraday and tick kinds.
    for (const Case& c : {Case{DrawLineFileKind::KLine, RGB(255, 0, 0)},
                          Case{DrawLineFileKind::Intraday, XorColor(RGB(255, 0, 0), background)},
                          Case{DrawLineFileKind::Tick, XorColor(RGB(255, 0, 0), background)}}) {
        const auto lines = ParseDrawLines(FormatDrawLines({text, arrow, trend}, c.kind), c.kind, background);
        ASSERT_EQ(3u, lines.size());
        EXPECT_EQ(c.textShown, lines.front().display_color);
        EXPECT_EQ(c.textShown, std::next(lines.begin())->display_color) << "the arrow";
        EXPECT_EQ(RGB(255, 0, 0), lines.back().display_color) << "other lines show their colour";
    }
}

// Each row is a small file, the number of lines it must yield and a check on them. Together they
// fix the reader's policy: keep what can be read, replace or limit bad values, and drop only what
// is not a complete DrawLine element.
TEST(DrawLineFileFormat, ReadsWhatADamagedOrHostileFileStillHolds)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::size_t count;
        // Runs only once the count has matched, so a check may call front() and back() when its
        // row expects at least one line.
        std::function<void(const std::list<DrawLineItem>&)> check;
    };
    // Most rows leave out the XML declaration, so the reader must do without it. In the later
    // rows, 257 is 0x101, whose low 8 bits are 1; a face of 200 characters is cut to 31 to leave
    // room for the terminating zero; and the single digit F is read as a red byte of 0x0F, with
    // green and blue 0.
    const Case cases[] = {
        {"no colour after a red line keeps red", "<DrawLine type=\"24\" color=\"FF0000\"/>\r\n<DrawLine type=\"0\"/>",
         2,
         [](const auto& lines) {
             // The colour carries over from the line before, so the order of the elements in the
             // file matters.
             EXPECT_EQ(RGB(255, 0, 0), lines.back().color);
             EXPECT_EQ(RGB(255, 0, 0), lines.back().display_color);
         }},
        {"the first line without colour is magenta", "<DrawLine type=\"1\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(RGB(255, 0, 0xFF), lines.front().color); }},
        {"missing attributes read as 0", "<DrawLine/>", 1,
         [](const auto& lines) {
             EXPECT_EQ(0, lines.front().type);
             EXPECT_EQ(0, lines.front().begin_time);
             EXPECT_TRUE(lines.front().text.IsEmpty());
         }},
        {"numbers that do not parse read as 0",
         "<DrawLine type=\"x\" begin_time=\"soon\" begin_offset=\"far\" begin_price=\"high\"/>", 1,
         [](const auto& lines) {
             EXPECT_EQ(0, lines.front().type);
             EXPECT_EQ(0, lines.front().begin_time);
             EXPECT_EQ(0.0, lines.front().begin_offset);
             EXPECT_EQ(0.0F, lines.front().begin_price);
         }},
        {"numbers beyond what a line can place read as 0",
         "<DrawLine type=\"99999999999\" begin_time=\"-99999999999\" begin_offset=\"1e300\" end_offset=\"nan\" "
         "begin_price=\"1e39\" end_price=\"inf\" pointX_offset=\"2147483647\"/>",
         1,
         [](const auto& lines) {
             // Values out of range become 0 instead of the nearest limit. Some would fit their
             // type and are refused all the same: 1e300 is a valid double and 2147483647 a valid
             // 32-bit int. 1e39 is beyond the largest float, about 3.4e38.
             const DrawLineItem& line = lines.front();
             EXPECT_EQ(0, line.type);
             EXPECT_EQ(0, line.begin_time);
             EXPECT_EQ(0.0, line.begin_offset);
             EXPECT_EQ(0.0, line.end_offset);
             EXPECT_EQ(0.0F, line.begin_price);
             EXPECT_EQ(0.0F, line.end_price);
             EXPECT_EQ(0, line.pointX_offset);
         }},
        {"a font beyond the text-line bounds is brought to them, a sane one kept",
         "<DrawLine font=\"-2147483648,99999,-99999,4000,-3,0,0,0,0,0,0,0,0,\"/>"
         "<DrawLine font=\"-20,8,900,-900,700,0,0,0,0,0,0,0,0,\"/>",
         2,
         [](const auto& lines) {
             // Font numbers are limited, not zeroed, and keep their sign. The height is the
             // smallest 32-bit value, which has no positive counterpart, so limiting it through
             // its absolute value would overflow. The weight of -3 comes up to 0.
             const LOGFONTW& hostile = lines.front().font;
             EXPECT_EQ(-kMaxTextLinePixels, hostile.lfHeight);
             EXPECT_EQ(kMaxTextLinePixels, hostile.lfWidth);
             EXPECT_EQ(-kMaxTextLineAngle, hostile.lfEscapement);
             EXPECT_EQ(kMaxTextLineAngle, hostile.lfOrientation);
             EXPECT_EQ(0, hostile.lfWeight);
             // A negative height and a negative angle are valid, so values within the bounds must
             // pass unchanged.
             const LOGFONTW& sane = lines.back().font;
             EXPECT_EQ((std::array<LONG, 5>{-20, 8, 900, -900, 700}),
                       (std::array<LONG, 5>{sane.lfHeight, sane.lfWidth, sane.lfEscapement, sane.lfOrientation,
                                            sane.lfWeight}));
         }},
        {"an unknown type is kept", "<DrawLine type=\"77\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(77, lines.front().type); }},
        {"a short font keeps the fields it does not give",
         "<DrawLine font=\"-20,0,0,0,700,1,0,0,134,0,0,0,0,Sans\"/><DrawLine font=\"-9,0\"/>", 2,
         [](const auto& lines) {
             // The second font gives only height and width; weight 700 and the face come from the
             // previous line's font, which carries over as the colour does.
             EXPECT_EQ(-9, lines.back().font.lfHeight);
             EXPECT_EQ(700, lines.back().font.lfWeight);
             EXPECT_EQ(CString(L"Sans"), Face(lines.back().font));
         }},
        {"byte fields take the low 8 bits", "<DrawLine font=\"0,0,0,0,0,257,0,0,0,0,0,0,0,\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(1, lines.front().font.lfItalic); }},
        {"a long face name is cut to 31 characters",
         "<DrawLine font=\"0,0,0,0,0,0,0,0,0,0,0,0,0," + std::string(200, 'F') + "\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(31, Face(lines.front().font).GetLength()); }},
        {"a huge text is cut", "<DrawLine text=\"" + std::string(100000, 'T') + "\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(kMaxDrawLineTextChars, lines.front().text.GetLength()); }},
        {"other elements are passed over", "<Other type=\"1\"/><DrawLine type=\"2\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(2, lines.front().type); }},
        {"broken after the first element", "<DrawLine type=\"3\"/>\r\n<DrawLine type=", 1,
         [](const auto& lines) { EXPECT_EQ(3, lines.front().type); }},
        {"not XML at all", "\x01\x02 garbage <<<>>>", 0, [](const auto&) {}},
        {"a colour of odd length", "<DrawLine color=\"F\"/>", 1,
         [](const auto& lines) { EXPECT_EQ(RGB(0x0F, 0, 0), lines.front().color); }},
    };
    for (const Case& c : cases) {
        const auto lines = ParseDrawLines(CString(c.text), DrawLineFileKind::KLine, 0);
        // A wrong count ends the whole test, so the rows after it do not run; the message names
        // the row.
        ASSERT_EQ(c.count, lines.size()) << c.what;
        c.check(lines);
    }
}

TEST(DrawLineFileFormat, ReadsAtMostItsCountOfLines)
{
    std::string text = kDeclaration;
    // Fifty elements over the limit: the surplus is dropped and the lines up to the limit are
    // still returned, so a long file is not refused as a whole.
    for (int i = 0; i < kMaxDrawLinesPerFile + 50; ++i)
        text += "<DrawLine type=\"1\"/>\r\n";
    EXPECT_EQ(static_cast<std::size_t>(kMaxDrawLinesPerFile),
              ParseDrawLines(CString(text), DrawLineFileKind::KLine, 0).size());
}

// Gives each test its own program folder and a signed-in account, whose name becomes the folder
// under UserData. The account's folder is not created here: tests that need it make it themselves,
// and one test depends on its absence.
class DrawLineFilePaths : public ::testing::Test
{
protected:
    void SetUp() override { CConfig::GetInstance()->m_strUserName = L"80001"; }
    // The configuration is a process-wide singleton; releasing it keeps an account name set in one
    // test from reaching the next.
    void TearDown() override { CConfig::ReleaseInstance(); }
    core::testing::TempProgramFolder program{"pxr9-drawfiles"};
};

TEST_F(DrawLineFilePaths, NameAPaneFileByCodePeriodAndPane)
{
    // The account's folder must exist before a path is asked for; only the kind's own folder below
    // it is made on demand.
    std::filesystem::create_directories(program.Path("UserData/80001"));
    const CString root(program.Root().string() + "/UserData/80001/");
    EXPECT_EQ(root + L"DrawLineData/1001_5_2.xml", KLineDrawLineFile(1001, 5, 2));
    // Pane 0 gets no suffix, so its name is just code and period; pane 2 above adds _2.
    EXPECT_EQ(root + L"DrawLineData/1001_5.xml", KLineDrawLineFile(1001, 5, 0));
    EXPECT_EQ(root + L"FenShi_DrawLineData/1001.xml", PaneDrawLineFile(DrawLineFileKind::Intraday, 1001, 0));
    EXPECT_EQ(root + L"TickDrawLineData/1001_3.xml", PaneDrawLineFile(DrawLineFileKind::Tick, 1001, 3));
    EXPECT_TRUE(std::filesystem::is_directory(program.Path("UserData/80001/DrawLineData"))) << "the folder is made";
    // A pane number outside the valid range, here 5 or -1, gives an empty path instead of a file
    // name.
    EXPECT_TRUE(KLineDrawLineFile(1001, 5, 5).IsEmpty());
    EXPECT_TRUE(PaneDrawLineFile(DrawLineFileKind::Tick, 1001, -1).IsEmpty());
}

// The account name becomes part of a path, so a name with separators or dots could lead out of
// UserData. Such names, and the empty one, must give an empty path, and saving to an empty path
// must report failure.
TEST_F(DrawLineFilePaths, AnAccountThatIsNoPlainFolderNameMakesNoPath)
{
    for (const wchar_t* account : {L"..", L"a/b", L"", L"../../etc", L"/abs"}) {
        CConfig::GetInstance()->m_strUserName = account;
        EXPECT_TRUE(KLineDrawLineFile(1, 5, 0).IsEmpty()) << CString(account).ToUtf8();
        EXPECT_FALSE(SaveDrawLineFile(KLineDrawLineFile(1, 5, 0), {Line(1)}, DrawLineFileKind::KLine));
    }
}

TEST_F(DrawLineFilePaths, WithoutTheUserFolderNothingIsCreatedOrWritten)
{
    // Asking for the path must not create the account's folder as a side effect; the next line
    // checks that before anything is saved.
    const CString path = KLineDrawLineFile(1001, 5, 0);
    EXPECT_FALSE(std::filesystem::exists(program.Path("UserData/80001")));
    EXPECT_FALSE(SaveDrawLineFile(path, {Line(1)}, DrawLineFileKind::KLine));
    // A file that is not there reads as an empty list, the same result as a pane without lines.
    EXPECT_TRUE(LoadDrawLineFile(path, DrawLineFileKind::KLine, 0).empty());
}

TEST_F(DrawLineFilePaths, SavesAndLoadsAPaneAndAnEmptyListLeavesTheDeclaration)
{
    std::filesystem::create_directories(program.Path("UserData/80001"));
    const CString path = KLineDrawLineFile(1001, 5, 1);
    ASSERT_TRUE(SaveDrawLineFile(path, {Line(kLineTrend), Line(kLineHorizontal)}, DrawLineFileKind::KLine));
    EXPECT_EQ(2u, LoadDrawLineFile(path, DrawLineFileKind::KLine, 0).size());
    EXPECT_TRUE(LoadDrawLineFile(KLineDrawLineFile(1001, 6, 1), DrawLineFileKind::KLine, 0).empty())
        << "another period has its own file";
    // Saving an empty list replaces the two lines saved above: the file stays and shrinks to the
    // declaration, so the removed lines do not come back on the next load.
    ASSERT_TRUE(SaveDrawLineFile(path, {}, DrawLineFileKind::KLine));
    EXPECT_EQ(kDeclaration, program.Read("UserData/80001/DrawLineData/1001_5_1.xml"));
    EXPECT_TRUE(LoadDrawLineFile(path, DrawLineFileKind::KLine, 0).empty());
}

// The limit applies to the file as a whole: it is refused, not cut at the limit.
TEST_F(DrawLineFilePaths, AFileLargerThanTheLimitIsNotRead)
{
    std::filesystem::create_directories(program.Path("UserData/80001"));
    const CString path = KLineDrawLineFile(7, 5, 0);
    std::string text = kDeclaration;
    // A valid element near the start. A reader that took only the first part of the file would
    // find it and return one line, so the empty result proves that nothing was parsed.
    text += "<DrawLine type=\"1\"/>";
    // The padding alone equals the limit, so the declaration and the element take the file past
    // it.
    text += std::string(CXmlDoc::kMaxFileBytes, ' ');
    program.Write("UserData/80001/DrawLineData/7_5.xml", text);
    EXPECT_TRUE(LoadDrawLineFile(path, DrawLineFileKind::KLine, 0).empty());
}

} // namespace
} // namespace pxr9::drawing
