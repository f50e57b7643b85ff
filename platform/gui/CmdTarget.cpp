/*
 * Keeps a table of id ranges, each with a routing code and a handler, and dispatches a message to
 * the newest entry that fits. The Map functions wrap their differently shaped handlers into one
 * (id, extra) form, and the code settles what extra points to.
 */
#include "platform/gui/CmdTarget.h"

#include "platform/gui/CmdUI.h"

#include <utility>

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The most recently mapped entry wins, so a derived class's mapping comes before its base's.
    for (auto it = m_commandMap.rbegin(); it != m_commandMap.rend(); ++it) {
        // A reference into the table, so a handler must not map further entries while it runs:
        // growing the vector could move the handler away.
        const Entry& entry = *it;
        // Both ends of the range are inclusive; a single id is stored as first equal to last.
        if (entry.code != nCode || nID < entry.firstId || nID > entry.lastId) {
            continue;
        }
        if (pHandlerInfo == nullptr) {
            entry.call(nID, pExtra);
        }
        return TRUE;
    }
    return FALSE;
}

void CCmdTarget::AddEntry(int code, UINT firstId, UINT lastId, std::function<void(UINT, void*)> call)
{
    m_commandMap.push_back(Entry{code, firstId, lastId, std::move(call)});
}

void CCmdTarget::MapCommand(UINT id, std::function<void()> handler)
{
    AddEntry(CN_COMMAND, id, id, [handler = std::move(handler)](UINT, void*) { handler(); });
}

void CCmdTarget::MapCommandRange(UINT firstId, UINT lastId, std::function<void(UINT id)> handler)
{
    AddEntry(CN_COMMAND, firstId, lastId, [handler = std::move(handler)](UINT id, void*) { handler(id); });
}

void CCmdTarget::MapUpdateCommandUi(UINT id, std::function<void(CCmdUI*)> handler)
{
    MapUpdateCommandUiRange(id, id, std::move(handler));
}

void CCmdTarget::MapUpdateCommandUiRange(UINT firstId, UINT lastId, std::function<void(CCmdUI*)> handler)
{
    AddEntry(CN_UPDATE_COMMAND_UI, firstId, lastId,
             [handler = std::move(handler)](UINT, void* extra) { handler(static_cast<CCmdUI*>(extra)); });
}

void CCmdTarget::MapControl(UINT notifyCode, UINT id, std::function<void()> handler)
{
    // BN_CLICKED is 0, the same as CN_COMMAND, so a click mapped here and a MapCommand for the
    // same id compete for one route.
    AddEntry(static_cast<int>(notifyCode), id, id, [handler = std::move(handler)](UINT, void*) { handler(); });
}

void CCmdTarget::MapNotify(UINT notifyCode, UINT id, std::function<void(NMHDR*, LRESULT*)> handler)
{
    MapNotifyRange(notifyCode, id, id,
                   [handler = std::move(handler)](UINT, NMHDR* header, LRESULT* result) { handler(header, result); });
}

void CCmdTarget::MapNotifyRange(UINT notifyCode, UINT firstId, UINT lastId,
                                std::function<void(UINT id, NMHDR*, LRESULT*)> handler)
{
    // WM_NOTIFY in the high word keeps these codes apart from plain ones: notification code 5
    // becomes 0x004E0005. The sender must build its code the same way and pass an AFX_NOTIFY as
    // extra.
    AddEntry(NotifyRouteCode(notifyCode), firstId, lastId, [handler = std::move(handler)](UINT id, void* extra) {
        auto* notify = static_cast<AFX_NOTIFY*>(extra);
        handler(id, notify->pNMHDR, notify->pResult);
    });
}
