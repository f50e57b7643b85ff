// The colours of the K-line chart's title rows: each line's name and value are drawn in the colour
// of the line itself, so a trader matches a value to its line at a glance. A line the formula
// gives no colour takes the theme's colour of its place, in the row as in the pane.

#include "KLineChartFixture.h"

#include "foundation/ColorManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pxr9::kline::testing {
namespace {

// The theme's colours of the first indicator lines that carry no colour of their own.
constexpr int kFirstLineSlot = 72;

class KLineTitleColoursTest : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        // Two averages without a colour and a magenta one in pane 1; two averages without a
        // colour on the price pane. The closes rise, so the lines run low at the left, away
        // from the title rows.
        AddFormula(L"TRIO", L"FAST:MA(CLOSE,5);SLOW:MA(CLOSE,10);MARK:MA(CLOSE,20),COLORMAGENTA;");
        AddFormula(L"DUO", L"ONE:MA(CLOSE,5);TWO:MA(CLOSE,10);");
        CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"DUO")->m_fixed.mainChart = 1;
        DeliverDays(120, RisingBar);
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.SetIndicator(1, L"TRIO");
        kline.SetIndicatorByName(L"DUO");
    }

    void TearDown() override { ApplyTheme(CColorManager::kDarkTheme); }

    // Where the title text starting with `start` is drawn: its first characters, the name and the
    // value's first digits, clear of the lines that may pass through the row further right.
    CRect TitleBox(const CString& start)
    {
        constexpr int kWidthRead = 50;
        const std::vector<pxr9::gui::PaintedCaption> captions = view.GetKLineWnd().GetPaintedTexts();
        const auto caption = std::find_if(captions.begin(), captions.end(),
                                          [&start](const auto& painted) { return painted.text.Find(start) == 0; });
        if (caption == captions.end()) {
            return CRect();
        }
        CRect box = caption->box;
        box.right = std::min(box.right, box.left + kWidthRead);
        return box;
    }
};

TEST_F(KLineTitleColoursTest, EachLinesTitleIsDrawnInTheLinesOwnColourInBothThemes)
{
    for (const int theme : {CColorManager::kDarkTheme, CColorManager::kLightTheme}) {
        SCOPED_TRACE(theme == CColorManager::kDarkTheme ? "dark theme" : "light theme");
        ApplyTheme(theme);
        const QImage picture = Paint();
        const CColorManager& colours = *CColorManager::GetInstance();
        const struct
        {
            const wchar_t* title;
            COLORREF colour;
        } lines[] = {
            {L"FAST:", colours.GetColor(kFirstLineSlot)},
            {L"SLOW:", colours.GetColor(kFirstLineSlot + 1)},
            {L"MARK:", RGB(255, 0, 255)},
            {L"ONE:", colours.GetColor(kFirstLineSlot)},
            {L"TWO:", colours.GetColor(kFirstLineSlot + 1)},
        };
        for (const auto& line : lines) {
            const CRect box = TitleBox(line.title);
            ASSERT_FALSE(box.IsRectEmpty()) << CString(line.title).ToUtf8();
            EXPECT_GE(CountColour(picture, box, line.colour), 12)
                << CString(line.title).ToUtf8() << " in its line's colour";
            EXPECT_EQ(CountColour(picture, box, view.GetKLineWnd().Palette().axisText), 0)
                << CString(line.title).ToUtf8() << " not in the axis text's colour";
        }
    }
}

} // namespace
} // namespace pxr9::kline::testing
