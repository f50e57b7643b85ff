#pragma once
// CGridDefaultCell: the default attributes of one kind of grid cell (ordinary, fixed column,
// fixed row, fixed row and column). The grid owns four and never places them in the grid; a cell
// whose format, margin, colour or font is left at "default" takes this cell's. Its font builds a
// font object and the default cell size; its state always reads as read-only, and its state,
// data and position cannot be set.

#include "ui/GridCell.h"

#include "platform/gui/Font.h"

class CGridDefaultCell : public CGridCell
{
public:
    static constexpr DWORD kStartFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

    CGridDefaultCell();
    ~CGridDefaultCell() override;

    [[nodiscard]] int GetExtraValue() const { return m_nExtraValue; }
    void SetExtraValue(int nValue) { m_nExtraValue = nValue; }
    [[nodiscard]] int GetWidth() const { return m_Size.cx; }
    [[nodiscard]] int GetHeight() const { return m_Size.cy; }
    void SetWidth(int nWidth) { m_Size.cx = nWidth; }
    void SetHeight(int nHeight) { m_Size.cy = nHeight; }
    [[nodiscard]] COLORREF GetDefaultSelectedBackClr() const { return m_crDefaultSelectedBack; }

    // Builds the font object and measures the default size and margin with it; null is ignored.
    void SetFont(const LOGFONT* plf) override;
    [[nodiscard]] const LOGFONT* GetFont() const override;
    // A default cell's own values, without any fallback.
    [[nodiscard]] DWORD GetFormat() const override { return m_nFormat; }
    [[nodiscard]] UINT GetMargin() const override { return m_nMargin; }
    [[nodiscard]] CFont* GetFontObject() const override;
    [[nodiscard]] DWORD GetState() const override { return CGridCell::GetState() | GVIS_READONLY; }
    void SetState(DWORD /*nState*/) override {}
    void SetData(LPARAM /*lParam*/) override {}
    void SetCoords(int /*nRow*/, int /*nCol*/) override {}
    void SetSelectedBackClr(COLORREF clr) override { m_crDefaultSelectedBack = clr; }

private:
    CSize m_Size{30, 10};
    mutable CFont m_Font;
    int m_nExtraValue = 0;
    COLORREF m_crDefaultSelectedBack = kDefaultSelectedBack;
};
