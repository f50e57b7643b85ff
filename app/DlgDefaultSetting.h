#pragma once
// CDlgDefaultSetting: the page of the three display defaults: the skin (white or black), the chart
// layout of the chart page (one, two or four charts) and the rise colour (rise red or rise green),
// each chosen with picture boxes that act as radio groups. The system settings dialog holds it on
// its first tab and makes it apply its choices on OK; until then nothing is stored. UI thread only.

#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"
#include "ui/PngCheckBox.h"

#include <array>

namespace pxr9::app {

class CDlgDefaultSetting final : public CWnd
{
public:
    // The boxes in the order of their ids 4001..4007.
    enum Box
    {
        kWhiteSkin,
        kBlackSkin,
        kOneChart,
        kTwoCharts,
        kFourCharts,
        kRiseRed,
        kRiseGreen,
        kBoxCount
    };
    static constexpr UINT kFirstBoxId = 4001;
    static constexpr UINT WM_BOX_FIRST = WM_USER + 301;

    // A child page of the dialog over the rectangle; FALSE when it cannot be made.
    BOOL CreatePage(CWnd* parent, const RECT& rect);
    // Stores the checked choices in the user's habits and the theme in the configuration and the
    // colour manager; the main frame re-applies the theme when it is visible.
    void OnApply();

    [[nodiscard]] CPngCheckBox& BoxAt(Box box) { return m_boxes[box]; }
    // What a click on a box does: that box checked, the others of its group unchecked.
    void SelectBox(Box box);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
    void LoadStates();
    void SetChecked(Box box, bool checked);

    std::array<CPngCheckBox, kBoxCount> m_boxes;
    CFont m_font;
};

} // namespace pxr9::app
