// The price-line menu's wording in each language: the simplified-Chinese menu for simplified
// Chinese, the traditional one for every other language, English included.

#include "charts/widgets/PriceLineMenu.h"
#include "platform/gui/Menu.h"
#include "testsupport/CStringPrinter.h"

#include <gtest/gtest.h>

namespace pxr9::widgets {
namespace {

struct ItemTexts
{
    UINT command;
    const wchar_t* simplified;
    const wchar_t* traditional;
};

constexpr ItemTexts kItems[] = {
    {kCmdAskLine, L"买价线", L"買價線"},
    {kCmdBidLine, L"卖价线", L"賣價線"},
    {kCmdDealLine, L"交易线", L"交易線"},
    {kCmdPositionLine, L"持仓线", L"持倉線"},
    {kCmdAverageLine, L"持仓均价线", L"持倉均價線"},
    {kCmdPendingLine, L"挂单线", L"掛單線"},
    {kCmdRemovePriceLines, L"删除全部价格线", L"刪除全部價格線"},
};

TEST(PriceLineMenu, SimplifiedChineseAloneGetsTheSimplifiedMenu)
{
    struct Case
    {
        const char* name;
        int language;
        bool traditional;
    };
    const Case cases[] = {
        {"simplified Chinese", 0, false},
        {"traditional Chinese", 1, true},
        {"English", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMenu menu;
        BuildPriceLineMenu(menu, c.language);
        EXPECT_EQ(menu.GetMenuItemCount(), 9) << "seven commands and two separators";
        for (const ItemTexts& item : kItems) {
            CString text;
            menu.GetMenuString(item.command, text, MF_BYCOMMAND);
            EXPECT_EQ(text, CString(c.traditional ? item.traditional : item.simplified)) << item.command;
        }
    }
}

} // namespace
} // namespace pxr9::widgets
