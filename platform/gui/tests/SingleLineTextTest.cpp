// DrawText draws one line of plain text through its line cache; these tests hold it to the
// general line layout, which a format with DT_EXPANDTABS takes (the texts here have no tabs).

#include "platform/gui/DC.h"

#include "platform/gui/Font.h"
#include "platform/gui/tests/TestCanvas.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using pxr9::gui::test::Canvas;

constexpr int kWidth = 160;
constexpr int kHeight = 40;
// Cases that test clipping leave this constant out, because DT_END_ELLIPSIS would shorten the text
// to fit and nothing would be left to clip.
constexpr UINT kCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

struct LineCase
{
    const char* name;
    const wchar_t* text;
    UINT format;
    CRect rect;
    int backMode;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of the bytes of the struct.
void PrintTo(const LineCase& line, std::ostream* os)
{
    *os << line.name;
}

// Each rectangle lies within the 160 by 40 canvas, and the narrow ones leave room beside them, so
// text that spills out of its cell shows up in the pixels. The names become test names, so they
// must be unique and made of letters and digits only.
const LineCase kCases[] = {
    {"PriceRightAligned", L"37562.80", kCellFormat | DT_RIGHT, CRect(10, 4, 120, 30), TRANSPARENT},
    {"PriceCentred", L"-0.0042", kCellFormat | DT_CENTER, CRect(10, 4, 120, 30), TRANSPARENT},
    {"CodeLeftAtTheTop", L"XAUUSD", DT_SINGLELINE | DT_NOPREFIX, CRect(3, 2, 150, 38), TRANSPARENT},
    {"ChineseName", L"美元离岸人民币", kCellFormat | DT_LEFT, CRect(4, 0, 150, 40), TRANSPARENT},
    {"ElidedAtItsEnd", L"a name far too long for its column", kCellFormat, CRect(5, 5, 90, 35), TRANSPARENT},
    {"ElidedChinese", L"布伦特原油期货连续合约", kCellFormat | DT_RIGHT, CRect(5, 5, 70, 35), TRANSPARENT},
    {"WiderThanItsCellIsClipped", L"123456789012345", DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT, CRect(40, 5, 80, 35),
     TRANSPARENT},
    {"ShorterThanTheLineIsClipped", L"Mgjy", DT_SINGLELINE | DT_NOPREFIX, CRect(5, 5, 100, 14), TRANSPARENT},
    {"NotClippedWithNoClip", L"123456789012345", DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP, CRect(40, 5, 80, 35),
     TRANSPARENT},
    {"AtTheBottom", L"10:31:02", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, CRect(0, 0, 150, 36), TRANSPARENT},
    {"OpaqueBehindTheText", L"1.0921", kCellFormat | DT_CENTER, CRect(10, 4, 120, 30), OPAQUE},
    {"OpaqueBehindAClippedText", L"123456789012345", DT_SINGLELINE | DT_NOPREFIX, CRect(40, 5, 80, 35), OPAQUE},
    {"PrefixWithoutAmpersand", L"Open", DT_SINGLELINE | DT_VCENTER, CRect(10, 4, 120, 30), TRANSPARENT},
    {"Empty", L"", kCellFormat | DT_RIGHT, CRect(10, 4, 120, 30), OPAQUE},
};

class SingleLineTextTest : public ::testing::TestWithParam<LineCase>
{
protected:
    // Both results of a draw are kept, since two layouts could paint the same pixels and still
    // report different heights.
    struct Drawn
    {
        std::vector<COLORREF> pixels;
        int height = 0;
    };

    static Drawn Draw(CFont& font, const LineCase& line, UINT format)
    {
        // A new canvas for each draw means that nothing painted earlier can hide a difference. The
        // background colour is set to a strong orange so that an OPAQUE fill of the wrong extent
        // changes the pixels.
        Canvas canvas(kWidth, kHeight);
        canvas.dc().SelectObject(&font);
        canvas.dc().SetTextColor(RGB(20, 30, 200));
        canvas.dc().SetBkColor(RGB(250, 200, 0));
        canvas.dc().SetBkMode(line.backMode);
        // DrawText takes the rectangle by pointer, so it gets a copy and the shared case stays as
        // it is for the next draw.
        CRect rect = line.rect;
        const int height = canvas.dc().DrawText(CString(line.text), &rect, format);
        return {canvas.Pixels(), height};
    }

    static void ExpectAsTheGeneralLayout(CFont& font, const LineCase& line)
    {
        const Drawn cached = Draw(font, line, line.format);
        // DT_EXPANDTABS is the only difference between the two draws. With no tabs in the text it
        // changes the route taken, not the expected picture.
        const Drawn general = Draw(font, line, line.format | DT_EXPANDTABS);
        EXPECT_EQ(cached.height, general.height);
        EXPECT_TRUE(cached.pixels == general.pixels) << "the cached line differs from the laid-out one";
    }
};

TEST_P(SingleLineTextTest, DrawsTheSamePixelsAsTheGeneralLayout)
{
    CFont smooth;
    smooth.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"微软雅黑");
    CFont sharp;
    sharp.CreateFont(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    // Twice each: the second draw comes from the cache.
    for (CFont* font : {&smooth, &sharp, &smooth, &sharp}) {
        ExpectAsTheGeneralLayout(*font, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SingleLineTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// Text, format and rectangle stay the same and only the font height changes, so a cached line that
// was reused without regard to the font would give equal widths.
TEST(SingleLineText, AFontOfAnotherSizeLaysTheTextOutAgain)
{
    CFont small;
    small.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"Arial");
    CFont large;
    large.CreateFont(-22, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, DEFAULT_QUALITY, 0, L"Arial");
    const auto inkWidth = [](CFont& font) {
        Canvas canvas(kWidth, kHeight);
        canvas.dc().SelectObject(&font);
        canvas.dc().SetBkMode(TRANSPARENT);
        CRect rect(0, 0, kWidth, kHeight);
        canvas.dc().DrawText(CString(L"2034.56"), &rect, kCellFormat);
        return canvas.Ink().Width();
    };
    const int smallWidth = inkWidth(small);
    // The height doubles from 11 to 22, so the ink should be about twice as wide. Asking for more
    // than one and a half times leaves room for rounding and hinting: 40 pixels must grow past 60.
    EXPECT_GT(inkWidth(large), smallWidth * 3 / 2);
    // Going back to the small font must give the first width again, not the line just laid out for
    // the large one.
    EXPECT_EQ(inkWidth(small), smallWidth);
}

} // namespace
