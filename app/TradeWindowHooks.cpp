/*
 * Keeps three replaceable callables in function-local statics, which are built on first use and so
 * do not depend on the initialisation order of other files.
 */
#include "app/TradeWindowHooks.h"

namespace pxr9::app {

namespace {

SpeedOrderMaker& Maker()
{
    static SpeedOrderMaker maker;
    return maker;
}

TradeSettingsOpener& Opener()
{
    static TradeSettingsOpener opener;
    return opener;
}

BindBankPromptOpener& PromptOpener()
{
    static BindBankPromptOpener opener;
    return opener;
}

} // namespace

void SetSpeedOrderMaker(SpeedOrderMaker maker)
{
    Maker() = std::move(maker);
}

const SpeedOrderMaker& GetSpeedOrderMaker()
{
    // The maker may be empty, so the caller must test it before calling.
    return Maker();
}

void SetTradeSettingsOpener(TradeSettingsOpener opener)
{
    Opener() = std::move(opener);
}

void OpenTradeSettings()
{
    // Calling an empty std::function throws, hence the test.
    if (Opener())
        Opener()();
}

void SetBindBankPromptOpener(BindBankPromptOpener opener)
{
    PromptOpener() = std::move(opener);
}

void OpenBindBankPrompt(CWnd* owner, int status, const CString& message)
{
    if (PromptOpener())
        PromptOpener()(owner, status, message);
}

} // namespace pxr9::app
