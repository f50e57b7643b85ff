// The steps of an account change run in the order that keeps each account's stored values its own:
// the old account is saved before its stores are cleared, nothing of the new account is read
// before its login succeeds, its formula library is read before its pages are built, and the web
// session opens only for the account shown, with that account's credentials.

#include "trading/session/AccountChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pxr9::trading::session {
namespace {

using Stage = AccountChangeStage;
using Step = AccountChangeStep;

// Takes the place of the real steps: the sequence calls RunStep for each step it takes and the
// recorder only appends it, so a stage's order can be read back without a dialog, a store or a
// broker.
class RecordedSteps final : public IAccountChangeSteps
{
public:
    void RunStep(AccountChangeStep step) override { run.push_back(step); }

    // The place of the step in the run; -1 when it did not run.
    [[nodiscard]] long Place(AccountChangeStep step) const
    {
        const auto found = std::find(run.begin(), run.end(), step);
        // The distance is the zero-based index of the first occurrence: in a run of A, B, A the
        // place of A is 0, and its repeat goes unnoticed here.
        return found == run.end() ? -1 : std::distance(run.begin(), found);
    }

    // Kept in call order with repeats, which the once-per-stage check counts.
    std::vector<AccountChangeStep> run;
};

// Each call builds its own recorder and sequence, so the stage runs alone, with no steps left from
// an earlier one.
std::vector<AccountChangeStep> RunStage(AccountChangeStage stage)
{
    RecordedSteps steps;
    AccountChangeSequence sequence(steps);
    sequence.Run(stage);
    return steps.run;
}

// One pair within a stage: `first` must run before `then`, though other steps may come between
// them.
struct OrderRule
{
    const char* why;
    Stage stage;
    Step first;
    Step then;
};

// Two steps that no rule or chain of rules connects may change places without failing the test. An
// order holds only for the stage it is listed under.
constexpr OrderRule kOrderRules[] = {
    {"the old account's session is saved into its store before the stores are cleared", Stage::Switch,
     Step::ClearOldAccount, Step::ClearMarketData},
    {"no reply of the old account's web session reaches the cleared stores", Stage::Switch, Step::EndWebSession,
     Step::ClearMarketData},
    {"the new account logs in only once the old one is cleared", Stage::Switch, Step::ClearMarketData,
     Step::StartNewLogin},
    {"the library read is the one in the new account's folder", Stage::LoggedIn, Step::OpenNewStore,
     Step::ReadFormulaLibrary},
    {"the new pages' charts check their indicator choices against the new account's library", Stage::LoggedIn,
     Step::ReadFormulaLibrary, Step::BuildPages},
    {"the pages come from the new account's store", Stage::LoggedIn, Step::OpenNewStore, Step::BuildPages},
    {"the pages take the new account's fonts, habits and custom periods", Stage::LoggedIn, Step::ReadUserSettings,
     Step::BuildPages},
    {"the new account's theme and chart mode apply to its own pages", Stage::LoggedIn, Step::BuildPages,
     Step::ApplyUserModes},
    {"the web session opens for the account the shell shows", Stage::HandedOver, Step::ShowNewAccount,
     Step::OpenWebSession},
    {"the shell shows the new account's watch list without the codes its dictionary lacks", Stage::HandedOver,
     Step::PurgeUnknownCodes, Step::ShowNewAccount},
    {"the portfolio read back meets the watch list already purged", Stage::HandedOver, Step::PurgeUnknownCodes,
     Step::OpenWebSession},
    {"the library read back is the one in the returned account's folder", Stage::Refused, Step::RestorePreviousAccount,
     Step::ReadFormulaLibrary},
    {"the charts check their indicators against the library read back", Stage::Refused, Step::ReadFormulaLibrary,
     Step::ReadWatchListBlocks},
    {"the web session opens with the returned account's credentials", Stage::Refused, Step::RestorePreviousAccount,
     Step::OpenWebSession},
};

TEST(AccountChangeSequence, EachStageRunsItsStepsInTheOrderThatKeepsEachAccountsValues)
{
    for (const OrderRule& rule : kOrderRules) {
        SCOPED_TRACE(rule.why);
        RecordedSteps steps;
        AccountChangeSequence sequence(steps);
        sequence.Run(rule.stage);
        // Both steps must have run before their places are compared: a missing first step has
        // place -1, which would pass the less-than check against any step that ran. A failed
        // assertion also ends the loop, so the later rules are not tried.
        ASSERT_GE(steps.Place(rule.first), 0);
        ASSERT_GE(steps.Place(rule.then), 0);
        EXPECT_LT(steps.Place(rule.first), steps.Place(rule.then));
    }
}

// Checks for absence, which the order rules cannot express: a step that reads or opens something
// for the new account must not appear in the Switch stage at all.
TEST(AccountChangeSequence, NothingOfTheNewAccountIsReadOrOpenedBeforeItsLoginSucceeds)
{
    const std::vector<Step> atSwitch = RunStage(Stage::Switch);
    for (const Step newAccounts : {Step::OpenNewStore, Step::ReadFormulaLibrary, Step::BuildPages,
                                   Step::ReadUserSettings, Step::ApplyUserModes, Step::OpenWebSession}) {
        EXPECT_EQ(atSwitch.end(), std::find(atSwitch.begin(), atSwitch.end(), newAccounts))
            << "step " << static_cast<int>(newAccounts);
    }
}

// Refused counts as shown because that stage returns to the previous account, so the web session
// opens there as it does after a hand-over. Switch and LoggedIn must not open it.
TEST(AccountChangeSequence, TheWebSessionOpensOnlyForAnAccountShownAndEachStepRunsOncePerStage)
{
    // The stages are written out by hand, so a new one is covered only once it is added here.
    for (const Stage stage : {Stage::Switch, Stage::LoggedIn, Stage::HandedOver, Stage::Refused}) {
        SCOPED_TRACE(static_cast<int>(stage));
        const std::vector<Step> run = RunStage(stage);
        const bool shown = stage == Stage::HandedOver || stage == Stage::Refused;
        EXPECT_EQ(shown ? 1 : 0, std::count(run.begin(), run.end(), Step::OpenWebSession));
        // Walks the recorded run, so a step the stage leaves out is no failure, while one that ran
        // twice fails at both of its entries.
        for (const Step step : run)
            EXPECT_EQ(1, std::count(run.begin(), run.end(), step)) << "step " << static_cast<int>(step);
    }
}

} // namespace
} // namespace pxr9::trading::session
