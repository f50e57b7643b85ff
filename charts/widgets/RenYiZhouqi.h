#pragma once
// CRenYiZhouqi: the custom period dialog. The user types a count and picks a unit (minutes 1..60,
// hours 1..4, days 1..120); OK stores the count as the configuration's custom count of that unit
// and gives the caller the unit's K-line period (16 minutes, 17 hours, 15 days). A count outside
// the unit's range is refused with a message and the dialog stays open. Modal, UI thread.

#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "platform/gui/SpinButtonCtrl.h"
#include "platform/gui/Static.h"
#include "ui/PngButtonEx.h"

class CRenYiZhouqi final : public CDialog
{
public:
    static constexpr UINT kTemplateId = 220;
    static constexpr UINT kCountEditId = 1000;
    static constexpr UINT kUnitComboId = 993;
    static constexpr UINT kSpinId = 1079;
    static constexpr UINT kLabelId = 2045;
    // Sent by the picture OK button.
    static constexpr UINT kOkClickedMessage = WM_USER + 111;

    explicit CRenYiZhouqi(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    // The K-line period chosen (15, 16 or 17), valid after IDOK.
    [[nodiscard]] int GetKLineType() const { return m_nKLineType; }

    // The controls, for the dialog's users and tests.
    CEdit& CountEdit() { return m_countEdit; }
    CComboBox& UnitCombo() { return m_unitCombo; }
    CPngButtonEx& OkButton() { return m_okButton; }

    int m_nCount = 10;

protected:
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
    void OnUnitChange();
    // Reads the count from the edit and checks it against the unit's range; false (after telling
    // the user) when it is not a number in range.
    bool SaveCount();
    void ShowCount();

    CStatic m_label;
    CEdit m_countEdit;
    CSpinButtonCtrl m_spin;
    CComboBox m_unitCombo;
    CButton m_templateOk;
    CPngButtonEx m_okButton;
    CFont m_font;
    CBrush m_background;
    int m_nKLineType = 16;
};
