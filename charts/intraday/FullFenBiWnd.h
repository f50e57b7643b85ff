#pragma once
// CFullFenBiWnd: the full-page tick list. A windowless control that fills a chart area with the
// trades of one symbol in as many side-by-side blocks of rows as fit, pages through the tick
// history by tick id (Page Up toward newer ticks, Page Down toward older ones) and filters by
// volume (a check box and two edits: "5K", "1M"). While it shows the newest page it follows new
// ticks; a page the trader moved to stays put until a read reaches the newest tick again.
//
// Painting. A whole repaint draws the title, the grid and every tick and records what each place
// shows. A new read repaints only the ticks' rows: the cells whose tick moved on inside its block
// are moved as pixels (the rows of all blocks at once, one copy across the blocks' width), and
// only the cells whose look changed or whose tick came from another block are drawn again, with
// the same pixels a whole repaint gives. That runs only
// while nothing else the cells depend on changed, the paint covers just those rows and the cells'
// ink is known to lie inside their rows (a taller font may reach the next row). Outside
// the pixel rows where the cells' characters and arrows can put ink (found by drawing them all
// once per look of the list), every row shows the same background and lines whatever its tick:
// such a repaint moves, and asks the window to show, only those ink rows of each row. A repaint
// that writes many cells (a page step) clears and paints them on a few paint threads, a run of
// rows of every block each, while the UI thread waits. UI thread.

#include "charts/intraday/FullTickListGeometry.h"
#include "charts/intraday/InkRows.h"
#include "charts/intraday/TickPagePicture.h"
#include "charts/intraday/TickListWnd.h"
#include "charts/intraday/TickListDrawing.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/ImageAreaDC.h"
#include "platform/gui/Pen.h"
#include "ui/VirtualButton.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class CFullFenBiWnd final : public CTickListWnd, public CVirtualButtonEventHandler
{
public:
    static constexpr UINT kFilterCheckId = 33685;
    static constexpr UINT kMinimumEditId = 33682;
    static constexpr UINT kMaximumEditId = 33683;
    static constexpr int kPageUpButton = 0;
    static constexpr int kPageDownButton = 1;
    static constexpr int kApplyButton = 2;
    static constexpr int kMinTitleWidth = 230;

    CFullFenBiWnd() = default;

    void OnCreate(CVirtualScreen* pScreen, int width, int height) override;
    void OnSize(int width, int height) override;
    void OnPaint(int layerId, CDC* pDC) override;
    void OnKeyDown(UINT virtualKey) override;
    void OnButtonClicked(int buttonId) override;
    // The filter check box's click (routed by the screen).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Shows a code from its newest ticks with no volume bounds (the check box and edits stay).
    void SetCode(int codeId);
    // Unchecks the filter, disables and keeps the edits, clears the bounds and returns to the
    // newest page.
    void ResetFilter();
    // The buttons' captions again (the language changed).
    void UpdateTexts();
    void PageUp();
    void PageDown();
    void ApplyFilter();

    [[nodiscard]] std::int32_t GetAnchorId() const { return m_nAnchorId; }
    [[nodiscard]] bool IsAnchorExcluded() const { return m_bAnchorExcluded != 0; }
    [[nodiscard]] bool IsForward() const { return m_bForward != 0; }
    [[nodiscard]] float GetMinimumVolume() const { return m_fMinVolume; }
    [[nodiscard]] float GetMaximumVolume() const { return m_fMaxVolume; }
    [[nodiscard]] int GetTitleWidth() const { return m_nTitleWidth; }
    [[nodiscard]] const pxr9::intraday::TickColumns& Columns() const { return m_columns; }
    [[nodiscard]] pxr9::intraday::TickPageLayout Page() const;
    [[nodiscard]] CButton& FilterCheck() { return m_filterCheck; }
    [[nodiscard]] CEdit& MinimumEdit() { return m_minimumEdit; }
    [[nodiscard]] CEdit& MaximumEdit() { return m_maximumEdit; }

protected:
    bool Refresh(BOOL newRequest) override { return ReadPage(0, newRequest); }
    void PaintList(CDC& dc) override;
    void RepaintTicks() override;

private:
    // Reads a page at the anchor; mode 1 is the retry after running into the end of the history.
    bool ReadPage(int mode, BOOL newRequest);
    void ReturnToNewest();
    void PlaceWidgets();
    void ComputeColumns();
    [[nodiscard]] std::int32_t IdAt(int place) const;
    void SetButtonCaptions();
    void PaintGrid(CDC& dc, const pxr9::intraday::TickPageLayout& page) const;
    void PaintHeader(CDC& dc, const pxr9::intraday::TickPageLayout& page, int symbolKind) const;
    void PaintTicks(CDC& dc, const pxr9::intraday::TickPageLayout& page);
    // What a drawn page's pixels depend on besides its ticks.
    struct DrawnStyle
    {
        int width = 0;
        int height = 0;
        pxr9::intraday::TickColumns columns;
        int codeId = 0;
        int digits = 0;
        int symbolKind = 0;
        pxr9::intraday::TickCellStyle cells;

        bool operator==(const DrawnStyle&) const = default;
    };
    [[nodiscard]] DrawnStyle CurrentStyle() const;
    // The rows of ticks below the header, in the list's coordinates.
    [[nodiscard]] CRect TicksArea(const pxr9::intraday::TickPageLayout& page) const;
    // Moves the drawn cells and draws the changed ones; false (nothing drawn) when the drawn page
    // cannot be reused and the whole list must be painted.
    bool RepaintChangedTicks(CDC& dc);
    void MoveAndDrawChangedCells(CDC& dc, const pxr9::intraday::TickPageLayout& page);
    // Clears and paints the changed cells on the paint threads, a run of rows of every block each;
    // false (nothing drawn) where the DC's picture cannot be shared out so or the cells' ink is
    // not known to stay inside their rows.
    bool PaintCellsOnThreads(CDC& dc, const pxr9::intraday::TickPageLayout& page,
                             const std::vector<pxr9::intraday::TickCellLook>& looks,
                             const std::vector<int>& changed) const;
    // The places (ascending) row by row: each row's places across the blocks, ascending.
    [[nodiscard]] static std::vector<std::vector<int>> RowsOf(const pxr9::intraday::TickPageLayout& page,
                                                              const std::vector<int>& places);
    // Clears the cells of the places (ascending) to the background and the grid lines, drawn with
    // the pen selected into the DC.
    void ClearCells(CDC& dc, const pxr9::intraday::TickPageLayout& page, const std::vector<int>& places,
                    COLORREF background) const;
    void MoveRows(CDC& dc, const pxr9::intraday::TickPageLayout& page, const pxr9::intraday::RowMove& move) const;
    // The side letters of the ticks the page shows, each once, but for those in `covered`.
    [[nodiscard]] CString SidesOnPage(const CString& covered = CString()) const;
    [[nodiscard]] CString UncoveredSides() const { return SidesOnPage(m_inkSides); }
    // Where a row's cells may put ink with the side letters of m_inkSides; none where that is
    // unknown, reaches the row's first pixel row or lies outside the row.
    [[nodiscard]] std::optional<pxr9::intraday::InkRows> ProbeInkRows(CDC& dc,
                                                                      const pxr9::intraday::TickPageLayout& page) const;
    // Takes in the side letters of the page's ticks that m_inkRows does not cover yet.
    void ExtendInkRows(CDC& dc, const pxr9::intraday::TickPageLayout& page);
    // The ink rows of every row of ticks, in the list's coordinates.
    [[nodiscard]] std::vector<CRect> InkBands(const pxr9::intraday::TickPageLayout& page) const;
    // The cells of a place of the page.
    [[nodiscard]] pxr9::intraday::TickCellPainter::Cells CellsAt(const pxr9::intraday::TickPageLayout& page,
                                                                 int place) const;

    // The grid's pen selected into a DC while it lives.
    class GridPen final
    {
    public:
        explicit GridPen(CDC& dc);
        ~GridPen();
        GridPen(const GridPen&) = delete;
        GridPen& operator=(const GridPen&) = delete;

    private:
        CDC& m_dc;
        CPen m_pen;
        CPen* m_previous;
    };
    // What one paint thread paints with: a DC over its rows, the grid pen and the cells' fonts
    // selected into it and the cells' painter with arrows of its own (all made on the UI thread),
    // and which rows of every block it paints.
    struct AreaWriter
    {
        AreaWriter(CDC& whole, const CRect& area, const pxr9::intraday::TickRowRun& run, const CFullFenBiWnd& list);

        CImageAreaDC dc;
        GridPen pen;
        pxr9::intraday::TickCellPainter painter;
        pxr9::intraday::TickRowRun rows;
    };

    float m_fMinVolume = 0;
    float m_fMaxVolume = 0;
    std::int32_t m_nPredecessorId = -1;
    std::int32_t m_nAnchorId = -1;
    int m_bAnchorExcluded = 0;
    int m_bForward = 0;
    std::int32_t m_nSavedAnchorId = -1;
    int m_bSavedExcluded = 0;
    int m_nTitleWidth = kMinTitleWidth;
    int m_nShift = 0;
    std::array<CVirtualButton, 3> m_buttons;
    CButton m_filterCheck;
    CEdit m_minimumEdit;
    CEdit m_maximumEdit;
    pxr9::intraday::TickColumns m_columns;
    pxr9::intraday::TickPagePicture m_picture;
    DrawnStyle m_drawnStyle;
    std::optional<pxr9::intraday::InkRows> m_inkRows; // where the drawn cells' ink lies within a row
    CString m_inkSides;                               // the side letters m_inkRows covers
    bool m_inkBandsAsked = false;                     // the last repaint of the ticks asked for their ink rows only
};
