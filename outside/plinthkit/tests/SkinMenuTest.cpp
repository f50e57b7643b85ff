// The skinned context menu: the chosen item reaches the parent as WM_COMMAND; a dismissed menu
// sends nothing; a menu that was never built is not shown.

#include "outside/plinthkit/SkinMenu.h"

#include "platform/gui/MessagePump.h"
#include "platform/gui/Wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A parent window that notes the command id of each WM_COMMAND, taken from the low word of wParam,
// and returns TRUE to mark it handled.
class CommandParent final : public CWnd
{
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

TEST(SkinMenu, TheChosenItemReachesTheParentAsACommand)
{
    CommandParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1379, L"Close");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, 1381, L"Levels");
    UINT choice = 1381;
    int shown = 0;
    // The lambda answers in place of a real popup while the presenter is in scope. It captures
    // choice by reference, so the later assignment changes its answer.
    pxr9::gui::ScopedPopupMenuPresenter presenter([&](const pxr9::gui::PopupMenuRequest& request) {
        ++shown;
        EXPECT_EQ(&parent, request.owner);
        EXPECT_EQ(30, request.screenPoint.x);
        return choice;
    });
    CSkinMenu(menu).TrackPopupSkinMenu(0, 30, 40, &parent);
    // Pending messages run first, so a command that was posted rather than sent has also arrived.
    pxr9::gui::MessagePump::ProcessPending();
    EXPECT_EQ(std::vector<UINT>{1381}, parent.commands);

    choice = 0; // dismissed
    CSkinMenu(menu).TrackPopupSkinMenu(0, 30, 40, &parent);
    pxr9::gui::MessagePump::ProcessPending();
    // The count stays at 1 from the first menu, while shown rises to 2.
    EXPECT_EQ(1u, parent.commands.size());
    EXPECT_EQ(2, shown);

    // CreatePopupMenu was not called here, so there is no menu handle; shown staying at 2 proves
    // the presenter was not asked.
    CMenu unbuilt;
    EXPECT_FALSE(CSkinMenu(unbuilt).TrackPopupSkinMenu(0, 30, 40, &parent));
    EXPECT_EQ(2, shown);
    parent.DestroyWindow();
}

} // namespace
