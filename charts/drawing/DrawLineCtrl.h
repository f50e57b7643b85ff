#pragma once
// CDrawLineCtrl: the pane tool of one chart pane, for all three chart kinds (CKlineDrawLineCtrl,
// CFenShiDrawLineCtrl and CTickDrawLineCtrl bind it to their kind's painter). It owns the pane's
// drawn lines (the list kept in the pane's file) and their painter, turns clicks into new lines
// with the kind's current tool, lets the user pick up and move a whole line or drag one of its end points, erases
// and deletes lines, opens the text and properties dialogs, and rewrites the pane's file after
// every change.
//
// The chart hands every mouse event of a shown pane to its tool (each answers whether it used the
// event) and paints through it: the drawn lines on the chart's layer 1 (PaintLines) and the
// feedback that follows the mouse on layer -1 (PaintFeedback: the rubber band of a line being
// drawn, a line being moved or reshaped, the selection marks of the line under the mouse). The
// feedback is painted afresh on every repaint of the screen, so a mouse move only asks for one.
//
// Clicks: a one-point tool places its line at once (the text tool first asks for its text); a
// two-point tool takes a first and a second click. With no tool armed, a first click on a line
// picks it up and the next click drops it; a press on an end-point handle drags that end until the
// next click. The eraser removes the line it is clicked on. After each line the tool is disarmed
// (34) and the chart page is told (WM_DRAWLINE_TOOLCHANGED) so the palette releases its button.
//
// UI thread only. The current tool, the selected pane and the hit shape are process-wide, one of
// each per chart kind (DrawingKind).

#include "charts/drawing/DrawLineCommands.h"
#include "charts/drawing/DrawLineDialogs.h"
#include "charts/drawing/DrawLineModel.h"
#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/DrawLine.h"
#include "charts/drawing/ShapeRecord.h"

#include <list>
#include <memory>
#include <span>

class CDC;
class CToolTipCtrl;
class CWnd;

class CDrawLineCtrl
{
public:
    // A tool that holds the pointer frees it: a page closed mid-line leaves it free.
    virtual ~CDrawLineCtrl();
    CDrawLineCtrl(const CDrawLineCtrl&) = delete;
    CDrawLineCtrl& operator=(const CDrawLineCtrl&) = delete;

    // Set once by the chart page: the chart, the pane index 0..4 and the page's tool tip (may be
    // null: no hover tip).
    void SetChart(const pxr9::drawing::IDrawingChart* chart, int pane, CToolTipCtrl* toolTip);
    void SetDialogs(pxr9::drawing::IDrawLineDialogs* dialogs) { m_pDialogs = dialogs; }
    // Set once by the chart page: what runs the commands chosen in the line menu.
    void SetCommandRunner(pxr9::drawing::ILineCommandRunner* runner) { m_pCommands = runner; }
    [[nodiscard]] int GetPane() const { return m_nPane; }
    // The colour of new lines (WM_DRAWLINE_COLOR).
    void SetColor(COLORREF color) { m_crColor = color; }
    [[nodiscard]] COLORREF GetColor() const { return m_crColor; }

    // --- Mouse, from the chart (points in chart coordinates) ---------------------------------------
    bool OnLButtonDown(int x, int y);
    bool OnLButtonUp(int x, int y);
    bool OnMouseMove(int x, int y);
    // Shows the cursor of the tool's state; false when it leaves the cursor to the chart.
    bool OnSetCursor();
    // The pointer came back over the chart: a line being drawn, moved or reshaped holds it in the
    // plot again (a menu or another window may have freed it).
    void OnMouseEnter();
    // The pane tool's menu over a line (right button up); false when no line is under the mouse.
    bool ShowContextMenu(int x, int y);
    // A line of this pane is under the mouse, picked up or being reshaped (the Delete key acts).
    [[nodiscard]] bool HasSelection() const { return m_bHover || m_bMoving || m_bHandle; }

    // --- Painting ----------------------------------------------------------------------------------
    void PaintLines(CDC& dc);
    void PaintFeedback(CDC& dc);
    // Whether PaintFeedback draws anything now.
    [[nodiscard]] bool PaintsFeedback() const;

    // --- Lines -------------------------------------------------------------------------------------
    // Deletes the selected line when this pane holds it and then rewrites the file; a pane without
    // it keeps its file untouched.
    void DeleteSelectedLine();
    // Deletes every line of the pane and disarms the tool; the K-line and intraday tools also hide
    // the snail calendar (command 729).
    void DeleteAllLines();
    // Reads the pane's file of the code and the chart's period and places its lines.
    void LoadLines(int codeId);
    // Rewrites the pane's file; false when it cannot be written (the lines stay in memory).
    bool SaveLines();
    // The pane's file of the code (K-line: of the chart's period too); empty without a chart.
    [[nodiscard]] CString GetFilePath(int codeId) const;
    // Tells the chart page the tool just used (WM_DRAWLINE_TOOLCHANGED with its command), so the
    // palette releases its button.
    void PostToolChanged(DrawLineType tool) const;
    // Rebuilds the points of every line from its anchors (after layout, range and data changes).
    void UpdateLinePositions();
    [[nodiscard]] const std::list<DrawLineItem>& GetLines() const { return m_lines; }
    // The pane's lines of a restored chart state: none when the pane's file of its code exists (the
    // file's lines stand); of the rest, each is appended unless the pane holds one of the same
    // type, text and anchors, or as many lines as a file gives (kMaxDrawLinesPerFile). They are
    // painted in their colour as this chart kind shows it, and placed with the others by
    // UpdateLinePositions.
    void AddRestoredLines(std::span<const DrawLineItem> items);
    [[nodiscard]] const CDrawLine& GetPainter() const { return *m_painter; }
    [[nodiscard]] const pxr9::drawing::DrawingKind& Kind() const { return m_painter->Kind(); }

    // --- From the chart page -----------------------------------------------------------------------
    // WM_DRAWLINE_INPUTTEXT: asks for the text of the text line at point A and stores it.
    void EditText();
    // Command 728: the properties of the selected line.
    void ShowProperties();
    // The theme changed: text lines and placed arrows take their colour mixed with the new
    // background (intraday and tick; the K-line painter mixes colours itself).
    void RefreshDisplayColours();

protected:
    explicit CDrawLineCtrl(std::unique_ptr<CDrawLine> painter);
    void InvalidateChart() const;

private:
    // Runs FollowMouseClip when an entry point of the tool returns, whichever way.
    struct ClipFollowsState
    {
        CDrawLineCtrl& tool;
        ~ClipFollowsState() { tool.FollowMouseClip(); }
    };
    // Holds the pointer in the pane's plot while a line of this pane is drawn (after its first
    // click), moved or reshaped, and frees it as soon as none is.
    void FollowMouseClip();

    void FinishLine();
    // A click on the line under the mouse: picks it up, drops it (false when the drop is abandoned)
    // or, with the eraser, deletes it (false).
    bool PickUpOrDrop(int x, int y);
    bool DropMovedLine(int x, int y);
    void ApplyProperties(const pxr9::drawing::DrawLineProperties& properties);
    [[nodiscard]] DrawLineItem* FindSelectedItem();
    [[nodiscard]] bool MatchesHitShape(const DrawLineItem& item) const;
    // K-line: the second point of a trend line or parallel lines drawn into the empty slots right of
    // the last bar is pulled back along the line to just before the last bar.
    void PullBackIntoData(DrawLineType type, CPoint first, CPoint& second) const;
    [[nodiscard]] int LastBarX() const;
    // The rightmost x a point of a line takes: the end of the data, or the last slot where the kind
    // limits points to it.
    [[nodiscard]] int RightmostPointX() const;
    [[nodiscard]] int PointXOffset(int x) const;
    void PostToPage(UINT message, WPARAM wParam, LPARAM lParam) const;
    [[nodiscard]] CWnd* Page() const;
    void UpdateHoverTip(bool show, int x, int y);
    void InvalidateFeedback() const;
    // The kind's process-wide current tool and hit shape.
    [[nodiscard]] DrawLineType& Tool() const { return Kind().CurrentTool(); }
    [[nodiscard]] ShapeRecord& HitShape() const { return Kind().HitShape(); }
    // The colour a text line or an arrow is painted with: mixed with the background on the charts
    // whose painter does not mix it.
    [[nodiscard]] COLORREF DisplayColour(DrawLineType type, COLORREF color) const;
    // The parts of the feedback: the line being moved or reshaped, the rubber band of a line being
    // drawn, the selected line's marks.
    [[nodiscard]] bool ShowsDraggedShape() const { return m_bDragPaint && (m_bMoving || m_bHandle); }
    [[nodiscard]] bool ShowsRubberBand() const;
    [[nodiscard]] bool ShowsMarks() const { return m_bMarks && (m_bHover || m_bHandle); }
    [[nodiscard]] bool InPlot(CPoint point) const;
    // The pane's file of the code the tool holds now: it changes with the code and, on the K-line
    // chart, with the period, which may happen while a menu or a dialog is open.
    [[nodiscard]] CString CurrentFilePath() const { return GetFilePath(m_nCodeId); }

    const pxr9::drawing::IDrawingChart* m_pChart = nullptr;
    int m_nPane = 0;
    CPoint m_pointA; // first point of the line being drawn; the pick-up point of a move
    CPoint m_pointB; // the rubber band's end; the last mouse point of a move
    CPoint m_editStart;
    CPoint m_editEnd;
    std::unique_ptr<CDrawLine> m_painter;
    bool m_bDrawing = false;
    bool m_bHover = false;
    bool m_bMoving = false;
    bool m_bMarks = false;
    bool m_bHandle = false;
    bool m_bDragPaint = false;
    bool m_bHoldsPointer = false; // this tool's ClipCursor holds the pointer
    ShapeRecord m_hitShape;
    int m_nHandleEnd = 0;
    std::list<DrawLineItem> m_lines;
    CPoint m_lastMouse;
    unsigned m_nDrawClicks = 0;
    unsigned m_nMoveClicks = 0;
    unsigned m_nEditClicks = 0;
    CToolTipCtrl* m_pToolTip = nullptr;
    pxr9::drawing::IDrawLineDialogs* m_pDialogs = nullptr;
    pxr9::drawing::ILineCommandRunner* m_pCommands = nullptr;
    COLORREF m_crColor = pxr9::drawing::kNewLineColor;
    CString m_strText;
    LOGFONTW m_font;
    COLORREF m_crTextColor = RGB(255, 0, 0);
    int m_nCodeId = 0;
    bool m_bHasCode = false;
};
