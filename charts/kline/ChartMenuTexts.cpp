/*
 * Chooses the context menu for a chart mode and relabels its items with texts of the current
 * language. Plain items are found by command id through a table, and the pane-count items get a
 * text built from their number. The layout submenu has no command of its own, so it is found by
 * searching for the popup that contains a known command.
 */
#include "charts/kline/ChartMenuTexts.h"

#include "charts/drawing/ChartModes.h"
#include "charts/kline/ChartCommands.h"
#include "platform/gui/Menu.h"
#include "ui/LangPublic.h"

namespace pxr9::kline {
namespace {

struct CommandText
{
    UINT command;
    UINT text;
};

constexpr CommandText kCommandTexts[] = {
    {kCmdOrderWindow, 62082},      {kCmdAddToWatchList, 33481},
    {kCmdChartLayoutFirst, 10896}, {kCmdChartLayoutFirst + 1, 10900},
    {kCmdChartLayoutLast, 10904},  {kCmdIndicatorBar, 26980},
    {kCmdFallBarsHollow, 20360},   {kCmdRiseBarsFilled, 20364},
    {kCmdSmoothLines, 16356},      {kCmdDealLines, 62078},
    {kCmdGridLines, 62086},
};
constexpr UINT kChartLayoutText = 26976;
constexpr UINT kMainChartText = 7230;
constexpr UINT kMainPlusText = 7234;

// Looks only at the menu's own items; entries that open a submenu are skipped, so the caption goes
// to the popup directly around the command.
bool HoldsCommand(const CMenu& menu, UINT command)
{
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (menu.GetSubMenu(i) == nullptr && menu.GetMenuItemID(i) == command) {
            return true;
        }
    }
    return false;
}

// Gives the submenu that holds `command` itself the caption; false when there is none.
bool NamePopupHolding(CMenu& menu, UINT command, const CString& caption)
{
    // Depth first, stopping at the first match. A command at the top level of `menu` itself does
    // not count, as there is no enclosing item to name.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CMenu* sub = menu.GetSubMenu(i);
        if (sub == nullptr) {
            continue;
        }
        if (HoldsCommand(*sub, command)) {
            // Passes the submenu's own handle back, so the item keeps its popup and only the
            // caption changes.
            menu.ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_POPUP,
                            reinterpret_cast<UINT_PTR>(sub->GetSafeHmenu()), caption);
            return true;
        }
        if (NamePopupHolding(*sub, command, caption)) {
            return true;
        }
    }
    return false;
}

} // namespace

UINT ChartMenuOfMode(int mode)
{
    switch (mode) {
    case pxr9::charts::kChartModeKLine:
        return kKLineChartMenu;
    case pxr9::charts::kChartModeIntraday:
        return kIntradayChartMenu;
    case pxr9::charts::kChartModeTick:
        return kTickChartMenu;
    default:
        return 0;
    }
}

CString PaneCountText(int count)
{
    if (count <= 1) {
        return LoadLangText(kMainChartText);
    }
    CString text = LoadLangText(kMainPlusText);
    // The number counts the panes besides the main chart, so a count of 3 appends "+2".
    text.AppendFormat(L"+%d", count - 1);
    return text;
}

void ApplyChartMenuTexts(CMenu& popup)
{
    // Replacing an item's text keeps its command; an item the menu lacks is left alone.
    for (const CommandText& entry : kCommandTexts) {
        popup.ModifyMenu(entry.command, MF_BYCOMMAND | MF_STRING, entry.command, LoadLangText(entry.text));
    }
    for (UINT command = kCmdPaneCountFirst; command <= kCmdPaneCountLast; ++command) {
        const int count = static_cast<int>(command - kCmdPaneCountFirst) + 1;
        // Command 33326 is 2 past the first, which makes a count of 3.
        popup.ModifyMenu(command, MF_BYCOMMAND | MF_STRING, command, PaneCountText(count));
    }
    // The search still works after the relabelling above, because the items kept their command
    // ids.
    NamePopupHolding(popup, kCmdChartLayoutFirst, LoadLangText(kChartLayoutText));
}

} // namespace pxr9::kline
