// The K-line chart's title rows (the indicators' names and their lines' values over each pane) are
// reported as they are painted, so the text audit reads them: each text drawn is whole in the room
// up to the next one, in each language, on a wide page and on narrow ones, where a row ends before
// the first text that would not fit.

#include "TitleBarFixture.h"

#include "charts/drawing/ChartModes.h"
#include "formula/FormularContent.h"
#include "formula/PeriodSlots.h"
#include "marketdata/KLinePeriod.h"
#include "marketdata/DataNotifyKinds.h"
#include "marketdata/MarketData.h"

#include "testsupport/CaptionInk.h"
#include "testsupport/WindowTextCheck.h"

#include <algorithm>
#include <vector>

namespace pxr9::kline::testing {
namespace {

// Builds a chart with four panes of real indicators and checks the texts it reports as painted
// over them. The fixture registers the formulas, assigns them to panes and lets pending messages
// run; the tests then change one thing (period, formula library, language or width), pump messages
// where needed and read the reported texts again. The formula store and the language are reached
// through process-wide singletons, so a change made through them can outlast the chart.
class KLineTitleTexts : public TitleBarFixture
{
protected:
    void SetUp() override
    {
        // The shipped indicators' lines: four averages and the bands on the price pane; volume,
        // MACD and KDJ in panes below.
        AddFormula(L"MA", L"MA1:MA(CLOSE,N1);MA2:MA(CLOSE,N2);MA3:MA(CLOSE,N3);MA4:MA(CLOSE,N4);",
                   {{L"N1", 5}, {L"N2", 10}, {L"N3", 20}, {L"N4", 60}});
        // The first line has the formula's own name, so both the title "BOLL(20)" and the value
        // text "BOLL:" begin with "BOLL". MACD is built the same way.
        AddFormula(L"BOLL", L"BOLL:MA(CLOSE,M);UB:BOLL+2*STD(CLOSE,M);LB:BOLL-2*STD(CLOSE,M);", {{L"M", 20}});
        AddFormula(L"VOL", L"VOL,VOLSTICK;MAVOL1:MA(VOL,M1);MAVOL2:MA(VOL,M2);", {{L"M1", 5}, {L"M2", 10}});
        AddFormula(L"MACD", L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
                   {{L"SHORT", 12}, {L"LONG", 26}, {L"MID", 9}});
        AddFormula(L"KDJ",
                   L"RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
                   {{L"N", 9}, {L"M1", 3}, {L"M2", 3}});
        // The flag is set through the pointer the store returns, so both formulas must already
        // have been added above.
        auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
        for (const wchar_t* main : {L"MA", L"BOLL"})
            formulas.GetFormula(main)->m_fixed.mainChart = 1;
        TitleBarFixture::SetUp();
        CKLineWnd& chart = kline();
        chart.SetZhiBiaoOverlay(1);
        chart.SetIndicatorByName(L"MA");
        chart.AddMainIndicator(L"BOLL");
        // The count includes the price pane, which is pane 0: four panes leave indexes 1 to 3 for
        // VOL, MACD and KDJ.
        chart.SetPaneCount(4);
        chart.SetIndicator(1, L"VOL");
        chart.SetIndicator(2, L"MACD");
        chart.SetIndicator(3, L"KDJ");
        pxr9::gui::MessagePump::ProcessPending();
    }

    void TearDown() override
    {
        // The language belongs to a singleton and the language test ends on the last one checked,
        // so later tests would inherit it without this reset.
        EXPECT_TRUE(CLangPublic::GetInstance()->SetLanguage(0));
        pxr9::gui::MessagePump::ProcessPending();
        TitleBarFixture::TearDown();
    }

    [[nodiscard]] std::vector<CString> ReportedTexts()
    {
        std::vector<CString> texts;
        for (const pxr9::gui::PaintedCaption& caption : view.GetKLineWnd().GetPaintedTexts())
            texts.push_back(caption.text);
        return texts;
    }
};

// Matches a prefix only: "MA" is also met by "MA1:" or "MACD(12,26,9)". A test that needs one
// particular title compares the whole text instead.
bool HasTextStarting(const std::vector<CString>& texts, const CString& start)
{
    return std::any_of(texts.begin(), texts.end(), [&start](const CString& text) { return text.Find(start) == 0; });
}

TEST_F(KLineTitleTexts, EveryPanesTitleRowIsReportedWithItsIndicatorsAndTheirLines)
{
    const std::vector<CString> texts = ReportedTexts();
    for (const wchar_t* start : {L"MA", L"MA1:", L"MA4:", L"BOLL", L"UB:", L"LB:", L"VOL", L"MAVOL2:", L"MACD", L"DIF:",
                                 L"DEA:", L"KDJ", L"K:", L"D:", L"J:"})
        EXPECT_TRUE(HasTextStarting(texts, start)) << CString(start).ToUtf8();
}

// The values stand in the order the parameters were declared, joined by commas: SHORT 12, LONG 26
// and MID 9 give "MACD(12,26,9)".
TEST_F(KLineTitleTexts, AnIndicatorsTitleNamesItsParametersAsTheIntradayChartsDo)
{
    const std::vector<CString> texts = ReportedTexts();
    for (const wchar_t* title : {L"MACD(12,26,9)", L"KDJ(9,3,3)", L"VOL(5,10)", L"MA(5,10,20,60)", L"BOLL(20)"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(title)), texts.end()) << CString(title).ToUtf8();
}

TEST_F(KLineTitleTexts, AnIndicatorsTitleShowsTheParametersEntryOfTheChartsPeriodOrdinal)
{
    // MACD's first parameter differs in every entry of its per-period table: 100 + the entry.
    CFormularContent& macd = *CData::GetInstance()->GetKLineData().GetFormulas().GetFormula(L"MACD");
    macd.ResetPeriodParams();
    // Only the first parameter varies, so the number in the title reveals which entry was read:
    // day bars have ordinal 8, hence 108, while 26 and 9 stay the same.
    for (int entry = 0; entry < pxr9::formula::kPeriodSlotCount; ++entry)
        macd.m_periodParams[0].values[entry] = static_cast<float>(100 + entry);
    const struct
    {
        int period;
        int ordinal;
        const wchar_t* title;
    } cases[] = {
        {KLINE_DAY, 8, L"MACD(108,26,9)"},
        {KLINE_WEEK, 9, L"MACD(109,26,9)"},
        {KLINE_NDAYS, 13, L"MACD(113,26,9)"},
        {KLINE_YEAR, 14, L"MACD(114,26,9)"}, // a period without an ordinal of its own
    };
    for (const auto& c : cases) {
        kline().SetKLineType(c.period, 1);
        pxr9::gui::MessagePump::ProcessPending();
        // Checked apart from the title, so a failure shows whether the ordinal or the lookup by it
        // went wrong.
        EXPECT_EQ(kline().GetPeriodOrdinal(), c.ordinal) << "period " << c.period;
        const std::vector<CString> texts = ReportedTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), CString(c.title)), texts.end())
            << "period " << c.period << ": " << CString(c.title).ToUtf8();
    }
}

TEST_F(KLineTitleTexts, AnAmpersandInAnIndicatorsTitleIsShownAsItStands)
{
    // N1 is not used by the formula but is still declared, and the title is expected to list it:
    // "(10,6)".
    AddFormula(L"W&R", L"WR1:100*(HHV(HIGH,N)-CLOSE)/(HHV(HIGH,N)-LLV(LOW,N));", {{L"N", 10}, {L"N1", 6}});
    kline().SetIndicator(3, L"W&R");
    pxr9::gui::MessagePump::ProcessPending();
    const std::vector<pxr9::gui::PaintedCaption> captions = view.GetKLineWnd().GetPaintedTexts();
    const auto title = std::find_if(captions.begin(), captions.end(), [](const pxr9::gui::PaintedCaption& caption) {
        return caption.text == L"W&R(10,6)";
    });
    ASSERT_NE(title, captions.end());
    using pxr9::gui::testing::InkWidth;
    // The reported string holds the ampersand however it is drawn, so only the painted width can
    // tell. Taken as a mnemonic prefix, it would vanish and leave the ink about as wide as
    // "WR(10,6)"; the 3 pixels are a margin over that.
    EXPECT_GT(InkWidth(*title), InkWidth(pxr9::gui::testing::PlainCaption(*title, L"WR(10,6)")) + 3)
        << "\"W&R(10,6)\", not \"WR(10,6)\" with R underlined";
}

TEST_F(KLineTitleTexts, AFormulaDeletedInTheManagerLeavesTheChartAtOnce)
{
    auto& formulas = CData::GetInstance()->GetKLineData().GetFormulas();
    for (const wchar_t* gone : {L"KDJ", L"BOLL"})
        ASSERT_TRUE(formulas.RemoveFormula(*formulas.GetFormula(gone)));
    // The notice is posted, not sent, so the chart reacts only when the pump below runs.
    view.PostMessage(WM_DATA_NOTIFY, DN_INDICATORS_CHANGED, 0); // as the formula manager tells every page
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_FALSE(kline().Geometry().panes[3].shown) << "the KDJ pane is hidden";
    const auto& main = kline().GetMainIndicators();
    EXPECT_TRUE(
        std::none_of(main.begin(), main.end(), [](const auto& indicator) { return indicator->Name() == L"BOLL"; }));
    const std::vector<CString> texts = ReportedTexts();
    // As prefixes, these cover the title and also any value text beginning with the same name,
    // such as "BOLL:".
    EXPECT_FALSE(HasTextStarting(texts, L"KDJ"));
    EXPECT_FALSE(HasTextStarting(texts, L"BOLL"));
    EXPECT_TRUE(HasTextStarting(texts, L"MACD(12,26,9)")) << "the formulas that remain stay";
}

TEST_F(KLineTitleTexts, EachTitleTextIsWholeInEachLanguageAndWidth)
{
    for (const ui::testing::CheckedLanguage& language : ui::testing::kCheckedLanguages) {
        ASSERT_TRUE(CLangPublic::GetInstance()->SetLanguage(language.id));
        pxr9::gui::MessagePump::ProcessPending();
        std::size_t wideCount = 0;
        // 1400 must come first: it sets the count that the narrower widths are measured against,
        // which is still 0 until then.
        for (const int width : {1400, 900, 640, 420}) {
            Resize(width);
            const std::size_t count = ReportedTexts().size();
            if (width == 1400)
                wideCount = count;
            EXPECT_TRUE(ui::testing::TextsReadWell(view, language.script))
                << language.name << ", " << width << " pixels";
            EXPECT_LE(count, wideCount) << language.name << ", " << width << " pixels";
        }
        // The page is still 420 pixels wide after the loop. The check inside it allows equal
        // counts; this one demands that at least one text was really dropped.
        EXPECT_LT(ReportedTexts().size(), wideCount) << language.name << ": the narrowest rows end early";
    }
}

} // namespace
} // namespace pxr9::kline::testing
