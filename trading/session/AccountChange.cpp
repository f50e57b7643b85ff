/*
 * Keeps each stage's step order in a constant table, which Run looks up and hands step by step to
 * the steps object.
 */
#include "trading/session/AccountChange.h"

#include <array>

namespace pxr9::trading::session {
namespace {

using Step = AccountChangeStep;

constexpr std::array kSwitch{Step::ClearOldAccount, Step::EndWebSession, Step::ClearMarketData, Step::StartNewLogin};
constexpr std::array kLoggedIn{Step::OpenNewStore, Step::ReadFormulaLibrary, Step::ReadUserSettings, Step::BuildPages,
                               Step::ApplyUserModes};
constexpr std::array kHandedOver{Step::PurgeUnknownCodes, Step::ShowNewAccount, Step::OpenWebSession};
// The restore comes first because it names the previous account's folder again, and the formula
// library is read for the account named.
constexpr std::array kRefused{Step::RestorePreviousAccount, Step::ReadFormulaLibrary, Step::ReadWatchListBlocks,
                              Step::OpenWebSession};

} // namespace

// The span views a constant array of static lifetime, so callers may keep it.
std::span<const AccountChangeStep> AccountChangeSequence::StepsOf(AccountChangeStage stage)
{
    switch (stage) {
    case AccountChangeStage::Switch:
        return kSwitch;
    case AccountChangeStage::LoggedIn:
        return kLoggedIn;
    case AccountChangeStage::HandedOver:
        return kHandedOver;
    case AccountChangeStage::Refused:
        return kRefused;
    }
    // A value outside the enumeration yields no steps, so Run does nothing.
    return {};
}

void AccountChangeSequence::Run(AccountChangeStage stage)
{
    for (const AccountChangeStep step : StepsOf(stage))
        m_steps.RunStep(step);
}

} // namespace pxr9::trading::session
