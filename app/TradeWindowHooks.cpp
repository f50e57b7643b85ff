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

TradeWindowRecogniser& Recogniser()
{
    static TradeWindowRecogniser recogniser;
    return recogniser;
}

} // namespace

void SetSpeedOrderMaker(SpeedOrderMaker maker)
{
    Maker() = std::move(maker);
}

const SpeedOrderMaker& GetSpeedOrderMaker()
{
    return Maker();
}

void SetTradeSettingsOpener(TradeSettingsOpener opener)
{
    Opener() = std::move(opener);
}

void OpenTradeSettings()
{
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

void SetTradeWindowRecogniser(TradeWindowRecogniser recogniser)
{
    Recogniser() = std::move(recogniser);
}

bool IsTradeListWindow(const CWnd& window)
{
    return Recogniser() && Recogniser()(window);
}

} // namespace pxr9::app
