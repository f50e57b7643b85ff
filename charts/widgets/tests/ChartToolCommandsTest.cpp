// The side toolbar's commands: each switch saved at once in section "ChartParas" and applied to
// every chart page, the trade-line rules between the deal, average and pending-order lines, the
// reset, and the switches read back at start-up.

#include "charts/widgets/ChartLineSwitches.h"
#include "charts/widgets/ChartToolCommands.h"
#include "foundation/Config.h"
#include "foundation/UserSetting.h"
#include "testsupport/MarketTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace pxr9::charts {
namespace {

// A chart page that keeps what the toolbar told it.
struct RecordingPage final : IChartPageSwitches
{
    // Each setter keeps only the last value it was given, so a page told twice within one command
    // shows where it ended up, not the steps between.
    void SetShowAskLine(int show) override { ask = show; }
    void SetShowBidLine(int show) override { bid = show; }
    void SetShowDealLine(bool show) override { deal = show ? 1 : 0; }
    // This call carries no value: the page looks the switch up in the shared LineSwitches()
    // itself. A command must therefore change the switch before it tells the pages, or the old
    // value would be recorded here. SetShowConsignLine works the same way.
    void SetShowDealAverageLine() override { average = LineSwitches().dealAverageLine; }
    void SetShowConsignLine() override { consign = LineSwitches().consignLine; }
    void SetKLineRightSpace(int on) override { rightSpace = on; }

    // -1 stands for "not told", which keeps a page that was left alone apart from one that was
    // told 0.
    int ask = -1, bid = -1, deal = -1, average = -1, consign = -1, rightSpace = -1;
};

// Stands in for the toolbar's owner. It hands the commands its pages by reference, so what they
// tell a page stays readable in `pages`, and it logs or counts the other requests.
struct RecordingHost final : IChartToolsHost
{
    void ForEachChartPage(const std::function<void(IChartPageSwitches&)>& visit) override
    {
        for (RecordingPage& page : pages) {
            visit(page);
        }
    }
    bool HasSideColumn(SideColumn) const override { return true; }
    int ToggleSidePane(SideColumn column) override
    {
        columns.push_back(column);
        return 0;
    }
    int GetChartCount() const override { return 1; }
    void SetChartCount(int count) override { counts.push_back(count); }
    void OpenFormulaManager() override { ++formulaManagers; }
    void ReRequestAllCharts() override { ++refreshes; }

    // Three pages, so that a command reaching just the first one fails the checks that loop over
    // them.
    std::vector<RecordingPage> pages = std::vector<RecordingPage>(3);
    std::vector<SideColumn> columns;
    std::vector<int> counts;
    int formulaManagers = 0;
    int refreshes = 0;
};

// The five switches as they stand, as saved, and as every page was told, in one comparable form:
// deal, average, consign, ask, bid.
using Five = std::vector<int>;

Five Current()
{
    const ChartLineSwitches& s = LineSwitches();
    return {s.dealLine, s.dealAverageLine, s.consignLine, s.askPrice, s.bidPrice};
}

Five Saved()
{
    Five saved;
    // The keys come in the same order as the values in Current(), so index i means the same switch
    // in both lists. A key absent from the settings reads as -1, which no switch value of 0 or 1
    // can be mistaken for.
    for (const wchar_t* key : {kDealLineKey, kDealAverageLineKey, kConsignLineKey, kAskPriceKey, kBidPriceKey}) {
        saved.push_back(ReadUserSettingInt(kChartParasSection, key, -1));
    }
    return saved;
}

class ChartToolCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The account name is set before any command runs, since the settings are read and written
        // per user.
        CConfig::GetInstance()->m_strUserName = L"80001";
        // The switches outlive a single test, so they go back to their defaults both before and
        // after each one; otherwise the result would depend on the order of the tests.
        LineSwitches() = ChartLineSwitches{};
    }
    void TearDown() override { LineSwitches() = ChartLineSwitches{}; }

    marketdata::testing::MarketSandbox sandbox;
    RecordingHost host;
    // Holds a pointer to `host`, so it must stay declared after it: members are built in order and
    // destroyed in reverse.
    ChartToolCommands commands{&host};
};

TEST_F(ChartToolCommandsTest, EverySwitchIsSavedAndReachesEveryChartPage)
{
    struct Case
    {
        const char* what;
        ChartLineSwitches before;
        std::vector<int> run;
        Five after; // deal, average, consign, ask, bid
    };
    // `before` and `after` list deal, average, consign, ask, bid. In the third case {1, 0, 1, 1,
    // 1} becomes {0, 1, 0, 1, 1}: turning the average on drops the deal line, and the pending
    // orders go with it, while both price lines stay.
    const Case cases[] = {
        {"trade lines on: pending orders on, average off", {0, 1, 0, 1, 1}, {kToolTradeLines}, {1, 0, 1, 1, 1}},
        {"trade lines off: pending orders off too", {1, 0, 1, 1, 1}, {kToolTradeLines}, {0, 0, 0, 1, 1}},
        {"average on turns the deal lines off first", {1, 0, 1, 1, 1}, {kToolDealAverageLine}, {0, 1, 0, 1, 1}},
        {"average off leaves the rest", {0, 1, 1, 0, 1}, {kToolDealAverageLine}, {0, 0, 1, 0, 1}},
        {"deal and average never on together",
         {0, 0, 0, 1, 1},
         {kToolDealAverageLine, kToolTradeLines},
         {1, 0, 1, 1, 1}},
        {"ask line off", {0, 0, 0, 1, 1}, {kToolAskLine}, {0, 0, 0, 0, 1}},
        {"bid line off and on", {0, 0, 0, 1, 1}, {kToolBidLine, kToolBidLine}, {0, 0, 0, 1, 1}},
        {"pending orders alone", {1, 0, 1, 1, 1}, {kToolConsignLine}, {1, 0, 0, 1, 1}},
        {"reset hides everything", {1, 0, 1, 1, 1}, {kToolResetLines}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned directly rather than through a command, so the starting state is neither saved
        // nor told to a page.
        LineSwitches() = c.before;
        host.pages.assign(3, RecordingPage{});
        // Removes what the previous case saved; a key left over from it could hold a value that
        // this case does not expect. A file that does not exist yet is no error here.
        std::filesystem::remove(std::filesystem::path((foundation::CurrentUserDir() + L"setting.ini").ToUtf8()));
        for (const int command : c.run) {
            EXPECT_TRUE(commands.Run(command));
        }
        EXPECT_EQ(Current(), c.after);
        // Every key a command touched holds its switch; the reset writes all five.
        const Five saved = Saved();
        // Untouched keys are skipped, so this loop proves that a saved value is right but not that
        // it was saved. The check after the loop over the cases does that for the reset, which has
        // to stay the last case.
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i] != -1) {
                EXPECT_EQ(saved[i], c.after[i]) << "key " << i;
            }
        }
        for (const RecordingPage& page : host.pages) {
            // Same order as Five, so position i can be compared with c.after[i].
            const int told[] = {page.deal, page.average, page.consign, page.ask, page.bid};
            for (std::size_t i = 0; i < std::size(told); ++i) {
                if (told[i] != -1) {
                    EXPECT_EQ(told[i], c.after[i]) << "page told switch " << i;
                }
            }
        }
    }
    // The reset wrote all five keys.
    EXPECT_EQ(Saved(), (Five{0, 0, 0, 0, 0}));
}

TEST_F(ChartToolCommandsTest, TheReachedPageIsToldEachSwitchItChanges)
{
    EXPECT_TRUE(commands.Run(kToolTradeLines));
    for (const RecordingPage& page : host.pages) {
        EXPECT_EQ(page.deal, 1);
        EXPECT_EQ(page.consign, 1);
        // The average is told as 0 rather than left at -1: switching the trade lines on also sends
        // the average line's state to the pages.
        EXPECT_EQ(page.average, 0);
        EXPECT_EQ(page.ask, -1) << "the price lines are not touched";
    }
    EXPECT_TRUE(commands.Run(kToolAskLine));
    for (const RecordingPage& page : host.pages) {
        // The ask line is on by default, so one run turns it off. The bid line stays at -1 because
        // each price line is sent on its own.
        EXPECT_EQ(page.ask, 0);
        EXPECT_EQ(page.bid, -1);
    }
}

TEST_F(ChartToolCommandsTest, TheOtherButtonsGoToTheHostAndUnknownCommandsAreIgnored)
{
    // The right space starts on and each run flips it: 1, 0, then 1 again, with the pages
    // receiving the new state.
    EXPECT_EQ(commands.GetRightSpaceState(), 1);
    EXPECT_TRUE(commands.Run(kToolRightSpace));
    EXPECT_EQ(commands.GetRightSpaceState(), 0);
    for (const RecordingPage& page : host.pages) {
        EXPECT_EQ(page.rightSpace, 0);
    }
    EXPECT_TRUE(commands.Run(kToolRightSpace));
    EXPECT_EQ(host.pages.front().rightSpace, 1);

    EXPECT_TRUE(commands.Run(kToolQuoteBoardColumn));
    EXPECT_TRUE(commands.Run(kToolTickListColumn));
    EXPECT_EQ(host.columns, (std::vector<SideColumn>{SideColumn::QuoteBoard, SideColumn::TickList}));
    EXPECT_TRUE(commands.Run(kToolFormulaManager));
    EXPECT_EQ(host.formulaManagers, 1);
    EXPECT_TRUE(commands.Run(kToolRefreshData));
    EXPECT_EQ(host.refreshes, 1);

    const Five before = Current();
    for (const int unknown : {0, 100, 103, 106, 114, 40012}) {
        EXPECT_FALSE(commands.Run(unknown)) << unknown;
    }
    EXPECT_EQ(Current(), before);
    // None of the five keys exists, which also shows that the right-space, column, formula and
    // refresh commands run above do not write them.
    EXPECT_EQ(Saved(), (Five{-1, -1, -1, -1, -1}));

    // Without a host the switches still change and are saved.
    ChartToolCommands alone(nullptr);
    EXPECT_TRUE(alone.Run(kToolAskLine));
    EXPECT_EQ(ReadUserSettingInt(kChartParasSection, kAskPriceKey, -1), 0);
}

TEST_F(ChartToolCommandsTest, SwitchesAreReadBackAtStartUp)
{
    ASSERT_TRUE(WriteUserSettingInt(kChartParasSection, kDealLineKey, 5));
    ASSERT_TRUE(WriteUserSettingInt(kChartParasSection, kConsignLineKey, 1));
    ASSERT_TRUE(WriteUserSettingInt(kChartParasSection, kBidPriceKey, 0));
    // Each value is the opposite of the one expected after loading, so a switch that the two
    // loaders left alone would fail the comparison.
    LineSwitches() = ChartLineSwitches{0, 1, 0, 0, 1};
    LoadTradeLineSwitches();
    LoadPriceLineSwitches();
    // Any non-zero value is on; a missing trade key is off; a missing price key is on, whatever the
    // switch held before (another account's choice).
    EXPECT_EQ(Current(), (Five{1, 0, 1, 1, 0}));

    // What the commands save is what the next start reads.
    LineSwitches() = ChartLineSwitches{};
    EXPECT_TRUE(commands.Run(kToolResetLines));
    // All on in memory, so the zeros below can come only from the settings. The price lines would
    // read as on if the reset had not written their keys.
    LineSwitches() = ChartLineSwitches{1, 1, 1, 1, 1};
    LoadTradeLineSwitches();
    LoadPriceLineSwitches();
    EXPECT_EQ(Current(), (Five{0, 0, 0, 0, 0}));
}

} // namespace
} // namespace pxr9::charts
