// The price-line menu's wording in each language: simplified Chinese, traditional Chinese and
// English, each in its own words.

#include "charts/widgets/PriceLineMenu.h"
#include "platform/gui/Menu.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

#include <array>

namespace pxr9::widgets {
namespace {

// One table holds each command with its three wordings, and the test builds the menu afresh for
// languages 0, 1 and 2 and looks up every command's text in it. A language's number is also its
// index into the texts, so the order of the three strings must stay as it is.
struct ItemTexts
{
    UINT command;
    std::array<const wchar_t*, 3> texts; // simplified Chinese, traditional Chinese, English
};

constexpr ItemTexts kItems[] = {
    {kCmdAskLine, {L"买价线", L"買價線", L"Ask line"}},
    {kCmdBidLine, {L"卖价线", L"賣價線", L"Bid line"}},
    {kCmdDealLine, {L"交易线", L"交易線", L"Trade line"}},
    {kCmdPositionLine, {L"持仓线", L"持倉線", L"Position line"}},
    {kCmdAverageLine, {L"持仓均价线", L"持倉均價線", L"Average price line"}},
    {kCmdPendingLine, {L"挂单线", L"掛單線", L"Pending order line"}},
    {kCmdRemovePriceLines, {L"删除全部价格线", L"刪除全部價格線", L"Remove all price lines"}},
};

TEST(PriceLineMenu, EachLanguageGetsTheMenuInItsOwnWords)
{
    for (const int language : {0, 1, 2}) {
        SCOPED_TRACE(language);
        CMenu menu;
        BuildPriceLineMenu(menu, language);
        // The count catches an item the table below does not list, which the lookups alone would
        // miss.
        EXPECT_EQ(menu.GetMenuItemCount(), 9) << "seven commands and two separators";
        for (const ItemTexts& item : kItems) {
            CString text;
            // Looked up by command and not by position, so the items' order and the separators
            // between them do not matter here.
            menu.GetMenuString(item.command, text, MF_BYCOMMAND);
            EXPECT_EQ(text, CString(item.texts[static_cast<std::size_t>(language)])) << item.command;
        }
    }
}

} // namespace
} // namespace pxr9::widgets
