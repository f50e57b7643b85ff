#pragma once
// CKlineDrawLine: the painter of one K-line chart pane's drawn lines. It draws every drawing type
// from one or two screen points, keeps the pane's shapes (ShapeRecord, in drawing order), and
// answers which shape lies under the mouse (the hit test and the end-point handles).
//
// Shapes are drawn into a DC the caller hands in (the chart's layer DC, in chart coordinates),
// clipped to the pane's plot rectangle. Lines, rectangles, the sine and the arc use one-pixel pens
// in the DC's raster mode. Texts, arrows and labels are drawn into a black picture and combined
// with the DC by an inverting blit, in XorColor(colour, chart background), so they show in their
// colour over the chart background and drawing them twice removes them.
//
// While the record flag is set the next shape routine appends its own shape to the shape list; the
// pane tool uses that to record a finished line, and DrawShape clears it so repainting never adds
// shapes.
//
// UI thread only; g_HitShape is shared by every K-line pane of the process.

#include "charts/drawing/DrawingChart.h"
#include "charts/drawing/PaneGeometry.h"
#include "charts/drawing/ShapeRecord.h"
#include "platform/gui/Font.h"

#include <array>
#include <cstdint>
#include <list>
#include <optional>

class CDC;

namespace pxr9::drawing {

// The regression of a price series over an x range, in chart coordinates.
struct Regression
{
    float slope = 0.0F;
    int intercept = 0;
    int upperOffset = 0; // through the highs (the line above)
    int lowerOffset = 0; // through the lows
};

} // namespace pxr9::drawing

class CKlineDrawLine final
{
public:
    CKlineDrawLine();
    CKlineDrawLine(const CKlineDrawLine&) = delete;
    CKlineDrawLine& operator=(const CKlineDrawLine&) = delete;

    // The chart and pane (0 the main pane .. 4) this painter draws on; set once by the chart page.
    void SetOwner(const pxr9::drawing::IDrawingChart* chart, int pane);
    [[nodiscard]] int GetPaneIndex() const { return m_pane; }
    // The pane's plot rectangle, read from the chart (empty without one).
    [[nodiscard]] CRect GetPaneRect() const;

    // --- Shapes -----------------------------------------------------------------------------------
    void AddShape(CPoint first, CPoint second, DrawLineType type, COLORREF color, BYTE hasText = 0,
                  const CString& text = CString(), const LOGFONTW* font = nullptr);
    void ClearShapes() { m_shapes.clear(); }
    [[nodiscard]] const std::list<ShapeRecord>& GetShapes() const { return m_shapes; }
    [[nodiscard]] std::list<ShapeRecord>& Shapes() { return m_shapes; }

    // --- Drawing ----------------------------------------------------------------------------------
    // The snail calendar (main pane, while it is switched on), then every shape in list order; a
    // text shape keeps the size it was measured at for the hit test.
    void DrawShapes(CDC& dc);
    // One shape, clipped to the pane, never recorded.
    void DrawShape(CDC& dc, const ShapeRecord& record);
    // One line of a type from working points while the pane tool places it, clipped to the pane;
    // recorded when the record flag is set. One-point types use `first` only; text uses `text` and
    // `font`.
    void DrawLine(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color,
                  const CString& text = CString(), const LOGFONTW* font = nullptr);
    void SetRecordFlag(int flag) { m_recordFlag = flag; }
    [[nodiscard]] int GetRecordFlag() const { return m_recordFlag; }
    // Text at its top-left anchor, by an inverting blit in the given colour over the chart
    // background; nothing when the text misses the pane. Null font: the DC's font.
    void DrawTextAt(CDC& dc, CPoint anchor, const CString& text, const LOGFONTW* font, COLORREF color);
    // The size of the last text DrawTextAt measured; empty when it could not measure.
    [[nodiscard]] CSize GetLastTextSize() const { return m_lastTextSize; }
    void DrawSnailCalendar(CDC& dc, std::int64_t baseTime, COLORREF color);

    // --- Geometry ---------------------------------------------------------------------------------
    // The regression of the closes between x from and x to with its high and low offsets; nothing
    // when the chart has no bars there or the closes share one x.
    [[nodiscard]] std::optional<pxr9::drawing::Regression> ComputeRegression(int xFrom, int xTo) const;
    // Bar width + bar gap of the chart, used by the Fibonacci cycle (8 at construction).
    void SetBarSpacing(int spacing) { m_barSpacing = spacing; }
    [[nodiscard]] int GetBarSpacing() const { return m_barSpacing; }

    // --- Hit test and selection -------------------------------------------------------------------
    [[nodiscard]] bool IsInPane(int x, int y) const;
    // The first shape under the point becomes g_HitShape and the selected shape; after a miss
    // g_HitShape holds this painter's last hit again. A point outside the pane changes nothing.
    bool HitTest(int x, int y);
    [[nodiscard]] bool HitTestShape(const ShapeRecord& record, int x, int y) const;
    // Which end-point handle (0 first, 1 second) of the record lies under the point; never for
    // arrows and text.
    bool HitHandle(CPoint point, int& handle, const ShapeRecord& record);
    // The end-point handles of the record, as 6 x 6 magenta squares; nothing for arrows and text.
    void DrawSelectionMarks(CDC& dc, const ShapeRecord& record);
    // The handles again in the not-xor mix, which takes them away.
    void EraseSelectionMarks(CDC& dc, const ShapeRecord& record);
    // Moves both points by (to - from), keeping them vertically inside the pane.
    void OffsetShapePoints(CPoint& first, CPoint& second, int fromX, int fromY, int toX, int toY) const;
    // Removes the first shape with the record's type and points; false when there is none.
    bool RemoveShape(const ShapeRecord& record);
    [[nodiscard]] const ShapeRecord& GetSelectedShape() const { return m_selected; }
    [[nodiscard]] const CRect& GetHandleRect(int handle) const { return m_handles[handle == 0 ? 0 : 1]; }

    // The shape under the mouse of all K-line panes.
    static ShapeRecord g_HitShape;

private:
    // KlineDrawLineShapes.cpp: one routine per drawing type.
    void DrawRecorded(CDC& dc, DrawLineType type, CPoint first, CPoint second, COLORREF color, const CString& text,
                      const LOGFONTW* font);
    void RecordShape(CPoint first, CPoint second, DrawLineType type, COLORREF color);
    void DrawSegment(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawTrendLine(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawHorizontalLine(CDC& dc, int penStyle, COLORREF color, int x, int y);
    void DrawVerticalLine(CDC& dc, int penStyle, COLORREF color, int x, int y);
    void Draw45Line(CDC& dc, CPoint p1, COLORREF color, bool rising);
    void DrawParallelLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawFan(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawLevels(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawRegression(CDC& dc, DrawLineType type, CPoint p1, CPoint p2, COLORREF color);
    void DrawCycleLines(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawFibonacciCycle(CDC& dc, CPoint p1, COLORREF color);
    void DrawRectangle(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawSine(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawArc(CDC& dc, CPoint p1, CPoint p2, COLORREF color);
    void DrawArrow(CDC& dc, DrawLineType type, CPoint p1, COLORREF color);
    // A line from a to b with a pen of the style and colour.
    void StrokeLine(CDC& dc, CPoint a, CPoint b, int penStyle, COLORREF color);
    // The background the inverting blits are made against.
    [[nodiscard]] COLORREF Background() const;

    // KlineDrawLineHitTest.cpp.
    [[nodiscard]] bool HitLineShape(const ShapeRecord& record, int x, int y) const;
    [[nodiscard]] bool HitTextShape(const ShapeRecord& record, int x, int y) const;
    // The text's size in its font on the chart screen's layer-1 DC; nothing without the screen.
    [[nodiscard]] std::optional<CSize> MeasureText(const ShapeRecord& record) const;

    const pxr9::drawing::IDrawingChart* m_chart = nullptr;
    int m_pane = 0;
    std::list<ShapeRecord> m_shapes;
    CSize m_lastTextSize;
    std::array<int, 20> m_fibonacci{};
    int m_recordFlag = 0;
    ShapeRecord m_selected;
    std::array<CRect, 2> m_handles{};
    CFont m_labelFont;
    LOGFONTW m_labelLogFont{};
    int m_barSpacing = 8;
};
