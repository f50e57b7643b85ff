/*
 * Puts theme colours on grids and tab bars handed in by the caller, looking each colour up when
 * called and keeping no state here. A grid goes through StyleListGrid first, then ColourListRow
 * for a row once it and the columns exist.
 */
#include "quotes/ListGridStyle.h"

#include "foundation/ColorManager.h"
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridPublic.h"
#include "ui/TabCtlBarEx.h"
#include "ui/ThemeSlots.h"

namespace pxr9::quotes {

void StyleListGrid(CGridCtrl& grid, const std::vector<CString>& titles)
{
    // The cell type is set before InitGrid, so that cells the grid creates from then on are of
    // this type.
    grid.SetDefaultCellType<CGridCell>();
    CGridPublic::GetInstance()->InitGrid(titles, &grid);
    const CColorManager& colors = *CColorManager::GetInstance();
    grid.SetGridLineColor(colors.GetColor(ui::theme::kGridLine));
    grid.SetItemBkColour(0, -1, colors.GetColor(ui::theme::kGridHeaderBackground));
}

void ColourListRow(CGridCtrl& grid, int row)
{
    const CColorManager& colors = *CColorManager::GetInstance();
    // The columns are counted at each call, so a column added later needs the row coloured again.
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        grid.SetItemBkColour(row, column, colors.GetColor(ui::theme::kGridRowBackground));
        grid.SetItemFgColour(row, column, colors.GetColor(ui::theme::kGridRowText));
    }
    // A row with its own colours keeps its own selection colour too (the grid's standard one is a
    // near-black meant for its default rows).
    grid.SetItemSelectedBkColour(row, -1, colors.GetColor(ui::theme::kGridSelectedBackground));
}

void StyleDialogTabBar(CTabCtlBarEx& bar, CFont& font, UINT selectMessage, int tabWidth)
{
    const CColorManager& colors = *CColorManager::GetInstance();
    bar.m_nSelectMessage = selectMessage;
    // The bar keeps a pointer to the caller's font, so the font must outlive the bar's use of it.
    bar.m_pNormalFont = &font;
    bar.m_pSelectedFont = &font;
    bar.m_crBackground = colors.GetColor(ui::theme::kDialogBackground);
    bar.m_crText = colors.GetColor(ui::theme::kDialogText);
    bar.m_crSelectedText = colors.GetColor(ui::theme::kCurrentPageCaption);
    bar.m_crUnderline = colors.GetColor(ui::theme::kCurrentPageCaption);
    bar.m_crLine = colors.GetColor(ui::theme::kGridLine);
    // The fill equals the bar's background, so the selected tab stands out by its caption and
    // underline colours.
    bar.m_crSelectedFill = colors.GetColor(ui::theme::kDialogBackground);
    bar.m_nTabWidth = tabWidth;
}

} // namespace pxr9::quotes
