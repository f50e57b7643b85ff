// How the formula tree names and colours a formula, which formulas each view lists, when a common
// mark may go, and where an export file's extension is added.

#include "FormulaDialogFixture.h"

#include "formula/FormularContent.h"
#include "formulaui/FormulaTreeItems.h"

namespace pxr9::formulaui::testing {
namespace {

class FormulaTreeItemsTest : public FormulaDialogTest
{
protected:
    // Makes a formula that the caller owns and that is not put into the store. Description and
    // group are the same for all, so the item texts can be written out in full and only the three
    // flags vary.
    static std::unique_ptr<CFormularContent> Formula(const wchar_t* name, int common, int mainChart, int builtIn)
    {
        auto formula = marketdata::testing::MakeFormula(name, L"X:CLOSE;");
        formula->m_description = L"均线";
        formula->m_category = L"趋势";
        formula->m_fixed.common = common;
        formula->m_fixed.mainChart = static_cast<std::uint8_t>(mainChart);
        formula->m_fixed.builtIn = builtIn;
        return formula;
    }
};

// The group format leaves out the group name, the list format puts it in brackets after the
// formula's name. The common mark comes last in both.
TEST_F(FormulaTreeItemsTest, ItemTextsFollowTheFormatAndMarkCommonFormulas)
{
    // The mark's word comes from the text table, so the expected texts follow the current
    // language; the full-width brackets around it are fixed.
    const CString common = L"（" + Text(15976) + L"）";
    struct Case
    {
        const char* label;
        int common;
        ItemFormat format;
        // Leaves out the mark of a common formula; the colour is not affected by it.
        bool withoutMark;
        CString text;
    };
    const Case cases[] = {
        {"group format", 0, ItemFormat::Group, false, L"MA 均线"},
        {"group format, common", 1, ItemFormat::Group, false, L"MA 均线" + common},
        {"list format", 0, ItemFormat::List, false, L"MA (趋势) 均线"},
        {"list format, common", 1, ItemFormat::List, false, L"MA (趋势) 均线" + common},
        {"common without the mark", 1, ItemFormat::List, true, L"MA (趋势) 均线"},
    };
    for (const Case& c : cases) {
        const auto formula = Formula(L"MA", c.common, 1, 1);
        EXPECT_EQ(FormulaItemText(*formula, c.format, c.withoutMark), c.text) << c.label;
        // The colour goes by the common flag alone: in the last case the text has no mark, but the
        // item is still blue.
        EXPECT_EQ(FormulaItemColor(*formula), c.common ? RGB(0, 0, 255) : RGB(0, 0, 0)) << c.label;
    }
    EXPECT_EQ(common.GetLength(), Text(15976).GetLength() + 2) << "the full-width brackets are one character each";
}

// The limit applies to the count before the mark is taken away: with 5 common sub-chart indicators
// one may go and 4 remain, with 4 or fewer the mark stays. Main-chart indicators do not count
// towards the four and are not held by the limit.
TEST_F(FormulaTreeItemsTest, TheLastFourCommonSubChartIndicatorsKeepTheirMark)
{
    const auto subChart = Formula(L"MACD", 1, 0, 1);
    const auto mainChart = Formula(L"MA", 1, 1, 1);
    const auto plain = Formula(L"KDJ", 0, 0, 1);
    EXPECT_TRUE(IsCommonSubChart(*subChart));
    EXPECT_FALSE(IsCommonSubChart(*mainChart));
    EXPECT_FALSE(IsCommonSubChart(*plain));
    EXPECT_FALSE(MayDropCommonMark(*subChart, 4));
    EXPECT_FALSE(MayDropCommonMark(*subChart, 3));
    EXPECT_TRUE(MayDropCommonMark(*subChart, 5));
    EXPECT_TRUE(MayDropCommonMark(*mainChart, 0)) << "a main-chart indicator can always lose its mark";
    // Plain pointers for the count; the formulas stay owned by the three variables above. Only
    // MACD counts, as MA belongs to the main chart and KDJ is not common.
    std::vector<CFormularContent*> all{subChart.get(), mainChart.get(), plain.get()};
    EXPECT_EQ(CountCommonSubCharts(all), 1);
}

// The two formulas are opposites, one shipped and common, the other neither, so the Common and
// ShippedNot views must each show exactly one of them. Groups is the view that uses the group
// format, the other three use the list format.
TEST_F(FormulaTreeItemsTest, EachViewListsItsFormulas)
{
    const auto shippedCommon = Formula(L"MACD", 1, 0, 1);
    const auto ownPlain = Formula(L"MINE", 0, 0, 0);
    struct Case
    {
        FormulaView view;
        bool showsShippedCommon;
        bool showsOwnPlain;
        ItemFormat format;
    };
    for (const Case& c : {Case{FormulaView::Groups, true, true, ItemFormat::Group},
                          Case{FormulaView::All, true, true, ItemFormat::List},
                          Case{FormulaView::Common, true, false, ItemFormat::List},
                          Case{FormulaView::ShippedNot, false, true, ItemFormat::List}}) {
        // The view functions take the view as a plain number, so the enum value is converted once
        // here.
        const int view = static_cast<int>(c.view);
        EXPECT_EQ(ViewShows(view, *shippedCommon), c.showsShippedCommon) << view;
        EXPECT_EQ(ViewShows(view, *ownPlain), c.showsOwnPlain) << view;
        EXPECT_EQ(FormatOfView(view), c.format) << view;
    }
}

// The dot is looked for in the whole path, not just in the last part, and any other extension is
// kept. So "mine" becomes "mine.xj", while "mine.fnc" stays as it is.
TEST(FormulaExportPath, GetsTheExtensionOnlyWhenThePathHasNoDotAtAll)
{
    const std::pair<CString, CString> cases[] = {
        {L"/home/trader/mine", L"/home/trader/mine.xj"},
        {L"/home/trader/mine.xj", L"/home/trader/mine.xj"},
        {L"/home/trader/mine.fnc", L"/home/trader/mine.fnc"},
        {L"/home/trader.d/mine", L"/home/trader.d/mine"}, // a dot in a folder name is enough
    };
    for (const auto& [chosen, expected] : cases) {
        EXPECT_EQ(ExportPathOf(chosen), expected) << chosen.ToUtf8();
    }
}

} // namespace
} // namespace pxr9::formulaui::testing
