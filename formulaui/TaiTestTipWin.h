#pragma once
// CTaiTestTipWin: the formula box's help tip, a borderless pop-up that shows a few lines of text
// on a pale yellow background next to the mouse, 200 ms after the last Show. Keys and clicks on it
// hide it and go on to the window they were meant for (the title tip's behaviour).

#include "ui/TitleTip.h"

#include <vector>

class CTaiTestTipWin final : public WgtDll3::CTitleTip
{
public:
    static constexpr UINT_PTR kShowTimer = 10;
    static constexpr UINT kShowDelayMs = 200;

    CTaiTestTipWin();
    ~CTaiTestTipWin() override;

    // Creates the tip for its owner (the window whose client points Show takes).
    BOOL Create(CWnd* owner);
    using WgtDll3::CTitleTip::Create;
    // Shows the lines of the text (each ended by "\\n") near the owner's client point.
    void Show(const CString& text, int x, int y);

    [[nodiscard]] const std::vector<CString>& Lines() const { return m_lines; }

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // Measures the line height and answers the size the lines need.
    CSize TipSize();

    std::vector<CString> m_lines;
    CPoint m_anchor;
    int m_lineHeight = 0;
    CFont m_tipFont;
};
