// The indicator-pane painter both intraday charts share: legend entries and texts, clicks on the
// legend, the pane's value labels and decimals, and the indicator lines in their draw styles,
// painted into an off-screen picture.

#include "charts/intraday/IndicatorPanePainter.h"
#include "charts/intraday/LegendImages.h"
#include "charts/intraday/tests/PaneChartRig.h"

#include "charts/drawing/tests/PaintPicture.h"
#include "charts/widgets/tests/LanguageFixture.h"
#include "foundation/ChartSwitches.h"
#include "marketdata/Data.h"
#include "marketdata/KLineData.h"
#include "outside/widgetry/ImageObj.h"
#include "platform/core/Paths.h"
#include "platform/gui/Font.h"
#include "platform/gui/Rgn.h"
#include "platform/gui/tests/TestCanvas.h"
#include "testsupport/CStringPrinter.h"
#include "testsupport/MarketTestSupport.h"
#include "testsupport/SourceTree.h"
#include "ui/LangPublic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace pxr9::intraday;
using namespace pxr9::intraday::testing;
using pxr9::drawing::testing::PaintPicture;
using pxr9::marketdata::testing::MarketSandbox;

// Shares one MACD formula, chart rig, palette and 400 by 240 picture among the painter tests. The
// painter follows later changes to the rig and palette: tests set fields such as chart.paneTop or
// palette.smallFont after it is built and expect the next call to use them.
class PanePainterFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Entries are built only for a formula that can be found by name, so MACD is registered
        // before each test. The sandbox, a member, already exists at this point.
        auto macd = MakeFormula(L"MACD", {12, 26, 9});
        CData::GetInstance()->GetKLineData().GetFormulas().AddFormula(std::move(macd));
    }

    // MACD with its three lines: DIF and DEA as lines, MACD as signed bars.
    static void FillMacd(IndicatorObject& object)
    {
        // DIF climbs from -10 at index 0 to 9 at index 19, so the expected texts follow from the
        // index: "-1.00" is index 9 and "9.00" is index 19.
        std::vector<double> dif(20), dea(20), bars(20);
        for (int i = 0; i < 20; ++i) {
            dif[i] = i - 10.0;
            dea[i] = 5.0;
            bars[i] = i % 2 == 0 ? 20.0 : -20.0;
        }
        // DIF is given no colour and is found in the pictures by its default, RGB(30, 144, 255).
        // DEA is plain red so that its pixels can be counted apart from DIF's.
        SetLine(object, 0, L"dif", 0, dif);
        SetLine(object, 1, L"dea", 0, dea, 0, RGB(255, 0, 0));
        SetLine(object, 2, L"macd", 6, bars);
    }

    [[nodiscard]] int TextWidth(const CString& text)
    {
        // Measures with the font the legend uses, so that expected widths follow the fonts of the
        // machine instead of fixed numbers. The stock font is selected back before the local font
        // is destroyed, because GDI cannot properly delete a font still selected in a DC.
        CFont font;
        font.CreateFontIndirect(&palette.smallFont);
        picture.dc.SelectObject(&font);
        const int width = picture.dc.GetTextExtent(text).cx;
        picture.dc.SelectStockObject(SYSTEM_FONT);
        return width;
    }

    // The height of a line of the legend font.
    [[nodiscard]] int LineHeight()
    {
        CFont font;
        font.CreateFontIndirect(&palette.smallFont);
        picture.dc.SelectObject(&font);
        // tmHeight is ascent plus descent, the full cell that a box needs to hold every glyph.
        TEXTMETRIC metrics{};
        picture.dc.GetTextMetrics(&metrics);
        picture.dc.SelectStockObject(SYSTEM_FONT);
        return static_cast<int>(metrics.tmHeight);
    }

    // Members are built in this order and destroyed in reverse: the painter needs the rig and the
    // palette before it, and the sandbox outlives them all.
    MarketSandbox sandbox;
    PaneChartRig chart;
    IntradayPalette palette = TestPalette();
    IndicatorPanePainter painter{chart, palette};
    PaintPicture picture{400, 240, kBackground};
};

TEST_F(PanePainterFixture, TitleEntryIsTheTitleTextPlusTenAndEachListedLineIsAHundredWide)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);

    ASSERT_EQ(entries.size(), 4U);
    EXPECT_EQ(IndicatorTitleText(macd, FindChartFormula(L"MACD")), CString(L"MACD(12,26,9)"));
    // As tall as a line of the font (at least 13 pixels): no glyph is cut at the top or bottom.
    EXPECT_EQ(entries[0].rect, CRect(66, 100, 66 + TextWidth(L"MACD(12,26,9)") + 10, 100 + std::max(13, LineHeight())));
    EXPECT_TRUE(entries[0].opensParameters);
    // Starts at 1 because entry 0 is the title. The entries touch: if the title ends at x, the
    // three lines start at x, x + 100 and x + 200.
    for (std::size_t k = 1; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].rect.left, entries[k - 1].rect.right) << k;
        EXPECT_EQ(entries[k].rect.Width(), 100) << k;
        EXPECT_FALSE(entries[k].opensParameters) << k;
        EXPECT_TRUE(entries[k].boxed && entries[k].lineShown) << k;
    }
}

// The intraday and tick charts compute with the formula's default values, which their parameter
// dialog edits: their titles show those; the K-line chart's title shows its period's entry.
TEST_F(PanePainterFixture, TheTitleShowsTheValuesTheChartComputesWith)
{
    CFormularContent* formula = CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MACD");
    ASSERT_NE(formula, nullptr);
    // The formula belongs to the shared data object, so its rows and first default are copied here
    // and put back at the end. The checks in between are EXPECTs, which do not return early and so
    // cannot skip the restoring.
    const std::vector<FLOAT11> rows = formula->m_periodParams;
    const float firstDefault = formula->m_fixed.defaults[0];
    // The rows are reset before the default becomes 10, and only row 0 is then changed, so the
    // other rows still hold 12, as the check of slot 8 expects.
    formula->ResetPeriodParams();
    formula->m_periodParams[0].values[0] = 99; // the first period slot
    formula->m_fixed.defaults[0] = 10;
    const IndicatorObject macd(L"MACD");
    // Three sources give three first values: no slot reads the default 10, slot 0 its own 99, and
    // slot 8 the untouched 12.
    EXPECT_EQ(IndicatorTitleText(macd, formula), CString(L"MACD(10,26,9)"));
    EXPECT_EQ(IndicatorTitleText(macd, formula, 0), CString(L"MACD(99,26,9)"));
    EXPECT_EQ(IndicatorTitleText(macd, formula, 8), CString(L"MACD(12,26,9)"));
    formula->m_periodParams = rows;
    formula->m_fixed.defaults[0] = firstDefault;
}

// The legend's check boxes are loaded once per process, by the first legend painted: load them from
// the source tree before any test paints one, whatever test runs first.
class LegendImagesEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // The application directory points at the source tree only within this scope, so both
        // check box images, one for each style, must be loaded before it ends.
        const pxr9::core::ScopedAppDir source(CString((pxr9::testing::SourceDir() / "resources").string()));
        ASSERT_TRUE(LegendCheckBox(false).HasImage());
        ASSERT_TRUE(LegendCheckBox(true).HasImage());
    }
};
// Registered while statics are initialised, before the tests run. GoogleTest takes ownership of
// the environment and deletes it, so it must not be deleted here.
[[maybe_unused]] const ::testing::Environment* const kLegendImages =
    ::testing::AddGlobalTestEnvironment(new LegendImagesEnvironment);

// A legend line's text wider than its entry shows clipped inside its box, beside its check box; the
// plot's right edge clips it too. The title, in a box as tall as its font, is drawn whole.
TEST_F(PanePainterFixture, TheLegendClipsALongTextToItsBoxBesideItsCheckBoxInABoxAsTallAsItsFont)
{
    // A negative lfHeight asks for a character height of 18 pixels without the internal leading,
    // which makes the box taller than its minimum of 13.
    palette.smallFont.lfHeight = -18;
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    macd.Output().lines[0].name = L"differenceofaverages"; // "DIFFERENCEOFAVERAGES:-1.00", far wider than 100
    constexpr COLORREF kDif = RGB(30, 144, 255);
    constexpr COLORREF kDea = RGB(255, 0, 0);
    // The leftmost and rightmost columns and the lowest row of the legend band with the colour.
    struct Ink
    {
        // The starting values let min and max take the first pixel found. If the colour is
        // missing, right and lowest stay -1, and the checks for a smallest reach fail.
        int left = std::numeric_limits<int>::max();
        int right = -1;
        int lowest = -1;
    };
    // Compares exact colours, so pixels blended at the edges of glyphs do not count. The rows 95
    // to 139 enclose the legend, whose top is at 100.
    const auto inkOf = [&](COLORREF colour) {
        Ink ink;
        for (int x = 0; x < 400; ++x) {
            for (int y = 95; y < 140; ++y) {
                if (picture.At(x, y) == colour) {
                    ink.left = std::min(ink.left, x);
                    ink.right = std::max(ink.right, x);
                    ink.lowest = std::max(ink.lowest, y);
                }
            }
        }
        return ink;
    };
    const auto paint = [&](int plotRight, LegendEntries& entries) {
        // The plot edge is set before the entries are built, and the picture is wiped before
        // drawing, so that ink from an earlier call cannot pass for ink of this one.
        chart.plotRight = plotRight;
        painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
        picture.dc.FillSolidRect(0, 0, 400, 240, kBackground);
        painter.DrawPaneLegend(picture.dc, &macd, 1, entries);
    };

    LegendEntries entries;
    // With the plot edge at 399, it is the entry's own box that cuts the DIF text.
    paint(399, entries);
    ASSERT_EQ(entries.size(), 4U);
    EXPECT_GE(inkOf(palette.legendTitle).lowest, 100 + 13) << "the title's glyphs reach below the old 13-pixel band";
    const CRect difBox = entries[1].rect;
    // If the text fitted its box there would be nothing to cut, and the edge checks below would
    // prove nothing.
    ASSERT_GT(TextWidth(L"DIFFERENCEOFAVERAGES:-1.00"), difBox.Width());
    const Ink dif = inkOf(kDif);
    EXPECT_GE(dif.left, difBox.left + 14) << "the text starts right of its check box";
    EXPECT_LT(dif.right, difBox.right) << "and is cut at its entry's edge";
    // The 4 pixels of slack allow for a gap between glyphs falling at the cut.
    EXPECT_GE(dif.right, difBox.right - 4) << "which it reaches";

    // The check box, drawn as the legend images draw it.
    PaintPicture expected{400, 240, kBackground};
    // Centres a box of 10 by 10 pixels in the entry, one pixel lower than the exact middle: in an
    // entry 24 high starting at 100 its top is 100 + 7 + 1 = 108. It covers left + 3 up to left +
    // 13, which is why the text may begin at left + 14.
    const int cy = difBox.top + (difBox.Height() - 10) / 2 + 1;
    const CRect checkBox(difBox.left + 3, cy, difBox.left + 13, cy + 10);
    // Drawn over the same background colour as the legend, so that partly transparent pixels blend
    // to the same result in both pictures.
    LegendCheckBox(palette.whiteStyle).DrawPng(&expected.dc, checkBox, 1);
    // Two blank areas would also be equal, so the painted pixels of the expected picture are
    // counted beside the differences.
    int checkInk = 0;
    int differing = 0;
    for (int y = checkBox.top; y < checkBox.bottom; ++y) {
        for (int x = checkBox.left; x < checkBox.right; ++x) {
            differing += picture.At(x, y) != expected.At(x, y) ? 1 : 0;
            checkInk += expected.At(x, y) != kBackground ? 1 : 0;
        }
    }
    EXPECT_GT(checkInk, 20) << "the check box has a picture";
    EXPECT_EQ(differing, 0) << "pixels of the check box the legend left out";

    // The plot's right edge through the second line's text: the text is cut there.
    const int plotRight = entries[2].rect.left + 14 + 20; // "DEA:" alone is wider
    // The plot edge leaves 20 pixels for the text after the check box. The text must be wider than
    // that, or it would end before the edge without any clipping.
    ASSERT_GT(TextWidth(L"DEA:"), 20);
    paint(plotRight, entries);
    const Ink dea = inkOf(kDea);
    EXPECT_GT(dea.right, entries[2].rect.left + 14) << "the part inside the plot shows";
    EXPECT_LT(dea.right, plotRight);
}

TEST_F(PanePainterFixture, BoxSeriesAreLeftOutOfTheLegendAndAnUnknownFormulaHasNoEntries)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    // DEA loses its entry while the title, DIF and MACD keep theirs, which makes three.
    macd.Output().lines[1].kind = kSeriesSticks; // style 0 with boxes
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
    EXPECT_EQ(entries.size(), 3U);

    IndicatorObject unknown(L"NOSUCH");
    // The unknown indicator has the same three lines as MACD, so the missing formula alone
    // explains the empty list. The entries of the previous call are passed in on purpose.
    FillMacd(unknown);
    painter.BuildLegendEntries(picture.dc, &unknown, 1, false, entries);
    EXPECT_TRUE(entries.empty()) << "the old entries are dropped too";
}

TEST_F(PanePainterFixture, RebuildingKeepsTheFlagsOnlyWhenAskedAndTheEntriesAreAsMany)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
    // The click changes the flag inside the entries themselves. Entry 2 is DEA, since the title
    // takes entry 0.
    ASSERT_EQ(ClickLegend(entries, entries[2].rect.CenterPoint()).entry, 2);
    ASSERT_EQ(entries[2].lineShown, 0);

    // There are four entries before and after, so the request to keep the flags is honoured and
    // DEA stays hidden.
    chart.paneTop = 150; // a layout change moves the entries
    painter.BuildLegendEntries(picture.dc, &macd, 1, true, entries);
    EXPECT_EQ(entries[2].lineShown, 0) << "layout keeps the flags";
    EXPECT_EQ(entries[2].rect.top, 150) << "but the rectangles are new";

    // Two lines make three entries where there were four. Old flags could belong to other lines,
    // so they are dropped even though the call asks to keep them.
    macd.Output().lineCount = 2; // the indicator changed
    painter.BuildLegendEntries(picture.dc, &macd, 1, true, entries);
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[2].lineShown, 1);

    // Going back to three lines changes the number again, so every line is shown once more and the
    // click below hides DIF. The last call has an equal number of entries, which leaves its false
    // argument as the reason for the reset.
    macd.Output().lineCount = 3;
    painter.BuildLegendEntries(picture.dc, &macd, 1, true, entries);
    ClickLegend(entries, entries[1].rect.CenterPoint());
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
    EXPECT_EQ(entries[1].lineShown, 1) << "new data resets them";
}

TEST_F(PanePainterFixture, ClicksFlipALineOrAskForTheParameters)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);

    const LegendClick title = ClickLegend(entries, entries[0].rect.CenterPoint());
    EXPECT_EQ(title.entry, 0);
    EXPECT_TRUE(title.opensParameters);
    EXPECT_EQ(entries[0].lineShown, 1) << "the title is no switch";

    EXPECT_FALSE(ClickLegend(entries, entries[1].rect.CenterPoint()).opensParameters);
    EXPECT_EQ(entries[1].lineShown, 0);
    EXPECT_EQ(LegendLineText(macd, macd.Output().lines[0], 19, entries[1].lineShown, 2), CString(L"DIF:---"));
    ClickLegend(entries, entries[1].rect.CenterPoint());
    EXPECT_EQ(entries[1].lineShown, 1);
    EXPECT_EQ(LegendLineText(macd, macd.Output().lines[0], 19, entries[1].lineShown, 2), CString(L"DIF:9.00"));

    // The point lies left of and above the legend, which starts at (66, 100), so no entry is hit
    // and the result is -1.
    EXPECT_EQ(ClickLegend(entries, CPoint(5, 5)).entry, -1);
}

TEST_F(PanePainterFixture, HoverFollowsTheMouseAndReportsOnlyChangedEntries)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
    std::vector<CRect> changed;
    TrackLegendHover(entries, entries[1].rect.CenterPoint(), changed);
    ASSERT_EQ(changed.size(), 1U);
    EXPECT_EQ(changed[0], entries[1].rect);
    // Emptied so that the rectangle from the first move cannot be counted in the next check.
    changed.clear();
    // One pixel to the right is still inside the same entry, 100 pixels wide, so nothing needs
    // repainting.
    TrackLegendHover(entries, entries[1].rect.CenterPoint() + CSize(1, 0), changed);
    EXPECT_TRUE(changed.empty());
    TrackLegendHover(entries, entries[2].rect.CenterPoint(), changed);
    EXPECT_EQ(changed.size(), 2U) << "one left, one entered";
}

TEST(LegendTexts, ValueAtTheIndexOrTheNameAloneOrDashes)
{
    IndicatorObject object(L"OWN");
    // The last argument makes index 1 the first valid one, and the four values end the range at 4.
    // Index 0 therefore shows the name alone although 1.5 is stored there, while the NaN at index
    // 2 is inside the range and gives dashes.
    SetLine(object, 0, L"ma", 0, {1.5, 2.25, std::numeric_limits<double>::quiet_NaN(), 4.0}, 1);
    const IndicatorLine& line = object.Output().lines[0];
    const struct
    {
        int index;
        bool shown;
        const wchar_t* text;
    } cases[] = {
        {1, true, L"MA:2.25"}, {0, true, L"MA"},      {4, true, L"MA"}, // outside [begin, end)
        {2, true, L"MA:---"},  {3, false, L"MA:---"}, {3, true, L"MA:4.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LegendLineText(object, line, c.index, c.shown, 2), CString(c.text)) << c.index << " " << c.shown;
    }
}

TEST(PaneLabels, FormatLevelsFormulaLevelsOrEvenDivisionsOnTheDecimalGrid)
{
    MarketSandbox sandbox;
    // KDJ gets its levels by name, without a formula. The numbers after the formula are the range,
    // the count of divisions and the decimals.
    EXPECT_EQ(PaneLabelValues(L"KDJ", nullptr, 0, 100, 3, 2), (std::vector<double>{0, 20, 50, 80, 100}));

    // The formula's own levels replace the even divisions. Only the two that are set come back,
    // and the range ends -10 and 10 are not added.
    auto own = MakeFormula(L"OWN", {});
    own->m_fixed.levels[0] = -5;
    own->m_fixed.levels[1] = 5;
    EXPECT_EQ(PaneLabelValues(L"OWN", own.get(), -10, 10, 3, 2), (std::vector<double>{-5, 5}));

    // Three divisions of 0 to 0.9 give four values: 0, 0.3, 0.6 and 0.9. As a double, 0.9 / 3 is
    // slightly under 0.3, and cutting that to two decimals would give 0.29, which the tolerance of
    // 1e-9 rejects.
    const std::vector<double> even = PaneLabelValues(L"OWN2", nullptr, 0, 0.9, 3, 2);
    ASSERT_EQ(even.size(), 4U);
    EXPECT_NEAR(even[1], 0.30, 1e-9) << "0.3 sits just below its unit and snaps up to it";
    EXPECT_NEAR(even[3], 0.90, 1e-9);

    // In the range 10 to 60 the level 0 is raised to 10, and 80 and 100 are lowered to 60. Only
    // the first and last values are checked.
    const std::vector<double> levels = PaneLabelValues(L"KDJ", nullptr, 10, 60, 3, 2);
    EXPECT_EQ(levels.front(), 10) << "levels outside the range are clamped into it";
    EXPECT_EQ(levels.back(), 60);
}

// One case depends on a formula group whose name is a language text, so these tests need the
// language fixture.
class PaneDecimals : public pxr9::widgets::testing::LanguageFixture
{};

TEST_F(PaneDecimals, ByPaneFormulaGroupAndName)
{
    ASSERT_FALSE(LoadLangText(21004).IsEmpty());
    auto volume = MakeFormula(L"OBV", {});
    volume->m_category = LoadLangText(21004);
    auto plain = MakeFormula(L"RSI", {6});
    // The price digits passed in are 5. OBV gets 0 through its group, AD through its name without
    // any formula, and RSI in pane 5 through the pane alone. Pane 0 keeps 5 digits even for OBV,
    // so the pane is decisive there too.
    const struct
    {
        const wchar_t* name;
        const CFormularContent* formula;
        int pane;
        int digits;
    } cases[] = {
        {L"OBV", volume.get(), 1, 0}, {L"AD", nullptr, 2, 0},       {L"RSI", plain.get(), 3, 5},
        {L"GONE", nullptr, 4, 5},     {L"OBV", volume.get(), 0, 5}, {L"RSI", plain.get(), 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaneDigitsOf(c.name, c.formula, c.pane, 5), c.digits) << c.formula << " " << c.pane;
    }
}

TEST(LineColours, ThemeColoursOnlyForLinesThatAskForThem)
{
    IndicatorObject object(L"OWN");
    for (int i = 0; i < 8; ++i) {
        SetLine(object, i, L"l", 0, {1.0}, 0, IndicatorLine::kThemeColour);
    }
    object.Output().lines[3].colour = RGB(1, 2, 3);
    AssignDefaultLineColours(object, false);
    EXPECT_EQ(object.Output().lines[0].colour, RGB(30, 144, 255));
    EXPECT_EQ(object.Output().lines[3].colour, RGB(1, 2, 3));
    EXPECT_EQ(object.Output().lines[7].colour, RGB(255, 255, 255));

    // The first call replaced the request with white, and a line with a colour of its own is left
    // alone. The request must be set again for the second theme to take effect.
    object.Output().lines[7].colour = IndicatorLine::kThemeColour;
    AssignDefaultLineColours(object, true);
    EXPECT_EQ(object.Output().lines[7].colour, RGB(51, 51, 51));
}

TEST_F(PanePainterFixture, SignedBarsAreHalfAPitchWideFromFivePixelsOnAndOnePixelBelow)
{
    // A pitch of 10 gives bars 10 / 2 = 5 pixels wide, while a pitch of 2 gives the smallest width
    // of 1.
    for (const auto& [pitch, width] : {std::pair{2.0, 1}, std::pair{10.0, 5}}) {
        // Each pitch gets a fresh picture, since bars left from the other pitch would spoil the
        // background check.
        PaintPicture paint(400, 240, kBackground);
        chart.pitch = pitch;
        IndicatorObject macd(L"MACD");
        SetLine(macd, 0, L"macd", 6, {20.0, -20.0, 20.0});
        // An empty list of entries hides nothing, so lines can be drawn without building a legend
        // first.
        painter.DrawIndicatorLines(paint.dc, &macd, 1, {});
        // The bar at index 0 runs from 0 to 20, so the row at 10 is well inside it, away from any
        // rounding at its ends. The probes take its first and last columns and the one just after
        // it.
        const int x = static_cast<int>(chart.IndexToX(0));
        const int y = static_cast<int>(chart.ValueToY(10.0, 1));
        EXPECT_EQ(paint.At(x, y), kRise) << pitch;
        EXPECT_EQ(paint.At(x + width - 1, y), kRise) << pitch;
        EXPECT_EQ(paint.At(x + width, y), kBackground) << pitch;
        EXPECT_EQ(paint.At(static_cast<int>(chart.IndexToX(1)), static_cast<int>(chart.ValueToY(-10.0, 1))), kFall)
            << pitch;
    }
}

TEST_F(PanePainterFixture, AHiddenLineIsNotDrawnAndTheOthersAre)
{
    IndicatorObject macd(L"MACD");
    FillMacd(macd);
    LegendEntries entries;
    painter.BuildLegendEntries(picture.dc, &macd, 1, false, entries);
    ClickLegend(entries, entries[2].rect.CenterPoint()); // DEA off
    painter.DrawIndicatorLines(picture.dc, &macd, 1, entries);
    // The area starts at 113, below a legend band of 13 pixels from 100, and ends at the plot's
    // right edge.
    const CRect plot(66, 113, 334, 214);
    EXPECT_EQ(picture.Count(RGB(255, 0, 0), plot), 0) << "DEA";
    EXPECT_GT(picture.Count(RGB(30, 144, 255), plot), 100) << "DIF";
}

// The price pane's value axis leaves out a label a price tag covers, whole, and keeps the others.
TEST_F(PanePainterFixture, AValueLabelUnderAPriceTagIsLeftOutAndTheOthersStay)
{
    const int y0 = static_cast<int>(chart.ValueToY(0, 0));
    // A tag on the axis a few pixels below the level 0: the label there would stand out above it.
    const std::vector<CRect> tags = {CRect(chart.GetValueAxisLeft() + 3, y0 + 3, 400, y0 + 15)};
    painter.DrawPaneGrid(picture.dc, nullptr, 0, tags);
    // The band ends where the tag begins, 3 pixels below the level. A label that was only clipped
    // by the tag, or partly covered by it, would leave ink here.
    const CRect aboveTheTag(chart.GetValueAxisLeft(), y0 - 8, 400, y0 + 3);
    EXPECT_EQ(picture.CountOther(kBackground, aboveTheTag), 0) << "nothing of the label at 0";
    // More than 5 differing pixels are asked for, so a few stray ones do not pass for a label.
    for (const double level : {-50.0, -25.0, 25.0, 50.0}) {
        const int y = static_cast<int>(chart.ValueToY(level, 0));
        EXPECT_GT(picture.CountOther(kBackground, CRect(chart.GetValueAxisLeft(), y - 6, 400, y + 6)), 5) << level;
    }
}

TEST_F(PanePainterFixture, GridLinesLeaveTheIndicatorsPixelsAndLabelTheLevels)
{
    palette.gridLines = true;
    chart.minimum = 0;
    chart.maximum = 100;
    IndicatorObject kdj(L"KDJ");
    SetLine(kdj, 0, L"k", 0, std::vector<double>(20, 50.0), 0, RGB(255, 0, 255));
    // The indicator is drawn first because the grid takes only background pixels. Its constant 50
    // lies on the same row as the grid line for level 50, so the two compete for the same pixels.
    painter.DrawIndicatorLines(picture.dc, &kdj, 1, {});
    painter.DrawPaneGrid(picture.dc, &kdj, 1);
    picture.Save("intraday-pane-grid");

    const int y50 = static_cast<int>(chart.ValueToY(50, 1));
    const int y80 = static_cast<int>(chart.ValueToY(80, 1));
    EXPECT_EQ(picture.At(100, y50), RGB(255, 0, 255)) << "the line at 50 stays";
    EXPECT_EQ(picture.At(100, y80), kGrid);
    EXPECT_EQ(picture.At(334, y80), kBackground) << "the grid ends at the plot's right edge";
    // A label beside every level, on the value axis.
    for (const double level : {0.0, 20.0, 50.0, 80.0, 100.0}) {
        const int y = static_cast<int>(chart.ValueToY(level, 1));
        EXPECT_GT(picture.CountOther(kBackground, CRect(339, y - 6, 400, y + 6)), 5) << level;
    }
}

// The configuration's smooth-lines switch blends a plain line in: beside its exact course the
// pixels take shades between its colour and the background, where the plain line has none.
TEST_F(PanePainterFixture, TheSmoothLinesSwitchBlendsPlainLinesIntoThePane)
{
    IndicatorObject dif(L"MACD");
    std::vector<double> values(20);
    for (int i = 0; i < 20; ++i) {
        // The curve rises from -10 to 26.1 with a growing slope. Slanted pieces are needed here,
        // because a level line can fall exactly on a pixel row and show no shades.
        values[static_cast<std::size_t>(i)] = i * i / 10.0 - 10.0;
    }
    SetLine(dif, 0, L"dif", 0, values, 0, RGB(255, 0, 0));
    const CRect plot(66, 113, 334, 214);
    // Counts the pixels that are neither background nor pure red: 300 painted pixels with 240 of
    // them red would give 60 shades.
    const auto shades = [&](const PaintPicture& paint) {
        return paint.CountOther(kBackground, plot) - paint.Count(RGB(255, 0, 0), plot);
    };
    PaintPicture plain(400, 240, kBackground);
    painter.DrawIndicatorLines(plain.dc, &dif, 1, {});
    // Toggling only turns smoothing on if it was off, so the starting state is asserted first.
    ASSERT_FALSE(pxr9::foundation::IsChartSwitchOn(pxr9::foundation::ChartSwitch::SmoothLines));
    pxr9::foundation::ToggleChartSwitch(pxr9::foundation::ChartSwitch::SmoothLines);
    PaintPicture smooth(400, 240, kBackground);
    painter.DrawIndicatorLines(smooth.dc, &dif, 1, {});
    // Switched back before the checks, so that later tests find the setting as it was whatever the
    // results are.
    pxr9::foundation::ToggleChartSwitch(pxr9::foundation::ChartSwitch::SmoothLines);
    EXPECT_EQ(shades(plain), 0) << "a plain line has its colour only";
    EXPECT_GT(shades(smooth), 50);
}

// A line over the background takes exactly the background pixels of its span inside the clip
// region, three on and three off when dashed, through the DC's origin; the rest stays.
TEST(LineOverBackground, TakesOnlyBackgroundPixelsOfItsSpanInsideTheClip)
{
    constexpr COLORREF kBack = RGB(20, 20, 20);
    constexpr COLORREF kInk = RGB(200, 0, 0);
    constexpr COLORREF kLine = RGB(90, 90, 90);
    CRgn strips;
    // The clip is two separate strips: columns 0 to 20 over the full height, and columns 26 to 49
    // on rows 2 and 3. Right and bottom edges are exclusive. Rows 2 and 3 cross both strips, which
    // covers the unmoved and the moved line.
    strips.CreateRectRgn(0, 0, 21, 6);
    CRgn second;
    second.CreateRectRgn(26, 2, 50, 4);
    strips.CombineRgn(&strips, &second, RGN_OR);
    struct Case
    {
        const char* what;
        bool dashed;
        bool clipped;
        CPoint origin;
    };
    const Case cases[] = {
        {"solid", false, false, {0, 0}},
        {"dashed", true, false, {0, 0}},
        {"solid under strips", false, true, {0, 0}},
        {"dashed under strips, moved", true, true, {3, 1}},
    };
    // The line covers columns 4 to 54, as its right end is exclusive.
    constexpr int kX0 = 4;
    constexpr int kX1 = 55;
    constexpr int kY = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pxr9::gui::test::Canvas canvas(60, 6);
        CDC& dc = canvas.dc();
        dc.FillSolidRect(0, 0, 60, 6, kBack);
        // Ink is set before the origin moves, so the row is shifted by hand to lie under the line.
        // Without a shift the dashes cover 4 to 6 and 10 to 12, so the pixels 10 to 14 put ink on
        // both a dash and a gap.
        for (const int x : {10, 11, 12, 13, 14, 30, 41}) {
            dc.SetPixel(x, kY + c.origin.y, kInk);
        }
        const std::vector<COLORREF> before = canvas.Pixels();
        // GDI takes a clip region in device coordinates, so moving the origin afterwards does not
        // move the strips.
        dc.SelectClipRgn(c.clipped ? &strips : nullptr);
        dc.SetViewportOrg(c.origin.x, c.origin.y);
        DrawLineOverBackground(dc, kX0, kX1, kY, kLine, kBack, c.dashed);
        dc.SelectClipRgn(nullptr);
        dc.SetViewportOrg(0, 0);
        const std::vector<COLORREF> after = canvas.Pixels();
        int drawn = 0;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 60; ++x) {
                // The span and the dashes are reckoned in logical coordinates, the clip in device
                // ones. With the origin at (3, 1) the line lies on device row 3 from column 7,
                // where its first dash covers 7 to 9.
                const int logicalX = x - c.origin.x;
                const bool inClip = !c.clipped || strips.PtInRegion(x, y);
                const bool takes = y - c.origin.y == kY && logicalX >= kX0 && logicalX < kX1 && inClip &&
                                   before[static_cast<std::size_t>(y * 60 + x)] == kBack &&
                                   !(c.dashed && (logicalX - kX0) % 6 >= 3);
                const COLORREF expected = takes ? kLine : before[static_cast<std::size_t>(y * 60 + x)];
                drawn += takes ? 1 : 0;
                ASSERT_EQ(after[static_cast<std::size_t>(y * 60 + x)], expected) << "at " << x << "," << y;
            }
        }
        // Guards against a case in which no pixel was due to change. The solid line without a clip
        // takes 51 columns less 7 inked ones, which is 44.
        EXPECT_GT(drawn, 5);
    }
}
