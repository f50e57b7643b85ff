// Indicator panes by the indicator format table: their decimals, their fixed levels (the table's,
// else the formula's horizontal lines) widening the value range, and the texts of their numbers.

#include "KLineChartFixture.h"

#include "formula/FormularContent.h"
#include "marketdata/MarketData.h"

#include <gtest/gtest.h>

namespace pxr9::kline::testing {
namespace {

class KLineIndicatorFormat : public KLineChartFixture
{
protected:
    void SetUp() override
    {
        KLineChartFixture::SetUp();
        CMarketData::SetInvalidMarker(CMarketData::kInvalidMarkerBits); // as the program starts its stores
        DeliverDays(60, RisingBar);
    }

    // Shows a formula computing constant lines in pane 1.
    CKLineWnd& ShowInPane(const CString& name, const CString& text)
    {
        AddFormula(name, text);
        ShowChart();
        CKLineWnd& kline = view.GetKLineWnd();
        kline.SetIndicator(1, name);
        return kline;
    }
};

TEST_F(KLineIndicatorFormat, TheTablesLevelsWidenThePaneAndBecomeItsScale)
{
    CKLineWnd& kline = ShowInPane(L"KDJ", L"K:50;D:60;");
    const PaneGeometry& pane = kline.Geometry().panes[1];
    EXPECT_DOUBLE_EQ(pane.minimum, 0.0);
    EXPECT_DOUBLE_EQ(pane.maximum, 100.0);
    EXPECT_EQ(kline.PaneLevels(1), (std::vector<double>{0, 20, 50, 80, 100}));
    EXPECT_EQ(kline.GetPaneDigits(1, true), 0);
    EXPECT_EQ(kline.GetPaneDigits(1, false), 2);
}

TEST_F(KLineIndicatorFormat, WithoutAnEntryTheFormulasHorizontalLinesServe)
{
    AddFormula(L"BAND", L"A:20;");
    CFormularContent* band = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"BAND");
    ASSERT_NE(band, nullptr);
    band->m_fixed.levels[0] = 10.0f;
    band->m_fixed.levels[1] = 35.0f;
    CKLineWnd& kline = ShowInPane(L"PLAIN", L"A:20;");
    EXPECT_TRUE(kline.PaneLevels(1).empty()) << "a formula that names no lines has none";
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[1].minimum, 20.0);
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[1].maximum, 20.0);
    EXPECT_EQ(kline.GetPaneDigits(1), 3) << "the symbol's digits";

    kline.SetIndicator(1, L"BAND");
    EXPECT_EQ(kline.PaneLevels(1), (std::vector<double>{10, 35}));
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[1].minimum, 10.0);
    EXPECT_DOUBLE_EQ(kline.Geometry().panes[1].maximum, 35.0);
}

TEST_F(KLineIndicatorFormat, LevelLabelsOfAShortPaneDoNotWriteOverEachOther)
{
    CKLineWnd& kline = ShowInPane(L"KDJ", L"K:50;D:60;");
    kline.SetPaneCount(5); // four indicator panes share the page's lower part
    const QImage picture = Paint();
    const KLineGeometry& g = kline.Geometry();
    ASSERT_LT(g.GetPaneBottom(1) - g.GetPaneTop(1), 80) << "a short pane";
    // Rows of the value axis beside pane 1 (inside the active pane's frame) with ink in them,
    // gathered into bands of adjacent rows.
    std::vector<int> bands;
    int run = 0;
    for (int y = g.GetPaneTop(1) + 1; y < g.GetPaneBottom(1) - 1; ++y) {
        bool ink = false;
        for (int x = g.GetAxisLeft() + 7; x < g.width - 2 && !ink; ++x) {
            ink = pxr9::ui::testing::PixelAt(picture, x, y) != kBackground;
        }
        if (ink) {
            ++run;
        } else if (run > 0) {
            bands.push_back(run);
            run = 0;
        }
    }
    if (run > 0) {
        bands.push_back(run);
    }
    ASSERT_GE(bands.size(), 2u) << "the pane still has labels";
    for (const int band : bands) {
        EXPECT_LE(band, 13) << "two labels written into each other";
    }
}

struct DigitsCase
{
    const wchar_t* name;
    int scale;
    int value;
};

TEST_F(KLineIndicatorFormat, PaneDigitsComeFromTheEntrysPrecisions)
{
    const DigitsCase cases[] = {
        {L"DDI", 2, 4},  // decimals as they stand
        {L"MACD", 3, 3}, // the price code: the symbol's three digits
        {L"VOL", 0, 2},
        {L"ZZZ", 3, 3}, // not in the table: the symbol's digits
    };
    CKLineWnd& kline = view.GetKLineWnd();
    ShowChart();
    for (const DigitsCase& c : cases) {
        AddFormula(c.name, L"A:1;");
        kline.SetIndicator(1, c.name);
        EXPECT_EQ(kline.GetPaneDigits(1, true), c.scale) << CString(c.name).ToUtf8();
        EXPECT_EQ(kline.GetPaneDigits(1, false), c.value) << CString(c.name).ToUtf8();
    }
    EXPECT_EQ(kline.GetPaneDigits(0), 3);
    kline.SetCoordinateType(kCoordinatePercent);
    EXPECT_EQ(kline.GetPaneDigits(0), 2);
}

TEST_F(KLineIndicatorFormat, NumbersAreWrittenByTheScaleOrTheValuePrecision)
{
    ShowChart();
    const CKLineWnd& kline = view.GetKLineWnd();
    EXPECT_EQ(kline.FormatIndicatorText(L"VOL", 15000.0, true, 3), CString(L"15K"));
    EXPECT_EQ(kline.FormatIndicatorText(L"VOL", 219.0, true, 3), CString(L"219"));
    EXPECT_EQ(kline.FormatIndicatorText(L"VOL", 219.0, false, 3), CString(L"219.00"));
    EXPECT_EQ(kline.FormatIndicatorText(L"DDI", 0.123456, false, 3), CString(L"0.1235"));
    EXPECT_EQ(kline.FormatIndicatorText(L"MACD", 0.0, false, 1), CString(L"0.000")) << "the symbol's digits";
    EXPECT_EQ(kline.FormatIndicatorText(L"MA", 1.23456, false, 4), CString(L"1.2346")) << "a price";
    EXPECT_EQ(kline.FormatIndicatorText(L"", 0.0, true, 2), CString(L"0.00"));
}

} // namespace
} // namespace pxr9::kline::testing
