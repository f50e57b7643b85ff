#include "formulaui/RichEditFormular.h"

#include "formulaui/FunctionHelpTable.h"
#include "platform/gui/Menu.h"
#include "ui/MenuFromTemplate.h"

bool CAutoRichEditCtrl::RunEditCommand(UINT command)
{
    switch (command) {
    case kClearCommand:
        Clear();
        return true;
    case kCopyCommand:
        Copy();
        return true;
    case kCutCommand:
        Cut();
        return true;
    case kPasteCommand:
        if (CanPaste()) {
            Paste();
        }
        return true;
    case kSelectAllCommand:
        SetSel(0, -1);
        return true;
    case kUndoCommand:
        Undo();
        return true;
    default:
        return false;
    }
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
        CPoint screen = point;
        ClientToScreen(&screen);
        const UINT command = static_cast<UINT>(
            popup.TrackPopupMenu(TPM_RIGHTBUTTON | TPM_RIGHTALIGN | TPM_RETURNCMD, screen.x, screen.y, this));
        RunEditCommand(command);
    }
    CRichEditCtrl::OnRButtonUp(nFlags, point);
}

void CRichEditFormular::OnMouseMove(UINT nFlags, CPoint point)
{
    CAutoRichEditCtrl::OnMouseMove(nFlags, point);
    if (m_tip.GetSafeHwnd() == nullptr) {
        m_tip.Create(this);
        return;
    }
    CString text;
    GetWindowText(text);
    const int index = CharFromPos(point);
    const pxr9::formulaui::FunctionHelpTable& table = pxr9::formulaui::FunctionHelpTable::Instance();
    CString word = pxr9::formulaui::HelpWordAt(text, index);
    word.TrimRight();
    const int record = table.FindFunction(word);
    if (record < 0) {
        HideTipWnd(&m_tip);
        return;
    }
    m_tip.Show(pxr9::formulaui::FunctionTipText(table.At(record).title), point.x, point.y);
}
