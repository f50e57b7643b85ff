#include "quotes/tiles/TileTradeActions.h"

#include "marketdata/CodeKey.h"
#include "platform/gui/MessageBox.h"
#include "trading/TradeData.h"
#include "trading/session/TradeModule.h"
#include "ui/LangPublic.h"

namespace pxr9::tradetiles {

namespace {

constexpr UINT kConfirmTitleText = 30750;
constexpr UINT kBuyText = 30751;
constexpr UINT kSellText = 30752;
constexpr UINT kConfirmQuestionText = 30753;

} // namespace

void SessionTileActions::OpenOrderWindow(int codeId, int direction)
{
    ::OpenOrderWindow(codeId, direction, 0);
}

void SessionTileActions::QuickOrder(int codeId, int direction, double volume)
{
    const TradeProductPtr product = CTradeData::GetInstance()->GetProduct(IdToKey(codeId));
    const CString name = product ? product->displayName : CString();
    CString text;
    text.Format(L"%s %s %.2f\n", LoadLangText(direction == 0 ? kBuyText : kSellText).GetString(), name.GetString(),
                volume);
    text += LoadLangText(kConfirmQuestionText);
    if (::MessageBox(nullptr, text, LoadLangText(kConfirmTitleText), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    static_cast<void>(::QuickMarketOrder(codeId, direction, 0, volume));
}

ITileTradeActions& DefaultTileActions()
{
    static SessionTileActions actions;
    return actions;
}

} // namespace pxr9::tradetiles
