#pragma once
// CDlgDrawlineProprety: the modal dialog in which the user edits one drawn line: the date, time
// and price of its first point and, for lines with two points, of its second point, and its
// colour. The caller sets the prices, the times (seconds; 0 leaves a point's pickers at their
// default), the colour, the line type and the period of the chart before DoModal and reads the
// prices, the times and the colour after IDOK. The period decides which part of a picked time of
// day is kept; day periods and longer take no time of day.

#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Font.h"
#include "ui/PngButtonEx.h"

#include <array>
#include <cstdint>

class CDlgDrawlineProprety final : public CDialog
{
public:
    static constexpr UINT IDD = 448;
    static constexpr UINT kColorTemplateId = 2069;
    static constexpr UINT kColorButtonId = 738;
    static constexpr UINT kPrice1Id = 1000;
    static constexpr UINT kPrice2Id = 1001;
    static constexpr UINT kDate1Id = 1350;
    static constexpr UINT kTime1Id = 1351;
    static constexpr UINT kDate2Id = 1352;
    static constexpr UINT kTime2Id = 1353;
    // Posted by the image buttons OK, Cancel and Colour.
    static constexpr UINT WM_PROPERTY_OK = WM_USER + 111;
    static constexpr UINT WM_PROPERTY_CANCEL = WM_USER + 112;
    static constexpr UINT WM_PROPERTY_COLOR = WM_USER + 113;

    CDlgDrawlineProprety();

    BOOL OnInitDialog() override;

    double m_dPrice1 = 0.0;
    double m_dPrice2 = 0.0;
    std::int64_t m_tTime1 = 0;
    std::int64_t m_tTime2 = 0;
    COLORREF m_color = 0;
    int m_nLineType = 0;
    int m_nPeriodCode = 0; // the period of the chart; 0 when none is known

    [[nodiscard]] CDateTimeCtrl& DatePicker(int point) { return point == 1 ? m_date1 : m_date2; }
    [[nodiscard]] CDateTimeCtrl& TimePicker(int point) { return point == 1 ? m_time1 : m_time2; }
    [[nodiscard]] CEdit& PriceEdit(int point) { return point == 1 ? m_price1 : m_price2; }
    [[nodiscard]] CPngButtonEx& OkButton() { return m_okButton; }
    [[nodiscard]] bool IsOnePoint() const { return m_bOnePoint; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
    void OnOK() override;

private:
    void CreateControls();
    void CreateImageButton(CPngButtonEx& button, UINT textId, UINT id, UINT message);
    void ShowTimes();
    void LayOutOnePoint();
    void PlaceImageButtons();
    void ChooseColor();
    [[nodiscard]] std::int64_t PickedTime(int point) const;
    [[nodiscard]] bool ReadPrice(CEdit& edit, double& price);

    CDateTimeCtrl m_date1;
    CDateTimeCtrl m_time1;
    CDateTimeCtrl m_date2;
    CDateTimeCtrl m_time2;
    CEdit m_price1;
    CEdit m_price2;
    // The template's buttons: hidden, they mark where the image buttons stand.
    CButton m_okPlace;
    CButton m_cancelPlace;
    CButton m_colorPlace;
    CPngButtonEx m_okButton;
    CPngButtonEx m_cancelButton;
    CPngButtonEx m_colorButton;
    std::array<CRect, 6> m_labels; // heading, time, price of point 1; the same of point 2
    CFont m_labelFont;
    CFont m_buttonFont;
    CBrush m_background;
    bool m_bOnePoint = false;
};
