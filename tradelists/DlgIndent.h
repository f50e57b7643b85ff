#pragma once
// CDlgIndent: the trading dialog's positions panel, as far as the terminal has it: the title
// strip (CDlgIndentTop) over the panel's area, docked below the main view or floating in the
// workspace's floating window. Where the panel goes is the dock site's decision; the panel records
// the user's last choice ([IndentInfo] ClosePane and FloatPane of the user's settings) when the
// dock site tells it where it went, so the trading dialog puts it back there after the next login.
// The lists of positions, orders and deals are not part of it yet. UI thread only.

#include "tradelists/DlgIndentTop.h"

#include "platform/gui/Wnd.h"

class CDlgIndent final : public CWnd
{
public:
    static constexpr UINT kPanelId = 1663;
    static constexpr int kMinFloatWidth = 1130;
    static constexpr int kMinFloatHeight = 320;

    // Creates the hidden panel as a child of the host (the trading dialog's host window).
    BOOL CreatePanel(CWnd* host);
    // Sizes the floating window from the stored floating size (at least 1130 x 320) and what the
    // floating window adds around the panel.
    void RestoreFloatSize();

    // The compact display (the size-limit flag): the dock's band and the floating window's
    // minimum size follow it when the panel moves.
    [[nodiscard]] int GetCompact() const { return m_bCompact; }
    void SetCompact(int compact) { m_bCompact = compact; }
    [[nodiscard]] CDlgIndentTop& TitleStrip() { return m_dlgTop; }

protected:
    BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPlaceChanged(LPARAM place);

    CDlgIndentTop m_dlgTop;
    int m_bCompact = 1;
};
