/*
 * Owns pictures and fonts for list grids and sets grids up with the pictures. One object, made on
 * first request, is shared by all callers; its bitmaps and fonts have no handles until
 * LoadResources runs and lose them again in DeleteResources. InitGrid clears the grid, sets its
 * behaviour, sizes it and then writes the title row, in that order.
 */
#include "ui/GridPublic.h"

#include "foundation/ColorManager.h"
#include "foundation/RunLog.h"
#include "ui/GridCtrl.h"
#include "ui/ThemeSlots.h"

#include <memory>
#include <new>

namespace {

constexpr UINT kCellBitmapId = 187;
constexpr UINT kCheckBitmapId = 219;

void CreateGridFont(CFont& font)
{
    font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, CHINESEBIG5_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, L"宋体");
}

} // namespace

CGridPublic* CGridPublic::GetInstance()
{
    static std::unique_ptr<CGridPublic> instance;
    if (instance == nullptr) {
        // The constructor is private, so std::make_unique could not call it. The test and the
        // assignment take no lock, so first calls must not overlap.
        instance.reset(new CGridPublic());
    }
    return instance.get();
}

CGridPublic::~CGridPublic() = default;

void CGridPublic::LoadResources()
{
    m_cellBitmap.LoadBitmap(kCellBitmapId);
    m_checkBitmap.LoadBitmap(kCheckBitmapId);
    CreateGridFont(m_font);
    CreateGridFont(m_secondFont);
}

void CGridPublic::DeleteResources()
{
    m_cellBitmap.DeleteObject();
    m_checkBitmap.DeleteObject();
    m_font.DeleteObject();
    m_secondFont.DeleteObject();
}

void CGridPublic::InitGrid(const std::vector<CString>& titles, CGridCtrl* grid)
{
    // Tested before anything is touched, so a call with no titles leaves the existing contents in
    // place.
    if (grid == nullptr || grid->GetSafeHwnd() == nullptr || titles.empty()) {
        return;
    }
    const CColorManager& colours = *CColorManager::GetInstance();
    grid->DeleteAllItems();
    // The grid gets the addresses of this object's bitmaps; DeleteResources empties those same
    // objects.
    grid->SetDefaultStateBitmap(&m_cellBitmap, 0);
    grid->SetCheckBoxBitmap(&m_checkBitmap);
    grid->SetBkColor(colours.GetColor(pxr9::ui::theme::kGridBackground));
    grid->SetGridLines(GVL_BOTH);

    grid->SetSortOnClick(FALSE);
    grid->SetSortColumn(-1, FALSE);
    grid->EnableTitleTips(FALSE);
    grid->SetEditable(FALSE);
    grid->SetListMode(TRUE);
    grid->SetNumbersRightAligned(TRUE);
    grid->SetFixedRowSelection(FALSE);
    grid->SetSingleRowSelection(TRUE);
    grid->EnableRowDragging(FALSE);
    grid->EnableColumnHide(FALSE);
    grid->SetPagedMode(FALSE);
    grid->SetOwnBarBelowFixedRows(FALSE); // the grid's own bar spans the title row too
    // A read-only list: rows can be selected, paint double-buffered, and keep their height.
    grid->EnableSelection(TRUE);
    grid->SetDoubleBuffering(TRUE);
    grid->SetRowResize(FALSE);

    try {
        const auto columns = static_cast<int>(titles.size());
        // The chain stops at the first step that fails, and the title row is then not written; the
        // settings made above stay in force.
        if (!grid->SetRowCount(0) || !grid->SetColumnCount(columns) || !grid->SetFixedRowCount(1) ||
            !grid->SetFixedColumnCount(0)) {
            WriteRunLog(1, L"CGridPublic::InitGrid cannot size the grid to %d columns", columns);
            return;
        }
    } catch (const std::bad_alloc&) {
        WriteRunLog(1, L"CGridPublic::InitGrid out of memory");
        return;
    }
    for (std::size_t column = 0; column < titles.size(); ++column) {
        GV_ITEM item;
        item.mask = GVIF_TEXT;
        item.row = 0;
        item.col = static_cast<int>(column);
        item.strText = titles[column];
        grid->SetItem(&item);
    }
    grid->SetItemBkColour(0, -1, colours.GetColor(pxr9::ui::theme::kGridBackground));
    grid->SetItemFgColour(0, -1, colours.GetColor(pxr9::ui::theme::kGridHeaderText));
    grid->SetRowHeight(0, kTitleRowHeight);
    grid->ResetScrollBars();
    grid->StretchColumnsToFit();
}
