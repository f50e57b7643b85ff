#pragma once
// CGridCellBase: the interface of every cell of the grid control (CGridCtrl). A cell keeps the
// attributes of its position (text, image-list index, data value, state bits, DrawText format,
// colours, font, margin) and draws, measures, edits and prints itself; the grid decides where and
// when. Attributes left at their "default" value (format and margin 0xFFFFFFFF, colours
// CLR_DEFAULT, no font) are taken from the grid's default cell of the cell's kind.
//
// Beside the standard attributes a cell carries values its owners set for their own displays: a
// bitmap-button background with hover and pressed images, a price-change mark fill, a check box,
// a clickable two-state picture (toggle), text split into two coloured halves, a coloured "#"
// mark after the text, an own tooltip text, a hand cursor, per-cell suppression of the selection
// colour, and numeric-editing limits with an optional spin control. Every value has a working
// start value; bitmaps are owned by the caller and only pointed to.
//
// UI thread only, like the grid.

#include "ui/GridTypes.h"

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "platform/gui/GdiTypes.h"
#include "platform/gui/WindowTypes.h"

#include <memory>

class CBitmap;
class CDC;
class CFont;
class CGridCtrl;
class CGridDefaultCell;
class CWnd;

class CGridCellBase
{
public:
    // "#" mark colours by index; any other index 0 or above draws white, a negative one nothing.
    static constexpr int kMarkNone = -1;
    static constexpr int kMarkGreen = 0;
    static constexpr int kMarkRed = 1;
    static constexpr int kMarkYellow = 2;

    // Mouse states, which pick the image of a bitmap background.
    static constexpr int kMouseNormal = 0;
    static constexpr int kMouseHover = 1;
    static constexpr int kMousePressed = 2;

    CGridCellBase();
    virtual ~CGridCellBase();
    CGridCellBase(const CGridCellBase&) = delete;
    CGridCellBase& operator=(const CGridCellBase&) = delete;

    // --- Standard attributes ----------------------------------------------------------------------
    virtual void SetText(LPCTSTR szText) = 0;
    virtual void SetImage(int nImage) = 0;
    virtual void SetData(LPARAM lParam) = 0;
    virtual void SetState(DWORD nState) { m_nState = nState; }
    virtual void SetFormat(DWORD nFormat) = 0;
    virtual void SetTextClr(COLORREF clr) = 0;
    virtual void SetBackClr(COLORREF clr) = 0;
    virtual void SetSelectedBackClr(COLORREF clr) = 0;
    // Copies the font into the cell; null returns the cell to its default font.
    virtual void SetFont(const LOGFONT* plf) = 0;
    virtual void SetMargin(UINT nMargin) = 0;
    virtual void SetGrid(CGridCtrl* pGrid) = 0;
    virtual void SetCoords(int nRow, int nCol) = 0;
    [[nodiscard]] virtual int GetRow() const = 0;
    [[nodiscard]] virtual int GetColumn() const = 0;

    [[nodiscard]] virtual LPCTSTR GetText() const = 0;
    // The text the title tip shows.
    [[nodiscard]] virtual LPCTSTR GetTipText() const { return GetText(); }
    [[nodiscard]] virtual int GetImage() const = 0;
    [[nodiscard]] virtual LPARAM GetData() const = 0;
    [[nodiscard]] virtual DWORD GetState() const { return m_nState; }
    // With the default-cell fallback.
    [[nodiscard]] virtual DWORD GetFormat() const = 0;
    // The stored colours, CLR_DEFAULT included.
    [[nodiscard]] virtual COLORREF GetTextClr() const = 0;
    [[nodiscard]] virtual COLORREF GetBackClr() const = 0;
    [[nodiscard]] virtual COLORREF GetSelectedBackClr() const = 0;
    // With the default-cell fallback; null without a grid.
    [[nodiscard]] virtual const LOGFONT* GetFont() const = 0;
    // The font to select; an own font is turned into one process-wide font object, valid until
    // the next call.
    [[nodiscard]] virtual CFont* GetFontObject() const = 0;
    [[nodiscard]] virtual CGridCtrl* GetGrid() const = 0;
    // The open in-place editor, or null.
    [[nodiscard]] virtual CWnd* GetEditWnd() const = 0;
    [[nodiscard]] virtual UINT GetMargin() const = 0;
    // The grid's default cell of this cell's kind (by its fixed-row and fixed-column bits).
    [[nodiscard]] virtual CGridDefaultCell* GetDefaultCell() const;
    [[nodiscard]] virtual BOOL IsDefaultFont() const = 0;
    [[nodiscard]] virtual BOOL IsEditing() const = 0;

    void SetStateFlag(DWORD nFlags, BOOL bOn);
    [[nodiscard]] BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    [[nodiscard]] BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    [[nodiscard]] BOOL IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
    [[nodiscard]] BOOL IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
    [[nodiscard]] BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    [[nodiscard]] BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    [[nodiscard]] BOOL IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
    [[nodiscard]] BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

    // --- Owner values -----------------------------------------------------------------------------
    // Toggle picture: a strip of `nFrames` equal frames at the right of the text; a click flips
    // it and tells the grid's owner (GVN_TOGGLE_CLICKED). The toggle state is not touched here.
    void SetToggleImage(int nValue, CBitmap* pStrip, int nFrames, BOOL bVertical);
    [[nodiscard]] int GetToggleFrames() const { return m_nToggleFrames; }
    [[nodiscard]] BOOL IsToggleVertical() const { return m_bToggleVertical; }
    [[nodiscard]] BOOL HasToggleImage() const { return m_nToggleFrames > 0 ? TRUE : FALSE; }
    [[nodiscard]] int GetToggleValue() const { return m_nToggleValue; }
    [[nodiscard]] int GetToggleState() const { return m_nToggleState; }
    [[nodiscard]] CBitmap* GetToggleStrip() const { return m_pToggleStrip; }

    // Split text: drawn in two halves at the first occurrence of the separator.
    void SetSplitText(const CString& strSeparator, COLORREF clrLeft, COLORREF clrRight, UINT nLeftFormat,
                      UINT nRightFormat);
    [[nodiscard]] BOOL IsSplitText() const { return m_bSplitText; }
    [[nodiscard]] CString GetSplitSeparator() const { return m_strSplitSeparator; }
    void GetSplitColours(COLORREF* pLeft, COLORREF* pRight) const;
    void GetSplitFormats(UINT* pLeft, UINT* pRight) const;

    virtual void SetBitmapBack(BOOL bOn) = 0;
    [[nodiscard]] virtual BOOL IsBitmapBack() const = 0;
    virtual void SetMarkFill(BOOL bOn) = 0;
    [[nodiscard]] BOOL IsMarkFill() const { return m_bMarkFill; }
    virtual void SetCheckBox(BOOL bOn) = 0;
    [[nodiscard]] BOOL HasCheckBox() const { return m_bCheckBox; }
    virtual void SetCheckDisabled(BOOL bOn) = 0;
    [[nodiscard]] BOOL IsCheckDisabled() const { return m_bCheckDisabled; }
    void SetHandCursor(BOOL bOn) { m_bHandCursor = bOn; }
    [[nodiscard]] BOOL IsHandCursor() const { return m_bHandCursor; }
    virtual void SetSideBitmap(CBitmap* pBitmap, BOOL bBeforeText) = 0;
    void SetCellBitmap(CBitmap* pBitmap, BOOL bCentred);
    [[nodiscard]] CBitmap* GetCellBitmap() const { return m_pCellBitmap; }
    [[nodiscard]] BOOL IsCellBitmapCentred() const { return m_bCellBitmapCentred; }
    [[nodiscard]] CBitmap* GetSideBitmap() const { return m_pSideBitmap; }
    [[nodiscard]] bool IsSideBitmapFirst() const { return m_bSideBitmapFirst; }
    // The second argument has no effect; the third sets or clears GVIS_FOURIMAGES.
    virtual void SetStateBitmap(CBitmap* pStrip, int nUnused, BOOL bFourImages) = 0;
    [[nodiscard]] CBitmap* GetStateBitmap() const { return m_pStateBitmap; }
    void SetMarkColour(int nIndex) { m_nMarkColour = nIndex; }
    [[nodiscard]] int GetMarkColour() const { return m_nMarkColour; }
    virtual void SetShowSelection(BOOL bShow) = 0;
    [[nodiscard]] BOOL IsShowSelection() const { return m_bShowSelection; }

    // Numeric in-place editing; the records are copied (null keeps a record the cell has).
    virtual void SetNumericEdit(BOOL bEditable, const _GV_EDIT_LIMITS* pLimits, BOOL bSpin,
                                const _GV_EDIT_STEP* pStep) = 0;
    [[nodiscard]] virtual BOOL IsNumericEdit() const = 0;

    [[nodiscard]] BOOL IsFourStateImage() const { return (GetState() & GVIS_FOURIMAGES) != 0; }
    void SetFourStateImage(BOOL bOn) { SetStateFlag(GVIS_FOURIMAGES, bOn); }
    [[nodiscard]] BOOL IsFourthState() const { return (GetState() & GVIS_FOURTHIMAGE) != 0; }
    void SetFourthState(BOOL bOn) { SetStateFlag(GVIS_FOURTHIMAGE, bOn); }
    [[nodiscard]] BOOL IsTipEnabled() const { return (GetState() & GVIS_TIPENABLED) != 0; }
    void SetTipEnabled(BOOL bOn) { SetStateFlag(GVIS_TIPENABLED, bOn); }
    void SetTipText(const CString& strTip) { m_strTipText = strTip; }
    [[nodiscard]] CString GetOwnTipText() const { return m_strTipText; }
    // The rectangle in which the own tooltip applies: the cell rectangle.
    [[nodiscard]] virtual CRect GetTipRect(CRect rectCell) const { return rectCell; }

    // --- Mouse ------------------------------------------------------------------------------------
    // Writes 0 to the extra value (when given); TRUE while the mouse state is pressed.
    [[nodiscard]] virtual BOOL IsPressed(int* pExtra = nullptr) const;
    [[nodiscard]] int GetMouseState() const { return m_nMouseState; }
    virtual void OnMouseOver(HWND hWnd, const RECT* pRect, const POINT* pPoint);
    virtual void OnMouseLeave(HWND hWnd, const RECT* pRect, const POINT* pPoint);
    virtual void OnClick(CPoint point, HWND hWnd, const RECT* pRect);
    virtual void OnClickDown(CPoint point, HWND hWnd, const RECT* pRect);
    virtual void OnRClick(CPoint /*point*/) {}
    virtual void OnDblClick(CPoint /*point*/) {}
    // Sets the arrow cursor; TRUE.
    virtual BOOL OnSetCursor();

    // --- Copying and resetting ----------------------------------------------------------------------
    // Copies the standard attributes (resolved format and margin); owner values, numeric settings
    // and the position stay.
    virtual void CopyFrom(const CGridCellBase& other);
    // Back to the start values; the bitmap background and mark fill stay (the standard cell
    // clears them too).
    virtual void Reset();

    // --- Drawing, measuring, editing, printing ----------------------------------------------------
    virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
    // Narrows the cell rectangle to the text's room (right of the image).
    virtual BOOL GetTextRect(LPRECT pRect);
    // The rectangle the title tip covers.
    virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
    // The size the text takes, margins included; without a DC or text the default cell's size.
    virtual CSize GetTextExtent(LPCTSTR szText, CDC* pDC = nullptr);
    virtual CSize GetCellExtent(CDC* pDC);
    virtual BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar, UINT nSpinID);
    virtual BOOL ValidateEdit(LPCTSTR /*szText*/) { return TRUE; }
    virtual void EndEdit() {}
    virtual BOOL PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);
    // Told by the grid that an edit ended.
    virtual void OnEndEdit() {}
    // The "#" mark after the text.
    virtual void DrawMark(CDC* pDC, const RECT* pTextRect);

protected:
    DWORD m_nState = 0;
    BOOL m_bBitmapBack = FALSE;
    BOOL m_bMarkFill = FALSE;
    int m_nMouseState = kMouseNormal;
    BOOL m_bCheckBox = FALSE;
    BOOL m_bCheckDisabled = FALSE;
    BOOL m_bHandCursor = FALSE;
    int m_nMarkColour = kMarkNone;
    CBitmap* m_pCellBitmap = nullptr; // not owned
    BOOL m_bShowSelection = TRUE;
    BOOL m_bCellBitmapCentred = FALSE;
    CBitmap* m_pSideBitmap = nullptr; // not owned
    bool m_bSideBitmapFirst = true;
    CBitmap* m_pStateBitmap = nullptr; // not owned
    CString m_strTipText;
    int m_nToggleValue = 0;
    CBitmap* m_pToggleStrip = nullptr; // not owned
    int m_nToggleFrames = 0;
    BOOL m_bToggleVertical = TRUE;
    int m_nToggleState = 0;
    BOOL m_bSplitText = FALSE;
    CString m_strSplitSeparator;
    COLORREF m_clrSplitLeft = 0;
    COLORREF m_clrSplitRight = 0;
    UINT m_nSplitLeftFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
    UINT m_nSplitRightFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
};
