#pragma once
// CCmdTarget: the base of everything that receives commands. A command (a menu item, an
// accelerator, a button click), a control notification or a WM_NOTIFY record is routed by its
// control id through OnCmdMsg to the handlers a class maps in its constructor, in the order they
// were mapped; the first matching entry handles it. A window routes what it does not handle itself
// further (a dialog to its owner, a windowless host to the control that owns an attached window).

#include "platform/gui/WindowTypes.h"

#include <functional>
#include <vector>

class CCmdUI;

// Passed as pHandlerInfo to ask only whether a handler exists, without calling it.
struct AFX_CMDHANDLERINFO
{
    void* reserved = nullptr;
};

// What OnCmdMsg passes in pExtra for a WM_NOTIFY route.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Routing codes: a command, an update request (pExtra is the CCmdUI), and the code of a
// notification route (MAKELONG(notification code, WM_NOTIFY)). Control notifications
// (BN_CLICKED, EN_CHANGE, ...) route with their own code.
inline constexpr int CN_COMMAND = 0;
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
[[nodiscard]] constexpr int NotifyRouteCode(UINT notifyCode)
{
    return static_cast<int>(MAKELONG(static_cast<WORD>(notifyCode), static_cast<WORD>(WM_NOTIFY)));
}

class CCmdTarget
{
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Calls the handler mapped for (id, code); TRUE when one exists. With pHandlerInfo
    // given, only answers whether one exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    // ON_COMMAND / ON_COMMAND_RANGE: a menu item, accelerator or button command.
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT firstId, UINT lastId, std::function<void(UINT id)> handler);
    // ON_UPDATE_COMMAND_UI / ON_UPDATE_COMMAND_UI_RANGE: enabling and checking of the command.
    void MapUpdateCommandUi(UINT id, std::function<void(CCmdUI*)> handler);
    void MapUpdateCommandUiRange(UINT firstId, UINT lastId, std::function<void(CCmdUI*)> handler);
    // ON_CONTROL (ON_BN_CLICKED, ON_EN_CHANGE, ...): a control notification carried by WM_COMMAND.
    void MapControl(UINT notifyCode, UINT id, std::function<void()> handler);
    // ON_NOTIFY: a WM_NOTIFY record from the control with this id.
    void MapNotify(UINT notifyCode, UINT id, std::function<void(NMHDR*, LRESULT*)> handler);
    void MapNotifyRange(UINT notifyCode, UINT firstId, UINT lastId,
                        std::function<void(UINT id, NMHDR*, LRESULT*)> handler);

private:
    struct Entry
    {
        int code;
        UINT firstId;
        UINT lastId;
        std::function<void(UINT id, void* extra)> call;
    };
    void AddEntry(int code, UINT firstId, UINT lastId, std::function<void(UINT, void*)> call);

    std::vector<Entry> m_commandMap;
};
