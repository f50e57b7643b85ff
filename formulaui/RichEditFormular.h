#pragma once
// The formula box of the formula editor. CAutoRichEditCtrl adds the edit context menu (undo, cut,
// copy, paste, delete, select all, each enabled when it can act) to the colourable box and carries
// out these edit commands when they reach it as commands; CRichEditFormular is the box the editor
// places.

#include "formulaui/TaiTestTipWin.h"
#include "platform/gui/RichEditCtrl.h"

class CAutoRichEditCtrl : public CRichEditCtrl
{
public:
    static constexpr UINT kEditMenuId = 447;
    static constexpr UINT kClearCommand = 57632;
    static constexpr UINT kCopyCommand = 57634;
    static constexpr UINT kCutCommand = 57635;
    static constexpr UINT kPasteCommand = 57637;
    static constexpr UINT kSelectAllCommand = 57642;
    static constexpr UINT kUndoCommand = 57643;

    // The edit commands (a menu item's WM_COMMAND) act on the box itself; others route as usual.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    void OnRButtonUp(UINT nFlags, CPoint point) override;

private:
    [[nodiscard]] static bool IsEditCommand(UINT command);
    void RunEditCommand(UINT command);
};

// Shows the help tip of the function under the mouse.
class CRichEditFormular final : public CAutoRichEditCtrl
{
public:
    [[nodiscard]] CTaiTestTipWin& Tip() { return m_tip; }

protected:
    void OnMouseMove(UINT nFlags, CPoint point) override;

private:
    CTaiTestTipWin m_tip;
};
