#pragma once
// CGridCell: the standard grid cell and the grid's usual cell class. It stores the attributes of
// CGridCellBase (a default value meaning "take the default cell's") and is edited in place by a
// CInPlaceEdit (numeric rules from its limits record, an optional spin control).

#include "ui/GridCellBase.h"

#include <memory>

class CGridCell : public CGridCellBase
{
public:
    static constexpr DWORD kDefaultFormat = 0xFFFFFFFF;
    static constexpr UINT kDefaultMargin = 0xFFFFFFFF;
    static constexpr COLORREF kDefaultSelectedBack = 0x202020;

    CGridCell();
    ~CGridCell() override;

    void SetText(LPCTSTR szText) override { m_strText = szText != nullptr ? szText : L""; }
    void SetImage(int nImage) override { m_nImage = nImage; }
    void SetData(LPARAM lParam) override { m_lParam = lParam; }
    void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
    void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
    void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
    void SetSelectedBackClr(COLORREF clr) override { m_crSelectedBkClr = clr; }
    void SetFont(const LOGFONT* plf) override;
    void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
    void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
    void SetCoords(int nRow, int nCol) override;
    [[nodiscard]] int GetRow() const override { return m_nRow; }
    [[nodiscard]] int GetColumn() const override { return m_nCol; }

    [[nodiscard]] LPCTSTR GetText() const override { return m_strText.GetString(); }
    [[nodiscard]] int GetImage() const override { return m_nImage; }
    [[nodiscard]] LPARAM GetData() const override { return m_lParam; }
    [[nodiscard]] DWORD GetFormat() const override;
    [[nodiscard]] COLORREF GetTextClr() const override { return m_crFgClr; }
    [[nodiscard]] COLORREF GetBackClr() const override { return m_crBkClr; }
    [[nodiscard]] COLORREF GetSelectedBackClr() const override { return m_crSelectedBkClr; }
    [[nodiscard]] const LOGFONT* GetFont() const override;
    [[nodiscard]] CFont* GetFontObject() const override;
    [[nodiscard]] CGridCtrl* GetGrid() const override { return m_pGrid; }
    [[nodiscard]] CWnd* GetEditWnd() const override { return m_pEditWnd.get(); }
    [[nodiscard]] UINT GetMargin() const override;
    [[nodiscard]] BOOL IsDefaultFont() const override { return m_plfFont == nullptr ? TRUE : FALSE; }
    [[nodiscard]] BOOL IsEditing() const override { return m_bEditing; }

    void SetBitmapBack(BOOL bOn) override { m_bBitmapBack = bOn; }
    [[nodiscard]] BOOL IsBitmapBack() const override { return m_bBitmapBack; }
    void SetMarkFill(BOOL bOn) override { m_bMarkFill = bOn; }
    void SetCheckBox(BOOL bOn) override { m_bCheckBox = bOn; }
    void SetCheckDisabled(BOOL bOn) override { m_bCheckDisabled = bOn; }
    void SetSideBitmap(CBitmap* pBitmap, BOOL bBeforeText) override;
    void SetStateBitmap(CBitmap* pStrip, int nUnused, BOOL bFourImages) override;
    void SetShowSelection(BOOL bShow) override { m_bShowSelection = bShow; }
    void SetNumericEdit(BOOL bEditable, const _GV_EDIT_LIMITS* pLimits, BOOL bSpin,
                        const _GV_EDIT_STEP* pStep) override;
    [[nodiscard]] BOOL IsNumericEdit() const override { return m_bEditable ? TRUE : FALSE; }
    [[nodiscard]] const _GV_EDIT_LIMITS* GetEditLimits() const { return m_pLimits.get(); }
    [[nodiscard]] const _GV_EDIT_STEP* GetEditStep() const { return m_pStep.get(); }

    [[nodiscard]] BOOL IsCheckBoxCell() const { return m_bCheckBox; }
    void SetNoSort(BOOL bNoSort) { m_bNoSort = bNoSort; }
    [[nodiscard]] BOOL IsNoSort() const { return m_bNoSort; }

    void Reset() override;
    BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar, UINT nSpinID) override;
    void EndEdit() override;
    void OnEndEdit() override;

protected:
    // Takes the open editor: the cell is editing until OnEndEdit.
    void AttachEditor(std::unique_ptr<CWnd> pEditor);
    // Hands the editor over for deletion once its own message handling has unwound (it may be
    // ending the edit that brought us here).
    void RetireEditor();

    BOOL m_bNoSort = FALSE;
    CString m_strText;
    LPARAM m_lParam = 0;
    int m_nImage = -1;
    DWORD m_nFormat = kDefaultFormat;
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    COLORREF m_crSelectedBkClr = kDefaultSelectedBack;
    std::unique_ptr<LOGFONT> m_plfFont;
    UINT m_nMargin = kDefaultMargin;
    int m_nRow = -1;
    int m_nCol = -1;
    BOOL m_bEditing = FALSE;
    CGridCtrl* m_pGrid = nullptr; // the owning grid
    std::unique_ptr<CWnd> m_pEditWnd;
    std::unique_ptr<CWnd> m_pRetiredEditor; // an ended editor kept while the grid has no window
    bool m_bEditable = false;
    bool m_bSpin = false;
    std::unique_ptr<_GV_EDIT_LIMITS> m_pLimits;
    std::unique_ptr<_GV_EDIT_STEP> m_pStep;
};
