#pragma once
// CButton: push button, check box, radio button or group box over Qt's buttons, by its BS_*
// style. A click sends BN_CLICKED to the parent. Automatic check boxes and radio buttons toggle
// themselves (an automatic radio button unchecks the automatic radio buttons of its group);
// plain ones (BS_CHECKBOX, BS_RADIOBUTTON) change only through SetCheck. An owner-drawn button
// (BS_OWNERDRAW) behaves as a push button and is drawn by its parent (WM_DRAWITEM, ODT_BUTTON,
// ODS_SELECTED while pressed), or by DrawItem of a derived class when the parent leaves it.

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
    // Draws an owner-drawn button whose parent did not; the base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    std::unique_ptr<QWidget> CreateWidget(const CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    [[nodiscard]] DWORD Kind() const { return GetStyle() & BS_TYPEMASK; }
    [[nodiscard]] LRESULT DialogCode() const;
    void PaintOwnerDrawn();
    void ApplyCheck(int nCheck);
    void UncheckGroupSiblings();

    int m_check = BST_UNCHECKED;
};
