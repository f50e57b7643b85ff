#pragma once
// CEdit: an edit control over QLineEdit (QPlainTextEdit with ES_MULTILINE). Every change of the
// text, typed or set, sends EN_CHANGE to the parent; focus changes send EN_SETFOCUS and
// EN_KILLFOCUS. ES_PASSWORD hides the text, ES_NUMBER takes digits only, ES_READONLY refuses typing.
// A single-line edit may paint its field as the system's edit does (SetColoursFromParent): before
// each paint it asks its parent with WM_CTLCOLOREDIT and fills the field with the brush answered.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

class CEdit : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0) { SetLimitText(static_cast<UINT>(nChars)); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();
    // On: before each paint the parent answers WM_CTLCOLOREDIT; the field is filled with the brush
    // it returns (a colour, or a picture tiled from the field's corner) and the text drawn in the
    // text colour it set. Off (the default): the control theme's colours.
    void SetColoursFromParent(bool on);

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TakeParentColours();

    bool m_coloursFromParent = false;
};
