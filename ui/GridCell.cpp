/*
 * Stores a grid cell's attributes and runs its in-place editing. Format, margin and font fall back
 * to the default cell while the cell has none of its own. Edit makes an editor and hands it to
 * AttachEditor; OnEndEdit clears the editing flag and passes the editor to RetireEditor, which
 * puts off its deletion because the call may come from that editor's own message handling.
 */
#include "ui/GridCell.h"

#include "ui/GridCtrl.h"
#include "ui/GridDefaultCell.h"
#include "ui/GridNumberText.h"
#include "ui/NumericText.h"
#include "ui/InPlaceEdit.h"

#include "platform/core/Messages.h"
#include "platform/gui/Font.h"

#include <cstring>

namespace {

// The font object of cells with an own font: one for the process, rebuilt when a cell with a
// different font asks (the caller selects it before the next call).
CFont* SharedCellFont(const LOGFONT& font)
{
    // Every caller gets the same object, so a request for another font changes what earlier
    // callers hold. The haveBuilt flag is needed because an all-zero LOGFONT would match the
    // initial record.
    static CFont shared;
    static LOGFONT built{};
    static bool haveBuilt = false;
    if (!haveBuilt || std::memcmp(&built, &font, sizeof(LOGFONT)) != 0) {
        shared.DeleteObject();
        shared.CreateFontIndirect(&font);
        built = font;
        haveBuilt = true;
    }
    return &shared;
}

} // namespace

CGridCell::CGridCell()
{
    CGridCell::Reset();
}

CGridCell::~CGridCell() = default;

void CGridCell::SetFont(const LOGFONT* plf)
{
    // Null drops the cell's own font, after which GetFont asks the default cell.
    if (plf == nullptr) {
        m_plfFont.reset();
        return;
    }
    if (m_plfFont == nullptr) {
        m_plfFont = std::make_unique<LOGFONT>();
    }
    *m_plfFont = *plf;
}

void CGridCell::SetCoords(int nRow, int nCol)
{
    m_nRow = nRow;
    m_nCol = nCol;
}

DWORD CGridCell::GetFormat() const
{
    // kDefaultFormat marks an unset format; without a default cell the marker itself is returned.
    if (m_nFormat != kDefaultFormat) {
        return m_nFormat;
    }
    const CGridDefaultCell* pDefaultCell = GetDefaultCell();
    return pDefaultCell != nullptr ? pDefaultCell->GetFormat() : kDefaultFormat;
}

UINT CGridCell::GetMargin() const
{
    if (m_nMargin != kDefaultMargin) {
        return m_nMargin;
    }
    const CGridDefaultCell* pDefaultCell = GetDefaultCell();
    return pDefaultCell != nullptr ? pDefaultCell->GetMargin() : kDefaultMargin;
}

const LOGFONT* CGridCell::GetFont() const
{
    if (m_plfFont != nullptr) {
        return m_plfFont.get();
    }
    const CGridDefaultCell* pDefaultCell = GetDefaultCell();
    return pDefaultCell != nullptr ? pDefaultCell->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject() const
{
    if (m_plfFont != nullptr) {
        return SharedCellFont(*m_plfFont);
    }
    const CGridDefaultCell* pDefaultCell = GetDefaultCell();
    return pDefaultCell != nullptr ? pDefaultCell->GetFontObject() : nullptr;
}

void CGridCell::SetSideBitmap(CBitmap* pBitmap, BOOL bBeforeText)
{
    m_pSideBitmap = pBitmap;
    m_bSideBitmapFirst = bBeforeText != FALSE;
}

void CGridCell::SetStateBitmap(CBitmap* pStrip, int /*nUnused*/, BOOL bFourImages)
{
    m_pStateBitmap = pStrip;
    SetFourStateImage(bFourImages);
}

void CGridCell::SetNumericEdit(BOOL bEditable, const _GV_EDIT_LIMITS* pLimits, BOOL bSpin, const _GV_EDIT_STEP* pStep)
{
    m_bEditable = bEditable != FALSE;
    m_bSpin = bSpin != FALSE;
    // Both records are copied. A null pointer leaves an earlier record in place, and a step is
    // taken only when the spin control is on.
    if (pLimits != nullptr) {
        m_pLimits = std::make_unique<_GV_EDIT_LIMITS>(*pLimits);
    }
    if (m_bSpin && pStep != nullptr) {
        m_pStep = std::make_unique<_GV_EDIT_STEP>(*pStep);
    }
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_bBitmapBack = FALSE;
    m_bMarkFill = FALSE;
    m_bNoSort = FALSE;
    m_strText.Empty();
    m_lParam = 0;
    m_nImage = -1;
    m_nFormat = kDefaultFormat;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    m_crSelectedBkClr = kDefaultSelectedBack;
    m_plfFont.reset();
    m_nMargin = kDefaultMargin;
    m_nRow = -1;
    m_nCol = -1;
    m_bEditing = FALSE;
    // Must run while m_pGrid is still set, because the editor is posted to the grid's window.
    RetireEditor();
    m_pGrid = nullptr;
    m_bEditable = false;
    m_bSpin = false;
    m_pLimits.reset();
    m_pStep.reset();
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint /*point*/, UINT nID, UINT nChar, UINT nSpinID)
{
    // An edit already running gets the typed character instead of a second editor.
    if (m_bEditing) {
        if (m_pEditWnd != nullptr) {
            m_pEditWnd->SendMessage(WM_CHAR, nChar);
        }
        return TRUE;
    }
    const DWORD format = GetFormat();
    DWORD style = ES_LEFT;
    if ((format & DT_RIGHT) != 0) {
        style = ES_RIGHT;
    } else if ((format & DT_CENTER) != 0) {
        style = ES_CENTER;
    }
    m_bEditing = TRUE;
    auto editor = std::make_unique<CInPlaceEdit>(m_pGrid, rect, style, nID, nRow, nCol, CString(GetText()), nChar,
                                                 m_bSpin, nSpinID);
    CInPlaceEdit* pEditor = editor.get();
    AttachEditor(std::move(editor));
    if (pEditor->GetSafeHwnd() != nullptr && m_pLimits != nullptr) {
        pEditor->ApplyLimits(*m_pLimits);
    }
    if (m_bSpin && pEditor->GetSpin() != nullptr && m_pStep != nullptr) {
        const double value = pxr9::ui::LeadingNumber(GetText());
        // Both bounds count as inside. With a range of 1 to 10, a text read as 7 starts the spin
        // at 7, and one read as 25 starts it at 1.
        const bool inRange = value >= m_pStep->dLowest && value <= m_pStep->dHighest;
        pEditor->SetSpinRange(*m_pStep, inRange ? value : m_pStep->dLowest);
    }
    return TRUE;
}

void CGridCell::EndEdit()
{
    // AttachEditor takes any CWnd; an editor that is not a CInPlaceEdit is left alone here.
    if (auto* pEditor = dynamic_cast<CInPlaceEdit*>(m_pEditWnd.get()); pEditor != nullptr) {
        pEditor->EndEdit();
    }
}

void CGridCell::OnEndEdit()
{
    m_bEditing = FALSE;
    RetireEditor();
}

void CGridCell::AttachEditor(std::unique_ptr<CWnd> pEditor)
{
    // Without this, the assignment below would destroy a previous editor on the spot.
    RetireEditor();
    m_pEditWnd = std::move(pEditor);
}

void CGridCell::RetireEditor()
{
    if (m_pEditWnd == nullptr) {
        return;
    }
    if (m_pGrid != nullptr && IsWindow(m_pGrid->GetSafeHwnd())) {
        // Ownership moves out with the message and m_pEditWnd becomes null, so a second call does
        // nothing.
        pxr9::core::PostPayload(m_pGrid->GetSafeHwnd(), WM_GRID_RETIRE_EDITOR, 0, std::move(m_pEditWnd));
        return;
    }
    // With no grid window to post to, the editor waits here until the next one replaces it or the
    // cell is destroyed.
    m_pRetiredEditor = std::move(m_pEditWnd);
}
