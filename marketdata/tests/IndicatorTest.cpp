#include "MarketTestSupport.h"

#include "marketdata/Data.h"
#include "marketdata/IndicatorObject.h"
#include "marketdata/KLineData.h"
#include "marketdata/MovingAverageEngine.h"

#include <memory>

namespace pxr9::marketdata::testing {
namespace {

// An engine that hands back a fixed set of lines.
class FixedEngine final : public IFormulaEngine
{
public:
    int Compute(const FormulaComputeRequest& request, std::vector<FormulaOutputLine>& lines) override
    {
        lastRequest = request;
        lines = output;
        return result;
    }
    void LoadFormulas(CKLineData& store) override { store.GetFormulas().AddFormula(std::make_unique<MovingAverageFormula>(L"LOADED", std::vector<int>{1})); }
    void SaveFormulas(const CKLineData&) override { ++saves; }

    std::vector<FormulaOutputLine> output;
    int result = 0;
    int saves = 0;
    FormulaComputeRequest lastRequest;
};

std::vector<KLineBar> Bars(int count)
{
    std::vector<KLineBar> bars(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        bars[static_cast<std::size_t>(i)] = KLineBar{i, 1, 1, 1, static_cast<float>(i + 1), 1, 1, 0, 0};
    return bars;
}

FormulaOutputLine Line(int first, int last, int length, double base)
{
    FormulaOutputLine line;
    line.values.resize(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        line.values[static_cast<std::size_t>(i)] = base + i;
    line.firstIndex = first;
    line.lastIndex = last;
    line.outputName = L"OUT";
    line.styles[0] = 1;
    line.styles[1] = 3;
    line.styles[2] = 2;
    return line;
}

class IndicatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetFormulaEngine(&engine);
        store().GetFormulas().AddFormula(std::make_unique<MovingAverageFormula>(L"F", std::vector<int>{5}));
    }
    void TearDown() override { SetFormulaEngine(nullptr); }
    static CKLineData& store() { return CData::GetInstance()->GetKLineData(); }

    MarketSandbox sandbox;
    FixedEngine engine;
    std::vector<KLineBar> bars = Bars(20);
    IndicatorObject output;
};

TEST_F(IndicatorTest, CopiesAtMostSixtyFourLines)
{
    engine.output.assign(70, Line(0, 10, 20, 0));
    const int computations = CKLineData::GetComputationCount();
    ASSERT_TRUE(store().CalcFormula(L"F", bars.data(), 5, 0, 19, 0, output));
    EXPECT_EQ(CKLineData::GetComputationCount(), computations + 1);
    EXPECT_EQ(output.usedLines, 64);
    EXPECT_EQ(output.lines[0].name, L"OUT");
    EXPECT_EQ(output.lines[0].styles[1], 3);
    EXPECT_EQ(engine.lastRequest.periodKey, 5);
    EXPECT_EQ(engine.lastRequest.endIndex, 19);
}

TEST_F(IndicatorTest, FirstIndexBeyondALineLeavesItWithoutRange)
{
    engine.output = {Line(2, 8, 20, 100), Line(0, 15, 20, 10)};
    ASSERT_TRUE(store().CalcFormula(L"F", bars.data(), 5, 12, 19, 0, output));
    EXPECT_EQ(output.lines[0].firstIndex, 12);
    EXPECT_EQ(output.lines[0].lastIndex, 12);
    EXPECT_EQ(output.rangeFlag, 1);
    EXPECT_DOUBLE_EQ(output.minimum, 22); // only the second line, indices 12..14
    EXPECT_DOUBLE_EQ(output.maximum, 24);
}

TEST_F(IndicatorTest, FailuresComputeNothing)
{
    EXPECT_FALSE(store().CalcFormula(L"missing", bars.data(), 5, 0, 19, 0, output));
    EXPECT_FALSE(store().CalcFormula(L"F", nullptr, 5, 0, 19, 0, output));
    engine.result = IFormulaEngine::kCannotCreate;
    EXPECT_FALSE(store().CalcFormula(L"F", bars.data(), 5, 0, 19, 0, output));
    EXPECT_EQ(output.usedLines, 0);
}

TEST_F(IndicatorTest, FormulaListsReplaceByName)
{
    FormulaLists& lists = store().GetFormulas();
    lists.AddFormula(std::make_unique<MovingAverageFormula>(L"F", std::vector<int>{7}, L"second", 1, 0));
    EXPECT_EQ(lists.GetFormulaNames(), std::vector<CString>{L"F"});
    EXPECT_EQ(lists.GetFirstFlaggedFormula()->GetDescription(), L"second");
    const MovingAverageFormula other(L"G", {1});
    EXPECT_TRUE(lists.IsFormulaNameUsed(L"F", other));
    lists.AddOriginalFormula(std::make_unique<MovingAverageFormula>(L"F", std::vector<int>{5}, L"as loaded"));
    EXPECT_EQ(lists.GetOriginalFormula(L"F")->GetDescription(), L"as loaded");
    EXPECT_TRUE(lists.RemoveFormula(*lists.GetFormula(L"F")));
    EXPECT_EQ(lists.GetFormula(L"F"), nullptr);
}

TEST_F(IndicatorTest, SearchStopsAtFiftyFormulas)
{
    for (int i = 0; i < 60; ++i)
    {
        CString name;
        name.Format(L"MA%02d", i);
        store().GetFormulas().AddFormula(std::make_unique<MovingAverageFormula>(name, std::vector<int>{1}));
    }
    std::map<CString, FormulaSummary> found;
    store().GetFormulas().SearchFormula(L"MA", found);
    EXPECT_EQ(found.size(), 50u);
}

TEST_F(IndicatorTest, InitLoadsAndClearSavesTheFormulaSet)
{
    store().Init();
    EXPECT_NE(store().GetFormulas().GetFormula(L"LOADED"), nullptr);
    store().Clear();
    EXPECT_EQ(engine.saves, 1);
    EXPECT_EQ(store().GetFormulas().GetFormula(L"LOADED"), nullptr);
}

TEST(MovingAverageEngine, ComputesPlainMovingAverages)
{
    MarketSandbox sandbox;
    CKLineData& store = CData::GetInstance()->GetKLineData();
    store.GetFormulas().AddFormula(std::make_unique<MovingAverageFormula>(L"MA", std::vector<int>{3, 50}));
    const std::vector<KLineBar> bars = Bars(10);
    IndicatorObject output;
    ASSERT_TRUE(store.CalcFormula(L"MA", bars.data(), 5, 0, 9, 0, output));
    ASSERT_EQ(output.usedLines, 2);
    EXPECT_EQ(output.lines[0].firstIndex, 2);
    EXPECT_DOUBLE_EQ(output.lines[0].values[2], 2.0); // (1 + 2 + 3) / 3
    EXPECT_DOUBLE_EQ(output.lines[0].values[9], 9.0);
    EXPECT_EQ(output.lines[0].name, L"MA3");
    EXPECT_GE(output.lines[1].firstIndex, output.lines[1].lastIndex); // longer than the bars: no values
}

} // namespace
} // namespace pxr9::marketdata::testing
