// Text laid out in lines: lines 20 pixels apart, the last line cut with an ellipsis when the text
// does not fit, and nothing drawn outside the box.

#include "ui/PngImage.h"

#include "platform/gui/Bitmap.h"
#include "platform/gui/DC.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 160;
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

// A white canvas with black text; answers which pixels the text inked.
class TextCanvas
{
public:
    TextCanvas()
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_canvas.CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        m_previous = m_dc.SelectObject(&m_canvas);
        m_dc.FillSolidRect(0, 0, kWidth, kHeight, kPaper);
        m_dc.SetBkMode(TRANSPARENT);
        m_dc.SetTextColor(kInk);
    }
    ~TextCanvas() { m_dc.SelectObject(m_previous); }
    TextCanvas(const TextCanvas&) = delete;
    TextCanvas& operator=(const TextCanvas&) = delete;

    void Draw(const CString& text, const CRect& box) { DrawTextLines(&m_dc, text, box); }

    // The texts of the lines DrawTextLines draws.
    std::vector<CString> Lines(const CString& text, const CRect& box)
    {
        std::vector<CString> lines;
        for (const pxr9::gui::PaintedCaption& line : TextLineCaptions(m_dc, text, box))
            lines.push_back(line.text);
        return lines;
    }

    [[nodiscard]] int Width(const CString& text) { return m_dc.GetTextExtent(text).cx; }

    bool Inked(int x, int y) { return m_dc.GetPixel(x, y) != kPaper; }

    bool RowInked(int y)
    {
        for (int x = 0; x < kWidth; ++x) {
            if (Inked(x, y))
                return true;
        }
        return false;
    }

    // The first row of each run of inked rows.
    std::vector<int> LineTops()
    {
        std::vector<int> tops;
        bool previous = false;
        for (int y = 0; y < kHeight; ++y) {
            const bool inked = RowInked(y);
            if (inked && !previous)
                tops.push_back(y);
            previous = inked;
        }
        return tops;
    }

    // How many rows the rightmost inked column within the rows [top, bottom) covers.
    int RightmostGlyphHeight(int top, int bottom)
    {
        for (int x = kWidth - 1; x >= 0; --x) {
            int rows = 0;
            for (int y = top; y < bottom; ++y)
                rows += Inked(x, y) ? 1 : 0;
            if (rows > 0)
                return rows;
        }
        return 0;
    }

private:
    CDC m_dc;
    CBitmap m_canvas;
    CBitmap* m_previous = nullptr;
};

// Capital letters only, so every letter stands far taller than the dots of an ellipsis.
const CString kLongText = L"WHEN THE MARKET IS CLOSED NO ORDER MAY BE PLACED UNTIL THE NEXT SESSION OPENS AGAIN "
                          L"WHICH MAY TAKE SEVERAL HOURS OVER THE WEEKEND";

TEST(TextLines, LinesStandTwentyPixelsApartAndStayInTheirBox)
{
    TextCanvas canvas;
    const CRect box(10, 20, 210, 80); // three lines
    canvas.Draw(kLongText, box);
    const std::vector<int> tops = canvas.LineTops();
    ASSERT_EQ(3u, tops.size()) << "a text too long for the box fills each of its three lines";
    EXPECT_EQ(20, tops[1] - tops[0]);
    EXPECT_EQ(20, tops[2] - tops[1]);
    EXPECT_GE(tops[0], box.top);
    for (int y = box.bottom; y < kHeight; ++y)
        ASSERT_FALSE(canvas.RowInked(y)) << "ink below the box at row " << y;
}

TEST(TextLines, TheLastLineEndsWithAnEllipsisOnlyWhenTheTextDoesNotFit)
{
    const CRect box(10, 20, 210, 80);
    TextCanvas cut;
    cut.Draw(kLongText, box);
    const int lastTop = box.top + 40;
    const int dots = cut.RightmostGlyphHeight(lastTop, box.bottom);
    ASSERT_GT(dots, 0) << "the last line is drawn";

    TextCanvas whole;
    whole.Draw(L"MARKET CLOSED", box);
    const int letter = whole.RightmostGlyphHeight(box.top, box.top + 20);
    ASSERT_GT(letter, 0);
    EXPECT_LT(dots * 2, letter) << "the cut line ends in low dots, not in a letter";
    EXPECT_EQ(1u, whole.LineTops().size()) << "a short text takes one line";
}

// A line breaks at a space, a run of spaces, a line feed or between Chinese characters, and the
// blanks at the break show on neither line; a word longer than the line is split where the line is
// full. Each case's width is that of its first line, so the layout does not hang on the font.
TEST(TextLines, WrappedLinesDropTheBlanksAtTheirBreak)
{
    struct Case
    {
        const char* what;
        const wchar_t* text;
        const wchar_t* widthOf;
        std::vector<CString> lines;
    };
    const Case cases[] = {
        {"a break at a space", L"ALPHA BETA GAMMA", L"ALPHA BETA", {L"ALPHA BETA", L"GAMMA"}},
        {"a break inside a word", L"ALPHA BETA GAMMA", L"ALPHA BETA G", {L"ALPHA BETA", L"GAMMA"}},
        {"a break in a run of spaces", L"ALPHA    BETA", L"ALPHA  ", {L"ALPHA", L"BETA"}},
        {"a break after a run of spaces", L"ALPHA    BETA", L"ALPHA    B", {L"ALPHA", L"BETA"}},
        {"a word longer than the line", L"MMMMMMMMMM MM MM", L"MMMM", {L"MMMM", L"MMMM", L"MM", L"MM MM"}},
        {"a line feed where the line is full", L"ALPHA BETA\nGAMMA", L"ALPHA BETA", {L"ALPHA BETA", L"GAMMA"}},
        {"a line feed", L"ALPHA\r\nBETA", L"ALPHA BETA", {L"ALPHA", L"BETA"}},
        {"Chinese text", L"请选择要登录的账户", L"请选择要", {L"请选择要", L"登录的账", L"户"}},
        {"Chinese text after a space", L"手机 请选择要登录", L"手机 请选", {L"手机 请选", L"择要登录"}},
        {"the English phone-account prompt",
         L"Your phone number has these accounts. Choose one to log in:",
         L"Your phone number has these accounts. Choose one to",
         {L"Your phone number has these accounts. Choose one to", L"log in:"}},
    };
    TextCanvas canvas;
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        const CRect box(0, 0, canvas.Width(one.widthOf), 20 * static_cast<int>(one.lines.size()));
        EXPECT_EQ(canvas.Lines(one.text, box), one.lines);
    }
}

} // namespace
