/*
 * Fills a pop-up menu from one static table that holds each command with its three wordings.
 */
#include "charts/widgets/PriceLineMenu.h"

#include "platform/gui/Menu.h"

#include <algorithm>
#include <array>

namespace pxr9::widgets {

namespace {

constexpr int kLanguages = 3; // simplified Chinese, traditional Chinese, English
// Works as a marker because none of the menu's command ids is 0.
constexpr UINT kSeparator = 0;

struct PriceLineItem
{
    UINT command; // kSeparator for a separator
    std::array<const wchar_t*, kLanguages> texts;
};

// Table order is menu order, whatever the ids. The texts of an item must stay in language order,
// since the language number is the index.
constexpr PriceLineItem kItems[] = {
    {kCmdAskLine, {L"买价线", L"買價線", L"Ask line"}},
    {kCmdBidLine, {L"卖价线", L"賣價線", L"Bid line"}},
    {kSeparator, {}},
    {kCmdDealLine, {L"交易线", L"交易線", L"Trade line"}},
    {kCmdPositionLine, {L"持仓线", L"持倉線", L"Position line"}},
    {kCmdAverageLine, {L"持仓均价线", L"持倉均價線", L"Average price line"}},
    {kCmdPendingLine, {L"挂单线", L"掛單線", L"Pending order line"}},
    {kSeparator, {}},
    {kCmdRemovePriceLines, {L"删除全部价格线", L"刪除全部價格線", L"Remove all price lines"}},
};

} // namespace

void BuildPriceLineMenu(CMenu& menu, int language)
{
    // An unknown language falls back to the nearest end: -1 reads the simplified texts and 7 the
    // English ones.
    const auto wording = static_cast<std::size_t>(std::clamp(language, 0, kLanguages - 1));
    // The menu must exist before items can be appended.
    menu.CreatePopupMenu();
    for (const PriceLineItem& item : kItems) {
        if (item.command == kSeparator)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, item.command, item.texts[wording]);
    }
}

} // namespace pxr9::widgets
