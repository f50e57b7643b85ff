/*
 * Hands out one popup menu per window handle, built at the first request and kept in a static map,
 * so a caller's changes to its items last between calls. Each call first drops the menus of
 * windows that are gone, then either answers null or sets the enabled state of the size commands
 * afresh.
 */
#include "platform/gui/SystemMenu.h"

#include "platform/gui/Menu.h"
#include "platform/gui/SysCommand.h"
#include "platform/gui/Wnd.h"

#include <memory>
#include <unordered_map>

namespace pxr9::gui {
namespace {

// The menus made so far, by window; a window that is gone loses its menu at the next call.
std::unordered_map<HWND, std::unique_ptr<CMenu>>& Menus()
{
    static std::unordered_map<HWND, std::unique_ptr<CMenu>> menus;
    return menus;
}

std::unique_ptr<CMenu> MakeSystemMenu()
{
    auto menu = std::make_unique<CMenu>();
    menu->CreatePopupMenu();
    menu->AppendMenu(MF_STRING, SC_RESTORE, L"Restore");
    menu->AppendMenu(MF_STRING, SC_MINIMIZE, L"Minimize");
    menu->AppendMenu(MF_STRING, SC_MAXIMIZE, L"Maximize");
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, SC_CLOSE, L"Close\tAlt+F4");
    return menu;
}

} // namespace

CMenu* GetSystemMenu(CWnd& window, bool revert)
{
    std::erase_if(Menus(), [](const auto& entry) { return !::IsWindow(entry.first); });
    const HWND handle = window.GetSafeHwnd();
    // A window whose WS_SYSMENU was taken away loses its kept menu too.
    if (revert || handle == nullptr || (window.GetStyle() & WS_SYSMENU) == 0) {
        Menus().erase(handle);
        return nullptr;
    }
    std::unique_ptr<CMenu>& menu = Menus()[handle];
    if (menu == nullptr)
        menu = MakeSystemMenu();
    const auto enableIf = [&menu](WPARAM command, bool enabled) {
        menu->EnableMenuItem(static_cast<UINT>(command), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    };
    const DWORD style = window.GetStyle();
    // A maximised window with both box styles gets Restore and Minimize enabled and Maximize grey.
    // SC_CLOSE is not touched here, so it stays as the program left it.
    enableIf(SC_RESTORE, window.IsZoomed() || window.IsIconic());
    enableIf(SC_MINIMIZE, !window.IsIconic() && (style & WS_MINIMIZEBOX) != 0);
    enableIf(SC_MAXIMIZE, !window.IsZoomed() && (style & WS_MAXIMIZEBOX) != 0);
    return menu.get();
}

} // namespace pxr9::gui
