#pragma once
// CToolBar: a bar of square command buttons, button i showing picture i of the bar's image list.
// A click posts WM_COMMAND with the button's id to the owner window (the parent unless SetOwner
// names another). A button with TBBS_WRAPPED ends its row, so one bar can hold several rows.
// TB_PRESSBUTTON (wParam the button's id, lParam nonzero to press, zero to release) shows a button
// pressed until it is released, as the toolbar control of Windows does; TB_ISBUTTONPRESSED answers
// it. A button's tip text comes from the tip source (the owner's TTN_NEEDTEXT in MFC), read again
// by UpdateTips. UI thread only.

#include "platform/gui/ControlTypes.h"
#include "platform/gui/ToolTipCtrl.h"
#include "platform/gui/Wnd.h"

#include <functional>
#include <vector>

class CImageList;

// Button styles (the high word holds the state bits of the toolbar control).
inline constexpr UINT TBBS_BUTTON = 0x00000000;
inline constexpr UINT TBBS_PRESSED = 0x00020000;
inline constexpr UINT TBBS_WRAPPED = 0x00200000;

class CToolBar : public CWnd
{
public:
    // A button holds its picture with this margin around it (a 16 x 15 picture without a list).
    static constexpr int kButtonMargin = 7;

    using TipSource = std::function<CString(UINT id)>;

    CToolBar();
    ~CToolBar() override;

    // A child bar of the parent with the id.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    // The buttons, by command id, in order; all plain and released.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // The pictures (not owned; it must outlive the bar).
    void SetImageList(CImageList* pImageList);
    void SetOwner(CWnd* pOwnerWnd) { m_pOwner = pOwnerWnd; }
    void SetTipSource(TipSource source);
    // Reads every button's tip text from the tip source again.
    void UpdateTips();
    // Face, hover and pressed fills and the edge of a hovered or pressed button.
    void SetColors(COLORREF face, COLORREF hover, COLORREF pressed, COLORREF edge);

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_buttons.size()); }
    [[nodiscard]] UINT GetItemID(int nIndex) const;
    // The index of the button with the id; -1 when there is none.
    [[nodiscard]] int CommandToIndex(UINT nIDFind) const;
    [[nodiscard]] UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // The button's place in the bar's client area (rows end at wrapped buttons).
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // The client size that holds every row.
    [[nodiscard]] CSize CalcSize() const;
    [[nodiscard]] CSize GetButtonSize() const;
    BOOL PressButton(UINT nID, BOOL bPress);
    [[nodiscard]] BOOL IsButtonPressed(UINT nID) const;
    [[nodiscard]] CToolTipCtrl& GetToolTips() { return m_tips; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    struct Button
    {
        UINT id;
        UINT style;
    };
    [[nodiscard]] int ButtonAt(CPoint point) const;
    void SetHot(int index);

    std::vector<Button> m_buttons;
    CImageList* m_pImages = nullptr;
    CWnd* m_pOwner = nullptr;
    TipSource m_tipSource;
    CToolTipCtrl m_tips;
    int m_nHot = -1;
    int m_nDown = -1; // the button the left button went down on, while it is held
    COLORREF m_face;
    COLORREF m_hover;
    COLORREF m_pressed;
    COLORREF m_edge;
};
