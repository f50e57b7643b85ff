#include "quotes/ListGridStyle.h"

#include "foundation/ColorManager.h"
#include "ui/GridCell.h"
#include "ui/GridCtrl.h"
#include "ui/GridPublic.h"
#include "ui/ThemeSlots.h"

namespace pxr9::quotes {

void StyleListGrid(CGridCtrl& grid, const std::vector<CString>& titles)
{
    grid.SetDefaultCellType<CGridCell>();
    CGridPublic::GetInstance()->InitGrid(titles, &grid);
    const CColorManager& colors = *CColorManager::GetInstance();
    grid.SetGridLineColor(colors.GetColor(ui::theme::kGridLine));
    grid.SetItemBkColour(0, -1, colors.GetColor(ui::theme::kGridHeaderBackground));
}

void ColourListRow(CGridCtrl& grid, int row)
{
    const CColorManager& colors = *CColorManager::GetInstance();
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        grid.SetItemBkColour(row, column, colors.GetColor(ui::theme::kGridRowBackground));
        grid.SetItemFgColour(row, column, colors.GetColor(ui::theme::kGridRowText));
    }
}

} // namespace pxr9::quotes
