/*
 * Runs chart formulas over bars held in the K-line store and compares the resulting lines with
 * values worked out here. A fixture test registers a formula, delivers bars as the feed would,
 * reads them back into the chart buffer and hands that buffer to CalcFormula, which fills the
 * indicator's output. Line values are indexed by buffer position, so bar i of a test lies at
 * nStart + i. The later tests cover the formula lists and how Init and Clear load and save them
 * through the library host. The store is reached through the CData singleton, so each test works
 * inside a MarketSandbox.
 */
#include "testsupport/MarketTestSupport.h"

#include "formula/FormulaLibraryFile.h"
#include "formula/IndicatorObject.h"
#include "formula/PeriodSlots.h"
#include "marketdata/Data.h"
#include "marketdata/DataRequestInfo.h"
#include "marketdata/KLineBuffer.h"
#include "marketdata/KLineData.h"
#include "marketdata/KLinePeriod.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace pxr9::marketdata::testing {
namespace {

constexpr int kKey = 0x080301;
// DEA and MACD use the lines named before them, so the order of the statements matters. COLORSTICK
// only qualifies the third statement and adds no line: the output has three.
constexpr wchar_t kMacdText[] =
    L"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\nDEA:EMA(DIF,MID);\nMACD:(DIF-DEA)*2,COLORSTICK;\n";

// A wave on a slow rise, so closes go both up and down and averages of different lengths differ.
// The result is a float, which is why expected values are worked out from the closes read back and
// not from this function again.
float CloseAt(int i)
{
    return static_cast<float>(100.0 + 5.0 * std::sin(i * 0.3) + i * 0.1);
}

// The formula language's EMA of the values from index `first` on: its first value is the value
// at first + period - 1, each later one moves 2 / (period + 1) of the way to the new value.
std::vector<double> Ema(const std::vector<double>& values, int first, int period)
{
    // Entries before the first average stay 0 and must not be compared. The caller has to pass at
    // least first + period values, since the start value is read without a check.
    std::vector<double> result(values.size());
    const std::size_t start = static_cast<std::size_t>(first + period - 1);
    double average = values[start];
    for (std::size_t i = start; i < values.size(); ++i) {
        // The first pass adds nothing, because the average already equals values[start]. With
        // period 9 each later pass moves it 2 / 10 of the way: from 100 towards 110 gives 102.
        average += 2.0 * (values[i] - average) / (period + 1);
        result[i] = average;
    }
    return result;
}

// The application side of the formula library: a user and no dialogs.
class SilentHost final : public pxr9::formula::FormulaLibraryHost
{
public:
    // The name becomes the folder of the saved set, UserData/8001234, which the library test looks
    // for.
    CString GetUserName() override { return L"8001234"; }
    int GetLanguageId() override { return 0; }
    void ShowMessage(const CString&) override {}
    bool ConfirmReplace(const CString&) override { return true; }
    pxr9::formula::OverwriteChoice AskOverwrite(const CString&) override
    {
        return pxr9::formula::OverwriteChoice::Overwrite;
    }
    void WriteDebugText(const CString&) override {}
    std::vector<int> StoredPeriodOrder() override { return {}; }
};

// Gives each test a sandbox, a dictionary holding code 1 and helpers to deliver bars, read them
// and compute over them. Formulas are added by the tests themselves.
class IndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeliverDict({MakeDictRecord(1, kKey, u"EURUSD", u"EURUSD")});
        // The day bars of these tests end on 29 February 2024, the day before this server date.
        sandbox.SetServerTime(static_cast<std::uint32_t>(Utc(2024, 3, 1)));
    }

    static CKLineData& store() { return CData::GetInstance()->GetKLineData(); }

    // Delivers `count` bars of the type, `step` seconds apart, ending at `newest`, closes CloseAt(i).
    static void Deliver(int type, int count, std::uint32_t newest, std::uint32_t step)
    {
        // Bars are built oldest first. For 120 bars 60 seconds apart, bar 0 lies 119 * 60 = 7140
        // seconds before the newest and bar 119 exactly on it.
        std::vector<FeedKLineBar> bars;
        for (int i = 0; i < count; ++i) {
            const auto time = static_cast<std::int32_t>(newest - static_cast<std::uint32_t>(count - 1 - i) * step);
            const float close = CloseAt(i);
            bars.push_back(FeedKLineBar{time, close, close + 1, close - 1, close, 10, 100});
        }
        // The count in the header has to match the number of bars that follow it in the block.
        const auto block = Block(KLineDelivery{1, type, 0, count}, bars);
        store().OnRecvKLine(1, type, As<KLineDelivery>(block));
    }

    // The chart's read: the newest `count` bars of the type into `buffer`.
    static void ReadNewest(int type, int count, KLineBuffer& buffer)
    {
        DataRequestInfo slot;
        // Position 0 with a negative count asks for the newest bars. The check on nReturned
        // matters because the tests index up to count - 1. A failed ASSERT leaves only this
        // helper, not the test that called it.
        ASSERT_TRUE(store().GetOneKLine(1, type, 0, -count, buffer, slot, false, 0, 0, false));
        ASSERT_EQ(buffer.nReturned, count);
    }

    // The closes of the returned bars, oldest first.
    static std::vector<double> Closes(const KLineBuffer& buffer)
    {
        // Moves the bars to index 0: entry i is the bar at nStart + i, so closes[i] pairs with a
        // line's values[nStart + i].
        std::vector<double> closes;
        for (int i = 0; i < buffer.nReturned; ++i)
            closes.push_back(buffer.bars[static_cast<std::size_t>(buffer.nStart + i)].close);
        return closes;
    }

    static bool Compute(const CString& name, const KLineBuffer& buffer, int type, IndicatorObject& indicator)
    {
        // The last index passed is inclusive, hence the - 1, while the end of an output line is
        // one past its last value.
        return store().CalcFormula(name, buffer.bars.data(), type, buffer.nStart, buffer.nStart + buffer.nReturned - 1,
                                   buffer.nFirstFilled, indicator.Output());
    }

    MarketSandbox sandbox;
    KLineBuffer buffer;
};

TEST_F(IndicatorTest, MovingAverageOverStoredMinuteBars)
{
    AddFormula(L"MA", L"MA1:MA(CLOSE,N1);\nMA2:MA(CLOSE,N2);", {{L"N1", 5}, {L"N2", 500}});
    Deliver(KLINE_1MIN, 120, static_cast<std::uint32_t>(Utc(2024, 3, 1, 9)), 60);
    ReadNewest(KLINE_1MIN, 120, buffer);
    IndicatorObject indicator(L"MA");
    // The counter is static and shared by the whole process, so the test compares against its
    // value just before the call.
    const int computations = CKLineData::GetComputationCount();
    ASSERT_TRUE(Compute(L"MA", buffer, KLINE_1MIN, indicator));
    EXPECT_EQ(CKLineData::GetComputationCount(), computations + 1);

    const IndicatorOutput& output = indicator.Output();
    ASSERT_EQ(output.lineCount, 2);
    const IndicatorLine& ma5 = output.lines[0];
    EXPECT_EQ(ma5.name, L"ma1"); // the engine works on the lower-cased text
    // An average of five bars first exists at the fifth, index 4. The end is exclusive: 120 bars
    // give nStart + 120.
    EXPECT_EQ(ma5.begin, buffer.nStart + 4);
    EXPECT_EQ(ma5.end, buffer.nStart + 120);
    const std::vector<double> closes = Closes(buffer);
    // The range is gathered over the bars from index 4 on, those where the line has values; the
    // four before them take no part.
    double lowest = 1e9;
    double highest = -1e9;
    for (int i = 4; i < 120; ++i) {
        const double expected = (closes[i] + closes[i - 1] + closes[i - 2] + closes[i - 3] + closes[i - 4]) / 5;
        EXPECT_NEAR(ma5.values[buffer.nStart + i], expected, 1e-9) << "bar " << i;
        lowest = std::min(lowest, ma5.values[buffer.nStart + i]);
        highest = std::max(highest, ma5.values[buffer.nStart + i]);
    }
    EXPECT_DOUBLE_EQ(ma5.minimum, lowest);
    EXPECT_DOUBLE_EQ(ma5.maximum, highest);
    // 500 bars do not fit in 120: the line has no values and no part in the range.
    EXPECT_GE(output.lines[1].begin, output.lines[1].end);
    // The object's range equals that of the five-bar line alone, since the empty second line adds
    // nothing to it.
    EXPECT_EQ(output.hasRange, 1);
    EXPECT_DOUBLE_EQ(output.minimum, lowest);
    EXPECT_DOUBLE_EQ(output.maximum, highest);
}

TEST_F(IndicatorTest, MacdOverStoredDayBars)
{
    AddFormula(L"MACD", kMacdText, {{L"SHORT", 12}, {L"LONG", 26}, {L"MID", 9}});
    Deliver(KLINE_DAY, 80, static_cast<std::uint32_t>(Utc(2024, 2, 29)), 86'400);
    ReadNewest(KLINE_DAY, 80, buffer);
    IndicatorObject indicator(L"MACD");
    ASSERT_TRUE(Compute(L"MACD", buffer, KLINE_DAY, indicator));

    // Recomputes the three lines independently. The 26-bar average starts at index 25, so DIF does
    // too; the 9-bar average of DIF then starts at 25 + 9 - 1 = 33.
    const std::vector<double> closes = Closes(buffer);
    const std::vector<double> fast = Ema(closes, 0, 12);
    const std::vector<double> slow = Ema(closes, 0, 26);
    std::vector<double> dif(closes.size());
    for (std::size_t i = 25; i < closes.size(); ++i)
        dif[i] = fast[i] - slow[i];
    // Starting at 25 keeps the zeros that fill dif below that index out of the signal's average.
    const std::vector<double> dea = Ema(dif, 25, 9);

    const IndicatorOutput& output = indicator.Output();
    ASSERT_EQ(output.lineCount, 3);
    EXPECT_EQ(output.lines[0].name, L"dif");
    EXPECT_EQ(output.lines[1].name, L"dea");
    EXPECT_EQ(output.lines[2].name, L"macd");
    EXPECT_EQ(output.lines[0].begin, buffer.nStart + 25); // the slow average needs 26 bars
    EXPECT_EQ(output.lines[1].begin, buffer.nStart + 33); // and the signal 9 of those
    EXPECT_EQ(output.lines[2].begin, buffer.nStart + 33);
    for (int i = 25; i < 80; ++i) {
        const int bar = buffer.nStart + i;
        EXPECT_NEAR(output.lines[0].values[bar], dif[i], 1e-9) << "bar " << i;
        // Between 25 and 32 only DIF has values, so the other two lines are compared from 33 on.
        if (i < 33)
            continue;
        EXPECT_NEAR(output.lines[1].values[bar], dea[i], 1e-9) << "bar " << i;
        EXPECT_NEAR(output.lines[2].values[bar], (dif[i] - dea[i]) * 2, 1e-9) << "bar " << i;
    }
    EXPECT_EQ(output.lines[2].end, buffer.nStart + 80);
}

TEST_F(IndicatorTest, DerivedPeriodBarsComputeWithTheirOwnParameters)
{
    // Parameter N is 2 for every period except the day, whose slot holds 3.
    std::unique_ptr<CFormularContent> formula = MakeFormula(L"AVG", L"A:MA(CLOSE,N);", {{L"N", 2}});
    // The per-period values have to be set up before the day's slot is written; resetting them
    // afterwards would undo the 3.
    formula->ResetPeriodParams();
    formula->m_periodParams[0].values[pxr9::formula::PeriodSlotOf(KLINE_DAY)] = 3;
    store().GetFormulas().AddFormula(std::move(formula));
    Deliver(KLINE_1MIN, 60, static_cast<std::uint32_t>(Utc(2024, 3, 1, 9)), 60);
    // Only one-minute bars were delivered, so these 20 three-minute bars are built by the store
    // from the 60 minutes.
    ReadNewest(KLINE_3MIN, 20, buffer);

    IndicatorObject threeMinute(L"AVG");
    ASSERT_TRUE(Compute(L"AVG", buffer, KLINE_3MIN, threeMinute));
    const std::vector<double> closes = Closes(buffer);
    const IndicatorLine& line = threeMinute.Output().lines[0];
    EXPECT_EQ(line.begin, buffer.nStart + 1);
    EXPECT_NEAR(line.values[buffer.nStart + 19], (closes[18] + closes[19]) / 2, 1e-9);

    // Computes over the same three-minute bars but names the day as the period. The type passed in
    // selects the parameter slot, so the average now spans three bars and starts one bar later, at
    // nStart + 2.
    IndicatorObject asDay(L"AVG");
    ASSERT_TRUE(Compute(L"AVG", buffer, KLINE_DAY, asDay));
    EXPECT_EQ(asDay.Output().lines[0].begin, buffer.nStart + 2);
    EXPECT_NEAR(asDay.Output().lines[0].values[buffer.nStart + 19], (closes[17] + closes[18] + closes[19]) / 3, 1e-9);
}

TEST_F(IndicatorTest, SixtyFourLinesAtMost)
{
    Deliver(KLINE_DAY, 10, static_cast<std::uint32_t>(Utc(2024, 2, 29)), 86'400);
    ReadNewest(KLINE_DAY, 10, buffer);
    // Builds a formula of unnamed outputs; each CLOSE; statement becomes a line of its own, so the
    // count passed in is the number of lines asked for.
    const auto statements = [](int count) {
        std::wstring text;
        for (int i = 0; i < count; ++i)
            text += L"CLOSE;";
        return CString(text.c_str());
    };
    AddFormula(L"FULL", statements(64));
    IndicatorObject full(L"FULL");
    ASSERT_TRUE(Compute(L"FULL", buffer, KLINE_DAY, full));
    EXPECT_EQ(full.Output().lineCount, 64);
    // Checking the last of the 64 lines shows that the limit itself is still filled up to the
    // newest bar.
    EXPECT_EQ(full.Output().lines[63].end, buffer.nStart + 10);
    // The engine refuses a formula with more outputs than a chart can hold.
    AddFormula(L"TOOMANY", statements(70));
    IndicatorObject tooMany(L"TOOMANY");
    EXPECT_FALSE(Compute(L"TOOMANY", buffer, KLINE_DAY, tooMany));
    // A refused formula leaves no partial result: the count is 0, not 64.
    EXPECT_EQ(tooMany.Output().lineCount, 0);
}

TEST_F(IndicatorTest, FirstIndexBeyondALineLeavesItWithoutRange)
{
    AddFormula(L"TWO", L"EARLY:CLOSE;\nLATE:CLOSE*2;");
    Deliver(KLINE_DAY, 20, static_cast<std::uint32_t>(Utc(2024, 2, 29)), 86'400);
    ReadNewest(KLINE_DAY, 20, buffer);
    IndicatorObject indicator(L"TWO");
    // Index of the newest of the 20 bars, inclusive, as CalcFormula expects it.
    const int last = buffer.nStart + 19;
    // First shown index past the last bar: every line is empty and the object has no range.
    ASSERT_TRUE(store().CalcFormula(L"TWO", buffer.bars.data(), KLINE_DAY, last + 5, last, buffer.nFirstFilled,
                                    indicator.Output()));
    // A start beyond the data is kept as given, and begin equals end, which marks the line as
    // empty.
    EXPECT_EQ(indicator.Output().lines[0].begin, last + 5);
    EXPECT_EQ(indicator.Output().lines[0].end, last + 5);
    EXPECT_EQ(indicator.Output().hasRange, 0);
    // First shown index at the last bar: one value per line, the range spans the two lines.
    ASSERT_TRUE(store().CalcFormula(L"TWO", buffer.bars.data(), KLINE_DAY, last, last, buffer.nFirstFilled,
                                    indicator.Output()));
    EXPECT_EQ(indicator.Output().lines[0].begin, last);
    EXPECT_EQ(indicator.Output().hasRange, 1);
    const double close = buffer.bars[static_cast<std::size_t>(last)].close;
    // LATE is twice EARLY and closes are positive, so at a single bar the minimum comes from EARLY
    // and the maximum from LATE.
    EXPECT_DOUBLE_EQ(indicator.Output().minimum, close);
    EXPECT_DOUBLE_EQ(indicator.Output().maximum, close * 2);
}

TEST_F(IndicatorTest, FailuresComputeNothing)
{
    AddFormula(L"BROKEN", L"X:MA(CLOSE,;");
    AddFormula(L"OK", L"CLOSE;");
    Deliver(KLINE_DAY, 10, static_cast<std::uint32_t>(Utc(2024, 2, 29)), 86'400);
    ReadNewest(KLINE_DAY, 10, buffer);
    // A successful run comes first so that the output holds one line; the final check then shows
    // that failing calls do not leave it behind.
    IndicatorObject indicator(L"OK");
    ASSERT_TRUE(Compute(L"OK", buffer, KLINE_DAY, indicator));
    ASSERT_EQ(indicator.Output().lineCount, 1);

    struct Case
    {
        const wchar_t* name;
        bool nullBars;
    };
    // Three ways to fail: an unknown name, a known formula without bars, and a text that cannot be
    // parsed. All of them write to the same output.
    for (const Case& failing : {Case{L"missing", false}, Case{L"OK", true}, Case{L"BROKEN", false}}) {
        const KLineBar* bars = failing.nullBars ? nullptr : buffer.bars.data();
        EXPECT_FALSE(store().CalcFormula(failing.name, bars, KLINE_DAY, buffer.nStart, buffer.nStart + 9,
                                         buffer.nFirstFilled, indicator.Output()))
            << CString(failing.name).ToUtf8() << (failing.nullBars ? " without bars" : "");
    }
    EXPECT_EQ(indicator.Output().lineCount, 0);
}

TEST_F(IndicatorTest, StoredBarsHaveNoActiveBuyVolumeNorAdvanceAndDeclineCounts)
{
    // Feed bars keep their volume as an integer tag, the live bar the data season and a live mark,
    // three-minute bars the tag of their first base bar and a live mark; none of it is trade flow.
    AddFormula(L"FLOW", L"A:ADVANCE;D:DECLINE;B:ACTIVEBUYVOL;S:ACTIVESELLVOL;");
    const auto newest = static_cast<std::uint32_t>(Utc(2024, 3, 1, 9));
    Deliver(KLINE_1MIN, 30, newest, 60);
    // The quote is 30 seconds after the newest minute bar and opens a live bar of its own.
    const MarketInfo quote = MakeQuote(1, kKey, CloseAt(30), static_cast<std::int32_t>(newest + 30));
    store().UpdateLiveBars(1, &quote);

    // The live bar adds one to each count: 30 + 1 one-minute bars, and 30 / 3 + 1 = 11
    // three-minute bars.
    for (const auto& [type, count] : {std::pair{KLINE_1MIN, 31}, std::pair{KLINE_3MIN, 11}}) {
        SCOPED_TRACE(type);
        KLineBuffer bars;
        ReadNewest(type, count, bars);
        // Makes sure the newest bar really is the live one, so the loop below covers a marked bar
        // as well as the feed's.
        ASSERT_EQ(bars.bars[static_cast<std::size_t>(bars.nStart + count - 1)].liveMark, 1);
        IndicatorObject indicator(L"FLOW");
        ASSERT_TRUE(Compute(L"FLOW", bars, type, indicator));
        const IndicatorOutput& output = indicator.Output();
        ASSERT_EQ(output.lineCount, 4);
        for (int i = 0; i < count; ++i) {
            const auto bar = static_cast<std::size_t>(bars.nStart + i);
            EXPECT_EQ(output.lines[0].values[bar], 0) << "advance, bar " << i;
            EXPECT_EQ(output.lines[1].values[bar], 0) << "decline, bar " << i;
            EXPECT_EQ(output.lines[2].values[bar], 0) << "active buy volume, bar " << i;
            // With no active buy volume known, the whole volume of the bar counts as active sell
            // volume.
            EXPECT_EQ(output.lines[3].values[bar], bars.bars[bar].volume) << "active sell volume, bar " << i;
        }
    }
}

TEST(FormulaLists, ReplaceRemoveAndSelectByName)
{
    MarketSandbox sandbox;
    FormulaLists& lists = CData::GetInstance()->GetKLineData().GetFormulas();
    lists.AddFormula(MakeFormula(L"F", L"CLOSE;"));
    std::unique_ptr<CFormularContent> second = MakeFormula(L"F", L"OPEN;");
    second->m_description = L"second";
    second->m_fixed.common = 1;
    lists.AddFormula(std::move(second));
    // Adding a second F replaces the first: the name is listed once and the text is the newer one.
    EXPECT_EQ(lists.GetFormulaNames(), std::vector<CString>{L"F"});
    EXPECT_EQ(lists.GetFormula(L"F")->m_text, L"OPEN;");

    // Shown and not a main-chart formula.
    EXPECT_EQ(lists.GetFirstFlaggedFormula()->m_description, L"second");
    lists.GetFormula(L"F")->m_fixed.mainChart = 1;
    EXPECT_EQ(lists.GetFirstFlaggedFormula(), nullptr);

    const std::unique_ptr<CFormularContent> other = MakeFormula(L"G", L"CLOSE;");
    // The second argument is the formula asking for the name. G finds F taken, while F itself is
    // not in conflict with its own name.
    EXPECT_TRUE(lists.IsFormulaNameUsed(L"F", *other));
    EXPECT_FALSE(lists.IsFormulaNameUsed(L"F", *lists.GetFormula(L"F")));

    std::unique_ptr<CFormularContent> original = MakeFormula(L"F", L"CLOSE;");
    original->m_description = L"as loaded";
    // Originals are kept apart from the working formulas, so this neither replaces the working F
    // nor is needed to remove it.
    lists.AddOriginalFormula(std::move(original));
    EXPECT_EQ(lists.GetOriginalFormula(L"F")->m_description, L"as loaded");
    EXPECT_TRUE(lists.RemoveFormula(*lists.GetFormula(L"F")));
    EXPECT_EQ(lists.GetFormula(L"F"), nullptr);
    // G was never added to the lists, so there is nothing to remove and the answer is false.
    EXPECT_FALSE(lists.RemoveFormula(*other));
}

TEST(FormulaLists, SearchStopsAtFiftyFormulas)
{
    MarketSandbox sandbox;
    // Sixty names match, MA00 to MA59, ten more than a search returns. KDJ is there to show that a
    // name without the searched text stays out.
    for (int i = 0; i < 60; ++i) {
        CString name;
        name.Format(L"MA%02d", i);
        AddFormula(name, L"CLOSE;");
    }
    AddFormula(L"KDJ", L"CLOSE;");
    std::map<CString, FormulaSummary> found;
    CData::GetInstance()->GetKLineData().GetFormulas().SearchFormula(L"MA", found);
    EXPECT_EQ(found.size(), 50u);
    EXPECT_FALSE(found.contains(L"KDJ"));
}

TEST(FormulaLibraryOfTheStore, InitLoadsAndClearSavesTheFormulaSet)
{
    MarketSandbox sandbox;
    const std::unique_ptr<CFormularContent> macd =
        MakeFormula(L"MACD", kMacdText, {{L"SHORT", 12}, {L"LONG", 26}, {L"MID", 9}});
    sandbox.Write("DATA/Formular", pxr9::formula::FormulaLibraryFile::WriteLibrary(0, {macd.get()}));
    CKLineData& store = CData::GetInstance()->GetKLineData();

    // Without the application's host the set is neither read nor written.
    store.Init();
    EXPECT_EQ(store.GetFormulas().GetFormula(L"MACD"), nullptr);

    SilentHost host;
    store.SetFormulaLibraryHost(&host);
    ASSERT_NE(store.GetFormulaLibrary(), nullptr);
    store.Init();
    // Loading fills both lists: the working formula that may be edited and the original kept
    // beside it.
    ASSERT_NE(store.GetFormulas().GetFormula(L"MACD"), nullptr);
    EXPECT_EQ(store.GetFormulas().GetFormula(L"MACD")->m_text, CString(kMacdText));
    EXPECT_NE(store.GetFormulas().GetOriginalFormula(L"MACD"), nullptr);

    store.Clear();
    EXPECT_EQ(store.GetFormulas().GetFormula(L"MACD"), nullptr);
    // Clear empties the lists and also writes the set, to a file in the folder of the host's user
    // and not back to DATA/Formular.
    EXPECT_TRUE(std::filesystem::exists(sandbox.Path("UserData/8001234/formular.dat")));
    // The host is a local object and the store outlives this scope, so it has to be detached
    // before the test ends.
    store.SetFormulaLibraryHost(nullptr);
}

// Every complete symbol load initialises the store again (a trade reconnect too): the working set,
// with the trader's edits and deletions, stays; the session's end saves it and the next session
// reads it back.
TEST(FormulaLibraryOfTheStore, AnInitialisationWithinTheSessionKeepsTheWorkingSet)
{
    MarketSandbox sandbox;
    const std::unique_ptr<CFormularContent> macd =
        MakeFormula(L"MACD", kMacdText, {{L"SHORT", 12}, {L"LONG", 26}, {L"MID", 9}});
    const std::unique_ptr<CFormularContent> kdj = MakeFormula(L"KDJ", L"CLOSE;", {{L"N", 9}});
    sandbox.Write("DATA/Formular", pxr9::formula::FormulaLibraryFile::WriteLibrary(0, {macd.get(), kdj.get()}));
    CKLineData& store = CData::GetInstance()->GetKLineData();
    SilentHost host;
    store.SetFormulaLibraryHost(&host);
    store.Init();
    // Kept as a pointer so that the second Init can be checked for leaving this very object in
    // place, not an equal copy.
    CFormularContent* working = store.GetFormulas().GetFormula(L"MACD");
    ASSERT_NE(working, nullptr);
    // The first parameter is SHORT, loaded as 12; the 5 stands for a trader's edit.
    working->m_fixed.defaults[0] = 5;
    ASSERT_TRUE(store.GetFormulas().RemoveFormula(*store.GetFormulas().GetFormula(L"KDJ")));

    store.Init();
    EXPECT_EQ(store.GetFormulas().GetFormula(L"MACD"), working) << "the edited definition was replaced";
    EXPECT_EQ(working->m_fixed.defaults[0], 5);
    EXPECT_EQ(store.GetFormulas().GetFormula(L"KDJ"), nullptr) << "a deleted formula came back";

    // Clear followed by Init plays the end of one session and the start of the next. The formula
    // is looked up afresh afterwards, because Clear drops the definition that working points to.
    store.Clear();
    store.Init();
    ASSERT_NE(store.GetFormulas().GetFormula(L"MACD"), nullptr);
    EXPECT_EQ(store.GetFormulas().GetFormula(L"MACD")->m_fixed.defaults[0], 5);
    // KDJ is still in DATA/Formular, so its absence shows that the new session took the user's
    // saved set.
    EXPECT_EQ(store.GetFormulas().GetFormula(L"KDJ"), nullptr);
    store.Clear();
    store.SetFormulaLibraryHost(nullptr);
}

} // namespace
} // namespace pxr9::marketdata::testing
