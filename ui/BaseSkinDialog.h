#pragma once
// IBaseSkinDialog: the base of the trade dialogs, which draw their own frame in the theme's skin
// colours: a body with a one-pixel border, a caption band (which drags the dialog) with the
// caption and a close button, and an inner panel for the dialog's content. Most of the dialogs
// are created once and reused: OK, Cancel and the close button hide them. Run modally, the close
// button cancels the dialog, and a dialog that hides ends its modal loop.

#include "platform/gui/Dialog.h"
#include "platform/gui/Font.h"

class IBaseSkinDialog : public CDialog
{
public:
    static constexpr int kNoHotItem = -1;
    static constexpr int kCloseItem = 0;

    explicit IBaseSkinDialog(UINT nIDTemplate);
    ~IBaseSkinDialog() override;

    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    BOOL OnInitDialog() override;

    [[nodiscard]] const CRect& GetCloseRect() const { return m_rcClose; }
    [[nodiscard]] int GetHotItem() const { return m_nHotItem; }
    [[nodiscard]] bool IsPressed() const { return m_bPressed; }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    void OnShowWindow(BOOL bShow, UINT nStatus) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    LRESULT OnNcHitTest(CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    void PlaceCloseButton();

    CRect m_rcClose;
    int m_nHotItem = kNoHotItem;
    bool m_bPressed = false;
    bool m_bTracking = false;
    CFont m_font;
};
