/*
 * Gives the formula box its edit commands and its function help. The context menu and the command
 * handler share one set of ids: OnRButtonUp greys what cannot act, and the chosen id returns
 * through OnCmdMsg to RunEditCommand. Separately, mouse moves look up the word under the pointer
 * and show or hide the tip.
 */
#include "formulaui/RichEditFormular.h"

#include "formulaui/FunctionHelpTable.h"
#include "platform/gui/Menu.h"
#include "ui/MenuFromTemplate.h"

bool CAutoRichEditCtrl::IsEditCommand(UINT command)
{
    return command == kClearCommand || command == kCopyCommand || command == kCutCommand || command == kPasteCommand ||
           command == kSelectAllCommand || command == kUndoCommand;
}

void CAutoRichEditCtrl::RunEditCommand(UINT command)
{
    switch (command) {
    case kClearCommand:
        Clear();
        break;
    case kCopyCommand:
        Copy();
        break;
    case kCutCommand:
        Cut();
        break;
    case kPasteCommand:
        // Checked again here because the clipboard may have changed since the menu was built, and
        // a command need not come from the menu.
        if (CanPaste()) {
            Paste();
        }
        break;
    case kSelectAllCommand:
        SetSel(0, -1);
        break;
    case kUndoCommand:
        Undo();
        break;
    default:
        break;
    }
}

BOOL CAutoRichEditCtrl::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (nCode == CN_COMMAND && IsEditCommand(nID)) {
        // A non-null pHandlerInfo merely asks whether a handler exists, so the command is claimed
        // but not run.
        if (pHandlerInfo == nullptr) {
            RunEditCommand(nID);
        }
        return TRUE;
    }
    return CRichEditCtrl::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CAutoRichEditCtrl::OnRButtonUp(UINT nFlags, CPoint point)
{
    CMenu popup;
    if (pxr9::ui::LoadContextMenu(kEditMenuId, popup)) {
        const bool selected = HasSelection() != FALSE;
        const auto state = [](bool enabled) { return MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED); };
        popup.EnableMenuItem(kUndoCommand, state(CanUndo() != FALSE));
        popup.EnableMenuItem(kCutCommand, state(selected));
        popup.EnableMenuItem(kCopyCommand, state(selected));
        popup.EnableMenuItem(kClearCommand, state(selected));
        popup.EnableMenuItem(kPasteCommand, state(CanPaste() != FALSE));
        // The menu needs screen coordinates, while the base handler below still needs the client
        // point, so a copy is converted.
        CPoint screen = point;
        ClientToScreen(&screen);
        // The chosen item comes back to the box as a command.
        popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RIGHTALIGN, screen.x, screen.y, this);
    }
    CRichEditCtrl::OnRButtonUp(nFlags, point);
}

void CRichEditFormular::OnMouseMove(UINT nFlags, CPoint point)
{
    CAutoRichEditCtrl::OnMouseMove(nFlags, point);
    if (m_tip.GetSafeHwnd() == nullptr) {
        // The first move just creates the tip window; help can appear from the next move on.
        m_tip.Create(this);
        return;
    }
    CString text;
    GetWindowText(text);
    const int index = CharFromPos(point);
    const pxr9::formulaui::FunctionHelpTable& table = pxr9::formulaui::FunctionHelpTable::Instance();
    CString word = pxr9::formulaui::HelpWordAt(text, index);
    // Trailing blanks would make the table lookup miss.
    word.TrimRight();
    const int record = table.FindFunction(word);
    if (record < 0) {
        HideTipWnd(&m_tip);
        return;
    }
    m_tip.Show(pxr9::formulaui::FunctionTipText(table.At(record).title), point.x, point.y);
}
