#pragma once
// The steps of an account change, in their order. A change runs in stages, each started by an
// event of the change: the switch itself (the trader chose another account), the new account's
// accepted login, its hand-over (its lists are in and the main window is the new account's), and,
// in place of the last two, the refusal of its login, which returns to the account left.
//
// The order is what keeps each account's stored values its own:
// - the old account's session is saved and its web session ends before its stores are cleared, and
//   nothing of the new account is read before its login succeeds;
// - the new account's formula library and its user settings are read before its pages are built,
//   so the charts check their stored indicator choices against the account's own formulas and
//   take its fonts, habits and custom periods;
// - the web session opens only for the account handed over (or returned to), with its credentials.
// UI thread only.

#include <cstdint>
#include <span>

namespace pxr9::trading::session {

enum class AccountChangeStep : std::uint8_t
{
    // The old account's windows empty, its session is saved into its store and it logs out; its
    // trade and market/message sessions end.
    ClearOldAccount,
    // The old account's web session ends: its replies still on the way are dropped.
    EndWebSession,
    // The market-data stores are cleared (the old account's formulas and blocks written back).
    ClearMarketData,
    // The new credentials are stored and the trade side logs in with them.
    StartNewLogin,
    // The new account names the user folder; its store and default servers open.
    OpenNewStore,
    // The formula library of the account whose folder is named is read; the charts check their
    // indicator choices against it.
    ReadFormulaLibrary,
    // The new account's modes, settings, fonts, custom periods, hot keys and watch-list blocks are
    // read; the old market/message channel goes.
    ReadUserSettings,
    // The new account's page list and latest page are built.
    BuildPages,
    // The shell and the pages built take the new account's theme and chart mode.
    ApplyUserModes,
    // The watch-list blocks lose the codes the new account's dictionary does not list, as at a
    // login (once the dictionary is applied: before that every code would count as unknown).
    PurgeUnknownCodes,
    // The shell, the positions panel and the trade windows show the new account.
    ShowNewAccount,
    // The web session of the account logged in opens.
    OpenWebSession,
    // The refused account's credentials go; the previous account's come back with its folder.
    RestorePreviousAccount,
    // The hub is initialised again and the account's stored watch-list blocks are read back.
    ReadWatchListBlocks,
};

enum class AccountChangeStage : std::uint8_t
{
    Switch,
    LoggedIn,
    HandedOver,
    Refused,
};

// Runs one step (the owner of the session's pieces implements them).
class IAccountChangeSteps
{
public:
    virtual void RunStep(AccountChangeStep step) = 0;

protected:
    ~IAccountChangeSteps() = default;
};

class AccountChangeSequence final
{
public:
    explicit AccountChangeSequence(IAccountChangeSteps& steps) : m_steps(steps) {}
    AccountChangeSequence(const AccountChangeSequence&) = delete;
    AccountChangeSequence& operator=(const AccountChangeSequence&) = delete;

    // The steps of the stage, in their order.
    [[nodiscard]] static std::span<const AccountChangeStep> StepsOf(AccountChangeStage stage);
    // Runs the stage's steps in their order.
    void Run(AccountChangeStage stage);

private:
    IAccountChangeSteps& m_steps;
};

} // namespace pxr9::trading::session
