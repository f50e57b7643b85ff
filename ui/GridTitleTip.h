#pragma once
// CTitleTip: the grid's title tip, a small pop-up laid over a cell whose text does not fit, showing
// the whole text in the cell's font. It shares the window, hiding and mouse and keyboard
// forwarding of the windowless framework's title tip (WgtDll3::CTitleTip): a move outside the
// hover rectangle, a key or a button press hides it and passes the input on.

#include "ui/TitleTip.h"

#include "platform/core/CString.h"
#include "platform/gui/GdiTypes.h"

#include <optional>

class CTitleTip : public WgtDll3::CTitleTip
{
public:
    // Shows the text over the title rectangle (parent client coordinates) when it is wider than
    // the rectangle, the program has the focus and the tip is not showing already; mouse moves
    // within the hover rectangle (or the title rectangle) keep it up. The x offset has no effect.
    // Colours of CLR_DEFAULT leave the tip's own colours.
    void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
              const LOGFONT* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT, COLORREF crBackClr = CLR_DEFAULT);
    void Hide() { HideTipWnd(this); }
    [[nodiscard]] const CString& GetShownText() const { return m_strShown; }

protected:
    void OnPaint() override;

private:
    CString m_strShown;
    std::optional<LOGFONT> m_font;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crBack = CLR_DEFAULT;
};
