#pragma once
// CTradeVirtualWnd: the real window the quick-trade tiles live in. It lays the tile pool out in a
// grid of columns and rows, scrolls the grid with its own vertical scroll bar (tile k always shows
// product first-visible + k), paints the tiles the invalid area reaches straight into its
// picture, routes the mouse to the tile under the cursor, keeps one tile selected, shows a small
// tip next to the cursor for the tiles, and tells its notify window when the visible range
// changed or a tile was double-clicked outside its controls (WM_TRADECELL_ACTION). CDlgTips is
// the tip. UI thread.

#include "quotes/tiles/VirtualWndBase.h"
#include "quotes/tiles/logic/HostLayout.h"

#include "platform/core/CString.h"
#include "platform/gui/PaintedCaption.h"
#include "platform/gui/PaintedTexts.h"
#include "platform/gui/ScrollBar.h"
#include "platform/gui/Wnd.h"

#include <vector>

class CTradeCell;

namespace pxr9::tradetiles {
class ITileTradeActions;
}

inline constexpr UINT WM_TRADECELL_ACTION = WM_USER + 5115;

// The drag of a tile out of the host, handled by the quote board (the grid's row drag has an
// interface of its own).
class ITileDragHandler
{
public:
    virtual BOOL BeginDragCell(int screenX, int screenY, int tileX, int tileY) = 0;
    virtual BOOL DragCellMove(int screenX, int screenY, int left, int top, int right, int bottom) = 0;
    virtual BOOL DropCell(int screenX, int screenY, int flag) = 0;
    [[nodiscard]] virtual BOOL IsDraggingCell() = 0;

protected:
    ~ITileDragHandler() = default;
};

// The tip shown next to the cursor: a text on a pale yellow band, hidden one second after it was
// last shown.
class CDlgTips final : public CWnd, public pxr9::gui::IPaintedCaption
{
public:
    static constexpr UINT_PTR kHideTimer = 100;
    static constexpr UINT kShowMs = 1000;

    BOOL Create(CWnd* parent);
    void ShowTip(bool show, const CString& text);
    [[nodiscard]] const CString& GetText() const { return m_text; }
    // The width of the text in the tip's font.
    [[nodiscard]] int TextWidth(const CString& text);
    [[nodiscard]] pxr9::gui::PaintedCaption GetPaintedCaption() const override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR nIDEvent) override;

private:
    // Where the text goes: a band across the tip, centred in its height.
    [[nodiscard]] CRect TextBand() const;

    CString m_text;
};

class CTradeVirtualWnd final : public CWnd, public IVirtualHost, public pxr9::gui::IPaintedTexts
{
public:
    static constexpr UINT kControlId = 55000;
    static constexpr UINT kScrollBarId = 51001;
    static constexpr UINT_PTR kIdleTimer = 1;
    static constexpr UINT kIdleMs = 1000;
    static constexpr UINT_PTR kComboTimer = 2;
    static constexpr UINT kComboMs = 20;
    static constexpr UINT WM_CLEAR_COMBO_SELECTIONS = WM_USER + 100;

    CTradeVirtualWnd();
    ~CTradeVirtualWnd() override;

    BOOL Create(const RECT& rect, CWnd* parent);
    using CWnd::Create;
    void RecalcLayout();
    void PlaceTiles();
    // Selects the product the tile of that index shows; the selection stays with the product when
    // the tiles scroll.
    BOOL SelectCell(int index);
    void ShowScrollBarCtl(bool show);
    // Shows (or hides) the tip with the text at the rectangle, in client coordinates.
    void ShowTip(bool show, const CString& text, const RECT& rect);
    virtual int ClearComboSelections();
    // Every tile takes the current theme's skin again.
    void UpdateSkins();
    [[nodiscard]] bool IsScrollBarShown() const override;
    // IPaintedTexts: the texts of the tiles shown, in client coordinates, each clipped to its tile
    // and to the area left of the scroll bar.
    [[nodiscard]] std::vector<pxr9::gui::PaintedCaption> GetPaintedTexts() const override;

    // Set by the owner before RecalcLayout.
    std::vector<CTradeCell*> m_tiles;
    int m_productCount = 0;
    int m_tileWidth = 242;
    int m_tileHeight = 160;
    int m_scrollBarTop = 0;
    CWnd* m_notifyWnd = nullptr;
    bool m_idleRefresh = false;
    ITileDragHandler* m_dragHandler = nullptr;

    [[nodiscard]] int GetColumns() const { return m_grid.columns; }
    [[nodiscard]] int GetRows() const { return m_grid.rows; }
    [[nodiscard]] int GetFirstVisible() const { return m_firstVisible; }
    [[nodiscard]] int GetLastVisible() const { return m_lastVisible; }
    // The tile showing the selected product; -1 when none is selected or it is scrolled away.
    [[nodiscard]] int GetSelectedIndex() const;
    [[nodiscard]] int GetHoverIndex() const { return m_hover; }
    [[nodiscard]] int GetScrollPosition() const { return m_scroll.position; }
    [[nodiscard]] const pxr9::tradetiles::ScrollState& GetScrollState() const { return m_scroll; }
    [[nodiscard]] CScrollBar& GetScrollBar() { return m_scrollBar; }
    [[nodiscard]] CDlgTips& GetTip() { return m_tip; }
    // The last right press fell on a trade button of the selected tile, which keeps the click to
    // itself (the owner shows no menu for it).
    [[nodiscard]] bool SelectedTileKeptRightPress() const;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnPaint() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonUp(UINT nFlags, CPoint point) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnMouseLeave() override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    UINT OnGetDlgCode() override { return DLGC_WANTALLKEYS; }

private:
    [[nodiscard]] CTradeCell* TileAt(int index) const;
    [[nodiscard]] CWnd* NotifyTarget();
    void SetScroll(int position);
    void RangeMoved();
    [[nodiscard]] CPoint ToTile(int index, CPoint point) const;
    void TrackHover(CPoint point);
    // Ends the press of the pressed tile with the tile's release handler and frees the mouse; false
    // when no tile was pressed.
    bool ReleasePressedTile(CPoint point, void (CTradeCell::*release)(int, int));

    CScrollBar m_scrollBar;
    CDlgTips m_tip;
    // Where the last right press fell, in client coordinates.
    CPoint m_rightPress{-1, -1};
    pxr9::tradetiles::HostGrid m_grid;
    pxr9::tradetiles::ScrollState m_scroll;
    int m_firstVisible = 0;
    int m_lastVisible = 0;
    int m_hover = -1;
    int m_pressed = -1;
    int m_selectedProduct = -1; // the selected product's position in the list, -1 for none
    bool m_tracking = false;
    bool m_scrollBarShown = false;
};
