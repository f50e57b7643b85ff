#include "charts/widgets/PriceLineMenu.h"

#include "platform/gui/Menu.h"

namespace pxr9::widgets {

namespace {

constexpr int kSimplifiedChinese = 0;

} // namespace

void BuildPriceLineMenu(CMenu& menu, int language)
{
    const bool traditional = language != kSimplifiedChinese;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdAskLine, traditional ? L"買價線" : L"买价线");
    menu.AppendMenu(MF_STRING, kCmdBidLine, traditional ? L"賣價線" : L"卖价线");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdDealLine, traditional ? L"交易線" : L"交易线");
    menu.AppendMenu(MF_STRING, kCmdPositionLine, traditional ? L"持倉線" : L"持仓线");
    menu.AppendMenu(MF_STRING, kCmdAverageLine, traditional ? L"持倉均價線" : L"持仓均价线");
    menu.AppendMenu(MF_STRING, kCmdPendingLine, traditional ? L"掛單線" : L"挂单线");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdRemovePriceLines, traditional ? L"刪除全部價格線" : L"删除全部价格线");
}

} // namespace pxr9::widgets
