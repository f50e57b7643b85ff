#pragma once
// GridCellPainter: how a grid cell paints itself (CGridCellBase::Draw) and prints itself
// (CGridCellBase::PrintCell): background (bitmap button, cell picture, or plain fill with the
// selection and flash colours), the lines of fixed cells, the image, the sort arrow, the check
// box, the text (with a side picture, a toggle picture or split in two halves) and the "#" mark.
// Colours, fonts and bitmaps are resolved afresh on every call; nothing is kept.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

#include <optional>

class CBitmap;
class CDC;
class CGridCellBase;
class CGridCtrl;
class CGridDefaultCell;

namespace pxr9::ui {

class GridCellPainter final
{
public:
    GridCellPainter(CGridCellBase& cell, CDC* pDC, int nRow, int nCol, const CRect& rect, bool bErase);

    // FALSE, drawing nothing, without a grid, a DC or a default cell, or for an empty rectangle.
    bool Paint();

    // The size of the cell's image in its grid's image list; none when it has none.
    [[nodiscard]] static std::optional<CSize> ImageSize(const CGridCellBase& cell);
    static bool Print(CGridCellBase& cell, CDC* pDC, CRect rect);

private:
    struct StateStrip
    {
        CBitmap* bitmap = nullptr;
        bool alpha = false;
    };

    [[nodiscard]] StateStrip ChooseStateStrip() const;
    // The cell's format, right-aligned for a number in a grid that aligns numbers so.
    [[nodiscard]] UINT EffectiveFormat() const;
    void DrawStateBackground(const StateStrip& strip);
    void DrawCellBitmap();
    void DrawPlainBackground();
    void FillWidened(COLORREF colour);
    void DrawFixedLines();
    void DrawImage();
    void DrawSortArrow();
    void DrawCheckBox();
    void DrawContent();
    void DrawWithSideBitmap(const CString& text, UINT format);
    void DrawWithToggle(const CString& text, UINT format);
    void DrawSplitText(const CString& text);

    CGridCellBase& m_cell;
    CDC* m_pDC;
    CGridCtrl* m_pGrid;
    CGridDefaultCell* m_pDefaultCell;
    int m_nRow;
    int m_nCol;
    CRect m_cellRect; // as given to Draw
    CRect m_rect;     // narrowed as the drawing goes on
    bool m_bErase;
    COLORREF m_textColour = 0;
    COLORREF m_backColour = 0;
    COLORREF m_selectedColour = 0;
    UINT m_format = 0;                       // the format the text is drawn with
    std::optional<COLORREF> m_fillUnderText; // the plain colour last filled behind the text, if any
};

} // namespace pxr9::ui
