#pragma once
// CSkinMenu: the trade windows' context menu. It is attached to a pop-up menu the caller built
// (CreatePopupMenu, AppendMenu) and shows it at a point; the chosen item reaches the parent as
// WM_COMMAND, as with any pop-up menu. The menu stays the caller's. UI thread only.

#include "platform/gui/Menu.h"

class CWnd;

class CSkinMenu final
{
public:
    explicit CSkinMenu(CMenu& menu) : m_menu(menu) {}
    CSkinMenu(const CSkinMenu&) = delete;
    CSkinMenu& operator=(const CSkinMenu&) = delete;

    // Shows the menu at the screen point; the choice is posted to the parent as WM_COMMAND.
    BOOL TrackPopupSkinMenu(UINT flags, int x, int y, CWnd* parent, LPCRECT rect = nullptr);

private:
    CMenu& m_menu;
};
