#pragma once
// CButton: push button, check box, radio button or group box over Qt's buttons, by its BS_*
// style. A click sends BN_CLICKED to the parent. Automatic check boxes and radio buttons toggle
// themselves (an automatic radio button unchecks the automatic radio buttons of its group);
// plain ones (BS_CHECKBOX, BS_RADIOBUTTON) change only through SetCheck.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/Wnd.h"

class CButton : public CWnd
{
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    [[nodiscard]] int GetCheck() const;
    void SetCheck(int nCheck);
    [[nodiscard]] UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    // Presses the button as a click would.
    void Click();

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
    void ApplyCheck(int nCheck);
    void UncheckGroupSiblings();

    int m_check = BST_UNCHECKED;
};
