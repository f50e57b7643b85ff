/*
 * Keeps one tool tip per positions grid in a static map keyed by the grid's window handle. The
 * functions find that key again by asking the given window for its grid item, so a tip has to be
 * removed while the window and its grid still exist. The map owns the tip objects: a pointer from
 * FindGridTooltip ends with the next create or remove for that grid. Adding, updating and deleting
 * build the same tool description through GridTool, since the control recognises a tool by its
 * hwnd and uId pair.
 */
#include "tradelists/GridTooltips.h"

#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/Wnd.h"

#include <map>
#include <memory>

namespace pxr9::tradelists {

namespace {

constexpr int kMaxTipWidth = 150;
constexpr UINT kInitialDelayMs = 100;
constexpr UINT kReshowDelayMs = 100;
constexpr UINT kShownMs = 65'534;
constexpr UINT kErrorIcon = 3;

// Grid window -> its tip.
std::map<HWND, std::unique_ptr<CToolTipCtrl>>& Registry()
{
    static std::map<HWND, std::unique_ptr<CToolTipCtrl>> tips;
    return tips;
}

HWND GridOf(CWnd* window)
{
    // A null result doubles as a key that is not in the registry, because creation stops before
    // storing when there is no grid; lookups for a missing window therefore simply find nothing.
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return nullptr;
    CWnd* grid = window->GetDlgItem(kPositionsGridItem);
    return grid != nullptr ? grid->GetSafeHwnd() : nullptr;
}

// The tool: the whole grid, watched by the tip itself.
TOOLINFO GridTool(CWnd* window, HWND grid, const CString* text)
{
    TOOLINFO tool{};
    tool.cbSize = sizeof(TOOLINFO);
    // TTF_IDISHWND makes uId a window handle instead of a number, and TTF_SUBCLASS lets the tip
    // see the grid's mouse messages without anyone relaying them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window->GetSafeHwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(grid);
    tool.lpszText = text != nullptr ? const_cast<LPTSTR>(text->GetString()) : nullptr;
    return tool;
}

} // namespace

CToolTipCtrl* FindGridTooltip(CWnd* window)
{
    const auto found = Registry().find(GridOf(window));
    return found != Registry().end() ? found->second.get() : nullptr;
}

int CreateGridTooltip(CWnd* window, const CString& text)
{
    // The old tip goes first, so if creating the new one fails below, the grid is left without a
    // tip.
    RemoveGridTooltip(window);
    const HWND grid = GridOf(window);
    if (grid == nullptr)
        return 1;
    auto tip = std::make_unique<CToolTipCtrl>();
    if (!tip->Create(window, TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_CLOSE))
        return 1;
    tip->Activate(TRUE);
    TOOLINFO tool = GridTool(window, grid, &text);
    tip->SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tip->SetMaxTipWidth(kMaxTipWidth);
    tip->SetDelayTime(TTDT_INITIAL, kInitialDelayMs);
    tip->SetDelayTime(TTDT_RESHOW, kReshowDelayMs);
    tip->SetDelayTime(TTDT_AUTOPOP, kShownMs);
    tip->SetTitle(kErrorIcon, L"");
    // Stored last: until here the local pointer owns the tip, and an early return destroys it
    // without leaving an entry behind.
    Registry()[grid] = std::move(tip);
    return 1;
}

int UpdateGridTooltipText(CWnd* window, const CString& text)
{
    CToolTipCtrl* tip = FindGridTooltip(window);
    if (tip == nullptr)
        return 1;
    TOOLINFO tool = GridTool(window, GridOf(window), &text);
    tip->SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    return 1;
}

int RemoveGridTooltip(CWnd* window)
{
    const auto found = Registry().find(GridOf(window));
    if (found == Registry().end())
        return 1;
    // This reference points into the map entry. The tool is deleted while the tip window still
    // exists, and the entry is erased last because that destroys the object.
    CToolTipCtrl& tip = *found->second;
    TOOLINFO tool = GridTool(window, found->first, nullptr);
    tip.SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tip.Pop();
    tip.DestroyWindow();
    Registry().erase(found);
    return 1;
}

} // namespace pxr9::tradelists

void UpdateDlgItemTip(CWnd* window, const CString& text)
{
    pxr9::tradelists::UpdateGridTooltipText(window, text);
}
